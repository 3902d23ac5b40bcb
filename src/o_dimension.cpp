#include "o_dimension.h"

#include "cstools.h"
#include "decomposer.h"
#include "o_drawin.h"
#include "o_text.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "objref.h"
#include "objectxml.h"
#include "parsexml.h"
#include "picklist.h"
#include "anyplotdevice.h"
#include "settings.h"
#include "units.h"
#include "vectortext.h"

#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <memory>

const char* const DimensionTypeKeywords[] = {"parallel", "horizontal", "vertical", "radius",
                                             "diameter", "angle",      "leader",   nullptr};
const char* const DimensionUnitKeywords[] = {"mic", "mm", "mil", "inch", nullptr};

tPrimitiveLists::~tPrimitiveLists() { Clear(); }

void tPrimitiveLists::Clear()
{
  qDeleteAll(texts);
  qDeleteAll(wires);
  texts.clear();
  wires.clear();
}

namespace
{
constexpr double kPi = 3.141592653589793;

// Direction of the vector in degrees, 0 to below 360.
double AngleDegrees(double dx, double dy)
{
  if (dx == 0 && dy == 0)
    return 0;
  double a = std::atan2(dy, dx) * 180.0 / kPi;
  if (a < 0)
    a += 360.0;
  if (a >= 360.0)
    a -= 360.0;
  return a;
}

double AngleDegrees(tPoint from, tPoint to) { return AngleDegrees(double(to.x) - from.x, double(to.y) - from.y); }

double RoundToDecimals(double value, int decimals)
{
  const double factor = std::pow(10.0, decimals);
  return std::floor(value * factor + 0.5) / factor;
}

int Sign(int64_t value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

// p rotated by the angle about the centre, rounded.
tPoint RotateAbout(tPoint p, tPoint centre, double degrees)
{
  tAngleTransform rotation(centre.x, centre.y, degrees);
  int x = p.x - centre.x, y = p.y - centre.y;
  rotation.MapPoint(x, y);
  return {x, y};
}

int64_t TruncatedDistance(tPoint a, tPoint b)
{
  return int64_t(std::hypot(double(a.x) - b.x, double(a.y) - b.y));
}

int32_t LabelWidth(const QString& text, int32_t size, int ratio)
{
  return TextWidthCached(text, size, ratio, TEXT_FONT_VECTOR, false);
}

const cEditParameters* ParametersOf(const oAny* object, const cEditParameters* given)
{
  if (given)
    return given;
  oDrawing* drawing = object->GetDrawing();
  return drawing ? &drawing->EditParameters() : nullptr;
}

unsigned char LayerFlags(const cEditParameters* parameters, int layer)
{
  if (!parameters)
    return 0x0F;
  return const_cast<cEditParameters*>(parameters)->LayerAttributes().flags[layer & 0xFF];
}

// The output of BuildPrimitives: maps local points back to the drawing and
// hands each primitive to the lists or the device.
class cPrimitiveSink
{
public:
  cPrimitiveSink(oDimension* owner, tPrimitiveLists* lists, AnyPlotDevice* device, const tTransform& transform,
                 bool applyTransform, int layer)
      : m_owner(owner), m_lists(lists), m_device(device), m_transform(transform), m_apply(applyTransform),
        m_layer(layer)
  {
  }

  tPoint Map(const tAngleTransform& frame, double x, double y) const
  {
    int px = RoundToInt(x), py = RoundToInt(y);
    frame.MapPoint(px, py);
    return Final(px, py);
  }
  tPoint Final(int x, int y) const
  {
    if (m_apply)
      m_transform.TransformPoint(x, y);
    return {x, y};
  }

  void Line(tPoint a, tPoint b, int32_t width)
  {
    if (m_lists)
    {
      oWire* wire = new oWire(m_owner);
      wire->Set(a.x, a.y, b.x, b.y, width, m_layer, WIRE_STYLE_CONTINUOUS);
      m_lists->wires.append(wire);
    }
    else if (m_device)
      m_device->WideLine(a.x, a.y, b.x, b.y, width, m_layer);
  }
  void Line(const tAngleTransform& frame, double x1, double y1, double x2, double y2, int32_t width)
  {
    Line(Map(frame, x1, y1), Map(frame, x2, y2), width);
  }

  // Counter-clockwise arc from a to b about the centre.
  void Arc(tPoint a, tPoint b, tPoint centre, int32_t width)
  {
    bool counterClockwise = true;
    if (m_apply && m_transform.IsMirrored())
      counterClockwise = false;
    if (m_lists)
    {
      oWire* wire = new oWire(m_owner);
      wire->SetArcByCenter(a.x, a.y, b.x, b.y, centre.x, centre.y, width, m_layer, WIRE_STYLE_CONTINUOUS,
                           counterClockwise ? 1 : 0, true);
      m_lists->wires.append(wire);
    }
    else if (m_device)
    {
      if (!counterClockwise)
        std::swap(a, b);
      const double radius = std::hypot(double(a.x) - centre.x, double(a.y) - centre.y);
      const double start = std::atan2(double(a.y) - centre.y, double(a.x) - centre.x);
      double end = std::atan2(double(b.y) - centre.y, double(b.x) - centre.x);
      double sweep = end - start;
      while (sweep <= 0)
        sweep += 2 * kPi;
      m_device->Arc(centre.x, centre.y, radius, width, start, sweep, true, m_layer);
    }
  }

  void Text(tPoint anchor, int32_t size, int ratio, tRotation rotation, const QString& text)
  {
    if (m_lists)
    {
      oText* label = new oText(m_owner);
      label->SetProperties(anchor.x, anchor.y, size, ratio, TEXT_FONT_PROPORTIONAL, rotation, m_layer, text, 0);
      m_lists->texts.append(label);
    }
    else if (m_device)
    {
      const tTransform placement(rotation, anchor.x, anchor.y);
      m_device->ColoredText(size, ratio, TEXT_FONT_PROPORTIONAL, placement, text, m_layer, 0, 0,
                            m_device->LayerColor(m_layer));
    }
  }

private:
  oDimension* m_owner;
  tPrimitiveLists* m_lists;
  AnyPlotDevice* m_device;
  tTransform m_transform;
  bool m_apply;
  int m_layer;
};
}  // namespace

// ---- construction ----

oDimension::oDimension(oAny* parent) : oAny(parent) {}

oDimension::oDimension(const oDimension& other) : oAny(other) { CopyFields(other); }

oDimension& oDimension::operator=(const oDimension& other)
{
  if (this != &other)
  {
    oAny::operator=(other);
    CopyFields(other);
  }
  return *this;
}

oDimension::~oDimension() = default;

void oDimension::CopyFields(const oDimension& other)
{
  m_x1 = other.m_x1;
  m_y1 = other.m_y1;
  m_x2 = other.m_x2;
  m_y2 = other.m_y2;
  m_x3 = other.m_x3;
  m_y3 = other.m_y3;
  m_locked = other.m_locked;
  m_textSize = other.m_textSize;
  m_width = other.m_width;
  m_extWidth = other.m_extWidth;
  m_extLength = other.m_extLength;
  m_extOffset = other.m_extOffset;
  m_layer = other.m_layer;
  m_textRatio = other.m_textRatio;
  m_type = other.m_type;
  m_unit = other.m_unit;
  m_visible = other.m_visible;
  m_precision = other.m_precision;
}

void oDimension::SetPoints(tPoint p1, tPoint p2, tPoint p3)
{
  SetP1(p1);
  SetP2(p2);
  SetP3(p3);
}

// ---- property records ----

void oDimension::FillLineProperties(tObjectProperties& properties) const
{
  properties.DimensionLineWidth = m_width;
  properties.ExtensionLineWidth = m_extWidth;
  properties.ExtensionLineLength = m_extLength;
  properties.ExtensionLineOffset = m_extOffset;
  properties.MarkPresent(PROP_DLINE, CanChangeProperty(PROP_DLINE));
}

void oDimension::FillTypeProperty(tObjectProperties& properties) const
{
  properties.DimensionType = m_type;
  properties.MarkPresent(PROP_DTYPE, CanChangeProperty(PROP_DTYPE));
}

void oDimension::FillUnitProperties(tObjectProperties& properties) const
{
  properties.Unit = m_unit;
  properties.UnitVisible = m_visible;
  properties.Precision = m_precision;
  properties.MarkPresent(PROP_DUNIT, CanChangeProperty(PROP_DUNIT));
}

void oDimension::FillThirdPoint(tObjectProperties& properties) const
{
  properties.X3 = m_x3;
  properties.Y3 = m_y3;
  const bool changeable = CanChangeProperty(PROP_POSITION3);
  properties.MarkPresent(PROP_POSITION3, changeable);
  properties.MarkPresent(PROP_X3, changeable);
  properties.MarkPresent(PROP_Y3, changeable);
}

void oDimension::GetProperties(tObjectProperties& properties, bool multiple) const
{
  oAny::GetProperties(properties, multiple);
  const bool pointsChangeable = CanChangeProperty(PROP_POSITION);
  properties.X = m_x1;
  properties.Y = m_y1;
  properties.MarkPresent(PROP_POSITION, pointsChangeable);
  properties.MarkPresent(PROP_X, pointsChangeable);
  properties.MarkPresent(PROP_Y, pointsChangeable);
  properties.X2 = m_x2;
  properties.Y2 = m_y2;
  properties.MarkPresent(PROP_POSITION2, pointsChangeable);
  properties.MarkPresent(PROP_X2, pointsChangeable);
  properties.MarkPresent(PROP_Y2, pointsChangeable);
  FillThirdPoint(properties);
  properties.Locked = m_locked;
  properties.MarkPresent(PROP_LOCKED, true);
  if (m_type != DIMENSION_LEADER)
  {
    properties.Ratio = m_textRatio;
    properties.MarkPresent(PROP_RATIO, CanChangeProperty(PROP_RATIO));
    properties.Size = m_textSize;
    properties.MarkPresent(PROP_SIZE, CanChangeProperty(PROP_SIZE));
  }
  properties.Layer = m_layer;
  properties.MarkPresent(PROP_LAYER, CanChangeProperty(PROP_LAYER));
  FillLineProperties(properties);
  FillTypeProperty(properties);
  if (m_type != DIMENSION_ANGLE && m_type != DIMENSION_LEADER)
    FillUnitProperties(properties);
  if (CanJoinGroup() && !GetGroupRefs().isEmpty())
  {
    properties.Groups = GetGroupRefNames(this);
    properties.MarkPresent(PROP_GROUP_REFS, true);
  }
}

bool oDimension::CanChangeProperty(int propertyId) const
{
  switch (propertyId)
  {
  case PROP_LAYER:
  case PROP_DTYPE:
  case PROP_DLINE:
  case PROP_POSITION:
  case PROP_POSITION2:
  case PROP_POSITION3:
    return !m_locked;
  case PROP_SIZE:
  case PROP_RATIO:
    return !m_locked && m_type != DIMENSION_LEADER;
  case PROP_DUNIT:
    return m_type != DIMENSION_ANGLE && m_type != DIMENSION_LEADER;
  case PROP_GROUP_REFS:
    return true;
  default:
    return false;
  }
}

bool oDimension::SetProperties(tObjectProperties& properties)
{
  oAny::SetProperties(properties);
  if (properties.TakeChanged(PROP_LAYER))
    ChangeLayer(properties.Layer);
  if (properties.TakeChanged(PROP_DTYPE))
    ChangeDtype(properties.DimensionType);
  if (properties.TakeChanged(PROP_DLINE))
    ChangeDline(properties.DimensionLineWidth, properties.ExtensionLineWidth, properties.ExtensionLineLength,
                properties.ExtensionLineOffset, 0xF0);
  if (properties.TakeChanged(PROP_DUNIT))
    ChangeDunit(uint8_t(properties.Unit), properties.UnitVisible ? 1 : 0, properties.Precision, 0x7);
  const bool first = properties.TakeChanged(PROP_POSITION);
  const bool second = properties.TakeChanged(PROP_POSITION2);
  const bool third = properties.TakeChanged(PROP_POSITION3);
  if (first || second || third)
  {
    const tPoint p1{properties.X + properties.DeltaX, properties.Y + properties.DeltaY};
    const tPoint p2{properties.X2 + properties.DeltaX2, properties.Y2 + properties.DeltaY2};
    const tPoint p3{properties.X3 + properties.DeltaX3, properties.Y3 + properties.DeltaY3};
    ChangeWithUndo([this, p1, p2, p3] {
      SetPoints(p1, p2, p3);
      Recompute();
    });
  }
  if (properties.TakeChanged(PROP_RATIO))
    ChangeRatio(uint8_t(properties.Ratio));
  if (properties.TakeChanged(PROP_SIZE))
    ChangeSize(properties.Size);
  if (properties.TakeChanged(PROP_LOCKED))
    ChangeLocked(properties.Locked);
  if (properties.TakeChanged(PROP_GROUP_REFS))
    ChangeGroupRefs(properties.Groups);
  return true;
}

// ---- undoable changes ----

bool oDimension::ChangeDtype(int value)
{
  if (value == m_type || value < DIMENSION_PARALLEL || value > DIMENSION_LEADER)
    return true;
  ChangeWithUndo([this, value] {
    m_type = value;
    Recompute();
  });
  return true;
}

bool oDimension::ChangeDline(int width, int extWidth, int extLength, int extOffset, int mask)
{
  const bool w = (mask & 0x10) && width != m_width;
  const bool ew = (mask & 0x20) && extWidth != m_extWidth;
  const bool el = (mask & 0x40) && extLength != m_extLength;
  const bool eo = (mask & 0x80) && extOffset != m_extOffset;
  if (!w && !ew && !el && !eo)
    return true;
  ChangeWithUndo([=] {
    if (mask & 0x10)
      m_width = width;
    if (mask & 0x20)
      m_extWidth = extWidth;
    if (mask & 0x40)
      m_extLength = extLength;
    if (mask & 0x80)
      m_extOffset = extOffset;
    Recompute();
  });
  return true;
}

bool oDimension::ChangeDunit(uint8_t unit, uint8_t visible, int precision, int mask)
{
  const bool on = visible != 0;
  const bool u = (mask & 1) && unit != m_unit;
  const bool v = (mask & 2) && on != m_visible;
  const bool p = (mask & 4) && precision != m_precision;
  if (!u && !v && !p)
    return true;
  ChangeWithUndo([=] {
    if (mask & 1)
      m_unit = unit;
    if (mask & 2)
      m_visible = on;
    if (mask & 4)
      m_precision = precision;
    Recompute();
  });
  return true;
}

bool oDimension::ChangeGroupRefs(const QStringList& groupNames)
{
  LeaveGroupsNotNamed(this, groupNames);
  return true;
}

bool oDimension::ChangeLayer(uint8_t value)
{
  if (value != m_layer)
    ChangeWithUndo([this, value] { m_layer = value; });
  return true;
}

bool oDimension::ChangeRatio(uint8_t value)
{
  if (value != m_textRatio)
    ChangeWithUndo([this, value] { m_textRatio = value; });
  return true;
}

bool oDimension::ChangeSize(int value)
{
  if (value != m_textSize)
    ChangeWithUndo([this, value] { m_textSize = value; });
  return true;
}

bool oDimension::ChangeLocked(bool locked)
{
  if (locked != m_locked)
    ChangeWithUndo([this, locked] { m_locked = locked; });
  return true;
}

// ---- points ----

void oDimension::GetMovedPoints(const tTransform& transform, tPoint points[3]) const
{
  points[0] = P1();
  points[1] = P2();
  points[2] = P3();
  const uint32_t flags = GetFlags();
  if (!(flags & DIMENSION_MOVE_ALL))
    return;
  const bool m1 = flags & DIMENSION_MOVE_P1, m2 = flags & DIMENSION_MOVE_P2, m3 = flags & DIMENSION_MOVE_P3;
  if (m1)
    points[0] = transform.TransformPacked(points[0]);
  if (m2)
    points[1] = transform.TransformPacked(points[1]);
  const bool coupled = m_type == DIMENSION_PARALLEL || m_type == DIMENSION_RADIUS || m_type == DIMENSION_DIAMETER;
  if (coupled && m1 != m2)
  {
    if (m1)
    {
      const double turn = AngleDegrees(points[1], points[0]) - AngleDegrees(P2(), P1());
      points[2] = RotateAbout(P3(), points[1], turn);
    }
    else
    {
      const double turn = AngleDegrees(points[0], points[1]) - AngleDegrees(P1(), P2());
      points[2] = RotateAbout(P3(), points[0], turn);
    }
    return;
  }
  if (m3)
  {
    points[2] = transform.TransformPacked(points[2]);
    if (m_type == DIMENSION_RADIUS && !m1 && !m2)
    {
      const double turn = AngleDegrees(points[0], points[2]) - AngleDegrees(P1(), P3());
      points[1] = RotateAbout(points[1], points[0], turn);
    }
  }
}

void oDimension::PickPoints(tPoint points[3]) const
{
  GetMovedPoints(tTransform::Identity(), points);
  if (m_type == DIMENSION_DIAMETER && m_x3 == m_x2 && m_y3 == m_y2)
    points[2] = {int32_t((int64_t(points[0].x) + points[1].x) / 2), int32_t((int64_t(points[0].y) + points[1].y) / 2)};
}

int oDimension::NearestPoint(int32_t x, int32_t y) const
{
  tPoint points[3];
  PickPoints(points);
  const tPoint at{x, y};
  const int64_t d1 = TruncatedDistance(points[0], at);
  const int64_t d2 = TruncatedDistance(points[1], at);
  const int64_t d3 = TruncatedDistance(points[2], at);
  if (d3 < d1 && d3 < d2)
    return 4;
  return d2 < d1 ? 2 : 1;
}

void oDimension::Recompute() { BuildPrimitives(nullptr, nullptr, tTransform::Identity()); }

void oDimension::GetReferencePoint(int32_t& x, int32_t& y) const
{
  const uint32_t marks = GetFlags() & DIMENSION_MOVE_ALL;
  const tPoint p = marks == DIMENSION_MOVE_P2 ? P2() : marks == DIMENSION_MOVE_P3 ? P3() : P1();
  x = p.x;
  y = p.y;
}

void oDimension::MarkWholeForMove() { ChangeFlagsRecursive(DIMENSION_MOVE_ALL, true); }

bool oDimension::TransformPoints(const tTransform& transform)
{
  SetP1(transform.TransformPacked(P1()));
  SetP2(transform.TransformPacked(P2()));
  SetP3(transform.TransformPacked(P3()));
  if (transform.IsMirrored())
    m_layer = uint8_t(PartnerLayer(m_layer));
  return true;
}

void oDimension::Transform(const tTransform& transform, bool)
{
  const bool marked = HasFlags(DIMENSION_MOVE_ALL);
  if (!marked)
    SetFlags(DIMENSION_MOVE_ALL);
  tPoint points[3];
  GetMovedPoints(transform, points);
  if (!marked)
    ClearFlags(DIMENSION_MOVE_ALL);
  const tPoint p1 = points[0], p2 = points[1], p3 = points[2];
  ChangeWithUndo([this, p1, p2, p3] {
    SetPoints(p1, p2, p3);
    const uint32_t marks = GetFlags() & DIMENSION_MOVE_ALL;
    ClearFlags(DIMENSION_MOVE_ALL);
    Recompute();
    SetFlags(marks);
  });
}

void oDimension::TrackCursor(int32_t x, int32_t y, int)
{
  // The third point follows the cursor; a radius keeps its length and turns
  // towards it.
  const tPoint cursor{x, y};
  if (m_type == DIMENSION_RADIUS)
  {
    const double r = std::hypot(double(m_x2) - m_x1, double(m_y2) - m_y1);
    const double a = std::atan2(double(y) - m_y1, double(x) - m_x1);
    SetP2({RoundToInt(m_x1 + r * std::cos(a)), RoundToInt(m_y1 + r * std::sin(a))});
  }
  SetP3(cursor);
}

// ---- geometry ----

QString oDimension::LabelText() const
{
  tPoint points[3];
  GetMovedPoints(tTransform::Identity(), points);
  double value = 0;
  if (m_type == DIMENSION_ANGLE)
  {
    value = AngleDegrees(points[0], points[2]) - AngleDegrees(points[0], points[1]);
    if (value < 0)
      value += 360;
    QString text = QString::number(RoundToDecimals(value, 1), 'f', 1);
    if (text.indexOf(QLatin1Char('.')) != 0)
      text.remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    return text + QChar(0x00B0);
  }
  if ((m_type == DIMENSION_HORIZONTAL || points[0].y == points[1].y) && points[0].x != points[1].x)
    value = std::fabs(double(points[1].x) - points[0].x);
  else if (m_type == DIMENSION_VERTICAL || points[0].x == points[1].x)
    value = std::fabs(double(points[1].y) - points[0].y);
  else
    value = std::hypot(double(points[1].x) - points[0].x, double(points[1].y) - points[0].y);
  const int precision = std::clamp(m_precision, 0, 9);
  QString text = QString::number(RoundToDecimals(ToUnit(value, m_unit), precision), 'f', precision);
  if (m_visible)
    text += QLatin1String(UnitName(m_unit));
  return text;
}

void oDimension::BuildPrimitives(tPrimitiveLists* lists, AnyPlotDevice* device, const tTransform& transform,
                                 const cEditParameters* givenParameters)
{
  const cEditParameters* parameters = ParametersOf(this, givenParameters);
  const int32_t EW = m_extWidth ? m_extWidth : m_width;
  const int32_t EL = m_extLength ? m_extLength : 15 * EW;
  const int32_t EO = m_extOffset;
  const int32_t AL = 20 * m_width;
  const int32_t TG = m_width + m_textSize / 4;
  const int32_t E = RoundToInt(std::tan(7.0 * kPi / 180.0) * AL);
  int32_t HW = m_width / 2;
  const int L = transform.IsMirrored() ? PartnerLayer(m_layer) : m_layer;
  const bool MIR = (LayerFlags(parameters, m_layer) & 0x10) != 0 && parameters;

  tPoint P[3];
  GetMovedPoints(transform, P);
  const tPoint C = m_type == DIMENSION_DIAMETER
                       ? tPoint{int32_t((int64_t(P[0].x) + P[1].x) / 2), int32_t((int64_t(P[0].y) + P[1].y) / 2)}
                       : P[0];

  // 1. The local frame.
  int X[3], Y[3];
  tAngleTransform B(0, 0, 0);
  int DIR = 0;
  double V = 0;
  if (m_type == DIMENSION_ANGLE)
  {
    const double H = AngleDegrees(P[0], P[1]);
    const double M = AngleDegrees(P[0], P[2]);
    double I = (H + M) / 2;
    if (H > M)
    {
      I += 180;
      if (I > 360)
        I -= 360;
    }
    const double N = I <= 90 ? 90 : I <= 180 ? 450 : I <= 270 ? 270 : 630;
    const tAngleTransform forward(0, 0, N - I);
    for (int i = 0; i < 3; ++i)
    {
      X[i] = P[i].x - P[0].x;
      Y[i] = P[i].y - P[0].y;
      forward.MapPoint(X[i], Y[i]);
    }
    B = tAngleTransform(P[0].x, P[0].y, 360 - (N - I));
    DIR = I <= 180 ? 1 : -1;
    V = M - H;
    if (V < 0)
      V += 360;
  }
  else if ((m_type == DIMENSION_HORIZONTAL || P[0].y == P[1].y) && P[0].x != P[1].x)
  {
    for (int i = 0; i < 3; ++i)
    {
      X[i] = P[i].x;
      Y[i] = P[i].y;
    }
    V = std::fabs(double(P[1].x) - P[0].x);
    DIR = Sign(int64_t(P[1].x) - P[0].x);
  }
  else
  {
    double angle = 270;
    if (m_type == DIMENSION_VERTICAL || P[0].x == P[1].x)
      V = std::fabs(double(P[1].y) - P[0].y);
    else
    {
      const double I = AngleDegrees(P[0], P[1]);
      angle = (I < 90 || I > 270) ? 360 - I : I < 180 ? 180 - I : 540 - I;
      V = std::hypot(double(P[1].x) - P[0].x, double(P[1].y) - P[0].y);
    }
    const tAngleTransform forward(0, 0, angle);
    for (int i = 0; i < 3; ++i)
    {
      X[i] = P[i].x;
      Y[i] = P[i].y;
      forward.MapPoint(X[i], Y[i]);
    }
    B = tAngleTransform(0, 0, 360 - angle);
    DIR = Sign(int64_t(X[1]) - X[0]);
  }

  // 2. Normalisation only.
  if (!lists && !device)
  {
    auto back = [&](int x, int y) {
      B.MapPoint(x, y);
      return tPoint{x, y};
    };
    switch (m_type)
    {
    case DIMENSION_PARALLEL:
    case DIMENSION_HORIZONTAL:
    case DIMENSION_VERTICAL:
      SetP3(back(int((int64_t(X[0]) + X[1]) / 2), Y[2]));
      break;
    case DIMENSION_RADIUS:
      if ((DIR > 0 && X[2] < X[1]) || (DIR < 0 && X[2] > X[1]))
        SetP3(back(int((int64_t(X[0]) + X[1]) / 2), Y[2]));
      else
        SetP3(back(int(X[1] + int64_t(3) * AL * DIR), Y[2]));
      break;
    case DIMENSION_DIAMETER:
      if (Y[1] == Y[2])
        SetP3(back(X[1], Y[1]));
      else
        SetP3(back(int((int64_t(X[0]) + X[1]) / 2), Y[2]));
      break;
    case DIMENSION_ANGLE:
      SetP2(back(-X[2], Y[2]));
      break;
    default:
      break;
    }
    return;
  }

  const bool applyTransform = !HasFlags(DIMENSION_MOVE_ALL);
  cPrimitiveSink sink(this, lists, device, transform, applyTransform, L);

  // 3. The label text.
  QString text;
  double shownAngle = 0;
  if (m_type == DIMENSION_ANGLE)
  {
    shownAngle = RoundToDecimals(V, 1);
    text = QString::number(shownAngle, 'f', 1);
    if (text.indexOf(QLatin1Char('.')) != 0)
      text.remove(QRegularExpression(QStringLiteral("\\.?0+$")));
  }
  else
  {
    const int precision = std::clamp(m_precision, 0, 9);
    text = QString::number(RoundToDecimals(ToUnit(V, m_unit), precision), 'f', precision);
    if (m_visible)
      text += QLatin1String(UnitName(m_unit));
  }
  const int32_t TW = LabelWidth(text, m_textSize, m_textRatio);
  const int32_t HTW = TW / 2;
  const int32_t TXO = MIR ? -HTW : HTW;
  if (m_type == DIMENSION_ANGLE)
    text += QChar(0x00B0);

  const bool linear = m_type == DIMENSION_PARALLEL || m_type == DIMENSION_HORIZONTAL ||
                      m_type == DIMENSION_VERTICAL || m_type == DIMENSION_DIAMETER;

  // 4. Extension lines.
  const int64_t R = int64_t(std::hypot(double(X[2]), double(Y[2])));
  if (linear)
  {
    for (int i = 0; i < 2; ++i)
    {
      const int s = Sign(int64_t(Y[2]) - Y[i]);
      sink.Line(B, X[i], double(Y[i]) + double(s) * EO, X[i], double(Y[2]) + double(s) * EL, EW);
    }
  }
  else if (m_type == DIMENSION_ANGLE)
  {
    const double dx = R ? RoundToInt(double(EL) * X[2] / double(R)) : 0;
    const double dy = R ? RoundToInt(double(Y[2]) * EL / double(R)) : 0;
    sink.Line(B, 0, 0, -(X[2] + dx), Y[2] + dy, EW);
    sink.Line(B, 0, 0, X[2] + dx, Y[2] + dy, EW);
  }

  // 5. The dimension line.
  const double DL = std::fabs(double(X[1]) - X[0]);
  const double D3 = std::fabs(double(X[2]) - X[0]);
  double AX = AL;
  double TOFF = 0;
  double hw = HW;
  const bool radiusOutside = m_type == DIMENSION_RADIUS && (DL < D3 || DL < double(TW) + m_textSize);
  if (radiusOutside)
  {
    sink.Line(B, X[1] + hw * DIR, Y[1], X[1] + (double(TW) + AL) * DIR, Y[1], m_width);
    TOFF = (std::floor(DL / 2) + HTW + AL) * DIR;
  }
  else if (m_type == DIMENSION_LEADER)
  {
    sink.Line(B, X[0], Y[0], X[1], Y[1], m_width);
    sink.Line(B, X[1], Y[1], X[2], Y[2], m_width);
  }
  else if (m_type == DIMENSION_ANGLE)
  {
    sink.Arc(sink.Map(B, -X[2], Y[2]), sink.Map(B, X[2], Y[2]), sink.Map(B, 0, 0), m_width);
  }
  else
  {
    if (double(TW) + m_textSize < DL)
      sink.Line(B, X[0] + hw * DIR, Y[2], X[1] - hw * DIR, Y[2], m_width);
    else
    {
      double S = X[0], F = X[1];
      if (DIR < 0)
        std::swap(S, F);
      sink.Line(B, S - hw, Y[2], S - 2.0 * AL, Y[2], m_width);
      sink.Line(B, F + hw, Y[2], F + double(TW) + AL, Y[2], m_width);
      TOFF = std::floor(DL / 2) + HTW + AL;
      AX = -AL;
      hw = -hw;
    }
  }
  AX *= DIR;
  hw *= DIR;

  // 6. Arrows.
  auto arrow = [&](const tAngleTransform& frame, double tx, double ty, double bx) {
    sink.Line(frame, tx, ty, bx, ty + E, m_width);
    sink.Line(frame, bx, ty + E, bx, ty - E, m_width);
    sink.Line(frame, bx, ty - E, tx, ty, m_width);
    if (m_width != 0)
      for (int64_t k = m_width; k < E; k += std::max<int32_t>(m_width, 16000))
      {
        sink.Line(frame, tx, ty, bx, ty + double(k), m_width);
        sink.Line(frame, bx, ty - double(k), tx, ty, m_width);
      }
  };
  if (m_type == DIMENSION_RADIUS)
  {
    if (radiusOutside)
    {
      AX = -AX;
      hw = -hw;
    }
    arrow(B, X[1] - hw, Y[1], X[1] - AX);
  }
  else if (m_type == DIMENSION_LEADER)
    arrow(B, X[0], Y[0], X[0] + AX);
  else if (m_type == DIMENSION_ANGLE)
  {
    const double bb = R ? 90.0 - std::acos(std::min(1.0, std::fabs(AX) / (2.0 * double(R)))) * 180.0 / kPi : 0.0;
    tAngleTransform F = B;
    F.Compose(shownAngle / 2, 0, 0);
    if (DIR < 0)
    {
      F.Compose(180, 0, 0);
      AX = -AX;
    }
    tAngleTransform F1 = F;
    F1.Compose(-bb, 0, int(R));
    arrow(F1, 0, 0, AX);
    tAngleTransform F2 = F;
    F2.Compose(360 - shownAngle, 0, 0);
    F2.Compose(bb, 0, int(R));
    arrow(F2, 0, 0, -AX);
  }
  else
  {
    arrow(B, X[0] + hw, Y[2], X[0] + AX);
    arrow(B, X[1] - hw, Y[2], X[1] - AX);
  }

  // 7. The label.
  if (m_type != DIMENSION_LEADER)
  {
    tPoint anchor;
    if (m_type == DIMENSION_ANGLE)
    {
      const double Rs = DIR >= 0 ? double(R) : -double(R);
      anchor = sink.Map(B, TOFF - TXO, Rs + TG);
    }
    else
      anchor = sink.Map(B, double((int64_t(X[0]) + X[1]) / 2) + TOFF - TXO, double(Y[2]) + TG);
    double A = B.Degrees();
    if (MIR)
      A = -A;
    const double steps = A * 4096.0 / 360.0;
    int64_t word = int64_t(steps < 0 ? std::ceil(steps - 0.5) : std::floor(steps + 0.5)) % 4096;
    if (word < 0)
      word += 4096;
    uint16_t rotationWord = uint16_t(word);
    if (MIR)
      rotationWord |= tRotation::MIRROR;
    tRotation rotation = transform.Rotation();
    rotation.Add(tRotation(rotationWord));
    sink.Text(anchor, m_textSize, m_textRatio, rotation, text);
  }

  // 8. Centre cross.
  if (m_type == DIMENSION_RADIUS || m_type == DIMENSION_DIAMETER)
  {
    sink.Line(sink.Final(C.x, C.y - E), sink.Final(C.x, C.y + E), EW);
    sink.Line(sink.Final(C.x - E, C.y), sink.Final(C.x + E, C.y), EW);
  }
}

// ---- oAny ----

bool oDimension::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  if (!decomposer.Visit(this, transform))
    return false;
  tPrimitiveLists lists;
  BuildPrimitives(&lists, nullptr, transform);
  for (oWire* wire : lists.wires)
    decomposer.Visit(wire, tTransform::Identity());
  for (oText* text : lists.texts)
    decomposer.Visit(text, tTransform::Identity());
  return true;
}

void oDimension::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  if (!device)
    return;
  const tTransform& used = m_locked ? tTransform::Identity() : transform;
  const int layer = used.IsMirrored() ? PartnerLayer(m_layer) : m_layer;
  const cEditParameters* shown = ParametersOf(this, parameters);
  if (!IsLayerShown(shown, layer))
    return;
  BuildPrimitives(nullptr, device, used, shown);
}

bool oDimension::IsEqual(const oAny& other) const
{
  const oDimension* d = other.AsDimension();
  return d && d->m_x1 == m_x1 && d->m_y1 == m_y1 && d->m_x2 == m_x2 && d->m_y2 == m_y2 && d->m_x3 == m_x3 &&
         d->m_y3 == m_y3 && d->m_layer == m_layer && d->m_type == m_type && d->m_width == m_width &&
         d->m_extWidth == m_extWidth && d->m_extLength == m_extLength && d->m_extOffset == m_extOffset &&
         d->m_unit == m_unit && d->m_visible == m_visible && d->m_precision == m_precision;
}

void oDimension::Exchange(oAny& other)
{
  oDimension* d = other.AsDimension();
  if (!d || d == this)
    return;
  ExchangeRootData(*d);
  oDimension temporary(*d);
  d->CopyFields(*this);
  CopyFields(temporary);
}

tRect oDimension::GetBoundingRect() const
{
  const uint32_t flags = GetFlags();
  if ((flags & DIMENSION_MOVE_ALL) && (flags & 0x70) != 0x70)
    return tRect(-MAX_COORDINATE, -MAX_COORDINATE, MAX_COORDINATE, MAX_COORDINATE);
  tPrimitiveLists lists;
  const_cast<oDimension*>(this)->BuildPrimitives(&lists, nullptr, tTransform::Identity());
  tRect rect;
  for (const oWire* wire : lists.wires)
    rect.Unite(wire->GetBoundingRect());
  for (const oText* text : lists.texts)
    rect.Unite(text->GetBoundingRect());
  return rect;
}

uint32_t oDimension::MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags)
{
  if (!(flags & MARK_AREA_KEEP_MARKS))
    ClearFlags(0xF);
  if (IsSelectable(layerTable))
  {
    tPoint points[3];
    GetMovedPoints(tTransform::Identity(), points);
    const uint32_t marks[3] = {DIMENSION_AREA_P1, DIMENSION_AREA_P2, DIMENSION_AREA_P3};
    for (int i = 0; i < 3; ++i)
      if (area.Contains(points[i].x, points[i].y))
        SetFlags(marks[i]);
  }
  return HasFlags(0xF) ? 1024 : 0;
}

bool oDimension::MarkForSelection(int32_t x, int32_t y, int, cBitSet, bool alsoMarked)
{
  const uint32_t flags = GetFlags();
  if ((flags & OBJ_PICK_CANDIDATE) && !(flags & OBJ_PICK_CONTAINER))
  {
    const int nearest = NearestPoint(x, y);
    SetFlags(nearest == 2 ? DIMENSION_MOVE_P2 : nearest == 4 ? DIMENSION_MOVE_P3 : DIMENSION_MOVE_P1);
  }
  else if (!(flags & OBJ_PICK_CANDIDATE) && alsoMarked && (flags & OBJ_ANY_SELECTED))
  {
    if (flags & DIMENSION_AREA_P1)
      SetFlags(0x200 | DIMENSION_MOVE_P1);
    if (flags & DIMENSION_AREA_P2)
      SetFlags(0x200 | DIMENSION_MOVE_P2);
    if (flags & DIMENSION_AREA_P3)
      SetFlags(0x200 | DIMENSION_MOVE_P3);
  }
  return HasFlags(DIMENSION_MOVE_ALL);
}

void oDimension::Pick(int32_t x, int32_t y, cPickList& pickList)
{
  if (!pickList.Accepts(this))
    return;
  tPoint points[3];
  PickPoints(points);
  const tPoint at{x, y};
  int64_t best = TruncatedDistance(points[0], at);
  best = std::min(best, TruncatedDistance(points[1], at));
  best = std::min(best, TruncatedDistance(points[2], at));
  pickList.Add(this, int32_t(std::min<int64_t>(best, INT32_MAX)));
}

const cBitSet& oDimension::GetPropertyIds() const
{
  static const cBitSet ids{PROP_LAYER,     PROP_LOCKED, PROP_SIZE,  PROP_RATIO, PROP_POSITION,
                           PROP_POSITION2, PROP_POSITION3, PROP_DLINE, PROP_DTYPE, PROP_DUNIT};
  return ids;
}

const cBitSet& oDimension::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{46, 48, 74, 86, 134};
  return ids;
}

// ---- XML ----

void oDimension::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<dimension" << XmlCoordinate("x1", m_x1) << XmlCoordinate("y1", m_y1) << XmlCoordinate("x2", m_x2)
         << XmlCoordinate("y2", m_y2) << XmlCoordinate("x3", m_x3) << XmlCoordinate("y3", m_y3);
  XmlWriteLocked(writer, m_locked);
  writer << XmlCoordinate("textsize", m_textSize) << XmlIntAttribute("textratio", m_textRatio, 8)
         << XmlAttribute("layer", int(m_layer))
         << XmlEnumAttribute("dtype", m_type, DimensionTypeKeywords, DIMENSION_PARALLEL)
         << XmlCoordinate("width", m_width, DIMENSION_DEFAULT_WIDTH) << XmlCoordinate("extwidth", m_extWidth, 0)
         << XmlCoordinate("extlength", m_extLength, 0) << XmlCoordinate("extoffset", m_extOffset, 0);
  if (m_type != DIMENSION_ANGLE)
    writer << XmlEnumAttribute("unit", m_unit, DimensionUnitKeywords, 1) << XmlIntAttribute("precision", m_precision, 2)
           << XmlEnumAttribute("visible", m_visible ? 1 : 0, 0);
  if (CanJoinGroupFlagged())
    XmlWriteGroupRefs(writer, this, true);
  writer << "/>\n";
}

void ReadDimensionXml(cXmlReader& reader, oAny* parent)
{
  std::unique_ptr<oDimension> dimension(new oDimension(parent));
  QString groupRefs;
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    int integer = 0;
    bool flag = false;
    if (key == QLatin1String("x1") || key == QLatin1String("y1") || key == QLatin1String("x2") ||
        key == QLatin1String("y2") || key == QLatin1String("x3") || key == QLatin1String("y3"))
    {
      valid = XmlGetCoordinate(value, integer);
      if (valid)
      {
        tPoint p1 = dimension->P1(), p2 = dimension->P2(), p3 = dimension->P3();
        const QString name = key.toString();
        tPoint& p = name[1] == QLatin1Char('1') ? p1 : name[1] == QLatin1Char('2') ? p2 : p3;
        (name[0] == QLatin1Char('x') ? p.x : p.y) = integer;
        dimension->SetPoints(p1, p2, p3);
      }
    }
    else if (key == QLatin1String("locked") || key == QLatin1String("visible"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
      {
        if (key == QLatin1String("locked"))
          dimension->SetLocked(flag);
        else
          dimension->SetUnitVisible(flag);
      }
    }
    else if (key == QLatin1String("textsize") || key == QLatin1String("width") || key == QLatin1String("extwidth") ||
             key == QLatin1String("extlength") || key == QLatin1String("extoffset"))
    {
      valid = XmlGetLength(value, integer, DIMENSION_MAX_LENGTH);
      if (valid)
      {
        if (key == QLatin1String("textsize"))
          dimension->SetTextSize(integer);
        else if (key == QLatin1String("width"))
          dimension->SetWidth(integer);
        else if (key == QLatin1String("extwidth"))
          dimension->SetExtWidth(integer);
        else if (key == QLatin1String("extlength"))
          dimension->SetExtLength(integer);
        else
          dimension->SetExtOffset(integer);
      }
    }
    else if (key == QLatin1String("textratio"))
    {
      valid = XmlGetInt(value, integer) && integer >= 0 && integer <= 31;
      if (valid)
        dimension->SetTextRatio(integer);
    }
    else if (key == QLatin1String("precision"))
    {
      valid = XmlGetInt(value, integer) && integer >= 0 && integer <= 9;
      if (valid)
        dimension->SetPrecision(integer);
    }
    else if (key == QLatin1String("layer"))
    {
      valid = XmlGetLayerChoice(value, *dimension, integer);
      if (valid)
        dimension->SetLayer(integer);
    }
    else if (key == QLatin1String("dtype"))
    {
      valid = XmlFindKeyword(value, DimensionTypeKeywords, integer);
      if (valid)
        dimension->SetType(integer);
    }
    else if (key == QLatin1String("unit"))
    {
      valid = XmlFindKeyword(value, DimensionUnitKeywords, integer);
      if (valid)
        dimension->SetUnit(integer);
    }
    else if (key == QLatin1String("grouprefs"))
    {
      XmlGetString(value, groupRefs);
    }
    else
      return false;
    return true;
  });

  XmlSkipChildElements(reader);

  if (dimension->GetLayer() == 0)
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("layer"));
    return;
  }
  XmlAdoptReadObject(parent, std::move(dimension), groupRefs);
}
