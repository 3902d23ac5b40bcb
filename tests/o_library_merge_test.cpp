// Merging the latest version of a managed library into the local copy,
// relative to the ancestor version: which assets are copied, asked about and
// removed, as one undoable step.

#include "o_library.h"

#include "messages.h"
#include "o_drawin.h"
#include "o_symbol.h"

#include "librarytext.h"
#include "messagerecorder.h"
#include "undofixture.h"

#include <gtest/gtest.h>

#include <memory>

using TalvoTest::tUndoDrawing;

namespace
{
// A symbol with a URN of the version; `pins` extra pins make a changed one.
QString Symbol(const char* name, const char* id, int version, int pins = 1, const char* extra = "")
{
  QString text = QStringLiteral("<symbol name=\"%1\" urn=\"urn:qnmk.talvo:symbol:%2/%3\"%4>\n")
                     .arg(QLatin1String(name), QLatin1String(id))
                     .arg(version)
                     .arg(QLatin1String(extra));
  for (int i = 0; i < pins; ++i)
    text += QStringLiteral("<pin name=\"P%1\" x=\"0\" y=\"%2\" length=\"short\"/>\n").arg(i).arg(i * 2.54);
  return text + QStringLiteral("</symbol>\n");
}

QString Library(const QStringList& symbols)
{
  return TalvoTest::LibraryText(QStringLiteral("<symbols>\n") + symbols.join(QString()) +
                                QStringLiteral("</symbols>\n"));
}

std::unique_ptr<oDrawing> Load(const QString& text, const char* name)
{
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(text, QString::fromLatin1(name));
  EXPECT_TRUE(loaded.drawing) << loaded.report.toStdString();
  return std::move(loaded.drawing);
}

QStringList SymbolUrns(const oLibrary* library)
{
  QStringList urns;
  cObjListIterator<oSymbol*> it;
  for (it.Begin(const_cast<oLibrary*>(library)->Symbols()); it.Current(); it.Next())
    urns << it.Current()->GetUrn().section(QLatin1Char(':'), -1);
  urns.sort();
  return urns;
}

// Ancestor: KEEP, GONE, DEL and CHG at version 1. Latest: KEEP unchanged,
// GONE dropped, DEL and CHG changed (version 2), NEW added. Local: DEL
// deleted, the rest as in the ancestor (GONE with local edits when asked).
struct tMergeFixture
{
  explicit tMergeFixture(bool goneEdited = false)
      : ancestor(Load(Library({Symbol("KEEP", "keep", 1), Symbol("GONE", "gone", 1), Symbol("DEL", "del", 1),
                               Symbol("CHG", "chg", 1)}),
                      "ancestor.lbr")),
        latest(Load(Library({Symbol("KEEP", "keep", 1), Symbol("DEL", "del", 2, 2), Symbol("CHG", "chg", 2, 2),
                             Symbol("NEW", "new", 1)}),
                    "latest.lbr")),
        local(tUndoDrawing::Load(
            Library({Symbol("KEEP", "keep", 1),
                     Symbol("GONE", "gone", 1, 1, goneEdited ? " locally_modified=\"yes\"" : ""),
                     Symbol("CHG", "chg", 1)}),
            "local.lbr"))
  {
  }
  std::unique_ptr<oDrawing> ancestor;
  std::unique_ptr<oDrawing> latest;
  tUndoDrawing local;
};

const QString DelQuestion = QStringLiteral(
    "The symbol DEL (urn:qnmk.talvo:symbol:del/1) was removed from the local version of the library, but the "
    "device has been modified in the remote version of the library. Would you like to continue the update and add "
    "the remote version of the symbol?");
const QString GoneQuestion = QStringLiteral(
    "The symbol GONE (urn:qnmk.talvo:symbol:gone/1) was removed from the latest version of the library, but has "
    "local edits. Would you like to keep it in the library?");

TEST(LibraryMerge, AssetsAreCopiedAskedAboutAndRemoved)
{
  struct tCase
  {
    const char* name;
    bool goneEdited;
    QList<int> answers;
    QStringList questions;
    QStringList urns;  // the local symbols' URN ends afterwards
  };
  const tCase cases[] = {
      {"remote change refused", false, {MSG_NO}, {DelQuestion}, {"chg/1", "chg/2", "keep/1", "new/1"}},
      {"remote change taken", false, {MSG_YES}, {DelQuestion}, {"chg/1", "chg/2", "del/2", "keep/1", "new/1"}},
      {"local edits kept", true, {MSG_NO, MSG_YES}, {DelQuestion, GoneQuestion},
       {"chg/1", "chg/2", "gone/1", "keep/1", "new/1"}},
      {"local edits dropped", true, {MSG_NO, MSG_NO}, {DelQuestion, GoneQuestion},
       {"chg/1", "chg/2", "keep/1", "new/1"}},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tMergeFixture x(c.goneEdited);
    TalvoTest::tMessageRecorder messages;
    messages.answers = c.answers;
    const QString before = x.local.Text();
    EXPECT_TRUE(MergeLatestIntoDrawing(x.local.drawing.get(), x.ancestor.get(), x.latest.get()));
    EXPECT_EQ(messages.texts, c.questions);
    EXPECT_EQ(SymbolUrns(x.local.drawing->GetLibrary()), c.urns);
    // The unchanged symbol is the local one, not a copy.
    EXPECT_EQ(x.local.drawing->GetLibrary()->FindSymbolByUrn(QStringLiteral("urn:qnmk.talvo:symbol:keep/1"), true)
                  ->GetName(),
              QStringLiteral("KEEP"));
    // One undo step restores the local library byte for byte.
    EXPECT_EQ(x.local.Handler().GetStepCount(), 1);
    x.local.Handler().Undo();
    EXPECT_EQ(x.local.Text(), before);
  }
}

TEST(LibraryMerge, UnchangedLibrariesChangeNothing)
{
  const QString text = Library({Symbol("KEEP", "keep", 1), Symbol("OTHER", "other", 3, 2)});
  std::unique_ptr<oDrawing> ancestor = Load(text, "ancestor.lbr");
  std::unique_ptr<oDrawing> latest = Load(text, "latest.lbr");
  tUndoDrawing local(tUndoDrawing::Load(text, "local.lbr"));
  TalvoTest::tMessageRecorder messages;
  const QString before = local.Text();
  EXPECT_TRUE(MergeLatestIntoDrawing(local.drawing.get(), ancestor.get(), latest.get()));
  EXPECT_EQ(local.Text(), before);
  EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(LibraryMerge, SameVersionRemovedLocallyIsDroppedWithoutAQuestion)
{
  std::unique_ptr<oDrawing> ancestor = Load(Library({Symbol("A", "a", 1), Symbol("B", "b", 1)}), "ancestor.lbr");
  std::unique_ptr<oDrawing> latest = Load(Library({Symbol("A", "a", 1), Symbol("B", "b", 1)}), "latest.lbr");
  tUndoDrawing local(tUndoDrawing::Load(Library({Symbol("A", "a", 1)}), "local.lbr"));
  TalvoTest::tMessageRecorder messages;
  EXPECT_TRUE(MergeLatestIntoDrawing(local.drawing.get(), ancestor.get(), latest.get()));
  EXPECT_TRUE(messages.texts.isEmpty());
  EXPECT_EQ(SymbolUrns(local.drawing->GetLibrary()), QStringList({"a/1"}));
  EXPECT_EQ(SymbolUrns(latest->GetLibrary()), QStringList({"a/1"}));
}

TEST(LibraryMerge, NeedsAttentionWhenALocalAssetIsInTheWay)
{
  std::unique_ptr<oDrawing> ancestor = Load(Library({Symbol("A", "a", 1)}), "ancestor.lbr");
  std::unique_ptr<oDrawing> latest = Load(Library({Symbol("A", "a", 2, 2)}), "latest.lbr");
  std::unique_ptr<oDrawing> plain = Load(Library({Symbol("A", "a", 1)}), "plain.lbr");
  std::unique_ptr<oDrawing> edited =
      Load(Library({Symbol("A", "a", 1, 3, " locally_modified=\"yes\"")}), "edited.lbr");
  std::unique_ptr<oDrawing> otherUrn = Load(Library({Symbol("A", "x", 1)}), "other.lbr");
  oSymbol* before = ancestor->GetLibrary()->FindSymbol(QStringLiteral("A"));
  oSymbol* after = latest->GetLibrary()->FindSymbol(QStringLiteral("A"));
  EXPECT_FALSE(oLibrary::NeedsAttention(plain->GetLibrary(), after, after));
  EXPECT_FALSE(oLibrary::NeedsAttention(plain->GetLibrary(), before, after));
  EXPECT_TRUE(oLibrary::NeedsAttention(edited->GetLibrary(), before, after));
  EXPECT_TRUE(oLibrary::NeedsAttention(otherUrn->GetLibrary(), before, after));
}
}  // namespace

namespace
{
// The library assets with a device set S (URN version 1) when asked.
QString DeviceLibrary(bool withSet, const char* setExtra = "")
{
  QString body = TalvoTest::LibraryAssetsText();
  if (withSet)
    body += QStringLiteral("<devicesets>\n<deviceset name=\"S\" urn=\"urn:qnmk.talvo:component:s/1\"%1>\n"
                           "<gates>\n<gate name=\"G\" symbol=\"ONE\" x=\"0\" y=\"0\"/>\n</gates>\n"
                           "<devices>\n<device name=\"A\" package=\"P2\">\n<connects>\n"
                           "<connect gate=\"G\" pin=\"A\" pad=\"1\"/>\n<connect gate=\"G\" pin=\"B\" pad=\"2\"/>\n"
                           "</connects>\n<technologies>\n<technology>\n</technology>\n</technologies>\n"
                           "</device>\n</devices>\n</deviceset>\n</devicesets>\n")
                .arg(QLatin1String(setExtra));
  return TalvoTest::LibraryText(body);
}

TEST(LibraryMerge, DeviceSetDroppedFromTheLatestVersion)
{
  struct tCase
  {
    const char* name;
    bool edited;
    QList<int> answers;
    int questions;
    bool kept;
  };
  const tCase cases[] = {
      {"unedited: removed", false, {}, 0, false},
      {"edited, kept", true, {MSG_YES}, 1, true},
      {"edited, removed", true, {MSG_NO}, 1, false},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::unique_ptr<oDrawing> ancestor = Load(DeviceLibrary(true), "ancestor.lbr");
    std::unique_ptr<oDrawing> latest = Load(DeviceLibrary(false), "latest.lbr");
    tUndoDrawing local(tUndoDrawing::Load(DeviceLibrary(true, c.edited ? " locally_modified=\"yes\"" : ""),
                                          "local.lbr"));
    TalvoTest::tMessageRecorder messages;
    messages.answers = c.answers;
    const QString before = local.Text();
    EXPECT_TRUE(MergeLatestIntoDrawing(local.drawing.get(), ancestor.get(), latest.get()));
    ASSERT_EQ(messages.texts.size(), c.questions);
    if (c.questions)
    {
      EXPECT_EQ(messages.texts[0],
                QStringLiteral("The device S (urn:qnmk.talvo:component:s/1) was removed from the latest version of "
                               "the library, but has local edits. Would you like to keep it in the library?"));
    }
    EXPECT_EQ(local.drawing->GetLibrary()->FindDeviceSet(QStringLiteral("S")) != nullptr, c.kept);
    local.Handler().Undo();
    EXPECT_EQ(local.Text(), before);
  }
}
}  // namespace
