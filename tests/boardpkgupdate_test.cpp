// Updating the board's copies of packages from a newer library.

#include "o_board.h"
#include "o_contactref.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_library.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_schematic.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_wire.h"

#include "support/boarddrawing.h"
#include "support/drawingpair.h"
#include "support/drawingtext.h"
#include "support/messagerecorder.h"
#include "support/undofixture.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace
{
const QString Layers = QStringLiteral(
    "<layers>\n"
    "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"16\" name=\"Bottom\" color=\"1\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"17\" name=\"Pads\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"20\" name=\"Dimension\" color=\"15\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"21\" name=\"tPlace\" color=\"7\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "</layers>\n");

// The package R3 of library rcl: pads 1 and 2 apart on x, pad 3 above.
const QString OldPackage = QStringLiteral(
    "<package name=\"R3\">\n"
    "<pad name=\"1\" x=\"-2.54\" y=\"0\" drill=\"0.8\"/>\n"
    "<pad name=\"2\" x=\"2.54\" y=\"0\" drill=\"0.8\"/>\n"
    "<pad name=\"3\" x=\"0\" y=\"2.54\" drill=\"0.8\"/>\n"
    "</package>\n");

// Two elements placing R3; signal A joins pad 2 of R1 and pad 1 of R2 with
// a wire; pad 3 is connected nowhere.
QString BoardText()
{
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<talvo version=\"9.5.1\">\n<drawing>\n") +
         Layers +
         QStringLiteral("<board>\n<plain>\n</plain>\n<libraries>\n<library name=\"rcl\">\n<packages>\n") + OldPackage +
         QStringLiteral(
             "</packages>\n</library>\n</libraries>\n<elements>\n"
             "<element name=\"R1\" library=\"rcl\" package=\"R3\" value=\"\" x=\"10\" y=\"10\"/>\n"
             "<element name=\"R2\" library=\"rcl\" package=\"R3\" value=\"\" x=\"30\" y=\"10\"/>\n"
             "</elements>\n<signals>\n<signal name=\"A\">\n"
             "<contactref element=\"R1\" pad=\"2\"/>\n"
             "<contactref element=\"R2\" pad=\"1\"/>\n"
             "<wire x1=\"12.54\" y1=\"10\" x2=\"27.46\" y2=\"10\" width=\"0.254\" layer=\"1\"/>\n"
             "</signal>\n</signals>\n</board>\n</drawing>\n</talvo>\n");
}

// A library file rcl.lbr holding one package.
QString LibraryText(const QString& package)
{
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<talvo version=\"9.5.1\">\n<drawing>\n") + Layers +
         QStringLiteral("<library>\n<packages>\n") + package +
         QStringLiteral("</packages>\n</library>\n</drawing>\n</talvo>\n");
}

struct tUpdateFixture
{
  TalvoTest::tLoadedDrawing board;
  TalvoTest::tLoadedDrawing library;
  oBoard* content = nullptr;
  oLibrary* source = nullptr;

  explicit tUpdateFixture(const QString& newPackage)
  {
    board = TalvoTest::DrawingFromText(BoardText(), QStringLiteral("update.brd"));
    library = TalvoTest::DrawingFromText(LibraryText(newPackage), QStringLiteral("rcl.lbr"));
    content = board.drawing ? board.drawing->GetContent()->AsBoard() : nullptr;
    source = library.drawing ? library.drawing->GetLibrary() : nullptr;
  }

  oPackage* BoardPackage(const QString& name) const
  {
    return content->Libraries().First()->FindPackage(name);
  }

  // "element.pad" of every contact reference of signal A.
  QStringList Contacts() const
  {
    QStringList list;
    for (oAny* child : content->FindSignal(QStringLiteral("A"))->Children().ToVector())
      if (oContactRef* reference = child->AsContactRef())
      {
        EXPECT_TRUE(reference->GetElement()->GetPlacedPackage()->Children().Contains(reference->GetContact()));
        list << reference->GetElement()->GetName() + QLatin1Char('.') + reference->GetContact()->GetName();
      }
    return list;
  }

  oWire* Wire() const
  {
    for (oAny* child : content->FindSignal(QStringLiteral("A"))->Children().ToVector())
      if (oWire* wire = child->AsWire())
        return wire;
    return nullptr;
  }
};

// "element.pad" of every contact reference of signal A.
QStringList ContactsOf(const oBoard* board)
{
  QStringList list;
  for (oAny* child : board->FindSignal(QStringLiteral("A"))->Children().ToVector())
    if (oContactRef* reference = child->AsContactRef())
      list << reference->GetElement()->GetName() + QLatin1Char('.') + reference->GetContact()->GetName();
  return list;
}

QString WithPads(const QString& pads)
{
  return QStringLiteral("<package name=\"R3\">\n") + pads + QStringLiteral("</package>\n");
}
}  // namespace

TEST(BoardPackageUpdate, RenamedUnconnectedPadUpdatesSilentlyAndKeepsConnectionsInOneUndoStep)
{
  tUpdateFixture f(WithPads(QStringLiteral("<pad name=\"1\" x=\"-2.54\" y=\"0\" drill=\"0.8\"/>\n"
                                           "<pad name=\"2\" x=\"2.54\" y=\"0\" drill=\"0.8\"/>\n"
                                           "<pad name=\"3A\" x=\"0\" y=\"2.54\" drill=\"0.8\"/>\n")));
  ASSERT_NE(f.content, nullptr) << f.board.report.toStdString();
  ASSERT_NE(f.source, nullptr) << f.library.report.toStdString();
  TalvoTest::tMessageRecorder messages(MSG_CANCEL);
  TalvoTest::tUndoRecording undo(*f.board.drawing);
  const QString before = undo.Text();
  int flags = 0;
  bool answer = false;
  undo.Step([&] { answer = f.content->CheckLibraryPackages(f.source, nullptr, nullptr, &flags, nullptr, nullptr); });
  EXPECT_TRUE(answer);
  EXPECT_EQ(flags, oBoard::UPDATE_CHANGED);
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
  // The new version replaced the old one under its own name.
  EXPECT_EQ(f.content->Libraries().First()->Packages().Count(), 1);
  oPackage* updated = f.BoardPackage(QStringLiteral("R3"));
  ASSERT_NE(updated, nullptr);
  EXPECT_NE(updated->FindContact(QStringLiteral("3A")), nullptr);
  EXPECT_EQ(f.content->FindElement(QStringLiteral("R1"))->GetPackage(), updated);
  EXPECT_EQ(f.content->FindElement(QStringLiteral("R2"))->GetPackage(), updated);
  EXPECT_EQ(f.Contacts(), (QStringList{"R1.2", "R2.1"}));
  const QString after = undo.Text();
  EXPECT_NE(after, before);
  undo.handler.Undo();
  EXPECT_EQ(undo.Text(), before);
  undo.handler.Redo();
  EXPECT_EQ(undo.Text(), after);
}

TEST(BoardPackageUpdate, MovedConnectedPadIsMappedByNameAndTheWireFollows)
{
  tUpdateFixture f(WithPads(QStringLiteral("<pad name=\"1\" x=\"-2.54\" y=\"0\" drill=\"0.8\"/>\n"
                                           "<pad name=\"2\" x=\"3.81\" y=\"0\" drill=\"0.8\"/>\n")));
  ASSERT_NE(f.content, nullptr) << f.board.report.toStdString();
  ASSERT_NE(f.source, nullptr) << f.library.report.toStdString();
  TalvoTest::tMessageRecorder messages;
  messages.answers = {MSG_YES};  // by names
  TalvoTest::tUndoRecording undo(*f.board.drawing);
  int flags = 0;
  undo.Step([&] { EXPECT_TRUE(f.content->CheckLibraryPackages(f.source, nullptr, nullptr, &flags, nullptr, nullptr)); });
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_TRUE(messages.texts.first().contains(QStringLiteral("R3@rcl"))) << messages.texts.first().toStdString();
  EXPECT_EQ(flags, oBoard::UPDATE_CHANGED);
  EXPECT_EQ(f.Contacts(), (QStringList{"R1.2", "R2.1"}));
  oWire* wire = f.Wire();
  ASSERT_NE(wire, nullptr);
  // R1 at x 10: pad 2 now lies at 13.81 mm, and the wire starts there.
  EXPECT_EQ(wire->X1(), 4419200);  // 13.81 mm
  EXPECT_EQ(wire->Y1(), 3200000);  // 10 mm
}

TEST(BoardPackageUpdate, RefusedUpdatesLeaveTheBoardAsItWas)
{
  const struct
  {
    const char* what;
    const char* pads;
    QList<int> answers;
    int flags;
    const char* message;  // the last message shown
  } cases[] = {
      {"identical package", "<pad name=\"1\" x=\"-2.54\" y=\"0\" drill=\"0.8\"/>\n"
                            "<pad name=\"2\" x=\"2.54\" y=\"0\" drill=\"0.8\"/>\n"
                            "<pad name=\"3\" x=\"0\" y=\"2.54\" drill=\"0.8\"/>\n",
       {}, 0, ""},
      {"connected pad renamed and moved", "<pad name=\"1\" x=\"-2.54\" y=\"0\" drill=\"0.8\"/>\n"
                                          "<pad name=\"X\" x=\"3.81\" y=\"0\" drill=\"0.8\"/>\n",
       {MSG_YES, MSG_OK}, oBoard::UPDATE_UNMAPPABLE_PAD,
       "Pad 2 of element R1 is connected to signal A, but can't be mapped\nto any pad in the new version of package "
       "R3."},
      {"mapping question cancelled", "<pad name=\"1\" x=\"-2.54\" y=\"0\" drill=\"0.8\"/>\n"
                                     "<pad name=\"2\" x=\"3.81\" y=\"0\" drill=\"0.8\"/>\n",
       {MSG_CANCEL}, oBoard::UPDATE_NO_MAPPING, nullptr},
      {"no connected pad left", "<pad name=\"P\" x=\"-1\" y=\"0\" drill=\"0.8\"/>\n", {},
       oBoard::UPDATE_NO_MAPPING, "The package R3@rcl has a new version,\nbut the pads can't be mapped by names or "
                                  "coordinates!"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    tUpdateFixture f(WithPads(QString::fromUtf8(c.pads)));
    ASSERT_NE(f.content, nullptr) << f.board.report.toStdString();
    ASSERT_NE(f.source, nullptr) << f.library.report.toStdString();
    TalvoTest::tMessageRecorder messages(MSG_CANCEL);
    messages.answers = c.answers;
    TalvoTest::tUndoRecording undo(*f.board.drawing);
    const QString before = undo.Text();
    int flags = 0;
    bool answer = true;
    undo.Step([&] { answer = f.content->CheckLibraryPackages(f.source, nullptr, nullptr, &flags, nullptr, nullptr); });
    EXPECT_EQ(answer, c.flags == 0);
    EXPECT_EQ(flags, c.flags);
    if (c.message)
    {
      EXPECT_EQ(messages.texts.value(messages.texts.size() - 1), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(undo.Text(), before);
    EXPECT_EQ(f.Contacts(), (QStringList{"R1.2", "R2.1"}));
  }
}

TEST(BoardPackageUpdate, ElementsWithAPartInThePartnerSchematicKeepTheirPackage)
{
  tUpdateFixture f(WithPads(QStringLiteral("<pad name=\"1\" x=\"-2.54\" y=\"0\" drill=\"0.8\"/>\n"
                                           "<pad name=\"2\" x=\"2.54\" y=\"0\" drill=\"0.8\"/>\n")));
  ASSERT_NE(f.content, nullptr) << f.board.report.toStdString();
  ASSERT_NE(f.source, nullptr) << f.library.report.toStdString();
  TalvoTest::tDrawingPair pair;
  oSchematic* schematic = pair.Pair(f.board.drawing.get());
  TalvoTest::tDrawingPair::AddPart(schematic, QStringLiteral("R1"));
  TalvoTest::tMessageRecorder messages(MSG_CANCEL);
  int flags = 0;
  EXPECT_TRUE(f.content->CheckLibraryPackages(f.source, nullptr, nullptr, &flags, nullptr, nullptr));
  EXPECT_EQ(flags, oBoard::UPDATE_CHANGED);
  oPackage* old = f.BoardPackage(QStringLiteral("R3"));
  ASSERT_NE(old, nullptr);
  EXPECT_NE(old->FindContact(QStringLiteral("3")), nullptr);
  EXPECT_EQ(f.content->FindElement(QStringLiteral("R1"))->GetPackage(), old);
  oPackage* updated = f.content->FindElement(QStringLiteral("R2"))->GetPackage();
  EXPECT_NE(updated, old);
  EXPECT_EQ(updated->FindContact(QStringLiteral("3")), nullptr);
  EXPECT_EQ(f.Contacts(), (QStringList{"R1.2", "R2.1"}));
  pair.Unpair();
}

TEST(BoardPackageUpdate, APackageThePartnerHoldsInAnotherVersionIsListedAndLeftAlone)
{
  tUpdateFixture f(WithPads(QStringLiteral("<pad name=\"1\" x=\"-2.54\" y=\"0\" drill=\"0.8\"/>\n"
                                           "<pad name=\"2\" x=\"2.54\" y=\"0\" drill=\"0.8\"/>\n")));
  ASSERT_NE(f.content, nullptr) << f.board.report.toStdString();
  ASSERT_NE(f.source, nullptr) << f.library.report.toStdString();
  TalvoTest::tDrawingPair pair;
  oSchematic* schematic = pair.Pair(f.board.drawing.get());
  // The schematic's copy of rcl still holds the board's old version.
  oLibrary* partnerLibrary = new oLibrary(schematic);
  partnerLibrary->SetLibraryId(tLibraryId(QString(), QStringLiteral("rcl")));
  schematic->AddChild(partnerLibrary);
  ASSERT_NE(f.BoardPackage(QStringLiteral("R3"))->CopyIntoLibrary(partnerLibrary, nullptr), nullptr);
  ASSERT_EQ(schematic->FindLibrary(tLibraryId(QString(), QStringLiteral("rcl"))), partnerLibrary);
  const QString before = TalvoTest::DrawingToText(*f.board.drawing);
  TalvoTest::tMessageRecorder messages(MSG_CANCEL);
  int flags = 0;
  QStringList packages;
  QStringList packages3d;
  EXPECT_TRUE(f.content->CheckLibraryPackages(f.source, nullptr, nullptr, &flags, &packages, &packages3d));
  EXPECT_EQ(packages, QStringList{"R3"});
  EXPECT_TRUE(packages3d.isEmpty());
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(TalvoTest::DrawingToText(*f.board.drawing), before);
  pair.Unpair();
}

TEST(BoardPackageUpdate, RenamingALibraryAsideTakesTheNextFreeAtName)
{
  std::unique_ptr<oDrawing> drawing;
  oBoard* board = BoardObjects::NewBoardDrawing(drawing);
  oLibrary* plain = BoardObjects::AddLibrary(board, QStringLiteral("mylib"));
  BoardObjects::AddLibrary(board, QStringLiteral("mylib@1"));
  EXPECT_TRUE(board->RenameLibraryAside(tLibraryId(QString(), QStringLiteral("mylib"))));
  EXPECT_EQ(plain->GetName(), QStringLiteral("mylib@2"));
  EXPECT_FALSE(board->RenameLibraryAside(tLibraryId(QString(), QStringLiteral("other"))));

  oLibrary* managed = BoardObjects::AddLibrary(board, QStringLiteral("mylib"));
  managed->SetLibraryId(tLibraryId(QStringLiteral("urn:qnmk.talvo:library:7"), QStringLiteral("mylib")));
  EXPECT_TRUE(board->RenameLibraryAside(managed->GetLibraryId()));
  EXPECT_EQ(managed->GetName(), QStringLiteral("mylib@1"));
}

TEST(BoardPackageUpdate, OnePackageWithItsModelUpdatesAfterTheQuestionAndUndoesWhole)
{
  // The library holds version 2 of the board's 3D package.
  const QString model = QStringLiteral(
      "<packages3d>\n<package3d name=\"BODY\" urn=\"urn:qnmk.talvo:package3d:b0d/%2\">\n"
      "<description>%1</description>\n"
      "<packageinstances>\n<packageinstance name=\"R3\"/>\n</packageinstances>\n</package3d>\n</packages3d>\n");
  QString boardText = BoardText();
  boardText.replace(QStringLiteral("</packages>\n</library>"),
                    QStringLiteral("</packages>\n") + model.arg(QStringLiteral("old body"), QStringLiteral("1")) +
                        QStringLiteral("</library>"));
  boardText.replace(QStringLiteral("x=\"10\" y=\"10\"/>"),
                    QStringLiteral("x=\"10\" y=\"10\" package3d_urn=\"urn:qnmk.talvo:package3d:b0d/1\"/>"));
  QString libraryText =
      LibraryText(WithPads(QStringLiteral("<pad name=\"1\" x=\"-2.54\" y=\"0\" drill=\"0.8\"/>\n"
                                          "<pad name=\"2\" x=\"2.54\" y=\"0\" drill=\"0.8\"/>\n")));
  libraryText.replace(QStringLiteral("</packages>\n</library>"),
                      QStringLiteral("</packages>\n") + model.arg(QStringLiteral("new body"), QStringLiteral("2")) +
                          QStringLiteral("</library>"));
  TalvoTest::tLoadedDrawing board = TalvoTest::DrawingFromText(boardText, QStringLiteral("update.brd"));
  TalvoTest::tLoadedDrawing library = TalvoTest::DrawingFromText(libraryText, QStringLiteral("rcl.lbr"));
  ASSERT_TRUE(board.drawing && board.report.isEmpty()) << board.report.toStdString();
  ASSERT_TRUE(library.drawing && library.report.isEmpty()) << library.report.toStdString();
  oBoard* content = board.drawing->GetContent()->AsBoard();
  oLibrary* source = library.drawing->GetLibrary();
  oElement* r1 = content->FindElement(QStringLiteral("R1"));
  ASSERT_NE(r1->GetPackage3d(), nullptr);

  TalvoTest::tMessageRecorder messages(MSG_CANCEL);
  messages.answers = {MSG_YES};  // one package given: the mapping is always asked
  TalvoTest::tUndoRecording undo(*board.drawing);
  const QString before = undo.Text();
  int flags = 0;
  undo.Step([&] {
    EXPECT_TRUE(content->CheckLibraryPackages(source, source->FindPackage(QStringLiteral("R3")),
                                              source->Packages3d().First(), &flags, nullptr, nullptr));
  });
  EXPECT_EQ(messages.texts.size(), 1);
  EXPECT_EQ(flags, oBoard::UPDATE_CHANGED);
  oLibrary* own = content->Libraries().First();
  ASSERT_EQ(own->Packages().Count(), 1);
  ASSERT_EQ(own->Packages3d().Count(), 1);
  oPackage* updated = own->FindPackage(QStringLiteral("R3"));
  oPackage3d* body = own->Packages3d().First();
  ASSERT_NE(updated, nullptr);
  EXPECT_EQ(updated->FindContact(QStringLiteral("3")), nullptr);
  EXPECT_EQ(body->GetDescription(), QStringLiteral("new body"));
  EXPECT_EQ(body->GetUrn(), QStringLiteral("urn:qnmk.talvo:package3d:b0d/2"));
  EXPECT_EQ(body->PackageInstances(), QVector<oPackage*>{updated});
  EXPECT_EQ(r1->GetPackage(), updated);
  EXPECT_EQ(r1->GetPackage3d(), body);
  EXPECT_EQ(ContactsOf(content), (QStringList{"R1.2", "R2.1"}));
  undo.handler.Undo();
  EXPECT_EQ(undo.Text(), before);
}
