// Elements: packages placed on a board (see o_element.h).
#include "o_element.h"

#include "cstools.h"
#include "decomposer.h"
#include "messages.h"
#include "o_attribute.h"
#include "boardquery.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_library.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_pseudo.h"
#include "o_smd.h"
#include "o_text.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "objref.h"
#include "o_schematic.h"
#include "o_contactref.h"
#include "o_part.h"
#include "picklist.h"
#include "anyplotdevice.h"
#include "settings.h"
#include "talvoassert.h"
#include "undo.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <iostream>


namespace
{
// The partner schematic of the element's board; null when unpaired.
oSchematic* PartnerSchematicOf(const oElement* element)
{
  const oBoard* board = element->GetOwningBoard();
  return board ? board->GetPartnerSchematic() : nullptr;
}

QHash<const oDrawing*, oElement*>& CurrentElements()
{
  static QHash<const oDrawing*, oElement*> elements;
  return elements;
}

// The layer attribute table of a parameter record (null without record).
unsigned char* LayerFlags(const cEditParameters* parameters)
{
  return parameters ? const_cast<cEditParameters*>(parameters)->LayerAttributes().flags : nullptr;
}

bool LayerShown(const cEditParameters* parameters, int layer)
{
  const unsigned char* flags = LayerFlags(parameters);
  if (!flags || layer < 0 || layer > 255)
    return true;
  return (flags[layer] & 7) == 7;
}

// Hides the layers of the set in the parameter record's layer table for its
// lifetime (the three low bits of their entries) and restores the whole
// table at its end.
class tHiddenLayers
{
public:
  tHiddenLayers(const cEditParameters* parameters, const cBitSet& layers) : m_flags(LayerFlags(parameters))
  {
    if (!m_flags || layers.IsEmpty())
    {
      m_flags = nullptr;
      return;
    }
    std::copy(m_flags, m_flags + 256, m_saved);
    for (int layer = 0; layer < 256; ++layer)
      if (layers.Contains(layer))
        m_flags[layer] = static_cast<unsigned char>(m_flags[layer] & ~7);
  }
  ~tHiddenLayers()
  {
    if (m_flags)
      std::copy(m_saved, m_saved + 256, m_flags);
  }
  tHiddenLayers(const tHiddenLayers&) = delete;
  tHiddenLayers& operator=(const tHiddenLayers&) = delete;

private:
  unsigned char* m_flags;
  unsigned char m_saved[256] = {};
};

// The contacts of a package, in list order.
QVector<oContact*> ContactsOf(const oPackage* package)
{
  QVector<oContact*> contacts;
  if (!package)
    return contacts;
  for (oAny* child : package->Children().Items())
    if (oContact* contact = child ? child->AsContact() : nullptr)
      contacts.append(contact);
  return contacts;
}

// The transformation that carries a placement (x, y, rotation) to another.
tTransform PlacementChange(int32_t fromX, int32_t fromY, tRotation from, int32_t toX, int32_t toY, tRotation to)
{
  tRotation delta = to;
  from.Apply(delta);
  tTransform transform(delta, toX, toY, fromX, fromY);
  transform.UpdateSinCos();
  return transform;
}
}  // namespace

// ---- The current element ----

oElement* CurrentElement(const oDrawing* drawing)
{
  return CurrentElements().value(drawing, nullptr);
}

tCurrentElementScope::tCurrentElementScope(const oElement* element)
    : m_drawing(element ? element->GetDrawing() : nullptr), m_previous(CurrentElement(m_drawing))
{
  CurrentElements().insert(m_drawing, const_cast<oElement*>(element));
}

tCurrentElementScope::~tCurrentElementScope()
{
  if (m_previous)
    CurrentElements().insert(m_drawing, m_previous);
  else
    CurrentElements().remove(m_drawing);
}

// ---- URNs ----

QString GetUrnId(const QString& urn)
{
  QString rest = urn;
  const int slash = rest.lastIndexOf(QLatin1Char('/'));
  if (slash >= 0)
    rest = rest.left(slash);
  const int colon = rest.lastIndexOf(QLatin1Char(':'));
  if (colon >= 0)
    rest = rest.mid(colon + 1);
  const int at = rest.indexOf(QLatin1Char('@'));
  if (at >= 0)
    rest = rest.left(at);
  return rest;
}

int GetUrnVersion(const QString& urn) { return oLibraryAsset::UrnVersion(urn); }

// ---- oElement ----

oElement::oElement(oAny* parent) : oBounded(parent) {}

oElement& oElement::operator=(const oElement& other)
{
  if (this == &other)
    return *this;
  oBounded::operator=(other);
  m_package = other.m_package;
  m_placedPackage = other.m_placedPackage;
  m_package3d = other.m_package3d;
  m_overridePackage3dUrn = other.m_overridePackage3dUrn;
  m_overridePackageUrn = other.m_overridePackageUrn;
  m_name = other.m_name;
  m_value = other.m_value;
  m_x = other.m_x;
  m_y = other.m_y;
  m_rotation = other.m_rotation;
  m_locked = other.m_locked;
  m_populate = other.m_populate;
  m_smashed = other.m_smashed;
  m_overrideLocallyModified = other.m_overrideLocallyModified;
  return *this;
}

oElement::~oElement() = default;

int& oElement::CopyPasteCounter()
{
  static int counter = 0;
  return counter;
}

oElement* oElement::GetOwningElement(const oAny* object)
{
  for (oAny* owner = object ? object->GetParent() : nullptr; owner; owner = owner->GetParent())
    if (oElement* element = owner->AsElement())
      return element;
  return nullptr;
}

int oElement::GetOriginLayer() const
{
  return IsMirrored() ? ELEMENT_BOTTOM_ORIGIN_LAYER : ELEMENT_TOP_ORIGIN_LAYER;
}

int oElement::GetSideLayer() const
{
  return IsMirrored() ? ELEMENT_BOTTOM_SIDE_LAYER : ELEMENT_TOP_SIDE_LAYER;
}

tTransform oElement::GetPlacement() const
{
  tTransform placement(m_rotation, m_x, m_y);
  placement.UpdateSinCos();
  return placement;
}

void oElement::ComposePlacement(tTransform& transform) const
{
  tRotation rotation = m_rotation;
  transform.Compose(rotation, m_x, m_y);
}

void oElement::InsertObject(oAny* child, oAny* before)
{
  if (child && child->AsVariant())
  {
    std::cerr << "Add variant to oElement is no longer available!" << std::endl;
    return;
  }
  oBounded::InsertObject(child, before);
}

bool oElement::CanChangeProperty(int propertyId) const
{
  oSchematic* schematic = PartnerSchematicOf(this);
  const bool paired = schematic != nullptr;
  switch (propertyId)
  {
  case PROP_VALUE:
    if (paired)
    {
      oAny* part = GetPartnerPart();
      if (part && part->AsPart() && !part->AsPart()->IsUserValue())
        return false;
    }
    // The name's answer.
    [[fallthrough]];
  case PROP_NAME:
    if (paired)
      return !schematic->IsHierarchicalPartName(m_name);
    return true;
  case PROP_ROTATION:
  case PROP_POSITION:
    return !m_locked;
  case PROP_GROUP_REFS:
    return true;
  default:
    return GetParent() ? GetParent()->CanChangeProperty(propertyId) : false;
  }
}

bool oElement::ChangeGroupRefs(const QStringList& groupNames)
{
  bool changed = false;
  const tGroupRefSet groups = GetGroupRefs();
  for (oBaseGroup* group : groups)
    if (!groupNames.contains(PersistentGroupName(group)))
      changed = RemovePersistentGroupMember(group, this) || changed;
  return changed;
}

bool oElement::ChangeLayer(uint8_t)
{
  return false;
}

bool oElement::ChangeName(const QString& value)
{
  if (value == m_name)
    return false;
  const QString oldName = m_name;
  ChangeWithUndo([this, value] { m_name = value; });
  tNotification notification(6, this);
  notification.texts[0] = oldName;
  notification.texts[1] = value;
  Notify(notification);
  return true;
}

bool oElement::ChangePopulate(uint8_t value)
{
  const bool populate = value != 0;
  if (populate == m_populate)
    return false;
  ChangeWithUndo([this, populate] { m_populate = populate; });
  return true;
}

bool oElement::ChangeValue(const QString& value)
{
  if (value == m_value)
    return false;
  ChangeWithUndo([this, value] { m_value = value; });
  tNotification notification(7, this);
  notification.texts[0] = m_name;
  notification.texts[1] = value;
  Notify(notification);
  return true;
}

bool oElement::SetProperties(tObjectProperties& properties)
{
  struct tCounterRaise
  {
    tCounterRaise() { ++oElement::CopyPasteCounter(); }
    ~tCounterRaise() { --oElement::CopyPasteCounter(); }
  } raise;
  bool result = true;
  if (properties.TakeChanged(PROP_VALUE))
    ChangeValue(properties.Value);
  if (properties.TakeChanged(PROP_POPULATE))
    ChangePopulate(properties.Populate ? 1 : 0);
  if (properties.TakeChanged(PROP_NAME))
  {
    oAny* owner = GetParent();
    if (owner && !owner->CanChangeObject(this, properties.Name))
    {
      ShowError(TranslateInContext("oElement", "Element name '%1' already exists!").arg(properties.Name));
      result = false;
    }
    else
      ChangeName(properties.Name);
  }
  const bool turned = properties.TakeChanged(PROP_ROTATION);
  const bool moved = properties.TakeChanged(PROP_POSITION);
  if (turned || moved)
  {
    tRotation rotation(turned ? properties.Rotation : m_rotation.Word());
    const int32_t x = moved ? properties.X : m_x;
    const int32_t y = moved ? properties.Y : m_y;
    result = Move(rotation, m_x, m_y, x - m_x, y - m_y, true) && result;
  }
  if (properties.TakeChanged(PROP_LOCKED))
    ChangeLocked(properties.Locked);
  if (properties.TakeChanged(PROP_GROUP_REFS))
    ChangeGroupRefs(properties.Groups);
  return result;
}

oAny* oElement::DuplicateInto() const
{
  return oBounded::DuplicateInto();
}

oAny* oElement::CopyTransformed(const tTransform& transform)
{
  oElement* copy = new oElement(*this);
  copy->RebuildPlacedPackage();
  cUndoHandler* handler = GetUndoHandler();
  if (handler)
    handler->ChangeRecordingAllowed(-1);
  copy->Transform(transform, false);
  copy->DetachSharedChildList();
  copy->LeaveAllGroups();
  for (oAny* child : Children().Items())
  {
    oAny* childCopy = child ? child->CopyTransformed(transform) : nullptr;
    if (!childCopy)
      continue;
    childCopy->SetParent(copy);
    childCopy->LeaveAllGroups();
    copy->oAny::AddChild(childCopy, nullptr);
  }
  copy->NotifyChanged(nullptr);
  if (handler)
    handler->ChangeRecordingAllowed(+1);
  return copy;
}

cBitSet oElement::UnpopulatedLayers(int outputMode)
{
  cBitSet layers;
  if (outputMode == 3)
  {
    layers.Include(31);
    layers.Include(32);
    return layers;
  }
  for (int layer : {20, 21, 22, 25, 26, 27, 28, 31, 32, 35, 36, 47, 48, 49, 51, 52})
    layers.Include(layer);
  layers.IncludeRange(100, 255);
  return layers;
}

int32_t oElement::MarkerHalfSize(int32_t divisor) const
{
  const tRect rect = GetBoundingRect();
  if (rect.IsEmpty())
    return ELEMENT_MARKER_MAX;
  const int64_t side = std::min(rect.Width(), rect.Height()) / divisor;
  return int32_t(std::max<int64_t>(ELEMENT_MARKER_MIN, std::min<int64_t>(ELEMENT_MARKER_MAX, side)));
}

bool oElement::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  if (!decomposer.Visit(this, transform))
    return false;
  tTransform composed = transform;
  ComposePlacement(composed);

  oDrawing* drawing = GetDrawing();
  const cEditParameters* parameters = drawing ? &drawing->EditParameters() : nullptr;
  {
    tCurrentElementScope scope(this);
    decomposer.elementFlag = m_populate;
    const tHiddenLayers hidden(parameters, m_populate ? cBitSet() : UnpopulatedLayers(decomposer.outputKind));
    if (decomposer.placedPackages)
    {
      if (m_placedPackage)
        m_placedPackage->Decompose(decomposer, transform);
    }
    else if (m_package)
      m_package->Decompose(decomposer, composed);
    for (oAny* child : Children().Items())
      if (child)
        child->Decompose(decomposer, transform);
    decomposer.elementFlag = true;
  }

  const int layer = GetOriginLayer();
  if (LayerShown(parameters, layer))
  {
    const int32_t h = MarkerHalfSize(3);
    int32_t x = m_x, y = m_y;
    transform.TransformPoint(x, y);
    const int32_t lines[2][4] = {{x - h, y, x + h, y}, {x, y - h, x, y + h}};
    for (const auto& line : lines)
    {
      if (decomposer.SkipPrimitive(line))
        continue;
      oWire wire(nullptr);
      wire.SetPoints(line[0], line[1], line[2], line[3]);
      wire.SetWidth(0);
      wire.SetLayer(layer);
      decomposer.Visit(&wire, tTransform::Identity());
    }
  }
  return true;
}

void oElement::RemoveChild(oAny* child, bool /*keepEmpty*/)
{
  oBounded::RemoveChild(child, true);
}

void oElement::DrawOriginMarker(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  if (!device)
    return;
  const unsigned char* flags = LayerFlags(parameters);
  if (!IsSelectable(flags))
    return;
  const int layer = GetOriginLayer();
  if (!LayerShown(parameters, layer))
    return;
  const int32_t h = MarkerHalfSize(10);
  int32_t x = m_x, y = m_y;
  if (!m_locked || CopyPasteCounter() > 0)
    transform.TransformPoint(x, y);
  if (device->OutputKind() == 0 && !device->IsRectVisible(x - h, y - h, x + h, y + h, 0))
    return;
  if (!m_locked)
  {
    device->WideLine(x - h, y, x + h, y, 0, layer);
    device->WideLine(x, y - h, x, y + h, 0, layer);
  }
  else
  {
    const int32_t d = 2 * h / 3;
    device->WideLine(x - d, y - d, x + d, y + d, 0, layer);
    device->WideLine(x - d, y + d, x + d, y - d, 0, layer);
  }
}

void oElement::DrawMember(oAny* object, AnyPlotDevice* device, const cEditParameters* parameters,
                          const tTransform& transform)
{
  if (!object)
    return;
  tCurrentElementScope scope(this);
  const tHiddenLayers hidden(parameters,
                             m_populate ? cBitSet() : UnpopulatedLayers(device ? device->OutputKind() : 3));
  object->Draw(device, parameters, transform);
}

void oElement::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  tRect rect = GetBoundingRect();
  if (!rect.IsEmpty() && (!m_locked || CopyPasteCounter() > 0))
    rect.Transform(transform);
  const int mode = device ? device->OutputKind() : 3;
  if (mode == 0)
  {
    const tRect clip = device->ClipWindow();
    if (!(clip.x2 >= rect.x1 && rect.x2 >= clip.x1 && clip.y2 >= rect.y1 && rect.y2 >= clip.y1))
      return;
  }
  tCurrentElementScope scope(this);
  const tHiddenLayers hidden(parameters, m_populate ? cBitSet() : UnpopulatedLayers(mode));
  DrawOriginMarker(device, parameters, transform);
  if (m_placedPackage)
    m_placedPackage->Draw(device, parameters, transform);
  oMultiple::Draw(device, parameters, transform);
}

oAny* oElement::Duplicate() const
{
  return new oElement(*this);
}

bool oElement::IsEqual(const oAny& other) const
{
  const oElement* element = other.AsElement();
  if (!element)
    return false;
  if ((m_package == nullptr) != (element->m_package == nullptr))
    return false;
  if (m_package && m_package != element->m_package && !m_package->IsEqual(*element->m_package))
    return false;
  if ((m_package3d == nullptr) != (element->m_package3d == nullptr))
    return false;
  if (m_package3d && m_package3d != element->m_package3d && !m_package3d->IsEqual(*element->m_package3d))
    return false;
  return m_name == element->m_name && m_value == element->m_value && m_x == element->m_x && m_y == element->m_y &&
         m_rotation == element->m_rotation && m_locked == element->m_locked &&
         m_populate == element->m_populate && oStructured::IsEqual(other);
}

void oElement::Exchange(oAny& other)
{
  oElement* element = other.AsElement();
  if (!element || element == this)
    return;
  const int32_t previousX = m_x, previousY = m_y;
  const tRotation previous = m_rotation;
  ExchangeRootData(*element);
  const cObjList<oAny*> children = Children();
  Children() = element->Children();
  element->Children() = children;
  std::swap(m_package, element->m_package);
  std::swap(m_placedPackage, element->m_placedPackage);
  std::swap(m_package3d, element->m_package3d);
  std::swap(m_overridePackage3dUrn, element->m_overridePackage3dUrn);
  std::swap(m_overridePackageUrn, element->m_overridePackageUrn);
  std::swap(m_name, element->m_name);
  std::swap(m_value, element->m_value);
  std::swap(m_x, element->m_x);
  std::swap(m_y, element->m_y);
  std::swap(m_rotation, element->m_rotation);
  std::swap(m_locked, element->m_locked);
  std::swap(m_populate, element->m_populate);
  std::swap(m_smashed, element->m_smashed);
  std::swap(m_overrideLocallyModified, element->m_overrideLocallyModified);
  const tTransform change = PlacementChange(previousX, previousY, previous, m_x, m_y, m_rotation);
  TransformPlacedPackage(change);
  if (change.Rotation().Word() != 0)
    UpdateContactPositions();
  NotifyChanged(nullptr);
}

cObjListBase* oElement::FindList(const oAny* /*child*/)
{
  return &Children();
}

tRect oElement::GetBoundingRect() const
{
  if (IsRectCached())
    return CachedRect();
  tCurrentElementScope scope(this);
  tRect rect = m_placedPackage ? m_placedPackage->GetBoundingRect() : tRect();
  rect.IncludePoint(m_x, m_y, ELEMENT_ORIGIN_MARGIN);
  rect.Unite(UniteChildRects());
  CacheRect(rect);
  return rect;
}

tRect oElement::GetTransformedBoundingRect() const
{
  tCurrentElementScope scope(this);
  return m_placedPackage ? m_placedPackage->GetTransformedBoundingRect() : tRect();
}

QString oElement::GetInfoText()
{
  QString text = QStringLiteral("Element: ") + m_name;
  const oAny* library = GetLibrary();
  text += QStringLiteral(", %1, %2")
              .arg(m_package ? m_package->GetName() : QString(), library ? library->GetName() : QString());
  text += TranslateInContext("oElement", ", Value: ") + m_value;
  return text;
}

QString oElement::GetAttributeValue(const QString& name, const QString& /*value*/, int flag) const
{
  if (name == QLatin1String("NAME"))
    return m_name;
  if (name == QLatin1String("VALUE"))
    return m_value;
  QString result;
  if (flag == 0)
  {
    for (oAny* child : Children().Items())
      if (child && child->AsAttribute() && child->GetName() == name)
      {
        result = child->AsText()->GetText();
        break;
      }
  }
  if (result.isNull())
    if (oBoard* board = GetOwningBoard())
      result = board->GetAttributeValue(name, QString(), 0);
  return result;
}

void oElement::GetProperties(tObjectProperties& properties, bool multiple) const
{
  auto present = [&](int id) { properties.MarkPresent(id, CanChangeProperty(id)); };
  properties.X = m_x;
  properties.Y = m_y;
  present(PROP_POSITION);
  present(PROP_X);
  present(PROP_Y);
  properties.Name = m_name;
  present(PROP_NAME);
  properties.Value = m_value;
  present(PROP_VALUE);
  properties.Rotation = m_rotation.Word();
  present(PROP_ROTATION);
  properties.Locked = m_locked;
  present(PROP_LOCKED);
  properties.Populate = m_populate;
  present(PROP_POPULATE);

  const QString edits = TranslateInContext("oElement", " + Edits");
  const oLibrary* library = m_package ? oLibrary::GetLibraryOf(m_package) : nullptr;
  if (!multiple && m_package)
  {
    properties.FootprintName = m_package->GetName();
    present(PROP_FOOTPRINT_NAME);
    properties.LibraryName = library ? library->GetName() : QString();
    present(PROP_LIBRARY_NAME);
  }
  if (m_package && m_package->GetUrnVersion() >= 0)
  {
    properties.FootprintVersion = QString::number(m_package->GetUrnVersion());
    if (m_package->IsManaged() && m_package->IsLocallyModified())
      properties.FootprintVersion += edits;
    present(PROP_FOOTPRINT_VERSION);
  }
  if (!multiple && m_package)
  {
    int version = m_package->GetLibraryVersion();
    if (m_package3d)
      version = std::max(version, m_package3d->GetLibraryVersion());
    if (version >= 0)
    {
      properties.LibraryVersion = QString::number(version);
      if (m_package->GetLibraryLocallyModified() || (m_package3d && m_package3d->GetLibraryLocallyModified()))
        properties.LibraryVersion += edits;
      present(PROP_LIBRARY_VERSION);
    }
    if (!m_package->GetUrn().isEmpty())
    {
      properties.FootprintTooltip = m_package->GetUrn();
      present(PROP_FOOTPRINT_TOOLTIP);
    }
    const QString libraryUrn = library ? library->GetLibraryId().GetUrn() : QString();
    if (!libraryUrn.isEmpty())
    {
      properties.LibraryTooltip = libraryUrn;
      present(PROP_LIBRARY_TOOLTIP);
    }
  }
  if (!multiple && m_package3d)
  {
    properties.Package3dName = m_package3d->GetName();
    present(PROP_PACKAGE3D_NAME);
    properties.Package3dTooltip = m_package3d->GetUrn();
    present(PROP_PACKAGE3D_TOOLTIP);
    const int version = GetUrnVersion(m_package3d->GetUrn());
    if (version >= 0)
    {
      properties.Package3dVersion = QString::number(version);
      present(PROP_PACKAGE3D_VERSION);
    }
  }
  if (!multiple)
  {
    if (HasNewerOverride3d())
    {
      properties.CustomPackage3dTooltip = m_overridePackage3dUrn;
      present(PROP_CUSTOM_PACKAGE3D_TOOLTIP);
    }
    else if (!m_overridePackage3dUrn.isEmpty())
    {
      properties.OverriddenTooltip = m_overridePackage3dUrn;
      present(PROP_OVERRIDDEN_TOOLTIP);
    }
    if (m_package)
    {
      properties.Description = m_package->GetDescription();
      present(PROP_DESCRIPTION);
    }
    // The module path and the full device name of the partner part are not
    // known to the board: the properties leave them out.
  }
  if (CanJoinGroup())
  {
    const QStringList groups = GetGroupRefNames(this);
    if (!groups.isEmpty())
    {
      properties.Groups = groups;
      present(PROP_GROUP_REFS);
    }
  }
}

uint32_t oElement::MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags)
{
  if (!(flags & MARK_AREA_KEEP_MARKS))
    ClearFlags(OBJ_SELECTED);
  uint32_t result = 0;
  if (IsSelectable(layerTable) && area.Contains(m_x, m_y))
  {
    SetFlags(OBJ_SELECTED);
    result = 1024;
  }
  tCurrentElementScope scope(this);
  bool any = false;
  for (oAny* child : Children().Items())
    if (child && child->MarkInArea(area, layerTable, flags))
      any = true;
  if (any)
  {
    SetFlags(1024);
    result = 1024;
  }
  return result;
}

bool oElement::ChangeLocked(bool locked)
{
  bool changed = locked != m_locked;
  if (changed)
    ChangeWithUndo([this, locked] { m_locked = locked; });
  for (oAny* child : Children().Items())
    if (child && child->AsAttribute())
      changed = child->ChangeLocked(locked) || changed;
  return changed;
}

void oElement::SetLocked(bool locked)
{
  m_locked = locked;
  for (oAny* child : Children().Items())
    if (child && child->AsAttribute())
      child->ChangeLocked(locked);
}

bool oElement::Uses(const oAny* object, bool /*flag*/) const
{
  if (!object)
    return false;
  if (object->AsLayer())
  {
    const int layer = object->GetLayer();
    if (layer == GetOriginLayer())
      return true;
    if (layer == ELEMENT_TOP_ORIGIN_LAYER || layer == ELEMENT_BOTTOM_ORIGIN_LAYER)
      return false;
    const int asked = IsMirrored() ? PartnerLayer(layer) : layer;
    if (m_package && m_package->IsOnLayer(asked))
      return true;
    for (oAny* child : Children().Items())
      if (child && child->Uses(object, true))
        return true;
    return false;
  }
  if (object->AsLibrary())
    return object == GetLibrary();
  if (m_package && object == m_package)
    return true;
  if (m_package3d && object == m_package3d)
    return true;
  return false;
}

bool oElement::TransformPoints(const tTransform& transform)
{
  transform.TransformPoint(m_x, m_y);
  tTransform copy = transform;
  tRotation rotation = m_rotation;
  copy.Compose(rotation, 0, 0);
  m_rotation = rotation;
  return true;
}

void oElement::Transform(const tTransform& transform, bool /*flag*/)
{
  if (m_locked && CopyPasteCounter() == 0)
    return;
  const tTransform copy = transform;
  ChangeWithUndo([this, copy] {
    TransformPoints(copy);
    TransformPlacedPackage(copy);
    if (copy.Rotation().Word() != 0)
      UpdateContactPositions();
    NotifyChanged(nullptr);
  });
}

QString oElement::GetClassName() const
{
  return QStringLiteral("Element");
}

void oElement::GetReferencePoint(int32_t& x, int32_t& y) const
{
  x = m_x;
  y = m_y;
}

void oElement::AfterChange()
{
  if (!HasFlags(OBJ_ANY_SELECTED))
    return;
  if (m_package)
    m_package->AfterChange();
  if (m_package3d)
    m_package3d->AfterChange();
  ChangeFlagsRecursive(OBJ_CHILD_SELECTED, true);
}

const cBitSet& oElement::GetPropertyIds() const
{
  static const cBitSet ids{PROP_LOCKED, PROP_NAME,       PROP_ROTATION,   51,           PROP_VALUE,   PROP_PACKAGE,
                           PROP_PACKAGE3D, PROP_POPULATE, PROP_TECHNOLOGY, PROP_POSITION, 124};
  return ids;
}

const cBitSet& oElement::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{33, 46, 48, 58, 83, 86, 87, 93, 123, 127, 134, 124, 148, 154};
  return ids;
}

bool oElement::MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked)
{
  if (m_locked && CopyPasteCounter() == 0)
    return false;
  if (HasFlags(OBJ_PICK_CONTAINER))
    return false;
  if (!HasFlags(OBJ_PICK_CANDIDATE) && !(alsoMarked && HasFlags(OBJ_ANY_SELECTED)))
    return false;
  oAny::MarkForSelection(x, y, value, layers, alsoMarked);
  oMultiple::MarkForSelection(x, y, value, layers, alsoMarked);
  SetFlags(OBJ_TRANSIENT_MARKS | OBJ_PICK_CONTAINER);

  // The airwires, wires and vias that end at the element's contacts follow.
  oBoard* board = GetOwningBoard();
  if (!board)
    return true;
  for (cObjListBase* list : board->GetChildLists())
  {
    if (!list)
      continue;
    for (oAny* signal : list->ToVector())
    {
      if (!signal || !signal->AsSignal())
        continue;
      for (cObjListBase* signalList : signal->GetChildLists())
      {
        if (!signalList)
          continue;
        for (oAny* reference : signalList->ToVector())
        {
          if (!reference || !reference->AsContactRef() || reference->AsContactRef()->GetElement() != this)
            continue;
          oContact* contact = reference->AsContactRef()->GetContact();
          if (!contact)
            continue;
          cBitSet contactLayers;
          if (contact->AsSmd())
            contactLayers.Include(contact->GetLayer());
          else
            contactLayers.IncludeRange(1, 16);
          contactLayers.Include(19);
          contactLayers.Include(18);
          signal->MarkForSelection(contact->X(), contact->Y(), value, contactLayers, false);
          if (oAny* shape = contact->GetCustomShape())
            for (cObjListBase* shapeList : shape->GetChildLists())
              for (oAny* object : shapeList ? shapeList->ToVector() : QVector<oAny*>())
                if (oWire* wire = object ? object->AsWire() : nullptr)
                {
                  cBitSet wireLayers(wire->GetLayer());
                  wireLayers.Include(19);
                  wireLayers.Include(18);
                  signal->MarkForSelection(wire->X1(), wire->Y1(), value, wireLayers, false);
                  signal->MarkForSelection(wire->X2(), wire->Y2(), value, wireLayers, false);
                }
        }
      }
    }
  }
  return true;
}

void oElement::Pick(int32_t x, int32_t y, cPickList& pickList)
{
  if (pickList.Accepts(this))
  {
    const double dx = double(x) - m_x, dy = double(y) - m_y;
    const int32_t distance = int32_t(std::min(std::sqrt(dx * dx + dy * dy), double(cPickList::kNoDistance)));
    pickList.Add(this, SoftLimitSize(distance));
  }
  tCurrentElementScope scope(this);
  for (oAny* child : Children().Items())
    if (child)
      child->Pick(x, y, pickList);
}

bool oElement::IsOnLayer(int layer) const
{
  const int asked = IsMirrored() ? PartnerLayer(layer) : layer;
  for (oAny* child : Children().Items())
    if (child && child->IsOnLayer(asked))
      return true;
  if (m_package && m_package->IsOnLayer(asked))
    return true;
  return layer == GetOriginLayer() || layer == GetSideLayer();
}

// ---- fields and package ----

void oElement::StoreOverrides(const QString& package3dUrn, const QString& packageUrn, bool locallyModified)
{
  m_overridePackage3dUrn = package3dUrn;
  m_overridePackageUrn = packageUrn;
  m_overrideLocallyModified = locallyModified;
}

void oElement::Init(int32_t x, int32_t y, tRotation rotation, const QString& name, const QString& value,
                    oPackage* package, oPackage3d* package3d, const QString& overridePackage3dUrn,
                    const QString& overridePackageUrn)
{
  m_x = x;
  m_y = y;
  m_rotation = rotation;
  m_name = name;
  m_value = value;
  m_package = package;
  m_package3d = package3d;
  m_overridePackage3dUrn = overridePackage3dUrn;
  m_overridePackageUrn = overridePackageUrn;
  RebuildPlacedPackage();
}

void oElement::SetPackage(oPackage* package)
{
  if (package == m_package)
    return;
  ChangeWithUndo([this, package] { AssignPackage(package); });
}

void oElement::AssignPackage(oPackage* package)
{
  const bool reindex = oDrawing::UnindexIfIndexed(this);
  m_package = package;
  if (!m_overridePackage3dUrn.isEmpty())
  {
    if (package)
      SetOverrideLocallyModified(true);
    else
      ClearOverrides();
  }
  RebuildPlacedPackage();
  if (reindex)
    if (oDrawing* drawing = GetDrawing())
      drawing->IndexObject(this);
}

void oElement::SetPackage3d(oPackage3d* package3d)
{
  if (package3d == m_package3d)
    return;
  ChangeWithUndo([this, package3d] { AssignPackage3d(package3d); });
}

void oElement::SetPackageDirect(oPackage* package)
{
  const bool reindex = oDrawing::UnindexIfIndexed(this);
  m_package = package;
  RebuildPlacedPackage();
  if (reindex)
    if (oDrawing* drawing = GetDrawing())
      drawing->IndexObject(this);
}

void oElement::AssignPackage3d(oPackage3d* package3d)
{
  m_package3d = package3d;
  if (!m_overridePackage3dUrn.isEmpty() && package3d)
  {
    if (GetUrnId(package3d->GetUrn()) == GetUrnId(m_overridePackage3dUrn) &&
        GetUrnVersion(package3d->GetUrn()) >= GetUrnVersion(m_overridePackage3dUrn))
      ClearOverrides();
  }
}

void oElement::SetOverridePackage3dUrn(const QString& urn)
{
  if (urn == m_overridePackage3dUrn)
    return;
  ChangeWithUndo([this, urn] { m_overridePackage3dUrn = urn; });
}

void oElement::SetOverridePackageUrn(const QString& urn)
{
  if (urn == m_overridePackageUrn)
    return;
  ChangeWithUndo([this, urn] { m_overridePackageUrn = urn; });
}

void oElement::SetOverrideLocallyModified(bool modified)
{
  if (modified == m_overrideLocallyModified)
    return;
  ChangeWithUndo([this, modified] { m_overrideLocallyModified = modified; });
}

void oElement::ClearOverrides()
{
  SetOverridePackage3dUrn(QString());
  SetOverridePackageUrn(QString());
  SetOverrideLocallyModified(false);
}

void oElement::RebuildPlacedPackage()
{
  if (!m_package)
    return;
  oAny* duplicate = m_package->DuplicateInto();
  oPackage* placed = duplicate ? duplicate->AsPackage() : nullptr;
  if (!placed)
  {
    delete duplicate;
    return;
  }
  m_placedPackage.reset(placed);
  placed->SetParent(this);
  TransformPlacedPackage(GetPlacement());
  placed->LinkCopperToContacts();
  NotifyChanged(nullptr);
}

void oElement::TransformPlacedPackage(const tTransform& transform)
{
  if (!m_placedPackage)
    return;
  for (oAny* object : m_placedPackage->Children().Items())
  {
    if (!object)
      continue;
    if (object->AsPolygon())
    {
      for (cObjListBase* list : object->GetChildLists())
        for (oAny* member : list ? list->ToVector() : QVector<oAny*>())
          if (member)
            member->TransformPoints(transform);
      // The polygon itself only changes its layer (to the partner layer when
      // the transformation mirrors).
      object->TransformPoints(transform);
    }
    else
      object->TransformPoints(transform);
  }
  oBounded::InvalidateAllBoundingRects();
}

void oElement::UpdateContactPositions()
{
  if (!m_placedPackage || !m_package)
    return;
  const tTransform placement = GetPlacement();
  for (oContact* contact : ContactsOf(m_placedPackage.get()))
  {
    const oContact* original = m_package->FindContact(contact->GetName());
    if (!original)
    {
      // The placed package lost step with the library package: the contact
      // keeps its position.
      TalvoAssert(QStringLiteral("PackageContact"), QStringLiteral(__FILE__), __LINE__);
      continue;
    }
    int32_t x = original->X(), y = original->Y();
    placement.TransformPoint(x, y);
    contact->SetPosition(x, y);
  }
}

bool oElement::HasNewerOverride3d() const
{
  if (m_overridePackage3dUrn.isEmpty())
    return false;
  const QString own = m_package3d ? GetUrnId(m_package3d->GetUrn()) : QString();
  return GetUrnId(m_overridePackage3dUrn) != own;
}

oAny* oElement::GetPartnerPart() const
{
  oSchematic* schematic = PartnerSchematicOf(this);
  return schematic ? schematic->FindPart(m_name, true) : nullptr;
}

bool oElement::IsConnected() const
{
  oBoard* board = GetOwningBoard();
  if (!board)
    return false;
  for (cObjListBase* list : board->GetChildLists())
    for (oAny* signal : list ? list->ToVector() : QVector<oAny*>())
    {
      if (!signal || !signal->AsSignal())
        continue;
      for (cObjListBase* signalList : signal->GetChildLists())
        for (oAny* reference : signalList ? signalList->ToVector() : QVector<oAny*>())
          if (reference && reference->AsContactRef() && reference->AsContactRef()->GetElement() == this)
            return true;
    }
  return false;
}

oAny* oElement::GetLibrary() const
{
  return m_package ? oLibrary::GetLibraryOf(m_package) : nullptr;
}

void oElement::GetFrameLocation(int& column, int& row) const
{
  oBoard* board = GetBoard(this);
  const uint16_t location = board ? board->GetFrameLocation(this) : 0;
  column = location >> 8;
  row = location & 0xFF;
}

// ---- attribute texts ----

oAttribute* oElement::FindAttribute(const QString& name, bool skipSystemNames) const
{
  if (skipSystemNames && IsSystemAttributeName(name))
    return nullptr;
  for (oAny* child : Children().Items())
    if (child && child->AsAttribute() && child->GetName() == name)
      return child->AsAttribute();
  return nullptr;
}

bool oElement::Smash()
{
  SmashElementAttributes(this);
  m_smashed = true;
  return true;
}

void oElement::EnsureSmashed()
{
  if (!m_smashed)
    Smash();
}
