#include "signalsplit.h"

#include "dfvias.h"
#include "o_drawin.h"
#include "o_signal.h"
#include "o_via.h"
#include "o_wire.h"
#include "objlist.h"

bool ContactSetContains(const tContactSet& set, const oElement* element, const QString& name)
{
  return set.contains(element, name);
}

bool& SignalSplitSuppressed()
{
  static bool suppressed = false;
  return suppressed;
}

void MoveIntoContainer(oAny* object, oAny* target, bool keepOldParent)
{
  if (!object || !target || object->GetParent() == target)
    return;
  if (oDrawing* drawing = object->GetDrawing())
  {
    drawing->MoveObject(object, target, keepOldParent);
    return;
  }
  oAny* former = object->GetParent();
  if (former)
    former->Take(object);
  object->SetParent(target);
  target->AddChild(object, nullptr);
  if (former && !keepOldParent && former->Empty() && former->GetParent())
    former->GetParent()->RemoveChild(former, true);
}

bool tSplitPointList::Contains(int32_t x, int32_t y, uint8_t span) const
{
  for (int i = m_points.size() - 1; i >= 0; --i)
  {
    const tSplitPoint& point = m_points[i];
    if (point.x == x && point.y == y && LayerSpanOverlap(point.span, span) > 0)
      return true;
  }
  return false;
}

bool cSignalSplitter::Classify(oAny* object, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t span,
                               bool phase)
{
  uint32_t& marks = m_marks[object];
  if (marks & DECIDED)
    return false;
  const bool single = x1 == x2 && y1 == y2;
  const bool stay1 = m_stay.Contains(x1, y1, span);
  const bool move1 = !stay1 && m_move.Contains(x1, y1, span);
  bool stay2 = false;
  bool move2 = false;
  if (stay1 && single)
    move2 = m_move.Contains(x2, y2, span);
  else
  {
    stay2 = m_stay.Contains(x2, y2, span);
    if (!stay2 && !(move1 && single))
      move2 = m_move.Contains(x2, y2, span);
  }
  const bool open1 = !stay1 && !move1;
  const bool open2 = !stay2 && !move2;

  marks |= DECIDED;
  if (stay1 && stay2)
    return false;
  if (move1 && move2)
  {
    marks |= FOLLOWS;
    return false;
  }
  if ((stay1 && move2) || (move1 && stay2))
  {
    marks |= FOLLOWS | JOINS;
    return false;
  }
  if ((stay1 && open2) || (stay2 && open1))
  {
    if (open2)
      m_stay.Add(x2, y2, span);
    else
      m_stay.Add(x1, y1, span);
    return true;
  }
  if ((move1 && open2) || (move2 && open1))
  {
    if (!phase)
    {
      marks &= ~uint32_t(DECIDED);
      return false;
    }
    marks |= FOLLOWS;
    if (open2)
      m_move.Add(x2, y2, span);
    else
      m_move.Add(x1, y1, span);
    return true;
  }
  marks &= ~uint32_t(DECIDED);
  return false;
}

bool cSignalSplitter::VisitAll(oSignal* source, bool phase)
{
  bool added = false;
  for (oAny* child : source->Children().ToVector())
  {
    if (!child)
      continue;
    if (oWire* wire = child->AsWire())
    {
      const int layer = wire->GetLayer();
      if (layer < 1 || layer > 16)
        continue;
      if (Classify(wire, wire->X1(), wire->Y1(), wire->X2(), wire->Y2(), LayerSpanOf(layer), phase))
        added = true;
    }
    else if (oVia* via = child->AsVia())
    {
      if (Classify(via, via->X(), via->Y(), via->X(), via->Y(), via->Span(), phase))
        added = true;
    }
  }
  return added;
}

void cSignalSplitter::Run(oSignal* source, oSignal* target, const tSplitPointList& stay,
                          const tSplitPointList& move)
{
  if (!source)
    return;
  m_stay = stay;
  m_move = move;
  m_marks.clear();
  while (VisitAll(source, false))
  {
  }
  while (VisitAll(source, true))
  {
  }
  for (oAny* child : source->Children().ToVector())
  {
    if (!child || !(m_marks.value(child) & FOLLOWS))
      continue;
    if (!target || (m_marks.value(child) & JOINS))
    {
      child->RefreshView(tTransform::Identity(), nullptr);
      source->RemoveChild(child, true);
    }
    else
      MoveIntoContainer(child, target, true);
  }
  m_marks.clear();
}
