// Persistent groups.
//
// A persistent group is a named, saved set of design objects of one
// schematic or one board. oBaseGroup is the common base of the schematic
// groups and the board groups; it is never made itself. It has nothing to do
// with the transient selection group oGroup.
//
// Membership is kept on both sides: the group holds the set of its members,
// and every member holds the set of groups it belongs to (oAny's
// group-reference set). A design file writes membership only on the member
// side (its "grouprefs" attribute); reading a design rebuilds each group's
// member set through AddMember.
//
// The raw operations (InsertMember, TakeMember, ClearMembers, TakeMembers and
// their undoable forms) touch only the group side. AddMember/RemoveMember
// (without undo, for reading) and AddObjects/RemoveObjects (undoable, for
// editing) keep both sides in step.
//
// Groups nest: a group may be a member of another group; cycles are refused.
// A group's own children (its attributes and texts) are not members.
#pragma once

#include "o_multip.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <memory>

class cXmlReader;

class oBaseGroup : public oBounded
{
public:
  TALVO_KIND_CAST(BaseGroup)

  using tMemberSet = QSet<oAny*>;
  using tGroupSet = QSet<oBaseGroup*>;
  using tObjectList = QList<oAny*>;

  explicit oBaseGroup(oAny* parent = nullptr);
  // Copies the name, the description, the Selectable option, the member set (the same member
  // pointers) and whether the attribute texts were placed; the copy starts
  // with no pending removals. Undo snapshots are made this way.
  oBaseGroup(const oBaseGroup& other);
  // Copies the same fields; the pending removals stay as they were.
  oBaseGroup& operator=(const oBaseGroup& other);
  // The members' references to the group are not touched here: the schematic
  // or board that removes the group takes them away.
  ~oBaseGroup() override;

  // ---- oAny ----
  QString GetDescription() const override { return m_description; }
  bool ChangeDescription(const QString& value) override;
  QString GetName() const override;
  void SetName(const QString& name) override;  // without undo
  // A copy starts without members and without group references.
  oAny* CopyTransformed(const tTransform& transform) override;
  // No children and no members.
  bool Empty(int value = 0) const override;
  bool IsEqual(const oAny& other) const override;
  QString GetInfoText() override;
  // The parent's record, then the group's name (48).
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  QString GetClassName() const override;
  // While the group carries any of the bits 0xC0F, marks every member (and,
  // unless it is an attribute, the member's parents up to the first editable
  // container) with 0x800 and passes the call to it.
  void AfterChange() override;
  void AfterPaste() override;
  void DrawWithParameters(AnyPlotDevice* device, const tTransform& transform) override;
  // Leaves every group that is not named in the list (undoable).
  bool ChangeGroupRefs(const QStringList& groupNames) override;
  // Asks CanSetSelectable (reporting a refusal) and whether the property may
  // change, then sets the option as one undoable change.
  bool ChangeSelectable(uint8_t value) override;
  bool ChangeName(const QString& value) override;
  // The group itself, then its children (the attribute texts).
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  // A selectable group always passes when the copy goes into a drawing of
  // its own kind (option3).
  bool PassesCopyFilter(tCopyFilter& filter) const override;
  // The concrete kinds place their attribute texts and set the done flag.
  bool RepositionAttributes() override = 0;

  // ---- operations the concrete kinds may replace ----

  // Fewer members than the other group (nested groups counted).
  virtual bool IsSmallerThan(const oBaseGroup& other) const;
  // Group side only: false for null, for an object that may not join groups,
  // for the group itself, for a group that holds this one at any depth and
  // for an existing member.
  virtual bool InsertMember(oAny* object);
  // Group side only: whether the object was a member.
  virtual bool TakeMember(oAny* object);
  virtual bool InsertMemberUndoable(oAny* object);
  virtual bool TakeMemberUndoable(oAny* object);
  virtual void ClearMembers();
  virtual void ClearMembersUndoable();
  // TakeMember for each entry in order; true when every call answered true.
  virtual bool TakeMembers(const tObjectList& objects);
  virtual bool TakeMembersUndoable(const tObjectList& objects);
  // Both sides, without undo (reading a design).
  virtual bool AddMember(oAny* object);
  virtual bool RemoveMember(oAny* object);
  // Both sides, as one undoable change of the group; every entry is tried,
  // and the answer is false when any of them failed.
  virtual bool AddObjects(const tObjectList& objects);
  virtual bool AddObject(oAny* object);
  virtual bool RemoveObjects(const tObjectList& objects);
  virtual bool RemoveObject(oAny* object);
  // Every member drops its reference, then the member set is emptied.
  virtual void RemoveAllReferences();
  virtual void RemoveAllReferencesUndoable();
  // Whether the Selectable option may take the value (false here: the
  // concrete kinds decide and report refusals unless quiet).
  virtual bool CanSetSelectable(bool value, bool quiet);
  // Whether the group is in its drawing's document selection.
  virtual bool IsSelected() const;
  virtual void SetSelectable(bool value);
  // The concrete kinds update the texts that show the named attribute.
  virtual void UpdateAttributeTexts(const QString& attributeName, const QString& value) = 0;

  // ---- non-virtual operations ----

  void SetDescription(const QString& description) { m_description = description; }  // without undo
  const tMemberSet& GetMemberSet() const { return m_members; }
  const tMemberSet& GetPendingRemovals() const { return m_pendingRemovals; }
  bool IsSelectableGroup() const { return m_selectable; }
  bool AttributeTextsDone() const { return m_attributeTextsDone; }
  void SetAttributeTextsDone(bool done) { m_attributeTextsDone = done; }

  // With excludeGroups, members that are persistent groups are not counted.
  uint32_t CountMembers(bool excludeGroups) const;
  // A direct member (a sheet-group wrapper stands for its object).
  bool Contains(const oAny* object) const;
  // A member of this group or of any group nested in it.
  bool ContainsDeep(const oAny* object) const;
  void CollectLeafMembers(tMemberSet& objects) const;
  void CollectNestedGroups(tGroupSet& groups) const;
  // The first child attribute of exactly that name; with skipReserved, none
  // for a predefined text-variable name.
  oAttribute* FindAttribute(const QString& name, bool skipReserved = false) const;
  // Removes every child attribute of that name (undoable inside a drawing);
  // true when one was removed.
  bool RemoveAttributesNamed(const QString& name);
  // The polygon steps of the concrete kinds' AddObjects/RemoveObjects: a
  // listed wire of a polygon brings in (takes out) every wire of that
  // polygon. False, and nothing recorded, when no listed wire lies in a
  // polygon.
  bool AddPolygonWires(const tObjectList& objects);
  bool RemovePolygonWires(const tObjectList& objects);
  // Takes the objects removed from the drawing in this step out of the
  // member set (one undoable change) and forgets them.
  void ProcessPendingRemovals();
  // Enters an object that leaves the drawing (oAny::ForEachGroupRef).
  void AddPendingRemoval(oAny* object);

protected:
  // The name step of the concrete kinds' SetProperties: a changed name is
  // taken unless the parent already holds a group of that name, which is
  // reported; false then.
  bool SetNameProperty(tObjectProperties& properties);
  // The first part of the concrete kinds' GetProperties: the parent's
  // record, then the name, the Selectable option and (for one object) the
  // description.
  void GetGroupProperties(tObjectProperties& properties, bool multiple) const;
  // The last part: the names of the groups this group belongs to.
  void GetGroupRefProperties(tObjectProperties& properties) const;
  // For the concrete kinds' Exchange (undo): swaps the group's fields and the
  // root's recorded data with the other group. The pending removals stay.
  void ExchangeGroupData(oBaseGroup& other);
  // Stores the Selectable option without asking CanSetSelectable.
  void StoreSelectable(bool value) { m_selectable = value; }

private:
  QString m_name;
  QString m_description;
  bool m_selectable = true;
  tMemberSet m_members;
  tMemberSet m_pendingRemovals;
  bool m_attributeTextsDone = false;
};

// The polygon whose outline the object is a wire of; null otherwise.
oAny* PolygonOfWire(oAny* object);
// Every live wire among the children of the polygon, in list order.
QVector<oAny*> WiresOfPolygon(oAny* polygon);

// The rest of a group element once its attributes are read: the
// <description> and the attribute texts (other elements skipped), then hands
// the group to the owner with its group references. A reading error or a
// group without a name stops the reading.
void XmlReadGroupContent(cXmlReader& reader, oAny* owner, std::unique_ptr<oBaseGroup> group,
                         const QString& groupRefs);

// Whether the name is one of the predefined text-variable names (NAME, PART,
// GATE, XREF, VALUE, DRAWING_NAME, SHEET ...), compared exactly.
bool IsPredefinedTextVariableName(const QString& name);

// True when no persistent group of the object carries any bit of the mask.
bool NoGroupRefHasFlags(const oAny* object, uint32_t mask);
// Whether the object's own name is a predefined text-variable name.
bool HasSystemAttributeName(const oAny* object);
