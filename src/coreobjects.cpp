#include "coreobjects.h"

#include "nametable.h"
#include "units.h"

namespace
{
cNameTable s_BoardSignalNames("S$");
cNameTable s_BoardElementNames("E$");
cNameTable s_PadNames("P$");
cNameTable s_PinNames("P$");
cNameTable s_GateNames("G$");
cNameTable s_PartNames("U$");
cNameTable s_NetNames("N$");
cNameTable s_BusNames("B$");

cNameTable* const s_AllGenerators[NAME_SLOT_COUNT] = {&s_BoardSignalNames, &s_BoardElementNames, &s_PadNames,
                                                      &s_PinNames,         &s_GateNames,         &s_PartNames,
                                                      &s_NetNames,         &s_BusNames};
}  // namespace

// Addresses only: set before start-up, not by code.
cNameTable* NameGenerators[NAME_SLOT_COUNT] = {&s_BoardSignalNames, &s_BoardElementNames, &s_PadNames, &s_PinNames,
                                               &s_GateNames,        &s_PartNames,         &s_NetNames,  &s_BusNames};

cNameTable& NameGenerator(eNameGeneratorSlot slot)
{
  return *NameGenerators[slot];
}

void UseSchematicNamesForBoard(bool consistent)
{
  NameGenerators[NAME_SLOT_BOARD_SIGNALS] = consistent ? &s_NetNames : &s_BoardSignalNames;
  NameGenerators[NAME_SLOT_BOARD_ELEMENTS] = consistent ? &s_PartNames : &s_BoardElementNames;
}

void ResetNameGenerators(bool clearCache)
{
  for (cNameTable* table : s_AllGenerators)
    table->Reset(clearCache);
}

const QStringList& UnitNames()
{
  static const QStringList names = [] {
    QStringList list;
    for (int unit = 0; unit < 4; ++unit)
      list << QString::fromLatin1(UnitName(unit));
    return list;
  }();
  return names;
}

const QTransform& QuarterTurnLeft()
{
  static const QTransform t(0, -1, 1, 0, 0, 0);
  return t;
}

const QTransform& HalfTurn()
{
  static const QTransform t(-1, 0, 0, -1, 0, 0);
  return t;
}

const QTransform& QuarterTurnRight()
{
  static const QTransform t(0, 1, -1, 0, 0, 0);
  return t;
}

const cBitSet& OriginLayers()
{
  static const cBitSet set{23, 24, cBitSet::BSE};
  return set;
}

const cBitSet& InspectorPropertySet()
{
  static const cBitSet set{78, 79, 80, 83, 86, 87, 90, 93, 98, 101, 103, cBitSet::BSR, 108, cBitSet::BSE};
  return set;
}

const cBitSet& ConverterBoardLayers()
{
  static const cBitSet set{1, cBitSet::BSR, 80, cBitSet::BSE};
  return set;
}

const cBitSet& ConverterCopperLayers()
{
  static const cBitSet set{1, cBitSet::BSR, 16, cBitSet::BSE};
  return set;
}

const cBitSet& ConverterSchematicLayers()
{
  static const cBitSet set{88, cBitSet::BSR, 99, cBitSet::BSE};
  return set;
}

QString LibraryObjectName(const QString& shownText, const QString& extension)
{
  QString name = shownText;
  name.remove(QLatin1String(DeviceSetMarker));
  return name + extension;
}

const QVector<QPair<int, int>>& RoutingDirectionPairs()
{
  static const QVector<QPair<int, int>> pairs{{0, 1}, {2, 3}, {4, 5}, {6, 7}};
  return pairs;
}

bool IsRoutingDirectionPair(int a, int b)
{
  for (const QPair<int, int>& p : RoutingDirectionPairs())
    if ((p.first == a && p.second == b) || (p.first == b && p.second == a))
      return true;
  return false;
}
