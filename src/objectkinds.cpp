#include "objectkinds.h"

#include "o_any.h"
#include "o_queryfilter.h"

namespace
{
// Icon files by kind code 0..36; null where a kind has no icon.
const char* const kIconFiles[OBJTYPE_NONE + 1] = {
  "Signal.svg",             // 0 airwire
  "Attribute.svg",          // 1
  nullptr,                  // 2 board
  "Bus.svg",                // 3
  "Bus.svg",                // 4 bus wire
  "Circle.svg",             // 5
  "Dimension.svg",          // 6
  nullptr,                  // 7 drawing
  "Package.svg",            // 8 board element
  "Frame.svg",              // 9
  "OpenSym.svg",            // 10 gate
  "PersistentGroup.svg",    // 11
  "Hole.svg",               // 12
  "OpenSym.svg",            // 13 gate instance
  "Junction.svg",           // 14
  "Label.svg",              // 15
  "Wire.svg",               // 16 line
  "Module.svg",             // 17 module instance
  nullptr,                  // 18 module
  "Route.svg",              // 19 net
  nullptr,                  // 20 net class
  "Pad.svg",                // 21
  "OpenSym.svg",            // 22 part
  "Pin.svg",                // 23
  "Port.svg",               // 24
  "Polygon.svg",            // 25
  "Polygon.svg",            // 26 polygon edge
  "SimCurrentProbe.svg",    // 27 probe
  "Rect.svg",               // 28
  nullptr,                  // 29 schematic
  nullptr,                  // 30 sheet
  "Signal.svg",             // 31
  "Smd.svg",                // 32
  "Text.svg",               // 33
  "Via.svg",                // 34
  "Route.svg",              // 35 wire
  nullptr,                  // 36 none
};

int FindType(const QString& text, bool compact)
{
  for (int type = 0; type < OBJTYPE_NONE; ++type)
  {
    QString name = GetObjectTypeName(type);
    if (compact)
      name.remove(QLatin1Char(' '));
    if (name.compare(text, Qt::CaseInsensitive) == 0)
      return type;
  }
  return OBJTYPE_NONE;
}
}  // namespace

const char* GetObjectTypeIconFile(int type)
{
  if (type < 0 || type > OBJTYPE_NONE)
    return nullptr;
  return kIconFiles[type];
}

int GetObjectTypeFromName(const QString& text)
{
  return FindType(text, false);
}

int GetObjectTypeFromCompactName(const QString& text)
{
  return FindType(text, true);
}
