// Ports of modules: members of bus ports, name rules, geometry, the renaming
// rules of the property record and the <port> element.
#include "support/drawingtext.h"
#include "support/messagerecorder.h"
#include "support/recordingdevice.h"
#include "support/undofixture.h"

#include "o_drawin.h"
#include "o_module.h"
#include "o_port.h"
#include "o_schematic.h"
#include "objectproperties.h"
#include "parsexml.h"
#include "primitiv.h"

#include <gtest/gtest.h>

using namespace TalvoTest;

namespace
{
std::string S(const QString& text) { return text.toStdString(); }

QString Written(const oAny& object)
{
  QString out;
  {
    cXmlWriter writer(&out, false);
    object.WriteXml(writer);
    writer.flush();
  }
  return out;
}

struct tPortRead
{
  oPort* port = nullptr;
  QStringList warnings;
};

tPortRead ReadPort(oModule& module, const QString& element)
{
  tPortRead result;
  cXmlReader reader(element);
  reader.readNextStartElement();
  const int before = module.Ports().Count();
  XmlReadPort(reader, &module);
  result.warnings = reader.Warnings;
  if (module.Ports().Count() > before)
    result.port = module.Ports().Items().last();
  return result;
}

oPort* AddPort(oModule& module, const QString& name, int side = PORT_SIDE_RIGHT, int32_t coordinate = 0)
{
  oPort* port = new oPort(&module);
  port->SetName(name);
  port->SetSideAndCoordinate(side, coordinate);
  module.AddChild(port);
  return port;
}

// The module FILTER of the hand-written schematic with two modules.
oModule* FilterOf(oDrawing& drawing)
{
  oSchematic* schematic = drawing.GetSchematic();
  return schematic ? static_cast<oModule*>(schematic->FindModuleByName(QStringLiteral("FILTER"))) : nullptr;
}
}  // namespace

TEST(Port, MembersFollowTheName)
{
  struct tCase
  {
    const char* name;
    QStringList members;
  };
  const tCase cases[] = {
      {"D[0..3]", {"D0", "D1", "D2", "D3"}},
      {"D[3..0]", {}},
      {"A[01..02]", {"A1", "A2"}},
      {"CLK", {}},
      {"B[8..10]", {"B8", "B9", "B10"}},
      {"X,Y[0..1]", {}},
  };
  for (const tCase& c : cases)
  {
    oPort port;
    port.SetName(QString::fromLatin1(c.name));
    EXPECT_EQ(port.GetMemberNames(), c.members) << c.name;
    EXPECT_EQ(port.IsBusPort(), !c.members.isEmpty()) << c.name;
  }
}

TEST(Port, ValidNames)
{
  const std::pair<const char*, bool> cases[] = {
      {"IN", true},      {"D[0..3]", true}, {"D[3..0]", false}, {"A,B", false}, {"A B", false},
      {"A;B", false},    {"", false},       {"X]", false},      {"Y[", false},  {"A[01..02]", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsValidPortName(QString::fromLatin1(c.first)), c.second) << c.first;
}

TEST(Port, MembershipAndMappingToABus)
{
  oPort bus;
  bus.SetName(QStringLiteral("D[0..7]"));
  EXPECT_TRUE(bus.IsMember(QStringLiteral("D3")));
  EXPECT_FALSE(bus.IsMember(QStringLiteral("D[0..7]")));
  EXPECT_EQ(S(bus.MapMemberName(QStringLiteral("D3"), QStringLiteral("DATA[0..7]"))), "DATA3");
  EXPECT_EQ(S(bus.MapMemberName(QStringLiteral("D9"), QStringLiteral("DATA[0..7]"))), "");
  EXPECT_EQ(S(bus.MapMemberName(QStringLiteral("D3"), QStringLiteral("DATA[0..3]"))), "");
  EXPECT_EQ(S(bus.MapMemberName(QStringLiteral("D3"), QStringLiteral("[0..7]"))), "");
  EXPECT_TRUE(bus.HasSameBusSuffix(QStringLiteral("X[0..7]")));
  EXPECT_FALSE(bus.HasSameBusSuffix(QStringLiteral("[0..7]")));

  oPort net;
  net.SetName(QStringLiteral("CLK"));
  EXPECT_TRUE(net.IsMember(QStringLiteral("CLK")));
  EXPECT_FALSE(net.IsMember(QStringLiteral("CLK1")));
}

TEST(Port, GeometryFollowsTheSide)
{
  oModule module;
  module.SetSize(8128000, 6502400);
  oPort* left = AddPort(module, QStringLiteral("L"), PORT_SIDE_LEFT, 0);
  int32_t x = 0;
  int32_t y = 0;
  left->GetReferencePoint(x, y);
  EXPECT_EQ(x, -5689600);
  EXPECT_EQ(y, 0);

  const std::pair<int, uint16_t> rotations[] = {{PORT_SIDE_LEFT, 0}, {PORT_SIDE_BOTTOM, 1024},
                                                {PORT_SIDE_RIGHT, 2048}, {PORT_SIDE_TOP, 3072}};
  for (const auto& r : rotations)
  {
    left->SetSideAndCoordinate(r.first, 0);
    EXPECT_EQ(left->GetRotation().Word(), r.second) << r.first;
  }
  EXPECT_EQ(left->GetLayer(), 90);
  EXPECT_EQ(S(left->GetClassName()), "Port");
}

TEST(Port, SideUnderAPlacement)
{
  oModule module;
  oPort* port = AddPort(module, QStringLiteral("P"), PORT_SIDE_RIGHT, 0);
  const std::pair<uint16_t, int> cases[] = {{0, PORT_SIDE_RIGHT}, {1024, PORT_SIDE_TOP}, {2048, PORT_SIDE_LEFT},
                                            {3072, PORT_SIDE_BOTTOM}};
  for (const auto& c : cases)
  {
    int32_t x = 0;
    int32_t y = 0;
    int side = -1;
    port->GetConnectionPointAndSide(x, y, &side, tTransform(tRotation(c.first), 1000, 0));
    EXPECT_EQ(side, c.second) << c.first;
  }
  int32_t x = 0;
  int32_t y = 0;
  port->GetConnectionPointAndSide(x, y, nullptr, tTransform(tRotation(1024), 1000, 0));
  // (width/2 + stub, 0) turned by 90 degrees, then moved by 1000 in x.
  EXPECT_EQ(x, 1000);
  EXPECT_EQ(y, MODULE_DEFAULT_WIDTH / 2 + PORT_STUB_LENGTH);
}

TEST(Port, PropertyRecordRefusesBadNames)
{
  struct tCase
  {
    const char* port;
    const char* name;
    const char* message;
  };
  const tCase cases[] = {
      {"IN", "IN", "Port name 'IN' already exists!"},
      {"IN", "OUT", "Port name 'OUT' already exists!"},
      {"IN", "A,B", "Invalid port name: 'A,B'"},
      {"IN", "D[3..0]", "Invalid port name: 'D[3..0]'"},
      {"IN", "B[0..1]", "It's not possible to change type of port (net/bus): 'B[0..1]'"},
      {"D[0..3]", "CLK", "It's not possible to change type of port (net/bus): 'CLK'"},
  };
  for (const tCase& c : cases)
  {
    oModule module;
    oPort* port = AddPort(module, QString::fromLatin1(c.port));
    AddPort(module, QStringLiteral("OUT"));
    tMessageRecorder messages;
    tObjectProperties properties;
    properties.Name = QString::fromLatin1(c.name);
    properties.Changed.Include(PROP_NAME);
    EXPECT_FALSE(port->SetProperties(properties)) << c.name;
    EXPECT_EQ(messages.texts, QStringList{QString::fromLatin1(c.message)}) << c.name;
    EXPECT_EQ(S(port->GetName()), c.port);
  }
}

TEST(Port, RenameAndDirectionChangeAreOneUndoStepEach)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modules.sch"));
  ASSERT_TRUE(drawing);
  oModule* filter = FilterOf(*drawing);
  ASSERT_TRUE(filter);
  oPort* port = filter->FindPort(QStringLiteral("IN"));
  ASSERT_TRUE(port);
  tUndoRecording undo(*drawing);
  EXPECT_TRUE(undo.UndoesAndRedoes([&] {
    tObjectProperties properties;
    properties.Name = QStringLiteral("VIN");
    properties.Changed.Include(PROP_NAME);
    EXPECT_TRUE(port->SetProperties(properties));
  }));
  EXPECT_EQ(S(port->GetName()), "VIN");
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { EXPECT_TRUE(port->ChangeDirection(5)); }));
  EXPECT_EQ(S(Written(*port)), "<port name=\"VIN\" side=\"left\" coord=\"0\" direction=\"pwr\"/>\n");
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { port->SetPosition(PORT_SIDE_TOP, 2540000); }));
  EXPECT_EQ(S(Written(*port)), "<port name=\"VIN\" side=\"top\" coord=\"7.9375\" direction=\"pwr\"/>\n");
  EXPECT_FALSE(port->ChangeDirection(5));
}

TEST(Port, ElementReadAndWritten)
{
  struct tCase
  {
    const char* element;
    const char* written;
    const char* warning;  // "" for none
  };
  const tCase cases[] = {
      {"<port name=\"a\" side=\"top\" coord=\"2.54\" direction=\"out\"/>",
       "<port name=\"A\" side=\"top\" coord=\"2.54\" direction=\"out\"/>\n", ""},
      {"<port name=\"S\" direction=\"sup\"/>", "<port name=\"S\" side=\"right\" coord=\"0\" direction=\"io\"/>\n",
       "invalid value 'sup' for attribute 'direction' in tag <port>"},
      {"<port side=\"middle\"/>", "<port side=\"right\" coord=\"0\" direction=\"io\"/>\n",
       "invalid value 'middle' for attribute 'side' in tag <port>"},
      {"<port name=\"A B\" direction=\"hiz\"/>", "<port side=\"right\" coord=\"0\" direction=\"hiz\"/>\n",
       "invalid value 'A B' for attribute 'name' in tag <port>"},
      {"<port name=\"N\" colour=\"red\"/>", "<port name=\"N\" side=\"right\" coord=\"0\" direction=\"io\"/>\n",
       "unknown attribute 'colour' in tag <port>"},
  };
  for (const tCase& c : cases)
  {
    oModule module;
    const tPortRead read = ReadPort(module, QString::fromLatin1(c.element));
    ASSERT_TRUE(read.port) << c.element;
    EXPECT_EQ(S(Written(*read.port)), c.written);
    if (*c.warning)
    {
      ASSERT_EQ(read.warnings.size(), 1) << c.element;
      EXPECT_TRUE(read.warnings.first().contains(QString::fromLatin1(c.warning))) << S(read.warnings.first());
    }
    else
      EXPECT_TRUE(read.warnings.isEmpty()) << S(read.warnings.join('\n'));
  }
}

TEST(Port, InfoTextAndProperties)
{
  oPort port;
  port.SetName(QStringLiteral("CLK"));
  port.SetDirection(1);
  EXPECT_EQ(S(port.GetInfoText()), "Port: CLK, in");
  tObjectProperties properties;
  port.GetProperties(properties);
  EXPECT_EQ(S(properties.Name), "CLK");
  EXPECT_EQ(properties.Direction, 1);
  EXPECT_TRUE(port.CanChangeProperty(PROP_NAME));
  EXPECT_TRUE(port.CanChangeProperty(PROP_DIRECTION));
  EXPECT_FALSE(port.CanChangeProperty(PROP_MODULE));
}

TEST(Port, DrawingShowsStubArrowsByDirectionAndTheConnectionMark)
{
  struct tCase
  {
    const char* name;
    int direction;
    int lines;  // stub and arrow lines
  };
  const tCase cases[] = {
      {"P", 0, 1}, {"P", 1, 3}, {"P", 2, 3}, {"P", 3, 5}, {"P", 6, 1}, {"D[0..1]", 3, 5},
  };
  for (const tCase& c : cases)
  {
    oModule module;
    oPort* port = AddPort(module, QString::fromLatin1(c.name), PORT_SIDE_LEFT, 0);
    port->SetDirection(c.direction);
    tRecordingDevice device;
    device.SetMinTextSize(100000000);  // no texts: their strokes are lines too
    port->Draw(&device, nullptr, tTransform::Identity());
    int lines = 0;
    for (const QString& call : device.calls)
      lines += call.startsWith(QStringLiteral("line ")) ? 1 : 0;
    EXPECT_EQ(lines, c.lines) << c.name << " " << c.direction;
    EXPECT_TRUE(device.calls.contains(QStringLiteral("circle -6502400 0 316992 0")))
        << S(device.calls.join('\n'));
  }
}
