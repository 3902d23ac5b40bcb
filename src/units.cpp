// Length units, number formatting and parsing, and the snap grid.
#include "units.h"

#include "cstools.h"
#include "optionvalues.h"
#include "texthelpers.h"

#include <QByteArray>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstring>

namespace
{
struct tUnitInfo
{
  const char* name;
  double factor;
  int maxDecimals;
  int sizeDecimals;
};

const tUnitInfo Units[UNIT_COUNT] = {
    {"mic", INTERNAL_PER_MIC, 6, 0},
    {"mm", INTERNAL_PER_MM, 9, 1},
    {"mil", INTERNAL_PER_MIL, 5, 0},
    {"inch", INTERNAL_PER_INCH, 8, 3},
};

bool ValidUnit(int unit) { return unit >= 0 && unit < UNIT_COUNT; }

eReportUnit s_reportUnit = REPORT_AUTO;
int s_reportDecimals = 4;

const char* const UnitKeywords[] = {"mic", "mm", "mil", "inch", nullptr};

// Trailing ASCII letters: the position where they start, or -1.
int TrailingAsciiLettersStart(const QString& text)
{
  static const QRegularExpression letters(QStringLiteral("[A-Za-z]+$"));
  QRegularExpressionMatch m = letters.match(text);
  return m.hasMatch() ? m.capturedStart() : -1;
}

// Clamps a double into the int32 range before rounding.
int RoundClamped(double value)
{
  if (!(value == value))
    return 0;
  if (value >= 2147483647.0)
    return INT_MAX;
  if (value <= -2147483648.0)
    return INT_MIN;
  return RoundToInt(value);
}

QString Fixed(int decimals, double value)
{
  return QString::asprintf("%.*lf", decimals, value);
}
}  // namespace

// ---------------------------------------------------------------------------
// Units

const char* UnitName(int unit) { return ValidUnit(unit) ? Units[unit].name : ""; }
double UnitFactor(int unit) { return ValidUnit(unit) ? Units[unit].factor : 0.0; }
int UnitMaxDecimals(int unit) { return ValidUnit(unit) ? Units[unit].maxDecimals : 0; }
int UnitSizeDecimals(int unit) { return ValidUnit(unit) ? Units[unit].sizeDecimals : 0; }

double ToUnit(int value, int unit) { return ToUnit(static_cast<double>(value), unit); }

double ToUnit(double value, int unit)
{
  const double factor = UnitFactor(unit);
  return factor > 0 ? value / factor : 0.0;
}

bool RoundLength(double internalValue, int* result)
{
  // Half away from zero must stay within int32; anything beyond (or not a
  // number at all) is rejected rather than wrapped.
  const bool fits = std::isfinite(internalValue) && internalValue < 2147483647.5 &&
                    internalValue > -2147483648.5;
  const int value = fits ? RoundToInt(internalValue) : INVALID_LENGTH;
  if (result)
    *result = value;
  return fits;
}

bool FromUnit(double value, int unit, int* result)
{
  if (!ValidUnit(unit)) {
    if (result)
      *result = INVALID_LENGTH;
    return false;
  }
  return RoundLength(value * Units[unit].factor, result);
}

// ---------------------------------------------------------------------------
// Process-wide formatting state

eReportUnit GetReportUnit() { return s_reportUnit; }
int GetReportDecimals() { return s_reportDecimals; }
void SetReportDecimals(int decimals) { s_reportDecimals = decimals; }

bool SetReportUnit(const QString& word)
{
  const QString w = word.toUpper();
  if (w == QLatin1String("MM"))
    s_reportUnit = REPORT_MM;
  else if (w == QLatin1String("INCH"))
    s_reportUnit = REPORT_INCH;
  else if (w == QLatin1String("AUTO"))
    s_reportUnit = REPORT_AUTO;
  else
    return false;
  return true;
}

void ResetReportUnit()
{
  s_reportUnit = REPORT_AUTO;
  s_reportDecimals = 4;
}

// ---------------------------------------------------------------------------
// Formatting

QString FormatValueWithUnit(int value, int unit)
{
  const double v = ToUnit(value, unit);
  return QString::asprintf("%1.*lf%s", DecimalsNeeded(v, 6), v, UnitName(unit));
}

QString FormatLengthShortest(int value, int minDecimals, bool inch)
{
  const double mm = value * 0.000003125;
  const double imperial = inch ? value / 8128000.0 : value / 8128.0;
  const int mmDecimals = std::max(minDecimals, DecimalsNeeded(mm, 10));
  const int imperialDecimals = std::max(minDecimals, DecimalsNeeded(imperial, 10));
  if (mmDecimals < imperialDecimals)
    return QString::asprintf("%1.*lfmm", mmDecimals, mm);
  return QString::asprintf("%1.*lf%s", imperialDecimals, imperial, inch ? "inch" : "mil");
}

QString FormatLengthMmOrInch(int value, int decimals)
{
  switch (s_reportUnit) {
    case REPORT_MM:
      return QString::asprintf("%1.*lfmm", s_reportDecimals, ToUnit(value, UNIT_MM));
    case REPORT_INCH:
      return QString::asprintf("%1.*lfinch", s_reportDecimals, ToUnit(value, UNIT_INCH));
    case REPORT_AUTO:
      break;
  }
  return FormatLengthShortest(value, decimals, false);
}

QString FormatLengthInPreferredUnit(int value, bool inch)
{
  switch (g_PreferredUnit) {
    case PREFERRED_IMPERIAL:
      return FormatValueWithUnit(value, inch ? UNIT_INCH : UNIT_MIL);
    case PREFERRED_METRIC:
      return FormatValueWithUnit(value, UNIT_MM);
    default:
      return FormatLengthShortest(value, 0, inch);
  }
}

QString FormatSizeWithUnit(int width, int height, int unit)
{
  const int decimals = UnitSizeDecimals(unit);
  return TrimFractionZeros(Fixed(decimals, ToUnit(width, unit))) + QLatin1String(" x ") +
         TrimFractionZeros(Fixed(decimals, ToUnit(height, unit))) + QLatin1Char(' ') +
         QLatin1String(UnitName(unit));
}

QString TrimFractionZeros(const QString& text)
{
  const int point = text.indexOf(QLatin1Char('.'));
  if (point < 0)
    return text;
  int end = text.size();
  while (end > point + 1 && text.at(end - 1) == QLatin1Char('0'))
    --end;
  if (end == point + 1)
    end = point;
  return text.left(end);
}

QString TrailingLetters(const QString& text)
{
  int start = text.size();
  while (start > 0 && text.at(start - 1).isLetter())
    --start;
  return text.mid(start);
}

// ---------------------------------------------------------------------------
// Parsing

double UnitFactorByName(const QString& name, int defaultUnit)
{
  if (name.isEmpty())
    return UnitFactor(defaultUnit);
  for (int i = 0; i < UNIT_COUNT; ++i)
    if (name.compare(QLatin1String(Units[i].name), Qt::CaseInsensitive) == 0)
      return Units[i].factor;
  int found = -1;
  int count = 0;
  for (int i = 0; i < UNIT_COUNT; ++i)
    if (QString::fromLatin1(Units[i].name).startsWith(name, Qt::CaseInsensitive)) {
      found = i;
      ++count;
    }
  if (count == 1)
    return Units[found].factor;
  return count > 1 ? 0.0 : -1.0;
}

double UnitFactorByName(const char* name, int defaultUnit)
{
  return UnitFactorByName(name ? QString::fromLatin1(name) : QString(), defaultUnit);
}

int ParseValueWithUnit(const QString& text, int defaultUnit)
{
  const int start = TrailingAsciiLettersStart(text);
  const bool haveLetters = start > 0;
  const QString number = haveLetters ? text.left(start) : text;
  bool ok = false;
  const double value = ToDoubleAnyLocale(number.trimmed(), &ok);
  if (!ok)
    return INVALID_LENGTH;
  const double factor =
      haveLetters ? UnitFactorByName(QString::fromLatin1(text.mid(start).toLatin1()), defaultUnit)
                  : UnitFactorByName(QString(), defaultUnit);
  if (!(factor > 0))
    return INVALID_LENGTH;
  int result = INVALID_LENGTH;
  RoundLength(factor * value, &result);
  return result;
}

int ParseValueWithUnitC(const char* text, int defaultUnit)
{
  if (!text)
    return INVALID_LENGTH;
  return ParseValueWithUnit(QString::fromLocal8Bit(text), defaultUnit);
}

// ---------------------------------------------------------------------------
// Vector angles and number tests

double VectorAngle(double dx, double dy)
{
  if (dx == 0) {
    if (dy > 0)
      return M_PI / 2;
    if (dy < 0)
      return 3 * M_PI / 2;
    return 0;
  }
  if (dx > 0)
    return dy >= 0 ? std::atan(dy / dx) : std::atan(dy / dx) + 2 * M_PI;
  return std::atan(dy / dx) + M_PI;
}

double VectorAngleDegrees(double dx, double dy) { return VectorAngle(dx, dy) * 57.29577951308232; }

bool StartsWithNumber(const QString& text)
{
  int i = 0;
  const int n = text.size();
  while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
    ++i;
  if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
    ++i;
  if (i >= n)
    return false;
  if (text.at(i).isDigit())
    return true;
  const QChar point = text.at(i);
  if (point == QLatin1Char('.') || point == QLocale().decimalPoint())
    return i + 1 < n && text.at(i + 1).isDigit();
  return false;
}

bool IsIntegerText(const QString& text)
{
  static const QRegularExpression integer(QStringLiteral("\\A[+-]?[0-9]+\\z"));
  return integer.match(text).hasMatch();
}

// ---------------------------------------------------------------------------
// Snap grid

cSnapGrid::cSnapGrid()
{
  SetFromDefaultGrid();
  ClearReference();
  m_snapCounter = 1;
}

void cSnapGrid::SetFromDefaultGrid()
{
  // The default board grid: 50 mil with a 5 mil alternative, both in mil.
  Set(UNIT_MIL, UNIT_MIL, 50, UNIT_MIL, UNIT_MIL, 5);
}

void cSnapGrid::Set(int distanceUnit, int displayUnit, double distance, int altDistanceUnit,
                    int altDisplayUnit, double altDistance)
{
  auto setPart = [](int distUnit, int dispUnit, double dist, unsigned char& storedDistUnit,
                    unsigned char& storedDispUnit, double& storedDist, int& decimals) {
    storedDistUnit = static_cast<unsigned char>(distUnit);
    storedDispUnit = static_cast<unsigned char>(dispUnit);
    storedDist = dist * UnitFactor(distUnit);
    const int most = UnitMaxDecimals(dispUnit);
    decimals = std::min(most, DecimalsNeeded(ToUnit(storedDist, dispUnit), most + 1));
  };
  setPart(distanceUnit, displayUnit, distance, m_distanceUnit, m_displayUnit, m_distance,
          m_decimals);
  setPart(altDistanceUnit, altDisplayUnit, altDistance, m_altDistanceUnit, m_altDisplayUnit,
          m_altDistance, m_altDecimals);
}

void cSnapGrid::SetDisplayUnit(int unit) { m_displayUnit = static_cast<unsigned char>(unit); }

void cSnapGrid::EnableSnap() { ++m_snapCounter; }

int cSnapGrid::DisableSnap()
{
  if (m_snapCounter > 0)
    --m_snapCounter;
  return m_snapCounter;
}

void cSnapGrid::SetReference(int x, int y, bool referenceWins)
{
  m_refX = x;
  m_refY = y;
  m_referenceWins = referenceWins ? 1 : 0;
}

void cSnapGrid::ClearReference() { m_refX = NO_REFERENCE; }

int cSnapGrid::SnapCoordinate(int value, Qt::KeyboardModifiers modifiers) const
{
  if (m_snapCounter <= 0)
    return value;
  const double step = (modifiers & Qt::AltModifier) ? m_altDistance : m_distance;
  // A grid without a step cannot snap anything.
  if (!(step > 0) || value == 0)
    return value;
  const double magnitude = std::fabs(static_cast<double>(value));
  const double n = RoundClamped(magnitude / step);
  const int snapped = RoundClamped(n * step);
  return value < 0 ? -snapped : snapped;
}

void cSnapGrid::SnapPoint(int& x, int& y, Qt::KeyboardModifiers modifiers) const
{
  const int sx = SnapCoordinate(x, modifiers);
  const int sy = SnapCoordinate(y, modifiers);
  if (!HasReference()) {
    x = sx;
    y = sy;
    return;
  }
  if (m_referenceWins) {
    x = m_refX;
    y = m_refY;
    return;
  }
  const double toReference = std::hypot(double(x) - m_refX, double(y) - m_refY);
  const double toSnapped = std::hypot(double(x) - sx, double(y) - sy);
  if (std::floor(toReference) + 1 < g_SnapLength || toReference < toSnapped) {
    x = m_refX;
    y = m_refY;
  } else {
    x = sx;
    y = sy;
  }
}

int cSnapGrid::SnapStep(int value, int direction, Qt::KeyboardModifiers modifiers) const
{
  const int s = SnapCoordinate(value);
  const int step = static_cast<int>((modifiers & Qt::AltModifier) ? m_altDistance : m_distance);
  if (direction > 0 && s < value)
    return SnapCoordinate(RoundClamped(double(s) + step));
  if (direction <= 0 && s > value)
    return SnapCoordinate(RoundClamped(double(s) - step));
  return s;
}

bool cSnapGrid::ParseDistance(const QString& text)
{
  SetFromDefaultGrid();
  const int start = TrailingAsciiLettersStart(text);
  if (start <= 0)
    return false;
  bool ok = false;
  const double number = ToDoubleAnyLocale(text.left(start).trimmed(), &ok);
  if (!ok || !(number > 0))
    return false;
  const int unit = FindKeywordIndex(UnitKeywords, text.mid(start));
  if (unit < 0)
    return false;
  const double distance = number * UnitFactor(unit);
  // A step beyond the coordinate range cannot be a grid.
  if (!(distance <= 2147483647.0))
    return false;
  m_distanceUnit = static_cast<unsigned char>(unit);
  m_displayUnit = static_cast<unsigned char>(unit);
  m_distance = distance;
  return true;
}

QString cSnapGrid::FormatValue(int value) const { return FormatDistance(static_cast<double>(value)); }

QString cSnapGrid::FormatDistance(double value) const
{
  return TrimTrailingZeros(Fixed(UnitMaxDecimals(m_displayUnit), ToUnit(value, m_displayUnit)));
}

QString cSnapGrid::FormatPoint(int x, int y, Qt::KeyboardModifiers modifiers) const
{
  QString text = QStringLiteral("(");
  if (modifiers & Qt::AltModifier)
    text += QLatin1Char('A');
  if (modifiers & Qt::ControlModifier)
    text += QLatin1Char('C');
  if (modifiers & Qt::ShiftModifier)
    text += QLatin1Char('S');
  return text + FormatValue(x) + QLatin1Char(' ') + FormatValue(y) + QLatin1Char(')');
}

QString cSnapGrid::FormatGridDistance(Qt::KeyboardModifiers modifiers) const
{
  const bool alt = modifiers & Qt::AltModifier;
  const int unit = alt ? m_altDisplayUnit : m_displayUnit;
  return QString::asprintf("%.*lf %s", alt ? m_altDecimals : m_decimals,
                           ToUnit(alt ? m_altDistance : m_distance, unit), UnitName(unit));
}

QString cSnapGrid::FormatGridAndPoint(int x, int y, Qt::KeyboardModifiers modifiers) const
{
  const bool alt = modifiers & Qt::AltModifier;
  const int unit = alt ? m_altDisplayUnit : m_displayUnit;
  const int decimals = alt ? m_altDecimals : m_decimals;
  return FormatGridDistance(modifiers) + QLatin1Char(' ') +
         QString::asprintf("(%.*lf %.*lf)", decimals, ToUnit(x, unit), decimals, ToUnit(y, unit));
}

QString cSnapGrid::FormatRelativePolar(int x, int y, int refX, int refY,
                                       Qt::KeyboardModifiers modifiers) const
{
  const bool alt = modifiers & Qt::AltModifier;
  const int unit = alt ? m_altDisplayUnit : m_displayUnit;
  const int most = UnitMaxDecimals(unit);
  int d = alt ? m_altDecimals : m_decimals;
  d = std::max(d, DecimalsNeeded(ToUnit(refX, unit), most));
  d = std::max(d, DecimalsNeeded(ToUnit(refY, unit), most));
  const int p = std::max(d, 2);
  const double dx = static_cast<double>(static_cast<int64_t>(x) - refX);
  const double dy = static_cast<double>(static_cast<int64_t>(y) - refY);
  const double length = std::sqrt(dx * dx + dy * dy);
  return QString::asprintf("(R %.*lf %.*lf) (P %.*lf %.*lf", d, ToUnit(dx, unit), d,
                           ToUnit(dy, unit), p, ToUnit(length, unit), p,
                           VectorAngleDegrees(dx, dy)) +
         QChar(0x00B0) + QLatin1Char(')');
}
