// Sheet groups: the proxy of a selectable schematic group inside the sheet of
// its members.
//
// A sheet group (oSheetGroup) is a child of a sheet that answers nearly every
// question by asking the schematic group it stands for, so that the sheet's
// picking, drawing, area selection, flags and properties reach the group. It
// is never copied, exchanged or written: the schematic group's own element
// carries the group. The schematic group makes and deletes it.
#pragma once

#include "o_pseudo.h"

class oSchematicGroup;

class oSheetGroup : public oAnyPseudo
{
public:
  TALVO_KIND_CAST(SheetGroup)

  oSheetGroup(oAny* sheet, oSchematicGroup* group) : oAnyPseudo(sheet), m_group(group) {}
  oSheetGroup(const oSheetGroup& other) = default;
  // Destroys the proxy only; the group forgets it.
  ~oSheetGroup() override;

  oSchematicGroup* Group() const { return m_group; }

  bool IsSelectable(tLayerDisplayTable layerTable) const override;
  bool CanJoinGroup() const override;
  bool CanJoinGroupFlagged() const override;
  const tGroupRefSet& GetGroupRefs() const override;
  QString GetName() const override;
  bool CanChangeProperty(int propertyId) const override;
  bool SetProperties(tObjectProperties& properties) override;
  void ClearFlags(uint32_t mask) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  bool IsEqual(const oAny& other) const override;
  tRect GetBoundingRect() const override;
  QString GetInfoText() override;
  QVector<cObjListBase*> GetChildLists() override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  void Transform(const tTransform& transform, bool flag) override;
  QString GetClassName() const override;
  void GetReferencePoint(int32_t& x, int32_t& y) const override;
  void AfterChange() override;
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked) override;
  void Pick(int32_t x, int32_t y, cPickList& pickList) override;
  uint32_t GetPickCategory() const override;
  void SetFlags(uint32_t mask) override;
  bool RepositionAttributes() override;

private:
  oSchematicGroup* m_group = nullptr;
};
