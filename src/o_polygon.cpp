#include "o_polygon.h"

#include "circleapprox.h"
#include "decomposer.h"
#include "o_drawin.h"
#include "o_signal.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "objref.h"
#include "objectxml.h"
#include "parsexml.h"
#include "anyplotdevice.h"
#include "polygonengine.h"
#include "settings.h"
#include "talvoassert.h"
#include "undo.h"

#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

const char* const PolygonPourKeywords[] = {"solid", "hatch", "cutout", nullptr};

int& PolygonOptimizeDeferral()
{
  static int deferral = 0;
  return deferral;
}

namespace
{
// The live wires of a polygon in outline order.
QVector<oWire*> WiresOf(const oPolygon& polygon)
{
  QVector<oWire*> wires;
  for (oAny* child : polygon.Children().ToVector())
    if (child && child->AsWire())
      wires.append(child->AsWire());
  return wires;
}

int Sign(int64_t value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }
}  // namespace

// ---- construction ----

oPolygon::oPolygon(oAny* parent) : oStructured(parent) {}

oPolygon::oPolygon(const oPolygon& other)
    : oStructured(other), m_width(other.m_width), m_isolate(other.m_isolate), m_spacing(other.m_spacing),
      m_layer(other.m_layer), m_rank(other.m_rank), m_pour(other.m_pour), m_orphans(other.m_orphans),
      m_thermals(other.m_thermals), m_locked(other.m_locked), m_closingGuard(true), m_borrowedFill(nullptr),
      m_fill(nullptr)
{
}

oPolygon::~oPolygon() { ReleaseFill(); }

void oPolygon::SetAll(int32_t width, int32_t spacing, int32_t isolate, int layer, int pour, int rank, bool thermals,
                      bool orphans)
{
  m_width = width;
  m_spacing = spacing;
  m_isolate = isolate;
  m_layer = uint8_t(layer);
  m_pour = pour;
  m_rank = uint8_t(rank);
  m_thermals = thermals;
  m_orphans = orphans;
}

bool oPolygon::InSignal() const { return GetParent() && GetParent()->AsSignal(); }

bool oPolygon::IsPour() const { return InSignal() && IsCopperLayer(m_layer); }

QVector<oWire*> oPolygon::Wires() const { return WiresOf(*this); }

// ---- fill ----

void oPolygon::ReleaseFill()
{
  if (m_fill && !m_borrowedFill)
    std::free(m_fill);
  m_fill = nullptr;
  m_borrowedFill = nullptr;
}

void oPolygon::SetFill(tMpafPolygon* buffer)
{
  ReleaseFill();
  m_fill = buffer;
}

void oPolygon::ShareFill(const oPolygon* other)
{
  if (!other || other == this)
    return;
  ReleaseFill();
  m_fill = other->m_fill;
  m_borrowedFill = m_fill;
}

tMpafPolygon* oPolygon::GetOutlinePoints(const tTransform& transform) const
{
  const QVector<oWire*> wires = Wires();
  int count = 0;
  for (const oWire* wire : wires)
    count += wire->IsCurved() ? 256 : 1;
  tMpafPolygon* buffer = NewMpafPolygon(count + 2, 2);
  if (!buffer)
    return nullptr;
  buffer->count = 0;
  buffer->flags = tMpafPolygon::FLAG_OUTER;
  for (const oWire* wire : wires)
  {
    int x = wire->X1(), y = wire->Y1();
    transform.TransformPoint(x, y);
    buffer->AddPoint(x, y);
    if (!wire->IsCurved() || wire->IsZeroLength())
      continue;
    double cx = 0, cy = 0, r = 0;
    wire->GetArcCenter(cx, cy, r);
    const double start = std::atan2(wire->Y1() - cy, wire->X1() - cx);
    double sweep = wire->GetCurveRadians();
    const int precision = int(std::sqrt(r * 0.03125));
    const double magnitude = std::fabs(sweep);
    const int steps = std::min(256, std::max(1, CircleSegmentCount(r, precision, &magnitude)));
    for (int i = 1; i < steps; ++i)
    {
      const double a = start + sweep * i / steps;
      int px = int(std::lround(cx + r * std::cos(a)));
      int py = int(std::lround(cy + r * std::sin(a)));
      transform.TransformPoint(px, py);
      buffer->AddPoint(px, py);
    }
  }
  buffer->CloseContour(-1);
  return buffer;
}

// ---- marks ----

bool oPolygon::AllWiresMarkedAlike(int selector) const
{
  uint32_t bits = 0;
  if (selector == 240)
    bits = 0x30;
  else if (selector == 15)
    bits = 0x03;
  else
    return true;
  bool first = true;
  uint32_t common = 0;
  for (const oWire* wire : Wires())
  {
    const uint32_t marks = wire->GetFlags() & bits;
    if (marks != 0 && marks != bits)
      return false;
    if (!first && marks != common)
      return false;
    common = marks;
    first = false;
  }
  return true;
}

bool oPolygon::AllWiresMarked(int mask) const
{
  for (const oWire* wire : Wires())
  {
    const uint32_t flags = wire->GetFlags();
    if (!(flags & uint32_t(mask)))
      return false;
    if (mask == 240 && (flags & 0x30) != 0x30)
      return false;
    if (mask == 15 && (flags & 0x03) != 0x03)
      return false;
  }
  return true;
}

void oPolygon::CopyChildrenFrom(const QVector<oAny*>& source)
{
  for (oAny* object : source)
    if (object)
      InsertObject(object->Duplicate(), nullptr);
}

void oPolygon::MarkAllChildren()
{
  SetFlags(0x30);
  for (oWire* wire : Wires())
    wire->SetFlags(0x30);
}

// ---- property changes ----

void oPolygon::AfterPropertyChange(bool hadFill)
{
  if (hadFill)
    Calculate(tTransform::Identity(), true);
  RefreshArea(tTransform::Identity());
}

bool oPolygon::ChangeIsolate(int value)
{
  if (value == m_isolate)
    return true;
  const bool hadFill = m_fill != nullptr;
  ChangeWithUndo([this, value] { m_isolate = value; });
  AfterPropertyChange(hadFill);
  return true;
}

bool oPolygon::ChangeOrphans(uint8_t value)
{
  const bool on = value != 0;
  if (on == m_orphans || !InSignal())
    return true;
  const bool hadFill = m_fill != nullptr;
  ChangeWithUndo([this, on] { m_orphans = on; });
  AfterPropertyChange(hadFill);
  return true;
}

bool oPolygon::ChangeThermals(uint8_t value)
{
  const bool on = value != 0;
  if (on == m_thermals || !InSignal())
    return true;
  const bool hadFill = m_fill != nullptr;
  ChangeWithUndo([this, on] { m_thermals = on; });
  AfterPropertyChange(hadFill);
  return true;
}

bool oPolygon::ChangeRank(int value)
{
  if (value == m_rank || !InSignal())
    return true;
  const bool hadFill = m_fill != nullptr;
  const uint8_t rank = uint8_t(value);
  ChangeWithUndo([this, rank] { m_rank = rank; });
  AfterPropertyChange(hadFill);
  return true;
}

bool oPolygon::ChangePour(int value)
{
  if (value == m_pour || value < POLYGON_POUR_SOLID || value > POLYGON_POUR_CUTOUT)
    return true;
  if (value == POLYGON_POUR_CUTOUT && !IsCopperLayer(m_layer))
    return true;
  const bool hadFill = m_fill != nullptr;
  ChangeWithUndo([this, value] { m_pour = value; });
  AfterPropertyChange(hadFill);
  return true;
}

bool oPolygon::ChangeSpacing(int value)
{
  if (value == m_spacing)
    return true;
  const bool hadFill = m_fill != nullptr;
  ChangeWithUndo([this, value] { m_spacing = value; });
  AfterPropertyChange(hadFill);
  return true;
}

bool oPolygon::ChangeWidth(int value)
{
  if (value == m_width)
    return true;
  const bool hadFill = m_fill != nullptr;
  ChangeWithUndo([this, value] { m_width = value; });
  for (oWire* wire : Wires())
    if (wire->GetWidth() != value)
      wire->ChangeWithUndo([wire, value] { wire->SetWidth(value); });
  NotifyChanged(nullptr);
  AfterPropertyChange(hadFill);
  return true;
}

bool oPolygon::ChangeLocked(bool locked)
{
  if (locked != m_locked)
    ChangeWithUndo([this, locked] { m_locked = locked; });
  return true;
}

void oPolygon::SetWiresStyle(int style)
{
  for (oWire* wire : Wires())
    if (wire->GetStyle() != style)
      wire->ChangeWithUndo([wire, style] { wire->SetStyle(style); });
}

bool oPolygon::ChangeLayer(uint8_t value)
{
  if (value == m_layer || !GetLayerChoices().Contains(value))
    return true;
  const bool hadFill = m_fill != nullptr;
  ChangeWithUndo([this, value] { m_layer = value; });
  for (oWire* wire : Wires())
    if (wire->GetLayer() != value)
      wire->ChangeWithUndo([wire, value] { wire->SetLayer(value); });

  oDrawing* drawing = GetDrawing();
  oAny* content = drawing ? drawing->GetContent() : nullptr;
  if (content && content->AsBoard())
  {
    oAny* signal = InSignal() ? GetParent() : nullptr;
    if (signal && !IsCopperLayer(value))
    {
      SetWiresStyle(WIRE_STYLE_CONTINUOUS);
      if (m_rank != 1)
        ChangeWithUndo([this] { m_rank = 1; });
      if (oAny* owner = signal->GetParent())
        drawing->MoveObject(this, owner, true);
    }
    else if (!signal && IsCopperLayer(value))
    {
      // A new signal of the board with its next signal name and the
      // drawing's current net class takes the polygon.
      oSignal* newSignal = new oSignal(content);
      newSignal->SetNetClass(std::max(0, std::min(15, drawing->EditParameters().GetNetClass())));
      newSignal->SetName(content->AdjustText(newSignal, QString()));
      content->InsertObject(newSignal, nullptr);
      SetWiresStyle(POLYGON_SIGNAL_EDGE_STYLE);
      drawing->MoveObject(this, newSignal, true);
      if (m_rank == 0 || m_rank > 6)
        ChangeRank(1);
    }
  }
  NotifyChanged(nullptr);
  AfterPropertyChange(hadFill);
  return true;
}

bool oPolygon::SetProperties(tObjectProperties& properties)
{
  const bool result = oAny::SetProperties(properties);
  if (properties.TakeChanged(PROP_ISOLATE))
    ChangeIsolate(properties.Isolate);
  if (properties.TakeChanged(PROP_ORPHANS))
    ChangeOrphans(properties.Orphans);
  if (properties.TakeChanged(PROP_POUR))
    ChangePour(properties.Pour);
  if (properties.TakeChanged(PROP_RANK))
    ChangeRank(properties.Rank);
  if (properties.TakeChanged(PROP_SPACING))
    ChangeSpacing(properties.Spacing);
  if (properties.TakeChanged(PROP_THERMALS))
    ChangeThermals(properties.Thermals);
  if (properties.TakeChanged(PROP_WIDTH))
    ChangeWidth(properties.Width);
  if (properties.TakeChanged(PROP_LAYER))
    ChangeLayer(properties.Layer);
  if (properties.TakeChanged(PROP_LOCKED))
    ChangeLocked(properties.Locked);
  return result;
}

void oPolygon::GetProperties(tObjectProperties& properties, bool multiple) const
{
  oAny::GetProperties(properties, multiple);
  auto present = [&](int id) { properties.MarkPresent(id, CanChangeProperty(id)); };
  properties.Layer = m_layer;
  present(PROP_LAYER);
  properties.Pour = m_pour;
  present(PROP_POUR);
  properties.Width = m_width;
  present(PROP_WIDTH);
  if (m_pour != POLYGON_POUR_CUTOUT)
  {
    properties.Spacing = m_spacing;
    present(PROP_SPACING);
    if (IsPour())
    {
      properties.Isolate = m_isolate;
      present(PROP_ISOLATE);
      properties.Orphans = m_orphans;
      present(PROP_ORPHANS);
      properties.Rank = m_rank;
      present(PROP_RANK);
      properties.Thermals = m_thermals;
      present(PROP_THERMALS);
    }
  }
  properties.Locked = m_locked;
  properties.MarkPresent(PROP_LOCKED, true);
}

bool oPolygon::CanChangeProperty(int propertyId) const
{
  switch (propertyId)
  {
  case PROP_LAYER:
    return GetLayerChoices().Count() >= 2 && !m_locked;
  case PROP_WIDTH:
  case PROP_POUR:
    return !m_locked;
  case PROP_SPACING:
    return m_pour == POLYGON_POUR_HATCH;
  case PROP_ISOLATE:
  case PROP_RANK:
  case PROP_THERMALS:
  case PROP_ORPHANS:
    return IsPour();
  default:
    return GetParent() ? GetParent()->CanChangeProperty(propertyId) : false;
  }
}

cBitSet oPolygon::GetLayerChoices() const
{
  oWire probe(const_cast<oPolygon*>(this));
  probe.SetLayer(m_layer);
  probe.SetWidth(m_width);
  return probe.GetLayerChoices();
}

const cBitSet& oPolygon::GetPropertyIds() const
{
  static const cBitSet ids{PROP_LAYER, PROP_WIDTH, PROP_SPACING, PROP_ISOLATE, PROP_POUR,
                           PROP_RANK,  PROP_THERMALS, PROP_ORPHANS, 52, PROP_LOCKED};
  return ids;
}

const cBitSet& oPolygon::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{74, 126, 134};
  return ids;
}

// ---- tree and copies ----

void oPolygon::ForEachGroupRef()
{
  for (oWire* wire : Wires())
    wire->ForEachGroupRef();
}

void oPolygon::SetParent(oAny* parent)
{
  if (parent != GetParent())
    ReleaseFill();
  oStructured::SetParent(parent);
}

oAny* oPolygon::CopyTransformed(const tTransform& transform)
{
  oAny* copy = oStructured::CopyTransformed(transform);
  if (oPolygon* polygon = copy ? copy->AsPolygon() : nullptr)
    for (oWire* wire : polygon->Wires())
      wire->SetFlags(0x30);
  return copy;
}

bool oPolygon::Empty(int value) const
{
  const QVector<oWire*> wires = Wires();
  if (wires.size() <= 1)
    return true;
  if (value != 0)
    return false;
  if (wires.size() == 2)
    return wires[1]->GetCurve() == -wires[0]->GetCurve();
  return false;
}

bool oPolygon::IsEqual(const oAny& other) const
{
  const oPolygon* polygon = other.AsPolygon();
  if (!polygon)
    return false;
  if (polygon->m_width != m_width || polygon->m_isolate != m_isolate || polygon->m_spacing != m_spacing ||
      polygon->m_layer != m_layer || polygon->m_rank != m_rank || polygon->m_pour != m_pour ||
      polygon->m_orphans != m_orphans || polygon->m_thermals != m_thermals)
    return false;
  return Children() == polygon->Children();
}

void oPolygon::Exchange(oAny& other)
{
  oPolygon* polygon = other.AsPolygon();
  if (!polygon || polygon == this)
    return;
  ExchangeRootData(*polygon);
  std::swap(m_width, polygon->m_width);
  std::swap(m_isolate, polygon->m_isolate);
  std::swap(m_spacing, polygon->m_spacing);
  std::swap(m_layer, polygon->m_layer);
  std::swap(m_rank, polygon->m_rank);
  std::swap(m_pour, polygon->m_pour);
  std::swap(m_orphans, polygon->m_orphans);
  std::swap(m_thermals, polygon->m_thermals);
  std::swap(m_locked, polygon->m_locked);
  std::swap(m_fill, polygon->m_fill);
  std::swap(m_borrowedFill, polygon->m_borrowedFill);
}

void oPolygon::Transform(const tTransform& transform, bool)
{
  if (!transform.IsMirrored())
    return;
  const uint8_t layer = uint8_t(PartnerLayer(m_layer));
  if (layer != m_layer)
    ChangeWithUndo([this, layer] { m_layer = layer; });
}

bool oPolygon::TransformPoints(const tTransform& transform)
{
  if (transform.IsMirrored())
    m_layer = uint8_t(PartnerLayer(m_layer));
  return true;
}

void oPolygon::BeforeRemoveChild(oAny* child)
{
  oWire* removed = child ? child->AsWire() : nullptr;
  if (!m_closingGuard || !removed)
    return;
  const QVector<oWire*> wires = Wires();
  const int index = wires.indexOf(removed);
  if (index < 0 || wires.size() < 2)
    return;
  oWire* previous = wires[index == 0 ? wires.size() - 1 : index - 1];
  if (previous == removed)
    return;
  const int32_t x = removed->X2(), y = removed->Y2();
  previous->ChangeWithUndo([previous, x, y] { previous->SetPoints(previous->X1(), previous->Y1(), x, y); });
}

void oPolygon::AfterInsertChild(oAny* child)
{
  oStructured::AfterInsertChild(child);
  oWire* wire = child ? child->AsWire() : nullptr;
  if (wire && wire->GetLayer() != m_layer && wire->GetLayer() != 0)
  {
    const uint8_t layer = uint8_t(wire->GetLayer());
    ChangeWithUndo([this, layer] { m_layer = layer; });
  }
}

void oPolygon::AfterChange()
{
  if (GetFlags() & 0xC0F)
  {
    SetFlags(0x400);
    for (oWire* wire : Wires())
      wire->SetFlags(0x400);
  }
  oStructured::AfterChange();
}

bool oPolygon::PassesCopyFilter(tCopyFilter& filter) const
{
  bool leftOut = false;
  if (filter.option1 || filter.option2)
    leftOut = m_layer >= 88 && m_layer <= 99;
  else
    leftOut = m_layer >= 1 && m_layer <= 80;
  if (!leftOut && filter.option1 && IsCopperLayer(m_layer) && !InSignal())
    leftOut = true;
  if (leftOut)
    return oStructured::PassesCopyFilter(filter);
  return true;
}

void oPolygon::SplitWiresAt(const cBitSet&, int32_t, int32_t, int32_t) {}

bool oPolygon::ShapePolygon()
{
  std::fputs("Invalid call to 'oPolygon::ShapePolygon()'.\n", stderr);
  return false;
}

// ---- optimizing ----

bool oPolygon::MergeEdges(oWire* first, oWire* second)
{
  if (first->IsZeroLength() || second->IsZeroLength() || first->IsCurved() || second->IsCurved())
    return false;
  const int64_t ax = first->X1(), ay = first->Y1(), bx = first->X2(), by = first->Y2();
  const int64_t cx = second->X2(), cy = second->Y2();
  bool onFarSide = false;
  if (ax == bx)
    onFarSide = cx == ax && Sign(cy - by) == Sign(by - ay);
  else if (ay == by)
    onFarSide = cy == ay && Sign(cx - bx) == Sign(bx - ax);
  else
    onFarSide = Sign(cx - ax) == Sign(bx - ax) && Sign(cy - ay) == Sign(by - ay) &&
                (bx - ax) * (cy - ay) == (by - ay) * (cx - ax);
  if (!onFarSide)
    return false;
  const int32_t sx = first->X1(), sy = first->Y1();
  second->ChangeWithUndo([second, sx, sy] { second->SetPoints(sx, sy, second->X2(), second->Y2()); });
  m_closingGuard = false;
  RemoveChild(first, true);
  m_closingGuard = true;
  return true;
}

void oPolygon::Optimize(const cBitSet&)
{
  int& deferral = PolygonOptimizeDeferral();
  if (deferral != 0)
  {
    deferral = 1;
    return;
  }
  if (Empty())
  {
    if (GetParent())
      GetParent()->RemoveChild(this, false);
    return;
  }
  QVector<oWire*> wires = Wires();
  int i = 0;
  while (i + 1 < wires.size())
  {
    if (MergeEdges(wires[i], wires[i + 1]))
      wires.remove(i);
    else
      ++i;
  }
  wires = Wires();
  if (wires.size() >= 2)
    MergeEdges(wires.last(), wires.first());
}

// ---- selection and deletion ----

bool oPolygon::MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked)
{
  const QVector<oWire*> wires = Wires();
  bool marked = false;
  int picked = -1;
  for (int i = 0; i < wires.size(); ++i)
    if (wires[i]->HasFlags(OBJ_PICK_CANDIDATE))
    {
      picked = i;
      break;
    }
  if (picked >= 0)
  {
    oWire* wire = wires[picked];
    oWire* target = wire;
    if (wire->X1() == x && wire->Y1() == y)
      target = wires[picked == 0 ? wires.size() - 1 : picked - 1];
    else if (wire->X2() == x && wire->Y2() == y)
      target = wires[picked + 1 == wires.size() ? 0 : picked + 1];
    marked = target->MarkForSelection(x, y, value, layers, alsoMarked);
  }
  else
  {
    for (oWire* wire : wires)
      if (wire->MarkForSelection(x, y, value, layers, alsoMarked))
        marked = true;
  }
  if (marked)
    SetFlags(OBJ_PICK_CONTAINER);
  return marked;
}

int oPolygon::DeleteEdge(oAny* child, const tPoint* point, bool whole)
{
  if (whole)
  {
    RefreshArea(tTransform::Identity());
    if (GetParent())
      GetParent()->RemoveChild(this, false);
    return 1;
  }
  oWire* wire = child ? child->AsWire() : nullptr;
  const QVector<oWire*> wires = Wires();
  const int index = wire ? wires.indexOf(wire) : -1;
  if (index < 0)
    return -1;
  if (point)
  {
    const int64_t toStart = int64_t(std::hypot(double(point->x) - wire->X1(), double(point->y) - wire->Y1()));
    const int64_t toEnd = int64_t(std::hypot(double(point->x) - wire->X2(), double(point->y) - wire->Y2()));
    if (toEnd < toStart)
      wire = wires[index + 1 == wires.size() ? 0 : index + 1];
  }
  else if (!wire->HasFlags(0x1))
    return -1;
  cUndoHandler* handler = GetUndoHandler();
  if (handler)
    handler->RecordBeforeChange(this);
  RefreshArea(tTransform::Identity());
  ReleaseFill();
  RemoveChild(wire, true);
  if (handler)
    handler->RecordAfterChange(this);
  if (!Empty())
    RefreshArea(tTransform::Identity());
  return 1;
}

bool oPolygon::DeleteObject(oAny* child, int)
{
  if (child == this)
    return DeleteEdge(nullptr, nullptr, true) == 1;
  return DeleteEdge(child, nullptr, false) == 1;
}

// ---- decomposition and drawing ----

bool oPolygon::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  if (HasFlags(0x2000))
    return false;
  const bool temporary = !m_fill && !InSignal();
  if (temporary)
    m_fill = GetOutlinePoints(transform);
  const bool accepted = decomposer.Visit(this, transform);
  if (accepted)
    for (oWire* wire : Wires())
      wire->Decompose(decomposer, transform);
  if (temporary)
  {
    std::free(m_fill);
    m_fill = nullptr;
  }
  return accepted;
}

void oPolygon::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  if (!device)
    return;
  const int layer = transform.IsMirrored() ? PartnerLayer(m_layer) : m_layer;
  const cEditParameters* shown = parameters;
  if (!shown)
    if (oDrawing* drawing = GetDrawing())
      shown = &drawing->EditParameters();
  if (!IsLayerShown(shown, layer))
    return;
  const tRect rect = oStructured::GetBoundingRect().Transformed(transform);
  if (!rect.IsEmpty() && !device->IsRectVisible(rect.x1, rect.y1, rect.x2, rect.y2, 0))
    return;
  // Outside the editor a plain polygon, or a pour with copper, is drawn as
  // its filled area; the editor, a pour without copper and a cutout show
  // the outline wires.
  if (!HasFlags(0x2000) && !device->IsEditorCanvas() && m_pour != POLYGON_POUR_CUTOUT &&
      (!InSignal() || (m_fill && !m_fill->IsEnd())))
  {
    tMpafPolygon* buffer = Calculate(transform, false);
    if (buffer)
    {
      device->FilledPolygon(buffer, m_width, m_spacing, layer, m_pour);
      if (buffer != m_fill)
        std::free(buffer);
      return;
    }
  }
  for (oWire* wire : Wires())
    wire->Draw(device, parameters, transform);
}

// ---- XML ----

void oPolygon::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  const bool signal = InSignal();
  writer << "<polygon" << XmlCoordinate("width", m_width) << XmlAttribute("layer", int(m_layer))
         << XmlCoordinate("spacing", m_spacing, POLYGON_DEFAULT_SPACING)
         << XmlEnumAttribute("pour", m_pour, PolygonPourKeywords, POLYGON_POUR_SOLID);
  if (signal)
    writer << XmlCoordinate("isolate", m_isolate, 0) << XmlEnumAttribute("orphans", m_orphans ? 1 : 0, 0)
           << XmlEnumAttribute("thermals", m_thermals ? 1 : 0, 1) << XmlIntAttribute("rank", m_rank, 1);
  XmlWriteLocked(writer, m_locked);
  const QVector<oWire*> wires = Wires();
  for (const oWire* wire : wires)
    if (wire->CanJoinGroup())
    {
      XmlWriteGroupRefs(writer, wire, true);
      break;
    }
  writer << ">\n";
  for (const oWire* wire : wires)
    writer << "<vertex" << XmlCoordinate("x", wire->X1()) << XmlCoordinate("y", wire->Y1())
           << XmlRealAttribute("curve", wire->GetCurveDegrees(), 0.0) << "/>\n";
  writer << "</polygon>\n";
}

namespace
{
void ReadVertex(cXmlReader& reader, int32_t& x, int32_t& y, int32_t& curve)
{
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    int integer = 0;
    double real = 0;
    if (key == QLatin1String("x") || key == QLatin1String("y"))
    {
      valid = XmlGetCoordinate(value, integer);
      if (valid)
        (key == QLatin1String("x") ? x : y) = integer;
    }
    else if (key == QLatin1String("curve"))
    {
      valid = XmlGetReal(value, real) && std::fabs(real) < 360.0;
      if (valid)
        curve = int32_t(std::lround(real * 1e6));
    }
    else
      return false;
    return true;
  });
  XmlSkipChildElements(reader);
}
}  // namespace

void ReadPolygonXml(cXmlReader& reader, oAny* parent)
{
  std::unique_ptr<oPolygon> polygon(new oPolygon(parent));
  const bool signal = parent && parent->AsSignal();
  QString groupRefs;
  QString rankText;
  bool rankGiven = false;

  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    int integer = 0;
    bool flag = false;
    if (key == QLatin1String("width") || key == QLatin1String("spacing") || key == QLatin1String("isolate"))
    {
      valid = XmlGetLength(value, integer, POLYGON_MAX_LENGTH);
      if (valid)
      {
        if (key == QLatin1String("width"))
          polygon->SetWidth(integer);
        else if (key == QLatin1String("spacing"))
          polygon->SetSpacing(integer);
        else
          polygon->SetIsolate(integer);
      }
    }
    else if (key == QLatin1String("layer"))
    {
      valid = XmlGetInt(value, integer) && integer >= 1 && integer <= 255;
      if (valid)
      {
        const int previous = polygon->GetLayer();
        polygon->SetLayer(integer);
        valid = polygon->GetLayerChoices().Contains(integer);
        if (!valid)
          polygon->SetLayer(previous);
      }
    }
    else if (key == QLatin1String("pour"))
    {
      valid = XmlFindKeyword(value, PolygonPourKeywords, integer);
      if (valid)
        polygon->SetPour(integer);
    }
    else if (key == QLatin1String("orphans") || key == QLatin1String("thermals") || key == QLatin1String("locked"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
      {
        if (key == QLatin1String("orphans"))
          polygon->SetOrphans(flag);
        else if (key == QLatin1String("thermals"))
          polygon->SetThermals(flag);
        else
          polygon->SetLocked(flag);
      }
    }
    else if (key == QLatin1String("rank"))
    {
      rankText = value.toString();
      rankGiven = true;
    }
    else if (key == QLatin1String("grouprefs"))
    {
      XmlGetString(value, groupRefs);
    }
    else
      return false;
    return true;
  });

  if (polygon->GetPour() == POLYGON_POUR_CUTOUT && !IsCopperLayer(polygon->GetLayer()))
    polygon->SetPour(POLYGON_POUR_SOLID);
  if (signal)
  {
    polygon->SetRank(1);
    if (rankGiven)
    {
      int rank = 0;
      if (XmlGetInt(QStringRef(&rankText), rank) && rank >= 1 && rank <= 6)
        polygon->SetRank(rank);
      else
        XmlWarnInvalidValue(reader, QStringLiteral("rank"), rankText);
    }
  }

  oWire* previous = nullptr;
  int32_t previousX = 0, previousY = 0;
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (reader.name() != QLatin1String("vertex"))
    {
      XmlSkipElement(reader, true);
      continue;
    }
    int32_t x = 0, y = 0, curve = 0;
    ReadVertex(reader, x, y, curve);
    if (previous && x == previousX && y == previousY)
    {
      previous->SetCurve(curve);
      continue;
    }
    oWire* wire = new oWire(polygon.get());
    wire->Set(x, y, x, y, polygon->GetWidth(), polygon->GetLayer(),
              signal ? POLYGON_SIGNAL_EDGE_STYLE : WIRE_STYLE_CONTINUOUS);
    wire->SetCurve(curve);
    polygon->AddChild(wire);
    if (previous)
      previous->SetPoints(previous->X1(), previous->Y1(), x, y);
    previous = wire;
    previousX = x;
    previousY = y;
  }
  if (reader.hasError())
    return;

  QVector<oWire*> wires = polygon->Wires();
  if (wires.size() >= 2 && wires.last()->X1() == wires.first()->X1() && wires.last()->Y1() == wires.first()->Y1())
  {
    oWire* last = wires.takeLast();
    polygon->Children().Take(last);
    delete last;
  }
  if (!wires.isEmpty())
    wires.last()->SetPoints(wires.last()->X1(), wires.last()->Y1(), wires.first()->X1(), wires.first()->Y1());

  if (wires.isEmpty())
  {
    XmlWarnMissingAttribute(reader, QStringLiteral("vertex"));
    return;
  }
  if (polygon->GetLayer() == 0)
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("layer"));
    return;
  }
  if (!parent)
    return;
  for (oWire* wire : polygon->Wires())
    XmlDeferGroupRefs(parent, wire, groupRefs);
  parent->AddChild(polygon.release());
}
