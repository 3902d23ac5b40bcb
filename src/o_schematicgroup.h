// Schematic groups: named, persistent sets of schematic objects stored with
// the schematic (or a module).
//
// A schematic group (oSchematicGroup) refers to its members (oBaseGroup's
// member set); it owns only its children, the attribute texts and the
// placeholder texts. A selectable group keeps all its members on one sheet
// and is shown there by a sheet group (oSheetGroup), a proxy child of that
// sheet which the sheet's picking and selection reach; the group makes the
// proxy when its first member joins and drops it when the last one leaves or
// the group stops being selectable.
//
// The boundary of a selectable group is the members' rectangle, grown by one
// grid step and moved up to grid lines; its title (the group's name) sits
// centred above it.
//
// The <schematic_group> element (inside the schematic's <groups>): "name",
// "width", "style", "titleSize", "titleFont", "showAnnotations",
// "selectable", "layer", "grouprefs"; then an optional <description> and the
// attribute texts. The members name their groups in their own "grouprefs".
#pragma once

#include "o_basegroup.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>

class cXmlReader;
class cXmlWriter;
class oSheet;
class oSheetGroup;

// Pick category of schematic groups.
constexpr uint32_t SCHEMATICGROUP_PICK_CATEGORY = 192;

// Line styles of the boundary.
enum eGroupLineStyle
{
  GROUP_STYLE_CONTINUOUS = 0,
  GROUP_STYLE_LONGDASH = 1,
  GROUP_STYLE_SHORTDASH = 2,
  GROUP_STYLE_DASHDOT = 3
};

class oSchematicGroup : public oBaseGroup
{
public:
  TALVO_KIND_CAST(SchematicGroup)

  explicit oSchematicGroup(oAny* parent = nullptr);
  // Copies every field except the sheet group (the copy has none) and the
  // transient drawing state.
  oSchematicGroup(const oSchematicGroup& other);
  oSchematicGroup& operator=(const oSchematicGroup& other);
  // Deletes the sheet group; the members are not touched.
  ~oSchematicGroup() override;

  // ---- fields (no undo) ----
  int32_t TitleX() const { return m_titleX; }
  int32_t TitleY() const { return m_titleY; }
  void SetTitleAnchor(int32_t x, int32_t y)
  {
    m_titleX = x;
    m_titleY = y;
  }
  int32_t Width() const { return m_width; }
  void SetWidth(int32_t width) { m_width = width; }
  int GroupLayer() const { return m_layer; }
  void SetGroupLayer(int layer) { m_layer = layer; }
  int Style() const { return m_style; }
  void SetStyle(int style) { m_style = style; }
  int32_t TitleSize() const { return m_titleSize; }
  void SetTitleSize(int32_t size) { m_titleSize = size; }
  int TitleFont() const { return m_titleFont; }
  void SetTitleFont(int font) { m_titleFont = font; }
  bool ShowAnnotationsFlag() const { return m_showAnnotations; }
  void SetShowAnnotations(bool show) { m_showAnnotations = show; }
  bool PointerOverGroup() const { return m_pointerOver; }
  void SetPointerOverGroup(bool over) { m_pointerOver = over; }
  oSheetGroup* SheetGroup() const { return m_sheetGroup; }
  // The sheet group is being deleted by its sheet.
  void ForgetSheetGroup() { m_sheetGroup = nullptr; }

  // ---- oAny ----
  int GetOriginLayer() const override;
  bool CanChangeProperty(int propertyId) const override;
  bool SetProperties(tObjectProperties& properties) override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  void ClearFlags(uint32_t mask) override;
  void SetFlags(uint32_t mask) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  // The boundary (dashed in the group's style; continuous and twice as wide
  // while selected) and the title, when the display mode shows the group;
  // the attribute texts on every device but the editor canvas.
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  tRect GetBoundingRect() const override;
  QString GetInfoText() override;
  QString GetAttributeValue(const QString& name, const QString& value, int flag) const override;
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  int GetLayer() const override { return m_layer; }
  void Transform(const tTransform& transform, bool flag) override;
  QString GetClassName() const override;
  void GetReferencePoint(int32_t& x, int32_t& y) const override;
  bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked) override;
  void Pick(int32_t x, int32_t y, cPickList& pickList) override;
  uint32_t GetPickCategory() const override { return SCHEMATICGROUP_PICK_CATEGORY; }
  bool RepositionAttributes() override;
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  void WriteXml(cXmlWriter& writer) const override;

  // ---- undoable setters ----
  bool ChangeGroupLayer(int layer);
  bool ChangeTitleFont(int font);
  bool ChangeTitleSize(int32_t size);
  bool ChangeShowAnnotations(bool show);
  bool ChangeStyle(int style);
  bool ChangeWidth(int32_t width);

  // ---- oBaseGroup ----
  // Asks CheckAddMember first; the first member makes the sheet group.
  bool InsertMember(oAny* object) override;
  // The last member leaving drops the sheet group.
  bool TakeMember(oAny* object) override;
  void ClearMembers() override;
  bool AddObjects(const tObjectList& objects) override;
  bool RemoveObjects(const tObjectList& objects) override;
  bool CanSetSelectable(bool value, bool quiet) override { return CheckSelectable(value, quiet); }
  bool IsSelected() const override;
  // Without undo: drops the sheet group, unselects the group, stores the
  // flag, then makes the sheet group again or resets the title anchor.
  void SetSelectable(bool value) override;
  void UpdateAttributeTexts(const QString& attributeName, const QString& value) override;
  // A new attribute text at the placeholder, placed by the title anchor.
  void AddAttributeFromPlaceholder(const oText* placeholder, int displayMode, const QString& name,
                                   const QString& value);

  // ---- sheets ----
  // The sheet of the members (nested groups expanded); null when the group
  // is not selectable or has no members.
  oSheet* GetSheet() const;
  bool AllMembersOnOneSheet() const;
  // Whether the object may join: a selectable group asks before taking an
  // object of another sheet (never in quiet mode).
  bool CheckAddMember(oAny* object, bool quiet);
  bool CheckSelectable(bool value, bool quiet);
  void CreateSheetWrapper();
  void DeleteSheetWrapper();
  // Makes or drops the sheet group so that it exists exactly while the group
  // is selectable and has members on a sheet.
  void SyncSheetWrapper();

  // Before the schematic deletes the group's objects: an instance of a Must
  // gate whose part does not have exactly one such instance asks whether to
  // skip it (OK takes it out of the group) or to cancel (false).
  bool CheckDeleteParts();

  // ---- display ----
  // Show-annotations set, selectable, the display mode not 0 and members.
  bool ShowsAnnotations() const;
  // The rectangle around the members, grown by one grid step and moved up
  // to grid lines; empty without members.
  tRect GetMembersRect() const;
  // The corners (x2, y2), (x1, y2), (x1, y1), (x2, y1) of the members'
  // rectangle.
  void GetBoundaryCorners(tPoint corners[4]) const;
  // Lays out the title for the rectangle: stores the title anchor (centre of
  // the top side, half a grid step above it) of a selectable group.
  tPoint LayOutTitle(const tRect& rect);
  // Orders groups: the smaller members' rectangle (shorter diagonal, then
  // narrower) first.
  bool IsSmallerThan(const oBaseGroup& other) const override;

private:
  bool IsShownByMode() const;
  int32_t GridStep() const;

  int32_t m_titleX = 0;
  int32_t m_titleY = 0;
  int32_t m_width = 65024;
  int m_layer = 97;
  int m_style = GROUP_STYLE_SHORTDASH;
  int32_t m_titleSize = 568960;
  int m_titleFont = 1;
  bool m_showAnnotations = true;
  bool m_pointerOver = false;
  oSheetGroup* m_sheetGroup = nullptr;
};

// The sheet of the object: a group's GetSheet, else the first sheet up the
// owner chain.
oSheet* SheetOf(const oAny* object);

// Reads one <schematic_group> and hands the new group to the owner (the
// schematic or a module); a group without a name stops the reading.
void XmlReadSchematicGroup(cXmlReader& reader, oAny* owner);
