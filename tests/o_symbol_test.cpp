// Symbols: the <symbol> element, pin lookups, pattern matching, the bounding
// rectangle and the rule that keeps pins connected to pads.

#include "messagerecorder.h"
#include "messages.h"
#include "o_drawin.h"
#include "o_pin.h"
#include "o_symbol.h"
#include "parsexml.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>
#include <memory>

namespace
{
// A library stand-in: owns the symbols and answers which objects a device
// connect refers to.
class tLibrary : public oStructured
{
public:
  explicit tLibrary(oAny* parent = nullptr) : oStructured(parent) {}
  oAny* Duplicate() const override { return new tLibrary(*this); }
  QString GetClassName() const override { return QStringLiteral("Library"); }
  void WriteXml(cXmlWriter& writer) const override
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(Children()); it.Current(); it.Next())
      it.Current()->WriteXml(writer);
  }
  bool Uses(const oAny* object, bool) const override { return used.contains(object); }
  QSet<const oAny*> used;
};

struct tLibraryRead
{
  QStringList warnings;
  bool error = false;
  QString errorText;
  QString written;
};

// Reads every symbol element under a root element into the library with one
// reader, then writes the library.
tLibraryRead ReadSymbols(tLibrary& library, const QString& symbols, cXmlReader** keep = nullptr)
{
  tLibraryRead result;
  std::unique_ptr<cXmlReader> reader(new cXmlReader("<symbols>" + symbols + "</symbols>"));
  reader->readNextStartElement();
  while (XmlReadNextInElement(*reader))
    if (reader->isStartElement())
      ReadSymbolXml(*reader, &library);
  result.warnings = reader->Warnings;
  result.error = reader->hasError();
  result.errorText = reader->errorString();
  cXmlWriter writer(&result.written, false);
  library.WriteXml(writer);
  writer.flush();
  if (keep)
    *keep = reader.release();
  return result;
}

oPin* AddPin(oSymbol& symbol, const QString& name, int32_t x = 0, int32_t y = 0)
{
  oPin* pin = new oPin(&symbol);
  pin->SetName(name);
  pin->SetPosition(x, y);
  symbol.AddChild(pin);
  return pin;
}
}  // namespace

TEST(SymbolXml, LibraryRoundTripsByteForByte)
{
  const QString text =
      "<symbol name=\"R\">\n"
      "</symbol>\n"
      "<symbol name=\"OPAMP\" urn=\"urn:talvo:symbol:17/3\" locally_modified=\"yes\" library_version=\"3\" "
      "library_locally_modified=\"yes\">\n"
      "<description>Amplifier &lt;b&gt; &amp; more</description>\n"
      "<wire x1=\"-5.08\" y1=\"5.08\" x2=\"5.08\" y2=\"0\" width=\"0.4064\" layer=\"94\"/>\n"
      "<pin name=\"-IN\" x=\"-7.62\" y=\"-2.54\" visible=\"pad\" length=\"short\" direction=\"in\"/>\n"
      "<pin name=\"OUT\" x=\"7.62\" y=\"0\" visible=\"pad\" length=\"short\" direction=\"out\" rot=\"R180\"/>\n"
      "</symbol>\n"
      "<symbol name=\"GND\" urn=\"urn:x:2\" library_version=\"1\">\n"
      "<pin name=\"GND\" x=\"0\" y=\"0\" visible=\"off\" length=\"short\" direction=\"sup\" rot=\"R90\"/>\n"
      "</symbol>\n";
  // Wires take the layers the drawing has.
  oDrawing drawing;
  tLayerAttributeTable& table = drawing.EditParameters().LayerAttributes();
  for (int layer = 1; layer < 256; ++layer)
    table.flags[layer] = 0x0F;
  tLibrary library(&drawing);
  const tLibraryRead r = ReadSymbols(library, text);
  EXPECT_FALSE(r.error) << r.errorText.toStdString();
  EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join('\n').toStdString();
  EXPECT_EQ(r.written.toStdString(), text.toStdString());
}

TEST(SymbolXml, WriterOptionsLeaveUrnsOut)
{
  tLibrary library;
  ReadSymbols(library, "<symbol name=\"A\" urn=\"urn:x:1\" library_version=\"2\"/>");
  QString written;
  cXmlWriter writer(&written, false);
  writer.OmitSymbolUrns = true;
  library.WriteXml(writer);
  writer.flush();
  EXPECT_EQ(written, "<symbol name=\"A\">\n</symbol>\n");
  EXPECT_FALSE(writer.WroteUrns);
}

TEST(SymbolXml, NameErrorsEndTheReading)
{
  const struct
  {
    const char* symbols;
    int kept;  // symbols in the library afterwards
    const char* error;
  } cases[] = {
      {"<symbol><pin name=\"A\" x=\"0\" y=\"0\"/></symbol>", 0, "name"},
      {"<symbol name=\"\"/>", 0, "name"},
      {"<symbol name=\"R\"/><symbol name=\"r\"/><symbol name=\"C\"/>", 1, "redefinition"},
      {"<symbol name=\"S\"><pin name=\"A\" x=\"0\" y=\"0\"/><pin name=\"A\" x=\"1\" y=\"0\"/></symbol>", 0,
       "redefinition"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.symbols);
    tLibrary library;
    const tLibraryRead r = ReadSymbols(library, QString::fromLatin1(c.symbols));
    EXPECT_TRUE(r.error);
    EXPECT_TRUE(r.errorText.contains(QLatin1String(c.error))) << r.errorText.toStdString();
    EXPECT_EQ(library.Children().Count(), c.kept);
  }
}

TEST(SymbolXml, PinNamesAreTrackedPerSymbol)
{
  tLibrary library;
  cXmlReader* raw = nullptr;
  const tLibraryRead r = ReadSymbols(library,
                                     "<symbol name=\"A\"><pin name=\"P\" x=\"0\" y=\"0\"/></symbol>"
                                     "<symbol name=\"B\"><pin name=\"P\" x=\"0\" y=\"0\"/>"
                                     "<pin name=\"Q\" x=\"1\" y=\"0\"/></symbol>",
                                     &raw);
  std::unique_ptr<cXmlReader> reader(raw);
  EXPECT_FALSE(r.error) << r.errorText.toStdString();
  ASSERT_EQ(reader->Symbols.size(), 2);
  const oSymbol* b = reader->Symbols.value("B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(reader->SymbolPins.value(b).keys().size(), 2);
  EXPECT_EQ(reader->SymbolPins.value(b).value("Q"), b->FindPin("Q"));
  EXPECT_TRUE(reader->Pins.isEmpty()) << "the table is emptied for the next symbol";
}

TEST(SymbolXml, UnexpectedChildIsSkippedWithAWarning)
{
  tLibrary library;
  const tLibraryRead r =
      ReadSymbols(library, "<symbol name=\"H\"><hole x=\"0\" y=\"0\" drill=\"1\"/><pin name=\"A\" x=\"0\" y=\"0\"/></symbol>");
  EXPECT_FALSE(r.error);
  ASSERT_EQ(r.warnings.size(), 1);
  EXPECT_TRUE(r.warnings.first().contains("skipped unexpected tag <hole>")) << r.warnings.first().toStdString();
  EXPECT_EQ(r.written, "<symbol name=\"H\">\n<pin name=\"A\" x=\"0\" y=\"0\"/>\n</symbol>\n");
}

TEST(SymbolPins, LookupsAndNameMaps)
{
  oSymbol a, b;
  AddPin(a, "A1", 0, 0);
  AddPin(a, "A2", 100, 0);
  AddPin(a, "B1", 200, 0);
  AddPin(b, "A2", 0, 0);
  AddPin(b, "X", 100, 0);
  EXPECT_EQ(a.PinCount(), 3);
  EXPECT_EQ(a.FindPin("A2")->X(), 100);
  EXPECT_EQ(a.FindPin("a2"), nullptr) << "names compare exactly";
  EXPECT_EQ(a.FindPinAt(200, 0)->GetName(), "B1");
  EXPECT_EQ(a.FindPinAt(200, 1), nullptr);

  const QHash<QString, QString> byName = a.MapPinNames(b, true);
  EXPECT_EQ(byName.value("A1", "?"), "");
  EXPECT_EQ(byName.value("A2"), "A2");
  EXPECT_EQ(byName.value("B1", "?"), "");
  const QHash<QString, QString> byPlace = a.MapPinNames(b, false);
  EXPECT_EQ(byPlace.value("A1"), "A2");
  EXPECT_EQ(byPlace.value("A2"), "X");
  EXPECT_EQ(byPlace.value("B1", "?"), "");

  EXPECT_FALSE(a.CanChangeObject(a.FindPin("A1"), "B1"));
  EXPECT_TRUE(a.CanChangeObject(a.FindPin("A1"), "C1"));

  QString error;
  EXPECT_EQ(a.FindObjectByName("A1", &error, false), a.FindPin("A1"));
  EXPECT_EQ(a.FindObjectByName("Z", &error, false), nullptr);
  EXPECT_EQ(error, "Unknown pin: Z");
}

TEST(SymbolPins, MatchingPatternsDescribeTheMatches)
{
  oSymbol symbol;
  for (const char* name : {"A1", "A2", "B1", "C7", "C3", "C1", "C5", "C2", "C4"})
    AddPin(symbol, name);
  const struct
  {
    const char* pattern;
    const char* text;
    int matches;
  } cases[] = {
      {"A*", "A*: Pins: 2 (A1, A2)", 2},
      {"a1", "Pin: A1, io, 0", 1},
      {"Z*", "", 0},
      {"C?", "C?: Pins: 6 (C1, C2, C3, C4, C5, ...)", 6},
  };
  for (const auto& c : cases)
  {
    QVector<oPin*> found;
    EXPECT_EQ(symbol.FindMatchingPins(c.pattern, &found).toStdString(), std::string(c.text)) << c.pattern;
    EXPECT_EQ(found.size(), c.matches) << c.pattern;
  }
}

TEST(SymbolGeometry, EmptySymbolHasARectangleOnlyWhileEdited)
{
  oDrawing drawing;
  oSymbol* symbol = new oSymbol(&drawing);
  const tRect idle = symbol->GetBoundingRect();
  EXPECT_EQ(idle.x1, 0);
  EXPECT_EQ(idle.x2, 0);
  EXPECT_EQ(idle.y1, 0);
  EXPECT_EQ(idle.y2, 0);
  drawing.SetEditedObject(symbol);
  const tRect edited = symbol->GetBoundingRect();
  EXPECT_EQ(edited.x1, -12192000);
  EXPECT_EQ(edited.y1, -9753600);
  EXPECT_EQ(edited.x2, 12192000);
  EXPECT_EQ(edited.y2, 9753600);
  drawing.SetEditedObject(nullptr);
  delete symbol;
}

TEST(SymbolDeletion, ConnectedPinsStayUnlessTheUserSkipsThem)
{
  TalvoTest::tMessageRecorder sink(MSG_OK);
  const struct
  {
    bool symbolUsed;
    bool pinUsed;
    bool inGroup;
    int answer;
    int result;
    bool asked;
  } cases[] = {
      {true, true, false, MSG_OK, -1, true},
      {true, true, true, MSG_OK, -1, true},
      {true, true, true, MSG_CANCEL, -2, true},
      {true, false, true, MSG_OK, 1, false},
      {false, true, false, MSG_OK, 1, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.symbolUsed << c.pinUsed << c.inGroup << c.answer);
    tLibrary library;
    oSymbol* symbol = new oSymbol(&library);
    library.AddChild(symbol);
    oPin* pin = AddPin(*symbol, "VCC");
    if (c.symbolUsed)
      library.used.insert(symbol);
    if (c.pinUsed)
      library.used.insert(pin);
    sink.Clear();
    sink.defaultAnswer = c.answer;
    EXPECT_EQ(symbol->DeletePin(pin, c.inGroup), c.result);
    EXPECT_EQ(symbol->PinCount(), c.result == 1 ? 0 : 1);
    ASSERT_EQ(sink.texts.size(), c.asked ? 1 : 0);
    if (c.asked)
    {
      QString expected = "Can't delete pin 'VCC' because it is connected to a pad!";
      if (c.inGroup)
        expected += "\n\nClick OK to skip deleting this pin,\nCancel to cancel deleting the group.";
      EXPECT_TRUE(sink.texts.first().endsWith(expected)) << sink.texts.first().toStdString();
      EXPECT_EQ((sink.flags.last() & MSG_CANCEL) != 0, c.inGroup);
      EXPECT_NE(sink.flags.last() & MSG_WARNING, 0);
    }
  }
}

TEST(SymbolCopies, EqualityAndExchange)
{
  oSymbol a;
  a.SetName("S");
  a.SetUrn("urn:x:1");
  a.SetDescription("d");
  AddPin(a, "P", 0, 0);
  std::unique_ptr<oAny> copy(a.DuplicateInto());
  ASSERT_NE(copy->AsSymbol(), nullptr);
  EXPECT_TRUE(a.IsEqual(*copy));
  EXPECT_NE(copy->AsSymbol()->FindPin("P"), a.FindPin("P")) << "the copy has pins of its own";

  const std::function<void(oSymbol&)> edits[] = {
      [](oSymbol& s) { s.SetName("T"); },
      [](oSymbol& s) { s.SetUrn("urn:x:2"); },
      [](oSymbol& s) { s.SetDescription("e"); },
      [](oSymbol& s) { s.SetLocallyModified(true); },
      [](oSymbol& s) { s.FindPin("P")->SetPosition(1, 0); },
  };
  for (const auto& edit : edits)
  {
    std::unique_ptr<oAny> other(a.DuplicateInto());
    edit(*other->AsSymbol());
    EXPECT_FALSE(a.IsEqual(*other));
  }

  oSymbol b;
  b.SetName("B");
  AddPin(b, "Q", 0, 0);
  AddPin(b, "R", 1, 0);
  b.Exchange(a);
  EXPECT_EQ(b.GetName(), "S");
  EXPECT_EQ(b.PinCount(), 1);
  EXPECT_EQ(a.GetName(), "B");
  EXPECT_EQ(a.PinCount(), 2);
  EXPECT_TRUE(b.IsEqual(*copy));
}
