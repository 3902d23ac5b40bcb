#include "coreobjects.h"

#include "units.h"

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
