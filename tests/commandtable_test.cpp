// The command table: its invariants, lookups by word and by code, and the
// row data the editors read.
#include "commandtable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
TEST(CommandTable, RowsHoldTheirCodesInOrderAndEndWithTheTerminator)
{
  EXPECT_EQ(CommandTable[0].code, 20);
  EXPECT_STREQ(CommandTable[0].name, ";");
  for (int row = 1; row < COMMAND_TABLE_ROWS; ++row)
  {
    EXPECT_EQ(CommandTable[row].code, 27 + row) << row;
    ASSERT_NE(CommandTable[row].name, nullptr) << row;
    ASSERT_NE(CommandTable[row].description, nullptr) << row;
    EXPECT_EQ(CommandEntry(27 + row), &CommandTable[row]);
  }
  EXPECT_EQ(CommandTable[COMMAND_TABLE_ROWS].code, 0);
  EXPECT_STREQ(CommandTable[COMMAND_TABLE_ROWS - 1].name, "Write");
}

TEST(CommandTable, CodesWithoutRowGiveNone)
{
  for (int code : {0, 19, 21, 22, 27, 162, 1000, -20})
  {
    EXPECT_EQ(CommandEntry(code), nullptr) << code;
    EXPECT_EQ(GetCommandName(code), QString()) << code;
    EXPECT_EQ(GetCommandDescription(code), QString()) << code;
    EXPECT_EQ(GetCommandHelpTopic(code), 0u) << code;
  }
}

struct tLookupCase
{
  const char* word;
  int code;  // 0: nothing found
};

TEST(CommandTable, WordLookupTakesTheFirstRowInTableOrder)
{
  const std::vector<tLookupCase> cases = {
      {"MOV", 86}, {"mov", 86}, {"Mov", 86}, {"mOVE", 86},
      {"M", 29},            // Maptomodel follows Add and precedes Meander, Menu, Move
      {"R", 117},           // Ratsnest
      {"N", 87},            // Name
      {"Polygon", 104},     // before Polygonize
      {"Polygonize", 105},
      {"PolygonizeCopy", 0},    // inner capital never matches the lower-cased key
      {"polygonizecopy", 0},
      {"PolygonizeReplace", 0}, // longer than the key
      {"Overrideremove", 78},   // 14 characters
      {"Overrideremovex", 0},   // 15 characters, looked up, no such word
      {"Route", 128},       // before Routediff
      {"Rout", 128},
      {"Ed", 53},           // Edit before Editgroup and Edit3d
      {"Edit3", 76},
      {"Exp", 57},          // Export before Exportstep
      {"Vp", 157},          // Vprobe precedes Vpprobe
      {"Vpp", 158},
      {"V", 154},           // Value
      {";", 20},
      {"", 0},
      {"xyz", 0},
      {"Move ", 0},
      {"Wire", 160},
  };
  for (const tLookupCase& c : cases)
  {
    EXPECT_EQ(CommandCode(QString::fromLatin1(c.word)), c.code) << c.word;
    const tCommandTableEntry* row = FindCommand(QByteArray(c.word));
    EXPECT_EQ(row ? row->code : 0, c.code) << c.word;
  }
}

TEST(CommandTable, WordsOfSixteenCharactersFindNothing)
{
  // The first fifteen characters would abbreviate Overrideremove.
  EXPECT_EQ(CommandCode("Overrideremove"), 78);
  EXPECT_EQ(CommandCode("Overrideremoveaa"), 0);
  EXPECT_EQ(FindCommand(QByteArray(40, 'a')), nullptr);
}

struct tRowCase
{
  int code;
  const char* name;
  const char* icon;  // null: no icon
  uint32_t controls;
  uint16_t mask;
  uint16_t properties;
};

TEST(CommandTable, RowsCarryTheirIconsControlsMasksAndProperties)
{
  const std::vector<tRowCase> cases = {
      {20, ";", nullptr, 0, 0x3F, 0},
      {28, "Add", "Add", 0xE0001, 0x23, 0x3B},
      {30, "Align", "AlignLeft", 0x2000000, 0x01, 0x3A},
      {32, "Assign", nullptr, 0, 0x3F, 0x09},
      {73, "Line", "Wire", 0x11C008, 0x1B, 0x3A},
      {76, "Edit3d", "Package3d", 0, 0x03, 0x01},
      {86, "Move", "Move", 0x800E0000, 0x3B, 0x72},
      {94, "Pad", "Pad", 0x80040, 0x10, 0x56},
      {106, "PolygonizeCopy", "Polygon", 0, 0x1B, 0x52},
      {126, "Ripup", "Ripup", 0x20000000, 0x01, 0x52},
      {140, "Smd", "Smd", 0x80C08, 0x10, 0x1E},
      {161, "Write", nullptr, 0, 0x3F, 0x0B},
  };
  for (const tRowCase& c : cases)
  {
    const tCommandTableEntry* row = CommandEntry(c.code);
    ASSERT_NE(row, nullptr) << c.code;
    EXPECT_STREQ(row->name, c.name) << c.code;
    EXPECT_EQ(GetCommandName(c.code), QString::fromLatin1(c.name));
    EXPECT_EQ(GetCommandIconName(c.code), QString::fromLatin1(c.icon)) << c.code;
    EXPECT_EQ(row->parameterControls, c.controls) << c.code;
    EXPECT_EQ(row->editorMask, c.mask) << c.code;
    EXPECT_EQ(row->properties, c.properties) << c.code;
  }
  EXPECT_EQ(GetCommandDescription(20), "Execute command");
  EXPECT_EQ(GetCommandDescription(CMD_MOVE), "Move an object");
  EXPECT_NE(GetCommandHelpTopic(CMD_MOVE), 0u);
}

TEST(CommandTable, NoRowShowsTheUnusedControlBit)
{
  for (const tCommandTableEntry* row = CommandTable; row->code != 0; ++row)
  {
    EXPECT_EQ(row->parameterControls & 0x10000000u, 0u) << row->name;
    EXPECT_NE(row->editorMask, 0) << row->name;
  }
}

TEST(CommandTable, ACommandRewritesThePropertiesOfItsRow)
{
  const uint16_t before = CommandEntry(CMD_RIPUP)->properties;
  SetCommandProperties(CMD_RIPUP, CMD_WORKS_ON_GROUPS);
  EXPECT_EQ(CommandEntry(CMD_RIPUP)->properties, CMD_WORKS_ON_GROUPS);
  SetCommandProperties(CMD_RIPUP, before);
  EXPECT_EQ(CommandEntry(CMD_RIPUP)->properties, before);
}

TEST(CommandTable, EditorKindNamesFollowTheMaskBits)
{
  EXPECT_EQ(GetEditorKindNames(0x11), QStringList({"Board", "Footprint"}));
  EXPECT_EQ(GetEditorKindNames(0x3F),
            QStringList({"Board", "Schematic", "Library", "Symbol", "Footprint", "Device"}));
  EXPECT_EQ(GetEditorKindNames(0), QStringList());
}

TEST(CommandTableDeathTest, ARowThatDoesNotHoldItsCodeIsFatal)
{
  std::vector<tCommandTableEntry> broken(CommandTable, CommandTable + COMMAND_TABLE_ROWS + 1);
  std::swap(broken[2], broken[3]);
  EXPECT_EXIT(CommandEntryIn(broken.data(), 30), ::testing::ExitedWithCode(1),
              "Command code table error: \\(index: 3, cmdCode: 29 expected: 30\\)!");
}
}  // namespace
