// Wire optimisation in structured containers: joining wire pieces, splitting
// wires at a point, replacing runs of wires by bend segments.
#include "wireoptimize.h"

#include "overlaplist.h"

#include "o_any.h"
#include "o_basegroup.h"
#include "o_drawin.h"
#include "o_multip.h"
#include "o_wire.h"
#include "objlist.h"
#include "scriptchain.h"
#include "talvorc.h"
#include "wireedit.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
int32_t g_Deferral = 0;

const QString kOptimizingKey = QStringLiteral("Option.Optimizing");

// Runs the change as one undoable change of the object in its drawing, or at
// once outside a drawing.
void ModifyWire(oAny* object, const std::function<void()>& action)
{
  if (oDrawing* drawing = object->GetDrawing())
    drawing->ModifyWithUndo(object, action);
  else
    action();
}

int Sign(int64_t value)
{
  return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

bool SameEnds(const oWire& a, const oWire& b)
{
  return (a.X1() == b.X1() && a.Y1() == b.Y1() && a.X2() == b.X2() && a.Y2() == b.Y2()) ||
         (a.X1() == b.X2() && a.Y1() == b.Y2() && a.X2() == b.X1() && a.Y2() == b.Y1());
}

bool HasEndAt(const oWire& wire, int32_t x, int32_t y)
{
  return (wire.X1() == x && wire.Y1() == y) || (wire.X2() == x && wire.Y2() == y);
}

// Whether the signal holding the wire has another airwire with an end at the
// point.
bool SignalHasAirwireAt(oAny* signal, const oWire* except, int32_t x, int32_t y)
{
  for (cObjListBase* list : signal->GetChildLists())
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(*list); it.Current(); it.Next())
    {
      const oWire* wire = it.Current()->AsWire();
      if (wire && wire != except && wire->IsAirwire() && HasEndAt(*wire, x, y))
        return true;
    }
  }
  return false;
}

// The persistent groups the object belongs to (a copy: the set changes while
// copies join them).
QVector<oBaseGroup*> GroupsOf(const oAny* object)
{
  QVector<oBaseGroup*> groups;
  for (oBaseGroup* group : object->GetGroupRefs())
    groups.append(group);
  return groups;
}
}  // namespace

// ---- Deferral word ----

int32_t& WireOptimizeDeferral()
{
  return g_Deferral;
}

cWireOptimizeDeferral::cWireOptimizeDeferral(int32_t value) : m_previous(g_Deferral)
{
  g_Deferral = value;
}

cWireOptimizeDeferral::~cWireOptimizeDeferral()
{
  g_Deferral = m_previous;
}

bool EndWireOptimizeDeferral()
{
  const int32_t word = g_Deferral;
  g_Deferral = 0;
  return word > 0;
}

bool WireJoiningSetting()
{
  return cTalvoRc::Instance().GetInt(kOptimizingKey, 1, true) != 0;
}

// ---- End-point index ----

cOptimizePointIndex::cOptimizePointIndex() : m_table(new cOverlapList) {}

cOptimizePointIndex::~cOptimizePointIndex() = default;

void cOptimizePointIndex::Add(int32_t x, int32_t y, int layer, oAny* object)
{
  if (object && object->AsWire())
    m_table->AddEntry(x, y, layer, object);
  else
    m_table->MarkEntries(x, y, cBitSet(layer));
}

void cOptimizePointIndex::Mark(int32_t x, int32_t y, const cBitSet& layers)
{
  m_table->MarkEntries(x, y, layers);
}

int cOptimizePointIndex::Count() const
{
  return m_table->CountEntries();
}

void cOptimizePointIndex::JoinPairs(const tJoinCallback& callback)
{
  m_table->JoinWires(callback);
}

// ---- Join rule ----

oWire* JoinWirePair(oAny* first, oAny* second)
{
  oWire* left = first ? first->AsWire() : nullptr;
  oWire* right = second ? second->AsWire() : nullptr;
  if (!left || !right || left == right)
    return nullptr;

  // 1. Wires that never join.
  if (left->GetStyle() != right->GetStyle() || left->GetLayer() != right->GetLayer() || left->IsCurved() ||
      right->IsCurved() || left->GetCap() != right->GetCap())
    return nullptr;
  if (left->IsAirwire() && !right->IsAirwire())
    return nullptr;
  if (left->IsAirwire() && (left->IsZeroLength() || right->IsZeroLength()))
    return nullptr;
  if (left->AsSpline() || right->AsSpline())
    return nullptr;

  // 2. Exact duplicates: the wider one stays.
  if (SameEnds(*left, *right))
  {
    oWire* survivor = right->GetWidth() > left->GetWidth() ? right : left;
    oWire* dropped = survivor == left ? right : left;
    dropped->RefreshView(tTransform::Identity(), nullptr);
    if (oAny* parent = dropped->GetParent())
      parent->RemoveChild(dropped, false);
    survivor->RefreshArea(tTransform::Identity());
    return survivor;
  }

  // 3.
  if (left->GetWidth() != right->GetWidth())
    return nullptr;

  // 4. L is not shorter than R in either direction.
  auto extentX = [](const oWire* w) { return std::llabs(int64_t(w->X2()) - w->X1()); };
  auto extentY = [](const oWire* w) { return std::llabs(int64_t(w->Y2()) - w->Y1()); };
  if (extentX(left) < extentX(right) || extentY(left) < extentY(right))
    std::swap(left, right);

  // 5. On one line.
  const double ldx = double(left->X2()) - left->X1();
  const double ldy = double(left->Y2()) - left->Y1();
  const double rdx = double(right->X2()) - right->X1();
  const double rdy = double(right->Y2()) - right->Y1();
  if (!left->IsAirwire() && rdy * ldx != rdx * ldy)
    return nullptr;

  // 6.
  left->RefreshView(tTransform::Identity(), nullptr);
  right->RefreshView(tTransform::Identity(), nullptr);

  // 7. The joint and the end of L that moves.
  const tPoint ls = left->GetEndPoint(0);
  const tPoint le = left->GetEndPoint(1);
  const tPoint rs = right->GetEndPoint(0);
  const tPoint re = right->GetEndPoint(1);
  int movedEnd;        // 0 start, 1 end of L
  tPoint joint;        // where the two met
  tPoint target;       // where L's end goes (R's far end)
  int rightFarEnd;     // which end of R that is
  if (rs == ls)
  {
    movedEnd = 0, joint = ls, target = re, rightFarEnd = 1;
  }
  else if (re == ls)
  {
    movedEnd = 0, joint = ls, target = rs, rightFarEnd = 0;
  }
  else if (rs == le)
  {
    movedEnd = 1, joint = le, target = re, rightFarEnd = 1;
  }
  else if (re == le)
  {
    movedEnd = 1, joint = le, target = rs, rightFarEnd = 0;
  }
  else
  {
    left->RefreshArea(tTransform::Identity());
    right->RefreshArea(tTransform::Identity());
    return nullptr;
  }
  const tPoint leftOther = movedEnd == 0 ? le : ls;  // before the move

  ModifyWire(left, [left, movedEnd, target] {
    if (movedEnd == 0)
      left->SetPoints(target.x, target.y, left->X2(), left->Y2());
    else
      left->SetPoints(left->X1(), left->Y1(), target.x, target.y);
  });

  // 8. Selection marks follow the end that L now reaches.
  const uint32_t rightFlags = right->GetFlags();
  const bool rightStart = (rightFlags & 0x1) != 0;
  const bool rightEnd = (rightFlags & 0x2) != 0;
  if ((rightFlags & 0xF) && rightStart != rightEnd)
  {
    const uint32_t leftMark = movedEnd == 0 ? 0x1 : 0x2;
    const bool set = rightFarEnd == 0 ? rightStart : rightEnd;
    if (set)
      left->SetFlags(leftMark);
    else
      left->ClearFlags(leftMark);
  }

  // 9.
  left->ClearFlags(0x1F0);
  if (left->HasFlags(OBJ_UNSELECT_MASK))
    left->MarkForSelection(0, 0, 0, cBitSet(), true);
  if (oAny* parent = left->GetParent())
    parent->ClearFlagsRecursive(OBJ_PICK_MARKS);
  left->RefreshArea(tTransform::Identity());

  // 10. Is R absorbed, or did it lie along L?
  bool absorbed = left->IsAirwire();
  if (!absorbed)
  {
    const tPoint rightOther = rightFarEnd == 0 ? rs : re;
    const int64_t lx = int64_t(leftOther.x) - joint.x, ly = int64_t(leftOther.y) - joint.y;
    const int64_t rx = int64_t(rightOther.x) - joint.x, ry = int64_t(rightOther.y) - joint.y;
    absorbed = Sign(lx) != Sign(rx) || Sign(ly) != Sign(ry);
  }
  if (!absorbed)
  {
    right->RefreshArea(tTransform::Identity());
    return nullptr;
  }

  // 11. R goes: inside a board signal that keeps an airwire at the joint it
  // becomes an airwire itself, otherwise its parent removes it.
  oAny* rightParent = right->GetParent();
  if (rightParent && rightParent->AsSignal() && !right->IsAirwire() &&
      SignalHasAirwireAt(rightParent, right, joint.x, joint.y))
    WireConvertToAirwire(*right);
  else if (rightParent)
    rightParent->RemoveChild(right, false);
  return left;
}

// ---- Optimize ----

void OptimizeStructuredWires(oStructured& container, const cBitSet& layers,
                             const std::function<void(cOptimizePointIndex&, const cBitSet&)>& addPoints)
{
  if (g_Deferral != 0)
  {
    g_Deferral = 1;
    return;
  }
  if (container.Empty())
    return;

  if (WireJoiningSetting())
  {
    cOptimizePointIndex index;
    cBitSet joinLayers = layers;
    joinLayers.Remove(LAYER_UNROUTED);
    // Entries go to the front of their bucket: entered from the last wire
    // to the first, the container's first wires are offered first.
    const QVector<oAny*> children = container.Children().ToVector();
    for (int i = children.size() - 1; i >= 0; --i)
    {
      oWire* wire = children[i] ? children[i]->AsWire() : nullptr;
      if (!wire || !joinLayers.Contains(wire->GetLayer()) || wire->IsLocked())
        continue;
      index.Add(wire->X2(), wire->Y2(), wire->GetLayer(), wire);
      index.Add(wire->X1(), wire->Y1(), wire->GetLayer(), wire);
    }
    if (addPoints)
      addPoints(index, joinLayers);
    else
      container.AddOptimizePoints(index, joinLayers);
    index.JoinPairs(JoinWirePair);
  }

  // Degenerate wires go whatever the setting; the container stays.
  cObjListIterator<oAny*> it;
  for (it.Begin(container.Children()); it.Current(); it.Next())
  {
    oWire* wire = it.Current()->AsWire();
    if (wire && wire->Empty() && !wire->AsSpline())
      container.RemoveChild(wire, true);
  }
}

// ---- Splitting ----

oWire* NextWireAfter(const oStructured& container, const oWire* wire)
{
  bool found = false;
  cObjListIterator<oAny*> it;
  for (it.Begin(container.Children()); it.Current(); it.Next())
  {
    if (found)
    {
      if (oWire* next = it.Current()->AsWire())
        return next;
    }
    else if (it.Current() == wire)
    {
      found = true;
    }
  }
  return nullptr;
}

void SplitStructuredWiresAt(oStructured& container, const cBitSet& layers, int32_t x, int32_t y, int32_t distance)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(container.Children()); it.Current(); it.Next())
  {
    oWire* wire = it.Current()->AsWire();
    if (!wire || !layers.Contains(wire->GetLayer()) || HasEndAt(*wire, x, y))
      continue;
    if (wire->DistanceToPoint(x, y) > distance)
      continue;
    double cx = 0, cy = 0, radius = 0;
    const bool curved = wire->IsCurved() && !wire->IsZeroLength();
    if (curved)
    {
      const auto near = [x, y](int32_t px, int32_t py) {
        return int64_t(std::hypot(double(px) - x, double(py) - y)) < 5;
      };
      if (near(wire->X1(), wire->Y1()) || near(wire->X2(), wire->Y2()))
        continue;
      wire->GetArcCenter(cx, cy, radius);
    }
    const int32_t icx = int32_t(RoundHalfAway(cx));
    const int32_t icy = int32_t(RoundHalfAway(cy));
    const int direction = wire->IsCounterClockwise() ? 1 : 0;
    const bool roundCap = wire->GetCap() == WIRE_CAP_ROUND;

    oWire* piece = static_cast<oWire*>(wire->Duplicate());
    if (curved)
      piece->SetArcByCenter(x, y, wire->X2(), wire->Y2(), icx, icy, wire->GetWidth(), wire->GetLayer(),
                            wire->GetStyle(), direction, roundCap);
    else
    {
      const int cap = wire->GetCap();
      piece->Set(x, y, wire->X2(), wire->Y2(), wire->GetWidth(), wire->GetLayer(), wire->GetStyle());
      piece->SetCap(cap);
    }
    container.InsertObject(piece, NextWireAfter(container, wire));
    piece->RefreshArea(tTransform::Identity());

    ModifyWire(wire, [=] {
      if (curved)
        wire->SetArcByCenter(wire->X1(), wire->Y1(), x, y, icx, icy, wire->GetWidth(), wire->GetLayer(),
                             wire->GetStyle(), direction, roundCap);
      else
        wire->SetPoints(wire->X1(), wire->Y1(), x, y);
    });
  }
}

// ---- Bends ----

oWire* ReplaceStructuredWires(oStructured& container, const QVector<oWire*>& wires, iBendSegments& bend,
                              bool reverse)
{
  if (wires.isEmpty() || wires.first()->GetParent() != &container)
    return nullptr;
  oWire* segment = bend.FirstSegment();
  if (!segment)
    return nullptr;

  const oWire* last = wires.last();
  const bool reversing = reverse && (segment->X1() != last->X1() || segment->Y1() != last->Y1());

  oAny* insertionPoint = wires.first();
  const QVector<oBaseGroup*> groups = GroupsOf(insertionPoint);
  oWire* lastCopy = nullptr;
  for (; segment; segment = bend.NextSegment())
  {
    if (segment->Empty())
      continue;
    oWire* copy = static_cast<oWire*>(segment->Duplicate());
    if (reversing)
      copy->Reverse();
    container.InsertObject(copy, insertionPoint);
    for (oBaseGroup* group : groups)
      group->InsertMemberUndoable(copy);
    if (reversing)
      insertionPoint = copy;
    lastCopy = copy;
  }

  for (oWire* wire : wires)
    container.RemoveChild(wire, false);
  return lastCopy;
}

oWire* ReplaceStructuredWires(oStructured& container, oWire* wire, iBendSegments& bend, bool reverse)
{
  if (!wire)
    return nullptr;
  return ReplaceStructuredWires(container, QVector<oWire*>{wire}, bend, reverse);
}

bool AddBendWires(oBounded& container, iBendSegments& bend)
{
  // The setting switches joining off only while scripts run.
  bool joining = WireJoiningSetting();
  if (!joining)
  {
    const tRunningScript* script = GetRunningScriptChain();
    joining = !script || (!script->file && !script->outer);
  }

  const oWire* bendWire = bend.BendWire();
  cBitSet layer;
  if (bendWire)
    layer.Add(bendWire->GetLayer());
  if (joining && bendWire)
    SplitStructuredWiresAt(container, layer, bendWire->X1(), bendWire->Y1(), 0);

  for (oWire* segment = bend.FirstSegment(); segment; segment = bend.NextSegment())
  {
    oAny* copy = segment->Duplicate();
    container.InsertObject(copy, nullptr);
    copy->RefreshArea(tTransform::Identity());
  }

  if (joining && bendWire)
  {
    SplitStructuredWiresAt(container, layer, bendWire->X2(), bendWire->Y2(), 0);
    container.Optimize(layer);
  }
  return true;
}
