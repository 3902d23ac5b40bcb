#include "d_fanout.h"

#include "cstools.h"
#include "displaydevice.h"
#include "editortables.h"
#include "messages.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_pad.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_via.h"
#include "o_wire.h"
#include "polygonengine.h"
#include "router.h"
#include "settings.h"
#include "talvoassert.h"
#include "texthelpers.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
QString Tr(const char* text)
{
  return TranslateInContext("d_fanout", text);
}

// The process-wide one-shot mode override (-1: unset).
int s_FanoutModeOverride = -1;

constexpr int MODE_DEVICE = 0;
constexpr int MODE_SIGNAL = 1;
constexpr int MODE_BGA = 2;
constexpr int PADS_LAYER = 17;
constexpr int VIAS_LAYER = 18;
constexpr int CODE_AUTO = 34;
// Layer numbers run 0 to 255.
constexpr int LAYER_NUMBERS = 256;
constexpr uint32_t ELEMENT_CATEGORY = 1;
// All four low display bits: the layer is displayed.
constexpr uint8_t DISPLAYED = 0x0F;
// Entries of the outline buffer.
constexpr int OUTLINE_ENTRIES = 4096;

bool IsContactOrVia(const oAny* object)
{
  return object->AsContact() || object->AsVia();
}

bool IsWire(const oAny* object)
{
  return object->AsWire() != nullptr;
}

// Whether the copper of the object on the layer, widened by the distance,
// holds the point (inside or on its border).
bool WidenedCopperHolds(oAny* object, tPoint point, int layer, int32_t distance)
{
  if (oWire* wire = object->AsWire())
  {
    if (wire->GetLayer() != layer)
      return false;
    return int64_t(wire->DistanceToPoint(point.x, point.y)) <= int64_t(wire->GetWidth() / 2) + distance;
  }
  std::unique_ptr<tMpafPolygon, void (*)(void*)> outline(NewMpafPolygon(OUTLINE_ENTRIES), free);
  if (!outline)
    return false;
  tMpafPolygon* end = nullptr;
  if (oVia* via = object->AsVia())
    end = via->AddViaOutline(outline.get(), distance, layer, 0);
  else if (oSmd* smd = object->AsSmd())
    end = smd->AddPadOutline(outline.get(), distance, layer, 0);
  else if (oPad* pad = object->AsPad())
    end = pad->AddPadOutline(outline.get(), distance, layer, 0);
  // An outline of fewer than three points never holds the point.
  if (!end || outline->count < 3)
    return false;
  return outline->ContainsPoint(tMpafPoint{point.x, point.y}, tMpafPolygon::ALL_CONTOURS, true);
}
}  // namespace

void SetFanoutModeOverride(const QString& text)
{
  if (text == QLatin1String("Fanout Device"))
    s_FanoutModeOverride = MODE_DEVICE;
  else if (text == QLatin1String("Fanout Signal"))
    s_FanoutModeOverride = MODE_SIGNAL;
  else
    s_FanoutModeOverride = -1;
}

int FanoutModeOverride()
{
  return s_FanoutModeOverride;
}

cCmdFanout::cCmdFanout(std::unique_ptr<iRouter> router) : m_Router(std::move(router)) {}

cCmdFanout::~cCmdFanout() = default;

int cCmdFanout::FanoutMode() const
{
  oDrawing* drawing = GetDrawing();
  return drawing ? drawing->EditParameters().RoutingOptions().fanoutMode : MODE_DEVICE;
}

void cCmdFanout::SetFanoutMode(int mode)
{
  if (oDrawing* drawing = GetDrawing())
    drawing->EditParameters().RoutingOptions().fanoutMode = mode;
}

void cCmdFanout::SetFanoutDirection(int direction)
{
  if (oDrawing* drawing = GetDrawing())
    drawing->EditParameters().RoutingOptions().fanoutViaPlacement = direction;
}

bool cCmdFanout::IsLayerDisplayed(int layer) const
{
  oDrawing* drawing = GetDrawing();
  if (!drawing || layer < 0 || layer >= LAYER_NUMBERS)
    return false;
  return (drawing->EditParameters().LayerAttributes().flags[layer] & DISPLAYED) == DISPLAYED;
}

// ---- the virtual operations ----

void cCmdFanout::Execute()
{
  FanoutPending();
}

int cCmdFanout::Begin()
{
  oDrawing* drawing = GetDrawing();
  if (!drawing || !drawing->GetBoard())
    return Error(Tr("The Fanout command can only be used in a board!"));
  if (!SetLayerSet(CopperLayers(), false))
    return Error(Tr("Can't activate Route layers!"));
  ShowFanoutGuidance();
  return 1;
}

int cCmdFanout::EndOfParameters()
{
  FanoutPending();
  return 1;
}

int cCmdFanout::WordParameter(const QString& text)
{
  static const std::pair<const char*, int> modes[] = {{"Device", MODE_DEVICE}, {"Signal", MODE_SIGNAL}};
  static const std::pair<const char*, int> directions[] = {{"Out", 0}, {"In", 1}, {"Alternate", 2}};
  for (const auto& mode : modes)
    if (text.compare(QLatin1String(mode.first), Qt::CaseInsensitive) == 0)
    {
      SetFanoutMode(mode.second);
      return 1;
    }
  for (const auto& direction : directions)
    if (text.compare(QLatin1String(direction.first), Qt::CaseInsensitive) == 0)
    {
      SetFanoutDirection(direction.second);
      return 1;
    }
  oDrawing* drawing = GetDrawing();
  oBoard* board = drawing ? drawing->GetBoard() : nullptr;
  const QString name = ToUpperAscii(text);
  switch (FanoutMode())
  {
    case MODE_DEVICE:
      m_PendingDevice = board ? board->FindElement(name) : nullptr;
      if (!m_PendingDevice)
        return Error(Tr("Device %1 not found").arg(text));
      return 1;
    case MODE_SIGNAL:
      m_PendingSignal = board ? board->FindSignal(name) : nullptr;
      if (!m_PendingSignal)
        return Error(Tr("Signal %1 not found").arg(text));
      return 1;
    default:
      return Error(Tr("Unknown argument %1 to fanout command").arg(text));
  }
}

int cCmdFanout::LeftClick(int32_t x, int32_t y, uint32_t)
{
  oDrawing* drawing = GetDrawing();
  if (drawing && drawing->GetEditedObject())
    drawing->GetEditedObject()->ClearFlagsRecursive(OBJ_PICK_MARKS);
  const int mode = s_FanoutModeOverride != -1 ? s_FanoutModeOverride : FanoutMode();
  if (mode == MODE_DEVICE)
  {
    oAny* object = PickObject(x, y, cBitSet(), cBitSet(), ELEMENT_CATEGORY, PROP_SELF, false);
    if (object && object->AsElement())
      FanoutDevices(object->AsElement());
  }
  else if (mode == MODE_SIGNAL)
  {
    oAny* object = FindFanoutSignalObject({x, y});
    if (oSignal* signal = object ? object->GetSignal() : nullptr)
      FanoutSignals(signal);
  }
  s_FanoutModeOverride = -1;
  return 1;
}

void cCmdFanout::Reset(bool keep, bool restart)
{
  if (!keep)
  {
    if (m_Router)
      m_Router->SetDesignChanged();
  }
  else if (restart)
    ShowFanoutGuidance();
}

void cCmdFanout::ParametersChanged()
{
  ShowFanoutGuidance();
  if (m_Router)
    m_Router->SetDesignChanged();
  if (FanoutMode() == MODE_BGA)
  {
    // AUTO bga runs next: its command code, the word and the end of the
    // line in front of the queue.
    if (Host())
    {
      cEventQueue& queue = Host()->Queue();
      queue.Add(cEvent(EV_END_OF_LINE), true);
      queue.Add(cEvent(EV_WORD, QStringLiteral("bga")), true);
      queue.Add(cEvent(CODE_AUTO), true);
    }
    SetFanoutMode(MODE_DEVICE);
  }
}

// ---- fanning out ----

void cCmdFanout::FanoutDevices(oElement* element)
{
  const QVector<oElement*> elements{element};
  if (!m_Router || !m_Router->FanoutDevice(elements, GetDrawing()))
    BeepIfEnabled();
}

void cCmdFanout::FanoutSignals(oSignal* signal)
{
  const QVector<oSignal*> signalList{signal};
  if (!m_Router || !m_Router->FanoutSignal(signalList, GetDrawing()))
    BeepIfEnabled();
}

void cCmdFanout::FanoutPending()
{
  if (m_PendingDevice)
    FanoutDevices(m_PendingDevice);
  else if (m_PendingSignal)
    FanoutSignals(m_PendingSignal);
  m_PendingDevice = nullptr;
  m_PendingSignal = nullptr;
}

void cCmdFanout::ShowFanoutGuidance()
{
  switch (FanoutMode())
  {
    case MODE_DEVICE:
      ShowUserGuidance(Tr("Left-Click on device to fanout the device's pins."));
      break;
    case MODE_SIGNAL:
      ShowUserGuidance(Tr("Left-Click on airwire, wire, pad, or via to fanout the signal's pins."));
      break;
    default:
      break;
  }
}

// ---- finding what a click means ----

oAny* cCmdFanout::FindFanoutSignalObject(tPoint point)
{
  oDrawing* drawing = GetDrawing();
  if (!drawing)
    return nullptr;
  const int current = drawing->EditParameters().GetLayer();
  cBitSet others;
  for (int layer = 1; layer <= 16; ++layer)
    if (layer != current && IsLayerDisplayed(layer))
      others += layer;
  cBitSet here(current);
  cBitSet herePadsVias = here;
  herePadsVias += PADS_LAYER;
  herePadsVias += VIAS_LAYER;
  cBitSet othersPadsVias = others;
  othersPadsVias += PADS_LAYER;
  othersPadsVias += VIAS_LAYER;

  if (oAny* object = FindFanoutCandidate(point, herePadsVias, IsContactOrVia))
    return object;
  if (oAny* object = FindFanoutCandidate(point, here, IsWire))
    return object;
  if (oAny* object = FindNearestAirwireAt(point))
    return object;
  if (oAny* object = FindFanoutCandidate(point, othersPadsVias, IsContactOrVia))
    return object;
  return FindFanoutCandidate(point, others, IsWire);
}

oAny* cCmdFanout::FindFanoutCandidate(tPoint point, const cBitSet& layers, tKindTest kind)
{
  oDrawing* drawing = GetDrawing();
  if (!drawing)
    return nullptr;
  QVector<oAny*> found;
  drawing->FindObjectsAt(point.x, point.y, layers, found);
  for (oAny* object : found)
    if (object && MatchesFanoutCandidate(object, point, layers, kind))
      return object;
  return nullptr;
}

bool cCmdFanout::MatchesFanoutCandidate(oAny* object, tPoint point, const cBitSet& layers, tKindTest kind)
{
  if (!object->GetSignal() || !kind(object))
    return false;
  for (int layer = 1; layer < LAYER_NUMBERS; ++layer)
  {
    if (!layers.Contains(layer) || layer == PADS_LAYER || layer == VIAS_LAYER || !IsLayerDisplayed(layer))
      continue;
    if (HitsObjectOnLayer(object, point, layer))
      return true;
  }
  return false;
}

bool cCmdFanout::HitsObjectOnLayer(oAny* object, tPoint point, int layer)
{
  if (!object)
    return false;
  if (!object->GetSignal())
    TalvoAssert(QStringLiteral("Obj->Signal()"), QStringLiteral(__FILE__), __LINE__);
  const cDisplayDevice* device = Host() ? Host()->ScreenDevice() : nullptr;
  const int32_t widening = device ? device->ToDrawingDistanceX(HIT_PIXELS) : 0;
  return WidenedCopperHolds(object, point, layer, widening);
}

oAny* cCmdFanout::FindNearestAirwireAt(tPoint point)
{
  oDrawing* drawing = GetDrawing();
  oBoard* board = drawing ? drawing->GetBoard() : nullptr;
  if (!board)
    return nullptr;
  const cDisplayDevice* device = Host() ? Host()->ScreenDevice() : nullptr;
  const int32_t tolerance = device ? device->ToDrawingDistanceX(AIRWIRE_PIXELS) : 0;
  std::vector<std::pair<int32_t, oWire*>> candidates;
  for (oSignal* signal : board->Signals().Items())
  {
    if (!signal || signal->AirwiresHidden())
      continue;
    oWire* airwire = signal->FindNearestAirwire(point.x, point.y);
    if (!airwire)
      continue;
    const int32_t distance = airwire->DistanceToPoint(point.x, point.y);
    if (distance <= tolerance)
      candidates.emplace_back(distance, airwire);
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return candidates.empty() ? nullptr : candidates.front().second;
}
