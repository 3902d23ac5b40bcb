#include "ripuptoolutils.h"

#include "bitset.h"
#include "cstools.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_package.h"
#include "o_polygon.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_via.h"
#include "o_wire.h"
#include "objlist.h"
#include "settings.h"
#include "talvoassert.h"
#include "wireedit.h"

#include <algorithm>

namespace
{
// Bits of a layer's display entry that all must be set for it to count as
// displayed here.
constexpr unsigned char DISPLAYED_BITS = 0x0F;

// One recording level of the undo step "ripup" on the drawing that holds the
// object, closed when the scope ends (on every path).
class tRipupStep
{
public:
  explicit tRipupStep(const oAny* object) : m_drawing(object ? object->GetDrawing() : nullptr)
  {
    if (m_drawing)
      m_drawing->StartUndoStep(TranslateInContext("ripuptoolutils", "ripup"));
  }
  ~tRipupStep()
  {
    if (m_drawing)
      m_drawing->EndUndoStep(0);
  }
  tRipupStep(const tRipupStep&) = delete;
  tRipupStep& operator=(const tRipupStep&) = delete;

private:
  oDrawing* m_drawing;
};

// The signal the wire or via is a direct member of.
oSignal* ParentSignal(const oAny* object)
{
  oAny* parent = object ? object->GetParent() : nullptr;
  return parent ? parent->AsSignal() : nullptr;
}

// Whether the drawing of the object displays the layer; every layer counts
// as displayed outside a drawing.
bool IsLayerDisplayed(const oAny* object, int layer)
{
  oDrawing* drawing = object ? object->GetDrawing() : nullptr;
  if (!drawing)
    return true;
  const unsigned char entry = drawing->EditParameters().LayerAttributes().flags[layer & 0xFF];
  return (entry & DISPLAYED_BITS) == DISPLAYED_BITS;
}

bool SharesMask(const oAny* object, uint32_t mask)
{
  return mask == 0 || (object->GetFlags() & mask) != 0;
}

// Whether the object is still a direct member of the signal (a pointer
// comparison only: the object may be gone).
bool IsMemberOf(const oSignal* signal, const oAny* object)
{
  for (const oAny* child : signal->Children().ToVector())
    if (child == object)
      return true;
  return false;
}

template <class Function>
void ForEachContactOf(const oElement* element, Function function)
{
  const oPackage* package = element ? element->GetPlacedPackage() : nullptr;
  if (!package)
    return;
  for (oAny* child : package->Children().ToVector())
    if (oContact* contact = child ? child->AsContact() : nullptr)
      function(contact);
}
}  // namespace

oSignal* SignalOfObject(oAny* object)
{
  if (!object)
    return nullptr;
  if (oSignal* signal = object->AsSignal())
    return signal;
  return FindOwnerSignal(object);
}

void OptimizeSignalIf(oSignal* signal, bool optimize)
{
  if (!optimize || !signal)
    return;
  cBitSet layers;
  layers.IncludeRange(1, 255);
  signal->Optimize(layers);
}

bool RipupPolygon(oPolygon* polygon)
{
  if (!polygon)
    return false;
  polygon->RefreshView(tTransform::Identity(), nullptr);
  polygon->SetFill(nullptr);
  polygon->RefreshArea(tTransform::Identity());
  return true;
}

bool RipupWire(oWire* wire, bool optimize, bool force)
{
  oSignal* signal = ParentSignal(wire);
  if (!signal)
    return false;
  if (!force && signal->IsLocked())
    return false;
  tRipupStep step(signal);
  if (!wire->IsAirwire())
    WireRipup(*wire);
  OptimizeSignalIf(signal, optimize);
  return true;
}

bool RipupVia(oVia* via, bool optimize)
{
  oSignal* signal = ParentSignal(via);
  if (!signal || via->IsLocked())
    return false;
  tRipupStep step(signal);
  via->Ripup();
  OptimizeSignalIf(signal, optimize);
  return true;
}

bool RipupObject(oAny* object, bool optimize, bool force)
{
  if (!object)
    return false;
  oAny* parent = object->GetParent();
  if (parent && parent->AsPolygon() && RipupPolygon(parent->AsPolygon()))
    return true;
  if (oWire* wire = object->AsWire())
    if (RipupWire(wire, optimize, force))
      return true;
  if (oVia* via = object->AsVia())
    if (RipupVia(via, optimize))
      return true;
  return false;
}

bool RipupSignal(oSignal* signal, bool allSignals, uint32_t mask, bool polygonsOnly)
{
  if (!signal)
    return false;
  const QVector<oAny*> members = signal->Children().ToVector();
  if (polygonsOnly || !allSignals)
  {
    for (oAny* member : members)
      if (oPolygon* polygon = member ? member->AsPolygon() : nullptr)
        if (IsLayerDisplayed(signal, polygon->GetLayer()))
          RipupPolygon(polygon);
    if (polygonsOnly)
      return false;
  }
  if (!allSignals && !signal->HasContactRefs())
    return false;

  tOverrideCursorGuard busy(true);
  // The displayed copper layers with the airwires' layer, and the vias'
  // layer when it is displayed.
  cBitSet layers;
  for (int layer = LAYER_TOP; layer <= LAYER_BOTTOM; ++layer)
    if (IsLayerDisplayed(signal, layer))
      layers.Include(layer);
  if (IsLayerDisplayed(signal, LAYER_UNROUTED))
    layers.Include(LAYER_UNROUTED);
  if (IsLayerDisplayed(signal, LAYER_VIAS))
    layers.Include(LAYER_VIAS);

  bool changed = false;
  for (oAny* member : members)
  {
    oWire* wire = member ? member->AsWire() : nullptr;
    if (wire && layers.Contains(wire->GetLayer()) && SharesMask(wire, mask))
      changed = WireRipup(*wire) || changed;
  }
  if (layers.Contains(LAYER_VIAS))
    for (oAny* member : members)
    {
      oVia* via = member ? member->AsVia() : nullptr;
      if (via && SharesMask(via, mask))
        changed = via->Ripup() || changed;
    }
  return changed;
}

bool RipupSignalOfObject(oAny* object)
{
  oSignal* signal = SignalOfObject(object);
  if (!signal)
    return false;
  tRipupStep step(signal);
  // Only a signal that its board lists is ripped up.
  oAny* parent = signal->GetParent();
  if (oBoard* board = parent ? parent->AsBoard() : nullptr)
    for (oAny* member : board->Signals().ToVector())
      if (member == signal)
        RipupSignal(signal, false, 0, false);
  OptimizeSignalIf(signal, true);
  return true;
}

bool RipupConnectedCopper(oAny* object, bool sameLayer)
{
  oSignal* signal = SignalOfObject(object);
  if (!signal)
    return false;
  tRipupStep step(signal);
  // The routing that hangs at the object up to the contacts; on the same
  // layer it ends at vias too.
  QVector<oAny*> connected;
  signal->Graph().CollectRouteObjects(object, connected, sameLayer);
  int ripped = 0;
  for (oAny* member : connected)
    if (RipupObject(member, false, true))
      ++ripped;
  if (connected.isEmpty())
    return false;
  // One object alone leaves nothing to join.
  OptimizeSignalIf(signal, ripped > 1);
  return true;
}

bool RipupContactCopper(oContact* contact, bool optimize, bool sameLayer)
{
  oSignal* signal = contact ? contact->GetSignal() : nullptr;
  if (!signal)
    return false;
  QVector<oAny*> touching;
  signal->Graph().CollectConnected(contact, touching);
  bool any = false;
  for (oAny* object : touching)
  {
    // An earlier rip-up may have joined or removed the object: only what is
    // still a routed wire of the signal is taken.
    if (!IsMemberOf(signal, object))
      continue;
    oWire* wire = object->AsWire();
    if (wire && !wire->IsAirwire())
      any = RipupConnectedCopper(wire, sameLayer) || any;
  }
  if (any)
    OptimizeSignalIf(signal, optimize);
  return any;
}

bool RipupElementCopper(oElement* element, bool optimize)
{
  bool any = false;
  ForEachContactOf(element, [&](oContact* contact) { any = RipupContactCopper(contact, optimize, true) || any; });
  return any;
}

bool RipupConnectedCopperOfObjects(const QVector<oAny*>& objects, bool sameLayer)
{
  QVector<oAny*> toRipup;
  QSet<const oAny*> collected;
  QVector<oSignal*> touched;
  for (oAny* object : objects)
  {
    if (!object || collected.contains(object))
      continue;
    oSignal* signal = SignalOfObject(object);
    if (!signal)
      continue;
    QVector<oAny*> connected;
    signal->Graph().CollectRouteObjects(object, connected, sameLayer);
    for (oAny* member : connected)
      if (!collected.contains(member))
      {
        collected.insert(member);
        toRipup.append(member);
      }
    if (!touched.contains(signal))
      touched.append(signal);
  }
  bool any = false;
  for (oAny* object : toRipup)
    any = RipupObject(object, false, false) || any;
  if (any)
    for (oSignal* signal : touched)
      OptimizeSignalIf(signal, true);
  return any;
}

void CollectContactsBySignal(QSet<oSignal*>& signalSet, oElement* element,
                             QHash<oSignal*, QVector<oContact*>>& contactsBySignal)
{
  ForEachContactOf(element, [&](oContact* contact) {
    if (oSignal* signal = contact->GetSignal())
    {
      contactsBySignal[signal].append(contact);
      signalSet.insert(signal);
    }
  });
}

bool RipupBetweenElements(oElement* a, oElement* b)
{
  if (!a || !b)
    return false;
  tRipupStep step(a);
  QSet<oSignal*> signalSet;
  QHash<oSignal*, QVector<oContact*>> contactsOfA;
  QHash<oSignal*, QVector<oContact*>> contactsOfB;
  CollectContactsBySignal(signalSet, b, contactsOfB);
  CollectContactsBySignal(signalSet, a, contactsOfA);
  // The signals in the board's order, so that the changes are recorded in
  // the same order every time.
  QVector<oSignal*> ordered(signalSet.begin(), signalSet.end());
  std::sort(ordered.begin(), ordered.end(), [](const oSignal* x, const oSignal* y) {
    if (!x || !y)
      return x != nullptr && y == nullptr;
    return x->GetIndex() < y->GetIndex();
  });
  bool result = false;
  for (oSignal* signal : ordered)
  {
    if (!signal)
    {
      TalvoAssert(QStringLiteral("Signal"), QStringLiteral(__FILE__), __LINE__);
      continue;
    }
    // The objects on the paths between each pair of contacts, each once.
    QVector<oAny*> between;
    QSet<const oAny*> gathered;
    for (const oContact* contactB : contactsOfB.value(signal))
      for (const oContact* contactA : contactsOfA.value(signal))
        for (oAny* object : signal->Graph().CollectRouteObjectsBetween(contactB, contactA))
          if (!gathered.contains(object))
          {
            gathered.insert(object);
            between.append(object);
          }
    int ripped = 0;
    for (oAny* object : between)
      if (RipupObject(object, false, false))
        ++ripped;
    if (ripped > 0)
    {
      OptimizeSignalIf(signal, true);
      result = true;
    }
  }
  return result;
}
