// Carrying changes of parts and elements between a schematic and its board.
//
// While the pair is annotated, oProject::Notify hands each change of a part
// (its insertion and removal, name, value, attributes, overrides, variant
// entries) to a handler here that makes the same change on the board, and
// each change of an element (its removal, name, value, attributes) to a
// handler that makes it on the schematic. The handlers run with the project
// busy, inside the sender's undo step, and change the other side through
// the ordinary undoable operations, which record in the partner drawing's
// handler: one undo takes back both sides. What a handler does not find on
// the other side is skipped without a message; the next consistency check
// shows what remains different.

#include "o_projec.h"

#include "o_attribute.h"
#include "o_board.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_gate.h"
#include "o_grid.h"
#include "o_instance.h"
#include "o_library.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_part.h"
#include "o_pin.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "o_symbol.h"
#include "o_variant.h"
#include "sch2brd.h"
#include "supplylist.h"
#include "texthelpers.h"
#include "undo.h"
#include "units.h"

namespace
{
constexpr int32_t kCoordinateLimit = 640000000;

bool InCoordinateRange(int32_t value)
{
  return value >= -kCoordinateLimit && value <= kCoordinateLimit;
}

// The pins of the gate's symbol.
QVector<oPin*> PinsOf(const oGate* gate)
{
  QVector<oPin*> pins;
  oSymbol* symbol = gate ? gate->GetSymbol() : nullptr;
  if (symbol)
    for (cObjListBase* list : symbol->GetChildLists())
      if (list)
        for (oAny* child : list->ToVector())
          if (oPin* pin = child->AsPin())
            pins.append(pin);
  return pins;
}

// The gates of the device set.
QVector<oGate*> GatesOf(const oDeviceSet* deviceSet)
{
  QVector<oGate*> gates;
  if (deviceSet)
    for (oAny* object : deviceSet->Gates().ToVector())
      if (oGate* gate = object->AsGate())
        gates.append(gate);
  return gates;
}

// Old pad names to new pad names for each pin of the device set, in the
// form the board's package replacement reads: one pad each as the plain
// names, several as blank-separated lists led by the route tag.
QHash<QString, QString> PadNameMap(const oDevice* from, const oDevice* to)
{
  QHash<QString, QString> map;
  if (!from || !to || from->GetDeviceSet() != to->GetDeviceSet())
    return map;
  for (const oGate* gate : GatesOf(to->GetDeviceSet()))
    for (const oPin* pin : PinsOf(gate))
    {
      const QStringList oldNames = from->GetPinPadNames(gate, pin);
      QString label;
      const QStringList newNames = to->GetPinPadNames(gate, pin, &label);
      if (oldNames.isEmpty())
        continue;
      if (oldNames.size() == 1 && newNames.size() == 1)
        map.insert(oldNames.first(), newNames.first());
      else
        map.insert(label + QLatin1Char(' ') + oldNames.join(QLatin1Char(' ')),
                   label + QLatin1Char(' ') + newNames.join(QLatin1Char(' ')));
    }
  return map;
}

// Recomputes the placed package of a new element at its position.
oElement* NewElement(oBoard* board, const QString& name, const oPart* part, oPackage* package, int32_t x, int32_t y)
{
  oElement* element = new oElement(board);
  element->SetName(name);
  element->SetValue(part->GetVariantValue(nullptr));
  element->SetPopulate(part->GetVariantPopulate(nullptr));
  element->SetPosition(x, y);
  element->AssignPackage(package);
  element->StoreOverrides(part->GetOverridePackage3dUrn(), part->GetOverridePackageUrn(),
                          element->GetOverrideLocallyModified());
  return element;
}
}  // namespace

oBoard* oProject::AnnotatedBoard() const
{
  return m_board ? m_board->GetBoard() : nullptr;
}

oSchematic* oProject::AnnotatedSchematic() const
{
  return m_schematic ? m_schematic->GetSchematic() : nullptr;
}

oPart* oProject::PartOfElementName(const QString& name) const
{
  oSchematic* schematic = AnnotatedSchematic();
  // Only a part of the top schematic stands for an element of its own name.
  return schematic ? schematic->oSchematicBase::FindPart(name) : nullptr;
}

// ---- names ----

void oProject::OnNamesReserved(oAny* object)
{
  if (!object)
    return;
  const oDrawing* drawing = object->GetDrawing();
  const bool fromBoard = drawing ? drawing == m_board
                                 : object->AsElement() || object->AsSignal() || object->AsBoardGroup();
  if (fromBoard)
  {
    if (oSchematic* schematic = AnnotatedSchematic())
      schematic->RegisterNames(object);
  }
  else if (oBoard* board = AnnotatedBoard())
    board->RebuildNameTable(object);
}

// ---- element to part ----

void oProject::OnElementAttributeChanged(oAny* element, const QString& name, const QString& value)
{
  oPart* part = element ? PartOfElementName(element->GetName()) : nullptr;
  // An attribute the part has neither itself nor globally nor from its
  // device stays the board's own.
  if (part && !part->GetAttributeValue(name, false, false).isNull())
    part->SetAttribute(name, value);
}

void oProject::OnElementDeleted(oAny* element)
{
  oPart* part = element ? PartOfElementName(element->GetName()) : nullptr;
  if (!part || !part->GetParent())
    return;
  // The part's gate instances go with it: none may stay on a sheet for a
  // part that is gone.
  for (oAny* instance : part->GetInstances())
    if (instance && instance->GetParent())
      instance->GetParent()->DeleteObject(instance);
  part->GetParent()->DeleteObject(part);
}

void oProject::OnPinSwap(oAny* element1, oAny* contact1, oAny* element2, oAny* contact2)
{
  // The gate instance and pin that each contact stands for.
  auto pinOf = [this](oAny* element, oAny* contact, oInstance*& instance, oPin*& pin) {
    oPart* part = element && contact ? PartOfElementName(element->GetName()) : nullptr;
    const oDevice* device = part ? part->GetDevice() : nullptr;
    if (!device)
      return;
    for (const oGate* gate : GatesOf(part->GetDeviceSet()))
      for (oPin* candidate : PinsOf(gate))
        if (device->GetPinPadNames(gate, candidate).contains(contact->GetName()))
        {
          oAny* found = part->FindInstance(gate);
          instance = found ? found->AsInstance() : nullptr;
          pin = candidate;
          return;
        }
  };
  oInstance* instance1 = nullptr;
  oInstance* instance2 = nullptr;
  oPin* pin1 = nullptr;
  oPin* pin2 = nullptr;
  pinOf(element1, contact1, instance1, pin1);
  pinOf(element2, contact2, instance2, pin2);
  // Only two pins of one gate instance exchange their connections.
  if (!instance1 || instance1 != instance2 || !pin1 || !pin2)
    return;
  if (oSheet* sheet = instance1->GetParent() ? instance1->GetParent()->AsSheet() : nullptr)
    sheet->SwapPinConnections(instance1, pin1, pin2);
}

void oProject::OnElementRenamed(const QString& oldName, const QString& newName)
{
  if (oPart* part = PartOfElementName(oldName))
    part->ChangeName(newName);
}

void oProject::OnElementValueChanged(const QString& name, const QString& value)
{
  if (oPart* part = PartOfElementName(name))
    part->ChangeValue(value);
}

// ---- part to element ----

void oProject::OnPartAdded(oPart* part)
{
  oBoard* board = AnnotatedBoard();
  const oDevice* device = part ? part->GetDevice() : nullptr;
  if (!board || !device || !device->GetPackage())
    return;
  // Module instances place no module, so the part stands for the one
  // element of its own name.
  const QString name = part->GetName();
  if (board->FindElement(name))
    return;

  // The board's library of the same name must hold the same package, or
  // none of that name: a differing one is not replaced behind the user's
  // back.
  const oPackage* source = device->GetPackage();
  const oLibrary* sourceLibrary = source->GetLibrary() ? source->GetLibrary()->AsLibrary() : nullptr;
  const oLibrary* boardLibrary = sourceLibrary ? board->FindLibrary(sourceLibrary->GetLibraryId()) : nullptr;
  const oPackage* present = boardLibrary ? boardLibrary->FindPackage(source->GetName()) : nullptr;
  if (present && !present->IsEqual(*source))
    return;
  oPackage* package = device->GetPackage()->CopyToBoard(board, nullptr);
  if (!package)
    return;

  // The new element stands outside the board's rectangle on the drawing's
  // grid: a tall package left of it (bottoms aligned), any other below it
  // (left edges aligned).
  const tRect boardRect = board->GetBoundingRect();
  const tRect packageRect = package->GetBoundingRect();
  cSnapGrid grid;
  grid.SetFromGrid(m_board->Grid());
  grid.EnableSnap();
  int32_t x, y;
  if (packageRect.x2 - packageRect.x1 < packageRect.y2 - packageRect.y1)
  {
    x = grid.SnapStep(boardRect.x1 - packageRect.x2, -1);
    y = grid.SnapStep(boardRect.y1 - packageRect.y1, 1);
  }
  else
  {
    x = grid.SnapStep(boardRect.x1 - packageRect.x1, 1);
    y = grid.SnapStep(boardRect.y1 - packageRect.y2, -1);
  }
  if (!InCoordinateRange(x) || !InCoordinateRange(y))
    x = y = 0;

  oElement* element = NewElement(board, name, part, package, x, y);
  if (oPackage3d* package3d = part->GetPackage3d())
    if (oPackage3d* copy = package3d->CopyToBoard(board, nullptr))
      element->AssignPackage3d(copy);
  board->InsertObject(element);
  cBoardFromSchematic::CopyPartAttributes(element, part, nullptr);

  // The definitions of the part's variant entries that the board lacks.
  if (oSchematic* schematic = AnnotatedSchematic())
    for (const oVariant* entry : part->Variants().Items())
    {
      const QString definition = entry->GetName();
      if (board->FindVariantDef(definition))
        continue;
      if (const oVariantDef* source = schematic->FindVariantDef(definition))
        board->InsertObject(source->Duplicate());
    }
  element->RefreshArea(tTransform::Identity());
  ConnectSupplyPins(part, name);
}

void oProject::ConnectSupplyPins(oPart* part, const QString& elementName)
{
  oBoard* board = AnnotatedBoard();
  const oSheet* sheet = m_schematic ? m_schematic->GetEditedSheet() : nullptr;
  const oDevice* device = part->GetDevice();
  const oSchematicBase* owner = part->GetParent() ? part->GetParent()->AsSchematicBase() : nullptr;
  if (!board || !sheet || !device)
    return;
  // A power pin joins the supply net of its name on the edited sheet.
  SupplyList supplies(sheet);
  for (const oGate* gate : GatesOf(part->GetDeviceSet()))
    for (const oPin* pin : PinsOf(gate))
    {
      if (!SheetSupplyList::IsPowerPin(nullptr, nullptr, pin))
        continue;
      const QString netName = supplies.MapPinName(pin->GetPinName());
      const int netClass = owner ? owner->GetNetClassOfNet(netName, 0) : 0;
      QSet<oContact*> pads;
      int32_t route = 0;
      device->GetPinPads(gate, pin, pads, route);
      if (!pads.isEmpty())
        cBoardFromSchematic::ConnectPads(board, netName, elementName, pads, route,
                                         gate->GetName() + QLatin1Char('.') + pin->GetName(), netClass);
    }
}

void oProject::OnPartDeviceChanged(oPart* part, const oDevice* previousDevice, oPackage3d* previousPackage3d)
{
  oBoard* board = AnnotatedBoard();
  if (!board || !part)
    return;
  const oDevice* device = part->GetDevice();
  for (oElement* element : ElementsOfPart(part))
  {
    if (part->GetPackage3d() != previousPackage3d)
    {
      oPackage3d* former = element->GetPackage3d();
      oPackage3d* copy = part->GetPackage3d() ? part->GetPackage3d()->CopyToBoard(board, nullptr) : nullptr;
      element->SetPackage3d(copy);
      if (former && former != copy && !former->IsInUse() && former->GetParent())
        former->GetParent()->RemoveChild(former, true);
    }
    if (device && device != previousDevice && device->GetPackage())
      board->ReplaceElementPackage(element, device->GetPackage(), PadNameMap(previousDevice, device), true);
  }
  OnPartValueChanged(part, part->GetDisplayText());
}

void oProject::OnGatePinSwap(oAny* instance1, oAny* pin1, oAny* instance2, oAny* pin2)
{
  oBoard* board = AnnotatedBoard();
  const oInstance* first = instance1 ? instance1->AsInstance() : nullptr;
  const oInstance* second = instance2 ? instance2->AsInstance() : nullptr;
  const oPin* firstPin = pin1 ? pin1->AsPin() : nullptr;
  const oPin* secondPin = pin2 ? pin2->AsPin() : nullptr;
  if (!board || !first || !second || !firstPin || !secondPin || !first->GetPart() || !second->GetPart())
    return;
  const oDevice* firstDevice = first->GetPart()->GetDevice();
  const oDevice* secondDevice = second->GetPart()->GetDevice();
  oElement* firstElement = board->FindElement(first->GetPart()->GetName());
  oElement* secondElement = board->FindElement(second->GetPart()->GetName());
  if (!firstDevice || !secondDevice || !firstElement || !secondElement)
    return;
  // Only pins of one pad each exchange their connections.
  const QStringList firstPads = firstDevice->GetPinPadNames(first->GetGate(), firstPin);
  const QStringList secondPads = secondDevice->GetPinPadNames(second->GetGate(), secondPin);
  if (firstPads.size() != 1 || secondPads.size() != 1)
    return;
  oPackage* firstPackage = firstElement->GetPlacedPackage();
  oPackage* secondPackage = secondElement->GetPlacedPackage();
  oContact* firstContact = firstPackage ? firstPackage->FindContact(firstPads.first()) : nullptr;
  oContact* secondContact = secondPackage ? secondPackage->FindContact(secondPads.first()) : nullptr;
  if (firstContact && secondContact)
    board->SwapPads(firstElement, firstContact, secondElement, secondContact);
}

void oProject::OnPartDeleted(oPart* part)
{
  oBoard* board = AnnotatedBoard();
  if (!board)
    return;
  for (oElement* element : ElementsOfPart(part))
  {
    element->RefreshView(tTransform::Identity(), nullptr);
    board->RemoveChild(element, false);
  }
}

void oProject::OnPartRenamed(oPart* part, const QString& oldName, const QString& newName)
{
  oBoard* board = AnnotatedBoard();
  oElement* element = board ? board->FindElement(oldName) : nullptr;
  if (element)
    element->ChangeName(part ? part->GetName() : newName);
}

void oProject::OnPartValueChanged(oPart* part, const QString& value)
{
  if (!part)
    return;
  for (oElement* element : ElementsOfPart(part))
    element->ChangeValue(value);
}

void oProject::OnPartAttributeChanged(oPart* part, const QString& name, const QString& value,
                                      const QString& previousName)
{
  if (!part)
    return;
  // Reset to the device's value: the part has no copy of its own any more.
  const bool reset = !part->Attributes().contains(name);
  const QString deviceValue = reset && part->GetDevice()
                                  ? part->GetDevice()->GetAttributeValue(part->GetTechnology(), name, false)
                                  : QString();
  const QString newValue = reset ? deviceValue : value;
  const bool renamed = !previousName.isEmpty() && previousName != name;
  for (oElement* element : ElementsOfPart(part))
  {
    oAttribute* attribute = element->FindAttribute(renamed ? previousName : name, false);
    if (attribute)
      attribute->SetOwnerValue(renamed ? name : QString(), newValue);
    else
      element->SetAttribute(name, newValue);
  }
}

void oProject::OnPartAttributeRemoved(oPart* part, const QString& name)
{
  cUndoHandler* handler = m_board ? m_board->GetUndoHandler() : nullptr;
  for (oElement* element : ElementsOfPart(part))
  {
    oAttribute* attribute = element->FindAttribute(name, false);
    if (!attribute)
      continue;
    if (handler)
      handler->RecordBeforeChange(element);
    element->RefreshView(tTransform::Identity(), nullptr);
    element->RemoveChild(attribute, true);
    element->RefreshArea(tTransform::Identity());
    if (handler)
      handler->RecordAfterChange(element);
  }
}

void oProject::OnPartOverrideChanged(oPart* part, int kind, const QString& previous)
{
  if (!part)
    return;
  for (oElement* element : ElementsOfPart(part))
    switch (kind)
    {
      case NOTIFY_PART_OVERRIDE_3D:
        if (part->GetOverridePackage3dUrn() != previous)
          element->SetOverridePackage3dUrn(part->GetOverridePackage3dUrn());
        break;
      case NOTIFY_PART_OVERRIDE_PACKAGE:
        if (part->GetOverridePackageUrn() != previous)
          element->SetOverridePackageUrn(part->GetOverridePackageUrn());
        break;
      case NOTIFY_PART_LOCALLY_MODIFIED:
        if (part->GetOverrideLocallyModified() != (previous == QLatin1String("1")))
          element->SetOverrideLocallyModified(part->GetOverrideLocallyModified());
        break;
      default:
        break;
    }
}

// ---- assembly variants ----

void oProject::OnVariantEntryChanged(oAny* entry)
{
  const oVariant* variant = entry ? entry->AsVariant() : nullptr;
  oPart* part = variant ? variant->GetPart() : nullptr;
  if (!part)
    return;
  for (oElement* element : ElementsOfPart(part))
  {
    element->ChangeValue(part->GetDisplayText());
    element->ChangePopulate(part->GetPopulate() ? 1 : 0);
  }
}

void oProject::OnVariantDefAdded(oAny* definition)
{
  oBoard* board = AnnotatedBoard();
  oSchematic* schematic = AnnotatedSchematic();
  if (!board || !definition || !schematic || definition->GetParent() != schematic)
    return;
  oVariantDef* copy = new oVariantDef(board);
  copy->SetName(definition->GetName());
  board->InsertObject(copy);
}

void oProject::OnVariantDefsChanged()
{
  oBoard* board = AnnotatedBoard();
  oSchematic* schematic = AnnotatedSchematic();
  if (!board || !schematic || board->VariantDefs().Count() != schematic->VariantDefs().Count())
    return;
  QStringList names;
  for (const oVariantDef* definition : schematic->VariantDefs().Items())
    names.append(definition->GetName());
  board->RenameVariantDefs(names);
}

void oProject::OnVariantDefRenamed(oAny* definition, const QString& oldName)
{
  oBoard* board = AnnotatedBoard();
  if (!board || !definition || definition->GetParent() != AnnotatedSchematic())
    return;
  if (oVariantDef* own = board->FindVariantDef(oldName))
    own->ChangeName(definition->GetName());
}

void oProject::OnVariantDefRemoved(oAny* definition)
{
  oBoard* board = AnnotatedBoard();
  if (!board || !definition || definition->GetParent() != AnnotatedSchematic())
    return;
  if (oVariantDef* own = board->FindVariantDef(definition->GetName()))
    board->RemoveChild(own, true);
}

// ---- dispatch ----

bool oProject::HandlePartNotification(const tNotification& notification)
{
  oAny* object = notification.objects[0];
  const QString* texts = notification.texts;
  switch (notification.kind)
  {
    case 2:
      OnPinSwap(object, notification.objects[1], notification.objects[2], notification.objects[3]);
      return true;
    case 4:
      OnElementAttributeChanged(object, texts[0], texts[1]);
      return true;
    case 5:
      OnElementDeleted(object);
      return true;
    case 6:
      OnElementRenamed(texts[0], texts[1]);
      return true;
    case 7:
      OnElementValueChanged(texts[0], texts[1]);
      return true;
    case NOTIFY_PART_ADDED:
      OnPartAdded(object ? object->AsPart() : nullptr);
      return true;
    case NOTIFY_PART_ATTRIBUTE_SET:
      OnPartAttributeChanged(object ? object->AsPart() : nullptr, texts[0], texts[1], texts[2]);
      return true;
    case NOTIFY_PART_ATTRIBUTE_REMOVED:
      OnPartAttributeRemoved(object ? object->AsPart() : nullptr, texts[0]);
      return true;
    case NOTIFY_PART_REMOVING:
      OnPartDeleted(object ? object->AsPart() : nullptr);
      return true;
    case NOTIFY_PART_RENAMED:
      OnPartRenamed(object ? object->AsPart() : nullptr, texts[0], texts[1]);
      return true;
    case NOTIFY_PART_VALUE:
      OnPartValueChanged(object ? object->AsPart() : nullptr, texts[0]);
      return true;
    case NOTIFY_PART_OVERRIDE_3D:
    case NOTIFY_PART_OVERRIDE_PACKAGE:
    case NOTIFY_PART_LOCALLY_MODIFIED:
      OnPartOverrideChanged(object ? object->AsPart() : nullptr, notification.kind, texts[0]);
      return true;
    case 9:
      OnNamesReserved(object);
      return true;
    case NOTIFY_PART_DEVICE:
      OnPartDeviceChanged(object ? object->AsPart() : nullptr,
                          notification.objects[1] ? notification.objects[1]->AsDevice() : nullptr,
                          notification.objects[2] ? notification.objects[2]->AsPackage3d() : nullptr);
      return true;
    case NOTIFY_GATE_PINS_SWAPPED:
      OnGatePinSwap(object, notification.objects[1], notification.objects[2], notification.objects[3]);
      return true;
    case NOTIFY_VARIANT_CHANGED:
      OnVariantEntryChanged(object);
      return true;
    case NOTIFY_VARIANTDEF_ADDED:
      OnVariantDefAdded(object);
      return true;
    case 41:
      OnVariantDefsChanged();
      return true;
    case NOTIFY_VARIANTDEF_RENAMED:
      OnVariantDefRenamed(object, texts[0]);
      return true;
    case NOTIFY_VARIANTDEF_REMOVING:
      OnVariantDefRemoved(object);
      return true;
    default:
      return false;
  }
}
