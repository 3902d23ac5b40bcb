// Drawing text variables, the large-plot-data warning, the simulation checks
// of a schematic and the small text helpers of the file reader.
#include "textvariables.h"

#include "messages.h"
#include "o_board.h"
#include "o_element.h"
#include "o_gate.h"
#include "o_instance.h"
#include "o_library.h"
#include "o_net.h"
#include "o_package.h"
#include "o_part.h"
#include "o_polygon.h"
#include "o_probe.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_signal.h"
#include "o_symbol.h"
#include "o_drawin.h"
#include "parsexml.h"
#include "selection.h"
#include "settings.h"
#include "boarddrawing.h"
#include "messagerecorder.h"
#include "schematic_testobjects.h"
#include "standinobjects.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>

// The message boxes of the graphical program need the widget application.

using namespace Standin;

namespace
{
// A polygon on the layer with the width; a cutout when asked.
oPolygon* NewPolygon(oAny* owner, int layer, int32_t width, bool cutout)
{
  oPolygon* polygon = new oPolygon(owner);
  polygon->SetLayer(layer);
  polygon->SetWidth(width);
  polygon->SetPour(cutout ? POLYGON_POUR_CUTOUT : POLYGON_POUR_SOLID);
  return polygon;
}

class DesignChecks : public testing::Test
{
protected:
  // Marks a layer for output.
  void MarkLayer(oDrawing& drawing, int layer, int bits = 7)
  {
    drawing.EditParameters().LayerAttributes().flags[layer] = static_cast<unsigned char>(bits);
  }

  // Answers Yes once its queue of answers is empty.
  TalvoTest::tMessageRecorder sink{MSG_YES};
};

TEST_F(DesignChecks, SuspiciousPolygons)
{
  oDrawing drawing;
  MarkLayer(drawing, 1);
  MarkLayer(drawing, 16, 3);
  struct tCase
  {
    int layer, width;
    bool cutout, suspicious;
  } cases[] = {
      {1, 100, false, true},   // width equal to the resolution
      {1, 99, false, true},    {1, 0, false, true},
      {1, 101, false, false},  // wider than the resolution
      {1, 50, true, false},    // cutout
      {16, 50, false, false},  // layer not marked with all three bits
      {2, 50, false, false},   // layer not marked
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.layer << " " << c.width << " " << c.cutout);
    tBox container;
    container.Add(new tLeaf(tRect(), c.layer));
    container.Add(NewPolygon(&container, c.layer, c.width, c.cutout));
    EXPECT_EQ(HasLargePlotPolygon(drawing, &container, 100), c.suspicious);
  }
  // Only direct children count.
  tBox outer;
  tBox* inner = outer.Add(new tBox);
  inner->Add(NewPolygon(inner, 1, 0, false));
  EXPECT_FALSE(HasLargePlotPolygon(drawing, &outer, 100));
}

TEST_F(DesignChecks, LargePlotDataQuestionsOnABoard)
{
  std::unique_ptr<oDrawing> owner;
  oBoard* board = BoardObjects::NewBoardDrawing(owner);
  oDrawing& drawing = *owner;
  MarkLayer(drawing, 1);
  drawing.SetEditedObject(board);
  board->Children().InsertAny(NewPolygon(board, 1, 0, false));

  oLibrary* library = BoardObjects::AddLibrary(board);
  auto package = [&](const char* name, bool cutout) {
    oPackage* p = new oPackage(library);
    p->SetName(name);
    library->Packages().Insert(p);
    p->Children().InsertAny(NewPolygon(p, 1, 0, cutout));
    return p;
  };
  auto element = [&](const char* name, oPackage* p) {
    oElement* e = new oElement(board);
    e->SetName(name);
    e->SetPackage(p);
    board->Elements().Insert(e);
  };
  element("IC1", package("SO8", false));
  element("IC2", package("DIP8", true));
  auto signal = [&](const char* name) {
    oSignal* s = new oSignal(board);
    s->SetName(name);
    board->Signals().Insert(s);
    return s;
  };
  signal("GND");
  oSignal* vcc = signal("VCC");
  vcc->Children().InsertAny(NewPolygon(vcc, 1, 10, false));

  const QString w = "contains a polygon that may cause extremely large plot data.\nContinue?";
  EXPECT_EQ(CheckLargePlotData(drawing, 100), MSG_YES);
  EXPECT_EQ(sink.texts, (QStringList{"Footprint 'SO8' of element 'IC1' " + w, "Signal 'VCC' " + w, "Board " + w}));
  EXPECT_EQ(sink.flags.value(sink.flags.size() - 1) & MSG_BUTTON_MASK, MSG_YES | MSG_YES_TO_ALL | MSG_NO);

  // Any answer other than Yes ends the check and is its result.
  for (int answer : {int(MSG_YES_TO_ALL), int(MSG_NO), 0})
  {
    SCOPED_TRACE(answer);
    sink.texts.clear();
    sink.answers = {MSG_YES, answer};
    EXPECT_EQ(CheckLargePlotData(drawing, 100), answer);
    EXPECT_EQ(sink.texts.size(), 2);
  }

  // A coarser output makes nothing suspicious in the signal's polygon of
  // width 10 when the resolution is 5.
  sink.texts.clear();
  EXPECT_EQ(CheckLargePlotData(drawing, 5), MSG_YES);
  EXPECT_EQ(sink.texts.size(), 2);
}

TEST_F(DesignChecks, LargePlotDataQuestionsOnASheet)
{
  SchematicTest::tSchematicFixture f;
  oDrawing& drawing = f.drawing;
  MarkLayer(drawing, 94);
  oSheet* sheet = f.AddSheet(f.schematic);
  drawing.SetEditedObject(sheet);
  sheet->Children().InsertAny(NewPolygon(sheet, 94, 0, false));
  oSymbol symbol;
  symbol.SetName("OPAMP");
  symbol.Children().InsertAny(NewPolygon(&symbol, 94, 0, false));
  SchematicTest::tDeviceSetFixture set({GATE_ADD_NEXT});
  set.gates[0]->SetSymbol(&symbol);
  oPart* part = f.AddPart(f.schematic, "U1", set.device);
  oInstance* instance = new oInstance(sheet);
  instance->SetPlacement(0, 0, tRotation(), part, set.gates[0]);
  sheet->Instances().Insert(instance);
  oAny* content = f.schematic;
  const QString w = "contains a polygon that may cause extremely large plot data.\nContinue?";
  EXPECT_EQ(CheckLargePlotData(drawing, 100), MSG_YES);
  EXPECT_EQ(sink.texts,
            (QStringList{"Symbol 'OPAMP' of instance '" + instance->GetName() + "' " + w, "Sheet " + w}));

  // Other edited objects are not examined.
  sink.texts.clear();
  drawing.SetEditedObject(content);
  EXPECT_EQ(CheckLargePlotData(drawing, 100), MSG_YES);
  EXPECT_TRUE(sink.texts.isEmpty());
  set.gates[0]->SetSymbol(nullptr);
}

// A schematic with two sheets; the first is edited.
class SimulationChecks : public DesignChecks
{
protected:
  void SetUp() override
  {
    sheet1 = f.AddSheet(f.schematic);
    sheet2 = f.AddSheet(f.schematic);
    drawing.SetEditedObject(sheet1);
  }
  SchematicTest::tSchematicFixture f;
  oDrawing& drawing = f.drawing;
  oAny* content = f.schematic;
  oSheet* sheet1 = nullptr;
  oSheet* sheet2 = nullptr;
  oNet* AddNet(oSheet* sheet, const QString& name)
  {
    oNet* net = new oNet(sheet);
    net->SetNameAndClass(name, 0);
    sheet->Nets().Insert(net);
    return net;
  }
  void ClearNets()
  {
    for (oSheet* sheet : {sheet1, sheet2})
      for (oAny* net : sheet->Nets().ToVector())
      {
        sheet->Nets().TakeAny(net);
        delete net;
      }
  }
};

TEST_F(SimulationChecks, NetNamesWithSpecialCharacters)
{
  const QString tail = " which may cause simulation errors. Rename your nets to use only letters and numbers "
                       "before simulating for best results. ";
  struct tCase
  {
    QStringList sheet1Nets, sheet2Nets;
    QString message;
  } cases[] = {
      {{"GND", "1V8", "N$1"}, {"VCC"}, QString()},
      {{"GND"}, {"A(B)"}, "Net A(B) contains a special character (" + tail},
      {{"A)B("}, {}, "Net A)B( contains a special character (" + tail},
      {{"X{1}"}, {}, "Net X{1} contains a special character {" + tail},
      {{"Q\"", "P'"}, {}, "Net Q\" contains a special character \"" + tail},
      {{"P'"}, {"Q\""}, "Net P' contains a special character '" + tail},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.message.left(12).toStdString());
    ClearNets();
    for (const QString& n : c.sheet1Nets)
      AddNet(sheet1, n);
    for (const QString& n : c.sheet2Nets)
      AddNet(sheet2, n);
    const QString problem = FindSimulationNetNameProblem(drawing);
    EXPECT_EQ(problem, c.message);
    EXPECT_EQ(problem.isNull(), c.message.isNull());
  }
  // Without an edited sheet there is no problem to report.
  drawing.SetEditedObject(content);
  EXPECT_TRUE(FindSimulationNetNameProblem(drawing).isNull());
}

TEST_F(SimulationChecks, ProbesOnNetsOfAnySheet)
{
  EXPECT_FALSE(HasProbe(drawing));
  AddNet(sheet1, "N$1");
  oNet* probed = AddNet(sheet2, "N$2");
  oSegment* segment = new oSegment(probed);
  probed->Children().InsertAny(segment);
  EXPECT_FALSE(HasProbe(drawing));
  segment->Children().InsertAny(new oProbe(segment));
  EXPECT_TRUE(HasProbe(drawing));

  drawing.SetEditedObject(content);
  EXPECT_FALSE(HasProbe(drawing));
}

TEST(DigitalModels, ModelLinesAreRecognised)
{
  struct tCase
  {
    const char* text;
    bool digital;
  } cases[] = {
      {".model inv1 d_inverter(rise_delay=1n)", true},
      {".MODEL  ff1 D_DFF", true},
      {"* comment\n.model src d_source(input_file=x)", true},
      {".model q1 npn", false},
      {"  .model inv1 d_inverter", false},  // the line must begin with .model
      {".model inv1-x d_inverter", false},  // only blanks and word characters before the kind
      {"", false},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsDigitalModelText(c.text), c.digital);
  }
}

TEST_F(SimulationChecks, SelectionOnSheets)
{
  tLeaf* onFirst = new tLeaf;
  onFirst->SetParent(sheet1);
  sheet1->Children().InsertAny(onFirst);
  tBox* nested = new tBox(sheet2);
  sheet2->Children().InsertAny(nested);
  tLeaf* deep = nested->Add(new tLeaf);
  EXPECT_FALSE(SheetHasSelectedObject(drawing, sheet1));
  EXPECT_FALSE(SelectionSpansSheets(drawing));

  drawing.GetSelectionModel()->Add(onFirst);
  EXPECT_TRUE(SheetHasSelectedObject(drawing, sheet1));
  EXPECT_FALSE(SheetHasSelectedObject(drawing, sheet2));
  EXPECT_FALSE(SelectionSpansSheets(drawing));

  drawing.GetSelectionModel()->Add(deep);
  EXPECT_TRUE(SheetHasSelectedObject(drawing, sheet2));
  EXPECT_TRUE(SelectionSpansSheets(drawing));

  drawing.SetEditedObject(content);
  EXPECT_FALSE(SelectionSpansSheets(drawing));
}

TEST(TextVariables, VariablesOfADrawing)
{
  oDrawing drawing;
  drawing.SetName("amp.brd");
  EXPECT_EQ(DrawingTextVariable(drawing, "DRAWING_NAME"), drawing.GetName());
  EXPECT_TRUE(DrawingTextVariable(drawing, "drawing_name").isNull());
  EXPECT_TRUE(DrawingTextVariable(drawing, "OTHER").isNull());

  // No variant: an empty, not a null, text.
  const QString variant = DrawingTextVariable(drawing, "ASSEMBLY_VARIANT");
  EXPECT_TRUE(variant.isEmpty());
  EXPECT_FALSE(variant.isNull());
  drawing.SetVariantName("lite");
  EXPECT_EQ(DrawingTextVariable(drawing, "ASSEMBLY_VARIANT"), "lite");

  EXPECT_FALSE(DrawingTextVariable(drawing, "PLOT_DATE_TIME").isEmpty());

  // The file's time only while nothing is unsaved and the file exists.
  const QString dir = TalvoTest::NewTempDir("vars");
  drawing.SetFileName(dir + "/amp.brd");
  drawing.SetChangedSinceSave(false);
  EXPECT_EQ(DrawingTextVariable(drawing, "LAST_DATE_TIME"), "not saved!");
  ASSERT_TRUE(TalvoTest::WriteFile(dir + "/amp.brd", "<?xml?>"));
  const QString stamp = DrawingTextVariable(drawing, "LAST_DATE_TIME");
  EXPECT_NE(stamp, "not saved!");
  EXPECT_EQ(stamp, QLocale::system().toString(QFileInfo(dir + "/amp.brd").lastModified(), QLocale::ShortFormat));
  drawing.SetChangedSinceSave(true);
  EXPECT_EQ(DrawingTextVariable(drawing, "LAST_DATE_TIME"), "not saved!");

  // Texts reach the variables through the drawing's attribute values.
  const oAny& asObject = drawing;
  EXPECT_EQ(asObject.GetAttributeValue("DRAWING_NAME", QString(), 0), drawing.GetName());
  EXPECT_TRUE(asObject.GetAttributeValue("OTHER", QString(), 0).isNull());
}

TEST(TextHelpers, XmlFileTagEndsAndBlanks)
{
  const QString dir = TalvoTest::NewTempDir("xml");
  ASSERT_TRUE(TalvoTest::WriteFile(dir + "/a.brd", "<?xml version=\"1.0\"?>"));
  ASSERT_TRUE(TalvoTest::WriteFile(dir + "/b.brd", " <?xml?>"));
  ASSERT_TRUE(TalvoTest::WriteFile(dir + "/c.brd", ""));
  EXPECT_TRUE(IsXmlFile(dir + "/a.brd"));
  EXPECT_FALSE(IsXmlFile(dir + "/b.brd"));
  EXPECT_FALSE(IsXmlFile(dir + "/c.brd"));
  EXPECT_FALSE(IsXmlFile(dir + "/none.brd"));

  EXPECT_TRUE(EndsWithEmptyElementTag("<pad name=\"1\"/>  \n"));
  EXPECT_FALSE(EndsWithEmptyElementTag("<pad name=\"1\">"));
  EXPECT_FALSE(EndsWithEmptyElementTag("/ >"));

  const char* text = " \t\n x y";
  EXPECT_EQ(SkipWhiteSpace(text), text + 4);
  const char* blank = " \t ";
  EXPECT_EQ(SkipWhiteSpace(blank), blank + 3);
}
}  // namespace
