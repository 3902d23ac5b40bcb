// Schematic groups: fields and undoable setters, the one-sheet rule and the
// sheet group, flags spread to members, the boundary geometry, picking and
// area selection, placeholder attributes, and the <schematic_group> element.
#include "o_schematicgroup.h"

#include "cstools.h"
#include "decomposer.h"
#include "geomutils.h"
#include "messages.h"
#include "o_attribute.h"
#include "o_drawin.h"
#include "o_gate.h"
#include "o_grid.h"
#include "o_instance.h"
#include "o_label.h"
#include "o_part.h"
#include "o_pseudo.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "o_sheetgroup.h"
#include "objectproperties.h"
#include "objectxml.h"
#include "objref.h"
#include "parsexml.h"
#include "picklist.h"
#include "textreaders.h"
#include "units.h"
#include "wirestyles.h"
#include "anyplotdevice.h"
#include "o_wire.h"
#include "o_text.h"

#include <QVector>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
const char* const kSourceFile = "o_schematicgroup";

constexpr uint32_t KEEP_MEMBER_MARK_BITS = 0xD0F;
constexpr uint32_t SPREAD_MEMBER_MARK_BITS = 0xB0F;
constexpr uint32_t AREA_MARKS = 0x0F;
constexpr int32_t MAX_GROUP_LENGTH = 64000000;

constexpr int PROP_GROUP_WIDTH = PROP_WIDTH;
constexpr int PROP_GROUP_STYLE = PROP_STYLE;

const char* const kStyles[] = {"continuous", "longdash", "shortdash", "dashdot", nullptr};
const char* const kFonts[] = {"vector", "proportional", "fixed", nullptr};

QString Tr(const char* text)
{
  return TranslateInContext(kSourceFile, text);
}

QVector<const oText*> GroupPlaceholders(const oSchematicGroup* group)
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

// The value moved up to the next multiple of the step (left alone on one).
int32_t UpToGrid(int32_t value, int32_t step)
{
  if (step <= 0)
    return value;
  const int64_t v = value;
  int64_t q = v / step;
  if (q * step < v)
    ++q;
  return int32_t(q * step);
}

// The members with nested schematic groups expanded, in member-set order.
void ExpandedMembers(const oBaseGroup* group, QVector<oAny*>& out, QSet<const oBaseGroup*>& seen)
{
  if (seen.contains(group))
    return;
  seen.insert(group);
  for (oAny* member : group->GetMemberSet())
  {
    if (!member)
      continue;
    if (const oBaseGroup* nested = member->AsBaseGroup())
      ExpandedMembers(nested, out, seen);
    else
      out.append(member);
  }
}

QVector<oAny*> ExpandedMembers(const oBaseGroup* group)
{
  QVector<oAny*> out;
  QSet<const oBaseGroup*> seen;
  ExpandedMembers(group, out, seen);
  return out;
}

oSchematic* SchematicOf(const oAny* object)
{
  const oDrawing* drawing = object ? object->GetDrawing() : nullptr;
  oAny* content = drawing ? drawing->GetContent() : nullptr;
  return content ? content->AsSchematic() : nullptr;
}

// Draws the dash pieces of one boundary wire as wide lines.
class cBoundaryStyleDrawer : public cWireStyleProcessor
{
public:
  cBoundaryStyleDrawer(const oWire* wire, AnyPlotDevice* device) : cWireStyleProcessor(wire, device), m_out(device)
  {
  }
  ~cBoundaryStyleDrawer() override = default;

protected:
  void HandlePiece(const oWire& piece) override
  {
    if (m_out)
      m_out->WideLine(piece.X1(), piece.Y1(), piece.X2(), piece.Y2(), piece.GetWidth(), piece.GetLayer());
  }

private:
  AnyPlotDevice* m_out;
};

constexpr int TEXT_RATIO_DEFAULT = 8;
constexpr int NAMES_LAYER = 95;

}  // namespace

oSheet* SheetOf(const oAny* object)
{
  if (!object)
    return nullptr;
  if (const oSchematicGroup* group = object->AsSchematicGroup())
    return group->GetSheet();
  for (const oAny* up = object; up; up = up->GetParent())
  {
    if (up->AsDrawing())
      return nullptr;
    if (const oSheet* sheet = up->AsSheet())
      return const_cast<oSheet*>(sheet);
  }
  return nullptr;
}

// ---- construction ----

oSchematicGroup::oSchematicGroup(oAny* parent) : oBaseGroup(parent) {}

oSchematicGroup::oSchematicGroup(const oSchematicGroup& other)
    : oBaseGroup(other), m_titleX(other.m_titleX), m_titleY(other.m_titleY), m_width(other.m_width),
      m_layer(other.m_layer), m_style(other.m_style), m_titleSize(other.m_titleSize),
      m_titleFont(other.m_titleFont),
      m_showAnnotations(other.m_showAnnotations), m_pointerOver(other.m_pointerOver)
{
}

oSchematicGroup& oSchematicGroup::operator=(const oSchematicGroup& other)
{
  if (this != &other)
  {
    oBaseGroup::operator=(other);
    m_titleX = other.m_titleX;
    m_titleY = other.m_titleY;
    m_width = other.m_width;
    m_layer = other.m_layer;
    m_style = other.m_style;
    m_titleSize = other.m_titleSize;
    m_titleFont = other.m_titleFont;
    m_showAnnotations = other.m_showAnnotations;
    m_pointerOver = other.m_pointerOver;
  }
  return *this;
}

oSchematicGroup::~oSchematicGroup()
{
  DeleteSheetWrapper();
}

int oSchematicGroup::GetOriginLayer() const
{
  return 97;
}

// ---- properties and undoable setters ----

bool oSchematicGroup::CanChangeProperty(int propertyId) const
{
  switch (propertyId)
  {
  case PROP_GROUP_WIDTH:
  case PROP_GROUP_STYLE:
  case PROP_GROUP_SHOW_ANNOTATIONS:
  case PROP_GROUP_TITLE_SIZE:
  case PROP_GROUP_TITLE_FONT:
  case PROP_GROUP_LAYER:
    return IsSelectableGroup();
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

bool oSchematicGroup::ChangeGroupLayer(int layer)
{
  if (layer == m_layer)
    return false;
  ChangeWithUndo([this, layer] { m_layer = layer; });
  return true;
}

bool oSchematicGroup::ChangeTitleFont(int font)
{
  if (!CanChangeProperty(PROP_GROUP_TITLE_FONT) || font == m_titleFont)
    return false;
  ChangeWithUndo([this, font] { m_titleFont = font; });
  return true;
}

bool oSchematicGroup::ChangeTitleSize(int32_t size)
{
  if (!CanChangeProperty(PROP_GROUP_TITLE_SIZE) || size == m_titleSize)
    return false;
  ChangeWithUndo([this, size] { m_titleSize = size; });
  return true;
}

bool oSchematicGroup::ChangeShowAnnotations(bool show)
{
  if (!CanChangeProperty(PROP_GROUP_SHOW_ANNOTATIONS) || show == m_showAnnotations)
    return false;
  ChangeWithUndo([this, show] { m_showAnnotations = show; });
  return true;
}

bool oSchematicGroup::ChangeStyle(int style)
{
  if (!CanChangeProperty(PROP_GROUP_STYLE) || style == m_style)
    return false;
  ChangeWithUndo([this, style] { m_style = style; });
  return true;
}

bool oSchematicGroup::ChangeWidth(int32_t width)
{
  if (!CanChangeProperty(PROP_GROUP_WIDTH) || width == m_width)
    return false;
  ChangeWithUndo([this, width] { m_width = width; });
  return true;
}

bool oSchematicGroup::SetProperties(tObjectProperties& properties)
{
  oAny* parent = GetParent();
  bool result = parent ? parent->SetProperties(properties) : true;
  if (!SetNameProperty(properties))
    result = false;
  if (properties.TakeChanged(PROP_GROUP_WIDTH))
    ChangeWidth(properties.Width);
  if (properties.TakeChanged(PROP_GROUP_STYLE))
    ChangeStyle(properties.Style);
  if (properties.TakeChanged(PROP_GROUP_TITLE_FONT))
    ChangeTitleFont(properties.TitleFont);
  if (properties.TakeChanged(PROP_GROUP_TITLE_SIZE))
    ChangeTitleSize(properties.TitleSize);
  if (properties.TakeChanged(PROP_GROUP_SHOW_ANNOTATIONS))
    ChangeShowAnnotations(properties.ShowAnnotations);
  if (properties.TakeChanged(PROP_GROUP_SELECTABLE))
    ChangeSelectable(properties.Selectable ? 1 : 0);
  if (properties.TakeChanged(PROP_GROUP_LAYER))
    ChangeGroupLayer(properties.AnnotationLayer);
  if (properties.TakeChanged(PROP_GROUP_REFS))
    ChangeGroupRefs(properties.Groups);
  return result;
}

void oSchematicGroup::GetProperties(tObjectProperties& properties, bool multiple) const
{
  GetGroupProperties(properties, multiple);
  if (IsSelectableGroup())
  {
    properties.Width = m_width;
    properties.MarkPresent(PROP_GROUP_WIDTH, CanChangeProperty(PROP_GROUP_WIDTH));
    properties.Style = m_style;
    properties.MarkPresent(PROP_GROUP_STYLE, CanChangeProperty(PROP_GROUP_STYLE));
    properties.TitleSize = m_titleSize;
    properties.MarkPresent(PROP_GROUP_TITLE_SIZE, CanChangeProperty(PROP_GROUP_TITLE_SIZE));
    properties.TitleFont = m_titleFont;
    properties.MarkPresent(PROP_GROUP_TITLE_FONT, CanChangeProperty(PROP_GROUP_TITLE_FONT));
    properties.ShowAnnotations = m_showAnnotations;
    properties.MarkPresent(PROP_GROUP_SHOW_ANNOTATIONS, CanChangeProperty(PROP_GROUP_SHOW_ANNOTATIONS));
    properties.AnnotationLayer = uint8_t(m_layer);
    properties.MarkPresent(PROP_GROUP_LAYER, CanChangeProperty(PROP_GROUP_LAYER));
  }
  GetGroupRefProperties(properties);
}

const cBitSet& oSchematicGroup::GetPropertyIds() const
{
  static const cBitSet plain{48, 114, 1, 2, 113, 110, 115, 102, 111, cBitSet::BSE};
  static const cBitSet selectable{48, 114, 1, 2, 113, 110, 115, 102, 111, 50, 51, cBitSet::BSE};
  return IsSelectableGroup() ? selectable : plain;
}

const cBitSet& oSchematicGroup::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{33, 46, 48, 83, 86, 87, 127, 134, 151, cBitSet::BSE};
  return ids;
}

// ---- flags and selection ----

void oSchematicGroup::ClearFlags(uint32_t mask)
{
  const uint32_t before = GetFlags() & 0xC0F;
  oBaseGroup::ClearFlags(mask);
  if (m_sheetGroup)
    m_sheetGroup->oAny::ClearFlags(mask);
  if (!HasFlags(KEEP_MEMBER_MARK_BITS))
  {
    const tMemberSet members = GetMemberSet();
    for (oAny* member : members)
      if (member->HasFlags(OBJ_GROUP_SELECTED) && NoGroupRefHasFlags(member, KEEP_MEMBER_MARK_BITS))
        member->ChangeFlagsRecursive(OBJ_GROUP_SELECTED, false);
  }
  if (m_sheetGroup && (GetFlags() & 0xC0F) != before)
    RefreshArea(tTransform());
}

void oSchematicGroup::SetFlags(uint32_t mask)
{
  const uint32_t before = GetFlags() & 0xC0F;
  oBaseGroup::SetFlags(mask);
  if (m_sheetGroup)
    m_sheetGroup->oAny::SetFlags(mask);
  if (HasFlags(SPREAD_MEMBER_MARK_BITS))
  {
    const uint32_t containerMark = (mask & OBJ_PICK_MARKS) ? OBJ_PICK_CONTAINER : OBJ_CHILD_SELECTED;
    const tMemberSet members = GetMemberSet();
    for (oAny* member : members)
    {
      member->SetFlags(OBJ_GROUP_SELECTED);
      if (member->AsSchematicGroup())
        continue;
      for (oAny* up = member->GetParent(); up && !up->AsSheet() && !up->AsDrawing(); up = up->GetParent())
        up->SetFlags(containerMark);
    }
  }
  if (m_sheetGroup && (GetFlags() & 0xC0F) != before)
    RefreshArea(tTransform());
}

bool oSchematicGroup::IsSelected() const
{
  const oDrawing* drawing = GetDrawing();
  return drawing && (drawing->IsSelected(this) || (m_sheetGroup && drawing->IsSelected(m_sheetGroup)));
}

// ---- sheets ----

oSheet* oSchematicGroup::GetSheet() const
{
  if (!IsSelectableGroup())
    return nullptr;
  const QVector<oAny*> members = ExpandedMembers(this);
  return members.isEmpty() ? nullptr : SheetOf(members.first());
}

bool oSchematicGroup::AllMembersOnOneSheet() const
{
  const QVector<oAny*> members = ExpandedMembers(this);
  if (members.isEmpty())
    return true;
  const oSheet* first = SheetOf(members.first());
  for (const oAny* member : members)
    if (SheetOf(member) != first)
      return false;
  return true;
}

bool oSchematicGroup::CheckAddMember(oAny* object, bool quiet)
{
  if (!IsSelectableGroup())
    return true;
  const oSheet* objectSheet = SheetOf(object);
  const oSheet* groupSheet = GetSheet();
  if (!objectSheet || !groupSheet || objectSheet == groupSheet)
    return true;
  if (quiet)
    return false;
  const int answer =
      ShowMessage(MSG_WARNING | MSG_YES | MSG_NO,
                  Tr("Cannot add objects from multiple sheets to selectable group. Uncheck selectable property of %1?")
                      .arg(GetName()));
  if (answer != MSG_YES)
    return false;
  ChangeSelectable(0);
  return true;
}

bool oSchematicGroup::CheckSelectable(bool value, bool quiet)
{
  if (value == IsSelectableGroup())
    return true;
  QString message;
  if (!value)
  {
    for (const oBaseGroup* owner : GetGroupRefs())
    {
      const oSchematicGroup* group = owner ? owner->AsSchematicGroup() : nullptr;
      if (group && group->IsSelectableGroup())
      {
        message = Tr("Cannot uncheck Selectable property: All sub-groups of a selectable group must also be "
                     "selectable.");
        break;
      }
    }
  }
  else if (AllMembersOnOneSheet())
  {
    for (const oAny* member : GetMemberSet())
    {
      const oSchematicGroup* group = member ? member->AsSchematicGroup() : nullptr;
      if (group && !group->IsSelectableGroup())
      {
        message =
            Tr("Cannot check Selectable property: All sub-groups of a selectable group must also be selectable.");
        break;
      }
    }
  }
  else
    message = Tr("Cannot check Selectable property: A selectable group may not contain objects on multiple sheets.");
  if (message.isEmpty())
    return true;
  if (!quiet)
    ShowError(message);
  return false;
}

void oSchematicGroup::CreateSheetWrapper()
{
  if (!IsSelectableGroup() || m_sheetGroup)
    return;
  oSheet* sheet = GetSheet();
  if (!sheet)
    return;
  m_sheetGroup = new oSheetGroup(sheet, this);
  m_sheetGroup->oAny::SetFlags(GetFlags());
  sheet->AddChild(m_sheetGroup);
  for (oBaseGroup* owner : GetGroupRefs())
    if (oSchematicGroup* group = owner ? owner->AsSchematicGroup() : nullptr)
      if (!group->m_sheetGroup)
        group->CreateSheetWrapper();
}

void oSchematicGroup::DeleteSheetWrapper()
{
  oSheetGroup* sheetGroup = m_sheetGroup;
  if (!sheetGroup)
    return;
  m_sheetGroup = nullptr;
  if (oAny* owner = sheetGroup->GetParent())
    owner->Take(sheetGroup);
  delete sheetGroup;
}

void oSchematicGroup::SyncSheetWrapper()
{
  if (!IsSelectableGroup() || GetMemberSet().isEmpty() || (m_sheetGroup && m_sheetGroup->GetParent() != GetSheet()))
    DeleteSheetWrapper();
  CreateSheetWrapper();
}

// ---- membership ----

bool oSchematicGroup::InsertMember(oAny* object)
{
  ResolveWrapped(object);
  if (!object || !CheckAddMember(object, false))
    return false;
  if (!oBaseGroup::InsertMember(object))
    return false;
  if (IsSelectableGroup() && CountMembers(false) == 1)
    CreateSheetWrapper();
  return true;
}

bool oSchematicGroup::TakeMember(oAny* object)
{
  const bool taken = oBaseGroup::TakeMember(object);
  if (taken && IsSelectableGroup() && GetMemberSet().isEmpty())
    DeleteSheetWrapper();
  return taken;
}

void oSchematicGroup::ClearMembers()
{
  oBaseGroup::ClearMembers();
  DeleteSheetWrapper();
}

bool oSchematicGroup::AddObjects(const tObjectList& objects)
{
  const bool polygons = AddPolygonWires(objects);
  const bool listed = oBaseGroup::AddObjects(objects);
  return polygons || listed;
}

bool oSchematicGroup::RemoveObjects(const tObjectList& objects)
{
  const bool polygons = RemovePolygonWires(objects);
  const bool listed = oBaseGroup::RemoveObjects(objects);
  return polygons || listed;
}

void oSchematicGroup::SetSelectable(bool value)
{
  DeleteSheetWrapper();
  if (oDrawing* drawing = GetDrawing())
    if (drawing->IsSelected(this))
      drawing->UnselectRecursive(this);
  StoreSelectable(value);
  if (value)
    CreateSheetWrapper();
  else
    SetTitleAnchor(0, 0);
}

bool oSchematicGroup::CheckDeleteParts()
{
  const tMemberSet members = GetMemberSet();
  for (oAny* member : members)
  {
    oInstance* instance = member ? member->AsInstance() : nullptr;
    const oGate* gate = instance ? instance->GetGate() : nullptr;
    const oPart* part = instance ? instance->GetPart() : nullptr;
    if (!gate || !part || gate->GetAddLevel() != GATE_ADD_MUST)
      continue;
    const int count = part->CountMustInstances();
    if (count == 1)
      continue;
    const QString reason = count > 1 ? Tr("This part has several \"Must\" gates.\nUse Shift+Left to delete them all!")
                                     : Tr("This part has also gates with another addlevel,\nwhich have to be deleted "
                                          "first!");
    const QString text =
        reason +
        Tr("\n\nClick OK to skip deleting '%1',\nCancel to cancel deleting the objects in group.").arg(
            instance->GetName());
    if (ShowMessage(MSG_ERROR | MSG_OK | MSG_CANCEL, text) != MSG_OK)
      return false;
    RemoveMember(instance);
  }
  return true;
}

// ---- display ----

int32_t oSchematicGroup::GridStep() const
{
  const oDrawing* drawing = GetDrawing();
  if (!drawing)
    return 0;
  const oGrid& grid = drawing->Grid();
  int step = 0;
  if (!FromUnit(grid.Distance(), grid.DistanceUnit(), &step))
    return 0;
  return step > 0 ? step : 0;
}

bool oSchematicGroup::IsShownByMode() const
{
  if (!IsSelectableGroup() || !m_showAnnotations)
    return false;
  const oSchematic* schematic = SchematicOf(this);
  const int mode = schematic ? schematic->GroupAnnotationMode() : 0;
  if (mode == 0)
    return false;
  if (mode == 2)
    return IsSelected() || m_pointerOver;
  return true;
}

bool oSchematicGroup::ShowsAnnotations() const
{
  const oSchematic* schematic = SchematicOf(this);
  return m_showAnnotations && IsSelectableGroup() && schematic && schematic->GroupAnnotationMode() != 0 &&
         !GetMemberSet().isEmpty();
}

tRect oSchematicGroup::GetMembersRect() const
{
  tRect rect = tRect::Empty();
  for (const oAny* member : GetMemberSet())
  {
    if (!member)
      continue;
    if (const oSchematicGroup* nested = member->AsSchematicGroup())
      rect.Unite(nested->GetMembersRect());
    else
      rect.Unite(member->GetBoundingRect());
  }
  if (rect.IsEmpty())
    return tRect::Empty();
  const int32_t step = GridStep();
  rect.Grow(step);
  rect.x1 = UpToGrid(rect.x1, step);
  rect.y1 = UpToGrid(rect.y1, step);
  rect.x2 = UpToGrid(rect.x2, step);
  rect.y2 = UpToGrid(rect.y2, step);
  return rect;
}

void oSchematicGroup::GetBoundaryCorners(tPoint corners[4]) const
{
  const tRect r = GetMembersRect();
  corners[0] = tPoint{r.x2, r.y2};
  corners[1] = tPoint{r.x1, r.y2};
  corners[2] = tPoint{r.x1, r.y1};
  corners[3] = tPoint{r.x2, r.y1};
}

tPoint oSchematicGroup::LayOutTitle(const tRect& rect)
{
  const tPoint anchor{int32_t((int64_t(rect.x1) + rect.x2) / 2), rect.y2 + GridStep() / 2};
  if (IsSelectableGroup())
    SetTitleAnchor(anchor.x, anchor.y);
  return anchor;
}

void oSchematicGroup::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  if (!device || GetMemberSet().isEmpty() || !IsShownByMode() || !IsLayerShown(parameters, m_layer))
    return;
  const tRect r = GetMembersRect();
  if (r.x2 > r.x1 && r.y2 > r.y1)
  {
    const bool selected = IsSelected();
    const int32_t width = selected ? m_width * 2 : m_width;
    const int style = selected ? GROUP_STYLE_CONTINUOUS : m_style;
    const tPoint sides[4][2] = {{{r.x1, r.y1}, {r.x2, r.y1}},
                                {{r.x2, r.y1}, {r.x2, r.y2}},
                                {{r.x2, r.y2}, {r.x1, r.y2}},
                                {{r.x1, r.y2}, {r.x1, r.y1}}};
    for (const auto& side : sides)
    {
      oWire wire(nullptr);
      wire.Set(side[0].x, side[0].y, side[1].x, side[1].y, width, m_layer, style);
      cBoundaryStyleDrawer drawer(&wire, device);
      drawer.Process();
    }
    const tPoint anchor = LayOutTitle(r);
    oText title(this);
    title.SetProperties(anchor.x, anchor.y, m_titleSize, TEXT_RATIO_DEFAULT, m_titleFont, tRotation(), NAMES_LAYER,
                        GetName(), ALIGN_BOTTOM_CENTER);
    title.Draw(device, parameters, transform);
  }
  if (!device->IsEditorCanvas())
    oMultiple::Draw(device, parameters, transform);
}

tRect oSchematicGroup::GetBoundingRect() const
{
  const tRect members = GetMembersRect();
  if (members.IsEmpty())
    return members;
  tRect rect = members.Grown(m_width);
  if (m_titleX != 0 || m_titleY != 0)
  {
    // The title's box: centred on the anchor, one title size high.
    const int32_t half = int32_t(int64_t(m_titleSize) * GetName().size() / 2);
    tRect title;
    title.x1 = m_titleX - half;
    title.x2 = m_titleX + half;
    title.y1 = m_titleY;
    title.y2 = m_titleY + m_titleSize;
    rect.Unite(title);
  }
  const int32_t step = GridStep();
  rect.x1 = UpToGrid(rect.x1, step);
  rect.y1 = UpToGrid(rect.y1, step);
  rect.x2 = UpToGrid(rect.x2, step);
  rect.y2 = UpToGrid(rect.y2, step);
  return rect;
}

bool oSchematicGroup::IsSmallerThan(const oBaseGroup& other) const
{
  const oSchematicGroup* group = other.AsSchematicGroup();
  if (!group)
    return oBaseGroup::IsSmallerThan(other);
  auto diagonal = [](const tRect& r) {
    if (r.IsEmpty())
      return int64_t(0);
    return int64_t(std::hypot(double(r.x2) - r.x1, double(r.y2) - r.y1));
  };
  const tRect mine = GetMembersRect();
  const tRect theirs = group->GetMembersRect();
  const int64_t a = diagonal(mine);
  const int64_t b = diagonal(theirs);
  if (a != b)
    return a < b;
  return std::llabs(int64_t(mine.x2) - mine.x1) < std::llabs(int64_t(theirs.x2) - theirs.x1);
}

void oSchematicGroup::Pick(int32_t x, int32_t y, cPickList& pickList)
{
  if (IsShownByMode() && pickList.Accepts(this) && m_sheetGroup && !GetMemberSet().isEmpty())
  {
    const tPoint p{x, y};
    tPoint corners[4];
    GetBoundaryCorners(corners);
    int distance = int(std::hypot(double(x) - m_titleX, double(y) - m_titleY));
    for (int i = 0; i < 4; ++i)
      distance = std::min(distance, PointToSegmentDistance(corners[i], corners[(i + 1) % 4], p));
    pickList.Add(m_sheetGroup, SoftLimitSize(distance, 812800));
  }
  oMultiple::Pick(x, y, pickList);
}

uint32_t oSchematicGroup::MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags)
{
  if (!(flags & MARK_AREA_KEEP_MARKS))
    oBaseGroup::ClearFlags(AREA_MARKS);
  uint32_t result = 0;
  if (IsShownByMode() && area.rect.ContainsPoint(m_titleX, m_titleY) && area.Contains(m_titleX, m_titleY))
  {
    SetFlags(AREA_MARKS);
    result = 1024;
  }
  if (oMultiple::MarkInArea(area, layerTable, flags))
  {
    SetFlags(OBJ_CHILD_SELECTED);
    result = 1024;
  }
  return result;
}

bool oSchematicGroup::MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked)
{
  if (HasFlags(OBJ_PICK_CONTAINER))
    return false;
  const bool sheetGroupMarked =
      (m_sheetGroup && m_sheetGroup->HasFlags(OBJ_PICK_CANDIDATE)) || HasFlags(OBJ_PICK_CANDIDATE);
  if (!(alsoMarked && HasFlags(OBJ_ANY_SELECTED)) && !sheetGroupMarked)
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

void oSchematicGroup::GetReferencePoint(int32_t& x, int32_t& y) const
{
  if (!IsSelectableGroup())
    return;
  x = m_titleX;
  y = m_titleY;
}

void oSchematicGroup::Transform(const tTransform&, bool)
{
  RefreshArea(tTransform());
}

// ---- copies and comparison ----

oAny* oSchematicGroup::Duplicate() const
{
  return new oSchematicGroup(*this);
}

bool oSchematicGroup::IsEqual(const oAny& other) const
{
  const oSchematicGroup* group = other.AsSchematicGroup();
  return group && group->m_titleX == m_titleX && group->m_titleY == m_titleY && group->m_width == m_width &&
         group->m_layer == m_layer && group->m_style == m_style && group->m_titleSize == m_titleSize &&
         group->m_titleFont == m_titleFont && group->m_showAnnotations == m_showAnnotations &&
         oBaseGroup::IsEqual(other);
}

void oSchematicGroup::Exchange(oAny& other)
{
  oSchematicGroup* group = other.AsSchematicGroup();
  if (!group || group == this)
    return;
  // Undo exchanges the live group (this) with its stored copy. The sheet
  // group stays with the live group, which then makes or drops it to suit
  // the exchanged members; the stored copy never has one.
  ExchangeGroupData(*group);
  std::swap(m_titleX, group->m_titleX);
  std::swap(m_titleY, group->m_titleY);
  std::swap(m_width, group->m_width);
  std::swap(m_layer, group->m_layer);
  std::swap(m_style, group->m_style);
  std::swap(m_titleSize, group->m_titleSize);
  std::swap(m_titleFont, group->m_titleFont);
  std::swap(m_showAnnotations, group->m_showAnnotations);
  cObjList<oAny*> children = Children();
  Children() = group->Children();
  group->Children() = children;
  if (GetParent())
    SyncSheetWrapper();
}

QString oSchematicGroup::GetInfoText()
{
  return Tr("Schematic Group: ") + GetName();
}

QString oSchematicGroup::GetClassName() const
{
  return QStringLiteral("SchematicGroup");
}

QString oSchematicGroup::GetAttributeValue(const QString& name, const QString& value, int flag) const
{
  if (name == QLatin1String("NAME"))
    return GetName();
  if (const oAttribute* attribute = FindAttribute(name, false))
    return attribute->GetText();
  const oAny* parent = GetParent();
  return parent ? parent->GetAttributeValue(name, value, flag) : QString();
}

// ---- placeholders ----

void oSchematicGroup::AddAttributeFromPlaceholder(const oText* placeholder, int displayMode, const QString& name,
                                                  const QString& value)
{
  const bool mirrored = placeholder && placeholder->GetRotation().IsMirrored();
  AddAttributeTextFromPlaceholder(this, tTransform(tRotation(), m_titleX, m_titleY), mirrored, placeholder,
                                  displayMode, name, value);
}

void oSchematicGroup::UpdateAttributeTexts(const QString& attributeName, const QString& value)
{
  if (IsSystemAttributeName(attributeName))
    return;
  ForPlaceholdersNaming(GroupPlaceholders(this), attributeName, [&](const oText* placeholder, int mode) {
    AddAttributeFromPlaceholder(placeholder, mode, attributeName, value);
  });
}

bool oSchematicGroup::RepositionAttributes()
{
  if (AttributeTextsDone())
    return true;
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

// ---- XML ----

void oSchematicGroup::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<schematic_group" << XmlAttribute("name", GetName()) << XmlCoordinate("width", m_width, 65024)
         << XmlEnumAttribute("style", m_style, kStyles, GROUP_STYLE_SHORTDASH)
         << XmlCoordinate("titleSize", m_titleSize, 568960) << XmlEnumAttribute("titleFont", m_titleFont, kFonts, 1)
         << XmlEnumAttribute("showAnnotations", m_showAnnotations ? 1 : 0, 1)
         << XmlEnumAttribute("selectable", IsSelectableGroup() ? 1 : 0, 1) << XmlIntAttribute("layer", m_layer, 97);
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
  writer << "</schematic_group>\n";
}

void XmlReadSchematicGroup(cXmlReader& reader, oAny* owner)
{
  std::unique_ptr<oSchematicGroup> group(new oSchematicGroup(owner));
  QString groupRefs;
  bool selectable = true;
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    if (key == QLatin1String("name"))
    {
      QString name;
      valid = XmlGetName(value, name, 1);
      if (valid)
        group->SetName(name);
    }
    else if (key == QLatin1String("description"))
    {
      QString description;
      valid = XmlGetString(value, description);
      if (valid)
        group->SetDescription(description);
    }
    else if (key == QLatin1String("width") || key == QLatin1String("titleSize"))
    {
      int length = 0;
      valid = XmlGetLength(value, length, MAX_GROUP_LENGTH);
      if (valid)
        (key == QLatin1String("width")) ? group->SetWidth(length) : group->SetTitleSize(length);
    }
    else if (key == QLatin1String("style") || key == QLatin1String("titleFont"))
    {
      int index = 0;
      valid = XmlFindKeyword(value, key == QLatin1String("style") ? kStyles : kFonts, index);
      if (valid)
        (key == QLatin1String("style")) ? group->SetStyle(index) : group->SetTitleFont(index);
    }
    else if (key == QLatin1String("showAnnotations"))
    {
      bool show = true;
      valid = XmlGetBool(value, show);
      if (valid)
        group->SetShowAnnotations(show);
    }
    else if (key == QLatin1String("selectable"))
      valid = XmlGetBool(value, selectable);
    else if (key == QLatin1String("layer"))
    {
      int layer = 0;
      valid = XmlGetInt(value, layer) && layer > 0 && layer < 256;
      if (valid)
        group->SetGroupLayer(layer);
    }
    else if (key == QLatin1String("grouprefs"))
      valid = XmlGetString(value, groupRefs);
    else
      return false;
    return true;
  });
  // Without members there is no sheet group to make yet.
  group->SetSelectable(selectable);

  XmlReadGroupContent(reader, owner, std::move(group), groupRefs);
}
