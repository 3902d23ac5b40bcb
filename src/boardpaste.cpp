// Copying board content into a board (oBoard::CopyChildrenFiltered,
// declared in o_board.h): the copies keep their relations. Elements get the
// board's copies of their packages, contact references point at the copied
// elements and their contacts, copied objects stay members of the copied
// persistent groups, and variant definitions are matched by name.
#include "o_board.h"

#include "o_basegroup.h"
#include "o_boardgroup.h"
#include "o_contactref.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_library.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_variant.h"

#include <QHash>
#include <QVector>

namespace
{
// The copied objects that were members of each source group, in the order
// they were copied.
using tMemberMap = QHash<oBaseGroup*, QVector<oAny*>>;

// Records the copy as a member of every group the source object belongs to.
void RecordMemberships(tMemberMap& members, const oAny* source, oAny* copy)
{
  if (!source || !copy || !source->CanJoinGroup())
    return;
  for (oBaseGroup* group : source->GetGroupRefs())
    members[group].append(copy);
}

// Records the memberships of the children of a copied container (and of
// their children, as for the outline wires of polygons) through the source's
// map of children to copies.
void RecordChildMemberships(tMemberMap& members, oAny* source)
{
  oStructured* structured = source ? source->AsStructured() : nullptr;
  if (!structured)
    return;
  const oStructured::tCopyMap copies = structured->CopyMap();
  cObjListIterator<oAny*> it;
  for (it.Begin(structured->Children()); it.Current(); it.Next())
  {
    oAny* child = it.Current();
    oAny* copy = copies.value(child, nullptr);
    if (!copy)
      continue;
    RecordMemberships(members, child, copy);
    const oStructured* childSource = child->AsStructured();
    const oStructured* childCopy = copy->AsStructured();
    if (!childSource || !childCopy)
      continue;
    const oStructured::tCopyMap grandCopies = childSource->CopyMap();
    cObjListIterator<oAny*> inner;
    for (inner.Begin(childSource->Children()); inner.Current(); inner.Next())
      RecordMemberships(members, inner.Current(), grandCopies.value(inner.Current(), nullptr));
  }
}

// Points every contact reference of the copied signal (not yet in a
// drawing) at the copy of its element and that copy's contact of the same
// name, and builds the signal's connectivity on the copied contacts. A
// reference whose element or contact has no copy is dropped: a reference
// without them could not be written and read back.
void RepointContactRefs(oSignal* signal, const QHash<const oElement*, oElement*>& elements)
{
  QVector<oAny*> orphans;
  cObjListIterator<oAny*> it;
  for (it.Begin(signal->Children()); it.Current(); it.Next())
  {
    oContactRef* reference = it.Current()->AsContactRef();
    if (!reference)
      continue;
    oElement* element = elements.value(reference->GetElement(), nullptr);
    const oContact* contact = reference->GetContact();
    const oPackage* placed = element ? element->GetPlacedPackage() : nullptr;
    oContact* target = placed && contact ? placed->FindContact(contact->GetName()) : nullptr;
    if (!target)
    {
      orphans.append(reference);
      continue;
    }
    reference->Assign(element, target, reference->GetRouteTag());
  }
  for (oAny* orphan : orphans)
  {
    signal->Take(orphan);
    delete orphan;
  }
  signal->RebuildGraph();
}
}  // namespace

void oBoard::CopyChildrenFiltered(tCopyFilter& filter, oAny* source, const tTransform& transform)
{
  if (!source)
    return;
  oBoard* sourceBoard = source->AsBoard();
  tMemberMap members;

  // 1. The plain objects of a board; every child of any other source.
  QVector<cObjListBase*> lists;
  if (sourceBoard)
    lists.append(&sourceBoard->Children());
  else
    lists = source->GetChildLists();
  for (cObjListBase* list : lists)
  {
    if (!list)
      continue;
    cObjListIterator<oAny*> it;
    for (it.Begin(*list); it.Current(); it.Next())
    {
      oAny* child = it.Current();
      if (!child->PassesCopyFilter(filter))
      {
        CopyChildrenFiltered(filter, child, transform);
        continue;
      }
      oAny* copy = child->CopyTransformed(transform);
      if (!copy)
        continue;
      InsertObject(copy, nullptr);
      RecordMemberships(members, child, copy);
      copy->RefreshArea(tTransform::Identity());
    }
  }
  if (!sourceBoard)
    return;

  // 2. Persistent groups, under free names.
  QHash<oBaseGroup*, oBaseGroup*> groupCopies;
  for (oBoardGroup* group : sourceBoard->Groups().Items())
  {
    oAny* copy = group ? group->CopyTransformed(transform) : nullptr;
    oBaseGroup* groupCopy = copy ? copy->AsBaseGroup() : nullptr;
    if (!groupCopy)
    {
      delete copy;
      continue;
    }
    groupCopy->SetName(AdjustName(groupCopy, QString(), group->GetName()));
    InsertObject(groupCopy, nullptr);
    RecordMemberships(members, group, groupCopy);
    groupCopies.insert(group, groupCopy);
    groupCopy->RefreshArea(tTransform::Identity());
  }

  // 3. Variant definitions, matched by name.
  for (oVariantDef* definition : sourceBoard->VariantDefs().Items())
  {
    if (!definition || FindVariantDef(definition->GetName()))
      continue;
    oVariantDef* added = new oVariantDef(this);
    added->SetName(definition->GetName());
    InsertObject(added, nullptr);
  }

  // 4., 5. The board's copies of the packages and 3D packages.
  QHash<const oPackage*, oPackage*> packages;
  QHash<const oPackage3d*, oPackage3d*> packages3d;
  for (oLibrary* library : sourceBoard->Libraries().Items())
  {
    if (!library)
      continue;
    for (oPackage* package : library->Packages().Items())
      if (package)
        packages.insert(package, package->CopyToBoard(this, nullptr));
    for (oPackage3d* package3d : library->Packages3d().Items())
      if (package3d)
        packages3d.insert(package3d, package3d->CopyToBoard(this, nullptr));
  }

  // 6. Elements.
  QHash<const oElement*, oElement*> elements;
  for (oElement* element : sourceBoard->Elements().Items())
  {
    oAny* copy = element ? element->CopyTransformed(transform) : nullptr;
    oElement* elementCopy = copy ? copy->AsElement() : nullptr;
    if (!elementCopy)
    {
      delete copy;
      continue;
    }
    if (!filter.keepNames)
      elementCopy->SetName(AdjustText(elementCopy, elementCopy->GetName()));
    elementCopy->SetPackageDirect(packages.value(element->GetPackage(), nullptr));
    elementCopy->SetPackage3dDirect(packages3d.value(element->GetPackage3d(), nullptr));
    InsertObject(elementCopy, nullptr);
    RecordMemberships(members, element, elementCopy);
    elementCopy->RefreshArea(tTransform::Identity());
    elements.insert(element, elementCopy);
  }

  // 7. Signals: merged into those of equal name, or under free names.
  bool merged = false;
  for (oSignal* signal : sourceBoard->Signals().Items())
  {
    oAny* copy = signal ? signal->CopyTransformed(transform) : nullptr;
    oSignal* signalCopy = copy ? copy->AsSignal() : nullptr;
    if (!signalCopy)
    {
      delete copy;
      continue;
    }
    RepointContactRefs(signalCopy, elements);
    if (filter.keepNames)
    {
      oSignal* target = FindSignal(signalCopy->GetName());
      if (!target)
      {
        target = new oSignal(this);
        target->SetName(signalCopy->GetName());
        target->SetNetClass(signalCopy->GetNetClass());
        InsertObject(target, nullptr);
      }
      target->CopyChildrenFiltered(filter, signalCopy, tTransform::Identity());
      target->RefreshArea(tTransform::Identity());
      delete signalCopy;
      merged = true;
    }
    else
    {
      signalCopy->SetName(AdjustText(signalCopy, signalCopy->GetName()));
      InsertObject(signalCopy, nullptr);
      RecordChildMemberships(members, signal);
      signalCopy->RefreshArea(tTransform::Identity());
    }
  }

  // 8. The copied groups take the copies of their members.
  for (auto entry = members.constBegin(); entry != members.constEnd(); ++entry)
  {
    oBaseGroup* groupCopy = groupCopies.value(entry.key(), nullptr);
    if (!groupCopy)
      continue;
    for (oAny* member : entry.value())
      groupCopy->AddMember(member);
  }

  // 9. Signals that took copper from elsewhere are indexed anew.
  oDrawing* drawing = GetDrawing();
  if (merged && drawing)
    drawing->RebuildSpatialIndex();

  // 10. The pasted elements show the current assembly variant.
  if (drawing)
    SetCurrentVariant(drawing->GetVariantName(), true);
}
