#include "polygonpour.h"

#include "padrules.h"

#include "anyplotdevice.h"
#include "circleapprox.h"
#include "cstools.h"
#include "drawingowner.h"
#include "messages.h"
#include "o_board.h"
#include "o_circle.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_hole.h"
#include "o_library.h"
#include "o_package.h"
#include "o_pseudo.h"
#include "o_pad.h"
#include "o_polygon.h"
#include "o_rectangle.h"
#include "padrules.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_text.h"
#include "o_via.h"
#include "o_wire.h"
#include "polygonengine.h"
#include "pourcalculator.h"
#include "units.h"
#include "objlist.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
struct tFreeBuffer
{
  void operator()(tMpafPolygon* buffer) const { std::free(buffer); }
};
using tBuffer = std::unique_ptr<tMpafPolygon, tFreeBuffer>;

// Room for one shape outline: a ring of quadrilaterals of 256 segments, or a
// rounded rectangle or octagon with its corner arcs.
constexpr int SHAPE_ROOM = 2400;

constexpr uint32_t FLAG_BEING_CALCULATED = 0x2000;
constexpr uint32_t FLAG_CUSTOM_SHAPE_MEMBER = 0x10000;

bool IsIdentity(const tTransform& t)
{
  return t.Rotation().Word() == 0 && t.TranslationX() == 0 && t.TranslationY() == 0 && !t.HasCentre();
}

bool IsCopper(int layer)
{
  return layer >= 1 && layer <= 16;
}

int SignalClass(const oSignal* signal)
{
  return signal ? signal->GetNetClass() : 0;
}

double RotationRadians(tRotation rotation)
{
  return rotation.Angle() * (2.0 * M_PI / 4096.0);
}

// The precision class of a wire outline for the flags.
int CapClass(int flags)
{
  if (flags & 4)
    return (flags & 8) ? -4 : -2;
  return -1;
}

// Writes the outlines that an object hands over, each as a buffer of its own.
class cBufferCollector : public cContourCollector
{
public:
  void AddArcOutline(double cx, double cy, double radius, int32_t halfWidth, int32_t clearance, double startAngle,
                     double sweep, bool roundCap, int capMask) override
  {
    shapes.emplace_back(NewMpafArcOutline(cx, cy, radius, halfWidth, clearance, startAngle, sweep, true, roundCap,
                                          capMask, capMask));
  }
  void AddSegment(tPoint start, tPoint end, int32_t width) override
  {
    const double dx = double(end.x) - start.x, dy = double(end.y) - start.y;
    const double length = std::hypot(dx, dy);
    tBuffer buffer(NewMpafPolygon(8));
    if (length == 0)
    {
      buffer->AddRectangle(start.x - width / 2, start.y - width / 2, start.x + width / 2, start.y + width / 2);
    }
    else
    {
      const double nx = -dy / length * width / 2, ny = dx / length * width / 2;
      tMpafPolygon* c = buffer.get();
      c->count = 0;
      c->flags = 0;
      c->AddPoint(int(std::lround(start.x + nx)), int(std::lround(start.y + ny)));
      c->AddPoint(int(std::lround(end.x + nx)), int(std::lround(end.y + ny)));
      c->AddPoint(int(std::lround(end.x - nx)), int(std::lround(end.y - ny)));
      c->AddPoint(int(std::lround(start.x - nx)), int(std::lround(start.y - ny)));
      c->CloseContour(-1);
    }
    shapes.push_back(std::move(buffer));
  }
  void AddThickLine(tPoint start, tPoint end, int32_t width, int capMask) override
  {
    tBuffer buffer(NewMpafPolygon(SHAPE_ROOM));
    buffer->AddThickLine(start.x, start.y, end.x, end.y, width, capMask);
    shapes.push_back(std::move(buffer));
  }

  std::vector<tBuffer> shapes;
};

// Joins the buffers into one (free with free()); null when all are empty.
tMpafPolygon* JoinBuffers(const std::vector<tBuffer>& buffers)
{
  size_t words = 1;
  for (const tBuffer& b : buffers)
    if (b)
      words += b->ByteSize() / sizeof(tMpafPolygon) - 1;
  if (words <= 1)
    return nullptr;
  auto* joined = static_cast<tMpafPolygon*>(std::malloc(words * sizeof(tMpafPolygon)));
  if (!joined)
    return nullptr;
  tMpafPolygon* at = joined;
  for (const tBuffer& b : buffers)
  {
    if (!b)
      continue;
    const size_t n = b->ByteSize() / sizeof(tMpafPolygon) - 1;
    std::copy(b.get(), b.get() + n, at);
    at += n;
  }
  at->count = 0;
  at->flags = 0;
  return joined;
}

// The part of a convex contour on the inner side of the line through the
// point (px, py) with the normal (nx, ny) (kept: dot(p - P, n) >= 0).
std::vector<std::pair<double, double>> ClipHalfPlane(const std::vector<std::pair<double, double>>& points,
                                                     double px, double py, double nx, double ny)
{
  std::vector<std::pair<double, double>> out;
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i)
  {
    const auto& a = points[i];
    const auto& b = points[(i + 1) % n];
    const double da = (a.first - px) * nx + (a.second - py) * ny;
    const double db = (b.first - px) * nx + (b.second - py) * ny;
    if (da >= 0)
      out.push_back(a);
    if ((da >= 0) != (db >= 0))
    {
      const double t = da / (da - db);
      out.emplace_back(a.first + t * (b.first - a.first), a.second + t * (b.second - a.second));
    }
  }
  return out;
}

// The half extent of an object along its own axes from its centre.
int32_t ContactExtent(const oAny* object, int layer, int axis)
{
  if (const oPad* pad = object->AsPad())
    return pad->GetDiameter(layer) / 2;
  if (const oSmd* smd = object->AsSmd())
    return (axis == 0 ? smd->Dx() : smd->Dy()) / 2;
  if (const oVia* via = object->AsVia())
    return via->GetDiameter(layer) / 2;
  return 0;
}

bool ContactCentre(const oAny* object, int32_t& x, int32_t& y, tRotation& rotation)
{
  if (const oContact* contact = object->AsContact())
  {
    x = contact->X();
    y = contact->Y();
    rotation = contact->GetRotation();
    return true;
  }
  if (const oVia* via = object->AsVia())
  {
    x = via->X();
    y = via->Y();
    rotation = tRotation();
    return true;
  }
  return false;
}

QString Tr(const char* text)
{
  return TranslateInContext("o_polygon", text);
}
}  // namespace

// ---------------------------------------------------------------------------
// Rules

tPourRules tPourRules::ForBoard(const oBoard* board)
{
  tPourRules rules;
  if (!board)
    return rules;
  for (const QPair<QString, QString>& param : ReadRuleParams(board->RawDesignRules()))
  {
    const QString& name = param.first;
    const QString& value = param.second;
    int32_t* length = nullptr;
    if (name == QLatin1String("mdWireWire"))
      length = &rules.wireWire;
    else if (name == QLatin1String("mdWirePad"))
      length = &rules.wirePad;
    else if (name == QLatin1String("mdWireVia"))
      length = &rules.wireVia;
    else if (name == QLatin1String("mdCopperDimension"))
      length = &rules.copperDimension;
    else if (name == QLatin1String("slThermalIsolate"))
      length = &rules.thermalIsolate;
    else if (name == QLatin1String("slThermalsForVias"))
      rules.thermalsForVias = value.trimmed() == QLatin1String("1");
    if (length)
    {
      const int parsed = ParseValueWithUnit(value.trimmed(), UNIT_MM);
      if (parsed != INVALID_LENGTH && parsed >= 0)
        *length = parsed;
    }
  }
  static const QRegularExpression classStart(QStringLiteral("<class\\s[^>]*number=\"(\\d+)\""));
  static const QRegularExpression clearance(
      QStringLiteral("<clearance\\s+class=\"(\\d+)_(\\d+)\"\\s+value=\"([^\"]*)\""));
  for (auto it = clearance.globalMatch(board->RawClasses()); it.hasNext();)
  {
    const QRegularExpressionMatch m = it.next();
    const int a = m.captured(1).toInt(), b = m.captured(2).toInt();
    const int parsed = ParseValueWithUnit(m.captured(3).trimmed(), UNIT_MM);
    if (parsed == INVALID_LENGTH || parsed < 0 || a > 15 || b > 15)
      continue;
    rules.classClearances.insert(std::max(a, b) << 8 | std::min(a, b), parsed);
  }
  return rules;
}

int32_t tPourRules::NetClassClearance(int32_t base, int classA, int classB) const
{
  if (classA < 0 || classB < 0)
    return 0;
  const int key = std::max(classA, classB) << 8 | std::min(classA, classB);
  int32_t pair = 0;
  const auto found = classClearances.constFind(key);
  if (found != classClearances.constEnd())
    pair = found.value();
  else
    pair = std::max(classClearances.value(classA << 8 | classA, 0), classClearances.value(classB << 8 | classB, 0));
  return std::max(base, pair);
}

bool& PolygonOutputPass()
{
  static bool pass = false;
  return pass;
}

// ---------------------------------------------------------------------------
// Shapes

int RelevantLayer(const oAny* object, int layer)
{
  if (object->IsOnLayer(layer))
    return layer;
  if (IsCopper(layer))
  {
    if (object->IsOnLayer(20))
      return 20;
    if (layer == 1 && object->IsOnLayer(41))
      return 41;
    if (layer == 16 && object->IsOnLayer(42))
      return 42;
  }
  return 0;
}

tMpafPolygon* ShapeOutline(const oAny* object, int32_t distance, int layer, int flags)
{
  // Plain circles are not wanted: the calculator takes polygons.
  flags &= ~1;
  tBuffer buffer;
  tMpafPolygon* end = nullptr;
  if (const oPad* pad = object->AsPad())
  {
    buffer.reset(NewMpafPolygon(SHAPE_ROOM));
    end = pad->AddPadOutline(buffer.get(), distance, layer, flags);
  }
  else if (const oSmd* smd = object->AsSmd())
  {
    buffer.reset(NewMpafPolygon(SHAPE_ROOM));
    end = smd->AddPadOutline(buffer.get(), distance, layer, flags);
  }
  else if (const oVia* via = object->AsVia())
  {
    buffer.reset(NewMpafPolygon(SHAPE_ROOM));
    end = via->AddViaOutline(buffer.get(), distance, layer, flags);
  }
  else if (const oHole* hole = object->AsHole())
  {
    buffer.reset(NewMpafPolygon(SHAPE_ROOM));
    end = hole->AddHoleOutline(buffer.get(), distance, layer, flags);
  }
  else if (object->AsWire() || object->AsCircle() || object->AsRectangle() || object->AsText())
  {
    cBufferCollector collector;
    if (!const_cast<oAny*>(object)->AddOutline(collector, distance, layer, flags))
      return nullptr;
    return JoinBuffers(collector.shapes);
  }
  if (!end || !buffer || buffer->IsEnd())
    return nullptr;
  return buffer.release();
}

tMpafPolygon* ThermalRelief(const oAny* object, int32_t spokeWidth, int layer, const tPourRules& rules,
                            int32_t& size)
{
  spokeWidth = std::max<int32_t>(spokeWidth, 10);
  size = spokeWidth + 10;
  int32_t cx = 0, cy = 0;
  tRotation rotation;
  if (!ContactCentre(object, cx, cy, rotation) || !object->IsOnLayer(layer) || !IsCopper(layer))
    return nullptr;
  if (const oContact* contact = object->AsContact())
  {
    if (!contact->Thermals())
      return nullptr;
  }
  else if (!rules.thermalsForVias)
    return nullptr;
  tBuffer grown(ShapeOutline(object, rules.thermalIsolate + spokeWidth / 2, layer, 0));
  if (!grown || grown->IsEnd())
    return nullptr;
  // The grown outline of a contact or via is one convex contour: each quarter
  // between the spokes is convex as well.
  std::vector<std::pair<double, double>> outline;
  for (int i = 0; i + 1 < grown->count; ++i)
    outline.emplace_back(grown->Point(i).x, grown->Point(i).y);
  const double angle = RotationRadians(rotation);
  const double ux = std::cos(angle), uy = std::sin(angle);
  const double vx = -uy, vy = ux;
  const double h = spokeWidth / 2.0;
  tBuffer relief(NewMpafPolygon(4 * (int(outline.size()) + 8)));
  tMpafPolygon* at = relief.get();
  for (int su : {1, -1})
    for (int sv : {1, -1})
    {
      auto piece = ClipHalfPlane(outline, cx + su * h * ux, cy + su * h * uy, su * ux, su * uy);
      piece = ClipHalfPlane(piece, cx + sv * h * vx, cy + sv * h * vy, sv * vx, sv * vy);
      if (piece.size() < 3)
        continue;
      at->count = 0;
      at->flags = 0;
      for (const auto& p : piece)
        at->AddPoint(int(std::lround(p.first)), int(std::lround(p.second)));
      at = at->CloseContour(-1);
    }
  if (relief->IsEnd())
    return nullptr;
  return relief.release();
}

bool NextThermalPoint(const oAny* object, int& state, int32_t& x, int32_t& y, int32_t, int layer, int32_t& centreX,
                      int32_t& centreY, int32_t& radius)
{
  if (!object->IsOnLayer(layer) || state <= 0)
  {
    state = 0;
    return false;
  }
  if (const oWire* wire = object->AsWire())
  {
    if (state > 2)
    {
      state = 0;
      return false;
    }
    const tPoint p = wire->GetEndPoint(state - 1);
    x = centreX = p.x;
    y = centreY = p.y;
    radius = wire->GetWidth() / 2;
    state = state == 1 ? 2 : 0;
    return true;
  }
  int32_t cx = 0, cy = 0;
  tRotation rotation;
  if (!ContactCentre(object, cx, cy, rotation) || state > 5)
  {
    state = 0;
    return false;
  }
  centreX = cx;
  centreY = cy;
  if (state == 1)
  {
    x = cx;
    y = cy;
    radius = 0;
    state = 2;
    return true;
  }
  // The spoke ends at the edge of the object along its axes: +u, +v, -u, -v.
  const int k = state - 2;
  const double angle = RotationRadians(rotation) + k * M_PI / 2;
  radius = ContactExtent(object, layer, k % 2);
  x = int32_t(std::lround(cx + radius * std::cos(angle)));
  y = int32_t(std::lround(cy + radius * std::sin(angle)));
  state = state == 5 ? 0 : state + 1;
  return true;
}

// ---------------------------------------------------------------------------
// The visitor

cSubtractPolygons::cSubtractPolygons()
{
  placedPackages = true;
}

cSubtractPolygons::~cSubtractPolygons() = default;

int32_t cSubtractPolygons::ToleranceForWidth(int32_t width)
{
  const int32_t h = width / 2;
  return h < 7 ? 5 : h - 1;
}

void cSubtractPolygons::Run(oPolygon* polygon, const tTransform& transform, oBoard* board)
{
  tOverrideCursorGuard cursor(true);
  ShowStatus(Tr("Processing polygons..."));
  m_polygon = polygon;
  m_transform = transform;
  m_outlinePolygon = board ? board->GetOutlinePolygon() : nullptr;
  m_outlineMode = m_outlinePolygon && m_outlinePolygon == static_cast<const oAny*>(polygon);
  m_tolerance = ToleranceForWidth(polygon->GetWidth());
  m_rules = tPourRules::ForBoard(board);
  m_calculator.reset(new cPourCalculator(polygon->GetFill(), true, true));

  tPoint first, second;
  if (m_calculator->IsInvalid(first, second))
  {
    polygon->SetFill(nullptr);
    oDrawing* drawing = polygon->GetDrawing();
    if (iDrawingOwner* owner = drawing ? drawing->GetOwner() : nullptr)
      owner->InvalidateRect(polygon->GetBoundingRect());
    const oAny* parent = polygon->GetParent();
    ShowError(Tr("Signal '%1' contains an invalid polygon.").arg(parent ? parent->GetName() : QString()));
  }
  else
  {
    m_secondPass = false;
    m_ownSignal = polygon->GetParent() ? polygon->GetParent()->AsSignal() : nullptr;
    m_polygonClass = SignalClass(m_ownSignal);
    m_signalClearance = m_rules.WireWireClearance(m_polygonClass, 0);
    m_currentSignal = nullptr;
    m_currentClass = 0;
    if (board)
      board->Decompose(*this, transform);
    if (m_ownSignal)
    {
      m_secondPass = true;
      m_ownSignal->Decompose(*this, transform);
    }
    if (ClearStatus() && !m_calculator->InternalError())
    {
      const int spacing = polygon->GetPour() == POLYGON_POUR_HATCH ? polygon->GetSpacing() : 0;
      tMpafPolygon* result =
          m_calculator->Result(polygon->GetOrphans(), spacing, transform.TranslationX(), transform.TranslationY());
      if (m_calculator->InternalError())
      {
        std::free(result);
        result = nullptr;
      }
      polygon->SetFill(result);
    }
    else if (m_calculator->InternalError())
      polygon->SetFill(nullptr);
  }
  m_calculator.reset();
  ShowStatus(QString());
}

bool cSubtractPolygons::Visit(oAny* object, const tTransform& transform)
{
  if (!object || !m_calculator)
    return false;
  // Objects with points work on a copy under the transformation.
  std::unique_ptr<oAny> copy;
  oAny* x = object;
  if (!IsIdentity(transform) && (object->AsWire() || object->AsContact() || object->AsVia() || object->AsHole() ||
                                 object->AsCircle() || object->AsRectangle() || object->AsText()))
  {
    copy.reset(object->CopyTransformed(transform));
    if (copy)
      x = copy.get();
  }

  if (m_visits % 128 == 0 && !ClearStatus())
  {
    m_visits = 0;
    return false;
  }
  ++m_visits;

  if (m_secondPass)
    return VisitOwnSignal(x);

  // Walked objects that do not reach copper themselves.
  if (object->AsLibrary() || object->AsBoardGroup())
    return false;
  if (oElement* element = object->AsElement())
  {
    m_currentElement = element;
    return true;
  }
  if (oSignal* signal = object->AsSignal())
  {
    m_currentSignal = signal;
    m_currentClass = SignalClass(signal);
    m_signalClearance = m_rules.WireWireClearance(m_polygonClass, m_currentClass);
  }
  else if (object->AsContactRef())
    return false;
  if (object->AsPackage())
    return true;

  const int layer = m_polygon->GetLayer();
  int a = RelevantLayer(x, layer);
  if (a == 0)
  {
    const int own = x->GetLayer();
    if ((own == 17 || own == 18) && !x->AsVia())
      a = 18;
    else
      return true;
  }
  if (m_outlineMode && a != layer)
    return false;
  if (object->HasFlags(FLAG_CUSTOM_SHAPE_MEMBER) && !m_insideCustomShape)
    return false;

  if (oContact* contact = object->AsContact())
  {
    oSignal* signal = contact->GetSignal();
    if (m_ownSignal && signal == m_ownSignal)
    {
      if (m_polygon->GetThermals())
      {
        int32_t cx = 0, cy = 0;
        tRotation rotation;
        ContactCentre(x, cx, cy, rotation);
        SubtractRelief(x, cx, cy, rotation);
      }
      return CutoutTest(object, x, a, transform);
    }
    if (oContainer* shape = contact->GetCustomShape())
    {
      m_insideCustomShape = true;
      m_customShapeClass = SignalClass(signal);
      shape->Decompose(*this, transform);
      m_insideCustomShape = false;
    }
    return SubtractObject(object, x, a, transform);
  }
  if (oVia* via = object->AsVia())
  {
    if (m_ownSignal && via->GetParent() == m_ownSignal)
    {
      if (m_polygon->GetThermals())
        SubtractRelief(x, via->X(), via->Y(), tRotation());
      return CutoutTest(object, x, a, transform);
    }
    return SubtractObject(object, x, a, transform);
  }
  if (!m_ownSignal || m_currentSignal != m_ownSignal)
    return SubtractObject(object, x, a, transform);
  return CutoutTest(object, x, a, transform);
}

void cSubtractPolygons::SubtractRelief(const oAny* object, int32_t x, int32_t y, tRotation rotation)
{
  int32_t size = 0;
  tBuffer relief(ThermalRelief(object, 2 * m_tolerance, m_polygon->GetLayer(), m_rules, size));
  if (!relief)
    return;
  m_calculator->Subtract(relief.get());
  tBuffer square(NewMpafPolygon(SHAPE_ROOM));
  const tTransform turn(tRotation(uint16_t(rotation.Angle())), 0, 0);
  square->AddRoundedRectangle(x, y, size, size, 0, 0, turn, -1);
  m_calculator->Subtract(square.get());
}

bool cSubtractPolygons::CutoutTest(oAny* original, oAny* object, int layer, const tTransform& transform)
{
  const oPolygon* polygon = object->AsPolygon();
  if (polygon && polygon->GetPour() == POLYGON_POUR_CUTOUT)
    return SubtractObject(original, object, layer, transform);
  return false;
}

bool cSubtractPolygons::SubtractObject(oAny* original, oAny* object, int layer, const tTransform&)
{
  const int polygonLayer = m_polygon->GetLayer();
  int flags = 4;
  if (m_outlineMode)
    flags = 12;
  else if (const oWire* wire = object->AsWire())
    if (wire->GetParent() && wire->GetParent()->AsSpline())
      flags = 12;

  int32_t base = 0;
  if (original->HasFlags(FLAG_CUSTOM_SHAPE_MEMBER))
    base = m_rules.WirePadClearance(m_polygonClass, m_customShapeClass);
  else if (layer == polygonLayer || layer == 17 || layer == 18)
    base = m_signalClearance;
  else if (layer == 20)
  {
    base = m_rules.copperDimension;
    if (base == 0 && !object->AsHole())
      return false;
  }
  else if (layer == 41 || layer == 42)
    base = m_rules.restrictDistance;

  if (oPolygon* other = object->AsPolygon())
    return SubtractPolygon(other, base, flags);

  if (const oContact* contact = original->AsContact())
    base = m_rules.WirePadClearance(m_polygonClass, SignalClass(contact->GetSignal()));
  else if (object->AsVia())
    base = m_rules.WireViaClearance(m_polygonClass, m_currentClass);
  const int32_t distance =
      m_outlineMode ? m_polygon->GetIsolate() : std::max<int32_t>(base, m_polygon->GetIsolate());
  tBuffer shape(ShapeOutline(object, distance + m_tolerance, layer, flags));
  if (!shape)
    return true;
  m_calculator->Subtract(shape.get());
  return false;
}

bool cSubtractPolygons::SubtractPolygon(oPolygon* other, int32_t base, int flags)
{
  if (static_cast<const oAny*>(other) == m_outlinePolygon)
    return false;
  const bool cutout = other->GetPour() == POLYGON_POUR_CUTOUT;
  if (!m_outlineMode && other->GetRank() >= m_polygon->GetRank() && !cutout)
    return false;
  int32_t d = 0;
  if (m_outlineMode)
    d = m_polygon->GetIsolate();
  else if (cutout)
    d = m_rules.restrictDistance;
  else
    d = std::max({base, other->GetIsolate(), m_polygon->GetIsolate()});
  d += m_tolerance;

  const oAny* parent = other->GetParent();
  tBuffer own;
  const tMpafPolygon* points = nullptr;
  if (!m_outlineMode && !(parent && parent->AsPackage()))
  {
    own.reset(other->GetOutlinePoints(m_transform));
    points = own.get();
  }
  else
    points = other->GetFill();
  if (!points)
    return false;
  const int capClass = CapClass(flags);
  const int64_t width = int64_t(other->GetWidth()) + 2 * int64_t(d);
  const int32_t grown = int32_t(std::min<int64_t>(std::max<int64_t>(width, 2), 1280000000));
  for (const tMpafPolygon* c = points; !c->IsEnd(); c = c->Next())
  {
    if (c->GetKind() != 'p')
      continue;
    for (int i = 0; i + 1 < c->count; ++i)
    {
      tBuffer edge(NewMpafPolygon(SHAPE_ROOM));
      edge->AddThickLine(c->Point(i).x, c->Point(i).y, c->Point(i + 1).x, c->Point(i + 1).y, grown, capClass);
      m_calculator->Subtract(edge.get());
    }
  }
  m_calculator->RemoveAreasInside(points);
  return false;
}

bool cSubtractPolygons::VisitOwnSignal(oAny* object)
{
  if (object->AsPolygon())
    return false;
  if (!object->AsSignal())
    m_calculator->BeginConnections();
  const int layer = m_polygon->GetLayer();
  const int32_t r0 = std::max(m_rules.thermalIsolate, m_polygon->GetIsolate()) + m_tolerance;
  const bool spokes = object->AsContact() || object->AsVia();
  int state = 1;
  while (state != 0)
  {
    int32_t x = 0, y = 0, cx = 0, cy = 0, r = 0;
    if (!NextThermalPoint(object, state, x, y, 2 * m_tolerance, layer, cx, cy, r))
      break;
    const double grown = std::sqrt(double(int64_t(r) + r0) * double(int64_t(r) + r0) +
                                   double(m_tolerance) * double(m_tolerance));
    const int32_t radius = int32_t(std::min(grown, 2147483647.0));
    m_calculator->MarkConnection(x, y, spokes && state != 2, m_visits, cx, cy, radius);
  }
  return true;
}

// ---------------------------------------------------------------------------
// oPolygon::Calculate

namespace
{
bool g_CalculationRunning = false;
}

tMpafPolygon* oPolygon::Calculate(const tTransform& transform, bool recalculate)
{
  if (!recalculate)
  {
    if (!m_fill)
      return GetOutlinePoints(transform);
    if (IsIdentity(transform))
      return m_fill;
    tMpafPolygon* copy = m_fill->Clone();
    if (copy)
      copy->TransformPoints(transform);
    return copy;
  }
  oSignal* signal = GetParent() ? GetParent()->AsSignal() : nullptr;
  if (m_pour == POLYGON_POUR_CUTOUT || !signal)
  {
    SetFill(nullptr);
    return nullptr;
  }
  if (g_CalculationRunning)
    return nullptr;
  g_CalculationRunning = true;
  SetFill(GetOutlinePoints(transform));
  SetFlags(FLAG_BEING_CALCULATED);
  oBoard* board = signal->GetParent() ? signal->GetParent()->AsBoard() : nullptr;
  if (ClearStatus() && IsCopper(m_layer) && board)
  {
    cSubtractPolygons subtract;
    subtract.Run(this, transform, board);
  }
  ClearFlags(FLAG_BEING_CALCULATED);
  g_CalculationRunning = false;
  return m_fill;
}

// ---------------------------------------------------------------------------
// Signal and board drivers

bool oSignal::CalculatePolygons(bool recalculate, uint32_t flagMask, bool includeFilled, const tTransform& transform,
                                bool refresh)
{
  QVector<oPolygon*> polygons;
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    if (oPolygon* polygon = it.Current()->AsPolygon())
      polygons.append(polygon);
  const oDrawing* drawing = GetDrawing();
  for (oPolygon* polygon : polygons)
  {
    if (polygon->GetPour() == POLYGON_POUR_CUTOUT)
      continue;
    if (!(flagMask == 0 || HasFlags(flagMask) || (includeFilled && polygon->GetFill())))
      continue;
    if (refresh)
      polygon->RefreshArea(transform);
    polygon->SetFill(nullptr);
    if (!recalculate)
      continue;
    if (PolygonOutputPass() && drawing)
    {
      const int layer = transform.IsMirrored() ? PartnerLayer(polygon->GetLayer()) : polygon->GetLayer();
      if (!ThroughHole::LayerBits(&drawing->EditParameters(), layer, 7))
        continue;
    }
    if (!polygon->Calculate(transform, true) || !polygon->GetFill())
    {
      ShowError(TranslateInContext("o_signal", "Error while processing polygons!"));
      return false;
    }
    if (refresh)
      polygon->RefreshArea(transform);
  }
  return true;
}

namespace
{
const int CHECKED_LAYERS[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 39, 40, 41, 42};

bool IsCheckedLayer(int layer)
{
  return std::find(std::begin(CHECKED_LAYERS), std::end(CHECKED_LAYERS), layer) != std::end(CHECKED_LAYERS);
}

bool PolygonIsInvalid(const oPolygon* polygon)
{
  tBuffer outline(polygon->GetOutlinePoints(tTransform::Identity()));
  if (!outline)
    return false;
  cPourCalculator check(outline.get(), true, false);
  tPoint first, second;
  return check.IsInvalid(first, second);
}

// Answers false when the user cancelled.
bool CheckBoardPolygons(oBoard* board)
{
  QVector<oPolygon*> plain;
  cObjListIterator<oAny*> it;
  for (it.Begin(board->Children()); it.Current(); it.Next())
    if (oPolygon* polygon = it.Current()->AsPolygon())
      plain.append(polygon);
  for (oPolygon* polygon : plain)
  {
    if (!IsCheckedLayer(polygon->GetLayer()) || !PolygonIsInvalid(polygon))
      continue;
    if (oDrawing* drawing = board->GetDrawing())
      if (iDrawingOwner* owner = drawing->GetOwner())
        owner->InvalidateRect(polygon->GetBoundingRect());
    const QString text = TranslateInContext("o_board", "Layer '%1' contains an invalid polygon.")
                             .arg(board->GetLayerName(polygon->GetLayer()));
    if (ShowMessage(MSG_ERROR | MSG_OK | MSG_CANCEL, text) != MSG_OK)
      return false;
  }
  cObjListIterator<oLibrary*> libraries;
  for (libraries.Begin(board->Libraries()); libraries.Current(); libraries.Next())
  {
    oLibrary* library = libraries.Current();
    cObjListIterator<oPackage*> packages;
    for (packages.Begin(library->Packages()); packages.Current(); packages.Next())
    {
      oPackage* package = packages.Current();
      QVector<oPolygon*> polygons;
      cObjListIterator<oAny*> children;
      for (children.Begin(package->Children()); children.Current(); children.Next())
        if (oPolygon* polygon = children.Current()->AsPolygon())
          polygons.append(polygon);
      for (oPolygon* polygon : polygons)
      {
        if (!IsCheckedLayer(polygon->GetLayer()) || !PolygonIsInvalid(polygon))
          continue;
        const QString text =
            TranslateInContext("o_board", "Footprint '%1'\nof library '%2'\ncontains an invalid polygon.")
                .arg(package->GetName(), library->GetName());
        if (ShowMessage(MSG_ERROR | MSG_OK | MSG_CANCEL, text) != MSG_OK)
          return false;
        break;
      }
    }
  }
  return true;
}

int LiveChildCount(const oAny* signal)
{
  int count = 0;
  cObjListIterator<oAny*> it;
  for (it.Begin(const_cast<oAny*>(signal)->AsSignal()->Children()); it.Current(); it.Next())
    ++count;
  return count;
}
}  // namespace

bool oBoard::CalculatePolygons(bool recalculate, uint32_t flagMask, bool includeFilled, const tTransform& transform)
{
  SetOutlinePolygon(nullptr);
  oSignal* outlineSignal = nullptr;
  if (oSignal* special = FindSignal(QStringLiteral("_OUTLINES_")))
  {
    oPolygon* first = nullptr;
    cObjListIterator<oAny*> it;
    for (it.Begin(special->Children()); it.Current() && !first; it.Next())
      first = it.Current()->AsPolygon();
    if (first && first->GetRank() == 6 && LiveChildCount(special) == 1)
    {
      SetOutlinePolygon(first);
      outlineSignal = special;
    }
  }
  QVector<oSignal*> boardSignals;
  cObjListIterator<oSignal*> it;
  for (it.Begin(Signals()); it.Current(); it.Next())
    boardSignals.append(it.Current());
  bool checked = false;
  for (oSignal* signal : boardSignals)
  {
    if (!checked)
    {
      checked = true;
      if (!CheckBoardPolygons(this))
        return false;
    }
    if (signal == outlineSignal)
      continue;
    if (!signal->CalculatePolygons(recalculate, flagMask, includeFilled, transform, false))
      return false;
  }
  if (outlineSignal && GetOutlinePolygon())
    return outlineSignal->CalculatePolygons(recalculate, flagMask, includeFilled, transform, false);
  return true;
}
