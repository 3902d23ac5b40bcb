// Vias where a wire of a signal meets the signal's copper on other layers.

#include "o_signal.h"

#include "cstools.h"
#include "dfvias.h"
#include "messages.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_grid.h"
#include "o_smd.h"
#include "o_via.h"
#include "o_wire.h"
#include "settings.h"
#include "units.h"

namespace
{
constexpr int SEARCH_UNLIMITED = 99;

const cBitSet& AllCopperLayers()
{
  static const cBitSet layers{1, cBitSet::BSR, 16, cBitSet::BSE};
  return layers;
}

bool LayerInUse(const cEditParameters* parameters, int layer)
{
  return parameters && (const_cast<cEditParameters*>(parameters)->LayerAttributes().flags[layer] & 0x0F) != 0;
}

// A via inside an SMD needs the design rules' consent (a micro via, at most
// two layers in use, not the through span, micro-via drill below the drill
// minimum); without design rules no such via is allowed.
bool IsMicroViaAllowed(const oSignal&, uint8_t)
{
  return false;
}

// Whether any signal of the board has a wire through the point or a via at
// it on one of the layers.
bool OtherCopperAt(const oBoard& board, int32_t x, int32_t y, const cBitSet& layers)
{
  for (const oSignal* signal : board.Signals().Items())
    for (oAny* child : signal->Children().ToVector())
    {
      if (const oVia* via = child->AsVia())
      {
        if (via->X() != x || via->Y() != y)
          continue;
        for (int layer = SpanFirstLayer(via->Span()); layer <= SpanLastLayer(via->Span()); ++layer)
          if (layers.Contains(layer))
            return true;
      }
      else if (const oWire* wire = child->AsWire())
      {
        if (layers.Contains(wire->GetLayer()) && wire->DistanceToPoint(x, y) == 0)
          return true;
      }
    }
  return false;
}
}  // namespace

bool oSignal::ViaSpanAt(int32_t x, int32_t y, int layer, uint8_t& oldSpan, uint8_t& newSpan, bool& inSmd,
                        bool report, bool full)
{
  oldSpan = INVALID_VIA_SPAN;
  newSpan = INVALID_VIA_SPAN;
  inSmd = false;
  if (layer < 1 || layer > 16)
    return false;
  // A pad joins every layer.
  if (FindContactAt(x, y, cBitSet(17)))
    return true;

  const cEditParameters* parameters = GetEditParameters();
  uint8_t table[17];
  for (uint8_t& entry : table)
    entry = INVALID_VIA_SPAN;
  cBitSet wireLayers;
  bool reached = false;
  bool found = false;

  for (oAny* child : Children().ToVector())
  {
    const oWire* wire = child->AsWire();
    const int onLayer = wire ? wire->GetLayer() : 0;
    if (!wire || onLayer < 1 || onLayer > 16 || !LayerInUse(parameters, onLayer) || wire->DistanceToPoint(x, y) != 0)
      continue;
    if (onLayer == layer)
    {
      if (!full)
        return true;
      if (wireLayers.Contains(layer))
      {
        reached = true;
        continue;
      }
    }
    table[onLayer] = LayerSpanOf(onLayer);
    wireLayers.Include(onLayer);
    found = true;
  }

  for (oAny* child : Children().ToVector())
  {
    const oVia* via = child->AsVia();
    if (!via || via->X() != x || via->Y() != y)
      continue;
    const uint8_t span = via->Span();
    if (SpanContains(span, layer))
    {
      if (!full)
        return true;
      reached = true;
    }
    for (int covered = SpanFirstLayer(span); covered <= SpanLastLayer(span) && covered <= 16; ++covered)
      table[covered] = span;
    found = true;
  }

  bool smdOn[17] = {};
  for (int smdLayer : {1, 16})
  {
    const oContact* contact = FindContactAt(x, y, cBitSet(smdLayer));
    const oSmd* smd = contact ? contact->AsSmd() : nullptr;
    if (!smd || smd->GetLayer() != smdLayer)
      continue;
    smdOn[smdLayer] = true;
    wireLayers.Include(smdLayer);
    table[smdLayer] = LayerSpanOf(smdLayer);
    if (smdLayer == layer)
    {
      if (!full)
        return true;
      reached = true;
    }
    found = true;
  }

  if (!reached && !found)
    return true;

  bool directionFound = false;
  if (!reached)
  {
    const oBoard* board = GetParent() ? GetParent()->AsBoard() : nullptr;
    const tViaTypeTable* viaTypes = parameters ? &const_cast<cEditParameters*>(parameters)->ViaTypeTable() : nullptr;
    int best = SEARCH_UNLIMITED;
    for (int direction : {1, -1})
    {
      int d = layer + direction;
      while (d >= 1 && d <= 16 && !IsValidLayerSpan(table[d]))
        d += direction;
      if (d < 1 || d > 16)
        continue;
      directionFound = true;
      const int far = direction > 0 ? SpanLastLayer(table[d]) : SpanFirstLayer(table[d]);
      for (int variant = 0; viaTypes; ++variant)
      {
        const uint8_t span = LookupViaSpan(*viaTypes, layer, far, variant);
        if (!IsValidLayerSpan(span))
          break;
        const int end = direction > 0 ? SpanLastLayer(span) : SpanFirstLayer(span);
        if (IsValidLayerSpan(table[end]) &&
            (direction > 0 ? SpanLastLayer(table[end]) : SpanFirstLayer(table[end])) != end)
          continue;
        cBitSet empty;
        int n = 0;
        for (int covered = SpanFirstLayer(span); covered <= SpanLastLayer(span); ++covered)
          if (!IsValidLayerSpan(table[covered]))
          {
            empty.Include(covered);
            ++n;
          }
        empty.Exclude(layer);
        const bool smd = (smdOn[1] && SpanFirstLayer(span) == 1) || (smdOn[16] && SpanLastLayer(span) == 16);
        if (n >= best)
          continue;
        if (smd && !IsMicroViaAllowed(*this, span))
          continue;
        if (n != 0 && board)
        {
          if (OtherCopperAt(*board, x, y, empty))
            continue;
          if ((empty.Contains(1) || empty.Contains(16)) && board->FindContactAt(tPoint{x, y}, empty))
            continue;
        }
        newSpan = span;
        inSmd = smd;
        best = n;
      }
    }
  }

  const bool chosen = IsValidLayerSpan(newSpan);
  if (report && directionFound && !chosen)
  {
    cEditParameters* editParameters = GetEditParameters();
    const QString xText = editParameters ? editParameters->SnapGrid().FormatValue(x) : QString::number(x);
    const QString yText = editParameters ? editParameters->SnapGrid().FormatValue(y) : QString::number(y);
    ShowError(TranslateInContext("oSignal", "Can't set via to layer '%1' at (%2 %3)").arg(layer).arg(xText, yText));
  }
  if (chosen || !full)
  {
    oldSpan = newSpan;
    return chosen;
  }
  const uint8_t here = table[layer];
  if (IsValidLayerSpan(here) && SpanFirstLayer(here) != SpanLastLayer(here))
  {
    int withWires = 0;
    for (int covered = SpanFirstLayer(here); covered <= SpanLastLayer(here); ++covered)
      if (wireLayers.Contains(covered))
        ++withWires;
    if (withWires < 2)
    {
      oldSpan = here;
      return true;
    }
  }
  return false;
}

oVia* oSignal::PlaceVia(int32_t x, int32_t y, uint8_t oldSpan, uint8_t newSpan, bool inSmd, int32_t drill)
{
  if (IsValidLayerSpan(oldSpan))
  {
    for (oAny* child : Children().ToVector())
    {
      oVia* via = child->AsVia();
      if (!via || via->X() != x || via->Y() != y || LayerSpanOverlap(via->Span(), oldSpan) == 0)
        continue;
      via->RefreshView(tTransform::Identity(), nullptr);
      RemoveChild(via, true);
    }
  }
  if (!IsValidLayerSpan(newSpan))
    return nullptr;

  cEditParameters* parameters = GetEditParameters();
  const int32_t diameter = parameters ? std::max(0, parameters->ViaDiameters().GetValue(0)) : 0;
  // The micro-via drill comes with the design rules; an in-pad via is only
  // chosen when they allow it.
  int32_t viaDrill = drill;
  if (inSmd || viaDrill == 0)
    viaDrill = parameters ? std::max(0, parameters->ViaDrills().GetValue(0)) : 0;
  const int shape = parameters ? parameters->GetViaShape() : 0;
  oVia* via = new oVia(this);
  via->SetProperties(x, y, diameter, viaDrill, shape, newSpan, false);
  InsertObject(via, nullptr);
  via->RefreshArea(tTransform::Identity(), nullptr);
  SplitWiresAt(AllCopperLayers(), x, y, 0);
  return via;
}

void oSignal::ChildChanged(oAny* child)
{
  oWire* wire = child ? child->AsWire() : nullptr;
  if (!wire || wire->GetParent() != this)
    return;
  const int layer = wire->GetLayer();
  if (layer < 1 || layer > 16)
    return;
  // The net class drill comes with the design rules; until then the current
  // via drill is used.
  const int32_t drill = 0;
  const tPoint ends[2] = {wire->GetEndPoint(0), wire->GetEndPoint(1)};
  for (const tPoint& end : ends)
  {
    uint8_t oldSpan = INVALID_VIA_SPAN;
    uint8_t newSpan = INVALID_VIA_SPAN;
    bool inSmd = false;
    if (ViaSpanAt(end.x, end.y, layer, oldSpan, newSpan, inSmd, false, true))
      PlaceVia(end.x, end.y, oldSpan, newSpan, inSmd, drill);
  }
  Optimize(cBitSet{1, cBitSet::BSR, 16, 19, cBitSet::BSE});
}
