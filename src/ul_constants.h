// Built-in constants of the user language: the integer constants and the
// string constants that every user-language program may use without
// declaring them. The symbol table walks both tables from the first row to
// the end row (the first row without a name) each time it builds its table of
// built-in names; it refers to the rows' value cells, so the tables never
// move.
#pragma once

#include <cstdint>

struct tUlIntConstant
{
  const char* name;  // null in the end row
  int32_t value;
};

struct tUlStringConstant
{
  const char* name;  // null in the end row
  char* value;       // heap text owned by the table, or null (the end row: "")
};

constexpr int UL_INT_CONSTANT_COUNT = 176;
constexpr int UL_STRING_CONSTANT_COUNT = 6;

// The integer table: UL_INT_CONSTANT_COUNT rows and the end row.
extern tUlIntConstant UlIntConstants[UL_INT_CONSTANT_COUNT + 1];

// The string table: UL_STRING_CONSTANT_COUNT rows and the end row. The first
// row (TALVO_SIGNATURE) holds the program's banner from the start; the others
// are filled by CompleteUlStringConstants.
tUlStringConstant* UlStringConstants();

// Called each time the symbol table is built: recomputes talvo_tpj (the
// project folder's "talvo.tpj", empty when no project folder is set) and
// fills TALVO_PATH, TALVO_DIR, TALVO_HOME and OS_SIGNATURE while they have no
// value yet (they keep the value of the first build).
void CompleteUlStringConstants();

// The value of an integer constant by name (walks the table); false when the
// name is not a constant.
bool FindUlIntConstant(const char* name, int32_t* value);
// The value of a string constant by name; null when not a constant or not set.
const char* FindUlStringConstant(const char* name);
