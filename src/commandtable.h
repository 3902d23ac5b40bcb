// The table of all commands of the command language and its lookups.
//
// Every command (typed word, menu and toolbar action, script, context menu)
// is one row of CommandTable. Row 0 is the statement end ";" (code 20); row
// i (1 to 134) holds code 27 + i, so the command codes run 28 to 161 in row
// order; a row with code 0 ends the table. A typed word finds the first row
// in table order whose command word it abbreviates: the order of the rows
// decides which command an abbreviation finds ("M" finds Maptomodel, "R"
// finds Ratsnest, "Polygon" finds Polygon before Polygonize).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

// Behaviour bits of a row.
enum eCommandProperty : uint16_t
{
  CMD_TRANSPARENT = 0x01,       // may start while another command runs and suspends it
  CMD_CANCEL_INTERRUPTED = 0x02,// an interrupted command's step is finished as cancelled
  CMD_KEEP_LAST_WIRE = 0x04,    // keeps the wire to continue from when its step is cancelled
  CMD_OPENS_DIALOG = 0x08,      // its menu entry text ends in "..."
  CMD_NEEDS_CONTENT = 0x10,     // refused with "%1: nothing to edit!" on an empty drawing
  CMD_NOT_WHILE_PARTNER_RUNS = 0x20, // refused while the partner drawing's window runs a command
  CMD_WORKS_ON_GROUPS = 0x40    // acts on the group
};

// Editor kinds of the editor mask.
enum eCommandEditorMask : uint16_t
{
  CMD_EDITOR_BOARD = 0x01,
  CMD_EDITOR_SCHEMATIC = 0x02,
  CMD_EDITOR_LIBRARY = 0x04,
  CMD_EDITOR_SYMBOL = 0x08,
  CMD_EDITOR_PACKAGE = 0x10,
  CMD_EDITOR_DEVICE = 0x20,
  CMD_EDITOR_ALL = 0x3F
};

// Codes that the code-aware parts of the program name.
constexpr int CMD_EXECUTE = 20;       // ";"
constexpr int CMD_FIRST_CODE = 28;    // Add
constexpr int CMD_LAST_CODE = 161;    // Write
constexpr int CMD_FANOUT = 58;
constexpr int CMD_GROUP = 64;
constexpr int CMD_LOCK = 74;
constexpr int CMD_MOVE = 86;
constexpr int CMD_NEWGROUP = 90;
constexpr int CMD_RIPUP = 126;
constexpr int CMD_UNGROUP = 151;
constexpr int COMMAND_TABLE_ROWS = 135;  // without the terminator

// The longest typed word that a lookup by word tries.
constexpr int COMMAND_KEY_MAX_LENGTH = 15;

// One row of the command table.
struct tCommandTableEntry
{
  int32_t code;              // command code; 0 only in the terminator row
  const char* icon;          // base name of the SVG icon file in bin/icons, or null
  const char* name;          // command word ("Add", "PolygonizeCopy")
  const char* description;   // English tooltip
  uint32_t parameterControls;// groups of the parameter toolbar shown while it runs
  uint16_t editorMask;       // eCommandEditorMask bits
  uint32_t helpTopic;        // help page of the command
  uint16_t properties;       // eCommandProperty bits

  // The description translated in the context "commands".
  QString GetDescription() const;
};

// The table: COMMAND_TABLE_ROWS rows and the terminator. Writable: a command
// may rewrite the property bits of its own row (SetCommandProperties).
extern tCommandTableEntry CommandTable[COMMAND_TABLE_ROWS + 1];

// The first row whose command word the word abbreviates (case does not count;
// words of more than COMMAND_KEY_MAX_LENGTH characters and the empty word
// find nothing), or null.
const tCommandTableEntry* FindCommand(const QByteArray& word);

// The row of a command code (20, 28 to 161), or null for any other code. A
// row that does not hold the code it stands for is a corrupt table, reported
// as a fatal error.
const tCommandTableEntry* CommandEntry(int code);

// The code of a command word or abbreviation (Latin-1), 0 when none.
int CommandCode(const QString& word);

// The command word of a code, empty when the code has no row.
QString GetCommandName(int code);
// The translated description of a code, empty when the code has no row.
QString GetCommandDescription(int code);
// The help topic of a code, 0 when the code has no row.
uint32_t GetCommandHelpTopic(int code);
// The icon file base name of a code, empty when the row has no icon or the
// code has no row.
QString GetCommandIconName(int code);

// Rewrites the property bits of a code's row (the row must exist).
void SetCommandProperties(int code, uint16_t properties);

// The editor names of a mask in bit order: "Board", "Schematic", "Library",
// "Symbol", "Footprint", "Device".
QStringList GetEditorKindNames(uint16_t editorMask);

// The row of a code in a given table, with the consistency check of
// CommandEntry (exposed so that the check can be exercised on a broken copy).
const tCommandTableEntry* CommandEntryIn(const tCommandTableEntry* table, int code);
