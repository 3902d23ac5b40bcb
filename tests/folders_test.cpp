#include "cstools.h"
#include "folders.h"
#include "qtprint.h"
#include "restore.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>

// A console application object: no graphical user interface.
extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
QString DocumentsDir()
{
  return QDir::homePath() + "/Documents";
}
}  // namespace

TEST(UserHome, LookupOrder)
{
  const QString docs = DocumentsDir();
  const struct
  {
    const char* talvoHome;  // nullptr: unset
    bool haveDocuments;
    QString fallback;
    QString expected;
  } cases[] = {
    {"/opt/talvo\\home", true, "/prog", "/opt/talvo/home"},
    {"/opt/talvo", false, "/prog", "/opt/talvo"},
    {"", true, "/prog", docs},        // empty counts as unset
    {nullptr, true, "/prog", docs},
    {nullptr, false, "C:\\Program Files\\Talvo", "C:/Program Files/Talvo"},
    {"", false, "", ""},
  };
  for (const auto& c : cases)
  {
    if (c.haveDocuments)
      ASSERT_TRUE(QDir().mkpath(docs));
    else
      ASSERT_TRUE(QDir(docs).removeRecursively());
    TalvoTest::tRestoreEnvOnExit env("TALVO_HOME", c.talvoHome);
    EXPECT_EQ(GetUserHomeDir(c.fallback), c.expected)
      << "TALVO_HOME=" << (c.talvoHome ? c.talvoHome : "(unset)") << " documents=" << c.haveDocuments;
  }
}

TEST(ShellFolders, KnownAndUnknownNames)
{
  QDir().mkpath(DocumentsDir());
  EXPECT_EQ(GetShellFolder("Personal"), DocumentsDir());
  EXPECT_EQ(GetShellFolder("AppData"), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
  EXPECT_EQ(GetShellFolder("No Such Folder"), QString());
  EXPECT_EQ(GetShellFolder(""), QString());
}

TEST(Folders, AppDataIsCreatedAgainAfterRemoval)
{
  const QString dir = GetAppDataDir();
  ASSERT_FALSE(dir.isEmpty());
  EXPECT_EQ(dir, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
  // Below this process's private folder, not the user's.
  EXPECT_TRUE(dir.startsWith(TalvoTest::PrivateDir())) << dir.toStdString();
  EXPECT_TRUE(QFileInfo(dir).isDir());
  ASSERT_TRUE(QDir(dir).removeRecursively());
  EXPECT_FALSE(QFileInfo::exists(dir));
  EXPECT_EQ(GetAppDataDir(), dir);
  EXPECT_TRUE(QFileInfo(dir).isDir());
}

TEST(Folders, DownloadAndLegacyFolders)
{
  const QString download = GetDownloadDir();
  ASSERT_FALSE(download.isEmpty());
  EXPECT_TRUE(QFileInfo(download).isDir());

  const QString legacy = LegacyAppDataDir();
  EXPECT_TRUE(legacy.endsWith("/Ribelon/TALVO")) << legacy.toStdString();
  EXPECT_TRUE(legacy.startsWith(GetShellFolder("AppData")));
  EXPECT_TRUE(QFileInfo(legacy).isDir());
  EXPECT_FALSE(legacy.contains('\\'));
}

TEST(Environment, GetEnvAndGetEnvInt)
{
  const struct
  {
    const char* value;  // nullptr: unset
    QString text;       // GetEnv with default "dflt"
    int number;         // GetEnvInt with default 17
  } cases[] = {
    {nullptr, "dflt", 17},
    {"", "dflt", 17},
    {"42", "42", 42},
    {"-42", "-42", -42},
    {"12abc", "12abc", 17},
    {"abc", "abc", 17},
    {"0x10", "0x10", 17},
    {"99999999999", "99999999999", 17},
    {"/a b/\xc3\xa4", QString::fromUtf8("/a b/\xc3\xa4"), 17},
  };
  for (const auto& c : cases)
  {
    TalvoTest::tRestoreEnvOnExit env("TALVO_TEST_VAR", c.value);
    const char* shown = c.value ? c.value : "(unset)";
    EXPECT_EQ(GetEnv(QStringLiteral("TALVO_TEST_VAR"), QStringLiteral("dflt")), c.text) << shown;
    EXPECT_EQ(GetEnv("TALVO_TEST_VAR", "dflt"), c.text) << shown;
    EXPECT_EQ(GetEnvInt("TALVO_TEST_VAR", 17), c.number) << shown;
    EXPECT_EQ(GetEnvInt(QStringLiteral("TALVO_TEST_VAR"), 17), c.number) << shown;
  }
  EXPECT_EQ(GetEnv("TALVO_TEST_UNSET_VAR"), QString());
}

TEST(Environment, SetEnvReachesThisProcessAndChildren)
{
  TalvoTest::tRestoreEnvOnExit keep("TALVO_TEST_CHILD", QByteArray());
  SetEnv(QStringLiteral("TALVO_TEST_CHILD"), QString::fromUtf8("v\xc3\xa4lue 1"));
  EXPECT_EQ(GetEnv("TALVO_TEST_CHILD"), QString::fromUtf8("v\xc3\xa4lue 1"));

  QProcess child;
  child.start("/bin/sh", {"-c", "printf %s \"$TALVO_TEST_CHILD\""});
  ASSERT_TRUE(child.waitForFinished(10000));
  EXPECT_EQ(QString::fromLocal8Bit(child.readAllStandardOutput()), QString::fromUtf8("v\xc3\xa4lue 1"));

  SetEnv("TALVO_TEST_CHILD", "second");
  EXPECT_EQ(GetEnv("TALVO_TEST_CHILD"), QStringLiteral("second"));
  // A name that cannot be a variable name changes nothing.
  SetEnv("TALVO=TEST", "x");
  EXPECT_EQ(GetEnv("TALVO"), QString());
}

TEST(Paths, SlashConversions)
{
  EXPECT_EQ(ToBackslashes("a/b/c\\d"), QStringLiteral("a\\b\\c\\d"));
  EXPECT_EQ(ToForwardSlashes("C:\\a\\b/c"), QStringLiteral("C:/a/b/c"));
  EXPECT_EQ(ToForwardSlashes(ToBackslashes("/x/y/")), QStringLiteral("/x/y/"));
}

TEST(Gui, ConsoleApplicationHasNoGui)
{
  ASSERT_NE(QCoreApplication::instance(), nullptr);
  EXPECT_FALSE(HaveGui());
  // Without a graphical application the cursor guard does nothing.
  tOverrideCursorGuard guard(true);
  EXPECT_EQ(tOverrideCursorGuard::NestingLevel(), 0);
}

TEST(Time, SleepAndTicks)
{
  const uint32_t before = TickCountMs();
  SleepSeconds(1);
  const uint32_t elapsed = TickCountMs() - before;  // wraps correctly
  EXPECT_GE(elapsed, 1000u);
  EXPECT_LT(elapsed, 5000u);
}
