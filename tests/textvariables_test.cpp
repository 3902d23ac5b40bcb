// Drawing text variables, the large-plot-data warning, the simulation checks
// of a schematic and the small text helpers of the file reader.
#include "textvariables.h"

#include "messages.h"
#include "o_drawin.h"
#include "parsexml.h"
#include "selection.h"
#include "settings.h"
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
class tSheet : public tBoxOf<oEditable>
{
public:
  using tBoxOf<oEditable>::tBoxOf;
  STANDIN_KIND(Sheet)
  oAny* Duplicate() const override { return new tSheet(*this); }
};

// The schematic that owns the sheets.
class tSchematicBase : public tBox
{
public:
  using tBox::tBox;
  STANDIN_KIND(SchematicBase)
  oAny* Duplicate() const override { return new tSchematicBase(*this); }
};

class tPolygonLeaf : public tLeaf
{
public:
  tPolygonLeaf(int layer, int width, bool cutout) : tLeaf(tRect(), layer), width(width), cutout(cutout) {}
  STANDIN_KIND(Polygon)
  oAny* Duplicate() const override { return new tPolygonLeaf(*this); }
  int width;
  bool cutout;
};

// A container with a name (packages, signals, symbols).
class tNamedBox : public tBox
{
public:
  using tBox::tBox;
  QString GetName() const override { return name; }
  void SetName(const QString& value) override { name = value; }
  oAny* Duplicate() const override { return new tNamedBox(*this); }
  QString name;
};

// Answers message boxes from a script and records their texts.
class cScriptedAnswers : public cMessageBoxSink
{
public:
  int ShowMessageBox(int flags, const QString& text, bool) override
  {
    texts << text;
    flagsSeen = flags;
    return answers.isEmpty() ? MSG_YES : answers.takeFirst();
  }
  void Beep() override {}
  QStringList texts;
  QList<int> answers;
  int flagsSeen = 0;
};

class DesignChecks : public testing::Test
{
protected:
  void SetUp() override
  {
    SetMessageBoxSink(&sink);
    DesignCheckServices().polygonProperties = [](const oAny* polygon, int32_t& width, bool& cutout) {
      const auto* p = reinterpret_cast<const tPolygonLeaf*>(polygon->AsPolygon());
      width = p->width;
      cutout = p->cutout;
      return true;
    };
  }
  void TearDown() override
  {
    SetMessageBoxSink(nullptr);
    DesignCheckServices() = tDesignCheckServices();
  }

  // Marks a layer for output.
  void MarkLayer(oDrawing& drawing, int layer, int bits = 7)
  {
    drawing.EditParameters().LayerAttributes().flags[layer] = static_cast<unsigned char>(bits);
  }

  cScriptedAnswers sink;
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
    container.Add(new tPolygonLeaf(c.layer, c.width, c.cutout));
    EXPECT_EQ(HasLargePlotPolygon(drawing, &container, 100), c.suspicious);
  }
  // Only direct children count.
  tBox outer;
  tBox* inner = outer.Add(new tBox);
  inner->Add(new tPolygonLeaf(1, 0, false));
  EXPECT_FALSE(HasLargePlotPolygon(drawing, &outer, 100));
}

TEST_F(DesignChecks, LargePlotDataQuestionsOnABoard)
{
  oDrawing drawing;
  MarkLayer(drawing, 1);
  tBoard* board = new tBoard;
  drawing.SetContent(board);
  drawing.SetEditedObject(board);
  board->Add(new tPolygonLeaf(1, 0, false));

  tNamedBox packageA, packageB, signalA, signalB;
  packageA.Add(new tPolygonLeaf(1, 0, false));
  packageB.Add(new tPolygonLeaf(1, 0, true));
  signalB.Add(new tPolygonLeaf(1, 10, false));
  tLeaf elementA(tRect(), 0, "IC1"), elementB(tRect(), 0, "IC2");
  packageA.SetName("SO8");
  signalA.SetName("GND");
  signalB.SetName("VCC");
  QMap<const oAny*, oAny*> packages{{&elementA, &packageA}, {&elementB, &packageB}};
  DesignCheckServices().boardElements = [&](const oAny*) { return QVector<oAny*>{&elementA, &elementB}; };
  DesignCheckServices().elementPackage = [&](const oAny* element) { return packages.value(element); };
  DesignCheckServices().boardSignals = [&](const oAny*) { return QVector<oAny*>{&signalA, &signalB}; };

  const QString w = "contains a polygon that may cause extremely large plot data.\nContinue?";
  EXPECT_EQ(CheckLargePlotData(drawing, 100), MSG_YES);
  EXPECT_EQ(sink.texts, (QStringList{"Footprint 'SO8' of element 'IC1' " + w, "Signal 'VCC' " + w, "Board " + w}));
  EXPECT_EQ(sink.flagsSeen & MSG_BUTTON_MASK, MSG_YES | MSG_YES_TO_ALL | MSG_NO);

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
  oDrawing drawing;
  MarkLayer(drawing, 94);
  tSheet* sheet = new tSheet;
  tBox* content = new tBox;
  drawing.SetContent(content);
  content->Add(sheet);
  drawing.SetEditedObject(sheet);
  sheet->Add(new tPolygonLeaf(94, 0, false));
  tNamedBox symbol;
  symbol.SetName("OPAMP");
  symbol.Add(new tPolygonLeaf(94, 0, false));
  tLeaf instance(tRect(), 0, "U1A");
  DesignCheckServices().sheetInstances = [&](const oAny*) { return QVector<oAny*>{&instance}; };
  DesignCheckServices().instanceSymbol = [&](const oAny*) { return &symbol; };
  const QString w = "contains a polygon that may cause extremely large plot data.\nContinue?";
  EXPECT_EQ(CheckLargePlotData(drawing, 100), MSG_YES);
  EXPECT_EQ(sink.texts, (QStringList{"Symbol 'OPAMP' of instance 'U1A' " + w, "Sheet " + w}));

  // Other edited objects are not examined.
  sink.texts.clear();
  drawing.SetEditedObject(content);
  EXPECT_EQ(CheckLargePlotData(drawing, 100), MSG_YES);
  EXPECT_TRUE(sink.texts.isEmpty());
}

// A schematic base with sheets, nets and parts reached through the services.
class SimulationChecks : public DesignChecks
{
protected:
  void SetUp() override
  {
    DesignChecks::SetUp();
    drawing.SetContent(content);
    sheet1 = content->Add(new tSheet);
    sheet2 = content->Add(new tSheet);
    drawing.SetEditedObject(sheet1);
    DesignCheckServices().schematicSheets = [this](const oAny*) { return QVector<oAny*>{sheet1, sheet2}; };
    DesignCheckServices().sheetNets = [this](const oAny* sheet) { return nets.value(sheet); };
    DesignCheckServices().schematicParts = [this](const oAny*) { return parts; };
  }
  oDrawing drawing;
  tSchematicBase* content = new tSchematicBase;
  tSheet* sheet1 = nullptr;
  tSheet* sheet2 = nullptr;
  QMap<const oAny*, QVector<oAny*>> nets;
  QVector<oAny*> parts;
  std::vector<std::unique_ptr<tLeaf>> owned;
  tLeaf* Leaf(const QString& name)
  {
    owned.emplace_back(new tLeaf(tRect(), 0, name));
    return owned.back().get();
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
    nets.clear();
    for (const QString& n : c.sheet1Nets)
      nets[sheet1].append(Leaf(n));
    for (const QString& n : c.sheet2Nets)
      nets[sheet2].append(Leaf(n));
    const QString problem = FindSimulationNetNameProblem(drawing);
    EXPECT_EQ(problem, c.message);
    EXPECT_EQ(problem.isNull(), c.message.isNull());
  }
  // Without an edited sheet there is no problem to report.
  drawing.SetEditedObject(content);
  EXPECT_TRUE(FindSimulationNetNameProblem(drawing).isNull());
}

TEST_F(SimulationChecks, DigitalSourcesModelsAndProbes)
{
  const QString dir = TalvoTest::NewTempDir("sim");
  drawing.SetFileName(dir + "/design.sch");
  ASSERT_TRUE(TalvoTest::WriteFile(dir + "/present.txt", "0 1\n"));
  QMap<const oAny*, QString> files, models;
  QSet<const oAny*> digital;
  auto part = [&](const QString& name, bool isDigital, const QString& file, const QString& model) {
    tLeaf* leaf = Leaf(name);
    parts.append(leaf);
    if (isDigital)
      digital.insert(leaf);
    files[leaf] = file;
    models[leaf] = model;
  };
  part("U1", true, "present.txt", "");
  part("U2", true, "", "");
  part("U3", true, "missing.txt", "");
  part("R1", false, "", ".MODEL rmod R(r=1)");
  part("U4", false, "missing.txt", "");
  DesignCheckServices().partIsDigitalSource = [&](const oAny* p) { return digital.contains(p); };
  DesignCheckServices().partAttributeValue = [&](const oAny* p, const QString& name) {
    return name == "TALVO_DIGITAL_SOURCE_FILE" ? files.value(p) : QString();
  };
  DesignCheckServices().partSpiceModelText = [&](const oAny* p) { return models.value(p); };
  EXPECT_EQ(GetPartsWithMissingDigitalSource(drawing), (QStringList{"U2", "U3"}));

  EXPECT_FALSE(HasDigitalModelPart(drawing));
  models[parts[3]] = "* inverter\n.model inv1 D_INVERTER(rise_delay=1n)";
  EXPECT_TRUE(HasDigitalModelPart(drawing));

  EXPECT_FALSE(HasProbe(drawing));
  tLeaf* probed = Leaf("N$2");
  nets[sheet2] = {Leaf("N$1"), probed};
  DesignCheckServices().netHasProbe = [&](const oAny* net) { return net == probed; };
  EXPECT_TRUE(HasProbe(drawing));

  drawing.SetEditedObject(content);
  EXPECT_TRUE(GetPartsWithMissingDigitalSource(drawing).isEmpty());
  EXPECT_FALSE(HasDigitalModelPart(drawing));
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
  tLeaf* onFirst = sheet1->Add(new tLeaf);
  tBox* nested = sheet2->Add(new tBox);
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
