// The spatial index of a board drawing: which objects enter the layers'
// locators, under which layer, and the area queries over sets of layers.
#include "spatialindex.h"

#include "locator.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_layer.h"
#include "o_package.h"
#include "settings.h"

namespace
{
constexpr uint32_t kPackageObjectNotIndexed = 0x10000;

bool IsAirwire(const oAny* object)
{
  return object->AsWire() && object->GetObjectType() == OBJTYPE_AIRWIRE;
}

// Calls the function on every live object of the object's child lists.
template <class Function>
void ForEachChildObject(oAny* object, Function function)
{
  for (cObjListBase* list : object->GetChildLists())
  {
    if (!list)
      continue;
    cObjListIterator<oAny*> it;
    for (it.Begin(*list); it.Current(); it.Next())
      function(it.Current());
  }
}
}  // namespace

bool IsIndexableKind(const oAny* object)
{
  if (!object)
    return false;
  if (object->AsWire())
  {
    const oAny* parent = object->GetParent();
    return !(parent && parent->AsPolygon()) && !IsAirwire(object);
  }
  return object->AsAttribute() || object->AsCircle() || object->AsContact() || object->AsDimension() ||
         object->AsElement() || object->AsFrame() || object->AsHole() || object->AsPolygon() ||
         object->AsRectangle() || object->AsSpline() || object->AsText() || object->AsVia();
}

int GetIndexLayer(const oAny* object)
{
  if (!object)
    return 0;
  if (object->AsHole())
    return 20;
  if (object->AsVia())
    return 18;
  if (object->AsElement())
    return object->GetRotation().IsMirrored() ? 24 : 23;
  return object->GetLayer();
}

// ---- oDrawing: spatial index ----

bool oDrawing::SkipsIndex(const oAny* object) const
{
  if (!object || m_indexSuspended || !GetBoard())
    return true;
  if (!IsIndexableKind(object) && !object->AsSignal())
    return true;
  if (object->AsText() && object->GetDisplayText().isEmpty())
    return true;
  return false;
}

namespace
{
// The walk shared by indexing and unindexing: an element's placed package
// objects and children (with the element as edited object, so that their
// layers resolve through it) and then the element itself; a signal's
// members; any other object on its own layer.
template <typename tRecurse, typename tOnLayer>
void WalkIndexedObject(oAny* object, oAny*& editedObject, tRecurse recurse, tOnLayer onLayer)
{
  if (object->AsElement())
  {
    oAny* savedEdited = editedObject;
    editedObject = object;
    if (const oPackage* placed = object->AsElement()->GetPlacedPackage())
      for (oAny* packageObject : placed->Children().ToVector())
        if (packageObject && !packageObject->HasFlags(kPackageObjectNotIndexed))
          recurse(packageObject);
    ForEachChildObject(object, recurse);
    onLayer(object);
    editedObject = savedEdited;
    return;
  }
  if (object->AsSignal())
  {
    ForEachChildObject(object, recurse);
    return;
  }
  onLayer(object);
}
}  // namespace

void oDrawing::IndexObject(oAny* object)
{
  if (SkipsIndex(object))
    return;
  WalkIndexedObject(object, m_editedObject, [this](oAny* child) { IndexObject(child); },
                    [this](oAny* child) { IndexOnLayer(child); });
}

void oDrawing::UnindexObject(oAny* object)
{
  if (SkipsIndex(object))
    return;
  WalkIndexedObject(object, m_editedObject, [this](oAny* child) { UnindexObject(child); },
                    [this](oAny* child) { UnindexOnLayer(child); });
}

bool oDrawing::IsIndexed(const oAny* object) const
{
  if (!object || m_indexSuspended || !IsIndexableKind(object))
    return false;
  const oLayer* layer = FindLayer(GetIndexLayer(object));
  if (!layer || !object->IsLocated())
    return false;
  QVector<oAny*> found;
  layer->FindInRect(object->GetStoredRect(), found);
  return found.contains(const_cast<oAny*>(object));
}

bool oDrawing::UnindexIfIndexed(oAny* object)
{
  oDrawing* drawing = object ? object->GetDrawing() : nullptr;
  if (!drawing || !drawing->GetBoard() || !drawing->IsIndexed(object))
    return false;
  drawing->UnindexObject(object);
  return true;
}

void oDrawing::IndexOnLayer(oAny* object)
{
  if (oLayer* layer = FindLayer(GetIndexLayer(object)))
    layer->IndexObject(object);
}

void oDrawing::UnindexOnLayer(oAny* object)
{
  if (oLayer* layer = FindLayer(GetIndexLayer(object)))
    layer->UnindexObject(object);
}

void oDrawing::ClearSpatialIndex()
{
  cObjListIterator<oLayer*> it;
  for (it.Begin(m_layers); it.Current(); it.Next())
    it.Current()->ClearIndex();
}

void oDrawing::RebuildSpatialIndex()
{
  oAny* board = GetContent();
  if (!board || !board->AsBoard())
    return;
  ClearSpatialIndex();
  for (oAny* object : ObjectsOfBoard(board))
    IndexObject(object);
}

void oDrawing::FindObjectsInRect(const tRect& rect, const cBitSet& layers, QVector<oAny*>& result) const
{
  if (layers.IsEmpty())
    return;
  for (int number = layers.First(); number <= layers.Last(); ++number)
    if (layers.Contains(number))
      if (const oLayer* layer = FindLayer(number))
        layer->FindInRect(rect, result);
}

void oDrawing::FindObjectsAt(int32_t x, int32_t y, const cBitSet& layers, QVector<oAny*>& result) const
{
  FindObjectsInRect(tRect(x, y, x, y), layers, result);
}

void oDrawing::FindObjectsBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const cBitSet& layers,
                                  QVector<oAny*>& result) const
{
  if (layers.IsEmpty())
    return;
  for (int number = layers.First(); number <= layers.Last(); ++number)
    if (layers.Contains(number))
      if (const oLayer* layer = FindLayer(number))
        layer->FindAtPoints(x1, y1, x2, y2, result);
}
