#include "fkeys.h"

#include "cstools.h"
#include "messages.h"

#include <QRegularExpression>

namespace
{
const char* const kContext = "u_fkeys";

QString Tr(const char* text) { return TranslateInContext(kContext, text); }

// Refuses the text: shows the message when errors are reported.
uint32_t Refuse(bool reportErrors, const QString& message)
{
  if (reportErrors)
    ShowError(message);
  return 0;
}

bool IsAsciiLetterOrDigit(QChar c)
{
  const ushort u = c.unicode();
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
}

// Removes the first long modifier word found (with a "+" right after it) and
// answers its bit; 0 when none of the words occurs.
uint32_t TakeLongModifier(QString& text)
{
  static const struct
  {
    const char* word;
    uint32_t bit;
  } words[] = {{"shift", KEY_SHIFT}, {"ctrl", KEY_CTRL}, {"alt", KEY_ALT}};
  for (const auto& w : words)
  {
    const QString word = QString::fromLatin1(w.word);
    const int at = text.indexOf(word, 0, Qt::CaseInsensitive);
    if (at < 0)
      continue;
    int length = word.size();
    if (at + length < text.size() && text.at(at + length) == QLatin1Char('+'))
      ++length;
    text.remove(at, length);
    return w.bit;
  }
  return 0;
}
}  // namespace

const tNamedKey NamedKeyTable[] = {
  {"F1", 0x1000030}, {"F2", 0x1000031},  {"F3", 0x1000032},  {"F4", 0x1000033}, {"F5", 0x1000034},
  {"F6", 0x1000035}, {"F7", 0x1000036},  {"F8", 0x1000037},  {"F9", 0x1000038}, {"F10", 0x1000039},
  {"F11", 0x100003A}, {"F12", 0x100003B}, {"BS", 0x1000003}, {nullptr, 0},
};

uint32_t ParseKeyAssignment(const QString& text, bool reportErrors, bool allowPlainKeys)
{
  QString rest = text;
  uint32_t modifiers = 0;
  while (const uint32_t bit = TakeLongModifier(rest))
    modifiers |= bit;

  if (modifiers == 0)
  {
    int end = rest.lastIndexOf(QLatin1Char('+')) + 1;
    if (end == 0)
    {
      static const QRegularExpression functionKey(QStringLiteral("[Ff][1-9]"));
      const QRegularExpressionMatch match = functionKey.match(rest);
      end = match.hasMatch() ? match.capturedStart() : 0;
    }
    for (int i = 0; i < end; ++i)
    {
      const QChar c = rest.at(i).toUpper();
      if (c == QLatin1Char('+'))
        continue;
      if (c == QLatin1Char('A'))
        modifiers |= KEY_ALT;
      else if (c == QLatin1Char('C'))
        modifiers |= KEY_CTRL;
      else if (c == QLatin1Char('S'))
        modifiers |= KEY_SHIFT;
      else
        return Refuse(reportErrors, Tr("Unknown modifier '%1' in '%2'").arg(rest.at(i)).arg(text));
    }
    rest.remove(0, end);
  }

  if (rest.isEmpty())
    return Refuse(reportErrors, Tr("Unknown key: '%1'").arg(text));

  if (rest.size() == 1)
  {
    const QChar c = rest.at(0);
    if (!IsAsciiLetterOrDigit(c))
      return Refuse(reportErrors, Tr("Unknown key: '%1'").arg(text));
    if (!(modifiers & (KEY_CTRL | KEY_ALT)) && !allowPlainKeys)
      return Refuse(reportErrors,
                    Tr("Assignment for standard keys ('0-9' or 'A-Z') is only possible together with %1Ctrl or Alt!")
                      .arg(QString()));
    if (reportErrors && c.isDigit() && (modifiers & KEY_SHIFT))
      return Refuse(reportErrors, Tr("Assignment for numeric keys together with Shift is not supported!"));
    return modifiers | c.toUpper().unicode();
  }

  if (rest.startsWith(QLatin1String("backspace"), Qt::CaseInsensitive))
    rest = QStringLiteral("BS");
  for (const tNamedKey* row = NamedKeyTable; row->name; ++row)
    if (rest.compare(QLatin1String(row->name), Qt::CaseInsensitive) == 0)
      return modifiers | row->key;
  return Refuse(reportErrors, Tr("Unknown key: '%1'").arg(text));
}

QString FormatKeyAssignment(uint32_t code, bool longForm)
{
  QString text;
  const struct
  {
    uint32_t bit;
    const char* longWord;
    const char* shortLetter;
  } modifiers[] = {{KEY_SHIFT, "Shift+", "S"}, {KEY_CTRL, "Ctrl+", "C"}, {KEY_ALT, "Alt+", "A"}};
  for (const auto& m : modifiers)
    if (code & m.bit)
      text += QLatin1String(longForm ? m.longWord : m.shortLetter);
  if (!longForm && !text.isEmpty())
    text += QLatin1Char('+');

  const uint32_t key = code & ~uint32_t(KEY_MODIFIER_MASK);
  for (const tNamedKey* row = NamedKeyTable; row->name; ++row)
    if (row->key == key)
      return text + QLatin1String(row->name);
  // Only the printable ASCII characters stand for themselves.
  return text + (key >= 32 && key <= 126 ? QString(QLatin1Char(char(key))) : QStringLiteral("?"));
}
