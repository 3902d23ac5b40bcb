// Persistent groups: the member set and its two-sided bookkeeping, nesting
// without cycles, the undoable changes of membership and the processing of
// members that left the drawing.
#include "o_basegroup.h"

#include "cstools.h"
#include "decomposer.h"
#include "messages.h"
#include "o_drawin.h"
#include "o_attribute.h"
#include "objectproperties.h"
#include "objectxml.h"
#include "objref.h"
#include "parsexml.h"
#include "talvoassert.h"

#include <QVector>

namespace
{
const char* const kSourceFile = "o_basegroup";

// The object a sheet-group wrapper stands for; any other object unchanged.
oAny* ResolveSheetGroupWrapper(oAny* object)
{
  ResolveWrapped(object);
  return object;
}
const oAny* ResolveSheetGroupWrapper(const oAny* object)
{
  ResolveWrapped(object);
  return object;
}

void ReportAssertion(const char* condition, int line)
{
  TalvoAssert(QString::fromLatin1(condition), QString::fromLatin1(kSourceFile), line);
}

// Every live child of a child list, in list order, through a list walk (an
// entry removed during the walk is skipped, an appended one is reached).
template <class Function>
void ForEachLiveChild(const cObjList<oAny*>& list, Function function)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(list); it.Current(); it.Next())
    function(it.Current());
}

}  // namespace

// ---- Free helpers ----

oAny* PolygonOfWire(oAny* object)
{
  if (!object || !object->AsWire())
    return nullptr;
  oAny* parent = object->GetParent();
  return parent && parent->AsPolygon() ? parent : nullptr;
}

QVector<oAny*> WiresOfPolygon(oAny* polygon)
{
  QVector<oAny*> wires;
  for (cObjListBase* list : polygon->GetChildLists())
  {
    if (!list)
      continue;
    cObjListIteratorBase it(*list);
    for (oAny* child = it.CurrentAny(); child; child = it.Next() ? it.CurrentAny() : nullptr)
      if (child->AsWire())
        wires.append(child);
  }
  return wires;
}

bool IsPredefinedTextVariableName(const QString& name)
{
  static const QSet<QString> names{
      QStringLiteral("NAME"),           QStringLiteral("PART"),          QStringLiteral("GATE"),
      QStringLiteral("XREF"),           QStringLiteral("VALUE"),         QStringLiteral("DRAWING_NAME"),
      QStringLiteral("SHEET"),          QStringLiteral("SHEETNR"),       QStringLiteral("SHEETS"),
      QStringLiteral("LAST_DATE_TIME"), QStringLiteral("PLOT_DATE_TIME"), QStringLiteral("CONTACT_XREF"),
      QStringLiteral("ASSEMBLY_VARIANT"), QStringLiteral("MODULE"),      QStringLiteral("SHEET_HEADLINE"),
      QStringLiteral("SHEET_TOTAL"),    QStringLiteral("SHEETNR_TOTAL"), QStringLiteral("SHEETS_TOTAL")};
  return names.contains(name);
}

bool NoGroupRefHasFlags(const oAny* object, uint32_t mask)
{
  if (!object)
    return true;
  for (const oBaseGroup* group : object->GetGroupRefs())
    if (group && group->HasFlags(mask))
      return false;
  return true;
}

bool HasSystemAttributeName(const oAny* object)
{
  return object && IsPredefinedTextVariableName(object->GetName());
}

// ---- Construction ----

oBaseGroup::oBaseGroup(oAny* parent) : oBounded(parent)
{
}

oBaseGroup::oBaseGroup(const oBaseGroup& other)
    : oBounded(other), m_name(other.m_name), m_description(other.m_description), m_selectable(other.m_selectable), m_members(other.m_members),
      m_attributeTextsDone(other.m_attributeTextsDone)
{
}

oBaseGroup& oBaseGroup::operator=(const oBaseGroup& other)
{
  if (this == &other)
    return *this;
  oBounded::operator=(other);
  m_name = other.m_name;
  m_description = other.m_description;
  m_selectable = other.m_selectable;
  m_members = other.m_members;
  m_attributeTextsDone = other.m_attributeTextsDone;
  return *this;
}

oBaseGroup::~oBaseGroup() = default;


void oBaseGroup::ExchangeGroupData(oBaseGroup& other)
{
  std::swap(m_name, other.m_name);
  std::swap(m_description, other.m_description);
  std::swap(m_selectable, other.m_selectable);
  std::swap(m_members, other.m_members);
  std::swap(m_attributeTextsDone, other.m_attributeTextsDone);
  ExchangeRootData(other);
}

// ---- oAny ----

bool oBaseGroup::ChangeDescription(const QString& value)
{
  if (value == m_description)
    return false;
  ChangeWithUndo([this, value] { m_description = value; });
  return true;
}

QString oBaseGroup::GetName() const
{
  return m_name;
}

void oBaseGroup::SetName(const QString& name)
{
  m_name = name;
}

oAny* oBaseGroup::CopyTransformed(const tTransform& transform)
{
  oAny* copy = oBounded::CopyTransformed(transform);
  if (!copy)
    return nullptr;
  copy->LeaveAllGroups();
  // A copy is never a member of anything, nor has members.
  if (oBaseGroup* group = copy->AsBaseGroup())
    group->ClearMembers();
  return copy;
}

bool oBaseGroup::Empty(int value) const
{
  return oBounded::Empty(value) && m_members.isEmpty();
}

bool oBaseGroup::IsEqual(const oAny& other) const
{
  const oBaseGroup* group = other.AsBaseGroup();
  if (!group)
    return false;
  return m_name == group->m_name && m_description == group->m_description && m_selectable == group->m_selectable && oBounded::IsEqual(other);
}

QString oBaseGroup::GetInfoText()
{
  return TranslateInContext(kSourceFile, "Persistent Group: ") + m_name;
}

void oBaseGroup::GetProperties(tObjectProperties& properties, bool multiple) const
{
  oBounded::GetProperties(properties, multiple);
  properties.Name = m_name;
  properties.MarkPresent(PROP_NAME, CanChangeProperty(PROP_NAME));
}

QString oBaseGroup::GetClassName() const
{
  return QStringLiteral("BaseGroup");
}

void oBaseGroup::AfterChange()
{
  if (HasFlags(OBJ_UNSELECT_MASK))
  {
    const tMemberSet members = m_members;
    for (oAny* member : members)
    {
      member->SetFlags(OBJ_GROUP_SELECTED);
      if (!member->AsAttribute())
      {
        for (oAny* up = member->GetParent(); up && !up->AsEditable(); up = up->GetParent())
          up->SetFlags(OBJ_GROUP_SELECTED);
      }
      member->AfterChange();
    }
  }
  oBounded::AfterChange();
}

void oBaseGroup::AfterPaste()
{
  const tMemberSet members = m_members;
  for (oAny* member : members)
    member->AfterPaste();
  oBounded::AfterPaste();
}

void oBaseGroup::DrawWithParameters(AnyPlotDevice* device, const tTransform& transform)
{
  oAny::DrawWithParameters(device, transform);
  const tMemberSet members = m_members;
  for (oAny* member : members)
    member->DrawWithParameters(device, transform);
}

bool oBaseGroup::ChangeGroupRefs(const QStringList& groupNames)
{
  bool changed = false;
  const tGroupRefSet groups = GetGroupRefs();
  for (oBaseGroup* group : groups)
    if (group && !groupNames.contains(group->GetName(), Qt::CaseSensitive))
      changed = group->RemoveObject(this) || changed;
  return changed;
}

bool oBaseGroup::ChangeSelectable(uint8_t value)
{
  const bool selectable = value != 0;
  if (!CanSetSelectable(selectable, false) || !CanChangeProperty(PROP_GROUP_SELECTABLE) ||
      selectable == IsSelectableGroup())
    return false;
  ChangeWithUndo([this, selectable] { SetSelectable(selectable); });
  return true;
}

bool oBaseGroup::ChangeName(const QString& value)
{
  if (value == GetName())
    return false;
  ChangeWithUndo([this, value] { SetName(value); });
  return true;
}

bool oBaseGroup::SetNameProperty(tObjectProperties& properties)
{
  if (!properties.TakeChanged(PROP_NAME))
    return true;
  oAny* parent = GetParent();
  if (!parent || parent->CanChangeObject(this, properties.Name))
  {
    ChangeName(properties.Name);
    return true;
  }
  ShowMessage(MSG_ERROR | MSG_OK,
              TranslateInContext(kSourceFile, "Group name '%1' already exists!").arg(properties.Name));
  return false;
}

void oBaseGroup::GetGroupProperties(tObjectProperties& properties, bool multiple) const
{
  if (const oAny* parent = GetParent())
    parent->GetProperties(properties, multiple);
  properties.Name = GetName();
  properties.MarkPresent(PROP_NAME, CanChangeProperty(PROP_NAME));
  properties.Selectable = IsSelectableGroup();
  properties.MarkPresent(PROP_GROUP_SELECTABLE, CanChangeProperty(PROP_GROUP_SELECTABLE));
  if (!multiple)
  {
    properties.Description = GetDescription();
    properties.MarkPresent(PROP_DESCRIPTION, CanChangeProperty(PROP_DESCRIPTION));
  }
}

void oBaseGroup::GetGroupRefProperties(tObjectProperties& properties) const
{
  if (CanJoinGroup() && !GetGroupRefs().isEmpty())
  {
    properties.Groups = GetGroupRefNames(this);
    properties.MarkPresent(PROP_GROUP_REFS, CanChangeProperty(PROP_GROUP_REFS));
  }
}

bool oBaseGroup::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  if (!decomposer.Visit(this, transform))
    return false;
  oMultiple::Decompose(decomposer, transform);
  return true;
}

bool oBaseGroup::PassesCopyFilter(tCopyFilter& filter) const
{
  if (IsSelectableGroup() && filter.option3)
    return true;
  return oAny::PassesCopyFilter(filter);
}

// ---- Membership ----

bool oBaseGroup::IsSmallerThan(const oBaseGroup& other) const
{
  return m_members.size() < other.m_members.size();
}

bool oBaseGroup::InsertMember(oAny* object)
{
  if (!object || object == this || !object->CanJoinGroup())
    return false;
  oAny* resolved = ResolveSheetGroupWrapper(object);
  if (!resolved || resolved == this)
    return false;
  if (const oBaseGroup* group = resolved->AsBaseGroup())
  {
    // A group never joins a group that lies inside it.
    tGroupSet nested;
    group->CollectNestedGroups(nested);
    if (nested.contains(this))
      return false;
  }
  if (m_members.contains(resolved))
    return false;
  m_members.insert(resolved);
  return true;
}

bool oBaseGroup::TakeMember(oAny* object)
{
  if (!object)
    return false;
  return m_members.remove(ResolveSheetGroupWrapper(object));
}

bool oBaseGroup::InsertMemberUndoable(oAny* object)
{
  bool result = false;
  ChangeWithUndo([&] { result = InsertMember(object); });
  return result;
}

bool oBaseGroup::TakeMemberUndoable(oAny* object)
{
  bool result = false;
  ChangeWithUndo([&] { result = TakeMember(object); });
  return result;
}

void oBaseGroup::ClearMembers()
{
  m_members.clear();
}

void oBaseGroup::ClearMembersUndoable()
{
  ChangeWithUndo([&] { ClearMembers(); });
}

bool oBaseGroup::TakeMembers(const tObjectList& objects)
{
  bool result = true;
  for (oAny* object : objects)
    if (!TakeMember(object))
      result = false;
  return result;
}

bool oBaseGroup::TakeMembersUndoable(const tObjectList& objects)
{
  bool result = true;
  ChangeWithUndo([&] { result = TakeMembers(objects); });
  return result;
}

bool oBaseGroup::AddMember(oAny* object)
{
  oAny* resolved = ResolveSheetGroupWrapper(object);
  if (!InsertMember(resolved))
    return false;
  if (!resolved->InsertToGroupsList(this))
    ReportAssertion("Object->InsertToGroupsList(this)", __LINE__);
  return true;
}

bool oBaseGroup::RemoveMember(oAny* object)
{
  oAny* resolved = ResolveSheetGroupWrapper(object);
  if (!TakeMember(resolved))
    return false;
  if (!resolved->TakeFromGroupsList(this))
    ReportAssertion("Object->TakeFromGroupsList(this)", __LINE__);
  return true;
}

bool oBaseGroup::AddObjects(const tObjectList& objects)
{
  bool result = true;
  ChangeWithUndo([&] {
    for (oAny* object : objects)
    {
      const bool done = object && object->CanJoinGroup() && InsertMember(object) &&
                        ResolveSheetGroupWrapper(object)->AddGroupRefUndoable(this);
      if (!done)
        result = false;
    }
  });
  return result;
}

bool oBaseGroup::AddObject(oAny* object)
{
  return AddObjects(tObjectList{object});
}

bool oBaseGroup::RemoveObjects(const tObjectList& objects)
{
  bool result = true;
  ChangeWithUndo([&] {
    for (oAny* object : objects)
    {
      if (!object)
      {
        ReportAssertion("Obj", __LINE__);
        result = false;
        continue;
      }
      const bool done = TakeMember(object) && ResolveSheetGroupWrapper(object)->RemoveGroupRefUndoable(this);
      if (!done)
        result = false;
    }
  });
  return result;
}

bool oBaseGroup::RemoveObject(oAny* object)
{
  return RemoveObjects(tObjectList{object});
}

void oBaseGroup::RemoveAllReferences()
{
  bool allRemoved = true;
  const tMemberSet members = m_members;
  for (oAny* member : members)
    if (!member->TakeFromGroupsList(this))
      allRemoved = false;
  if (!allRemoved)
    ReportAssertion("AllReferencesRemoved", __LINE__);
  ClearMembers();
}

void oBaseGroup::RemoveAllReferencesUndoable()
{
  bool allRemoved = true;
  const tMemberSet members = m_members;
  for (oAny* member : members)
    if (!member->RemoveGroupRefUndoable(this))
      allRemoved = false;
  if (!allRemoved)
    ReportAssertion("AllReferencesRemoved", __LINE__);
  ClearMembersUndoable();
}

bool oBaseGroup::CanSetSelectable(bool, bool)
{
  return false;
}

bool oBaseGroup::IsSelected() const
{
  const oDrawing* drawing = GetDrawing();
  return drawing && drawing->IsSelected(this);
}

void oBaseGroup::SetSelectable(bool value)
{
  m_selectable = value;
}

// ---- Queries ----

uint32_t oBaseGroup::CountMembers(bool excludeGroups) const
{
  uint32_t count = uint32_t(m_members.size());
  if (excludeGroups)
    for (const oAny* member : m_members)
      if (member->AsBaseGroup())
        --count;
  return count;
}

bool oBaseGroup::Contains(const oAny* object) const
{
  if (!object)
    return false;
  return m_members.contains(const_cast<oAny*>(ResolveSheetGroupWrapper(object)));
}

bool oBaseGroup::ContainsDeep(const oAny* object) const
{
  if (!object)
    return false;
  const oAny* resolved = ResolveSheetGroupWrapper(object);
  if (m_members.contains(const_cast<oAny*>(resolved)))
    return true;
  tGroupSet nested;
  CollectNestedGroups(nested);
  for (const oBaseGroup* group : nested)
    if (group->m_members.contains(const_cast<oAny*>(resolved)))
      return true;
  return false;
}

void oBaseGroup::CollectLeafMembers(tMemberSet& objects) const
{
  for (oAny* member : m_members)
  {
    if (const oBaseGroup* group = member->AsBaseGroup())
      group->CollectLeafMembers(objects);
    else
      objects.insert(member);
  }
}

void oBaseGroup::CollectNestedGroups(tGroupSet& groups) const
{
  for (oAny* member : m_members)
  {
    oBaseGroup* group = member->AsBaseGroup();
    // A group met before is not descended into again.
    if (!group || groups.contains(group))
      continue;
    group->CollectNestedGroups(groups);
    groups.insert(group);
  }
}

// ---- Attributes ----

oAttribute* oBaseGroup::FindAttribute(const QString& name, bool skipReserved) const
{
  if (skipReserved && IsPredefinedTextVariableName(name))
    return nullptr;
  oAttribute* found = nullptr;
  ForEachLiveChild(Children(), [&](oAny* child) {
    if (!found && child->AsAttribute() && child->GetName() == name)
      found = child->AsAttribute();
  });
  return found;
}

bool oBaseGroup::RemoveAttributesNamed(const QString& name)
{
  bool removed = false;
  oAny* last = nullptr;
  for (;;)
  {
    oAny* attribute = nullptr;
    ForEachLiveChild(Children(), [&](oAny* child) {
      if (!attribute && child->AsAttribute() && child->GetName() == name)
        attribute = child;
    });
    // A child that a removal left in place would be found for ever.
    if (!attribute || attribute == last)
      break;
    last = attribute;
    const bool inDrawing = GetDrawing() != nullptr;
    // The group stays even when its last attribute goes.
    RemoveChild(attribute, true);
    if (!inDrawing)
      delete attribute;  // nothing records it outside a drawing
    removed = true;
  }
  return removed;
}

// ---- Polygons ----

bool oBaseGroup::AddPolygonWires(const tObjectList& objects)
{
  QVector<oAny*> polygons;
  for (oAny* object : objects)
    if (oAny* polygon = PolygonOfWire(object))
      polygons.append(polygon);
  if (polygons.isEmpty())
    return false;
  bool result = true;
  ChangeWithUndo([&] {
    for (oAny* polygon : polygons)
      for (oAny* wire : WiresOfPolygon(polygon))
        if (!(InsertMember(wire) && wire->AddGroupRefUndoable(this)))
          result = false;
  });
  return result;
}

bool oBaseGroup::RemovePolygonWires(const tObjectList& objects)
{
  QVector<oAny*> polygons;
  for (oAny* object : objects)
    if (oAny* polygon = PolygonOfWire(object))
      polygons.append(polygon);
  if (polygons.isEmpty())
    return false;
  bool result = true;
  ChangeWithUndo([&] {
    for (oAny* polygon : polygons)
      for (oAny* wire : WiresOfPolygon(polygon))
        if (!(TakeMember(wire) && wire->RemoveGroupRefUndoable(this)))
          result = false;
  });
  return result;
}

// ---- Removal processing ----

void oBaseGroup::AddPendingRemoval(oAny* object)
{
  if (object)
    m_pendingRemovals.insert(object);
}

void oBaseGroup::ProcessPendingRemovals()
{
  if (m_pendingRemovals.isEmpty())
    return;
  tObjectList objects;
  for (oAny* object : m_pendingRemovals)
    objects.append(object);
  m_pendingRemovals.clear();
  TakeMembersUndoable(objects);
}

// ---- Reading ----

void XmlReadGroupContent(cXmlReader& reader, oAny* owner, std::unique_ptr<oBaseGroup> group,
                         const QString& groupRefs)
{
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    const QStringRef tag = reader.name();
    if (tag == QLatin1String("description"))
    {
      QString description;
      XmlAssignString(XmlReadElementText(reader), description);
      group->SetDescription(description);
    }
    else if (tag == QLatin1String("attribute"))
      XmlReadAttribute(reader, group.get());
    else
      XmlSkipElement(reader, true);
  }
  if (reader.hasError())
    return;
  if (group->GetName().isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("name"));
    return;
  }
  XmlAdoptReadObject(owner, std::move(group), groupRefs);
}
