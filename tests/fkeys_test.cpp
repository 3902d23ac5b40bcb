// Key assignments: key texts read into key codes (long and short modifiers,
// named keys, plain keys, refusals) and key codes written as text and read
// back.
#include "fkeys.h"

#include "messagerecorder.h"
#include "restoresettings.h"
#include "talvorc.h"

#include <gtest/gtest.h>

namespace
{
const uint32_t F1 = 0x1000030;
const uint32_t F5 = 0x1000034;
const uint32_t F12 = 0x100003B;
const uint32_t BS = 0x1000003;
}  // namespace

TEST(KeyAssignment, KeyTextsGiveKeyCodes)
{
  const struct
  {
    const char* text;
    bool allowPlain;
    uint32_t code;
  } cases[] = {
      {"F5", false, F5},
      {"f1", false, F1},
      {"sf5", false, KEY_SHIFT | F5},
      {"SF5", false, KEY_SHIFT | F5},
      {"S+F5", false, KEY_SHIFT | F5},
      {"shift+F5", false, KEY_SHIFT | F5},
      {"F5shift", false, KEY_SHIFT | F5},
      {"ctrl+shift+F12", false, KEY_CTRL | KEY_SHIFT | F12},
      // The function-key pattern finds F1 at the second character.
      {"SF12", false, KEY_SHIFT | F12},
      {"CA+X", false, KEY_CTRL | KEY_ALT | 'X'},
      {"A+1", false, KEY_ALT | '1'},
      {"alt+x", false, KEY_ALT | 'X'},
      {"x", true, 'X'},
      {"C+BS", false, KEY_CTRL | BS},
      {"Ctrl+Backspace", false, KEY_CTRL | BS},
      {"bs", false, BS},
  };
  TalvoTest::tMessageRecorder messages;
  for (const auto& c : cases)
  {
    EXPECT_EQ(ParseKeyAssignment(QString::fromLatin1(c.text), true, c.allowPlain), c.code) << c.text;
    EXPECT_EQ(ParseKeyAssignment(QString::fromLatin1(c.text), false, c.allowPlain), c.code) << c.text;
  }
  EXPECT_EQ(messages.texts, QStringList());
}

TEST(KeyAssignment, RefusalsReportTheirMessageOnlyWhenAsked)
{
  const struct
  {
    const char* text;
    bool allowPlain;
    const char* message;  // with errors reported
    uint32_t silent;      // the code read silently
  } cases[] = {
      // The blank stays in the key part.
      {"Shift F5", false, "Unknown key: 'Shift F5'", 0},
      {"X", false, "Assignment for standard keys ('0-9' or 'A-Z') is only possible together with Ctrl or Alt!", 0},
      {"S+1", false, "Assignment for standard keys ('0-9' or 'A-Z') is only possible together with Ctrl or Alt!", 0},
      {"ctrl+shift+1", false, "Assignment for numeric keys together with Shift is not supported!",
       KEY_CTRL | KEY_SHIFT | '1'},
      {"S+1", true, "Assignment for numeric keys together with Shift is not supported!", KEY_SHIFT | '1'},
      {"Q+F5", false, "Unknown modifier 'Q' in 'Q+F5'", 0},
      {"C+", false, "Unknown key: 'C+'", 0},
      {"", false, "Unknown key: ''", 0},
      {"C+#", false, "Unknown key: 'C+#'", 0},
      {"C+F13", false, "Unknown key: 'C+F13'", 0},
      {"F0", false, "Unknown key: 'F0'", 0},
  };
  for (const auto& c : cases)
  {
    TalvoTest::tMessageRecorder messages;
    EXPECT_EQ(ParseKeyAssignment(QString::fromLatin1(c.text), true, c.allowPlain), 0u) << c.text;
    EXPECT_EQ(messages.texts, QStringList({QString::fromLatin1(c.message)})) << c.text;
    messages.Clear();
    EXPECT_EQ(ParseKeyAssignment(QString::fromLatin1(c.text), false, c.allowPlain), c.silent) << c.text;
    EXPECT_EQ(messages.texts, QStringList()) << c.text;
  }
}

TEST(KeyAssignment, CodesWrittenAsTextInBothForms)
{
  const struct
  {
    uint32_t code;
    const char* longForm;
    const char* shortForm;
  } cases[] = {
      {F5, "F5", "F5"},
      {KEY_ALT | KEY_CTRL | KEY_SHIFT | F12, "Shift+Ctrl+Alt+F12", "SCA+F12"},
      {KEY_CTRL | BS, "Ctrl+BS", "C+BS"},
      {KEY_META | KEY_ALT | 'Q', "Alt+Q", "A+Q"},
      {KEY_CTRL | 0x1000020, "Ctrl+?", "C+?"},
      {'A', "A", "A"},
      {KEY_ALT | 'A', "Alt+A", "A+A"},
      {KEY_SHIFT | KEY_CTRL | F5, "Shift+Ctrl+F5", "SC+F5"},
      {' ', " ", " "},
      {'~', "~", "~"},
      {0xE9, "?", "?"},
      {0x7F, "?", "?"},
  };
  for (const auto& c : cases)
  {
    EXPECT_EQ(FormatKeyAssignment(c.code, true).toStdString(), c.longForm);
    EXPECT_EQ(FormatKeyAssignment(c.code, false).toStdString(), c.shortForm);
  }
}

TEST(KeyAssignment, StoredTextsReadBackAsTheSameCode)
{
  TalvoTest::tRestoreSettingsOnExit keep{{QStringLiteral("Test.Key")}};
  std::vector<uint32_t> codes;
  for (const tNamedKey* row = NamedKeyTable; row->name; ++row)
    for (uint32_t modifiers : {0u, uint32_t(KEY_SHIFT), uint32_t(KEY_CTRL | KEY_ALT), uint32_t(KEY_SHIFT | KEY_CTRL | KEY_ALT)})
      codes.push_back(modifiers | row->key);
  for (uint32_t key : {uint32_t('A'), uint32_t('Z'), uint32_t('0'), uint32_t('9')})
    for (uint32_t modifiers : {uint32_t(KEY_CTRL), uint32_t(KEY_ALT), uint32_t(KEY_CTRL | KEY_ALT)})
      codes.push_back(modifiers | key);
  cTalvoRc& rc = cTalvoRc::Instance();
  for (uint32_t code : codes)
    for (bool longForm : {true, false})
    {
      rc.SetString(QStringLiteral("Test.Key"), FormatKeyAssignment(code, longForm));
      EXPECT_EQ(ParseKeyAssignment(rc.GetString(QStringLiteral("Test.Key")), false, false), code)
        << rc.GetString(QStringLiteral("Test.Key")).toStdString();
    }
}
