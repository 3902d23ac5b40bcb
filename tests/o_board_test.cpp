// The board object: emptiness and extent, lists, copying and undo, names,
// the outline detection requests, library use, the lookups and editing
// helpers, the global attributes and variant names, and the child hooks and
// deletion (also on a board paired with a schematic).
#include "o_board.h"

#include "boardquery.h"
#include "drawingpair.h"
#include "drawingtext.h"
#include "messages.h"
#include "nametable.h"
#include "o_attribute.h"
#include "o_boardgroup.h"
#include "o_contactref.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_library.h"
#include "o_net.h"
#include "o_package.h"
#include "o_sheet.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_text.h"
#include "o_variant.h"
#include "o_via.h"
#include "o_wire.h"
#include "qtprint.h"
#include "support/messagerecorder.h"
#include "support/undofixture.h"
#include "talvorc.h"
#include "testenv.h"
#include "undo.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>
#include <ostream>

namespace
{
constexpr int32_t MM = 320000;

// A board that records the notifications it sends up.
class tRecordingBoard : public oBoard
{
public:
  using oBoard::oBoard;
  bool Notify(tNotification& notification) override
  {
    kinds.append(notification.kind);
    return oBoard::Notify(notification);
  }
  QVector<int> kinds;
};

// A drawing with a board, shown by a window whose undo handler records.
struct tBoardFixture
{
  oDrawing drawing;
  TalvoTest::tUndoRecording undo{drawing};
  cUndoHandler& handler = undo.handler;
  tRecordingBoard* board = nullptr;

  tBoardFixture()
  {
    board = new tRecordingBoard(&drawing);
    drawing.SetContent(board);
  }

  void Step(const std::function<void()>& change) { undo.Step(change); }
};

oWire* NewWire(oAny* owner, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int layer)
{
  oWire* wire = new oWire(owner);
  wire->Set(x1, y1, x2, y2, MM / 4, layer, 0);
  return wire;
}

oSignal* NewSignal(oBoard* board, const QString& name)
{
  oSignal* signal = new oSignal(board);
  signal->SetName(name);
  board->AddChild(signal);
  return signal;
}

QString Fixture()
{
  QFile file(QStringLiteral(TALVO_TEST_DATA_DIR "/board/roundtrip.brd"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return QString::fromUtf8(file.readAll());
}

oBoard* BoardOf(const oDrawing& drawing)
{
  return drawing.GetContent() ? drawing.GetContent()->AsBoard() : nullptr;
}

}  // namespace

// ---- Emptiness, extent, lists ----

TEST(Board, NewBoardIsEmptyWithTheDefaultExtent)
{
  tBoardFixture f;
  EXPECT_TRUE(f.board->Empty());
  const tRect rect = f.board->GetBoundingRect();
  EXPECT_EQ(rect.x1, -4064000);
  EXPECT_EQ(rect.y1, -4064000);
  EXPECT_EQ(rect.x2, 52832000);
  EXPECT_EQ(rect.y2, 32512000);
  EXPECT_EQ(f.board->GetClassName(), QStringLiteral("Board"));
  EXPECT_EQ(f.board->GetName(), f.drawing.GetName());
  EXPECT_EQ(f.board->GetChildLists().size(), 4);
  EXPECT_EQ(f.board->GetChildLists().first(), &f.board->Children());
}

TEST(Board, FirstWireMakesTheExtentFollowIt)
{
  tBoardFixture f;
  f.board->AddChild(NewWire(f.board, 0, 0, 10 * MM, 5 * MM, 1));
  EXPECT_FALSE(f.board->Empty());
  const tRect rect = f.board->GetBoundingRect();
  EXPECT_LE(rect.x1, 0);
  EXPECT_GE(rect.x2, 10 * MM);
  EXPECT_LT(rect.x2, 11 * MM);
  EXPECT_LT(rect.y2, 6 * MM);
}

TEST(Board, DescriptionAndVariantDefinitionsDoNotCountAsContent)
{
  tBoardFixture f;
  f.board->SetDescription(QStringLiteral("notes"));
  oVariantDef* definition = new oVariantDef(f.board);
  definition->SetName(QStringLiteral("Default"));
  f.board->AddChild(definition);
  EXPECT_EQ(f.board->VariantDefs().Count(), 1);
  EXPECT_TRUE(f.board->Empty());
  f.board->GlobalAttributes().insert(QStringLiteral("A"), QStringLiteral("1"));
  EXPECT_FALSE(f.board->Empty());
}

TEST(Board, FindListSendsEachKindToItsList)
{
  tBoardFixture f;
  oLibrary library(f.board);
  oText text(f.board);
  oSignal signal(f.board);
  oElement element(f.board);
  oVariantDef definition(f.board);
  EXPECT_EQ(f.board->FindList(&library), &f.board->Libraries());
  EXPECT_EQ(f.board->FindList(&text), &f.board->Children());
  EXPECT_EQ(f.board->FindList(&signal), &f.board->Signals());
  EXPECT_EQ(f.board->FindList(&element), &f.board->Elements());
  EXPECT_EQ(f.board->FindList(&definition), &f.board->VariantDefs());
}

// ---- Copying and undo ----

TEST(Board, DescriptionChangeIsUndoneAndVariantDefinitionsStay)
{
  tBoardFixture f;
  f.board->SetDescription(QStringLiteral("old"));
  f.Step([&] { EXPECT_TRUE(f.board->ChangeDescription(QStringLiteral("new"))); });
  EXPECT_EQ(f.board->GetDescription(), QStringLiteral("new"));
  EXPECT_FALSE(f.board->ChangeDescription(QStringLiteral("new")));

  oVariantDef* definition = new oVariantDef(f.board);
  definition->SetName(QStringLiteral("V1"));
  f.board->AddChild(definition);
  f.handler.Undo();
  EXPECT_EQ(f.board->GetDescription(), QStringLiteral("old"));
  EXPECT_EQ(f.board->VariantDefs().Count(), 1);
  f.handler.Redo();
  EXPECT_EQ(f.board->GetDescription(), QStringLiteral("new"));
}

TEST(Board, SnapshotSharesTheListsAndExchangeSwapsTheContent)
{
  tBoardFixture f;
  NewSignal(f.board, QStringLiteral("GND"));
  f.board->GlobalAttributes().insert(QStringLiteral("A"), QStringLiteral("1"));
  f.board->ApproveError(QStringLiteral("h1"));
  std::unique_ptr<oAny> copy(f.board->Duplicate());
  oBoard* snapshot = copy->AsBoard();
  ASSERT_NE(snapshot, nullptr);
  EXPECT_TRUE(snapshot->Signals().SharesBlockWith(f.board->Signals()));
  EXPECT_TRUE(snapshot->Children().SharesBlockWith(f.board->Children()));
  EXPECT_FALSE(snapshot->VariantDefs().SharesBlockWith(f.board->VariantDefs()));
  EXPECT_TRUE(snapshot->IsEqual(*f.board));

  f.board->SetDescription(QStringLiteral("changed"));
  f.board->GlobalAttributes().insert(QStringLiteral("B"), QStringLiteral("2"));
  EXPECT_FALSE(snapshot->IsEqual(*f.board));
  f.board->Exchange(*snapshot);
  EXPECT_TRUE(f.board->GetDescription().isEmpty());
  EXPECT_FALSE(f.board->GlobalAttributes().contains(QStringLiteral("B")));
  EXPECT_EQ(snapshot->GetDescription(), QStringLiteral("changed"));
  EXPECT_EQ(f.board->ApprovedErrors().size(), 1);
}

// ---- Names ----

TEST(Board, NamesOfSignalsAndElementsAreGuarded)
{
  tBoardFixture f;
  ResetNameGenerators();
  oSignal* gnd = NewSignal(f.board, QStringLiteral("GND"));
  oSignal* vcc = NewSignal(f.board, QStringLiteral("VCC"));
  oElement* element = new oElement(f.board);
  element->SetName(QStringLiteral("R1"));
  f.board->AddChild(element);
  f.board->kinds.clear();

  EXPECT_FALSE(f.board->CanChangeObject(vcc, QStringLiteral("GND")));
  EXPECT_TRUE(f.board->CanChangeObject(vcc, QStringLiteral("GND2")));
  EXPECT_TRUE(f.board->kinds.contains(9));
  EXPECT_FALSE(f.board->CanChangeObject(gnd, QStringLiteral("VCC")));
  oElement other(f.board);
  EXPECT_FALSE(f.board->CanChangeObject(&other, QStringLiteral("R1")));
  EXPECT_TRUE(f.board->CanChangeObject(&other, QStringLiteral("GND")));
  oText text(f.board);
  EXPECT_TRUE(f.board->CanChangeObject(&text, QStringLiteral("R1")));

  const QString adjusted = f.board->AdjustText(&other, QStringLiteral("R1"));
  EXPECT_FALSE(adjusted.isEmpty());
  EXPECT_NE(adjusted, QStringLiteral("R1"));
  EXPECT_EQ(f.board->AdjustText(&text, QStringLiteral("R1")), QStringLiteral("R1"));
}

// ---- Outline detection, library use ----

TEST(Board, OutlineLayersMakeTheShapeBeDetectedAgain)
{
  const struct
  {
    int layer;
    bool detected;
  } cases[] = {{20, true}, {46, true}, {21, false}, {1, false}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.layer);
    tBoardFixture f;
    oWire* wire = NewWire(f.board, 0, 0, MM, 0, c.layer);
    int before = f.board->GetShapeInvalidations();
    f.Step([&] { f.drawing.InsertObject(wire, f.board, nullptr); });
    EXPECT_EQ(f.board->GetShapeInvalidations() > before, c.detected);
    before = f.board->GetShapeInvalidations();
    f.board->NotifyChanged(wire);
    EXPECT_EQ(f.board->GetShapeInvalidations() > before, c.detected);
    before = f.board->GetShapeInvalidations();
    f.Step([&] { f.board->RemoveChild(wire, true); });
    EXPECT_EQ(f.board->GetShapeInvalidations() > before, c.detected);
  }
}

TEST(Board, LibraryIsUsedWhileAnElementPlacesItsPackage)
{
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(Fixture(), QStringLiteral("roundtrip.brd"));
  ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
  oBoard* board = BoardOf(*loaded.drawing);
  ASSERT_NE(board, nullptr);
  oLibrary* library = board->Libraries().First();
  ASSERT_NE(library, nullptr);
  oPackage* package = library->FindPackage(QStringLiteral("R0805"));
  ASSERT_NE(package, nullptr);
  EXPECT_TRUE(board->Uses(library, false));
  EXPECT_TRUE(board->Uses(package, false));

  board->RemoveChild(board->FindElement(QStringLiteral("R1")), true);
  EXPECT_TRUE(board->Uses(library, false));
  EXPECT_NE(library->FindPackage(QStringLiteral("R0805")), nullptr);

  // The last element of the package goes: the package leaves the library,
  // and the library, now empty, leaves the board.
  board->RemoveChild(board->FindElement(QStringLiteral("R2")), true);
  EXPECT_TRUE(board->Libraries().IsEmpty());
  EXPECT_TRUE(board->Elements().IsEmpty());
  const QString written = TalvoTest::DrawingToText(*loaded.drawing);
  EXPECT_EQ(written.indexOf(QLatin1String("<library ")), -1);
  EXPECT_EQ(TalvoTest::RoundTripText(written, nullptr, QStringLiteral("roundtrip.brd")), written);
}

// ---- Lookups ----

TEST(BoardQueries, LookupsCompareAsTheirKindsDo)
{
  tBoardFixture f;
  oVariantDef* definition = new oVariantDef(f.board);
  definition->SetName(QStringLiteral("Default"));
  f.board->AddChild(definition);
  oSignal* gnd = NewSignal(f.board, QStringLiteral("GND"));
  oSignal* vcc = NewSignal(f.board, QStringLiteral("VCC"));

  EXPECT_EQ(f.board->FindVariantDef(QStringLiteral("default")), definition);
  EXPECT_EQ(f.board->GetVariantDefNames(), QStringList{QStringLiteral("Default")});
  EXPECT_EQ(f.board->FindSignal(QStringLiteral("GND")), gnd);
  EXPECT_EQ(f.board->FindSignal(QStringLiteral("gnd")), nullptr);
  EXPECT_EQ(f.board->GetSignalByIndex(0), gnd);
  EXPECT_EQ(f.board->GetSignalByIndex(1), gnd);
  EXPECT_EQ(f.board->GetSignalByIndex(2), vcc);
  EXPECT_EQ(f.board->GetSignalByIndex(3), nullptr);
  f.board->Signals().Take(gnd);
  delete gnd;
  EXPECT_EQ(f.board->GetSignalByIndex(1), vcc);
  EXPECT_EQ(f.board->GetSignalByIndex(2), nullptr);
  EXPECT_EQ(f.board->GetNetClassOfSignal(QStringLiteral("NONE"), 3), 3);
  vcc->SetNetClass(2);
  EXPECT_EQ(f.board->GetNetClassOfSignal(QStringLiteral("VCC"), 3), 2);

  // A name without signal takes the class of the partner schematic's net of
  // that name, when there is one.
  TalvoTest::tDrawingPair pair;
  oSchematic* schematic = pair.Pair(&f.drawing);
  oSheet* sheet = new oSheet(schematic);
  schematic->Sheets().Insert(sheet);
  oNet* net = new oNet(sheet);
  net->SetName(QStringLiteral("CLK"));
  net->SetNetClass(5);
  sheet->Nets().Insert(net);
  EXPECT_EQ(f.board->GetNetClassOfSignal(QStringLiteral("CLK"), 3), 5);
  EXPECT_EQ(f.board->GetNetClassOfSignal(QStringLiteral("NONE"), 3), 3);
  EXPECT_EQ(f.board->GetNetClassOfSignal(QStringLiteral("VCC"), 3), 2);
}

TEST(BoardQueries, SignalAtAPointFindsWiresOnTheLayersAndViasOnAny)
{
  tBoardFixture f;
  oSignal* top = NewSignal(f.board, QStringLiteral("TOP"));
  top->AddChild(NewWire(top, 0, 0, 10 * MM, 10 * MM, 1));
  oSignal* via = NewSignal(f.board, QStringLiteral("VIA"));
  oVia* v = new oVia(via);
  v->SetPosition(20 * MM, 0);
  via->AddChild(v);

  const cBitSet layer1(1);
  const cBitSet layer16(16);
  EXPECT_EQ(f.board->FindSignalAt({5 * MM, 5 * MM}, layer1, nullptr), top);
  EXPECT_EQ(f.board->FindSignalAt({5 * MM, 5 * MM}, layer16, nullptr), nullptr);
  EXPECT_EQ(f.board->FindSignalAt({5 * MM, 5 * MM}, layer1, top), nullptr);
  EXPECT_EQ(f.board->FindSignalAt({5 * MM, 6 * MM}, layer1, nullptr), nullptr);
  EXPECT_EQ(f.board->FindSignalAt({20 * MM, 0}, layer16, nullptr), via);
}

TEST(BoardQueries, ElementsLibrariesAndContactsOfTheHandMadeBoard)
{
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(Fixture(), QStringLiteral("roundtrip.brd"));
  ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
  oBoard* board = BoardOf(*loaded.drawing);
  oElement* r1 = board->FindElement(QStringLiteral("R1"));
  ASSERT_NE(r1, nullptr);
  EXPECT_EQ(board->FindElement(QStringLiteral("r1")), nullptr);
  EXPECT_EQ(board->FindLibrary(tLibraryId(QString(), QStringLiteral("RCL"))), board->Libraries().First());
  EXPECT_EQ(board->GetLibraryIdsByName(QStringLiteral("rcl")).size(), 1);
  EXPECT_TRUE(board->GetLibraryIdsByName(QStringLiteral("RCL")).isEmpty());

  // Pad 2 of R1 lies at (10.95 mm, 15 mm) on layer 1.
  oElement* found = nullptr;
  oContact* contact = board->FindContactAt({10 * MM + 304000, 15 * MM}, cBitSet(1), &found);
  ASSERT_NE(contact, nullptr);
  EXPECT_EQ(found, r1);
  EXPECT_EQ(contact->GetName(), QStringLiteral("2"));
  EXPECT_EQ(board->FindContactAt({10 * MM + 304000, 15 * MM}, cBitSet(16), nullptr), nullptr);

  QStringList names;
  oPackage* package = board->Libraries().First()->FindPackage(QStringLiteral("R0805"));
  EXPECT_FALSE(board->PackageDiffers(board->Libraries().First(), package, &names));
  EXPECT_TRUE(names.isEmpty());
}

// ---- Editing helpers ----

TEST(BoardEditing, RenameSignalRenamesOrMerges)
{
  tBoardFixture f;
  oSignal* a = NewSignal(f.board, QStringLiteral("A"));
  a->AddChild(NewWire(a, 0, 0, MM, 0, 1));
  oSignal* b = NewSignal(f.board, QStringLiteral("B"));
  b->AddChild(NewWire(b, 0, MM, MM, MM, 1));

  EXPECT_FALSE(f.board->RenameSignal(QStringLiteral("A"), QStringLiteral("A")));
  EXPECT_FALSE(f.board->RenameSignal(QStringLiteral("X"), QStringLiteral("Y")));
  f.Step([&] { EXPECT_TRUE(f.board->RenameSignal(QStringLiteral("A"), QStringLiteral("C"))); });
  EXPECT_EQ(a->GetName(), QStringLiteral("C"));
  f.Step([&] { EXPECT_TRUE(f.board->RenameSignal(QStringLiteral("C"), QStringLiteral("B"))); });
  EXPECT_EQ(f.board->Signals().Count(), 1);
  EXPECT_EQ(f.board->FindSignal(QStringLiteral("B"))->Children().Count(), 2);
}

TEST(BoardEditing, OutlineRectangleIsFourUndoableWiresOnTheDimensionLayer)
{
  tBoardFixture f;
  f.Step([&] { f.board->AddOutlineRectangle(0, 0, 100 * MM, 50 * MM); });
  const QVector<oAny*> wires = f.board->Children().ToVector();
  ASSERT_EQ(wires.size(), 4);
  const int32_t expected[4][4] = {
      {0, 0, 100 * MM, 0}, {100 * MM, 0, 100 * MM, 50 * MM}, {100 * MM, 50 * MM, 0, 50 * MM}, {0, 50 * MM, 0, 0}};
  for (int i = 0; i < 4; ++i)
  {
    oWire* wire = wires.at(i)->AsWire();
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->GetLayer(), 20);
    EXPECT_EQ(wire->GetWidth(), 0);
    EXPECT_EQ(wire->X1(), expected[i][0]);
    EXPECT_EQ(wire->Y1(), expected[i][1]);
    EXPECT_EQ(wire->X2(), expected[i][2]);
    EXPECT_EQ(wire->Y2(), expected[i][3]);
  }
  f.handler.Undo();
  EXPECT_EQ(f.board->Children().Count(), 0);
}

// ---- Global attributes and variant names ----

TEST(BoardAttributes, SettingChangingAndDeletingGlobalAttributes)
{
  tBoardFixture f;
  f.Step([&] { f.board->SetGlobalAttribute(QStringLiteral("AUTHOR"), QStringLiteral("me")); });
  EXPECT_EQ(f.board->FindGlobalAttribute(QStringLiteral("AUTHOR")), QStringLiteral("me"));
  EXPECT_TRUE(f.board->FindGlobalAttribute(QStringLiteral("OTHER")).isNull());
  EXPECT_EQ(f.board->GetAttributeValue(QStringLiteral("AUTHOR"), QString(), 0), QStringLiteral("me"));

  f.Step([&] { f.board->SetGlobalAttribute(QStringLiteral("AUTHOR"), QStringLiteral("you")); });
  EXPECT_EQ(f.board->FindGlobalAttribute(QStringLiteral("AUTHOR")), QStringLiteral("you"));
  f.handler.Undo();
  EXPECT_EQ(f.board->FindGlobalAttribute(QStringLiteral("AUTHOR")), QStringLiteral("me"));

  QHash<QString, QString> table{{QStringLiteral("A"), QStringLiteral("1")}, {QStringLiteral("B"), QStringLiteral("2")}};
  f.Step([&] { f.board->ApplyGlobalAttributes(table, {}); });
  EXPECT_EQ(f.board->GlobalAttributes(), table);

  EXPECT_FALSE(f.board->DeleteGlobalAttributes({QStringLiteral("NONE")}));
  f.Step([&] { EXPECT_TRUE(f.board->DeleteGlobalAttributes({QStringLiteral("NONE"), QStringLiteral("A")})); });
  EXPECT_FALSE(f.board->GlobalAttributes().contains(QStringLiteral("A")));
  f.handler.Undo();
  EXPECT_EQ(f.board->GlobalAttributes(), table);
}

TEST(BoardAttributes, VariantDefinitionsAreRenamedOnlyByAListOfTheirCount)
{
  tBoardFixture f;
  for (const char* name : {"V1", "V2", "V3"})
  {
    oVariantDef* definition = new oVariantDef(f.board);
    definition->SetName(QLatin1String(name));
    f.board->AddChild(definition);
  }
  f.board->kinds.clear();
  f.Step([&] { f.board->RenameVariantDefs({QStringLiteral("A"), QStringLiteral("B")}); });
  EXPECT_EQ(f.board->GetVariantDefNames(), (QStringList{"V1", "V2", "V3"}));
  EXPECT_TRUE(f.board->kinds.isEmpty());

  f.Step([&] { f.board->RenameVariantDefs({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}); });
  EXPECT_EQ(f.board->GetVariantDefNames(), (QStringList{"A", "B", "C"}));
  ASSERT_GE(f.board->kinds.size(), 2);
  EXPECT_EQ(f.board->kinds.first(), 38);
  EXPECT_EQ(f.board->kinds.last(), 35);
}

// ---- Child hooks and deletion ----

TEST(BoardDeletion, ElementsOfAPairedBoardAreDeletedOnlyWhenAnnotatable)
{
  const struct
  {
    const char* name;
    bool partner;
    const char* partName;  // a part of the partner schematic, null for none
    int answer;
  } cases[] = {
      {"no partner", false, nullptr, 1},
      {"partner without the part", true, nullptr, 1},
      {"partner, part in the schematic itself", true, "R1", 1},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    TalvoTest::tMessageRecorder messages(MSG_OK);
    tBoardFixture f;
    TalvoTest::tDrawingPair pair;
    if (c.partner)
    {
      oSchematic* schematic = pair.Pair(&f.drawing);
      ASSERT_EQ(f.board->GetPartnerSchematic(), schematic);
      if (c.partName)
        TalvoTest::tDrawingPair::AddPart(schematic, QString::fromLatin1(c.partName));
    }
    else
      EXPECT_EQ(f.board->GetPartnerSchematic(), nullptr);
    oElement* element = new oElement(f.board);
    element->SetName(QStringLiteral("R1"));
    f.board->AddChild(element);
    int answer = 0;
    f.Step([&] { answer = f.board->DeleteChild(element); });
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(f.board->Elements().Count(), c.answer < 0 ? 1 : 0);
    if (c.answer < 0)
    {
      ASSERT_EQ(messages.texts.size(), 1);
      EXPECT_NE(messages.texts.first().indexOf(QLatin1String("Can't backannotate this operation.")), -1);
    }
    else
    {
      EXPECT_TRUE(messages.texts.isEmpty());
      EXPECT_TRUE(f.board->kinds.contains(5));
    }
  }
}

TEST(BoardDeletion, AfterChangeClearsTheMarksOfLibrariesAndVariantDefinitions)
{
  tBoardFixture f;
  oLibrary* library = new oLibrary(f.board);
  f.board->AddChild(library);
  oVariantDef* definition = new oVariantDef(f.board);
  f.board->AddChild(definition);
  library->SetFlags(0x801);
  definition->SetFlags(0x400);
  f.board->AfterChange();
  EXPECT_FALSE(library->HasFlags(OBJ_UNSELECT_MASK));
  EXPECT_FALSE(definition->HasFlags(OBJ_UNSELECT_MASK));
}

TEST(BoardQueries, OwnerWalksStopAtTheBoardAndTheElement)
{
  tBoardFixture f;
  oSignal* signal = NewSignal(f.board, QStringLiteral("S"));
  oWire* wire = NewWire(signal, 0, 0, MM, 0, 1);
  signal->AddChild(wire);
  EXPECT_EQ(GetBoard(wire), f.board);
  EXPECT_EQ(GetBoard(signal), f.board);
  EXPECT_EQ(GetBoard(f.board), nullptr);
  EXPECT_EQ(GetOwningElement(wire), nullptr);
}

TEST(BoardQueries, GroupableObjectsAreCollectedAndUngroupedOnesSelected)
{
  tBoardFixture f;
  oWire* plain = NewWire(f.board, 0, 0, MM, 0, 21);
  f.board->AddChild(plain);
  oSignal* signal = NewSignal(f.board, QStringLiteral("S"));
  oWire* copper = NewWire(signal, 0, MM, MM, MM, 1);
  signal->AddChild(copper);

  QVector<oAny*> groupable;
  f.board->CollectGroupable(groupable);
  EXPECT_TRUE(groupable.contains(plain));
  EXPECT_TRUE(groupable.contains(copper));
  EXPECT_FALSE(groupable.contains(f.board));

  QSet<oAny*> ungrouped;
  f.board->CollectUngrouped(ungrouped);
  EXPECT_TRUE(ungrouped.contains(plain));
}

// ---- Package replacement ----

namespace
{
// The hand-made board with a second package whose contacts are named A
// and B, B lying 0.25 mm further out than contact 2 of R0805.
struct tReplaceFixture
{
  TalvoTest::tLoadedDrawing loaded;
  oBoard* board = nullptr;
  oElement* r1 = nullptr;
  oSignal* signal = nullptr;
  oPackage* other = nullptr;

  tReplaceFixture()
  {
    QString text = Fixture();
    text.replace(QStringLiteral("</package>\n</packages>"),
                 QStringLiteral("</package>\n<package name=\"R0805AB\">\n"
                                "<smd name=\"A\" x=\"-0.95\" y=\"0\" dx=\"1.3\" dy=\"1.5\" layer=\"1\"/>\n"
                                "<smd name=\"B\" x=\"1.2\" y=\"0\" dx=\"1.3\" dy=\"1.5\" layer=\"1\"/>\n"
                                "</package>\n</packages>"));
    // The references are made here, independent of the <contactref> reader.
    text.replace(QStringLiteral("<contactref element=\"R1\" pad=\"2\"/>\n"), QString());
    text.replace(QStringLiteral("<contactref element=\"R2\" pad=\"1\"/>\n"), QString());
    loaded = TalvoTest::DrawingFromText(text, QStringLiteral("replace.brd"));
    board = loaded.drawing ? BoardOf(*loaded.drawing) : nullptr;
    if (!board)
      return;
    r1 = board->FindElement(QStringLiteral("R1"));
    signal = board->FindSignal(QStringLiteral("N$1"));
    other = board->Libraries().First()->FindPackage(QStringLiteral("R0805AB"));
    Reference(r1, QStringLiteral("1"), QStringLiteral("T1"));
    Reference(r1, QStringLiteral("2"), QString());
  }

  oContactRef* Reference(oElement* element, const QString& contact, const QString& tag)
  {
    oContactRef* reference = new oContactRef(signal);
    reference->Assign(element, element->GetPlacedPackage()->FindContact(contact), tag);
    signal->AddChild(reference);
    return reference;
  }

  // "contact:tag" of every reference of the element, in order.
  QStringList References() const
  {
    QStringList list;
    for (oAny* child : signal->Children().ToVector())
      if (oContactRef* reference = child->AsContactRef())
        if (reference->GetElement() == r1)
        {
          EXPECT_TRUE(r1->GetPlacedPackage()->Children().Contains(reference->GetContact()));
          list << reference->GetContact()->GetName() + QLatin1Char(':') + reference->GetRouteTag();
        }
    return list;
  }
};
}  // namespace

TEST(BoardReplacePackage, RenameMappingMovesReferencesAndAttachedWireEnds)
{
  tReplaceFixture f;
  ASSERT_NE(f.board, nullptr) << f.loaded.report.toStdString();
  ASSERT_NE(f.other, nullptr);
  f.board->ReplaceElementPackage(f.r1, f.other, {{"1", "A"}, {"2", "B"}}, true);
  EXPECT_EQ(f.r1->GetPackage(), f.other);
  EXPECT_EQ(f.References(), (QStringList{"A:T1", "B:"}));
  // The wire that ended on contact 2 (10.95 mm) now ends on B (11.2 mm).
  bool moved = false;
  for (oAny* child : f.signal->Children().ToVector())
    if (oWire* wire = child->AsWire())
      moved = moved || (wire->X1() == 11 * MM + 64000 && wire->Y1() == 15 * MM);
  EXPECT_TRUE(moved);
  // R2 still places R0805: the old package stays.
  EXPECT_NE(f.board->Libraries().First()->FindPackage(QStringLiteral("R0805")), nullptr);
}

TEST(BoardReplacePackage, ReferencesWithoutACounterpartAreRemoved)
{
  const struct
  {
    const char* name;
    QHash<QString, QString> mapping;
    QStringList remaining;
  } cases[] = {
      {"old contact not in the mapping", {{"1", "A"}}, {"A:T1"}},
      {"new name the package lacks", {{"1", "A"}, {"2", "Z"}}, {"A:T1"}},
      {"old contact mapped to nothing", {{"1", "A"}, {"2", ""}}, {"A:T1"}},
      {"group with an extra contact", {{"G 1 2", "G A"}}, {"A:G"}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    tReplaceFixture f;
    ASSERT_NE(f.board, nullptr) << f.loaded.report.toStdString();
    f.board->ReplaceElementPackage(f.r1, f.other, c.mapping, false);
    EXPECT_EQ(f.References(), c.remaining);
  }
}

TEST(BoardReplacePackage, ExtraContactsOfAGroupJoinTheSignal)
{
  tReplaceFixture f;
  ASSERT_NE(f.board, nullptr) << f.loaded.report.toStdString();
  f.board->ReplaceElementPackage(f.r1, f.other, {{"G 1", "H A B"}}, false);
  EXPECT_EQ(f.References(), (QStringList{"A:H", "B:H"}));
}

TEST(BoardReplacePackage, NoPackageRemovesTheElementAndItsReferences)
{
  tReplaceFixture f;
  ASSERT_NE(f.board, nullptr) << f.loaded.report.toStdString();
  f.board->ReplaceElementPackage(f.r1, nullptr, {}, false);
  EXPECT_EQ(f.board->FindElement(QStringLiteral("R1")), nullptr);
  for (oAny* child : f.signal->Children().ToVector())
    EXPECT_EQ(child->AsContactRef(), nullptr);
}

TEST(BoardReplacePackage, SamePackageWithAnIdentityMappingChangesNothing)
{
  tReplaceFixture f;
  ASSERT_NE(f.board, nullptr) << f.loaded.report.toStdString();
  oPackage* package = f.r1->GetPackage();
  const QString before = TalvoTest::DrawingToText(*f.loaded.drawing);
  f.board->ReplaceElementPackage(f.r1, package, {{"1", "1"}, {"2", "2"}}, true);
  EXPECT_EQ(f.r1->GetPackage(), package);
  EXPECT_EQ(f.References(), (QStringList{"1:T1", "2:"}));
  EXPECT_EQ(TalvoTest::DrawingToText(*f.loaded.drawing), before);
}

TEST(BoardEditing, CopperNearAContactSnapsOntoIt)
{
  tReplaceFixture f;
  ASSERT_NE(f.board, nullptr) << f.loaded.report.toStdString();
  const oContact* pad = f.r1->GetPlacedPackage()->FindContact(QStringLiteral("2"));
  ASSERT_NE(pad, nullptr);
  // 100 units away (|dx| + |dy|) on the pad's layer: snaps; 200 units: stays.
  oWire* near = NewWire(f.signal, pad->X() + 60, pad->Y() + 40, pad->X() + 5 * MM, pad->Y() + 5 * MM, 1);
  f.signal->AddChild(near);
  oWire* far = NewWire(f.signal, pad->X() - 120, pad->Y() - 80, pad->X() - 5 * MM, pad->Y() - 5 * MM, 1);
  f.signal->AddChild(far);
  f.board->SnapSignalsToElementContacts(f.r1);
  EXPECT_EQ(near->X1(), pad->X());
  EXPECT_EQ(near->Y1(), pad->Y());
  EXPECT_EQ(far->X1(), pad->X() - 120);
  EXPECT_EQ(far->Y1(), pad->Y() - 80);
}

TEST(BoardDeletion, ConnectedElementsOfAPairedBoardAreRefused)
{
  TalvoTest::tMessageRecorder messages(MSG_OK);
  {
    tReplaceFixture f;
    ASSERT_NE(f.board, nullptr) << f.loaded.report.toStdString();
    TalvoTest::tDrawingPair pair;
    pair.Pair(f.loaded.drawing.get());
    EXPECT_TRUE(f.r1->IsConnected());
    EXPECT_EQ(f.board->DeleteChild(f.r1), -1);
    EXPECT_EQ(f.board->FindElement(QStringLiteral("R1")), f.r1);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts.first(), QStringLiteral("Can't backannotate this operation.\nPlease do this in the schematic!"));
  }
  {
    // Without a partner the connected element goes, and its references with it.
    tReplaceFixture f;
    ASSERT_NE(f.board, nullptr);
    EXPECT_EQ(f.board->DeleteChild(f.r1), 1);
    EXPECT_EQ(f.board->FindElement(QStringLiteral("R1")), nullptr);
    for (oAny* child : f.signal->Children().ToVector())
      EXPECT_EQ(child->AsContactRef(), nullptr);
  }
}

TEST(BoardDeletion, TakingASignalLeavesItsContactsWithoutSignal)
{
  tReplaceFixture f;
  ASSERT_NE(f.board, nullptr) << f.loaded.report.toStdString();
  oContact* pad = f.r1->GetPlacedPackage()->FindContact(QStringLiteral("1"));
  ASSERT_NE(pad->GetContactRef(), nullptr);
  f.board->Take(f.signal);  // the caller owns the signal afterwards
  EXPECT_EQ(pad->GetContactRef(), nullptr);
  EXPECT_EQ(f.board->FindSignal(QStringLiteral("N$1")), nullptr);
  delete f.signal;
}

TEST(BoardReplacePackage, WireShrunkToAPointGoesAndOtherSignalsStay)
{
  tReplaceFixture f;
  ASSERT_NE(f.board, nullptr) << f.loaded.report.toStdString();
  // A short wire from contact 2 (10.95 mm) to where B will lie (11.2 mm),
  // and a wire of another signal that ends on contact 2 as well.
  oWire* stub = NewWire(f.signal, 10 * MM + 304000, 15 * MM, 11 * MM + 64000, 15 * MM, 1);
  f.signal->InsertObject(stub);
  oSignal* other = NewSignal(f.board, QStringLiteral("OTHER"));
  oWire* foreign = NewWire(other, 10 * MM + 304000, 15 * MM, 10 * MM + 304000, 20 * MM, 1);
  other->InsertObject(foreign);

  f.board->ReplaceElementPackage(f.r1, f.other, {{"1", "A"}, {"2", "B"}}, false);
  EXPECT_FALSE(f.signal->Children().Contains(stub));
  ASSERT_TRUE(other->Children().Contains(foreign));
  EXPECT_EQ(foreign->X1(), 10 * MM + 304000);
  EXPECT_EQ(foreign->Y1(), 15 * MM);
}

TEST(BoardReplacePackage, UndoRestoresPackageReferencesAndWireEndsInOneStep)
{
  tReplaceFixture f;
  ASSERT_NE(f.board, nullptr) << f.loaded.report.toStdString();
  TalvoTest::tUndoRecording undo(*f.loaded.drawing);
  cUndoHandler& handler = undo.handler;

  oPackage* old = f.r1->GetPackage();
  const QString before = TalvoTest::DrawingToText(*f.loaded.drawing);
  f.loaded.drawing->StartUndoStep(QStringLiteral("Replace"));
  f.board->ReplaceElementPackage(f.r1, f.other, {{"1", "A"}, {"2", "B"}}, false);
  f.loaded.drawing->EndUndoStep(0);
  EXPECT_EQ(f.References(), (QStringList{"A:T1", "B:"}));
  EXPECT_NE(TalvoTest::DrawingToText(*f.loaded.drawing), before);

  handler.Undo();
  EXPECT_EQ(f.r1->GetPackage(), old);
  EXPECT_EQ(f.References(), (QStringList{"1:T1", "2:"}));
  EXPECT_EQ(TalvoTest::DrawingToText(*f.loaded.drawing), before);
}

// ---- Persistent groups ----

TEST(BoardGroups, GroupNamesShareTheElementNameSpace)
{
  tBoardFixture f;
  ResetNameGenerators();
  oBoardGroup* group = new oBoardGroup(f.board);
  group->SetName(QStringLiteral("G1"));
  f.board->AddChild(group);
  EXPECT_EQ(f.board->FindGroup(QStringLiteral("G1")), group);
  EXPECT_EQ(f.board->Groups().Count(), 1);
  oElement element(f.board);
  EXPECT_FALSE(f.board->CanChangeObject(&element, QStringLiteral("G1")));
  EXPECT_TRUE(f.board->CanChangeObject(&element, QStringLiteral("G2")));
}

// The board's name lookup: an element, a selectable group, an element's
// visible attribute text; each refusal names its reason.
TEST(Board, FindObjectByName)
{
  tBoardFixture f;
  ResetNameGenerators();
  oElement* element = new oElement(f.board);
  element->SetName(QStringLiteral("R1"));
  f.board->AddChild(element);
  oAttribute* value = new oAttribute(element);
  value->SetProperties(0, 0, MM, 8, 1, tRotation(), 27, TEXT_SHOW_VALUE, QStringLiteral("COLOR"),
                       QStringLiteral("red"), 0);
  element->AddChild(value);
  oAttribute* hidden = new oAttribute(element);
  hidden->SetProperties(0, 0, MM, 8, 1, tRotation(), 27, TEXT_SHOW_OFF, QStringLiteral("PRICE"),
                        QStringLiteral("1"), 0);
  element->AddChild(hidden);
  oBoardGroup* group = new oBoardGroup(f.board);
  group->SetName(QStringLiteral("G1"));
  f.board->AddChild(group);
  oBoardGroup* locked = new oBoardGroup(f.board);
  locked->SetName(QStringLiteral("G2"));
  locked->SetSelectable(false);
  f.board->AddChild(locked);

  struct tCase
  {
    const char* name;
    oAny* found;
    const char* message;
  };
  const std::vector<tCase> cases = {
      {"R1", element, ""},
      {"G1", group, ""},
      {"G2", nullptr, "Non-selectable group: G2"},
      {"R1>COLOR", value, ""},
      {"R1>PRICE", nullptr, "Attribute 'PRICE' of element 'R1' is not visible"},
      {"R1>SIZE", nullptr, "Element 'R1' has no attribute or accessible placeholder 'SIZE'"},
      {"R9>COLOR", nullptr, "Unknown element: R9>COLOR"},
      {"R9", nullptr, "Unknown element: R9"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    QString message;
    EXPECT_EQ(f.board->FindObjectByName(QString::fromLatin1(c.name), &message, false), c.found);
    EXPECT_EQ(message, QString::fromLatin1(c.message));
  }
  EXPECT_EQ(f.board->FindObjectByName(QStringLiteral("R9"), nullptr, false), nullptr);
}

TEST(BoardGroups, DeletingAGroupDeletesItsMembers)
{
  TalvoTest::tMessageRecorder messages(MSG_OK);
  tBoardFixture f;
  oWire* wire = NewWire(f.board, 0, 0, MM, 0, 21);
  f.board->AddChild(wire);
  oBoardGroup* group = new oBoardGroup(f.board);
  group->SetName(QStringLiteral("G"));
  f.board->AddChild(group);
  ASSERT_TRUE(group->AddMember(wire));
  int answer = 0;
  f.Step([&] { answer = f.board->DeleteChild(group); });
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(messages.texts.isEmpty());
  EXPECT_EQ(f.board->Groups().Count(), 0);
  EXPECT_FALSE(f.board->Children().Contains(wire));
}
