// Recent-files lists in the settings store.
#include "paths.h"
#include "recentfiles.h"
#include "talvorc.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
// The raw keys 1 to 10 of a category ("" for a missing key).
QStringList RawKeys(const QString& category)
{
  QStringList values;
  for (int n = 1; n <= 10; ++n)
  {
    const QString key = RecentFilesKeyPattern(category).arg(n);
    values << (cTalvoRc::Instance().Contains(key) ? cTalvoRc::Instance().GetString(key) : QString(""));
  }
  while (!values.isEmpty() && values.last().isEmpty())
    values.removeLast();
  return values;
}

class RecentFiles : public ::testing::Test
{
 protected:
  void SetUp() override
  {
    cTalvoRc::Instance().RemoveKeysWithPrefix("Recent.");
    m_Connection = QObject::connect(cLegacyObserverHelper::Instance(), &cLegacyObserverHelper::RecentFilesChanged,
                                    [this](QString category) { m_Notices << category; });
  }
  void TearDown() override { QObject::disconnect(m_Connection); }

  QStringList m_Notices;
  QMetaObject::Connection m_Connection;
};
}  // namespace

TEST(RecentFilesKeys, CategoryGivesTheKeyPattern)
{
  const struct
  {
    const char* category;
    const char* pattern;
  } cases[] = {
      {".brd", "Recent.Brd.%1"}, {".TPJ", "Recent.Tpj.%1"}, {".sCh", "Recent.Sch.%1"},
      {"", "Recent.Txt.%1"},     {".dsn", "Recent.Dsn.%1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RecentFilesKeyPattern(c.category), c.pattern) << c.category;
}

TEST_F(RecentFiles, AddingMovesToTheTopAndBoardsAlsoGoToTheDesignList)
{
  AddToRecentFiles(".brd", "/p/A.brd");
  AddToRecentFiles(".brd", "/p/B.brd");
  AddToRecentFiles(".brd", "/p/C.brd");
  EXPECT_EQ(GetRecentFiles(".brd"), (QStringList{"/p/C.brd", "/p/B.brd", "/p/A.brd"}));
  EXPECT_EQ(GetRecentFiles(".dsn"), (QStringList{"/p/C.brd", "/p/B.brd", "/p/A.brd"}));
  // Each addition announces the design list first, then its own category.
  EXPECT_EQ(m_Notices.mid(0, 2), (QStringList{".dsn", ".brd"}));
  EXPECT_EQ(m_Notices.size(), 6);

  // B again: its earlier entry is overwritten, the keys below it are unchanged.
  AddToRecentFiles(".brd", "/p/B.brd");
  EXPECT_EQ(RawKeys(".brd"), (QStringList{"/p/B.brd", "/p/C.brd", "/p/A.brd"}));

  // Other categories do not reach the design list; the notice is in lower case.
  m_Notices.clear();
  AddToRecentFiles(".SCR", "/p/x.scr");
  EXPECT_EQ(GetRecentFiles(".scr"), QStringList{"/p/x.scr"});
  EXPECT_EQ(GetRecentFiles(".dsn").size(), 3);
  EXPECT_EQ(m_Notices, QStringList{".scr"});
}

TEST_F(RecentFiles, TheListKeepsNineAndNeverWritesKeyTen)
{
  for (int i = 1; i <= 10; ++i)
    AddToRecentFiles(".cam", QString("/jobs/%1.cam").arg(i));
  const QStringList list = GetRecentFiles(".cam");
  ASSERT_EQ(list.size(), 9);
  EXPECT_EQ(list.first(), "/jobs/10.cam");
  EXPECT_EQ(list.last(), "/jobs/2.cam");
  EXPECT_FALSE(cTalvoRc::Instance().Contains("Recent.Cam.10"));
}

TEST_F(RecentFiles, AddingComparesPathsLooselyRemovingExactly)
{
  AddToRecentFiles(".ulp", "/u/One.ulp");
  AddToRecentFiles(".ulp", "/u/Two.ulp");
  // Same path by comparison rules: replaces the listed entry.
  AddToRecentFiles(".ulp", "/U/ONE.ULP");
  EXPECT_EQ(GetRecentFiles(".ulp"), (QStringList{"/U/ONE.ULP", "/u/Two.ulp"}));
  // Removing with another spelling finds nothing.
  RemoveFromRecentFiles(".ulp", "/u/two.ulp");
  EXPECT_EQ(GetRecentFiles(".ulp"), (QStringList{"/U/ONE.ULP", "/u/Two.ulp"}));
  // Removing the exact text closes the gap; no notice is sent.
  m_Notices.clear();
  RemoveFromRecentFiles(".ulp", "/U/ONE.ULP");
  EXPECT_EQ(RawKeys(".ulp"), QStringList{"/u/Two.ulp"});
  EXPECT_FALSE(cTalvoRc::Instance().Contains("Recent.Ulp.2"));
  EXPECT_TRUE(m_Notices.isEmpty());
}

TEST_F(RecentFiles, RemovingFromTheMiddleShiftsTheRestUp)
{
  for (const char* f : {"/d", "/c", "/b", "/a"})
    AddToRecentFiles(".sch", f);
  RemoveFromRecentFiles(".sch", "/b");
  EXPECT_EQ(RawKeys(".sch"), (QStringList{"/a", "/c", "/d"}));
}

TEST_F(RecentFiles, AGapEndsTheListAndTheNextAdditionStopsAtIt)
{
  cTalvoRc& rc = cTalvoRc::Instance();
  rc.SetString("Recent.Tpj.1", "/p1");
  rc.SetString("Recent.Tpj.2", "/p2");
  rc.SetString("Recent.Tpj.4", "/p4");
  EXPECT_EQ(GetRecentFiles(".tpj"), (QStringList{"/p1", "/p2"}));
  AddToRecentFiles(".tpj", "/new");
  EXPECT_EQ(RawKeys(".tpj"), (QStringList{"/new", "/p1", "/p2", "/p4"}));
  EXPECT_EQ(GetRecentFiles(".tpj").size(), 4);
}

TEST_F(RecentFiles, FilesInTheTemporaryFolderAreNotRecorded)
{
  const QString file = GetTempFolder() + "/scratch.brd";
  ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
  AddToRecentFiles(".brd", file);
  EXPECT_TRUE(GetRecentFiles(".brd").isEmpty());
  EXPECT_TRUE(GetRecentFiles(".dsn").isEmpty());
  EXPECT_TRUE(m_Notices.isEmpty());
}
