// Board lookups by name and position, the board's editing helpers, and the
// owner walks and element, attribute and group answers of boardquery.h.
#include "boardquery.h"

#include "cstools.h"
#include "decomposer.h"
#include "geomutils.h"
#include "o_attribute.h"
#include "o_basegroup.h"
#include "o_board.h"
#include "o_boardgroup.h"
#include "o_contactref.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_library.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_polygon.h"
#include "o_pseudo.h"
#include "o_schematic.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_variant.h"
#include "o_via.h"
#include "o_wire.h"
#include "textreaders.h"
#include "settings.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr int LAYER_OUTLINE = 20;
// Wire ends and vias closer than this (|dx| + |dy|, 0.5 micrometre) snap
// onto a contact.
constexpr int32_t SNAP_DISTANCE = 160;

template <class P>
P FirstNamed(const cObjListBase& list, const QString& name)
{
  for (oAny* object : list.ToVector())
    if (object->GetName() == name)
      return static_cast<P>(object);
  return nullptr;
}

// The contacts of an element's placed package.
QVector<oContact*> PlacedContacts(const oElement* element)
{
  QVector<oContact*> contacts;
  const oPackage* placed = element ? element->GetPlacedPackage() : nullptr;
  if (!placed)
    return contacts;
  for (oAny* child : placed->Children().ToVector())
    if (oContact* contact = child->AsContact())
      contacts.append(contact);
  return contacts;
}

}  // namespace

// ---- Owner walks and small answers ----

oBoard* GetBoard(const oAny* object)
{
  return object ? object->GetOwningBoard() : nullptr;
}

oElement* ContactRefElement(const oAny* contactRef)
{
  if (!contactRef || !const_cast<oAny*>(contactRef)->AsContactRef())
    return nullptr;
  return const_cast<oAny*>(contactRef)->AsContactRef()->GetElement();
}

QVector<oAny*> ElementAttributes(const oAny* element)
{
  QVector<oAny*> attributes;
  const oElement* e = element ? const_cast<oAny*>(element)->AsElement() : nullptr;
  if (!e)
    return attributes;
  for (oAny* child : e->Children().ToVector())
    if (child->AsAttribute())
      attributes.append(child);
  return attributes;
}

// ---- Persistent groups ----

void RemoveGroupMembers(oBoard* board, oAny* group, bool ungrouping)
{
  oBaseGroup* base = group ? group->AsBaseGroup() : nullptr;
  if (!board || !base)
    return;
  const auto members = base->GetMemberSet();
  for (oAny* member : members)
  {
    if (!base->GetMemberSet().contains(member))
      continue;
    if (!ungrouping && !base->GetPendingRemovals().contains(member))
    {
      oAny* target = member;
      if (member->AsWire())
        if (oAny* owner = member->GetParent())
          if (owner->AsPolygon())
            target = owner;
      if (oAny* container = target->GetParent())
        container->DeleteObject(target, 1);
    }
    if (member->HasGroupRef(base))
      member->RemoveGroupRefUndoable(base);
  }
  for (oAny* child : base->Children().ToVector())
    base->RemoveChild(child, true);
  if (oDrawing* drawing = board->GetDrawing())
    drawing->UnselectRecursive(group);
}

QVector<oAny*> UndeletableGroupMembers(oAny* group)
{
  QVector<oAny*> members;
  if (const oBoardGroup* boardGroup = group ? group->AsBoardGroup() : nullptr)
    boardGroup->CollectUndeletableMembers(members);
  return members;
}

bool AttributeHasNoValue(const oAny* attribute)
{
  const oAttribute* text = attribute ? const_cast<oAny*>(attribute)->AsAttribute() : nullptr;
  return text && text->GetText().isNull();
}

QString AttributeValue(const oAny* attribute)
{
  const oAttribute* text = attribute ? const_cast<oAny*>(attribute)->AsAttribute() : nullptr;
  return text ? text->GetValue() : QString();
}

void ReleaseGroupMember(oAny* group, oAny* member)
{
  if (oBaseGroup* base = group ? group->AsBaseGroup() : nullptr)
    base->RemoveMember(member);
}

// ---- Lookups ----

oElement* oBoard::FindElement(const QString& name) const
{
  return FirstNamed<oElement*>(m_elements, name);
}

oSignal* oBoard::FindSignal(const QString& name) const
{
  return FirstNamed<oSignal*>(m_signals, name);
}

oBoardGroup* oBoard::FindGroup(const QString& name) const
{
  oAny* group = FirstNamed<oAny*>(m_groups, name);
  return group ? group->AsBoardGroup() : nullptr;
}

oLibrary* oBoard::FindLibrary(const tLibraryId& id) const
{
  for (oLibrary* library : m_libraries.Items())
    if (library->GetLibraryId() == id)
      return library;
  return nullptr;
}

oVariantDef* oBoard::FindVariantDef(const QString& name) const
{
  for (oAny* definition : m_variantDefs.ToVector())
    if (definition->GetName().compare(name, Qt::CaseInsensitive) == 0)
      return definition->AsVariantDef();
  return nullptr;
}

QStringList oBoard::GetVariantDefNames() const
{
  QStringList names;
  for (oAny* definition : m_variantDefs.ToVector())
    names.append(definition->GetName());
  return names;
}

oSignal* oBoard::GetSignalByIndex(int n) const
{
  const QVector<oAny*> signals_ = m_signals.ToVector();
  const int index = n <= 1 ? 0 : n - 1;
  return index < signals_.size() ? signals_.at(index)->AsSignal() : nullptr;
}

oSignal* oBoard::FindSignalOfContact(const oElement* element, const QString& contactName) const
{
  for (oSignal* signal : m_signals.Items())
    for (oAny* child : signal->Children().ToVector())
    {
      if (!child->AsContactRef() || ContactRefElement(child) != element)
        continue;
      const oContact* contact = oSignal::ContactOf(child);
      if (contact && contact->GetName() == contactName)
        return signal;
    }
  return nullptr;
}

oContact* oBoard::FindContactAt(tPoint point, const cBitSet& layers, oElement** elementOut) const
{
  for (oElement* element : m_elements.Items())
  {
    if (!element->GetBoundingRect().ContainsPoint(point.x, point.y))
      continue;
    for (oContact* contact : PlacedContacts(element))
    {
      if (contact->X() != point.x || contact->Y() != point.y)
        continue;
      const int layer = contact->GetLayer();
      // A through-hole pad (layer 17) stands on every copper layer.
      bool onLayer = layers.Contains(layer);
      for (int copper = 1; !onLayer && layer == 17 && copper <= 16; ++copper)
        onLayer = layers.Contains(copper);
      if (!onLayer && layer == 17)
        onLayer = layers.Contains(17);
      if (!onLayer)
        continue;
      if (elementOut)
        *elementOut = element;
      return contact;
    }
  }
  return nullptr;
}

oSignal* oBoard::FindSignalAt(tPoint point, const cBitSet& layers, const oSignal* passOver) const
{
  for (oSignal* signal : m_signals.Items())
  {
    if (signal == passOver)
      continue;
    for (oAny* child : signal->Children().ToVector())
    {
      if (oVia* via = child->AsVia())
      {
        if (via->X() == point.x && via->Y() == point.y)
          return signal;
      }
      else if (oWire* wire = child->AsWire())
      {
        if (layers.Contains(wire->GetLayer()) && PointOnWire(point, *wire))
          return signal;
      }
    }
  }
  return nullptr;
}

int oBoard::GetNetClassOfSignal(const QString& name, int defaultClass) const
{
  if (const oSignal* signal = FindSignal(name))
    return signal->GetNetClass();
  const oSchematic* schematic = GetPartnerSchematic();
  return schematic ? schematic->GetNetClassOfNet(name, defaultClass) : defaultClass;
}

QVector<tLibraryId> oBoard::GetLibraryIdsByName(const QString& name) const
{
  QVector<tLibraryId> ids;
  for (oLibrary* library : m_libraries.Items())
  {
    const tLibraryId id = library->GetLibraryId();
    if (id.GetName() == name)
      ids.append(id);
  }
  return ids;
}

bool oBoard::PackageDiffers(const oLibrary* library, const oPackage* package, QStringList* names) const
{
  if (!library || !package || !names)
    return false;
  const oPackage* own = library->FindPackage(package->GetName());
  if (!own || own->IsEqual(*package))
    return false;
  names->append(package->GetName());
  return true;
}

bool oBoard::Package3dDiffers(const oLibrary* library, const oPackage3d* package3d, QStringList* names) const
{
  if (!library || !package3d || !names)
    return false;
  const oPackage3d* own = library->FindPackage3d(package3d->GetUrn(), true);
  if (!own || own->IsEqual(*package3d))
    return false;
  names->append(package3d->GetName());
  return true;
}

// ---- Editing helpers ----

void oBoard::SnapSignalsToElementContacts(oElement* element)
{
  if (!element)
    return;
  for (oContact* contact : PlacedContacts(element))
  {
    oSignal* signal = nullptr;
    for (oSignal* candidate : m_signals.Items())
    {
      for (oAny* child : candidate->Children().ToVector())
        if (child->AsContactRef() && oSignal::ContactOf(child) == contact && ContactRefElement(child) == element)
        {
          signal = candidate;
          break;
        }
      if (signal)
        break;
    }
    if (!signal)
      continue;
    signal->SnapToPoint(contact->GetLayer(), contact->X(), contact->Y());
    if (const oContainer* shape = contact->GetCustomShape())
      for (oAny* child : shape->Items())
        if (oWire* wire = child->AsWire())
        {
          signal->SnapToPoint(wire->GetLayer(), wire->X1(), wire->Y1());
          signal->SnapToPoint(wire->GetLayer(), wire->X2(), wire->Y2());
        }
    if (signal->Empty())
      RemoveChild(signal, false);
  }
}

bool oBoard::RenameSignal(const QString& oldName, const QString& newName)
{
  if (oldName == newName)
    return false;
  oSignal* old = FindSignal(oldName);
  if (!old)
    return false;
  oSignal* target = FindSignal(newName);
  if (!target)
  {
    old->ChangeName(newName);
    return true;
  }
  return target->MergeFrom(old);
}

void oBoard::AddOutlineRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  const int32_t corners[5][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
  for (int i = 0; i < 4; ++i)
  {
    oWire* wire = new oWire(this);
    wire->Set(corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1], 0, LAYER_OUTLINE, 0);
    InsertObject(wire);
  }
}

bool CollectorEntersObject(const oAny* object, const oDrawing* drawing)
{
  if (object->AsText())
    return false;
  if (object->AsPackage())
    return drawing && drawing->GetEditedPackage();
  if (object->AsDevice())
    return false;
  if (object->AsSymbol())
    return drawing && drawing->GetEditedSymbol();
  return true;
}

namespace
{
// Collects what persistent groups of the drawing's kind can hold.
class cGroupableCollector : public cDecomposer
{
public:
  cGroupableCollector(const cBitSet& types, const oDrawing* drawing, QVector<oAny*>& list)
      : m_types(types), m_drawing(drawing), m_list(list)
  {
  }

  bool Visit(oAny* object, const tTransform&) override
  {
    if (m_types.Contains(object->GetObjectType()))
    {
      bool take = true;
      if (object->AsAttribute())
        take = !object->GetDisplayText().isEmpty() && AttributeIsShown(object);
      if (take)
        m_list.append(object);
      return object->AsElement() || object->AsBaseGroup();
    }
    return CollectorEntersObject(object, m_drawing);
  }

private:
  static bool AttributeIsShown(const oAny* attribute)
  {
    const oAttribute* text = const_cast<oAny*>(attribute)->AsAttribute();
    return text && text->GetDisplay() != TEXT_SHOW_OFF;
  }

  cBitSet m_types;
  const oDrawing* m_drawing;
  QVector<oAny*>& m_list;
};
}  // namespace

void oBoard::CollectGroupable(QVector<oAny*>& list)
{
  const oDrawing* drawing = GetDrawing();
  const cBitSet types = cEditParameters::GroupableObjectKinds(oDrawing::KIND_BOARD);
  cGroupableCollector collector(types, drawing, list);
  Decompose(collector, tTransform::Identity());
}

void oBoard::CollectUngrouped(QSet<oAny*>& set)
{
  QVector<oAny*> list;
  CollectGroupable(list);
  for (oAny* object : list)
    if (object->CanJoinGroup() && !object->AsBaseGroup() && object->GetGroupRefs().isEmpty())
      set.insert(object);
}
