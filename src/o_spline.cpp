// Splines: fitting, handles, editing, drawing, outlines and the <spline>
// element.

#include "o_spline.h"

#include "anyplotdevice.h"
#include "decomposer.h"
#include "o_drawin.h"
#include "objectproperties.h"
#include "objectxml.h"
#include "parsexml.h"
#include "picklist.h"
#include "settings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace
{
constexpr int kSplineLayer = LAYER_DIMENSION;
constexpr uint32_t kAllHandleMarks = 0xF0;
constexpr uint32_t kHitMarks = 0x2F0;
constexpr int32_t kMinOutlineWidth = 8128;
constexpr int32_t kRangeLimit = 640000000;

// The move mark of a handle (1 to 4).
uint32_t HandleMark(int handle) { return 0x10u << (handle - 1); }

int32_t Truncate(double value)
{
  if (!(value > -2147483648.0))
    return std::numeric_limits<int32_t>::min();
  if (!(value < 2147483647.0))
    return std::numeric_limits<int32_t>::max();
  return int32_t(value);
}

tPoint Combine(double a, tPoint p, double b, tPoint q, double c, tPoint r, double d, tPoint s, double divisor)
{
  return tPoint{Truncate((a * p.x + b * q.x + c * r.x + d * s.x) / divisor),
                Truncate((a * p.y + b * q.y + c * r.y + d * s.y) / divisor)};
}

const cSnapGrid* DrawingGrid(const oAny& object)
{
  oDrawing* drawing = object.GetDrawing();
  return drawing ? &drawing->EditParameters().SnapGrid() : nullptr;
}

void SnapToGrid(const cSnapGrid* grid, tPoint& point)
{
  if (grid)
    grid->SnapPoint(point.x, point.y);
}
}  // namespace

oSpline::oSpline(oAny* parent) : oWire(parent) {}

oSpline::oSpline(const oSpline& other) : oWire(other), m_throughCount(other.m_throughCount)
{
  std::copy(other.m_control, other.m_control + 4, m_control);
  std::copy(other.m_through, other.m_through + 4, m_through);
}

oSpline::~oSpline() = default;

// ---- geometry ----

tCubicSpline oSpline::Curve() const { return tCubicSpline{m_control[0], m_control[1], m_control[2], m_control[3]}; }

void oSpline::SetEndsFromControlPoints() { SetPoints(m_control[0].x, m_control[0].y, m_control[3].x, m_control[3].y); }

void oSpline::SetControlPoints(const tPoint points[4])
{
  std::copy(points, points + 4, m_control);
  SetEndsFromControlPoints();
}

void oSpline::FitThroughPoints(const tPoint* q, int n)
{
  n = std::min(n, 4);
  if (n < 1)
    return;
  tPoint p[4];
  p[0] = q[0];
  p[3] = q[n - 1];
  switch (n)
  {
    case 1:
      p[1] = p[2] = q[0];
      break;
    case 2:
      p[1] = Combine(2, q[0], 1, q[1], 0, q[1], 0, q[1], 3);
      p[2] = Combine(1, q[0], 2, q[1], 0, q[1], 0, q[1], 3);
      break;
    case 3:
      p[1] = Combine(4, q[1], -1, q[2], 0, q[2], 0, q[2], 3);
      p[2] = Combine(4, q[1], -1, q[0], 0, q[0], 0, q[0], 3);
      break;
    default:
      p[1] = Combine(-5, q[0], 18, q[1], -9, q[2], 2, q[3], 6);
      p[2] = Combine(2, q[0], -9, q[1], 18, q[2], -5, q[3], 6);
      break;
  }
  SetControlPoints(p);
}

void oSpline::TransformControlPoints(const tTransform& transform, tPoint points[4]) const
{
  for (int i = 0; i < 4; ++i)
    points[i] = transform.TransformPacked(m_control[i]);
}

void oSpline::GetHandles(tPoint handles[4]) const
{
  const tCubicSpline curve = Curve();
  handles[0] = m_control[0];
  handles[1] = BezierPoint(curve, 1.0 / 3);
  handles[2] = BezierPoint(curve, 2.0 / 3);
  handles[3] = m_control[3];
}

int oSpline::NearestHandle(tPoint point) const
{
  const cSnapGrid* grid = DrawingGrid(*this);
  SnapToGrid(grid, point);
  tPoint handles[4];
  GetHandles(handles);
  int best = 1;
  double bestValue = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 4; ++i)
  {
    SnapToGrid(grid, handles[i]);
    const double dx = double(handles[i].x) - point.x;
    const double dy = double(handles[i].y) - point.y;
    const double weight = (i == 0 || i == 3) ? 3 : 1;
    const double value = weight * (dx * dx + dy * dy);
    if (value < bestValue)
    {
      bestValue = value;
      best = i + 1;
    }
  }
  return best;
}

QVector<tPoint> oSpline::FlattenedPoints() const
{
  const tCubicSpline curve = Curve();
  const QVector<tPoint> all = SplinePoints(curve, SplineSegmentCount(curve, GetWidth()));
  QVector<tPoint> points;
  points.reserve(all.size());
  for (const tPoint& p : all)
    if (points.isEmpty() || points.last() != p)
      points.append(p);
  return points;
}

void oSpline::Reverse()
{
  std::swap(m_control[0], m_control[3]);
  std::swap(m_control[1], m_control[2]);
  SetEndsFromControlPoints();
}

// ---- property changes ----

bool oSpline::CanChangeProperty(int propertyId) const
{
  switch (propertyId)
  {
    case PROP_WIDTH:
    case PROP_POSITION:
    case PROP_POSITION2:
      return !IsLocked();
    case PROP_GROUP_REFS:
      return true;
    default:
      return false;
  }
}

cBitSet oSpline::GetLayerChoices() const { return cBitSet(kSplineLayer); }

bool oSpline::ChangeLayer(uint8_t)
{
  // Whatever was asked for, a spline stays on the Dimension layer.
  if (GetLayer() == kSplineLayer)
    return false;
  ChangeWithUndo([this] { SetLayer(kSplineLayer); });
  return true;
}

bool oSpline::ChangeWidth(int value)
{
  if (value == GetWidth())
    return false;
  ChangeWithUndo([this, value] { SetWidth(value); });
  return true;
}

bool oSpline::SetProperties(tObjectProperties& properties)
{
  if (properties.TakeChanged(PROP_LAYER))
    ChangeLayer(properties.Layer);
  if (properties.TakeChanged(PROP_WIDTH))
    ChangeWidth(properties.Width);
  bool result = true;
  const bool x = properties.TakeChanged(PROP_X);
  const bool y = properties.TakeChanged(PROP_Y);
  const bool first = properties.TakeChanged(PROP_POSITION) || x || y;
  const bool turned = properties.TakeChanged(PROP_ROTATION);
  if (first || turned)
  {
    tRotation rotation(properties.Rotation);
    result = Move(rotation, properties.X, properties.Y, properties.DeltaX, properties.DeltaY, false) && result;
  }
  const bool x2 = properties.TakeChanged(PROP_X2);
  const bool y2 = properties.TakeChanged(PROP_Y2);
  if (properties.TakeChanged(PROP_POSITION2) || x2 || y2)
  {
    tRotation rotation(properties.Rotation);
    result = Move(rotation, properties.X2, properties.Y2, properties.DeltaX2, properties.DeltaY2, false) && result;
  }
  if (properties.TakeChanged(PROP_LOCKED))
    ChangeLocked(properties.Locked);
  if (properties.TakeChanged(PROP_GROUP_REFS))
    ChangeGroupRefs(properties.Groups);
  return result;
}

void oSpline::GetProperties(tObjectProperties& properties, bool multiple) const
{
  oWire::GetProperties(properties, multiple);
  auto present = [&](int id, int changeId) { properties.MarkPresent(id, CanChangeProperty(changeId)); };
  properties.X = m_control[0].x;
  properties.Y = m_control[0].y;
  present(PROP_POSITION, PROP_POSITION);
  present(PROP_X, PROP_POSITION);
  present(PROP_Y, PROP_POSITION);
  properties.X2 = m_control[3].x;
  properties.Y2 = m_control[3].y;
  present(PROP_POSITION2, PROP_POSITION2);
  present(PROP_X2, PROP_POSITION2);
  present(PROP_Y2, PROP_POSITION2);
  properties.Locked = IsLocked();
  properties.MarkPresent(PROP_LOCKED, true);
  properties.Layer = uint8_t(GetLayer());
  present(PROP_LAYER, PROP_LAYER);
  properties.Width = GetWidth();
  present(PROP_WIDTH, PROP_WIDTH);
}

const cBitSet& oSpline::GetPropertyIds() const
{
  static const cBitSet ids{PROP_LAYER, PROP_WIDTH, PROP_POSITION, PROP_POSITION2, cBitSet::BSE};
  return ids;
}

const cBitSet& oSpline::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{46, 48, 50, 74, 86, 105, 134, cBitSet::BSE};
  return ids;
}

// ---- copies ----

bool oSpline::IsEqual(const oAny& other) const
{
  const oSpline* spline = other.AsSpline();
  return spline && std::equal(m_control, m_control + 4, spline->m_control) && spline->GetWidth() == GetWidth() &&
         spline->GetLayer() == GetLayer();
}

void oSpline::Exchange(oAny& other)
{
  oSpline* spline = other.AsSpline();
  if (!spline || spline == this)
    return;
  oWire::Exchange(*spline);
  std::swap_ranges(m_control, m_control + 4, spline->m_control);
  std::swap_ranges(m_through, m_through + 4, spline->m_through);
  std::swap(m_throughCount, spline->m_throughCount);
}

bool oSpline::PassesCopyFilter(tCopyFilter& filter) const
{
  // Sheets and symbols take no board layers.
  const bool boardSide = filter.option1 || filter.option3;
  const int layer = GetLayer();
  const bool refused = !boardSide && layer >= 1 && layer <= 80;
  return refused ? oAny::PassesCopyFilter(filter) : true;
}

// ---- geometry ----

tRect oSpline::GetBoundingRect() const
{
  const int64_t grow = 2 * int64_t(GetWidth());
  const tCubicSpline curve = Curve();
  int64_t x1 = m_control[0].x, y1 = m_control[0].y, x2 = x1, y2 = y1;
  for (int i = 0; i <= 64; ++i)
  {
    const tPoint p = BezierPoint(curve, i / 64.0);
    x1 = std::min<int64_t>(x1, p.x - grow);
    y1 = std::min<int64_t>(y1, p.y - grow);
    x2 = std::max<int64_t>(x2, p.x + grow);
    y2 = std::max<int64_t>(y2, p.y + grow);
  }
  auto limit = [](int64_t v) { return int32_t(std::max<int64_t>(-kRangeLimit, std::min<int64_t>(kRangeLimit, v))); };
  tRect rect;
  rect.Set(limit(x1), limit(y1), limit(x2), limit(y2));
  return rect;
}

void oSpline::GetReferencePoint(int32_t& x, int32_t& y) const
{
  x = m_control[0].x;
  y = m_control[0].y;
}

void oSpline::MovePoint(int x, int y, int)
{
  const int k = std::min<int>(m_throughCount, 3);
  const tPoint point{x, y};
  if (k > 0)
  {
    const int64_t near = 2 * int64_t(GetWidth());
    const tPoint& last = m_through[k - 1];
    if (std::llabs(int64_t(point.x) - last.x) <= near && std::llabs(int64_t(point.y) - last.y) <= near)
      return;
  }
  m_through[k] = point;
  const cSnapGrid* grid = DrawingGrid(*this);
  for (int i = 0; i < k; ++i)
    SnapToGrid(grid, m_through[i]);
  FitThroughPoints(m_through, k + 1);
}

void oSpline::Transform(const tTransform& transform, bool)
{
  tPoint points[4];
  if ((GetFlags() & kAllHandleMarks) == kAllHandleMarks)
    TransformControlPoints(transform, points);
  else
  {
    tPoint handles[4];
    GetHandles(handles);
    for (int i = 0; i < 4; ++i)
      if (!(GetFlags() & HandleMark(i + 1)))
        handles[i] = transform.TransformPacked(handles[i]);
    oSpline fitted(*this);
    fitted.FitThroughPoints(handles, 4);
    std::copy(fitted.m_control, fitted.m_control + 4, points);
  }
  ChangeWithUndo([this, points] { SetControlPoints(points); });
}

bool oSpline::TransformPoints(const tTransform& transform)
{
  tPoint points[4];
  TransformControlPoints(transform, points);
  SetControlPoints(points);
  SetLayer(kSplineLayer);
  return true;
}

// ---- selection and picking ----

bool oSpline::MarkForSelection(int32_t x, int32_t y, int, cBitSet, bool alsoMarked)
{
  oAny* owner = GetParent();
  const int layer = GetLayer();
  const tPoint p{x, y};
  // Asks the owner to mark what lies at an end of the spline, so that the
  // outline wires ending there follow.
  auto markAt = [&](tPoint end) {
    if (owner && !owner->HasConnectionAt(end.x, end.y, layer, 0))
      owner->MarkForSelection(end.x, end.y, 0, cBitSet(layer), false);
  };
  if (HasFlags(OBJ_PICK_CANDIDATE))
  {
    if (!HasFlags(OBJ_PICK_CONTAINER))
    {
      SetFlags(kHitMarks);
      const int handle = NearestHandle(p);
      ClearFlags(HandleMark(handle));
      if ((handle == 1 || handle == 4) && !IsLocked())
        markAt(m_control[handle == 1 ? 0 : 3]);
    }
  }
  else if (alsoMarked)
  {
    ClearFlags(HandleMark(NearestHandle(p)));
    if (HasFlags(0x1) && HasFlags(0x10) && !IsLocked())
    {
      markAt(m_control[0]);
      ClearFlags(0x10);
    }
    if (HasFlags(0x2) && HasFlags(0x80) && !IsLocked())
    {
      markAt(m_control[3]);
      ClearFlags(0x80);
    }
  }
  else if (!IsLocked())
  {
    for (int end = 0; end < 2; ++end)
    {
      const tPoint at = m_control[end == 0 ? 0 : 3];
      if (p == at && !(owner && owner->HasConnectionAt(at.x, at.y, layer, 1)))
      {
        SetFlags(kHitMarks);
        ClearFlags(HandleMark(end == 0 ? 1 : 4));
      }
    }
  }
  return (GetFlags() & 0xFF) > 15;
}

void oSpline::Pick(int32_t x, int32_t y, cPickList& pickList)
{
  if (!pickList.Accepts(this))
    return;
  const tCubicSpline curve = Curve();
  double best = cPickList::kNoDistance;
  for (int i = 0; i <= 72; ++i)
  {
    const tPoint p = BezierPoint(curve, i / 72.0);
    best = std::min(best, std::hypot(double(p.x) - x, double(p.y) - y));
  }
  pickList.Add(this, Truncate(best));
}

// ---- drawing and outlines ----

bool oSpline::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  if (decomposer.splinesWhole)
    return decomposer.Visit(this, transform);
  const QVector<tPoint> points = FlattenedPoints();
  std::vector<std::unique_ptr<oWire>> wires;
  for (int i = 1; i < points.size(); ++i)
  {
    std::unique_ptr<oWire> wire(new oWire(this));
    wire->Set(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, std::max(GetWidth(), kMinOutlineWidth),
              GetLayer(), WIRE_STYLE_CONTINUOUS);
    wires.push_back(std::move(wire));
  }
  bool result = true;
  for (const std::unique_ptr<oWire>& wire : wires)
    result = decomposer.Visit(wire.get(), transform) && result;
  return result;
}

void oSpline::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& givenTransform)
{
  if (!device)
    return;
  const tTransform& transform = IsLocked() ? tTransform::Identity() : givenTransform;
  const int layer = transform.IsMirrored() ? PartnerLayer(GetLayer()) : GetLayer();
  if (!IsLayerShown(parameters, layer))
    return;
  tPoint points[4];
  TransformControlPoints(transform, points);
  if (device->ClipMode() == 0)
  {
    int64_t x1 = points[0].x, y1 = points[0].y, x2 = x1, y2 = y1;
    for (const tPoint& p : points)
    {
      x1 = std::min<int64_t>(x1, p.x);
      y1 = std::min<int64_t>(y1, p.y);
      x2 = std::max<int64_t>(x2, p.x);
      y2 = std::max<int64_t>(y2, p.y);
    }
    const double diagonal = std::hypot(double(x2 - x1), double(y2 - y1));
    if (!device->IsCircleVisible(int32_t((x1 + x2) / 2), int32_t((y1 + y2) / 2), Truncate(diagonal)))
      return;
  }
  device->Spline(points, GetWidth(), layer);
}

bool oSpline::AddOutline(cContourCollector& collector, int32_t clearance, int layer, int)
{
  if (!IsOnLayer(layer))
    return false;
  const int32_t width =
      std::max<int32_t>(kMinOutlineWidth, Truncate(double(GetWidth()) + 2.0 * double(clearance)));
  const QVector<tPoint> points = FlattenedPoints();
  if (points.size() == 1)
    collector.AddThickLine(points[0], points[0], width, -1);
  for (int i = 1; i < points.size(); ++i)
    collector.AddThickLine(points[i - 1], points[i], width, -1);
  return !points.isEmpty();
}

// ---- the <spline> element ----

void oSpline::WriteXml(cXmlWriter& writer) const
{
  if (writer.OmitSplines || XmlWriteMode(writer, this))
    return;
  writer << "<spline" << XmlCoordinate("width", GetWidth()) << XmlAttribute("layer", kSplineLayer)
         << " locked=\"no\">\n";
  for (const tPoint& p : m_control)
    writer << "<vertex" << XmlCoordinate("x", p.x) << XmlCoordinate("y", p.y) << "/>\n";
  writer << "</spline>\n";
}

namespace
{
// One <vertex> of a spline: true with the point when both coordinates read.
bool ReadSplineVertex(cXmlReader& reader, tPoint& point)
{
  bool haveX = false, haveY = false;
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    int coordinate = 0;
    if (key == QLatin1String("x") || key == QLatin1String("y"))
    {
      valid = XmlGetCoordinate(value, coordinate);
      if (valid && key == QLatin1String("x"))
      {
        point.x = coordinate;
        haveX = true;
      }
      else if (valid)
      {
        point.y = coordinate;
        haveY = true;
      }
      return true;
    }
    return false;
  });
  XmlSkipChildElements(reader);
  if (!haveX)
    XmlWarnMissingAttribute(reader, QStringLiteral("x"));
  else if (!haveY)
    XmlWarnMissingAttribute(reader, QStringLiteral("y"));
  return haveX && haveY;
}
}  // namespace

void XmlReadSpline(cXmlReader& reader, oAny* parent)
{
  std::unique_ptr<oSpline> spline(new oSpline(parent));
  int32_t width = SPLINE_DEFAULT_WIDTH;
  bool widthGiven = false;
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    int integer = 0;
    bool flag = false;
    if (key == QLatin1String("width"))
    {
      valid = XmlGetLength(value, integer, SPLINE_MAX_WIDTH);
      if (valid)
      {
        width = integer;
        widthGiven = true;
      }
    }
    else if (key == QLatin1String("layer"))
      // Any integer is taken; a spline is always on the Dimension layer.
      valid = XmlGetInt(value, integer);
    else if (key == QLatin1String("locked"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
        spline->SetLockedField(flag);
    }
    else
      return false;
    return true;
  });

  QVector<tPoint> points;
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (reader.name() != QLatin1String("vertex"))
    {
      XmlSkipElement(reader, true);
      continue;
    }
    tPoint point;
    if (ReadSplineVertex(reader, point))
      points.append(point);
  }
  if (reader.hasError())
    return;
  if (!widthGiven)
    XmlWarnMissingAttribute(reader, QStringLiteral("width"));
  if (points.size() < 4 || !parent)
    return;
  spline->SetCurve(0);
  spline->SetControlPoints(points.constData());
  spline->SetLayer(kSplineLayer);
  spline->SetWidth(width);
  parent->AddChild(spline.release());
}
