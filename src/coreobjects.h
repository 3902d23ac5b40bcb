// Process-wide objects and numeric constants of the design core: default
// grids, the generators of default object names, the unit names, the box of
// the valid coordinate range, rotation matrices and length constants.
#pragma once

#include "bitset.h"
#include "nametable.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QVector>

#include <cstdint>

// ---- Default grids ----

// The values a grid object takes: distances in their distance units; units
// are unit numbers (0 mic, 1 mm, 2 mil, 3 inch).
struct tGridDefaults
{
  double distance;
  uint8_t unitdist;
  uint8_t unit;
  const char* style;  // "lines"
  int multiple;
  bool display;
  double altdistance;
  uint8_t altunitdist;
  uint8_t altunit;
};

// 50 mil, alternative 5 mil, lines, not displayed.
constexpr tGridDefaults DefaultBoardGrid{50.0, 2, 2, "lines", 1, false, 5.0, 2, 2};
// 0.1 inch, alternative 0.01 inch, lines, not displayed.
constexpr tGridDefaults DefaultSchematicGrid{0.1, 3, 3, "lines", 1, false, 0.01, 3, 3};

// ---- Default name generators ----
// The program-wide name tables (NameGenerators, ResetNameGenerators,
// SelectBoardNameTables) live in nametable.h.

// ---- Units ----

// "mic", "mm", "mil", "inch" by unit number, copied from the unit table.
const QStringList& UnitNames();

// ---- Coordinates and geometry ----

constexpr int32_t CoordinateRangeLimit = 640000000;

struct tCoordinateBox
{
  int32_t x1, y1, x2, y2;
};
// The whole valid coordinate range: the start value of area calculations.
constexpr tCoordinateBox CoordinateRangeBox{-CoordinateRangeLimit, -CoordinateRangeLimit, CoordinateRangeLimit,
                                            CoordinateRangeLimit};

// (sqrt(2) - 1) / 2
constexpr double OctagonFactor = (1.41421356237309504880 - 1.0) / 2.0;

// Turns used to draw texts on screen.
const QTransform& QuarterTurnLeft();   // (0, -1, 1, 0, 0, 0)
const QTransform& HalfTurn();          // (-1, 0, 0, -1, 0, 0)
const QTransform& QuarterTurnRight();  // (0, 1, -1, 0, 0, 0)

// ---- Lengths (internal units) ----

constexpr int32_t PreviewLength1 = 81280;  // 0.254 mm
constexpr int32_t PreviewLength2 = 81280;  // 0.254 mm

constexpr int32_t SchematicGroupDefault1 = 65024;   // 0.2032 mm
constexpr int32_t SchematicGroupDefault2 = 568960;  // 1.778 mm
constexpr int SchematicGroupLayer = 97;             // "Guide"

constexpr int32_t DimensionDefaultWidth = 41600;       // 0.13 mm
constexpr int32_t DimensionDefaultTextSize = 1120000;  // 3.5 mm

// ---- Sets ----

const cBitSet& OriginLayers();             // 23 tOrigins, 24 bOrigins
const cBitSet& InspectorPropertySet();      // property numbers of the inspector
const cBitSet& ConverterBoardLayers();      // 1..80
const cBitSet& ConverterCopperLayers();     // 1..16
const cBitSet& ConverterSchematicLayers();  // 88..99

// ---- Library editor items ----

constexpr char DeviceSetMarker[] = " *";

// The library object name of a shown item text: every marker removed, then
// the extension (".dev", ".fpt", ".sym") added.
QString LibraryObjectName(const QString& shownText, const QString& extension);

// ---- Interactive routing ----

// The direction pairs (0, 1), (2, 3), (4, 5), (6, 7).
const QVector<QPair<int, int>>& RoutingDirectionPairs();
// True when the two directions form one of the pairs, in either order.
bool IsRoutingDirectionPair(int a, int b);
