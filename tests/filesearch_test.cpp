#include "filesearch.h"

#include "support/restore.h"
#include "support/testenv.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

namespace
{
// Every path that the search walks, from FindFirst on.
QStringList Walk(const QString& folders, const QString& pattern, bool firstFolderOnly = false)
{
  QStringList paths;
  cFileSearch search;
  for (bool found = search.FindFirst(folders, pattern, firstFolderOnly); found; found = search.FindNext())
    paths << search.GetPath();
  return paths;
}

class FileSearchTest : public ::testing::Test
{
 protected:
  void SetUp() override
  {
    root = QDir(TalvoTest::NewTempDir(QStringLiteral("filesearch"))).canonicalPath();
    a = root + QStringLiteral("/a");
    b = root + QStringLiteral("/b");
    for (const QString& file : {a + "/z.lbr", a + "/B.LBR", a + "/notes.txt", b + "/c.lbr", b + "/sub/d.lbr",
                                a + "/sub/e.lbr", root + "/empty/x.txt"})
      ASSERT_TRUE(TalvoTest::WriteFile(file, "x"));
    ASSERT_TRUE(QDir(a).mkdir(QStringLiteral("dir.lbr"))) << "a folder that matches is no file";
  }

  QString root, a, b;
};
}  // namespace

TEST_F(FileSearchTest, WalksTheFoldersInOrderWithTheFilesSortedByName)
{
  EXPECT_EQ(Walk(a + ";" + b, "*.lbr"), QStringList({a + "/B.LBR", a + "/z.lbr", b + "/c.lbr"}));
  EXPECT_EQ(Walk(";;" + b + ";" + a + ";", "*.LBR"), QStringList({b + "/c.lbr", a + "/B.LBR", a + "/z.lbr"}));
  EXPECT_EQ(Walk(a + ";" + b, "c.lbr"), QStringList({b + "/c.lbr"}));
  EXPECT_TRUE(Walk(a + ";" + b, "*.sch").isEmpty());
  EXPECT_TRUE(Walk(root + "/missing", "*").isEmpty());
}

TEST_F(FileSearchTest, AFolderNamedTwiceIsSearchedOnce)
{
  TalvoTest::tRestoreCurrentDirOnExit cwd(root);
  EXPECT_EQ(Walk(a + ";b/../a/;  " + root + "/a/.", "*.lbr"), QStringList({a + "/B.LBR", a + "/z.lbr"}));
}

TEST_F(FileSearchTest, FirstFolderOnlyEndsWithTheFirstFolder)
{
  const QString empty = root + "/empty";
  EXPECT_TRUE(Walk(empty + ";" + b, "*.lbr", true).isEmpty()) << "the match in the second folder is not found";
  EXPECT_EQ(Walk(empty + ";" + b, "*.lbr", false), QStringList({b + "/c.lbr"}));
  EXPECT_EQ(Walk(a + ";" + b, "*.lbr", true), QStringList({a + "/B.LBR", a + "/z.lbr"}));
}

TEST_F(FileSearchTest, AFolderPartOfThePatternIsSearchedInEveryFolder)
{
  EXPECT_EQ(Walk(a + ";" + b, "sub/*.lbr"), QStringList({a + "/sub/e.lbr", b + "/sub/d.lbr"}));
  EXPECT_EQ(Walk(a + ";" + b, b + "/*.lbr"), QStringList({b + "/c.lbr"})) << "an absolute folder part replaces them";
}

TEST_F(FileSearchTest, AnEmptyFolderListSearchesTheCurrentFolder)
{
  TalvoTest::tRestoreCurrentDirOnExit cwd(b);
  EXPECT_EQ(Walk(QString(), "*.lbr"), QStringList({b + "/c.lbr"}));
  EXPECT_EQ(Walk(";", "c.*"), QStringList({b + "/c.lbr"}));
}

TEST_F(FileSearchTest, NoMoreMatchesAfterTheEnd)
{
  cFileSearch search;
  ASSERT_TRUE(search.FindFirst(b, "*.lbr"));
  EXPECT_EQ(search.GetPath(), b + "/c.lbr");
  EXPECT_FALSE(search.FindNext());
  EXPECT_FALSE(search.FindNext());
  EXPECT_EQ(search.GetPath(), QString());
  EXPECT_FALSE(search.FindFirst(a, "*.sch"));
  EXPECT_EQ(search.GetPath(), QString());
}
