// Folder search lists from the "Directories." settings.
#include "directories.h"

#include "paths.h"
#include "restore.h"
#include "talvorc.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QDir>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace TalvoTest;

namespace
{
const QString Home = QStringLiteral("/users/me");
const QString Prog = QStringLiteral("/opt/talvo");

class DirectoriesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SetPathVariables(Prog, QStringLiteral("talvo"), Home);
    Clear();
  }
  void TearDown() override { Clear(); }
  static void Clear()
  {
    cTalvoRc::Instance().RemoveKeysWithPrefix(QStringLiteral("Directories."));
    cTalvoRc::Instance().Remove(QStringLiteral("Project.Dir"));
  }

private:
  TalvoTest::tRestoreThroughSetter<QStringList> m_pathVariables{
      [] { return QStringList{ProgramDirForPaths(), ProgramNameForPaths(), HomeDirForPaths()}; },
      [](const QStringList& saved) { SetPathVariables(saved[0], saved[1], saved[2]); }};
};
}  // namespace

TEST_F(DirectoriesTest, ListsFromSettingsDefaultsAndExamples)
{
  const QString cam = Home + "/TALVO/cam";
  const QString camExamples = Prog + "/examples/cam/examples";
  struct tCase
  {
    const char* name;
    const char* stored;      // "Directories.Cam"; null: missing
    const char* systemDirs;  // "Directories.UseSystemDirs"; null: missing
    int flags;
    QString expected;
  };
  const tCase cases[] = {
    {"default with examples", nullptr, nullptr, 0, cam + ";" + camExamples},
    {"stored empty", "", nullptr, 0, camExamples},
    {"stored empty, raw", "", nullptr, dfRaw, ";$TALVODIR/examples/cam/examples"},
    {"no system dirs", nullptr, "0", 0, cam},
    {"no system dirs but forced", nullptr, "0", dfWithExamples, cam + ";" + camExamples},
    {"only the examples", "/mine", nullptr, dfIgnoreSetting | dfNoSetting, camExamples},
    {"dialog defaults", "/mine", nullptr, dfRaw | dfIgnoreSetting | dfNoExamples, "$HOME/TALVO/cam"},
    {"dialog shows stored", "$HOME/a;/b", nullptr, dfRaw | dfNoExamples, "$HOME/a;/b"},
    {"no examples wins without 16", "/mine", "1", dfNoExamples | dfNoEffect, "/mine"},
    {"16 wins over 32", "/mine", "0", dfWithExamples | dfNoExamples, "/mine;" + camExamples},
    {"empty part dropped", "/a;;/b", "0", 0, "/a;/b"},
    {"trailing colon", "/a/x:", "0", 0, "/a/x"},
    {"leading colons", "::/a/x", "0", dfRaw, "/a/x"},
    {"variables and cleaning", "$HOME/../x/./y;$TALVODIR/cam/", "0", 0, "/users/x/y;" + Prog + "/cam"},
    {"relative entry", "rel/dir", "0", 0, QDir::cleanPath(QDir::currentPath() + "/rel/dir")},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    Clear();
    cTalvoRc& rc = cTalvoRc::Instance();
    if (c.stored)
      rc.SetString("Directories.Cam", QString::fromUtf8(c.stored));
    if (c.systemDirs)
      rc.SetString("Directories.UseSystemDirs", c.systemDirs);
    EXPECT_EQ(GetCamPath(c.flags).toStdString(), c.expected.toStdString());
  }
}

TEST_F(DirectoriesTest, EveryKindHasItsKeyDefaultAndExamples)
{
  struct tKind
  {
    QString (*getter)(int);
    const char* key;
    QString defaultFolder;
    QString examples;  // empty: none
  };
  const tKind kinds[] = {
    {&GetLbrPath, "Lbr", Home + "/TALVO/libraries", QString()},
    {&GetDesignBlockPath, "Dbl", Home + "/TALVO/design blocks", Prog + "/examples/design blocks/examples"},
    {&GetDesignRulesPath, "Dru", Home + "/TALVO/design rules", Prog + "/examples/design rules/examples"},
    {&GetUlpPath, "Ulp", Home + "/TALVO/ulps", Prog + "/examples/ulps/examples"},
    {&GetScriptPath, "Scr", Home + "/TALVO/scripts", Prog + "/examples/scripts/examples"},
    {&GetCamPath, "Cam", Home + "/TALVO/cam", Prog + "/examples/cam/examples"},
    {&GetProjectsPath, "Tpj", Home + "/TALVO/projects", Prog + "/examples/projects/examples"},
    {&GetSpicePath, "SimModels", Home + "/TALVO/spice", Prog + "/examples/spice/examples"},
    {&GetSimulatorDir, "Sim", Prog + "/ngspice/bin", QString()},
  };
  for (const tKind& k : kinds)
  {
    SCOPED_TRACE(k.key);
    Clear();
    const QString withExamples = k.examples.isEmpty() ? k.defaultFolder : k.defaultFolder + ";" + k.examples;
    EXPECT_EQ(k.getter(0), withExamples);
    EXPECT_EQ(k.getter(dfWithExamples), withExamples);
    EXPECT_EQ(k.getter(dfNoSetting | dfWithExamples), k.examples);
    cTalvoRc::Instance().SetString(QStringLiteral("Directories.") + k.key, "/set/" + QString(k.key));
    EXPECT_EQ(k.getter(dfNoExamples), "/set/" + QString(k.key));
    EXPECT_EQ(k.getter(dfIgnoreSetting | dfNoExamples), k.defaultFolder);
  }
}

TEST_F(DirectoriesTest, StoredKeysAndProjectFolder)
{
  cTalvoRc& rc = cTalvoRc::Instance();
  GetCamPath(dfNoExamples);
  EXPECT_FALSE(rc.Contains("Directories.Cam"));
  EXPECT_FALSE(rc.Contains("Directories.UseSystemDirs"));
  GetCamPath(0);
  EXPECT_EQ(rc.GetString("Directories.UseSystemDirs"), "1");
  EXPECT_FALSE(rc.Contains("Directories.Cam"));

  EXPECT_EQ(GetProjectDir(), "");
  EXPECT_FALSE(rc.Contains("Project.Dir"));
  rc.SetString("Project.Dir", "/work/proj");
  EXPECT_EQ(GetProjectDir(), "/work/proj");

  EXPECT_EQ(UserFolderDefault(), "$HOME/TALVO");
  EXPECT_EQ(GetDirectorySetting(dfRaw, "Extra", QString(), QString()), "$HOME/TALVO/extra");
  EXPECT_EQ(GetDirectorySetting(dfRaw | dfWithExamples, "Extra", QString(), ""), "$HOME/TALVO/extra");
}
