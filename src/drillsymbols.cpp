// Drill symbols of documentation output and the view transform painter.
#include "drillsymbols.h"

#include "talvoopt.h"
#include "talvorc.h"

#include <cmath>
#include <cstdlib>

namespace
{
const int BuiltInDiameters[] = {64000,  80000,  96000,  112000, 128000, 144000,
                                160000, 176000, 192000, 208000, 224000, 240000,
                                256000, 272000, 288000, 320000, -1};
constexpr int BuiltInCount = sizeof(BuiltInDiameters) / sizeof(BuiltInDiameters[0]);

// Settings hold these lengths in units of 32 internal units.
constexpr int SettingsScale = 32;
}  // namespace

int DrillSymbolDiameters[DRILL_SYMBOL_COUNT] = {64000,  80000,  96000,  112000, 128000, 144000,
                                                160000, 176000, 192000, 208000, 224000, 240000,
                                                256000, 272000, 288000, 320000, 0,      0};
int DrillSymbolSize = 650240;
int DrillSymbolLineWidth = 8128;

int DefaultDrillSymbolDiameter(int nr)
{
  return nr >= 0 && nr < BuiltInCount ? BuiltInDiameters[nr] : 0;
}

void LoadDrillSymbolSettings()
{
  cTalvoRc& rc = cTalvoRc::Instance();
  DrillSymbolSize =
      rc.GetScaledInt(QStringLiteral("Option.Drill.Symbol.Diameter"), 650240, SettingsScale, true);
  DrillSymbolLineWidth =
      rc.GetScaledInt(QStringLiteral("Option.Drill.Symbol.Width"), 8128, SettingsScale, true);
  bool ended = false;
  for (int nr = 0; nr < DRILL_SYMBOL_COUNT; ++nr) {
    const int builtIn = DefaultDrillSymbolDiameter(nr);
    if (builtIn <= 0)
      ended = true;
    const int def = ended ? 0 : builtIn;
    DrillSymbolDiameters[nr] = rc.GetScaledInt(QStringLiteral("Option.Drill.Symbol.Nr.%1").arg(nr),
                                               def, SettingsScale, true);
  }
}

int FindToolWithinTolerance(int diameter, double tolerancePlus, double toleranceMinus)
{
  if (tolerancePlus <= 0 && toleranceMinus <= 0) {
    for (int nr = DRILL_SYMBOL_COUNT - 1; nr >= 0; --nr)
      if (DrillSymbolDiameters[nr] == diameter)
        return nr;
    return -1;
  }
  int best = -1;
  double bestDiff = 0;
  for (int nr = DRILL_SYMBOL_COUNT - 1; nr >= 0; --nr) {
    const double diff = double(DrillSymbolDiameters[nr]) - double(diameter);
    const double absDiff = std::fabs(diff);
    const bool qualifies = diff > 0 ? (tolerancePlus > 0 && diameter * tolerancePlus >= diff)
                                    : (toleranceMinus > 0 && diameter * toleranceMinus >= absDiff);
    if (qualifies && (best < 0 || absDiff < bestDiff)) {
      best = nr;
      bestDiff = absDiff;
    }
  }
  return best;
}

int FindToolWithinTolerance(int diameter)
{
  const cArgsTalvo* args = TalvoArgs();
  if (!args)
    return FindToolWithinTolerance(diameter, 0, 0);
  return FindToolWithinTolerance(diameter, args->CamOptions.DrillTolerancePlus,
                                 args->CamOptions.DrillToleranceMinus);
}

void cViewTransform::Prepend(const QTransform& elementary)
{
  m_matrix = elementary * m_matrix;
  m_inverse = m_matrix.inverted();
}

void cViewTransform::Rotate(double degrees) { Prepend(QTransform().rotate(degrees)); }

void cViewTransform::Scale(double sx, double sy) { Prepend(QTransform::fromScale(sx, sy)); }

void cViewTransform::Translate(double dx, double dy)
{
  Prepend(QTransform::fromTranslate(dx, dy));
}

void cViewTransform::ResetMatrix()
{
  m_matrix.reset();
  m_inverse.reset();
}
