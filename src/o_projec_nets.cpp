// Connectivity carried over between a paired schematic and board: net
// classes, net and signal renames and joins, removed nets, and pins joining
// or leaving nets.
//
// On the board the connectivity of a net is the set of contact references
// of its signal: a pin is connected by one reference per pad that its
// device's connect lists. Every handler runs while the project is busy, so
// the notifications that its own changes send back are swallowed; the
// changes are made with the ordinary undoable operations and land in the
// undo step of the change that started them. Objects missing on the other
// side are passed over without a message.
//
// Module instances place no modules in the schematics read today, so every
// part belongs to the top schematic and every net has one signal of its own
// name.

#include "o_projec.h"

#include "o_board.h"
#include "o_contactref.h"
#include "o_device.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_gate.h"
#include "o_instance.h"
#include "o_net.h"
#include "o_package.h"
#include "o_part.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_signal.h"
#include "o_smd.h"
#include "sheetrename.h"
#include "supplylist.h"
#include "texthelpers.h"

#include <QSet>
#include <QStringList>

namespace
{
// While a handler carries a change over, the drawings do not see each other
// as partners: the guards that keep a paired board from changing what only
// the schematic may change do not refuse the project's own changes.
class tPartnerHold
{
public:
  explicit tPartnerHold(int& count) : m_count(count) { ++m_count; }
  ~tPartnerHold() { --m_count; }
  tPartnerHold(const tPartnerHold&) = delete;
  tPartnerHold& operator=(const tPartnerHold&) = delete;

private:
  int& m_count;
};

oBoard* BoardOf(oDrawing* drawing)
{
  return drawing ? drawing->GetBoard() : nullptr;
}

oSchematic* SchematicOf(oDrawing* drawing)
{
  return drawing ? drawing->GetSchematic() : nullptr;
}

// The net that the pin reference's segment belongs to.
oNet* NetOfPinRef(const oPinRef* pinRef)
{
  oAny* parent = pinRef ? pinRef->GetParent() : nullptr;
  const oSegment* segment = parent ? parent->AsSegment() : nullptr;
  return segment ? segment->GetNet() : nullptr;
}

oPart* PartOfPinRef(const oPinRef* pinRef)
{
  const oInstance* instance = pinRef ? pinRef->GetInstance() : nullptr;
  return instance ? instance->GetPart() : nullptr;
}

// The pads that the part's device connects to the referenced pin, in
// natural order, with the connect's route mode.
QStringList PadNamesOf(const oPinRef* pinRef, int32_t& route)
{
  route = PIN_ROUTE_ALL;
  const oInstance* instance = pinRef ? pinRef->GetInstance() : nullptr;
  const oPart* part = instance ? instance->GetPart() : nullptr;
  const oDevice* device = part ? part->GetDevice() : nullptr;
  if (!device || !pinRef->GetPin())
    return QStringList();
  QSet<oContact*> pads;
  device->GetPinPads(instance->GetGate(), pinRef->GetPin(), pads, route);
  QStringList names;
  for (const oContact* pad : pads)
    if (pad)
      names.append(pad->GetName());
  return SortStringsNaturally(names);
}

// The route tag of a pin's contact references: gate '.' pin for route
// "any", empty otherwise.
QString RouteTagOf(const oPinRef* pinRef, int32_t route)
{
  const oInstance* instance = pinRef->GetInstance();
  if (route != PIN_ROUTE_ANY || !instance || !instance->GetGate() || !pinRef->GetPin())
    return QString();
  return instance->GetGate()->GetName() + QLatin1Char('.') + pinRef->GetPin()->GetName();
}

bool IsPowerPin(const oPinRef* pinRef)
{
  const oPin* pin = pinRef ? pinRef->GetPin() : nullptr;
  return pin && pin->GetDirection() == PIN_DIRECTION_PWR;
}

// The signal of the name, created with the class and inserted into the
// board when missing.
oSignal* FindOrCreateSignal(oBoard* board, const QString& name, int netClass)
{
  oSignal* signal = board->FindSignal(name);
  if (!signal)
  {
    signal = new oSignal(board);
    signal->SetName(name);
    signal->SetNetClass(uint8_t(netClass));
    board->InsertObject(signal);
  }
  return signal;
}

// Inserts a reference to the element's contact of the name, unless the
// element's package lacks it or the signal already references it.
void AddContactRef(oSignal* signal, oElement* element, const QString& padName, const QString& routeTag)
{
  oPackage* package = element->GetPlacedPackage();
  oContact* contact = package ? package->FindContact(padName) : nullptr;
  if (!contact || signal->FindContactRef(element, contact))
    return;
  oContactRef* reference = new oContactRef(signal);
  reference->Assign(element, contact, routeTag);
  signal->InsertObject(reference);
}

// Whether a sheet of the schematic other than the net's own has a net of the
// same name.
bool ExistsOnOtherSheet(const oNet* net, const oSchematic* schematic)
{
  const oSheet* own = net->GetSheet();
  for (const oSheet* sheet : schematic->GetAllSheets())
    if (sheet != own && sheet->FindNet(net->GetName()))
      return true;
  return false;
}

bool HoldsContactOrPolygon(oSignal* signal)
{
  for (oAny* child : signal->Children().ToVector())
    if (child->AsContactRef() || child->AsPolygon())
      return true;
  return false;
}
}  // namespace

// ---- net classes ----

void oProject::OnNetClassChanged(oAny* object)
{
  tPartnerHold hold(m_suspensionCount);
  if (const oNet* net = object ? object->AsNet() : nullptr)
  {
    oBoard* board = BoardOf(m_board);
    if (oSignal* signal = board ? board->FindSignal(net->GetName()) : nullptr)
      signal->ChangeNetClass(net->GetNetClass());
  }
  else if (const oSignal* signal = object ? object->AsSignal() : nullptr)
  {
    oSchematic* schematic = SchematicOf(m_schematic);
    if (oNet* net = schematic ? schematic->FindNet(signal->GetName()) : nullptr)
      net->ChangeNetClass(signal->GetNetClass());
  }
}

// ---- renames and joins ----

void oProject::OnNetRenameOrJoin(const QString& oldName, const QString& newName)
{
  tPartnerHold hold(m_suspensionCount);
  if (oBoard* board = BoardOf(m_board))
    board->RenameSignal(oldName, newName);
}

void oProject::OnNetRenamed(oNet* net, const QString& oldName)
{
  oBoard* board = BoardOf(m_board);
  if (!net || !board)
    return;
  tPartnerHold hold(m_suspensionCount);
  // A signal of the new name already there absorbs the renamed one: two
  // signals never share a name.
  board->RenameSignal(oldName, net->GetName());
}

void oProject::OnSignalRenamed(const QString& oldName, const QString& newName)
{
  oSchematic* schematic = SchematicOf(m_schematic);
  if (!schematic || oldName == newName)
    return;
  tPartnerHold hold(m_suspensionCount);
  for (oSheet* sheet : schematic->GetAllSheets())
    SheetRename::RenameNet(sheet, oldName, newName);
}

void oProject::OnNetMoved(oNet* net, const QString& newName)
{
  oBoard* board = BoardOf(m_board);
  if (!net || !board)
    return;
  tPartnerHold hold(m_suspensionCount);
  board->MoveNetContactsToSignal(net, newName);
}

void oProject::OnSegmentMoved(oSegment* segment, const QString& newName)
{
  oBoard* board = BoardOf(m_board);
  if (!segment || !board)
    return;
  tPartnerHold hold(m_suspensionCount);
  board->MoveSegmentContactsToSignal(segment, newName);
}

// ---- removed nets ----

void oProject::OnNetRemoved(oNet* net)
{
  oBoard* board = BoardOf(m_board);
  const oSchematic* schematic = SchematicOf(m_schematic);
  if (!net || !board || !schematic || ExistsOnOtherSheet(net, schematic))
    return;
  oSignal* signal = board->FindSignal(net->GetName());
  if (!signal || HoldsContactOrPolygon(signal))
    return;
  tPartnerHold hold(m_suspensionCount);
  signal->RefreshView(tTransform::Identity(), nullptr);
  board->RemoveChild(signal, true);
}

// ---- pins ----

void oProject::ConnectPinOnBoard(oPinRef* pinRef, const QString& netName, int netClass, oPart* part,
                                 const QString& elementName)
{
  oBoard* board = BoardOf(m_board);
  oElement* element = board ? board->FindElement(elementName) : nullptr;
  if (!element || !part || !pinRef || netName.isEmpty())
    return;
  tPartnerHold hold(m_suspensionCount);
  int32_t route = PIN_ROUTE_ALL;
  const QStringList pads = PadNamesOf(pinRef, route);
  const QString routeTag = RouteTagOf(pinRef, route);
  const bool power = IsPowerPin(pinRef);
  for (const QString& pad : pads)
  {
    if (power)
    {
      // A supply pin already sits in its implicit supply signal.
      if (oSignal* holder = board->FindSignalOfContact(element, pad))
      {
        if (holder->GetName() == netName)
        {
          holder->ChangeNetClass(netClass);
          continue;
        }
        board->DetachPinRefContacts(pinRef, holder->GetName(), elementName);
      }
    }
    oSignal* signal = FindOrCreateSignal(board, netName, netClass);
    if (signal->GetNetClass() != netClass)
      signal->ChangeNetClass(netClass);
    AddContactRef(signal, element, pad, routeTag);
  }
}

void oProject::OnPinRefAdded(oPinRef* pinRef)
{
  const oNet* net = NetOfPinRef(pinRef);
  oPart* part = PartOfPinRef(pinRef);
  if (!net || !part)
    return;
  ConnectPinOnBoard(pinRef, net->GetName(), net->GetNetClass(), part, part->GetName());
}

void oProject::OnPinRefRemoved(oPinRef* pinRef)
{
  oBoard* board = BoardOf(m_board);
  const oNet* net = NetOfPinRef(pinRef);
  oPart* part = PartOfPinRef(pinRef);
  if (!board || !net || !part)
    return;
  tPartnerHold hold(m_suspensionCount);
  const QString elementName = part->GetName();
  board->DetachPinRefContacts(pinRef, net->GetName(), elementName);

  // A supply pin that leaves its net joins the supply net of its name again.
  int32_t route = PIN_ROUTE_ALL;
  const QStringList pads = PadNamesOf(pinRef, route);
  oElement* element = board->FindElement(elementName);
  if (!IsPowerPin(pinRef) || pads.isEmpty() || !element)
    return;
  const oInstance* instance = pinRef->GetInstance();
  const oSheet* sheet = instance->GetSheet();
  if (!sheet)
    return;
  const SupplyList supplies(sheet);
  const QString supplyName = supplies.MapPinName(pinRef->GetPin()->GetPinName());
  if (supplyName.isEmpty())
    return;
  const oAny* owner = part->GetParent();
  const oSchematicBase* schematic = owner ? owner->AsSchematicBase() : nullptr;
  const int netClass = schematic ? schematic->GetNetClassOfNet(supplyName, 0) : 0;
  oSignal* signal = FindOrCreateSignal(board, supplyName, netClass);
  const QString routeTag = RouteTagOf(pinRef, route);
  for (const QString& pad : pads)
    AddContactRef(signal, element, pad, routeTag);
}
