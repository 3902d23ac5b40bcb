// Board groups: fields, properties and undoable setters, selection, flags
// and locking spread to members, placeholder attributes and smashing, and
// the <board_group> element.
#include "o_boardgroup.h"

#include "cstools.h"
#include "decomposer.h"
#include "messages.h"
#include "o_attribute.h"
#include "o_board.h"
#include "o_schematic.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_polygon.h"
#include "o_pseudo.h"
#include "o_signal.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "objectxml.h"
#include "objref.h"
#include "parsexml.h"

#include <QSet>

#include <memory>

namespace
{
const char* const kSourceFile = "o_boardgroup";

// Flag bits of the group that keep the group mark on its members, and the
// bits whose setting spreads the mark to them.
constexpr uint32_t KEEP_MEMBER_MARK_BITS = 0xD0F;
constexpr uint32_t SPREAD_MEMBER_MARK_BITS = 0xB0F;
constexpr uint32_t AREA_MARKS = 0x0F;

QString Tr(const char* text)
{
  return TranslateInContext(kSourceFile, text);
}

// The child texts of the group that are placeholders (not attribute texts).
QVector<const oText*> GroupPlaceholders(const oBoardGroup* group)
{
  QVector<const oText*> texts;
  for (oAny* child : group->Children().ToVector())
  {
    const oText* text = child ? child->AsText() : nullptr;
    if (text && !text->AsAttribute() && text->GetText().startsWith(QLatin1Char('>')))
      texts.append(text);
  }
  return texts;
}

}  // namespace

// ---- construction ----

oBoardGroup::oBoardGroup(oAny* parent) : oBaseGroup(parent) {}

oBoardGroup::oBoardGroup(const oBoardGroup& other)
    : oBaseGroup(other), m_x(other.m_x), m_y(other.m_y)
{
}

oBoardGroup& oBoardGroup::operator=(const oBoardGroup& other)
{
  if (this != &other)
  {
    oBaseGroup::operator=(other);
    m_x = other.m_x;
    m_y = other.m_y;
  }
  return *this;
}

oBoardGroup::~oBoardGroup() = default;

// ---- properties and undoable setters ----

bool oBoardGroup::CanChangeProperty(int propertyId) const
{
  switch (propertyId)
  {
  case PROP_NAME:
  case PROP_DESCRIPTION:
  case PROP_GROUP_SELECTABLE:
  case PROP_GROUP_REFS:
    return true;
  default:
    break;
  }
  const oAny* parent = GetParent();
  return parent ? parent->CanChangeProperty(propertyId) : false;
}

bool oBoardGroup::SetProperties(tObjectProperties& properties)
{
  oAny* parent = GetParent();
  bool result = parent ? parent->SetProperties(properties) : true;
  if (!SetNameProperty(properties))
    result = false;
  if (properties.TakeChanged(PROP_GROUP_SELECTABLE))
    ChangeSelectable(properties.Selectable ? 1 : 0);
  if (properties.TakeChanged(PROP_GROUP_REFS))
    ChangeGroupRefs(properties.Groups);
  return result;
}

void oBoardGroup::GetProperties(tObjectProperties& properties, bool multiple) const
{
  GetGroupProperties(properties, multiple);
  GetGroupRefProperties(properties);
}

const cBitSet& oBoardGroup::GetPropertyIds() const
{
  static const cBitSet ids{PROP_NAME, PROP_DESCRIPTION, PROP_GROUP_SELECTABLE, cBitSet::BSE};
  return ids;
}

const cBitSet& oBoardGroup::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{33, 46, 48, 83, 86, 87, 127, 134, 151, cBitSet::BSE};
  return ids;
}

// ---- flags and selection ----

void oBoardGroup::ClearFlags(uint32_t mask)
{
  oBaseGroup::ClearFlags(mask);
  if (HasFlags(KEEP_MEMBER_MARK_BITS))
    return;
  const tMemberSet members = GetMemberSet();
  for (oAny* member : members)
    if (member->HasFlags(OBJ_GROUP_SELECTED) && NoGroupRefHasFlags(member, KEEP_MEMBER_MARK_BITS))
      member->ChangeFlagsRecursive(OBJ_GROUP_SELECTED, false);
}

void oBoardGroup::SetFlags(uint32_t mask)
{
  oBaseGroup::SetFlags(mask);
  if (!HasFlags(SPREAD_MEMBER_MARK_BITS))
    return;
  const uint32_t containerMark = (mask & OBJ_PICK_MARKS) ? OBJ_PICK_CONTAINER : OBJ_CHILD_SELECTED;
  const tMemberSet members = GetMemberSet();
  for (oAny* member : members)
  {
    member->ChangeFlagsRecursive(OBJ_GROUP_SELECTED, true);
    if (member->AsBoardGroup())
      continue;
    for (oAny* up = member->GetParent(); up && !up->AsBoard(); up = up->GetParent())
      up->SetFlags(containerMark);
  }
}

uint32_t oBoardGroup::MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags)
{
  if (!(flags & MARK_AREA_KEEP_MARKS))
    oBaseGroup::ClearFlags(AREA_MARKS);
  uint32_t result = 0;
  if (IsSelectableGroup() && area.rect.ContainsPoint(m_x, m_y) && area.Contains(m_x, m_y))
  {
    oBaseGroup::SetFlags(AREA_MARKS);
    result = 1024;
  }
  // The children (attribute texts): a marked child marks the group as holding
  // a selected child.
  if (oMultiple::MarkInArea(area, layerTable, flags))
    result = 1024;
  return result;
}

bool oBoardGroup::MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked)
{
  const bool takesPart = (alsoMarked && HasFlags(OBJ_ANY_SELECTED)) || HasFlags(OBJ_PICK_CANDIDATE);
  if (!takesPart || HasFlags(OBJ_PICK_CONTAINER))
    return false;
  bool any = oAny::MarkForSelection(x, y, value, layers, alsoMarked);
  if (oMultiple::MarkForSelection(x, y, value, layers, alsoMarked))
    any = true;
  const tMemberSet members = GetMemberSet();
  for (oAny* member : members)
  {
    member->SetFlags(OBJ_GROUP_SELECTED);
    if (member->MarkForSelection(x, y, value, layers, true))
    {
      member->SetFlags(OBJ_PICK_CONTAINER);
      any = true;
    }
  }
  return any;
}

void oBoardGroup::Pick(int32_t, int32_t, cPickList&) {}

// ---- geometry ----

void oBoardGroup::Draw(AnyPlotDevice*, const cEditParameters*, const tTransform&) {}

tRect oBoardGroup::GetBoundingRect() const
{
  tRect rect = tRect::Empty();
  for (const oAny* member : GetMemberSet())
    if (member)
      rect.Unite(member->GetBoundingRect());
  return rect;
}

void oBoardGroup::GetReferencePoint(int32_t& x, int32_t& y) const
{
  if (!IsSelectableGroup())
    return;
  const tRect rect = GetBoundingRect();
  x = int32_t((int64_t(rect.x1) + rect.x2) / 2);
  y = int32_t((int64_t(rect.y1) + rect.y2) / 2);
}

void oBoardGroup::Transform(const tTransform&, bool) {}

bool oBoardGroup::ChangeLocked(bool locked)
{
  if (!IsSelectableGroup())
    return false;
  bool any = false;
  QVector<oAny*> polygons;
  const tMemberSet members = GetMemberSet();
  for (oAny* member : members)
  {
    if (oAny* polygon = PolygonOfWire(member))
    {
      if (!polygons.contains(polygon))
        polygons.append(polygon);
      continue;
    }
    any = member->ChangeLocked(locked) || any;
  }
  for (oAny* polygon : polygons)
  {
    bool whole = true;
    for (oAny* wire : WiresOfPolygon(polygon))
      whole = whole && Contains(wire);
    if (whole)
      any = polygon->ChangeLocked(locked) || any;
  }
  return any;
}

// ---- copies and comparison ----

oAny* oBoardGroup::Duplicate() const
{
  return new oBoardGroup(*this);
}

bool oBoardGroup::IsEqual(const oAny& other) const
{
  const oBoardGroup* group = other.AsBoardGroup();
  return group && group->m_x == m_x && group->m_y == m_y &&
         oBaseGroup::IsEqual(other);
}

void oBoardGroup::Exchange(oAny& other)
{
  oBoardGroup* group = other.AsBoardGroup();
  if (!group || group == this)
    return;
  ExchangeGroupData(*group);
  std::swap(m_x, group->m_x);
  std::swap(m_y, group->m_y);
  cObjList<oAny*> children = Children();
  Children() = group->Children();
  group->Children() = children;
}

QString oBoardGroup::GetInfoText()
{
  return Tr("Board Group: ") + GetName();
}

QString oBoardGroup::GetClassName() const
{
  return QStringLiteral("BoardGroup");
}

QString oBoardGroup::GetAttributeValue(const QString& name, const QString& value, int flag) const
{
  if (name == QLatin1String("NAME"))
    return GetName();
  if (flag == 0)
  {
    const oAttribute* attribute = FindAttribute(name, false);
    if (attribute && !attribute->GetText().isNull())
      return attribute->GetText();
  }
  const oAny* parent = GetParent();
  return parent ? parent->GetAttributeValue(name, value, 0) : QString();
}

// ---- membership ----

bool oBoardGroup::AddObjects(const tObjectList& objects)
{
  const bool polygons = AddPolygonWires(objects);
  const bool listed = oBaseGroup::AddObjects(objects);
  return polygons || listed;
}

bool oBoardGroup::RemoveObjects(const tObjectList& objects)
{
  const bool polygons = RemovePolygonWires(objects);
  const bool listed = oBaseGroup::RemoveObjects(objects);
  return polygons || listed;
}

bool oBoardGroup::CanSetSelectable(bool value, bool quiet)
{
  if (value == IsSelectableGroup())
    return true;
  if (value)
  {
    for (const oAny* member : GetMemberSet())
    {
      const oBoardGroup* group = member ? member->AsBoardGroup() : nullptr;
      if (group && !group->IsSelectableGroup())
      {
        if (!quiet)
          ShowMessage(MSG_ERROR | MSG_OK, Tr("Cannot check Selectable property: All sub-groups of a selectable "
                                              "group must also be selectable."));
        return false;
      }
    }
    return true;
  }
  for (const oBaseGroup* owner : GetGroupRefs())
  {
    const oBoardGroup* group = owner ? owner->AsBoardGroup() : nullptr;
    if (group && group->IsSelectableGroup())
    {
      if (!quiet)
        ShowMessage(MSG_ERROR | MSG_OK, Tr("Cannot uncheck Selectable property: All sub-groups of a selectable "
                                            "group must also be selectable."));
      return false;
    }
  }
  return true;
}

void oBoardGroup::SetSelectable(bool value)
{
  oBaseGroup::SetSelectable(value);
  if (!value)
    SetPosition(0, 0);
}

oContainer* oBoardGroup::FindCounterparts()
{
  std::unique_ptr<oContainer> container(new oContainer());
  const tMemberSet members = GetMemberSet();
  for (oAny* member : members)
    if (oAny* counterpart = member ? member->GetPartnerObject(member, 0) : nullptr)
      container->Add(counterpart);
  if (container->Count() == 0)
    return nullptr;
  return container.release();
}

void oBoardGroup::CollectUndeletableMembers(QVector<oAny*>& list) const
{
  const oDrawing* drawing = GetDrawing();
  if (!drawing || !drawing->GetPartnerDrawing())
    return;
  QSet<const oBoardGroup*> seen;
  CollectUndeletable(list, seen);
}

void oBoardGroup::CollectUndeletable(QVector<oAny*>& list, QSet<const oBoardGroup*>& seen) const
{
  if (seen.contains(this))
    return;
  seen.insert(this);
  for (oAny* member : GetMemberSet())
  {
    if (!member)
      continue;
    bool collect = false;
    const oAny* parent = member->GetParent();
    const oSignal* signal = parent ? parent->AsSignal() : nullptr;
    if (signal && signal->HasContactRefs())
    {
      const oWire* wire = member->AsWire();
      collect = !member->AsVia() && !(wire && !wire->IsAirwire()) && !member->AsPolygon();
    }
    else if (const oElement* element = member->AsElement())
    {
      const oBoard* board = element->GetOwningBoard();
      const oSchematic* schematic = board ? board->GetPartnerSchematic() : nullptr;
      collect = element->IsConnected() ||
                (schematic && const_cast<oSchematic*>(schematic)->IsHierarchicalPartName(element->GetName()));
    }
    else if (const oBoardGroup* group = member->AsBoardGroup())
      group->CollectUndeletable(list, seen);
    if (collect && !list.contains(member))
      list.append(member);
  }
}

// ---- placeholders and smashing ----

bool oBoardGroup::HasPlaceholder(const QString& name) const
{
  return PlaceholdersName(GroupPlaceholders(this), name);
}

void oBoardGroup::AddAttributeFromPlaceholder(const oText* placeholder, int displayMode, const QString& name,
                                              const QString& value)
{
  // The group's own placement never mirrors: the text mirrors exactly when
  // its placeholder does.
  const bool mirrored = placeholder && placeholder->GetRotation().IsMirrored();
  AddAttributeTextFromPlaceholder(this, tTransform(tRotation(), m_x, m_y), mirrored, placeholder, displayMode, name,
                                  value);
}

void oBoardGroup::AddPlaceholderAttributes(const QString& name, const QString& value)
{
  if (IsSystemAttributeName(name))
    return;
  ForPlaceholdersNaming(GroupPlaceholders(this), name, [&](const oText* placeholder, int mode) {
    AddAttributeFromPlaceholder(placeholder, mode, name, value);
  });
}

void oBoardGroup::UpdateAttributeTexts(const QString& attributeName, const QString& value)
{
  bool found = false;
  for (oAny* child : Children().ToVector())
  {
    oAttribute* attribute = child ? child->AsAttribute() : nullptr;
    if (attribute && attribute->GetName() == attributeName)
    {
      attribute->ChangeValue(value);
      found = true;
    }
  }
  if (!found)
    AddPlaceholderAttributes(attributeName, value);
}

bool oBoardGroup::Smash()
{
  RemakeAttributeTextsAtPlaceholders(this, GroupPlaceholders(this), [&](const QString& name, QString& value) {
    const oAttribute* existing = FindAttribute(name, false);
    if (!IsSystemAttributeName(name) && !existing)
      return false;
    if (existing)
      value = existing->GetText();
    return true;
  });
  SetAttributeTextsDone(true);
  return true;
}

void oBoardGroup::EnsureSmashed()
{
  if (!AttributeTextsDone())
    Smash();
}

bool oBoardGroup::RepositionAttributes()
{
  EnsureSmashed();
  return true;
}

// ---- XML ----

void oBoardGroup::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<board_group" << XmlAttribute("name", GetName())
         << XmlEnumAttribute("selectable", IsSelectableGroup() ? 1 : 0, 1);
  if (CanJoinGroupFlagged() && !GetGroupRefs().isEmpty())
    XmlWriteGroupRefs(writer, this);
  const QVector<oAny*> children = Children().ToVector();
  if (children.isEmpty() && GetDescription().isEmpty())
  {
    writer << "/>\n";
    return;
  }
  writer << ">\n";
  if (!GetDescription().isEmpty())
    writer << "<description>" << XmlEscape(GetDescription()) << "</description>\n";
  for (oAny* child : children)
    if (child)
      child->WriteXml(writer);
  writer << "</board_group>\n";
}

void XmlReadBoardGroup(cXmlReader& reader, oAny* owner)
{
  std::unique_ptr<oBoardGroup> group(new oBoardGroup(owner));
  QString groupRefs;
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    if (XmlReadName(key, value, *group, valid))
      return true;
    if (key == QLatin1String("selectable"))
    {
      bool selectable = true;
      valid = XmlGetBool(value, selectable);
      if (valid)
        group->SetSelectable(selectable);
    }
    else if (key == QLatin1String("description"))
    {
      QString description;
      valid = XmlGetString(value, description);
      if (valid)
        group->SetDescription(description);
    }
    else if (key == QLatin1String("grouprefs"))
      valid = XmlGetString(value, groupRefs);
    else
      return false;
    return true;
  });

  XmlReadGroupContent(reader, owner, std::move(group), groupRefs);
}

void ReadBoardGroupXml(cXmlReader& reader, oAny* owner)
{
  XmlReadBoardGroup(reader, owner);
}
