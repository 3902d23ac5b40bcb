// The spatial index of a board drawing: which objects enter it and on which
// layer, elements with their placed packages, signals, suspension, drawings
// that are no boards, rebuilding and the area queries over layer sets.
#include "standinobjects.h"

#include "o_board.h"
#include "o_circle.h"
#include "o_library.h"
#include "o_package.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_signal.h"
#include "o_wire.h"
#include "locator.h"
#include "o_layer.h"
#include "spatialindex.h"

#include <gtest/gtest.h>

#include <algorithm>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace Standin;

namespace
{
QVector<oAny*> Sorted(QVector<oAny*> objects)
{
  std::sort(objects.begin(), objects.end());
  return objects;
}

// A real wire with its ends at the corners of the rectangle (no width, so
// the rectangle is its bounding rectangle).
oWire* NewWire(const tRect& rect, int layer)
{
  auto* wire = new oWire;
  wire->Set(rect.x1, rect.y1, rect.x2, rect.y2, 0, layer, WIRE_STYLE_CONTINUOUS);
  return wire;
}

class SpatialIndexTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    for (int layer : {1, 16, 18, 19, 20, 21, 22, 23, 24, 25})
      drawing.AddLayer(uint8_t(layer), 1, 1, 1, qPrintable(QString("L%1").arg(layer)));
    board = new oBoard(&drawing);
    drawing.SetContent(board);
  }

  QVector<oAny*> InRect(const tRect& rect, const cBitSet& layers)
  {
    QVector<oAny*> found;
    drawing.FindObjectsInRect(rect, layers, found);
    return Sorted(found);
  }

  oDrawing drawing;
  oBoard* board = nullptr;
};
}  // namespace

TEST(SpatialIndexKinds, IndexableKindsAndIndexLayers)
{
  tSignal signal;
  tPolygon polygon;
  tBox plainBox;
  auto* airwire = signal.Add(new tWireLeaf(tRect(), 19));
  auto* trace = signal.Add(new tWireLeaf(tRect(), 1));
  auto* edge = polygon.Add(new tWireLeaf(tRect(), 1));
  tWireLeaf line(tRect(), 21);
  tViaLeaf via(tRect(), 1);
  tHoleLeaf hole(tRect(), 45);
  tTextLeaf text(tRect(), 25);
  tCircleLeaf circle(tRect(), 21);
  tRectangleLeaf rectangle(tRect(), 21);
  tPadLeaf pad(tRect(), 17);
  tElement element;
  tElement mirrored;
  mirrored.rotation = tRotation(tRotation::MIRROR | tRotation::QUARTER_TURN);
  tLeaf plain(tRect(), 21);

  struct tCase
  {
    const char* what;
    const oAny* object;
    bool indexable;
    int layer;
  };
  const tCase cases[] = {
      {"airwire", airwire, false, 19},
      {"trace", trace, true, 1},
      {"polygon edge", edge, false, 1},
      {"polygon", &polygon, true, 0},
      {"free wire", &line, true, 21},
      {"via", &via, true, 18},
      {"hole", &hole, true, 20},
      {"text", &text, true, 25},
      {"circle", &circle, true, 21},
      {"rectangle", &rectangle, true, 21},
      {"pad", &pad, false, 17},
      {"element", &element, true, 23},
      {"mirrored element", &mirrored, true, 24},
      {"signal", &signal, false, 0},
      {"other container", &plainBox, false, 0},
      {"other object", &plain, false, 21},
  };
  for (const tCase& c : cases)
  {
    EXPECT_EQ(IsIndexableKind(c.object), c.indexable) << c.what;
    EXPECT_EQ(GetIndexLayer(c.object), c.layer) << c.what;
  }
}

TEST_F(SpatialIndexTest, WhatEntersTheIndex)
{
  auto* signal = new oSignal;
  board->InsertObject(signal);
  oWire* airwire = NewWire(tRect(0, 0, 10, 10), 19);
  oWire* trace = NewWire(tRect(0, 0, 10, 10), 1);
  signal->InsertObject(airwire);
  signal->InsertObject(trace);
  struct tLayeredPolygon : public tPolygon
  {
    int GetLayer() const override { return 21; }
  };
  auto* polygon = new tLayeredPolygon;
  board->InsertObject(polygon);
  auto* edge = polygon->Add(new tWireLeaf(tRect(0, 0, 10, 10), 1));
  auto* emptyText = new tTextLeaf(tRect(0, 0, 10, 10), 25);
  auto* text = new tTextLeaf(tRect(0, 0, 10, 10), 25);
  text->text = "R1";
  auto* via = new tViaLeaf(tRect(0, 0, 10, 10), 1);
  board->InsertObject(emptyText);
  board->InsertObject(text);
  board->InsertObject(via);

  drawing.RebuildSpatialIndex();
  EXPECT_FALSE(drawing.IsIndexed(airwire));
  EXPECT_TRUE(drawing.IsIndexed(trace));
  EXPECT_FALSE(drawing.IsIndexed(edge));
  EXPECT_FALSE(drawing.IsIndexed(emptyText));
  EXPECT_TRUE(drawing.IsIndexed(text));
  EXPECT_TRUE(drawing.IsIndexed(via));
  EXPECT_TRUE(drawing.SkipsIndex(emptyText));
  EXPECT_TRUE(drawing.SkipsIndex(airwire));
  EXPECT_FALSE(drawing.SkipsIndex(signal));

  cBitSet everything;
  everything.IncludeRange(1, 255);
  EXPECT_EQ(InRect(tRect(5, 5, 5, 5), everything), Sorted({trace, polygon, text, via}));
  EXPECT_EQ(InRect(tRect(5, 5, 5, 5), cBitSet{1, cBitSet::BSE}), QVector<oAny*>({trace}));
  EXPECT_EQ(InRect(tRect(5, 5, 5, 5), cBitSet{18, 25, cBitSet::BSE}), Sorted({text, via}));
  EXPECT_EQ(InRect(tRect(5, 5, 5, 5), cBitSet{21, cBitSet::BSE}), QVector<oAny*>({polygon}));
  EXPECT_EQ(InRect(tRect(11, 11, 20, 20), everything), QVector<oAny*>());
  EXPECT_EQ(InRect(tRect(10, 10, 20, 20), everything).size(), 4);  // touching counts
  EXPECT_EQ(InRect(tRect(0, 0, 10, 10), cBitSet()), QVector<oAny*>());

  QVector<oAny*> atPoint;
  drawing.FindObjectsAt(0, 0, cBitSet{18, cBitSet::BSE}, atPoint);
  EXPECT_EQ(atPoint, QVector<oAny*>({via}));
  QVector<oAny*> between;
  drawing.FindObjectsBetween(-5, 5, 20, 5, cBitSet{1, 18, cBitSet::BSE}, between);
  EXPECT_EQ(Sorted(between), Sorted({trace, via}));

  drawing.UnindexObject(trace);
  EXPECT_FALSE(drawing.IsIndexed(trace));
  drawing.ClearSpatialIndex();
  EXPECT_FALSE(drawing.IsIndexed(via));
  EXPECT_EQ(InRect(tRect(5, 5, 5, 5), everything), QVector<oAny*>());
}

TEST_F(SpatialIndexTest, ElementsEnterTheirPlacedPackageOwnObjectsAndThemselves)
{
  // A package with a circle and a wire; the placed copy marks its wire as
  // part of a contact's shape, which keeps it out of the index.
  auto* library = new oLibrary(board);
  library->SetLibraryId(tLibraryId(QString(), QStringLiteral("lib")));
  board->AddChild(library);
  auto* package = new oPackage(library);
  package->SetName(QStringLiteral("P"));
  auto* circle = new oCircle(package);
  circle->Set(0, 0, 2, 0, 21);
  package->AddChild(circle);
  auto* shapeWire = NewWire(tRect(0, 0, 2, 2), 1);
  shapeWire->SetParent(package);
  package->AddChild(shapeWire);
  library->AddChild(package);

  auto* element = new oElement(board);
  element->Init(0, 0, tRotation(tRotation::MIRROR), QStringLiteral("IC1"), QString(), package, nullptr, QString(),
                QString());
  board->InsertObject(element);
  auto* name = new tTextLeaf(tRect(0, 0, 3, 3), 25);
  name->text = "IC1";
  element->InsertObject(name);
  ASSERT_NE(element->GetPlacedPackage(), nullptr);
  oAny* placedCircle = nullptr;
  oAny* placedWire = nullptr;
  for (oAny* child : element->GetPlacedPackage()->Children().ToVector())
    (child->AsCircle() ? placedCircle : placedWire) = child;
  ASSERT_NE(placedCircle, nullptr);
  ASSERT_NE(placedWire, nullptr);
  placedWire->SetFlags(0x10000);

  drawing.RebuildSpatialIndex();
  EXPECT_EQ(drawing.GetEditedObject(), board);  // restored afterwards
  EXPECT_TRUE(drawing.IsIndexed(element));
  EXPECT_TRUE(drawing.IsIndexed(name));
  EXPECT_TRUE(drawing.IsIndexed(placedCircle));
  EXPECT_FALSE(drawing.IsIndexed(placedWire));
  EXPECT_FALSE(drawing.IsIndexed(circle));  // the library's package is not placed
  QVector<oAny*> mirroredLayer;
  drawing.FindObjectsInRect(tRect(0, 0, 10, 10), cBitSet{24, cBitSet::BSE}, mirroredLayer);
  EXPECT_EQ(mirroredLayer, QVector<oAny*>({element}));

  EXPECT_TRUE(oDrawing::UnindexIfIndexed(element));
  EXPECT_FALSE(drawing.IsIndexed(element));
  EXPECT_FALSE(drawing.IsIndexed(name));
  EXPECT_FALSE(drawing.IsIndexed(placedCircle));
  EXPECT_FALSE(oDrawing::UnindexIfIndexed(element));
  drawing.ClearSpatialIndex();
}

TEST_F(SpatialIndexTest, SuspendedIndexAndOtherDrawingsStayEmpty)
{
  auto* via = new tViaLeaf(tRect(0, 0, 10, 10), 1);
  board->InsertObject(via);
  drawing.RebuildSpatialIndex();
  ASSERT_TRUE(drawing.IsIndexed(via));
  drawing.SetIndexSuspended(true);
  EXPECT_FALSE(drawing.IsIndexed(via));  // nothing counts as indexed
  EXPECT_TRUE(drawing.SkipsIndex(via));
  drawing.SetIndexSuspended(false);
  EXPECT_TRUE(drawing.IsIndexed(via));
  drawing.ClearSpatialIndex();

  oDrawing library;
  library.AddLayer(18, 1, 1, 1, "Vias");
  auto* content = new tPackage;
  library.SetContent(content);
  auto* libraryVia = new tViaLeaf(tRect(0, 0, 10, 10), 1);
  content->InsertObject(libraryVia);
  library.IndexObject(libraryVia);
  library.RebuildSpatialIndex();
  EXPECT_FALSE(library.IsIndexed(libraryVia));
  EXPECT_EQ(library.FindLayer(18)->Locator().Count(), 0);
  EXPECT_FALSE(oDrawing::UnindexIfIndexed(libraryVia));

  tViaLeaf loose(tRect(0, 0, 1, 1), 1);
  EXPECT_FALSE(oDrawing::UnindexIfIndexed(&loose));
}

TEST_F(SpatialIndexTest, InsertingThroughTheDrawingKeepsTheIndexInStep)
{
  auto* signal = new oSignal;
  board->InsertObject(signal);
  oWire* trace = NewWire(tRect(0, 0, 10, 10), 1);
  signal->InsertObject(trace);
  EXPECT_TRUE(drawing.IsIndexed(trace));
  signal->RemoveChild(trace, true);
  EXPECT_FALSE(drawing.IsIndexed(trace));
}

TEST_F(SpatialIndexTest, AirwireRoutedThroughAnUndoableChangeEntersTheIndex)
{
  auto* signal = new oSignal;
  board->InsertObject(signal);
  oWire* wire = NewWire(tRect(0, 0, 10, 10), 19);
  signal->InsertObject(wire);
  EXPECT_FALSE(drawing.IsIndexed(wire));
  drawing.ModifyWithUndo(wire, [wire] { wire->SetLayer(1); });
  EXPECT_TRUE(drawing.IsIndexed(wire));
  QVector<oAny*> found;
  drawing.FindObjectsAt(5, 5, cBitSet{1, cBitSet::BSE}, found);
  EXPECT_EQ(found, QVector<oAny*>({wire}));
}

// The queries over a layer set answer layer by layer in increasing layer
// number, whatever the order in which the objects were entered.
TEST_F(SpatialIndexTest, LayerSetQueriesAnswerLayerByLayer)
{
  auto* signal = new oSignal;
  board->InsertObject(signal);
  oWire* on21 = NewWire(tRect(0, 0, 10, 10), 21);
  oWire* on16 = NewWire(tRect(0, 0, 10, 10), 16);
  oWire* on1 = NewWire(tRect(0, 0, 10, 10), 1);
  board->InsertObject(on21);
  signal->InsertObject(on16);
  signal->InsertObject(on1);
  const cBitSet layers{1, 16, 21, cBitSet::BSE};

  QVector<oAny*> inRect;
  drawing.FindObjectsInRect(tRect(5, 5, 6, 6), layers, inRect);
  EXPECT_EQ(inRect, QVector<oAny*>({on1, on16, on21}));
  QVector<oAny*> between;
  drawing.FindObjectsBetween(-5, 5, 20, 5, layers, between);
  EXPECT_EQ(between, QVector<oAny*>({on1, on16, on21}));
  // One list takes the answers of several queries.
  drawing.FindObjectsAt(0, 0, cBitSet{1, cBitSet::BSE}, between);
  EXPECT_EQ(between, QVector<oAny*>({on1, on16, on21, on1}));
}
