#include "jsonloader.h"
#include "qtprint.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

extern "C" {
int talvo_test_app_kind = 1;
}

TEST(JsonLoader, NewLoaderIsInvalid)
{
  cJsonLoader loader;
  EXPECT_FALSE(loader.IsValid());
  EXPECT_TRUE(loader.GetErrors().isEmpty());
  EXPECT_TRUE(loader.GetObject().isEmpty());
}

TEST(JsonLoader, ParseTexts)
{
  const struct
  {
    const char* text;
    bool valid;
    bool addsError;
  } cases[] = {
    {R"({"name": "Gerber", "outputs": [1, 2]})", true, false},
    {"{}", false, false},            // empty root object
    {"[1, 2]", false, false},        // root is not an object
    {"[]", false, false},
    {R"({"a": 1,})", false, true},   // syntax error
    {R"({"a": )", false, true},
    {"", false, true},
    {"   ", false, true},
    {"\"text\"", false, true},
    {R"({"a": 1} trailing)", false, true},
  };
  for (const auto& c : cases)
  {
    cJsonLoader loader;
    EXPECT_EQ(loader.Parse(QString::fromUtf8(c.text)), c.valid) << c.text;
    EXPECT_EQ(loader.IsValid(), c.valid) << c.text;
    EXPECT_EQ(loader.GetErrors().size(), c.addsError ? 1 : 0) << c.text;
    if (c.addsError)
    {
      EXPECT_EQ(loader.GetErrors().first(), loader.GetParseError().errorString()) << c.text;
    }
  }
}

TEST(JsonLoader, SecondParseReplacesDocumentAndKeepsErrors)
{
  cJsonLoader loader;
  EXPECT_FALSE(loader.Parse("{oops"));
  ASSERT_EQ(loader.GetErrors().size(), 1);
  EXPECT_TRUE(loader.Parse(R"({"layer": 16})"));
  EXPECT_EQ(loader.GetObject().value("layer").toInt(), 16);
  EXPECT_EQ(loader.GetErrors().size(), 1);
  EXPECT_FALSE(loader.Parse("[1,"));
  EXPECT_FALSE(loader.IsValid());
  EXPECT_TRUE(loader.GetObject().isEmpty());
  EXPECT_EQ(loader.GetErrors().size(), 2);
}

TEST(JsonLoader, LoadFiles)
{
  const QString dir = TalvoTest::NewTempDir();
  // UTF-8 content and Windows line ends are read as text.
  ASSERT_TRUE(TalvoTest::WriteFile(dir + "/job.json", "{\r\n  \"description\": \"Gr\xc3\xb6\xc3\x9f" "e\"\r\n}\r\n"));
  cJsonLoader loader;
  QFile file(dir + "/job.json");
  EXPECT_TRUE(loader.Load(file));
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(loader.GetObject().value("description").toString(), QString::fromUtf8("Gr\xc3\xb6\xc3\x9f" "e"));

  ASSERT_TRUE(TalvoTest::WriteFile(dir + "/empty.json", "{}"));
  EXPECT_FALSE(loader.Load(dir + "/empty.json"));
  EXPECT_TRUE(loader.GetErrors().isEmpty());

  const QString missing = dir + "/missing.json";
  EXPECT_FALSE(loader.Load(missing));
  EXPECT_FALSE(loader.IsValid());
  ASSERT_EQ(loader.GetErrors().size(), 1);
  EXPECT_EQ(loader.GetErrors().first(), "Error opening file " + missing);

  // A folder cannot be opened as a file either.
  EXPECT_FALSE(loader.Load(dir));
  EXPECT_EQ(loader.GetErrors().size(), 2);
}

namespace
{
class tOpenErrorTranslator : public QTranslator
{
public:
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override
  {
    if (qstrcmp(context, "jsonloader") == 0 && qstrcmp(source, "Error opening file %1") == 0)
      return QStringLiteral("Datei %1 kann nicht ge\u00f6ffnet werden");
    return QString();
  }
};
}  // namespace

TEST(JsonLoader, OpenErrorIsTranslatedBeforeTheNameIsFilledIn)
{
  tOpenErrorTranslator translator;
  QCoreApplication::installTranslator(&translator);
  cJsonLoader loader;
  const QString missing = TalvoTest::NewTempDir() + "/none.json";
  EXPECT_FALSE(loader.Load(missing));
  QCoreApplication::removeTranslator(&translator);
  ASSERT_EQ(loader.GetErrors().size(), 1);
  EXPECT_EQ(loader.GetErrors().first(), QStringLiteral("Datei %1 kann nicht ge\u00f6ffnet werden").arg(missing));
}
