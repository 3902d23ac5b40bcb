#include "padrules.h"

#include "units.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace
{
int SideOfLayer(int layer)
{
  if (layer == 1 || layer == 29)
    return 0;
  if (layer == 16 || layer == 30)
    return 2;
  return 1;
}

const char* const SIDE_NAMES[3] = {"Top", "Inner", "Bottom"};
}  // namespace

QVector<QPair<QString, QString>> ReadRuleParams(const QString& rulesText)
{
  static const QRegularExpression param(QStringLiteral("<param\\s+name=\"([A-Za-z]+)\"\\s+value=\"([^\"]*)\""));
  QVector<QPair<QString, QString>> params;
  for (auto it = param.globalMatch(rulesText); it.hasNext();)
  {
    const QRegularExpressionMatch m = it.next();
    params.append({m.captured(1), m.captured(2)});
  }
  return params;
}

tPadRingRules tPadRingRules::FromRulesText(const QString& text)
{
  tPadRingRules rules;
  for (const QPair<QString, QString>& param : ReadRuleParams(text))
  {
    const QString& name = param.first;
    const QString value = param.second.trimmed();
    if (name == QLatin1String("useDiameter"))
    {
      bool ok = false;
      const int bits = value.toInt(&ok);
      if (ok && bits >= 0 && bits <= 255)
        rules.useDiameter = bits;
      continue;
    }
    for (int side = 0; side < 3; ++side)
    {
      const QString suffix = QLatin1String("Pad") + QLatin1String(SIDE_NAMES[side]);
      if (name == QLatin1String("rv") + suffix)
      {
        bool ok = false;
        const double fraction = value.toDouble(&ok);
        if (ok && std::isfinite(fraction) && fraction >= 0 && fraction <= 100)
          rules.fraction[side] = fraction;
      }
      else if (name == QLatin1String("rlMin") + suffix || name == QLatin1String("rlMax") + suffix)
      {
        const int length = ParseValueWithUnit(value, UNIT_MM);
        if (length != INVALID_LENGTH && length >= 0)
          (name.startsWith(QLatin1String("rlMin")) ? rules.minRing : rules.maxRing)[side] = length;
      }
    }
  }
  return rules;
}

int32_t tPadRingRules::PadDiameter(int layer, int32_t drill, int32_t ownDiameter) const
{
  const int side = SideOfLayer(layer);
  if (!(useDiameter & (1 << side)))
    ownDiameter = 0;
  double ring = std::round(double(drill) * fraction[side]);
  ring = std::max(ring, double(minRing[side]));
  ring = std::min(ring, double(maxRing[side]));
  const double diameter = std::min(double(drill) + 2 * ring, 2147483647.0);
  return std::max(int32_t(diameter), ownDiameter);
}
