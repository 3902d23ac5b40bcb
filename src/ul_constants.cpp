#include "ul_constants.h"

#include "directories.h"
#include "messages.h"
#include "paths.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdlib>
#include <cstring>

tUlIntConstant UlIntConstants[UL_INT_CONSTANT_COUNT + 1] = {
    {"TALVO_VERSION", TalvoVersionMajor},
    {"TALVO_RELEASE", TalvoVersionMinor},
    {"EXIT_SUCCESS", 0},
    {"EXIT_FAILURE", -1},
    {"INT_MAX", 2147483647},
    {"INT_MIN", INT32_MIN},
    {"ALIGN_BOTTOM_LEFT", 0},
    {"ALIGN_BOTTOM_CENTER", 1},
    {"ALIGN_BOTTOM_RIGHT", 2},
    {"ALIGN_CENTER_LEFT", 3},
    {"ALIGN_CENTER", 4},
    {"ALIGN_CENTER_RIGHT", 5},
    {"ALIGN_TOP_LEFT", 6},
    {"ALIGN_TOP_CENTER", 7},
    {"ALIGN_TOP_RIGHT", 8},
    {"ALWAYS_VECTOR_FONT_GUI", 2},
    {"ALWAYS_VECTOR_FONT_PERSISTENT", 1},
    {"ATTRIBUTE_DISPLAY_FLAG_OFF", 0},
    {"ATTRIBUTE_DISPLAY_FLAG_NAME", 2},
    {"ATTRIBUTE_DISPLAY_FLAG_VALUE", 1},
    {"BUS_NAME_LENGTH", 20},
    {"CAP_FLAT", 0},
    {"CAP_ROUND", 1},
    {"CONTACT_NAME_LENGTH", 8},
    {"CONTACT_ROUTE_ALL", 0},
    {"CONTACT_ROUTE_ANY", 1},
    {"DEVICE_NAME_LENGTH", 10},
    {"DEVICE_PREFIX_LENGTH", 3},
    {"DIMENSION_PARALLEL", 0},
    {"DIMENSION_HORIZONTAL", 1},
    {"DIMENSION_VERTICAL", 2},
    {"DIMENSION_RADIUS", 3},
    {"DIMENSION_DIAMETER", 4},
    {"DIMENSION_ANGLE", 5},
    {"DIMENSION_LEADER", 6},
    {"ELEMENT_NAME_LENGTH", 8},
    {"ELEMENT_VALUE_LENGTH", 14},
    {"ERROR_STATE_ACTIVE", 0},
    {"ERROR_STATE_PROCESSED", 1},
    {"ERROR_STATE_APPROVED", 2},
    {"ERROR_TYPE_NONE", 0},
    {"ERROR_TYPE_WARNING", 1},
    {"ERROR_TYPE_ERROR", 2},
    {"ERROR_TYPE_CONSISTENCY", 3},
    {"FONT_VECTOR", 0},
    {"FONT_PROPORTIONAL", 1},
    {"FONT_FIXED", 2},
    {"FRAME_BORDER_BOTTOM", 1},
    {"FRAME_BORDER_RIGHT", 2},
    {"FRAME_BORDER_TOP", 4},
    {"FRAME_BORDER_LEFT", 8},
    {"GATE_ADDLEVEL_MUST", 0},
    {"GATE_ADDLEVEL_CAN", 1},
    {"GATE_ADDLEVEL_NEXT", 2},
    {"GATE_ADDLEVEL_REQUEST", 3},
    {"GATE_ADDLEVEL_ALWAYS", 4},
    {"GATE_NAME_LENGTH", 8},
    {"GRID_UNIT_MIC", 0},
    {"GRID_UNIT_MM", 1},
    {"GRID_UNIT_MIL", 2},
    {"GRID_UNIT_INCH", 3},
    {"INSTANCE_NAME_LENGTH", 16},
    {"LAYER_NAME_LENGTH", 9},
    {"LAYER_TOP", 1},
    {"LAYER_BOTTOM", 16},
    {"LAYER_PADS", 17},
    {"LAYER_VIAS", 18},
    {"LAYER_UNROUTED", 19},
    {"LAYER_DIMENSION", 20},
    {"LAYER_TPLACE", 21},
    {"LAYER_BPLACE", 22},
    {"LAYER_TORIGINS", 23},
    {"LAYER_BORIGINS", 24},
    {"LAYER_TNAMES", 25},
    {"LAYER_BNAMES", 26},
    {"LAYER_TVALUES", 27},
    {"LAYER_BVALUES", 28},
    {"LAYER_TSTOP", 29},
    {"LAYER_BSTOP", 30},
    {"LAYER_TCREAM", 31},
    {"LAYER_BCREAM", 32},
    {"LAYER_TFINISH", 33},
    {"LAYER_BFINISH", 34},
    {"LAYER_TGLUE", 35},
    {"LAYER_BGLUE", 36},
    {"LAYER_TTEST", 37},
    {"LAYER_BTEST", 38},
    {"LAYER_TKEEPOUT", 39},
    {"LAYER_BKEEPOUT", 40},
    {"LAYER_TRESTRICT", 41},
    {"LAYER_BRESTRICT", 42},
    {"LAYER_VRESTRICT", 43},
    {"LAYER_DRILLS", 44},
    {"LAYER_HOLES", 45},
    {"LAYER_MILLING", 46},
    {"LAYER_MEASURES", 47},
    {"LAYER_DOCUMENT", 48},
    {"LAYER_REFERENCE", 49},
    {"LAYER_TDOCU", 51},
    {"LAYER_BDOCU", 52},
    {"LAYER_NETS", 91},
    {"LAYER_BUSSES", 92},
    {"LAYER_PINS", 93},
    {"LAYER_SYMBOLS", 94},
    {"LAYER_NAMES", 95},
    {"LAYER_VALUES", 96},
    {"LAYER_INFO", 97},
    {"LAYER_GUIDE", 98},
    {"LAYER_USER", 100},
    {"LIBRARY_NAME_LENGTH", 8},
    {"MODULE_BORDER_BOTTOM", 0},
    {"MODULE_BORDER_RIGHT", 1},
    {"MODULE_BORDER_TOP", 2},
    {"MODULE_BORDER_LEFT", 3},
    {"NET_NAME_LENGTH", 8},
    {"PACKAGE_NAME_LENGTH", 8},
    {"PAD_FLAG_FIRST", 8},
    {"PAD_FLAG_STOP", 1},
    {"PAD_FLAG_THERMALS", 4},
    {"PAD_SHAPE_SQUARE", 0},
    {"PAD_SHAPE_ROUND", 1},
    {"PAD_SHAPE_OCTAGON", 2},
    {"PAD_SHAPE_LONG", 3},
    {"PAD_SHAPE_OFFSET", 4},
    {"PAD_SHAPE_ANNULUS", 5},
    {"PAD_SHAPE_THERMAL", 6},
    {"PAD_NAME_LENGTH", 8},
    {"PALETTE_TYPES", 3},
    {"PALETTE_BLACK", 0},
    {"PALETTE_WHITE", 1},
    {"PALETTE_COLORED", 2},
    {"PALETTE_ENTRIES", 64},
    {"PART_NAME_LENGTH", 8},
    {"PART_VALUE_LENGTH", 14},
    {"PIN_DIRECTION_NC", 0},
    {"PIN_DIRECTION_IN", 1},
    {"PIN_DIRECTION_OUT", 2},
    {"PIN_DIRECTION_IO", 3},
    {"PIN_DIRECTION_OC", 4},
    {"PIN_DIRECTION_PWR", 5},
    {"PIN_DIRECTION_PAS", 6},
    {"PIN_DIRECTION_HIZ", 7},
    {"PIN_DIRECTION_SUP", 8},
    {"PIN_FUNCTION_FLAG_NONE", 0},
    {"PIN_FUNCTION_FLAG_DOT", 1},
    {"PIN_FUNCTION_FLAG_CLK", 2},
    {"PIN_LENGTH_POINT", 0},
    {"PIN_LENGTH_SHORT", 1},
    {"PIN_LENGTH_MIDDLE", 2},
    {"PIN_LENGTH_LONG", 3},
    {"PIN_NAME_LENGTH", 10},
    {"PIN_VISIBLE_FLAG_OFF", 0},
    {"PIN_VISIBLE_FLAG_PAD", 1},
    {"PIN_VISIBLE_FLAG_PIN", 2},
    {"POLYGON_POUR_SOLID", 0},
    {"POLYGON_POUR_HATCH", 1},
    {"POLYGON_POUR_CUTOUT", 2},
    {"PORT_NAME_LENGTH", 14},
    {"SIGNAL_NAME_LENGTH", 8},
    {"SMD_FLAG_CREAM", 2},
    {"SMD_FLAG_STOP", 1},
    {"SMD_FLAG_THERMALS", 4},
    {"SMD_NAME_LENGTH", 8},
    {"SYMBOL_NAME_LENGTH", 8},
    {"VERTICAL_TEXT_UP", 0},
    {"VERTICAL_TEXT_DOWN", 1},
    {"VIA_FLAG_STOP", 1},
    {"VIA_SHAPE_SQUARE", 0},
    {"VIA_SHAPE_ROUND", 1},
    {"VIA_SHAPE_OCTAGON", 2},
    {"VIA_SHAPE_ANNULUS", 5},
    {"VIA_SHAPE_THERMAL", 6},
    {"WIRE_STYLE_CONTINUOUS", 0},
    {"WIRE_STYLE_LONGDASH", 1},
    {"WIRE_STYLE_SHORTDASH", 2},
    {"WIRE_STYLE_DASHDOT", 3},
    {nullptr, 0},
};

namespace
{
char* CopyText(const QByteArray& text)
{
  char* copy = static_cast<char*>(std::malloc(size_t(text.size()) + 1));
  if (copy)
    std::memcpy(copy, text.constData(), size_t(text.size()) + 1);
  return copy;
}

char s_EndValue[] = "";

// Owns the heap texts of the string rows.
struct tUlStringTable
{
  tUlStringConstant rows[UL_STRING_CONSTANT_COUNT + 1] = {
      {"TALVO_SIGNATURE", nullptr}, {"TALVO_PATH", nullptr}, {"TALVO_DIR", nullptr}, {"TALVO_HOME", nullptr},
      {"OS_SIGNATURE", nullptr},    {"talvo_tpj", nullptr},  {nullptr, s_EndValue},
  };

  tUlStringTable() { rows[0].value = CopyText(FormatVersionBanner().toLatin1()); }
  ~tUlStringTable()
  {
    for (int i = 0; i < UL_STRING_CONSTANT_COUNT; ++i)
      std::free(rows[i].value);
  }
  tUlStringTable(const tUlStringTable&) = delete;
  tUlStringTable& operator=(const tUlStringTable&) = delete;

  void SetOnce(int row, const QByteArray& text)
  {
    if (!rows[row].value)
      rows[row].value = CopyText(text);
  }
};

tUlStringTable& StringTable()
{
  static tUlStringTable table;
  return table;
}

// Built before the entry function runs.
const bool s_StringTableBuilt = (StringTable(), true);

QString ProgramFilePath()
{
  if (QCoreApplication::instance())
    return QCoreApplication::applicationFilePath();
  return ProgramDirForPaths() + QLatin1Char('/') + ProgramNameForPaths();
}
}  // namespace

tUlStringConstant* UlStringConstants()
{
  return StringTable().rows;
}

void CompleteUlStringConstants()
{
  tUlStringTable& table = StringTable();
  tUlStringConstant& tpj = table.rows[5];
  std::free(tpj.value);
  const QString projectDir = GetProjectDir();
  tpj.value = CopyText(projectDir.isEmpty() ? QByteArray() : QFile::encodeName(projectDir + QLatin1String("/talvo.tpj")));
  table.SetOnce(1, QFile::encodeName(ProgramFilePath()));
  table.SetOnce(2, QFile::encodeName(ProgramDirForPaths()));
  table.SetOnce(3, QFile::encodeName(HomeDirForPaths()));
  table.SetOnce(4, GetOsName().toLatin1());
}

bool FindUlIntConstant(const char* name, int32_t* value)
{
  for (const tUlIntConstant* row = UlIntConstants; row->name; ++row)
  {
    if (std::strcmp(row->name, name) == 0)
    {
      if (value)
        *value = row->value;
      return true;
    }
  }
  return false;
}

const char* FindUlStringConstant(const char* name)
{
  for (const tUlStringConstant* row = UlStringConstants(); row->name; ++row)
    if (std::strcmp(row->name, name) == 0)
      return row->value;
  return nullptr;
}
