// Containers with children: oMultiple, oStructured, oBounded, oEditable.
#include "o_multip.h"
#include "wireoptimize.h"

#include "o_drawin.h"
#include "o_text.h"
#include "picklist.h"
#include "undo.h"

#include <limits>

namespace
{

// The process-wide bounding generation: 0 at start, only ever increased.
int32_t g_BoundingGeneration = 0;

const tRect kWholeRange(-640000000, -640000000, 640000000, 640000000);

void AdjustRecording(cUndoHandler* handler, int delta)
{
  if (handler)
    handler->ChangeRecordingAllowed(delta);
}
}  // namespace

// ---- oMultiple ----

template <class Function>
void oMultiple::ForEachChild(Function function) const
{
  // The child lists are reached through the non-const interface; a walk only
  // raises and lowers the lists' walk counts.
  for (cObjListBase* list : const_cast<oMultiple*>(this)->GetChildLists())
  {
    if (!list)
      continue;
    cObjListIterator<oAny*> it;
    for (it.Begin(*list); it.Current(); it.Next())
      function(it.Current());
  }
}

bool oMultiple::ForEachObject(void* argument, tObjectCallback callback)
{
  bool any = false;
  ForEachChild([&](oAny* child) {
    if (child->ForEachObject(argument, callback))
      any = true;
  });
  return any;
}

bool oMultiple::CheckChild(const oAny* object) const
{
  if (!object)
    return false;
  for (cObjListBase* list : const_cast<oMultiple*>(this)->GetChildLists())
    if (list && list->Contains(object))
      return true;
  return false;
}

bool oMultiple::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  bool any = false;
  ForEachChild([&](oAny* child) {
    if (child->Decompose(decomposer, transform))
      any = true;
  });
  return any;
}

void oMultiple::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  const bool restricted = device && device->RestrictsDrawing();
  ForEachChild([&](oAny* child) {
    if (restricted && child->HasFlags(OBJ_PICK_MARKS) && (child->GetPickCategory() & 0x80))
      return;
    child->Draw(device, parameters, transform);
  });
}

void oMultiple::Exchange(oAny&)
{
  InvalidCall("oMultiple::Exchange", "o_multip");
}

tRect oMultiple::UniteChildRects() const
{
  tRect result;
  ForEachChild([&](oAny* child) { result.Unite(child->GetBoundingRect()); });
  return result;
}

tRect oMultiple::GetBoundingRect() const
{
  return UniteChildRects();
}

tRect oMultiple::GetTransformedBoundingRect() const
{
  tRect result;
  ForEachChild([&](oAny* child) {
    if (!child->AsText())
      result.Unite(child->GetTransformedBoundingRect());
  });
  return result;
}

uint32_t oMultiple::MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags)
{
  uint32_t bits = 0;
  ForEachChild([&](oAny* child) { bits |= child->MarkInArea(area, layerTable, flags); });
  SetFlags(bits);
  return bits;
}

bool oMultiple::Uses(const oAny* object, bool) const
{
  for (cObjListBase* list : const_cast<oMultiple*>(this)->GetChildLists())
  {
    if (!list)
      continue;
    cObjListIterator<oAny*> it;
    for (it.Begin(*list); it.Current(); it.Next())
      if (it.Current()->Uses(object, true))
        return true;
  }
  return false;
}

QString oMultiple::GetClassName() const
{
  return QStringLiteral("Multiple");
}

void oMultiple::AfterChange()
{
  if (!HasFlags(OBJ_UNSELECT_MASK))
    return;
  ForEachChild([](oAny* child) { child->AfterChange(); });
}

void oMultiple::AfterPaste()
{
  ForEachChild([](oAny* child) { child->AfterPaste(); });
}

bool oMultiple::MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked)
{
  bool any = false;
  ForEachChild([&](oAny* child) {
    if (child->MarkForSelection(x, y, value, layers, alsoMarked))
      any = true;
  });
  if (any)
    SetFlags(OBJ_PICK_CONTAINER);
  return any;
}

void oMultiple::Pick(int32_t x, int32_t y, cPickList& pickList)
{
  if (!pickList.Reaches(this))
    return;
  ForEachChild([&](oAny* child) {
    if (pickList.Reaches(child))
      child->Pick(x, y, pickList);
  });
}

void oMultiple::SelectionChanged(bool selected)
{
  if (selected)
  {
    if (HasFlags(OBJ_CHILD_SELECTED))
      return;
    SetFlags(OBJ_CHILD_SELECTED);
  }
  else
  {
    bool marked = false;
    ForEachChild([&](oAny* child) {
      if (child->HasFlags(OBJ_UNSELECT_MASK))
        marked = true;
    });
    if (marked)
      return;
    ClearFlags(OBJ_UNSELECT_MASK);
  }
  if (oAny* parent = GetParent())
    parent->SelectionChanged(selected);
}

// ---- oStructured ----

oStructured::oStructured(oAny* parent) : oMultiple(parent)
{
}

oStructured::~oStructured() = default;

void oStructured::DetachSharedChildList()
{
  if (m_children.ShareCount() > 1)
    m_children = cObjList<oAny*>();
}

oAny* oStructured::DuplicateInto() const
{
  oAny* duplicate = Duplicate();
  oStructured* copy = duplicate ? duplicate->AsStructured() : nullptr;
  if (!copy)
    return duplicate;
  copy->SetParent(nullptr);
  copy->DetachSharedChildList();
  cObjListIterator<oAny*> it;
  for (it.Begin(m_children); it.Current(); it.Next())
    copy->InsertObject(it.Current()->DuplicateInto(), nullptr);
  return copy;
}

oAny* oStructured::CopyTransformed(const tTransform& transform)
{
  oAny* duplicate = Duplicate();
  oStructured* copy = duplicate ? duplicate->AsStructured() : nullptr;
  if (!copy)
    return duplicate;
  cUndoHandler* handler = GetUndoHandler();
  AdjustRecording(handler, -1);
  copy->Transform(transform, false);
  copy->DetachSharedChildList();
  copy->LeaveAllGroups();
  m_copyMap.clear();
  cObjListIterator<oAny*> it;
  for (it.Begin(m_children); it.Current(); it.Next())
  {
    oAny* child = it.Current();
    oAny* childCopy = child->CopyTransformed(transform);
    if (!childCopy)
      continue;
    childCopy->SetParent(copy);
    childCopy->LeaveAllGroups();
    copy->oAny::AddChild(childCopy, nullptr);
    copy->NotifyChanged(nullptr);
    m_copyMap.insert(child, childCopy);
  }
  AdjustRecording(handler, +1);
  return copy;
}

bool oStructured::Empty(int) const
{
  return m_children.Count() == 0;
}

bool oStructured::IsEqual(const oAny& other) const
{
  const oStructured* structured = other.AsStructured();
  if (!structured)
    return false;
  return m_children == structured->m_children;
}

cObjListBase* oStructured::FindList(const oAny*)
{
  return &m_children;
}

QVector<cObjListBase*> oStructured::GetChildLists()
{
  return {&m_children};
}

QString oStructured::GetClassName() const
{
  return QStringLiteral("Structured");
}

void oStructured::CopyChildrenFiltered(tCopyFilter& filter, oAny* source, const tTransform& transform)
{
  if (!source)
    return;
  for (cObjListBase* list : source->GetChildLists())
  {
    if (!list)
      continue;
    cObjListIterator<oAny*> it;
    for (it.Begin(*list); it.Current(); it.Next())
    {
      oAny* child = it.Current();
      if (child->PassesCopyFilter(filter))
      {
        oAny* childCopy = child->CopyTransformed(transform);
        if (!childCopy)
          continue;
        childCopy->SetName(AdjustText(childCopy, childCopy->GetName()));
        InsertObject(childCopy, nullptr);
        childCopy->RefreshArea(tTransform::Identity());
      }
      else
      {
        CopyChildrenFiltered(filter, child, transform);
      }
    }
  }
}

bool oStructured::MergeFrom(oStructured* other)
{
  if (!other || other == this)
    return false;
  cObjListIterator<oAny*> it;
  for (it.Begin(other->m_children); it.Current(); it.Next())
  {
    oAny* child = it.Current();
    if (oDrawing* drawing = child->GetDrawing())
    {
      drawing->MoveObject(child, this, true);
    }
    else
    {
      other->Take(child);
      child->SetParent(this);
      AddChild(child, nullptr);
      child->NotifyChanged(nullptr);
    }
  }
  if (oAny* parent = other->GetParent())
  {
    if (parent->GetDrawing())
    {
      parent->RemoveChild(other, false);
    }
    else
    {
      // Outside a drawing nothing keeps the removed object for undo: its
      // former parent owned it, so it goes now.
      parent->Take(other);
      parent->NotifyChanged(nullptr);
      delete other;
    }
  }
  NotifyChanged(nullptr);
  return true;
}

oText* oStructured::FindChildByName(const QString& text) const
{
  cObjListIterator<oAny*> it;
  for (it.Begin(m_children); it.Current(); it.Next())
  {
    oText* child = it.Current()->AsText();
    if (!child)
      continue;
    if (child->GetText().compare(text, Qt::CaseInsensitive) == 0)
      return child;
  }
  return nullptr;
}

void oStructured::Optimize(const cBitSet& layers)
{
  OptimizeStructuredWires(*this, layers, [this](cOptimizePointIndex& index, const cBitSet& set) {
    AddOptimizePoints(index, set);
  });
}

void oStructured::AddOptimizePoints(cOptimizePointIndex&, const cBitSet&)
{
}

void oStructured::SplitWiresAt(const cBitSet& layers, int32_t x, int32_t y, int32_t distance)
{
  SplitStructuredWiresAt(*this, layers, x, y, distance);
}

// ---- oBounded ----

int32_t oBounded::BoundingGeneration()
{
  return g_BoundingGeneration;
}

void oBounded::InvalidateAllBoundingRects()
{
  ++g_BoundingGeneration;
}

bool oBounded::IsRectCached() const
{
  return m_cacheStamp == g_BoundingGeneration;
}

void oBounded::CacheRect(const tRect& rect) const
{
  m_cachedRect = rect;
  m_cacheStamp = g_BoundingGeneration;
}

tRect oBounded::GetBoundingRect() const
{
  if (IsRectCached())
    return m_cachedRect;
  tRect rect = UniteChildRects();
  if (rect == kWholeRange)
    return rect;
  if (rect.IsEmpty() && (AsPackage() || AsSymbol()))
    rect = tRect(0, 0, 0, 0);
  CacheRect(rect);
  return rect;
}

void oBounded::NotifyChanged(const oAny* source)
{
  --m_cacheStamp;
  oMultiple::NotifyChanged(source);
}

void oBounded::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  const tRect rect = oBounded::GetBoundingRect();
  if (rect.IsEmpty())
    return;
  if (device && device->OutputKind() == 0)
  {
    const tRect mapped = rect.Transformed(transform);
    const tRect clip = device->ClipWindow();
    if (!(clip.x2 >= mapped.x1 && mapped.x2 >= clip.x1 && clip.y2 >= mapped.y1 && mapped.y2 >= clip.y1))
      return;
  }
  oMultiple::Draw(device, parameters, transform);
}

// ---- oEditable ----

void oEditable::AfterChange()
{
  ClearFlagsRecursive(OBJ_TRANSIENT_MARKS);
  oMultiple::AfterChange();
}

QString oEditable::FindMatchingObjects(const QString&, oContainer*)
{
  return QString();
}

oAny* oEditable::FindObjectByName(const QString&, QString*, bool)
{
  return nullptr;
}
