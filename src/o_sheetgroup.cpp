// Sheet groups: every question is handed to the schematic group.
#include "o_sheetgroup.h"

#include "o_schematicgroup.h"

oSheetGroup::~oSheetGroup()
{
  if (m_group && m_group->SheetGroup() == this)
    m_group->ForgetSheetGroup();
}

bool oSheetGroup::IsSelectable(tLayerDisplayTable layerTable) const
{
  return m_group && m_group->IsSelectable(layerTable);
}

bool oSheetGroup::CanJoinGroup() const
{
  return m_group && m_group->CanJoinGroup();
}

bool oSheetGroup::CanJoinGroupFlagged() const
{
  return m_group && m_group->CanJoinGroupFlagged();
}

const tGroupRefSet& oSheetGroup::GetGroupRefs() const
{
  return m_group ? m_group->GetGroupRefs() : oAnyPseudo::GetGroupRefs();
}

QString oSheetGroup::GetName() const
{
  return m_group ? m_group->GetName() : QString();
}

bool oSheetGroup::CanChangeProperty(int propertyId) const
{
  return m_group && m_group->CanChangeProperty(propertyId);
}

bool oSheetGroup::SetProperties(tObjectProperties& properties)
{
  return m_group && m_group->SetProperties(properties);
}

void oSheetGroup::ClearFlags(uint32_t mask)
{
  if (m_group)
    m_group->ClearFlags(mask);
  else
    oAnyPseudo::ClearFlags(mask);
}

void oSheetGroup::SetFlags(uint32_t mask)
{
  if (m_group)
    m_group->SetFlags(mask);
  else
    oAnyPseudo::SetFlags(mask);
}

bool oSheetGroup::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  return m_group && m_group->Decompose(decomposer, transform);
}

void oSheetGroup::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  if (m_group)
    m_group->Draw(device, parameters, transform);
}

bool oSheetGroup::IsEqual(const oAny& other) const
{
  const oSheetGroup* sheetGroup = other.AsSheetGroup();
  if (!sheetGroup || !m_group || !sheetGroup->m_group)
    return false;
  return m_group->IsEqual(*sheetGroup->m_group);
}

tRect oSheetGroup::GetBoundingRect() const
{
  return m_group ? m_group->GetBoundingRect() : tRect::Empty();
}

QString oSheetGroup::GetInfoText()
{
  return m_group ? m_group->GetInfoText() : QString();
}

QVector<cObjListBase*> oSheetGroup::GetChildLists()
{
  return m_group ? m_group->GetChildLists() : QVector<cObjListBase*>();
}

void oSheetGroup::GetProperties(tObjectProperties& properties, bool multiple) const
{
  if (m_group)
    m_group->GetProperties(properties, multiple);
}

uint32_t oSheetGroup::MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags)
{
  return m_group ? m_group->MarkInArea(area, layerTable, flags) : 0;
}

void oSheetGroup::Transform(const tTransform& transform, bool flag)
{
  if (m_group)
    m_group->Transform(transform, flag);
}

QString oSheetGroup::GetClassName() const
{
  return QStringLiteral("SchematicGroup");
}

void oSheetGroup::GetReferencePoint(int32_t& x, int32_t& y) const
{
  if (m_group)
    m_group->GetReferencePoint(x, y);
}

void oSheetGroup::AfterChange()
{
  if (m_group)
    m_group->AfterChange();
}

const cBitSet& oSheetGroup::GetPropertyIds() const
{
  return m_group ? m_group->GetPropertyIds() : oAnyPseudo::GetPropertyIds();
}

const cBitSet& oSheetGroup::GetSecondaryPropertyIds() const
{
  return m_group ? m_group->GetSecondaryPropertyIds() : oAnyPseudo::GetSecondaryPropertyIds();
}

bool oSheetGroup::MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked)
{
  return m_group && m_group->MarkForSelection(x, y, value, cBitSet(layers), alsoMarked);
}

void oSheetGroup::Pick(int32_t x, int32_t y, cPickList& pickList)
{
  if (m_group)
    m_group->Pick(x, y, pickList);
}

uint32_t oSheetGroup::GetPickCategory() const
{
  return m_group ? m_group->GetPickCategory() : oAnyPseudo::GetPickCategory();
}

bool oSheetGroup::RepositionAttributes()
{
  return m_group && m_group->RepositionAttributes();
}
