// The root of every design object: construction and copying, the default
// behaviours of the virtual interface, group references, flags and the
// notification of changes up the parent chain.
#include "o_any.h"

#include "objectproperties.h"

#include "decomposer.h"
#include "drawingowner.h"
#include "messages.h"
#include "o_basegroup.h"
#include "o_contactref.h"
#include "o_drawin.h"
#include "o_smd.h"
#include "objref.h"
#include "objlist.h"
#include "picklist.h"
#include "settings.h"
#include "talvorc.h"
#include "undo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

// ---- Drawing and undo ----
// The root hands undoable changes to the drawing that holds the object and
// reaches the undo handler through the drawing's owner window. The calls are
// gathered here.

namespace
{
iDrawingOwner* DrawingOwner(const oDrawing* drawing)
{
  return drawing->GetOwner();
}
cEditParameters* DrawingEditParameters(oDrawing* drawing)
{
  return &drawing->EditParameters();
}
const oAny* DrawingEditedObject(const oDrawing* drawing)
{
  return drawing->GetEditedObject();
}
void DrawingInsertObject(oDrawing* drawing, oAny* child, oAny* parent, oAny* before)
{
  drawing->InsertObject(child, parent, before);
}
void DrawingRemoveObject(oDrawing* drawing, oAny* child, bool keepEmpty)
{
  drawing->RemoveObject(child, keepEmpty);
}
void DrawingModifyWithUndo(oDrawing* drawing, oAny* object, const std::function<void()>& action)
{
  drawing->ModifyWithUndo(object, action);
}

// The process-wide handler of drawings without owner; it never counts as
// modified.
cUndoHandler* FallbackUndoHandler()
{
  cUndoHandler* handler = cUndoHandler::Fallback();
  if (handler)
    handler->MarkSaved();
  return handler;
}
// Object copies record nothing: they lower the handler's recording for
// their duration.
void AdjustRecordingLevel(cUndoHandler* handler, int delta)
{
  if (handler)
    handler->ChangeRecordingAllowed(delta);
}

// Runs a change of the object through its drawing's undoable change, or at
// once outside a drawing.
void ModifyObject(oAny* object, const std::function<void()>& action)
{
  object->ChangeWithUndo(action);
}

uint32_t g_NextSerialNumber = 1;

const cBitSet& EmptyPropertyIds()
{
  static const cBitSet empty;
  return empty;
}

const cBitSet& EmptySecondaryPropertyIds()
{
  static const cBitSet empty;
  return empty;
}
}  // namespace

const QStringList& PropertyWords()
{
  static const QStringList words{
      "Layer",  "Width",  "Style",     "Cap",      "Diameter", "Drill",     "Shape",      "Smd",    "Spacing",
      "Isolate", "Pour",  "Rank",      "Thermals", "Orphans",  "Cream",     "Stop",       "First",  "Size",
      "Ratio",  "Font",   "Text",      "Align",    "Direction", "Function", "Length",     "Visible", "SwapLevel",
      "AddLevel", "Roundness", "Class", "Package", "Package3d", "Technology", "Via",       "Display", "Columns",
      "Rows",   "Border", "Xref",      "Dtype",    "Dline",    "Dunit",     "LineDistance", "Populate"};
  return words;
}

// ---- Construction, copy, destruction ----

oAny::oAny(oAny* parent)
    : m_parent(parent), m_flags(0), m_spare(0), m_serial(g_NextSerialNumber++), m_located(false)
{
}

oAny::oAny(const oAny& other)
    : iSelectable(other), m_parent(other.m_parent), m_flags(other.m_flags), m_spare(0),
      m_referencing(other.m_referencing), m_referenced(other.m_referenced), m_groupRefs(other.m_groupRefs),
      m_serial(g_NextSerialNumber++), m_located(false)
{
}

oAny& oAny::operator=(const oAny& other)
{
  if (this == &other)
    return *this;
  m_parent = other.m_parent;
  m_flags = other.m_flags;
  m_referencing = other.m_referencing;
  m_referenced = other.m_referenced;
  m_groupRefs = other.m_groupRefs;
  m_spare = 0;
  m_located = false;
  return *this;
}

oAny::~oAny() = default;

void oAny::ExchangeRootData(oAny& other)
{
  std::swap(m_referencing, other.m_referencing);
  std::swap(m_referenced, other.m_referenced);
  std::swap(m_groupRefs, other.m_groupRefs);
}

uint32_t oAny::PeekNextSerialNumber()
{
  return g_NextSerialNumber;
}

void oAny::InvalidCall(const char* operation, const char* sourceFile)
{
  std::fprintf(stderr, "invalid call to %s (%s)\n", operation, sourceFile);
  std::fflush(stderr);
  std::abort();
}

// ---- Selection ----

bool oAny::IsSelectable(tLayerDisplayTable layerTable) const
{
  oDrawing* drawing = GetDrawing();
  if (!drawing)
    return true;
  const cEditParameters* parameters = DrawingEditParameters(drawing);
  if (!parameters)
    return true;

  // Selection filters and a pick restriction to one layer are not
  // available: only the shown layers decide.
  if (layerTable)
  {
    const int origin = GetOriginLayer();
    if (origin < 0 || origin > 255 || (layerTable[origin] & 0x0F) != 0x0F)
      return false;
  }
  return true;
}

bool oAny::Notify(tNotification& notification)
{
  return m_parent ? m_parent->Notify(notification) : false;
}

int oAny::GetOriginLayer() const
{
  return GetLayer();
}

int oAny::GetSideLayer() const
{
  return GetOriginLayer();
}

// ---- Persistent-group references ----

bool oAny::InsertToGroupsList(oBaseGroup* group)
{
  if (!group || !CanJoinGroup() || m_groupRefs.contains(group))
    return false;
  m_groupRefs.insert(group);
  return true;
}

bool oAny::TakeFromGroupsList(oBaseGroup* group)
{
  return m_groupRefs.remove(group);
}

void oAny::ClearGroupRefs()
{
  m_groupRefs.clear();
}

bool oAny::AddGroupRefUndoable(oBaseGroup* group)
{
  bool result = false;
  ModifyObject(this, [&] { result = InsertToGroupsList(group); });
  return result;
}

bool oAny::RemoveGroupRefUndoable(oBaseGroup* group)
{
  bool result = false;
  ModifyObject(this, [&] { result = TakeFromGroupsList(group); });
  return result;
}

void oAny::ClearGroupRefsUndoable()
{
  ModifyObject(this, [&] { ClearGroupRefs(); });
}

void oAny::ForEachGroupRef()
{
  if (!CanJoinGroupFlagged())
    return;
  // The groups take the object out of their members when the step ends.
  const tGroupRefSet groups = GetGroupRefs();
  for (oBaseGroup* group : groups)
    group->AddPendingRemoval(this);
}

bool oAny::CanJoinGroup() const
{
  const cEditParameters* parameters = GetEditParameters();
  if (!parameters)
    return false;
  return parameters->GroupableObjectKinds().Contains(GetObjectType());
}

bool oAny::HasGroupRef(const oBaseGroup* group) const
{
  return m_groupRefs.contains(const_cast<oBaseGroup*>(group));
}

bool oAny::CanJoinGroupFlagged() const
{
  return CanJoinGroup() && !m_groupRefs.isEmpty();
}

const tGroupRefSet& oAny::GetGroupRefs() const
{
  return m_groupRefs;
}

// ---- Names, texts, placement ----

QString oAny::GetDescription() const
{
  return QString();
}

QString oAny::GetName() const
{
  return QString();
}

tRotation oAny::GetRotation() const
{
  return tRotation();
}

oSignal* oAny::GetSignal() const
{
  return m_parent ? m_parent->AsSignal() : nullptr;
}

QString oAny::GetDisplayText() const
{
  return QString();
}

void oAny::SetName(const QString&)
{
}

void oAny::SetParent(oAny* parent)
{
  m_parent = parent;
}

// ---- Tree changes ----

void oAny::InsertObject(oAny* child, oAny* before)
{
  if (oDrawing* drawing = GetDrawing())
  {
    DrawingInsertObject(drawing, child, this, before);
    return;
  }
  child->SetParent(this);
  AddChild(child, before);
  NotifyChanged(nullptr);
}

void oAny::AddChild(oAny* child, oAny* before)
{
  cObjListBase* list = FindList(child);
  if (!list)
    FatalError(QStringLiteral("FindList() of %1 can't find proper list for %2!")
                   .arg(GetClassName(), child ? child->GetClassName() : QString()));
  list->InsertAny(child, before);
}

oAny* oAny::Take(oAny* child)
{
  cObjListBase* list = FindList(child);
  if (!list)
    FatalError(QStringLiteral("FindList() can't find proper list in Take()!"));
  return list->TakeAny(child);
}

void oAny::RemoveChild(oAny* child, bool keepEmpty)
{
  if (oDrawing* drawing = GetDrawing())
  {
    DrawingRemoveObject(drawing, child, keepEmpty);
    return;
  }
  Take(child);
  NotifyChanged(nullptr);
  if (!keepEmpty && m_parent && Empty())
    m_parent->RemoveChild(this, false);
}

bool oAny::DeleteObject(oAny* child, int)
{
  child->RefreshView(tTransform::Identity(), nullptr);
  RemoveChild(child, false);
  return true;
}

bool oAny::CheckWithParent() const
{
  return m_parent ? m_parent->CheckChild(this) : false;
}

bool oAny::CheckChild(const oAny*) const
{
  return false;
}

cObjListBase* oAny::FindList(const oAny*)
{
  return nullptr;
}

QVector<cObjListBase*> oAny::GetChildLists()
{
  return {};
}

bool oAny::Empty(int) const
{
  InvalidCall("oAny::Empty", "o_any");
}

bool oAny::HasConnectionAt(int32_t, int32_t, int, int) const
{
  return false;
}

bool oAny::ForEachObject(void* argument, tObjectCallback callback)
{
  return callback ? callback(argument, this) : false;
}

// ---- Properties ----

bool oAny::CanChangeProperty(int) const
{
  return false;
}

cBitSet oAny::GetLayerChoices() const
{
  cBitSet layers;
  cEditParameters* parameters = GetEditParameters();
  if (!parameters)
    return layers;
  const tLayerAttributeTable& table = parameters->LayerAttributes();
  for (int layer = 1; layer < 256; ++layer)
    if (table.flags[layer] & 0x01)
      layers.Add(layer);
  return layers;
}

bool oAny::ChangeAddLevel(int) { return false; }
bool oAny::ChangeAlign(int) { return false; }
bool oAny::ChangeBorder(int) { return false; }
bool oAny::ChangeCap(int) { return false; }
bool oAny::ChangeColumns(int) { return false; }
bool oAny::ChangeCream(uint8_t) { return false; }
bool oAny::ChangeDescription(const QString&) { return false; }
bool oAny::ChangeDiameter(int) { return false; }
bool oAny::ChangeDirection(int) { return false; }
bool oAny::ChangeDisplay(int) { return false; }
bool oAny::ChangeDrill(int) { return false; }
bool oAny::ChangeDtype(int) { return false; }
bool oAny::ChangeDline(int, int, int, int, int) { return false; }
bool oAny::ChangeDunit(uint8_t, uint8_t, int, int) { return false; }
bool oAny::ChangeFirst(uint8_t) { return false; }
bool oAny::ChangeFont(int) { return false; }
bool oAny::ChangeFunction(int) { return false; }
bool oAny::ChangeGroupLayer(int) { return false; }
bool oAny::ChangeGroupRefs(const QStringList&) { return false; }
bool oAny::ChangeTitleFont(int) { return false; }
bool oAny::ChangeTitleSize(int) { return false; }
bool oAny::ChangeSelectable(uint8_t) { return false; }
bool oAny::ChangeIsolate(int) { return false; }
bool oAny::ChangeLayer(uint8_t) { return false; }
bool oAny::ChangeLength(int) { return false; }
bool oAny::ChangeLineDistance(uint8_t) { return false; }
bool oAny::ChangeName(const QString&) { return false; }
bool oAny::ChangeClass(uint8_t) { return false; }
bool oAny::ChangeOrphans(uint8_t) { return false; }
bool oAny::ChangePopulate(uint8_t) { return false; }

bool oAny::SetProperties(tObjectProperties&)
{
  return true;
}

bool oAny::ChangePour(int) { return false; }
bool oAny::ChangeRank(int) { return false; }
bool oAny::ChangeRatio(uint8_t) { return false; }
bool oAny::ChangeRoundness(uint8_t) { return false; }
bool oAny::ChangeRows(int) { return false; }
bool oAny::ChangeShape(int) { return false; }
bool oAny::ChangeShowAnnotations(uint8_t) { return false; }
bool oAny::ChangeSize(int) { return false; }
bool oAny::ChangeSmd(int, int) { return false; }
bool oAny::ChangeSpacing(int) { return false; }
bool oAny::ChangeStop(uint8_t) { return false; }
bool oAny::ChangeStyle(int) { return false; }
bool oAny::ChangeSwapLevel(int) { return false; }
bool oAny::ChangeText(const QString&) { return false; }
bool oAny::ChangeThermals(uint8_t) { return false; }
bool oAny::ChangeValue(const QString&) { return false; }
bool oAny::ChangeVia(uint8_t) { return false; }
bool oAny::ChangeVisible(int) { return false; }
bool oAny::ChangeWidth(int) { return false; }
bool oAny::ChangeXref(uint8_t) { return false; }

void oAny::GetProperties(tObjectProperties&, bool) const
{
}

const cBitSet& oAny::GetPropertyIds() const
{
  return EmptyPropertyIds();
}

const cBitSet& oAny::GetSecondaryPropertyIds() const
{
  return EmptySecondaryPropertyIds();
}

oAny* oAny::FindOwnerWithProperty(int propertyId, bool strict)
{
  if (strict && propertyId == PROP_SELF)
    return this;
  for (oAny* owner = m_parent; owner; owner = owner->m_parent)
    if (owner->GetPropertyIds().Contains(propertyId))
      return owner;
  if (strict && !GetPropertyIds().Contains(propertyId))
    return nullptr;
  return this;
}

QString oAny::GetInfoText()
{
  oAny* owner = FindOwnerWithProperty(PROP_NAME, false);
  if (!owner || owner == this)
    return QString();
  return owner->GetInfoText();
}

// ---- Copies ----

bool oAny::CanChangeObject(oAny*, const QString&)
{
  return true;
}

oAny* oAny::DuplicateInto() const
{
  return Duplicate();
}

oAny* oAny::CopyTransformed(const tTransform& transform)
{
  cUndoHandler* handler = GetUndoHandler();
  AdjustRecordingLevel(handler, -1);
  oAny* copy = Duplicate();
  copy->Transform(transform, true);
  copy->LeaveAllGroups();
  AdjustRecordingLevel(handler, +1);
  return copy;
}

void oAny::CopyChildrenFiltered(tCopyFilter&, oAny*, const tTransform&)
{
}

bool oAny::PassesCopyFilter(tCopyFilter& filter) const
{
  filter.objectsLeftOut = true;
  return false;
}

bool oAny::IsEqual(const oAny&) const
{
  return false;
}

// ---- Flags ----

void oAny::ClearFlags(uint32_t mask)
{
  m_flags &= ~mask;
}

void oAny::SetFlags(uint32_t mask)
{
  m_flags |= mask;
}

void oAny::ClearFlagsRecursive(uint32_t mask)
{
  ChangeFlagsRecursive(mask, false);
}

void oAny::ChangeFlagsRecursive(uint32_t mask, bool set)
{
  for (cObjListBase* list : GetChildLists())
  {
    if (!list)
      continue;
    cObjListIterator<oAny*> it;
    for (it.Begin(*list); it.Current(); it.Next())
      it.Current()->ChangeFlagsRecursive(mask, set);
  }
  if (set)
    SetFlags(mask);
  else
    ClearFlags(mask);
}

bool oAny::MarkForSelection(int32_t, int32_t, int, cBitSet, bool alsoMarked)
{
  if ((m_flags & OBJ_PICK_CANDIDATE) || (alsoMarked && (m_flags & OBJ_ANY_SELECTED)))
  {
    SetFlags(OBJ_TRANSIENT_MARKS | OBJ_PICK_CONTAINER);
    return true;
  }
  return false;
}

uint32_t oAny::MarkInArea(const tMarkArea&, tLayerDisplayTable, uint32_t)
{
  return 0;
}

// ---- The area of an area selection ----

tMarkArea tMarkArea::Whole()
{
  return tMarkArea(tRect(-640000000, -640000000, 640000000, 640000000));
}

bool tMarkArea::Contains(int32_t x, int32_t y) const
{
  if (!rect.ContainsPoint(x, y))
    return false;
  const int n = polygon.size();
  if (n == 0)
    return true;
  // Even-odd rule; a point on the outline counts as inside.
  bool inside = false;
  for (int i = 0, j = n - 1; i < n; j = i++)
  {
    const tPoint a = polygon[i];
    const tPoint b = polygon[j];
    const int64_t cross = (int64_t(b.x) - a.x) * (int64_t(y) - a.y) - (int64_t(b.y) - a.y) * (int64_t(x) - a.x);
    if (cross == 0 && std::min(a.x, b.x) <= x && x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= y &&
        y <= std::max(a.y, b.y))
      return true;
    if ((a.y > y) != (b.y > y))
    {
      const double crossingX = a.x + (double(y) - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
      if (x < crossingX)
        inside = !inside;
    }
  }
  return inside;
}

// ---- Groups ----

void oAny::LeaveAllGroups()
{
  ClearGroupRefs();
  if (oBaseGroup* group = AsBaseGroup())
    group->ClearMembers();
}

void oAny::LeaveAllGroupsUndoable()
{
  ClearGroupRefsUndoable();
  if (oBaseGroup* group = AsBaseGroup())
    group->ClearMembersUndoable();
}

// ---- Chain walks ----

oDrawing* oAny::GetDrawing() const
{
  for (const oAny* object = this; object; object = object->m_parent)
    if (const oDrawing* drawing = object->AsDrawing())
      return const_cast<oDrawing*>(drawing);
  return nullptr;
}

iDrawingOwner* oAny::GetOwnerDocument() const
{
  oDrawing* drawing = GetDrawing();
  return drawing ? DrawingOwner(drawing) : nullptr;
}

cUndoHandler* oAny::GetUndoHandler() const
{
  if (iDrawingOwner* owner = GetOwnerDocument())
    if (cUndoHandler* handler = owner->UndoHandler())
      return handler;
  return FallbackUndoHandler();
}

cEditParameters* oAny::GetEditParameters() const
{
  oDrawing* drawing = GetDrawing();
  return drawing ? DrawingEditParameters(drawing) : nullptr;
}

bool oAny::IsEdited() const
{
  oDrawing* drawing = GetDrawing();
  return drawing && DrawingEditedObject(drawing) == this;
}

bool oAny::IsInUse() const
{
  return m_parent ? m_parent->Uses(this, false) : false;
}

bool oAny::Uses(const oAny* object, bool flag) const
{
  if (object && object->AsLayer())
    return GetLayer() == object->GetLayer();
  if (flag)
    return false;
  return m_parent ? m_parent->Uses(object, false) : false;
}

oProject* oAny::GetProject() const
{
  return m_parent ? m_parent->GetProject() : nullptr;
}

oSchematicBase* oAny::GetSchematicBase() const
{
  if (!m_parent)
    return nullptr;
  if (oSchematicBase* base = m_parent->AsSchematicBase())
    return base;
  const oAny* sheet = SheetObject();
  return sheet && sheet->m_parent ? sheet->m_parent->AsSchematicBase() : nullptr;
}

const oAny* oAny::SheetObject() const
{
  for (const oAny* object = m_parent; object; object = object->m_parent)
  {
    if (object->AsDrawing())
      return nullptr;
    if (object->AsSheet())
      return object;
  }
  return nullptr;
}

oSheet* oAny::GetSheet() const
{
  const oAny* sheet = SheetObject();
  return sheet ? const_cast<oAny*>(sheet)->AsSheet() : nullptr;
}

oBoard* oAny::GetOwningBoard() const
{
  for (oAny* object = m_parent; object; object = object->m_parent)
  {
    if (object->AsDrawing())
      return nullptr;
    if (oBoard* board = object->AsBoard())
      return board;
  }
  return nullptr;
}

bool oAny::ConnectInParent(int value1, int value2)
{
  return m_parent ? m_parent->ConnectInParent(value1, value2) : true;
}

void oAny::MarkConnected(oAny*, bool flag, int value)
{
  if (m_parent)
    m_parent->MarkConnected(this, flag, value);
}

void oAny::ChildGeometryChanged(int value1, int value2, int value3)
{
  if (m_parent)
    m_parent->ChildGeometryChanged(value1, value2, value3);
}

void oAny::ChildRemoved(oAny*, int value1, int value2)
{
  if (m_parent)
    m_parent->ChildRemoved(this, value1, value2);
}

void oAny::SelectionChanged(bool selected)
{
  if (m_parent)
    m_parent->SelectionChanged(selected);
}

oAny* oAny::GetPartnerObject(oAny* object, int value)
{
  return m_parent ? m_parent->GetPartnerObject(object ? object : this, value) : nullptr;
}

oAny* oAny::GetPartner(oAny*, int value1, int value2)
{
  return m_parent ? m_parent->GetPartner(this, value1, value2) : nullptr;
}

QString oAny::GetLayerName(int layer) const
{
  return m_parent ? m_parent->GetLayerName(layer) : QString();
}

// ---- Change notification and screen ----

void oAny::NotifyChanged(const oAny* source)
{
  const oAny* changed = source ? source : this;
  emit cLegacyObserverHelper::Instance()->InformMod(changed);
  if (m_parent)
    m_parent->NotifyChanged(changed);
}

void oAny::RefreshArea(const tTransform& transform, iDrawingOwner* window)
{
  if (!window)
    window = GetOwnerDocument();
  if (!window)
    return;
  tRect area;
  const int layer = GetLayer();
  if (layer == 20 || layer == 46)
  {
    area = tRect(-640000000, -640000000, 640000000, 640000000);
  }
  else
  {
    const tRect box = GetBoundingRect();
    if (!box.IsEmpty())
      area = box.Transformed(transform);
  }
  // The window repaints the area.
  window->InvalidateRect(area);
}

void oAny::RefreshView(const tTransform& transform, iDrawingOwner* window)
{
  RefreshArea(transform, window);
}

// ---- Defaults without behaviour of their own ----

bool oAny::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  return decomposer.Visit(this, transform);
}

void oAny::Draw(AnyPlotDevice*, const cEditParameters*, const tTransform&)
{
}

void oAny::DrawWithParameters(AnyPlotDevice* device, const tTransform& transform)
{
  Draw(device, GetEditParameters(), transform);
}

QString oAny::GetFileSuffix() const
{
  return QString();
}

void oAny::RebuildNameTable(oAny*)
{
}

QString oAny::AdjustText(oAny*, const QString& text)
{
  return text;
}

tRect oAny::GetBoundingRect() const
{
  return tRect();
}

tRect oAny::GetTransformedBoundingRect() const
{
  return GetBoundingRect();
}

bool oAny::PolygonCutTest(int32_t, int32_t, int, cPickList*, int, bool)
{
  return false;
}

QString oAny::GetAttributeValue(const QString&, const QString&, int) const
{
  return QString();
}

bool oAny::Supersedes(const oAny*) const
{
  return false;
}

void oAny::PrepareOutput()
{
}

bool oAny::RouteQuery(oAny*, int)
{
  return false;
}

bool oAny::IsLocked() const
{
  return false;
}

int oAny::GetLayer() const
{
  return 0;
}

bool oAny::ChangeLocked(bool)
{
  return false;
}

void oAny::MovePoint(int, int, int)
{
}

void oAny::Transform(const tTransform&, bool)
{
}

void oAny::BeforeInsertChild(oAny*)
{
}

void oAny::AfterInsertChild(oAny*)
{
}

bool oAny::ChildChangeBegins(oAny*)
{
  return false;
}

void oAny::ChildChangeEnds(oAny*)
{
}

void oAny::BeforeRemoveChild(oAny*)
{
}

void oAny::AfterRemoveChild(oAny*)
{
}

bool oAny::AfterInserted()
{
  return false;
}

void oAny::Optimize(const cBitSet&)
{
}

void oAny::GetReferencePoint(int32_t&, int32_t&) const
{
}

void oAny::AfterChange()
{
}

void oAny::AfterPaste()
{
}

void oAny::Pick(int32_t, int32_t, cPickList&)
{
}

uint32_t oAny::GetPickCategory() const
{
  return 0;
}

bool oAny::AddOutline(cContourCollector&, int32_t, int, int)
{
  return false;
}

bool oAny::RepositionAttributes()
{
  return false;
}

int oAny::PolygonCutoutOutline(int, int, int, int)
{
  return 0;
}

bool oAny::TransformPoints(const tTransform&)
{
  return false;
}

bool oAny::IsOnLayer(int) const
{
  return false;
}

// ---- Object type ----

int oAny::GetObjectType() const
{
  if (AsAttribute())
    return OBJTYPE_ATTRIBUTE;
  if (AsBus())
    return OBJTYPE_BUS;
  if (AsLabel())
    return OBJTYPE_LABEL;
  if (AsProbe())
    return OBJTYPE_PROBE;
  if (AsText())
    return OBJTYPE_TEXT;
  if (AsCircle())
    return OBJTYPE_CIRCLE;
  if (AsRectangle())
    return OBJTYPE_RECTANGLE;
  if (AsElement())
    return OBJTYPE_ELEMENT;
  if (AsNet())
    return OBJTYPE_NET;
  if (AsModInst())
    return OBJTYPE_MODULE_INSTANCE;
  if (AsModule())
    return OBJTYPE_MODULE;
  if (AsVia())
    return OBJTYPE_VIA;
  if (AsWire())
  {
    // An airwire is a wire on layer 19 whose parent is a board signal.
    if (GetLayer() == 19 && m_parent && m_parent->AsSignal())
      return OBJTYPE_AIRWIRE;
    // A wire of a bus segment, an edge of a polygon, a wire of a net segment
    // or any wire that belongs to a signal.
    const oAny* segmentOwner = m_parent && m_parent->AsSegment() ? m_parent->m_parent : nullptr;
    if (segmentOwner && segmentOwner->AsBus())
      return OBJTYPE_BUS_WIRE;
    if (m_parent && m_parent->AsPolygon())
      return OBJTYPE_POLYGON_EDGE;
    if ((segmentOwner && segmentOwner->AsNet()) || GetSignal())
      return OBJTYPE_WIRE;
    return OBJTYPE_LINE;
  }
  if (AsPolygon())
    return OBJTYPE_POLYGON;
  if (AsHole())
    return OBJTYPE_HOLE;
  if (AsFrame())
    return OBJTYPE_FRAME;
  if (AsDimension())
    return OBJTYPE_DIMENSION;
  if (AsSignal())
    return OBJTYPE_SIGNAL;
  if (AsBoard())
    return OBJTYPE_BOARD;
  if (AsSheet())
    return OBJTYPE_SHEET;
  if (AsSchematic())
    return OBJTYPE_SCHEMATIC;
  if (AsDrawing())
    return OBJTYPE_DRAWING;
  if (AsPad())
    return OBJTYPE_PAD;
  if (AsPart())
    return OBJTYPE_PART;
  if (AsSmd())
    return OBJTYPE_SMD;
  if (AsInstance())
    return OBJTYPE_GATE_INSTANCE;
  if (AsBaseGroup() || AsSheetGroup())
    return OBJTYPE_GROUP;
  if (AsPin())
    return OBJTYPE_PIN;
  if (AsPort())
    return OBJTYPE_PORT;
  if (AsJunction())
    return OBJTYPE_JUNCTION;
  if (AsGate())
    return OBJTYPE_GATE;
  if (const oContactRef* reference = AsContactRef())
  {
    const oAny* contact = reference->GetContact();
    return contact && contact->AsSmd() ? OBJTYPE_SMD : OBJTYPE_PAD;
  }
  return OBJTYPE_NONE;
}

bool oAny::Move(tRotation& rotation, int32_t x, int32_t y, int32_t dx, int32_t dy, bool reconnect, oAny* group)
{
  return MoveAnyObject(this, rotation, x, y, dx, dy, reconnect, group);
}

void oAny::ChangeWithUndo(const std::function<void()>& action)
{
  if (oDrawing* drawing = GetDrawing())
    DrawingModifyWithUndo(drawing, this, action);
  else
    action();
}

// ---- Helpers the object classes share ----

bool IsLayerShown(const cEditParameters* parameters, int layer)
{
  if (!parameters)
    return true;
  const tLayerAttributeTable& table = const_cast<cEditParameters*>(parameters)->LayerAttributes();
  return (table.flags[layer & 0xFF] & 0x07) == 0x07;
}

bool LeaveGroupsNotNamed(oAny* object, const QStringList& groupNames)
{
  bool changed = false;
  const tGroupRefSet groups = object->GetGroupRefs();
  for (oBaseGroup* group : groups)
    if (!groupNames.contains(PersistentGroupName(group)))
      changed = RemovePersistentGroupMember(group, object) || changed;
  return changed;
}
