// The command table and its lookups.
#include "commandtable.h"

#include "cstools.h"
#include "messages.h"

#include <cstring>

namespace
{
const char* const kContext = "commands";
}

// code, icon, word, description, parameter controls, editor mask, help topic,
// properties. A command's help page is numbered by its code; the statement
// end ";" shows page 37.
tCommandTableEntry CommandTable[COMMAND_TABLE_ROWS + 1] = {
  {20, nullptr, ";", "Execute command", 0x0, 0x3f, 37, 0x00},
  {28, "Add", "Add", "Add a part", 0xe0001, 0x23, 28, 0x3b},
  {29, "SimMaptoModelGry", "Maptomodel", "Map a part to a simulation model", 0x0, 0x02, 29, 0x2a},
  {30, "AlignLeft", "Align", "Align objects", 0x2000000, 0x01, 30, 0x3a},
  {31, "Arc", "Arc", "Draw an arc", 0x800a, 0x1b, 31, 0x1a},
  {32, nullptr, "Assign", "Assign commands to keys", 0x0, 0x3f, 32, 0x09},
  {33, "Attribute", "Attribute", "Define attributes", 0xe1008, 0x23, 33, 0x3a},
  {34, "Auto", "Auto", "Start the autorouter", 0x0, 0x01, 34, 0x1b},
  {35, nullptr, "Board", "Create a board from the schematic", 0x0, 0x02, 35, 0x32},
  {36, "Bus", "Bus", "Draw buses", 0x114000, 0x02, 36, 0x12},
  {37, "BusBreakout", "Breakoutbus", "Break out a bus", 0x0, 0x02, 37, 0x12},
  {38, nullptr, "Breakoutsel", "Break out the selected nets", 0x0, 0x02, 38, 0x12},
  {39, nullptr, "Breakoutsng", "Break out a single net", 0x0, 0x02, 39, 0x12},
  {40, "BusFromSel", "Busfromsel", "Create a bus from the selected nets", 0x0, 0x02, 40, 0x12},
  {41, "Change", "Change", "Change parameters", 0x0, 0x3b, 41, 0x5a},
  {42, "Circle", "Circle", "Draw a circle", 0x8008, 0x1b, 42, 0x1a},
  {43, nullptr, "Class", "Define net classes", 0x0, 0x03, 43, 0x31},
  {44, nullptr, "Close", "Close the drawing", 0x0, 0x3f, 44, 0x02},
  {45, "Connect", "Connect", "Connect pins and pads", 0x0, 0x20, 45, 0x1a},
  {46, "Copy", "Copy", "Copy objects", 0xe0000, 0x3b, 46, 0x62},
  {47, "Cut", "Cut", "Copy group to clipboard", 0x0, 0x1b, 47, 0x51},
  {48, "Delete", "Delete", "Delete objects", 0x0, 0x3b, 48, 0x72},
  {49, nullptr, "Description", "Edit the description", 0x0, 0x3b, 49, 0x0a},
  {50, "Dimension", "Dimension", "Draw a dimension", 0x800008, 0x1b, 50, 0x3a},
  {51, "Display", "Display", "Display and hide layers", 0x0, 0x3f, 51, 0x09},
  {52, "Drc", "Drc", "Check the design rules", 0x0, 0x01, 52, 0x19},
  {53, "Edit", "Edit", "Edit a drawing", 0x0, 0x3f, 53, 0x2a},
  {54, "PersistentGroupEdit", "Editgroup", "Edit a persistent group", 0x0, 0x02, 54, 0x0a},
  {55, "Erc", "Erc", "Check the electrical rules", 0x0, 0x03, 55, 0x11},
  {56, "Errors", "Errors", "Show the error list", 0x0, 0x03, 56, 0x11},
  {57, nullptr, "Export", "Export data", 0x0, 0x3f, 57, 0x09},
  {58, "Fanout", "Fanout", "Fan out a device or signal", 0x800a008, 0x01, 58, 0x1a},
  {59, "Filter", "Filter", "Filter the selection", 0x0, 0x03, 59, 0x12},
  {60, "Frame", "Frame", "Draw a drawing frame", 0x200008, 0x1b, 60, 0x1a},
  {61, "Gateswap", "Gateswap", "Swap equivalent gates", 0x0, 0x02, 61, 0x32},
  {62, nullptr, "Exportstep", "Export a 3D model", 0x0, 0x01, 62, 0x08},
  {63, "Grid", "Grid", "Define the grid", 0x0, 0x3f, 63, 0x09},
  {64, "Group", "Group", "Define a group", 0x0, 0x3b, 64, 0x13},
  {65, "Help", "Help", "Show help", 0x0, 0x3f, 65, 0x01},
  {66, "Hole", "Hole", "Add a hole", 0x4, 0x11, 66, 0x16},
  {67, "Info", "Info", "Show object information", 0x0, 0x3b, 67, 0x11},
  {68, "Invoke", "Invoke", "Invoke a gate", 0xe0000, 0x02, 68, 0x32},
  {69, "Junction", "Junction", "Place a junction", 0x0, 0x02, 69, 0x36},
  {70, "Label", "Label", "Label a bus or net", 0x4e1008, 0x02, 70, 0x1a},
  {71, nullptr, "Launch", "Launch a tool", 0x0, 0x24, 71, 0x08},
  {72, nullptr, "Layer", "Change the layer", 0x0, 0x3f, 72, 0x09},
  {73, "Wire", "Line", "Draw lines", 0x11c008, 0x1b, 73, 0x3a},
  {74, "Lock", "Lock", "Lock the position of a part", 0x0, 0x11, 74, 0x52},
  {75, "SimAddModelGry", "Addmodel", "Add a simulation model", 0x0, 0x22, 75, 0x2a},
  {76, "Package3d", "Edit3d", "Edit a 3D package", 0x0, 0x03, 76, 0x01},
  {77, nullptr, "Custom3d", "Set a custom 3D model", 0x0, 0x03, 77, 0x01},
  {78, nullptr, "Overrideremove", "Remove a 3D model override", 0x0, 0x03, 78, 0x01},
  {79, "Mark", "Mark", "Set the mark", 0x0, 0x3b, 79, 0x01},
  {80, "Meander", "Meander", "Tune the length of a signal", 0x0, 0x01, 80, 0x12},
  {81, nullptr, "Menu", "Configure the text menu", 0x0, 0x3f, 81, 0x01},
  {82, nullptr, "Manufacturing", "Show the manufacturing view", 0x0, 0x01, 82, 0x00},
  {83, "Mirror", "Mirror", "Mirror objects", 0x0, 0x1b, 83, 0x72},
  {84, "MiterStraight", "Miter", "Miter the corners of wires", 0x100000, 0x1b, 84, 0x12},
  {85, "Module", "Module", "Add a module", 0x1, 0x02, 85, 0x3b},
  {86, "Move", "Move", "Move an object", 0x800e0000, 0x3b, 86, 0x72},
  {87, "Name", "Name", "Name an object", 0x0, 0x3b, 87, 0x32},
  {88, "Net", "Net", "Draw nets", 0x114030, 0x02, 88, 0x32},
  {89, "NetPinBreakout", "Netbreakout", "Break out the pins of a net", 0x20, 0x02, 89, 0x33},
  {90, "PersistentGroupNew", "Newgroup", "Create a persistent group", 0x0, 0x02, 90, 0x0a},
  {91, nullptr, "Open", "Open a drawing", 0x0, 0x3f, 91, 0x0a},
  {92, "Optimize", "Optimize", "Join wire segments which lie in a straight line", 0x0, 0x1f, 92, 0x13},
  {93, "Package", "Package", "Define the package of a device", 0x0, 0x20, 93, 0x1a},
  {94, "Pad", "Pad", "Add a pad", 0x80040, 0x10, 94, 0x56},
  {95, "PadArray", "Padarray", "Add an array of pads", 0x80040, 0x10, 95, 0x56},
  {96, "Paintroller", "Paintroller", "Copy properties to other objects", 0x0, 0x3b, 96, 0x1a},
  {97, "Paste", "Paste", "Paste from the clipboard", 0xe0000, 0x1b, 97, 0x12},
  {98, "Pattern", "Pattern", "Place a pattern", 0x0, 0x3b, 98, 0x2a},
  {99, "Pin", "Pin", "Add a pin", 0x80, 0x08, 99, 0x16},
  {100, "PlacePins", "Pinarray", "Add an array of pins", 0x80, 0x08, 100, 0x16},
  {101, nullptr, "Pinbreakout", "Break out pins", 0x0, 0x08, 101, 0x16},
  {102, "Pinswap", "Pinswap", "Swap equivalent pins", 0x0, 0x03, 102, 0x32},
  {103, nullptr, "Pintobus", "Connect pins to a bus", 0x0, 0x08, 103, 0x16},
  {104, "Polygon", "Polygon", "Draw a polygon", 0x10c108, 0x1b, 104, 0x1a},
  {105, "Polygon", "Polygonize", "Turn closed set of wires into polygon", 0x0, 0x1b, 105, 0x52},
  {106, "Polygon", "PolygonizeCopy", "Copy closed set of wires into polygon", 0x0, 0x1b, 106, 0x52},
  {107, "Polygon", "PolygonizeReplace", "Convert closed set of wires into polygon", 0x0, 0x1b, 107, 0x52},
  {108, "Port", "Port", "Add a port", 0x1000000, 0x02, 108, 0x3a},
  {109, "Prefix", "Prefix", "Define the name prefix of a device", 0x0, 0x20, 109, 0x1a},
  {110, "Print", "Print", "Print the drawing", 0x0, 0x3b, 110, 0x19},
  {111, nullptr, "Norvexteam", "Publish files to Norvex Team.", 0x0, 0x01, 111, 0x0b},
  {112, "QuickRouteAirwire", "Qrouteairwire", "Route an airwire quickly", 0xa008, 0x01, 112, 0x1a},
  {113, "QuickRouteSignal", "Qroutesignal", "Route a signal quickly", 0x8008, 0x01, 113, 0x1a},
  {114, "QuickRouteMultiAirwire", "Qroutemulti", "Route several airwires quickly", 0x8008, 0x01, 114, 0x1a},
  {115, "QuickRouteSmooth", "Qroutesmooth", "Smooth routed wires", 0x8, 0x01, 115, 0x1a},
  {116, nullptr, "Quit", "Leave the program", 0x0, 0x3f, 116, 0x02},
  {117, "Ratsnest", "Ratsnest", "Calculate the airwires", 0x0, 0x01, 117, 0x13},
  {118, "Rect", "Rect", "Draw a rectangle", 0x8, 0x1b, 118, 0x1a},
  {119, "Redo", "Redo", "Redo the last undone step", 0x0, 0x3b, 119, 0x33},
  {120, nullptr, "Remove", "Remove a library asset", 0x0, 0x3c, 120, 0x2a},
  {121, "DeleteSpice", "Removemodel", "Remove a simulation model", 0x0, 0x22, 121, 0x2a},
  {122, nullptr, "Rename", "Rename a library asset", 0x0, 0x3c, 122, 0x0a},
  {123, "Replace", "Replace", "Replace a part", 0x200, 0x03, 123, 0x3a},
  {124, "Smash", "Reposition", "Separate name/value from part", 0x40000000, 0x03, 124, 0x52},
  {125, "Reroute", "Reroute", "Reroute a connection", 0x8, 0x01, 125, 0x1a},
  {126, "Ripup", "Ripup", "Rip up routed wires", 0x20000000, 0x01, 126, 0x52},
  {127, "Rotate", "Rotate", "Rotate objects", 0xe0000, 0x1b, 127, 0x72},
  {128, "Route", "Route", "Route a connection", 0x10e008, 0x01, 128, 0x1a},
  {129, "DifferentialPairRoute", "Routediff", "Route a differential pair", 0x10e008, 0x01, 129, 0x1a},
  {130, "MultiWireRoute", "Routemulti", "Route several connections", 0x10e008, 0x01, 130, 0x1a},
  {131, "Run", "Run", "Run a user-language program", 0x0, 0x3f, 131, 0x0a},
  {132, "Script", "Script", "Execute a script", 0x0, 0x3f, 132, 0x0a},
  {133, nullptr, "Set", "Change the settings", 0x0, 0x3f, 133, 0x09},
  {134, "Show", "Show", "Highlight objects", 0x0, 0x3b, 134, 0x11},
  {135, "Signal", "Signal", "Define a signal", 0x10, 0x01, 135, 0x12},
  {136, "SimSimulateGry", "Simulation", "Simulate the circuit", 0x0, 0x02, 136, 0x10},
  {137, "SimOperatingPointAnalysisGry", "Simoptoggle", "Show the operating point", 0x0, 0x02, 137, 0x10},
  {138, "Slice", "Slice", "Cut wires in two", 0x4008000, 0x03, 138, 0x52},
  {139, "Smash", "Smash", "Separate name/value from part", 0x40000000, 0x03, 139, 0x52},
  {140, "Smd", "Smd", "Add an SMD pad", 0x80c08, 0x10, 140, 0x1e},
  {141, "SmdArray", "Smdarray", "Add an array of SMD pads", 0x0, 0x10, 141, 0x16},
  {142, nullptr, "Snake", "Play Snake", 0x0, 0x01, 142, 0x00},
  {143, "SimSourceDigital", "Dsourcesetup", "Set up a digital source", 0x0, 0x02, 143, 0x2a},
  {144, "SimSourceAnalog", "Sourcesetup", "Set up an analog source", 0x0, 0x02, 144, 0x2a},
  {145, "Split", "Split", "Bend a wire", 0x104000, 0x1b, 145, 0x12},
  {146, nullptr, "Norvexsync", "Synchronise a board with a Norvex PCB", 0x0, 0x01, 146, 0x0b},
  {147, nullptr, "Norvex", "Synchronise a board with a Norvex PCB", 0x0, 0x01, 147, 0x0b},
  {148, nullptr, "Technology", "Define the technologies of a device", 0x0, 0x20, 148, 0x1a},
  {149, "Text", "Text", "Add a text", 0xe1008, 0x1b, 149, 0x1e},
  {150, "Undo", "Undo", "Undo the last step", 0x0, 0x3b, 150, 0x33},
  {151, "PersistentGroupUngroup", "Ungroup", "Dissolve a persistent group", 0x0, 0x02, 151, 0x0a},
  {152, nullptr, "Update", "Update parts from the libraries", 0x0, 0x03, 152, 0x2b},
  {153, "Use", "Use", "Mark libraries for use", 0x0, 0x03, 153, 0x0b},
  {154, "Value", "Value", "Set the value of a part", 0x0, 0x23, 154, 0x3a},
  {155, nullptr, "Variant", "Define assembly variants", 0x0, 0x03, 155, 0x3a},
  {156, "Via", "Via", "Add a via", 0x2000, 0x01, 156, 0x16},
  {157, "SimVoltageProbeGry", "Vprobe", "Place a voltage probe", 0x4e1008, 0x02, 157, 0x1a},
  {158, "SimVoltagePhaseProbeGry", "Vpprobe", "Place a voltage phase probe", 0x4e1008, 0x02, 158, 0x1a},
  {159, nullptr, "Window", "Zoom and scroll the view", 0x0, 0x3b, 159, 0x11},
  {160, "Wire", "Wire", "Draw lines", 0x11c008, 0x1b, 160, 0x3a},
  {161, nullptr, "Write", "Save drawing", 0x0, 0x3f, 161, 0x0b},
  {0, nullptr, nullptr, nullptr, 0, 0, 0, 0},
};

QString tCommandTableEntry::GetDescription() const
{
  return description ? TranslateInContext(kContext, description) : QString();
}

const tCommandTableEntry* FindCommand(const QByteArray& word)
{
  const int length = word.size();
  if (length == 0 || length > COMMAND_KEY_MAX_LENGTH)
    return nullptr;
  char key[COMMAND_KEY_MAX_LENGTH + 1];
  for (int i = 0; i < length; ++i)
  {
    const char c = word.at(i);
    // Case mapping of plain ASCII letters only, byte by byte.
    if (i == 0)
      key[i] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    else
      key[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
  key[length] = '\0';
  for (const tCommandTableEntry* row = CommandTable; row->code != 0; ++row)
    if (std::strncmp(row->name, key, size_t(length)) == 0)
      return row;
  return nullptr;
}

const tCommandTableEntry* CommandEntryIn(const tCommandTableEntry* table, int code)
{
  int index;
  if (code == CMD_EXECUTE)
    index = 0;
  else if (code >= CMD_FIRST_CODE && code <= CMD_LAST_CODE)
    index = code - (CMD_FIRST_CODE - 1);
  else
    return nullptr;
  const tCommandTableEntry* row = &table[index];
  if (row->code != code)
    FatalError(QString("Command code table error: (index: %1, cmdCode: %2 expected: %3)!\n")
                   .arg(index)
                   .arg(row->code)
                   .arg(code));
  return row;
}

const tCommandTableEntry* CommandEntry(int code) { return CommandEntryIn(CommandTable, code); }

int CommandCode(const QString& word)
{
  const tCommandTableEntry* row = FindCommand(word.toLatin1());
  return row ? row->code : 0;
}

QString GetCommandName(int code)
{
  const tCommandTableEntry* row = CommandEntry(code);
  return row ? QString::fromLatin1(row->name) : QString();
}

QString GetCommandDescription(int code)
{
  const tCommandTableEntry* row = CommandEntry(code);
  return row ? row->GetDescription() : QString();
}

uint32_t GetCommandHelpTopic(int code)
{
  const tCommandTableEntry* row = CommandEntry(code);
  return row ? row->helpTopic : 0;
}

QString GetCommandIconName(int code)
{
  const tCommandTableEntry* row = CommandEntry(code);
  return row && row->icon ? QString::fromLatin1(row->icon) : QString();
}

void SetCommandProperties(int code, uint16_t properties)
{
  if (const tCommandTableEntry* row = CommandEntry(code))
    CommandTable[row - CommandTable].properties = properties;
}

QStringList GetEditorKindNames(uint16_t editorMask)
{
  static const char* const names[] = {"Board", "Schematic", "Library", "Symbol", "Footprint", "Device"};
  QStringList result;
  for (int bit = 0; bit < 6; ++bit)
    if (editorMask & (1u << bit))
      result << QString::fromLatin1(names[bit]);
  return result;
}
