// Board groups: named, persistent sets of board objects stored with the
// board.
//
// A board group (oBoardGroup) refers to its members (oBaseGroup's member
// set); it owns only its children, the attribute texts and the placeholder
// texts that name attributes, so that a group carries named values like a
// placed part. Selecting a group, locking it and its bounding box work on its
// members. A group may be made non-selectable; the board groups that are
// members of a selectable board group must be selectable themselves.
//
// The anchor (x, y) is the origin of the attribute texts made from
// placeholders and the point an area selection tests; it is reset to 0, 0
// whenever the group is made non-selectable and is not written to files.
//
// The <board_group> element (inside the board's <groups>): "name",
// "selectable" (only "no"), "grouprefs"; then an optional <description> and
// the attribute texts.
#pragma once

#include "o_basegroup.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class cXmlReader;
class cXmlWriter;
class oContainer;

// Pick category of board groups.
constexpr uint32_t BOARDGROUP_PICK_CATEGORY = 192;

class oBoardGroup : public oBaseGroup
{
public:
  TALVO_KIND_CAST(BoardGroup)

  explicit oBoardGroup(oAny* parent = nullptr);
  // Copies the base group (name, selectable flag, member set, smashed flag,
  // children) and the anchor and description.
  oBoardGroup(const oBoardGroup& other);
  oBoardGroup& operator=(const oBoardGroup& other);
  ~oBoardGroup() override;

  // ---- fields (no undo) ----
  int32_t X() const { return m_x; }
  int32_t Y() const { return m_y; }
  void SetPosition(int32_t x, int32_t y)
  {
    m_x = x;
    m_y = y;
  }
  bool IsSmashed() const { return AttributeTextsDone(); }

  // ---- oAny ----
  bool CanChangeProperty(int propertyId) const override;
  bool SetProperties(tObjectProperties& properties) override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  void ClearFlags(uint32_t mask) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  QString GetInfoText() override;
  // "NAME": the group's name; else (unless `flag` asks to skip own texts)
  // the own text of the group's attribute text of that name; else the
  // parent's answer.
  QString GetAttributeValue(const QString& name, const QString& value, int flag) const override;
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  bool ChangeLocked(bool locked) override;
  void Transform(const tTransform& transform, bool flag) override;
  QString GetClassName() const override;
  void GetReferencePoint(int32_t& x, int32_t& y) const override;
  bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked) override;
  void Pick(int32_t x, int32_t y, cPickList& pickList) override;
  uint32_t GetPickCategory() const override { return BOARDGROUP_PICK_CATEGORY; }
  void SetFlags(uint32_t mask) override;
  // Smashes the group (places its attribute texts).
  bool RepositionAttributes() override;
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  void WriteXml(cXmlWriter& writer) const override;

  // ---- oBaseGroup ----
  // The polygon step first (a listed polygon wire brings in the polygon's
  // wires), then the listed objects; true when either changed something.
  bool AddObjects(const tObjectList& objects) override;
  bool RemoveObjects(const tObjectList& objects) override;
  bool CanSetSelectable(bool value, bool quiet) override;
  // Without undo; making the group non-selectable also resets the anchor.
  void SetSelectable(bool value) override;
  // Texts of the attribute: the value of the existing texts of that name,
  // else new texts at the group's placeholders of the name.
  void UpdateAttributeTexts(const QString& attributeName, const QString& value) override;

  // ---- placeholders and smashing ----
  bool HasPlaceholder(const QString& name) const;
  void AddPlaceholderAttributes(const QString& name, const QString& value);
  void AddAttributeFromPlaceholder(const oText* placeholder, int displayMode, const QString& name,
                                   const QString& value);
  bool Smash();
  void EnsureSmashed();

  // The counterparts (oAny::GetPartnerObject) of every member in a new
  // container; null when there are none.
  oContainer* FindCounterparts();
  // The members that may not be deleted while the board is paired with a
  // schematic (nothing without a partner drawing).
  void CollectUndeletableMembers(QVector<oAny*>& list) const;

private:
  void CollectUndeletable(QVector<oAny*>& list, QSet<const oBoardGroup*>& seen) const;

  int32_t m_x = 0;
  int32_t m_y = 0;
};

// Reads one <board_group> and hands the new group to the owner (the board);
// a group without a name stops the reading.
void XmlReadBoardGroup(cXmlReader& reader, oAny* owner);
void ReadBoardGroupXml(cXmlReader& reader, oAny* owner);
