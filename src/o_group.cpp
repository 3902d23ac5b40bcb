// Selection groups: construction, the member walk, the member-wise
// operations of oAny.
#include "o_group.h"

#include "cstools.h"
#include "drawingowner.h"
#include "editortables.h"
#include "groupchecks.h"
#include "nametableentries.h"
#include "o_drawin.h"
#include "o_wire.h"
#include "wireoptimize.h"

#include <algorithm>

namespace
{
constexpr uint32_t YIELD_MARKS = 0x8FF;      // marks that make an object yield itself
constexpr uint32_t CONTAINER_MARKS = 0x600;  // container and owner marks: walk into it
constexpr uint32_t PICK_WHOLE = 0x80;        // pick-category bit of objects taken whole

const tRect kWholeRange(-640000000, -640000000, 640000000, 640000000);

// The current live entry of a walk (skipping an entry cleared since the
// iterator stood on it); null at the end of the list.
oAny* LiveCurrent(cObjListIterator<oAny*>& iterator)
{
  if (!iterator.IsAttached())
    return nullptr;
  if (oAny* object = iterator.Current())
    return object;
  return iterator.Next() ? iterator.Current() : nullptr;
}
}  // namespace

// ---- cGroupIterator ----

cGroupIterator::cGroupIterator(const oGroup& group) : m_mask(group.GetMask())
{
  oAny* container = group.GetContainer();
  if (!container)
    return;
  PushLevel(container);
  m_current = m_levels.back()->current;
  Descend();
  while (!m_current && !m_levels.empty())
  {
    m_levels.pop_back();
    Next();
  }
}

cGroupIterator::~cGroupIterator() = default;

void cGroupIterator::PushLevel(oAny* container)
{
  auto level = std::make_unique<tLevel>();
  level->mask = m_mask;
  level->lists = container->GetChildLists();
  level->position = 0;
  if (!level->lists.isEmpty() && level->lists[0])
    level->iterator.Begin(*level->lists[0]);
  SeekFrom(*level);
  m_levels.push_back(std::move(level));
}

void cGroupIterator::SeekFrom(tLevel& level)
{
  level.current = nullptr;
  while (level.position < level.lists.size())
  {
    for (oAny* object = LiveCurrent(level.iterator); object;
         object = level.iterator.Next() ? level.iterator.Current() : nullptr)
    {
      if (object->GetFlags() & level.mask)
      {
        level.current = object;
        return;
      }
    }
    // The next list of the container.
    ++level.position;
    while (level.position < level.lists.size() && !level.lists[level.position])
      ++level.position;
    if (level.position < level.lists.size())
      level.iterator.Begin(*level.lists[level.position]);
  }
}

void cGroupIterator::Advance(tLevel& level)
{
  if (level.position >= level.lists.size())
  {
    level.current = nullptr;
    return;
  }
  // Step past the entry the level stands on (it may have been cleared).
  if (level.iterator.Current())
    level.iterator.Next();
  SeekFrom(level);
}

void cGroupIterator::Descend()
{
  while (m_current)
  {
    const uint32_t marks = m_current->GetFlags() & m_mask;
    if ((marks & YIELD_MARKS) && (m_current->GetPickCategory() & PICK_WHOLE))
      return;
    if (!(marks & CONTAINER_MARKS))
      return;
    PushLevel(m_current);
    m_current = m_levels.back()->current;
  }
}

void cGroupIterator::Next()
{
  while (!m_levels.empty())
  {
    // A member taken out of its list since it was yielded (its entry is
    // cleared) is not looked at again: the caller may have deleted it.
    const bool live = m_current && m_levels.back()->iterator.Current() == m_current;
    if (live && (m_current->AsElement() || m_current->AsInstance() || m_current->AsModInst() ||
                 m_current->AsSheetGroup()))
      PushLevel(m_current);
    else
      Advance(*m_levels.back());
    m_current = m_levels.back()->current;
    Descend();
    if (m_current)
      return;
    m_levels.pop_back();
  }
  m_current = nullptr;
}

// ---- Construction ----

oGroup::oGroup(oAny* object, bool wholeContent)
    : oAnyPseudo(object), m_rotation(object ? object->GetRotation() : tRotation())
{
  if (!object)
    return;
  if (wholeContent)
  {
    m_mask |= 0xC0F;
    object->ClearFlagsRecursive(m_mask);
    return;
  }
  if (object->AsSheetGroup() || object->AsBaseGroup())
    m_mask |= PERSISTENT_BIT;
  oAny* container = object->GetParent();
  SetParent(container);
  if (container)
    container->ClearFlagsRecursive(m_mask);
  else
    object->ClearFlagsRecursive(m_mask);
  object->SetFlags(OBJ_PICK_CANDIDATE);
  if (container)
    container->SetFlags(OBJ_PICK_CONTAINER);
}

oGroup::~oGroup()
{
  if (tGroupLink* link = m_link)
  {
    m_link = nullptr;
    oGroup* other = link->sideA == this ? link->sideB : (link->sideB == this ? link->sideA : nullptr);
    if (link->sideA == this)
      link->sideA = nullptr;
    if (link->sideB == this)
      link->sideB = nullptr;
    if (other && other->m_link == link)
      other->SetLink(nullptr);  // frees the record
    else
      delete link;
  }
  if (oAny* container = GetContainer())
  {
    if (m_mask & 0x40F)
      if (oDrawing* drawing = GetDrawing())
        drawing->ClearSelection();
    container->ClearFlagsRecursive(m_mask | OBJ_TRANSIENT_MARKS);
    if (iDrawingOwner* window = GetOwnerDocument())
      window->DropObjectReferences(this);
  }
}

// ---- Members ----

bool oGroup::IsMember(const oAny* object) const
{
  return object && (object->GetFlags() & m_mask) != 0;
}

QVector<oAny*> oGroup::Members() const
{
  QVector<oAny*> members;
  for (cGroupIterator it(*this); it.Current(); it.Next())
    members.append(it.Current());
  return members;
}

int oGroup::GetMemberCount() const
{
  int count = 0;
  for (cGroupIterator it(*this); it.Current(); it.Next())
    ++count;
  return count;
}

bool oGroup::Empty(int) const
{
  cGroupIterator it(*this);
  return it.Current() == nullptr;
}

QVector<oAny*> oGroup::GetModuleInstances() const
{
  QVector<oAny*> result;
  for (cGroupIterator it(*this); it.Current(); it.Next())
    if (it.Current()->AsModInst())
      result.append(it.Current());
  return result;
}

// ---- Plain answers ----

tRotation oGroup::GetRotation() const
{
  return m_rotation;
}

oAny* oGroup::FindOwnerWithProperty(int, bool)
{
  return this;
}

QVector<cObjListBase*> oGroup::GetChildLists()
{
  oAny* container = GetContainer();
  return container ? container->GetChildLists() : QVector<cObjListBase*>();
}

void oGroup::SetLink(tGroupLink* link)
{
  if (m_link && m_link != link)
  {
    tGroupLink* old = m_link;
    m_link = nullptr;
    if (old->sideA == this)
      old->sideA = nullptr;
    if (old->sideB == this)
      old->sideB = nullptr;
    delete old;
  }
  m_link = link;
}

// ---- Properties ----

bool oGroup::CanChangeProperty(int propertyId) const
{
  if (propertyId != PROP_CLASS)
    return true;
  for (cGroupIterator it(*this); it.Current(); it.Next())
  {
    oAny* holder = it.Current()->FindOwnerWithProperty(PROP_CLASS, false);
    if (holder && holder->AsSignal() && !holder->CanChangeProperty(PROP_CLASS))
      return false;
  }
  return true;
}

template <class Setter>
bool oGroup::ApplyToHolders(int propertyId, Setter setter)
{
  bool changed = false;
  for (cGroupIterator it(*this); it.Current(); it.Next())
    if (oAny* holder = it.Current()->FindOwnerWithProperty(propertyId, false))
      changed |= setter(holder);
  return changed;
}

#define TALVO_GROUP_SETTER_1(Name, Id, Type)                                                    \
  bool oGroup::Change##Name(Type value)                                                        \
  {                                                                                            \
    return ApplyToHolders(Id, [value](oAny* holder) { return holder->Change##Name(value); }); \
  }

TALVO_GROUP_SETTER_1(AddLevel, PROP_ADDLEVEL, int)
TALVO_GROUP_SETTER_1(Align, PROP_ALIGN, int)
TALVO_GROUP_SETTER_1(Cap, PROP_CAP, int)
TALVO_GROUP_SETTER_1(Cream, PROP_CREAM, uint8_t)
TALVO_GROUP_SETTER_1(Diameter, PROP_DIAMETER, int)
TALVO_GROUP_SETTER_1(Direction, PROP_DIRECTION, int)
TALVO_GROUP_SETTER_1(Display, PROP_DISPLAY, int)
TALVO_GROUP_SETTER_1(Drill, PROP_DRILL, int)
TALVO_GROUP_SETTER_1(Dtype, PROP_DTYPE, int)
TALVO_GROUP_SETTER_1(Font, PROP_FONT, int)
TALVO_GROUP_SETTER_1(Function, PROP_FUNCTION, int)
TALVO_GROUP_SETTER_1(Isolate, PROP_ISOLATE, int)
TALVO_GROUP_SETTER_1(Length, PROP_LENGTH, int)
TALVO_GROUP_SETTER_1(LineDistance, PROP_LINEDISTANCE, uint8_t)
TALVO_GROUP_SETTER_1(Class, PROP_CLASS, uint8_t)
TALVO_GROUP_SETTER_1(Orphans, PROP_ORPHANS, uint8_t)
TALVO_GROUP_SETTER_1(Populate, PROP_POPULATE, uint8_t)
TALVO_GROUP_SETTER_1(Pour, PROP_POUR, int)
TALVO_GROUP_SETTER_1(Rank, PROP_RANK, int)
TALVO_GROUP_SETTER_1(Ratio, PROP_RATIO, uint8_t)
TALVO_GROUP_SETTER_1(Roundness, PROP_ROUNDNESS, uint8_t)
TALVO_GROUP_SETTER_1(Shape, PROP_SHAPE, int)
TALVO_GROUP_SETTER_1(Size, PROP_SIZE, int)
TALVO_GROUP_SETTER_1(Spacing, PROP_SPACING, int)
TALVO_GROUP_SETTER_1(Stop, PROP_STOP, uint8_t)
TALVO_GROUP_SETTER_1(Style, PROP_STYLE, int)
TALVO_GROUP_SETTER_1(SwapLevel, PROP_SWAPLEVEL, int)
TALVO_GROUP_SETTER_1(Thermals, PROP_THERMALS, uint8_t)
TALVO_GROUP_SETTER_1(Via, PROP_VIA, uint8_t)
TALVO_GROUP_SETTER_1(Visible, PROP_VISIBLE, int)
TALVO_GROUP_SETTER_1(Width, PROP_WIDTH, int)
TALVO_GROUP_SETTER_1(Xref, PROP_XREF, uint8_t)

#undef TALVO_GROUP_SETTER_1

bool oGroup::ChangeText(const QString& value)
{
  return ApplyToHolders(PROP_TEXT, [&value](oAny* holder) { return holder->ChangeText(value); });
}

bool oGroup::ChangeDline(int x1, int y1, int x2, int y2, int mask)
{
  return ApplyToHolders(PROP_DLINE, [=](oAny* holder) { return holder->ChangeDline(x1, y1, x2, y2, mask); });
}

bool oGroup::ChangeDunit(uint8_t unit, uint8_t showUnit, int precision, int flags)
{
  return ApplyToHolders(PROP_DUNIT,
                        [=](oAny* holder) { return holder->ChangeDunit(unit, showUnit, precision, flags); });
}

bool oGroup::ChangeSmd(int dx, int dy)
{
  return ApplyToHolders(PROP_SMD, [=](oAny* holder) { return holder->ChangeSmd(dx, dy); });
}

bool oGroup::ChangeLayer(uint8_t value)
{
  // Pass 1: every holder changes its layer while wire optimisation only
  // records that it is pending.
  int32_t& deferral = WireOptimizeDeferral();
  deferral = 1;
  const bool changed = ApplyToHolders(PROP_LAYER, [value](oAny* holder) { return holder->ChangeLayer(value); });
  deferral = 0;
  // Pass 2: the signals of the changed members optimise all layers.
  for (cGroupIterator it(*this); it.Current(); it.Next())
  {
    oAny* holder = it.Current()->FindOwnerWithProperty(PROP_LAYER, false);
    oAny* parent = holder ? holder->GetParent() : nullptr;
    if (parent && parent->AsSignal())
      parent->Optimize(AllLayers());
  }
  return changed;
}

// ---- Drawing, bounds, connectivity ----

void oGroup::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  for (cGroupIterator it(*this); it.Current(); it.Next())
    it.Current()->Draw(device, parameters, transform);
}

tRect oGroup::GetBoundingRect() const
{
  tRect rect;
  for (cGroupIterator it(*this); it.Current(); it.Next())
    rect.Unite(it.Current()->GetBoundingRect());
  return rect;
}

tRect oGroup::GetTransformedBoundingRect() const
{
  tRect rect;
  for (cGroupIterator it(*this); it.Current(); it.Next())
    if (!it.Current()->AsText())
      rect.Unite(it.Current()->GetTransformedBoundingRect());
  return rect;
}

bool oGroup::ConnectInParent(int value1, int value2)
{
  bool result = true;
  for (cGroupIterator it(*this); it.Current(); it.Next())
  {
    result = it.Current()->ConnectInParent(value1, value2);
    if (!result)
      break;
    it.Current()->MarkConnected(nullptr, true, 0);
  }
  ClearConnectMarks();
  return result;
}

void oGroup::ClearConnectMarks()
{
  for (cGroupIterator it(*this); it.Current(); it.Next())
    it.Current()->MarkConnected(nullptr, false, 0);
}

void oGroup::Optimize(const cBitSet& layers)
{
  oAny* previous = nullptr;
  for (cGroupIterator it(*this); it.Current(); it.Next())
  {
    oAny* parent = it.Current()->GetParent();
    if (parent && parent != previous)
      parent->Optimize(layers);
    previous = parent;
  }
}

bool oGroup::RepositionAttributes()
{
  bool any = false;
  for (cGroupIterator it(*this); it.Current(); it.Next())
    any |= it.Current()->RepositionAttributes();
  return any;
}

// ---- Locking ----

bool oGroup::ChangeLocked(bool locked)
{
  bool any = false;
  QVector<oAny*> polygons;
  for (cGroupIterator it(*this); it.Current(); it.Next())
  {
    oAny* member = it.Current();
    oAny* parent = member->GetParent();
    if (parent && parent->AsPolygon())
    {
      if (!polygons.contains(parent))
        polygons.append(parent);
      continue;
    }
    any |= member->ChangeLocked(locked);
  }
  for (oAny* polygon : polygons)
  {
    bool allMembers = true;
    for (cObjListBase* list : polygon->GetChildLists())
    {
      if (!list)
        continue;
      cObjListIterator<oAny*> it;
      for (it.Begin(*list); it.Current() && allMembers; it.Next())
        if (it.Current()->AsWire() && !IsMember(it.Current()))
          allMembers = false;
    }
    if (allMembers)
      any |= polygon->ChangeLocked(locked);
  }
  return any;
}

// ---- Transformation ----

void oGroup::Transform(const tTransform& transform, bool)
{
  oAny* container = GetContainer();
  const bool onSheet = container && container->AsSheet();
  for (cGroupIterator it(*this); it.Current(); it.Next())
    if (!it.Current()->IsLocked())
      it.Current()->Transform(transform, onSheet);
  if (onSheet)
    RemoveZeroLengthLines();
}

// Net and bus lines that a transformation left with zero length go; the
// marks of the lines meeting at such a point follow whether a pin or port
// reference stands there.
void oGroup::RemoveZeroLengthLines()
{
  QVector<oWire*> lines;
  for (cGroupIterator it(*this); it.Current(); it.Next())
  {
    oWire* wire = it.Current()->AsWire();
    if (!wire)
      continue;
    const int layer = wire->GetLayer();
    if ((layer == 91 || layer == 92) && wire->Empty())
      lines.append(wire);
  }
  for (oWire* line : lines)
  {
    oAny* segment = line->GetParent();
    if (!segment)
      continue;
    const uint32_t ends = line->GetFlags() & 3;
    if (ends == 1 || ends == 2)
    {
      const int32_t px = line->X1();
      const int32_t py = line->Y1();
      const int layer = line->GetLayer();
      const bool connected = segment->HasConnectionAt(px, py, layer, 0);
      for (cObjListBase* list : segment->GetChildLists())
      {
        if (!list)
          continue;
        cObjListIterator<oAny*> it;
        for (it.Begin(*list); it.Current(); it.Next())
        {
          oAny* child = it.Current();
          if (child == line)
            continue;
          if (oWire* wire = child->AsWire())
          {
            if (wire->GetLayer() != layer)
              continue;
            uint32_t endBit = 0;
            if (wire->X1() == px && wire->Y1() == py)
              endBit = 0x1;
            else if (wire->X2() == px && wire->Y2() == py)
              endBit = 0x2;
            if (!endBit)
              continue;
            if (wire->GetFlags() & OBJ_SELECTED)
            {
              if (connected)
              {
                const bool bothEnds = (wire->GetFlags() & 3) == 3;
                wire->ClearFlags(endBit);
                if (!bothEnds)
                  wire->ClearFlags(OBJ_SELECTED);
              }
            }
            else if (!connected)
            {
              wire->SetFlags(endBit);
            }
          }
          else if (layer == 91 && child->AsJunction())
          {
            int32_t jx = 0;
            int32_t jy = 0;
            child->GetReferencePoint(jx, jy);
            if (jx != px || jy != py)
              continue;
            if (connected)
              child->ClearFlags(OBJ_SELECTED);
            else
              child->SetFlags(OBJ_SELECTED);
          }
        }
      }
    }
    segment->RemoveChild(line, false);
  }
}

// ---- Repainting ----

void oGroup::RefreshArea(const tTransform& transform, iDrawingOwner* window)
{
  if (!window)
    window = GetOwnerDocument();
  if (!window)
    return;
  bool whole = false;
  for (cGroupIterator it(*this); it.Current() && !whole; it.Next())
    whole = it.Current()->IsOnLayer(20) || it.Current()->IsOnLayer(46);
  tRect area;
  if (whole)
  {
    area = kWholeRange;
  }
  else
  {
    area = GetBoundingRect();
    if (!area.IsEmpty())
      area = area.Transformed(transform);
  }
  window->InvalidateRect(area);
}

// ---- Marking for a move ----

bool oGroup::MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool)
{
  tOverrideCursorGuard busy(true);
  oAny* container = GetContainer();
  // Caches the connection points of one segment or signal at a time while
  // the members ask about them; current only for a board or a sheet.
  tLocationTable locations(container);
  const bool drawingGroup = (m_mask & OBJ_SELECTED) != 0;
  if (container)
    container->ClearFlagsRecursive(drawingGroup ? 0xBF0u : 0x2F0u);
  bool any = false;
  for (cGroupIterator it(*this); it.Current(); it.Next())
  {
    oAny* member = it.Current();
    if (!drawingGroup && member->HasFlags(OBJ_PICK_CONTAINER))
      continue;
    if (member->MarkForSelection(x, y, value, layers, drawingGroup))
    {
      member->SetFlags(OBJ_PICK_CONTAINER);
      any = true;
    }
  }
  return any;
}
