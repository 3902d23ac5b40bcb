// Length units, number formatting and parsing, and the snap grid.
//
// Every length is an int32 in the internal unit of 1/320000 mm. This module
// holds the four user-facing units, conversions between them and internal
// units, the texts that show lengths in several fixed styles, the parser for a
// number with an optional unit suffix, and cSnapGrid, the value object that
// snaps coordinates to a drawing grid and writes coordinates in its unit.
#pragma once

#include <QString>
#include <Qt>

#include <climits>
#include <cstdint>

class oGrid;

// ---------------------------------------------------------------------------
// Units

// Unit numbers; stored as one byte wherever a unit is kept.
enum eUnit : unsigned char
{
  UNIT_MIC = 0,   // micrometre
  UNIT_MM = 1,
  UNIT_MIL = 2,
  UNIT_INCH = 3,
};
constexpr int UNIT_COUNT = 4;

// Internal units per unit.
constexpr int INTERNAL_PER_MIC = 320;
constexpr int INTERNAL_PER_MM = 320000;
constexpr int INTERNAL_PER_MIL = 8128;
constexpr int INTERNAL_PER_INCH = 8128000;

// Valid coordinates lie within +-MAX_COORDINATE; an empty bounding box is
// (MAX_COORDINATE, -MAX_COORDINATE).
constexpr int MAX_COORDINATE = 640000000;

// Result of the length parsers for invalid input.
constexpr int INVALID_LENGTH = INT_MIN;

// Unit name ("mic", "mm", "mil", "inch"); "" for a number outside 0..3.
const char* UnitName(int unit);
// Internal units per unit; 0 for a number outside 0..3.
double UnitFactor(int unit);
// Most decimals shown in the unit (6, 9, 5, 8).
int UnitMaxDecimals(int unit);
// Decimals in size texts (0, 1, 0, 3).
int UnitSizeDecimals(int unit);

// value / factor of the unit.
double ToUnit(int value, int unit);
double ToUnit(double value, int unit);

// value in the unit -> internal units, rounded half away from zero.
// Values outside the int32 range are rejected: the result is false (and
// INVALID_LENGTH is stored) instead of an overflowed number.
bool FromUnit(double value, int unit, int* result);
// Rounds an internal-unit double half away from zero; false when it does not
// fit into an int32 (INVALID_LENGTH stored then).
bool RoundLength(double internalValue, int* result);

// ---------------------------------------------------------------------------
// Process-wide formatting state

enum eReportUnit
{
  REPORT_MM = 0,
  REPORT_INCH = 1,
  REPORT_AUTO = 2,
};

eReportUnit GetReportUnit();
int GetReportDecimals();
void SetReportDecimals(int decimals);    // the CAM devices' "DECIMALS"
// "MM", "INCH" or "AUTO" (any case): sets the report unit, true; any other
// word changes nothing, false.
bool SetReportUnit(const QString& word);
// Report unit AUTO, report decimals 4.
void ResetReportUnit();

// Values of the preferred unit ("Interface.PreferredUnit", kept in the cached
// option values): 1 imperial, 2 metric, any other automatic.
enum ePreferredUnit
{
  PREFERRED_AUTO = 0,
  PREFERRED_IMPERIAL = 1,
  PREFERRED_METRIC = 2,
};

// ---------------------------------------------------------------------------
// Formatting

// The value in the unit with "%1.*lf%s": DecimalsNeeded (at most 6), then the
// unit name (0.5mm, 12mil).
QString FormatValueWithUnit(int value, int unit);
// mm or the imperial unit (inch when inch is set, else mil), whichever needs
// fewer decimals; ties go to the imperial unit.
QString FormatLengthShortest(int value, int minDecimals, bool inch);
// By the report unit: MM and INCH with the report decimals, AUTO as
// FormatLengthShortest (value, decimals, mil).
QString FormatLengthMmOrInch(int value, int decimals);
QString FormatLengthInPreferredUnit(int value, bool inch);
// "w x h unit" with the unit's size decimals, fraction zeros trimmed.
QString FormatSizeWithUnit(int width, int height, int unit);
// "2.500" -> "2.5", "2.000" -> "2", "200" -> "200".
QString TrimFractionZeros(const QString& text);
// The run of (Unicode) letters at the end of the text.
QString TrailingLetters(const QString& text);

// ---------------------------------------------------------------------------
// Parsing

// Factor of the unit named (or abbreviated) by name; the default unit for an
// empty name; 0 for an ambiguous abbreviation, -1 for an unknown name.
double UnitFactorByName(const QString& name, int defaultUnit);
double UnitFactorByName(const char* name, int defaultUnit);
// A number with an optional unit suffix -> internal units, or INVALID_LENGTH.
int ParseValueWithUnit(const QString& text, int defaultUnit);
int ParseValueWithUnitC(const char* text, int defaultUnit);

// ---------------------------------------------------------------------------
// Vector angles and number tests of the command language

// Angle of (dx, dy) in radians, 0 up to 2 pi.
double VectorAngle(double dx, double dy);
// The same in degrees, 0 up to 360, counter-clockwise from the +x axis.
double VectorAngleDegrees(double dx, double dy);
// After blanks and an optional sign, a digit, or "." / the locale's decimal
// point followed by a digit.
bool StartsWithNumber(const QString& text);
// The whole text is an optional sign and decimal digits.
bool IsIntegerText(const QString& text);

// ---------------------------------------------------------------------------
// Snap grid

class cSnapGrid
{
public:
  // Units of the default board grid, no reference point, snapping on.
  cSnapGrid();

  // Copy the unit state from / back into a drawing grid. Defined together
  // with the grid object of the design core.
  void SetFromGrid(const oGrid& grid);
  void ApplyToGrid(oGrid& grid) const;
  void Set(int distanceUnit, int displayUnit, double distance, int altDistanceUnit,
           int altDisplayUnit, double altDistance);
  void SetDisplayUnit(int unit);

  void EnableSnap();
  int DisableSnap();
  bool IsSnapOn() const { return m_snapCounter > 0; }

  void SetReference(int x, int y, bool referenceWins);
  void ClearReference();
  bool HasReference() const { return m_refX != NO_REFERENCE; }

  int SnapCoordinate(int value, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
  void SnapPoint(int& x, int& y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
  int SnapStep(int value, int direction, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
  bool ParseDistance(const QString& text);

  QString FormatValue(int value) const;
  QString FormatDistance(double value) const;
  QString FormatPoint(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
  QString FormatGridDistance(Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
  QString FormatGridAndPoint(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
  QString FormatRelativePolar(int x, int y, int refX, int refY,
                              Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;

  // Read access.
  double Distance() const { return m_distance; }
  int Decimals() const { return m_decimals; }
  int DistanceUnit() const { return m_distanceUnit; }
  int DisplayUnit() const { return m_displayUnit; }
  double AltDistance() const { return m_altDistance; }
  int AltDecimals() const { return m_altDecimals; }
  int AltDistanceUnit() const { return m_altDistanceUnit; }
  int AltDisplayUnit() const { return m_altDisplayUnit; }
  int SnapCounter() const { return m_snapCounter; }
  int ReferenceX() const { return m_refX; }
  int ReferenceY() const { return m_refY; }
  bool ReferenceWins() const { return m_referenceWins != 0; }

  static constexpr int NO_REFERENCE = 2147483647;

private:
  void SetFromDefaultGrid();

  double m_distance = 0;
  int m_decimals = 0;
  unsigned char m_distanceUnit = UNIT_MIL;
  unsigned char m_displayUnit = UNIT_MIL;
  double m_altDistance = 0;
  int m_altDecimals = 0;
  unsigned char m_altDistanceUnit = UNIT_MIL;
  unsigned char m_altDisplayUnit = UNIT_MIL;
  int m_snapCounter = 1;
  int m_refX = NO_REFERENCE;
  int m_refY = 0;
  int m_referenceWins = 0;
};
