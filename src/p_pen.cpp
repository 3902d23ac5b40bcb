// The pen plotter device.
#include "p_pen.h"

#include "cstools.h"
#include "files.h"
#include "messages.h"
#include "talvoopt.h"
#include "units.h"

#include <cmath>

namespace
{
constexpr double kDegreesPerRadian = 57.29577951308232;
}

PenPlotDevice::PenPlotDevice() { m_OptionMask |= POM_PEN_DIAMETER_VELOCITY; }

PenPlotDevice::~PenPlotDevice() = default;

QString PenPlotDevice::Tr(const char* text) { return TranslateInContext("p_pen", text); }

bool PenPlotDevice::HandleEntry(const QString& key, const QString& value, const QString& index)
{
  static const struct
  {
    const char* key;
    cBinaryString PenPlotDevice::*command;
  } commands[] = {{"PENARCCXCYAD", &PenPlotDevice::m_ArcCommand},
                  {"PENCIRCLECXCYRXCXCYRX", &PenPlotDevice::m_CircleCxCyRxCxCyRx},
                  {"PENCIRCLECXCYRXRY", &PenPlotDevice::m_CircleCxCyRxRy},
                  {"PENCIRCLERXCXCY", &PenPlotDevice::m_CircleRxCxCy},
                  {"PENCIRCLERXN", &PenPlotDevice::m_CircleRxN},
                  {"PENCIRCLERXRX", &PenPlotDevice::m_CircleRxRx},
                  {"PENSELECT", &PenPlotDevice::m_SelectCommand},
                  {"PENSPEED", &PenPlotDevice::m_SpeedCommand}};
  for (const auto& entry : commands)
  {
    if (key != QLatin1String(entry.key))
      continue;
    if (entry.command == &PenPlotDevice::m_SelectCommand)
      m_OptionMask |= POM_PEN_PER_LAYER;
    return (this->*entry.command).Parse(value.toLatin1(), false);
  }
  tCamOptions& cam = CurrentCamOptions();
  if (key == QLatin1String("PENDIAMETER"))
  {
    const int diameter = ParseValueWithUnit(value, UNIT_MM);
    if (diameter == INVALID_LENGTH || diameter < 0)
      return false;
    const int32_t stored = diameter;
    HandDefinitionValue(&stored, &cam.PenDiameter);
    return true;
  }
  if (key == QLatin1String("PENVELOCITY"))
  {
    bool ok = false;
    const double velocity = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(velocity) || velocity < 0)
      return false;
    m_PenVelocity = velocity;
    HandDefinitionValue(&m_PenVelocity, &cam.PenVelocity);
    m_OptionMask |= POM_PEN_VELOCITY;
    return true;
  }
  return DrawingDevice::HandleEntry(key, value, index);
}

void PenPlotDevice::SelectPen(int pen) { Print(m_SelectCommand, {int32_t(pen)}); }

bool PenPlotDevice::PenGate(int layer)
{
  if (m_SelectCommand.IsEmpty())
    return true;
  const int pen = CurrentCamOptions().LayerPens[layer & 0xFF];
  if (DrawImmediately())
  {
    m_PendingPens.Include(pen);
    return false;
  }
  if (pen != m_CurrentPen)
    return false;
  if (m_PendingPens.Contains(pen))
  {
    EnsurePenUp();
    SelectPen(pen);
    m_PendingPens.Exclude(pen);
  }
  return true;
}

void PenPlotDevice::Ellipse(int32_t x, int32_t y, int32_t rx, int32_t ry)
{
  if (!m_CircleCxCyRxCxCyRx.IsEmpty())
  {
    EnsurePenDown();
    Print(m_CircleCxCyRxCxCyRx, {x, y, rx, x, y, rx});
  }
  else if (!m_CircleCxCyRxRy.IsEmpty())
  {
    EnsurePenDown();
    Print(m_CircleCxCyRxRy, {x, y, rx, ry});
  }
  else if (!m_CircleRxCxCy.IsEmpty())
  {
    EnsurePenDown();
    Print(m_CircleRxCxCy, {rx, x, y});
  }
  else if (!m_CircleRxN.IsEmpty())
  {
    EnsurePenDown();
    Print(m_CircleRxN, {int32_t(-int64_t(rx))});
  }
  else if (!m_CircleRxRx.IsEmpty())
  {
    EnsurePenDown();
    Print(m_CircleRxRx, {rx, rx});
  }
  else
    DrawingDevice::Ellipse(x, y, rx, ry);
}

void PenPlotDevice::ArcOutline(int32_t x, int32_t y, int32_t rx, int32_t ry, double start, double sweep,
                               bool reverse)
{
  if (m_ArcCommand.IsEmpty())
  {
    DrawingDevice::ArcOutline(x, y, rx, ry, start, sweep, reverse);
    return;
  }
  EnsurePenDown();
  const double degrees = sweep * kDegreesPerRadian;
  Print(m_ArcCommand, {x, y, reverse ? -degrees : degrees});
}

bool PenPlotDevice::Flush()
{
  DrawingDevice::Flush();
  if (DrawImmediately())
    m_PensInUse = m_PendingPens.Count();
  SetDrawImmediately(false);
  if (m_PendingPens.IsEmpty())
    return true;
  do
  {
    if (++m_CurrentPen > 255)
      return true;
  } while (!m_PendingPens.Contains(m_CurrentPen));
  ShowPenStatus(Tr("Plotting"), m_CurrentPen);
  // The share of the pens in use that have had their pass.
  SetProgress(m_PensInUse - m_PendingPens.Count(), m_PensInUse);
  return false;
}

bool PenPlotDevice::OpenOutput(const QString& drawingPath, const cBitSet* layers, int32_t x1, int32_t y1, int32_t x2,
                               int32_t y2)
{
  if (!DrawingDevice::OpenOutput(drawingPath, layers, x1, y1, x2, y2))
    return false;
  const tCamOptions& cam = CurrentCamOptions();
  const double diameter = cam.PenDiameter;
  const double velocity = cam.PenVelocity;
  SetPenWidth(OutlinesOnly() ? 0.0 : (ScaleX() + ScaleY()) * 0.5 * diameter / m_Scale);
  SetFillOverlap(1);
  SetDrawImmediately(!m_SelectCommand.IsEmpty());
  m_CurrentPen = 0;
  m_PendingPens.Clear();
  m_PensInUse = 0;
  if (!WriteOutput())
    return false;
  if (velocity > 0 && m_OutputFile && m_SpeedCommand.PrintToFile(*m_OutputFile, {velocity}) < 0)
    return false;
  ShowStatus(DrawImmediately() ? Tr("Collecting pens") : Tr("Plotting"));
  return true;
}

void PenPlotDevice::WideLineNow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer)
{
  if (PenGate(layer))
    DrawingDevice::WideLineNow(x1, y1, x2, y2, width, layer);
}

void PenPlotDevice::RectangleNow(int32_t x, int32_t y, int32_t width, int32_t height, int layer, uint8_t roundness,
                                 const tTransform& transform)
{
  if (PenGate(layer))
    DrawingDevice::RectangleNow(x, y, width, height, layer, roundness, transform);
}

void PenPlotDevice::CircleNow(int32_t x, int32_t y, int32_t radius, int32_t width, int layer)
{
  if (PenGate(layer))
    DrawingDevice::CircleNow(x, y, radius, width, layer);
}

void PenPlotDevice::ArcNow(int32_t x, int32_t y, int32_t radius, int32_t width, double start, double sweep,
                           uint8_t capStyle, int layer)
{
  if (PenGate(layer))
    DrawingDevice::ArcNow(x, y, radius, width, start, sweep, capStyle, layer);
}

void PenPlotDevice::DiscNow(int32_t x, int32_t y, int32_t diameter, int layer)
{
  if (PenGate(layer))
    DrawingDevice::DiscNow(x, y, diameter, layer);
}

void PenPlotDevice::OctagonNow(int32_t x, int32_t y, int32_t diameter, int layer, const tTransform& transform)
{
  if (PenGate(layer))
    DrawingDevice::OctagonNow(x, y, diameter, layer, transform);
}

void PenPlotDevice::SplineNow(const tPoint points[4], int32_t width, int layer, const tTransform& transform)
{
  if (PenGate(layer))
    DrawingDevice::SplineNow(points, width, layer, transform);
}
