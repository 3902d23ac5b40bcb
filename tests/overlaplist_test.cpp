// The overlap list: the point table, the groups of a board signal and of a
// schematic segment, and the group helpers.

#include "overlaplist.h"

#include "messages.h"
#include "o_board.h"
#include "o_contactref.h"
#include "o_drawin.h"
#include "o_junction.h"
#include "o_pad.h"
#include "o_segment.h"
#include "o_signal.h"
#include "o_via.h"
#include "o_wire.h"
#include "support/drawingtext.h"
#include "support/messagerecorder.h"
#include "support/signalboard.h"
#include "support/undofixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t MM = 320000;
const cBitSet CopperAndUnrouted{1, cBitSet::BSR, 16, 19, cBitSet::BSE};

// A board with one element U1 at the origin: through-hole pads "1" at (0, 0)
// and "2" at (10, 0), SMDs "T" (top) and "B" (bottom) both at (20, 0); the
// signal S holds the given children.
QString BoardText(const QString& signalChildren)
{
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
             "<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
             "<talvo version=\"9.5.1\">\n"
             "<drawing>\n"
             "<layers>\n"
             "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"2\" name=\"Route2\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"16\" name=\"Bottom\" color=\"1\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"17\" name=\"Pads\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"18\" name=\"Vias\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"19\" name=\"Unrouted\" color=\"6\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "</layers>\n"
             "<board>\n"
             "<libraries>\n<library name=\"l\">\n<packages>\n<package name=\"P\">\n"
             "<pad name=\"1\" x=\"0\" y=\"0\" drill=\"0.8\"/>\n"
             "<pad name=\"2\" x=\"10\" y=\"0\" drill=\"0.8\"/>\n"
             "<smd name=\"T\" x=\"20\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
             "<smd name=\"B\" x=\"20\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"16\"/>\n"
             "</package>\n</packages>\n</library>\n</libraries>\n"
             "<elements>\n"
             "<element name=\"U1\" library=\"l\" package=\"P\" x=\"0\" y=\"0\"/>\n"
             "</elements>\n"
             "<signals>\n"
             "<signal name=\"S\">\n") +
         signalChildren +
         QStringLiteral(
             "</signal>\n"
             "</signals>\n"
             "</board>\n"
             "</drawing>\n"
             "</talvo>\n");
}

QString Ref(const char* pad, const char* tag = nullptr)
{
  QString text = QStringLiteral("<contactref element=\"U1\" pad=\"%1\"").arg(QLatin1String(pad));
  if (tag)
    text += QStringLiteral(" route=\"any\" routetag=\"%1\"").arg(QLatin1String(tag));
  return text + QStringLiteral("/>\n");
}

using TalvoTest::SignalBoard::Via;
using TalvoTest::SignalBoard::Wire;

oSignal* FirstSignal(oDrawing& drawing)
{
  oBoard* board = drawing.GetBoard();
  if (!board)
    return nullptr;
  for (cObjListBase* list : board->GetChildLists())
    for (oAny* child : list->ToVector())
      if (child && child->AsSignal())
        return child->AsSignal();
  return nullptr;
}

// The number of groups of the signal over the copper layers and layer 19,
// with the number of members of each group, newest group first.
QVector<int> GroupSizes(oSignal* signal)
{
  cSignalOverlapList list(signal, CopperAndUnrouted);
  QVector<int> sizes;
  for (const tOverlapGroup* group = list.BuildGroups(); group; group = group->next)
    sizes.append(group->CountMembers());
  return sizes;
}

struct tLoadedBoard
{
  TalvoTest::tLoadedDrawing loaded;
  oSignal* signal = nullptr;
};

tLoadedBoard LoadBoard(const QString& signalChildren)
{
  tLoadedBoard board;
  board.loaded = TalvoTest::DrawingFromText(BoardText(signalChildren));
  EXPECT_TRUE(board.loaded.drawing) << board.loaded.report.toStdString();
  if (board.loaded.drawing)
    board.signal = FirstSignal(*board.loaded.drawing);
  return board;
}

TEST(SignalOverlapList, GroupsOfConnectedObjects)
{
  struct tCase
  {
    const char* name;
    QString children;
    int groups;
  };
  const tCase cases[] = {
      {"two pads joined by a wire", Ref("1") + Ref("2") + Wire(0, 0, 10, 0, 1), 1},
      {"two pads joined on the bottom layer", Ref("1") + Ref("2") + Wire(0, 0, 10, 0, 16), 1},
      {"two pads without a wire", Ref("1") + Ref("2"), 2},
      {"two wires meeting on different layers", Wire(30, 0, 35, 0, 1) + Wire(35, 0, 40, 0, 16), 2},
      {"the same with a through via", Wire(30, 0, 35, 0, 1) + Wire(35, 0, 40, 0, 16) + Via(35, 0, "1-16"), 1},
      {"a via 1-2 joins only the top wire",
       Wire(30, 0, 35, 0, 1) + Wire(35, 0, 40, 0, 16) + Via(35, 0, "1-2"), 2},
      {"an airwire end joins every copper layer",
       Wire(30, 0, 35, 0, 1) + Wire(35, 0, 40, 0, 16) + Wire(35, 0, 50, 0, 19), 1},
      {"a wire ending beside a pad", Ref("1") + Wire(0.1, 0, 5, 0, 1), 2},
      {"contacts sharing a route tag", Ref("1", "T") + Ref("2", "T"), 1},
      {"contacts with different route tags", Ref("1", "T") + Ref("2", "U"), 2},
      {"a top and a bottom SMD at one point", Ref("T") + Ref("B"), 2},
      {"the same with a through via", Ref("T") + Ref("B") + Via(20, 0, "1-16"), 1},
      {"a chain over a pad, a via and an airwire",
       Ref("1") + Wire(0, 0, 0, 5, 16) + Via(0, 5, "1-16") + Wire(0, 5, 20, 5, 2) + Wire(20, 5, 20, 0, 19) +
           Ref("T"),
       1},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tLoadedBoard board = LoadBoard(c.children);
    ASSERT_NE(board.signal, nullptr);
    EXPECT_EQ(GroupSizes(board.signal).size(), c.groups);
  }
}

TEST(SignalOverlapList, EveryObjectIsAMemberOnce)
{
  tLoadedBoard board = LoadBoard(Ref("1") + Ref("2") + Wire(0, 0, 5, 0, 1) + Wire(5, 0, 10, 0, 1) +
                                 Wire(5, 0, 5, 5, 1) + Via(5, 5, "1-16"));
  ASSERT_NE(board.signal, nullptr);
  cSignalOverlapList list(board.signal, CopperAndUnrouted);
  const tOverlapGroup* group = list.BuildGroups();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->next, nullptr);
  QSet<const oAny*> seen;
  int firsts = 0;
  for (const tOverlapMember* member = group->members; member; member = member->next)
  {
    EXPECT_FALSE(seen.contains(member->object));
    seen.insert(member->object);
    EXPECT_EQ(member->owner, board.signal);
    firsts += member->firstOfGroup ? 1 : 0;
  }
  EXPECT_EQ(seen.size(), 6);
  EXPECT_EQ(firsts, 1);
}

TEST(SignalOverlapList, GroupsFollowChangesAndUndo)
{
  tLoadedBoard board = LoadBoard(Ref("1") + Ref("2") + Wire(0, 0, 10, 0, 1));
  ASSERT_NE(board.signal, nullptr);
  oWire* wire = nullptr;
  cObjListIterator<oAny*> it;
  for (it.Begin(board.signal->Children()); it.Current(); it.Next())
    if (it.Current()->AsWire())
      wire = it.Current()->AsWire();
  ASSERT_NE(wire, nullptr);
  TalvoTest::tUndoRecording undo(*board.loaded.drawing);
  EXPECT_EQ(GroupSizes(board.signal), QVector<int>{3});

  // The signal's graph follows as well: the pads' points carry the wire.
  const auto wiresAtPad = [&board] {
    QVector<oAny*> objects;
    board.signal->Graph().GetObjectsAt(10 * MM, 0, 1, objects);
    int wires = 0;
    for (oAny* object : objects)
      wires += object->AsWire() ? 1 : 0;
    return wires;
  };
  EXPECT_EQ(wiresAtPad(), 1);

  undo.Step([&] { board.signal->RemoveChild(wire, true); });
  EXPECT_EQ(GroupSizes(board.signal), (QVector<int>{1, 1}));
  EXPECT_EQ(wiresAtPad(), 0);
  undo.handler.Undo();
  EXPECT_EQ(GroupSizes(board.signal), QVector<int>{3});
  EXPECT_EQ(wiresAtPad(), 1);

  // A wire moved off the second pad leaves it alone.
  undo.Step([&] {
    oWire* current = nullptr;
    for (it.Begin(board.signal->Children()); it.Current(); it.Next())
      if (it.Current()->AsWire())
        current = it.Current()->AsWire();
    ASSERT_NE(current, nullptr);
    current->ChangeWithUndo([current] {
      current->Set(0, 0, 5 * MM, 0, current->GetWidth(), 1, WIRE_STYLE_CONTINUOUS);
    });
  });
  EXPECT_EQ(GroupSizes(board.signal).size(), 2);
  EXPECT_EQ(wiresAtPad(), 0);
  undo.handler.Undo();
  EXPECT_EQ(GroupSizes(board.signal), QVector<int>{3});
  EXPECT_EQ(wiresAtPad(), 1);
}

TEST(SignalOverlapList, WeightsAndTheHeaviestGroup)
{
  // Group of the two pads and a 10 mm wire: 2 + 2 + 7 (10 mm / 1.27 mm);
  // the lone wire of 3 mm: 2.
  tLoadedBoard board = LoadBoard(Ref("1") + Ref("2") + Wire(0, 0, 10, 0, 1) + Wire(30, 0, 30, 3, 1));
  ASSERT_NE(board.signal, nullptr);
  cSignalOverlapList list(board.signal, CopperAndUnrouted);
  tOverlapGroup* groups = list.BuildGroups();
  ASSERT_EQ(cOverlapList::CountGroups(groups, true), 2);
  cOverlapList::ComputeGroupWeights(groups);
  QVector<int> weights;
  for (const tOverlapGroup* group = groups; group; group = group->next)
    weights.append(group->weight);
  std::sort(weights.begin(), weights.end());
  EXPECT_EQ(weights, (QVector<int>{2, 11}));
  cOverlapList::MoveHeaviestGroupFirst(groups);
  EXPECT_EQ(groups->weight, 11);
  EXPECT_EQ(groups->CountMembers(), 3);

  // Equal weights keep the earlier group first.
  tOverlapMember* firstMembers = groups->members;
  groups->next->weight = groups->weight;
  cOverlapList::MoveHeaviestGroupFirst(groups);
  EXPECT_EQ(groups->members, firstMembers);
}

TEST(SignalOverlapList, LoneContactReferencesLeaveTheSignal)
{
  tLoadedBoard board = LoadBoard(Ref("1") + Wire(0, 0, 5, 0, 1) + Ref("2"));
  ASSERT_NE(board.signal, nullptr);
  cSignalOverlapList list(board.signal, CopperAndUnrouted);
  tOverlapGroup* groups = list.BuildGroups();
  ASSERT_EQ(cOverlapList::CountGroups(groups, true), 2);
  cOverlapList::RemoveLoneContactRefs(groups);
  int references = 0;
  cObjListIterator<oAny*> it;
  for (it.Begin(board.signal->Children()); it.Current(); it.Next())
    references += it.Current()->AsContactRef() ? 1 : 0;
  EXPECT_EQ(references, 1);
  EXPECT_EQ(cOverlapList::CountGroups(groups, false), 1);
}

TEST(OverlapList, PointTable)
{
  cOverlapList table;
  oWire a, b;
  oVia via;
  // One bucket per 2.54 mm diagonal band, 100 of them used.
  EXPECT_EQ(cOverlapList::BucketIndex(0, 0), 0);
  EXPECT_EQ(cOverlapList::BucketIndex(812800, 812799), 1);
  EXPECT_EQ(cOverlapList::BucketIndex(-812800 * 3, 0), 3);
  EXPECT_EQ(cOverlapList::BucketIndex(812800 * 150, 0), 50);

  table.AddEntry(5, 5, 1, &a);
  table.AddEntry(5, 5, 2, &b);
  table.AddEntry(5, 5, 18, &via, 0, MakeLayerSpan(2, 3));
  int layer = 0;
  // The via's span answers for it, not its layer 18.
  EXPECT_EQ(table.TakeEntry(5, 5, cBitSet(18), &layer), nullptr);
  EXPECT_EQ(table.TakeEntry(5, 5, cBitSet(3), &layer), &via);
  EXPECT_EQ(layer, 18);
  EXPECT_EQ(table.TakeEntry(5, 5, cBitSet(3)), nullptr);
  EXPECT_EQ(table.TakeEntry(5, 6, cBitSet(1)), nullptr);
  table.ConsumeObjectEntries(5, 5, &b);
  int32_t x = 0, y = 0;
  uint16_t tag = 0;
  EXPECT_EQ(table.TakeFirstEntry(x, y, layer, tag), &a);
  EXPECT_EQ(table.TakeFirstEntry(x, y, layer, tag), nullptr);
  EXPECT_EQ(table.CountEntries(), 3);
  table.FreeEntries();
  EXPECT_EQ(table.CountEntries(), 0);
}

TEST(OverlapList, AnInconsistentMergeIsReportedAndRecovers)
{
  // Groups are merged into a group before them; one that lies before its
  // target, or in no list at all, is reported instead of ending the run.
  tLoadedBoard board = LoadBoard(Ref("1") + Ref("2") + Wire(30, 0, 35, 0, 1));
  ASSERT_NE(board.signal, nullptr);
  cSignalOverlapList list(board.signal, CopperAndUnrouted);
  tOverlapGroup* first = list.BuildGroups();
  ASSERT_EQ(cOverlapList::CountGroups(first, true), 3);
  tOverlapGroup* second = first->next;
  tOverlapGroup* third = second->next;

  TalvoTest::tMessageRecorder messages(MSG_OK);
  EXPECT_TRUE(list.MergeGroups(first, third));
  EXPECT_TRUE(messages.texts.isEmpty());
  EXPECT_EQ(cOverlapList::CountGroups(list.Groups(), true), 2);

  EXPECT_FALSE(list.MergeGroups(second, first));
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_EQ(messages.texts.first(), "Inconsistency in Overlap list!");
  ASSERT_EQ(list.Groups(), second);
  EXPECT_EQ(second->next, nullptr);
  EXPECT_EQ(second->CountMembers(), 3);

  tOverlapGroup stray;
  EXPECT_FALSE(list.MergeGroups(second, &stray));
  EXPECT_EQ(messages.texts.size(), 2);
  EXPECT_EQ(second->CountMembers(), 3);
}

TEST(NetOverlapList, SegmentGroups)
{
  oSegment segment;
  auto wire = [&segment](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    oWire* w = new oWire(&segment);
    w->Set(x1, y1, x2, y2, 0, LAYER_NETS, WIRE_STYLE_CONTINUOUS);
    segment.InsertObject(w, nullptr);
    return w;
  };
  // A T of three wires, a lone wire, and a junction that joins the lone
  // wire's end to nothing else.
  wire(0, 0, 10, 0);
  wire(10, 0, 20, 0);
  wire(10, 0, 10, 10);
  wire(50, 0, 60, 0);
  oJunction* junction = new oJunction(&segment);
  junction->Set(60, 0, LAYER_NETS);
  segment.InsertObject(junction, nullptr);

  cNetOverlapList list(&segment, LAYER_NETS);
  tOverlapGroup* groups = list.BuildGroups();
  QVector<int> sizes;
  for (const tOverlapGroup* group = groups; group; group = group->next)
    sizes.append(group->CountMembers());
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (QVector<int>{2, 3}));
  for (const tOverlapGroup* group = groups; group; group = group->next)
    EXPECT_TRUE(group->members && group->members->next);
}
}  // namespace

// ---- The wire join pass ----

namespace
{
struct tJoinWire
{
  int32_t x1, y1, x2, y2;
  int layer;
};

// The pairs the pass offers for wires entered at both ends (the first wire
// entered last, so that it comes first in its bucket), with the points in
// `marked` marked on layer 1; the join function records the pair by wire
// index and refuses it.
QStringList OfferedPairs(const std::vector<tJoinWire>& wires, const std::vector<tPoint>& marked = {})
{
  std::vector<std::unique_ptr<oWire>> objects;
  cOverlapList table;
  for (const tJoinWire& w : wires)
  {
    objects.emplace_back(new oWire);
    objects.back()->Set(w.x1, w.y1, w.x2, w.y2, 10, w.layer, 0);
  }
  for (size_t i = objects.size(); i-- > 0;)
  {
    table.AddEntry(wires[i].x2, wires[i].y2, wires[i].layer, objects[i].get());
    table.AddEntry(wires[i].x1, wires[i].y1, wires[i].layer, objects[i].get());
  }
  for (const tPoint& point : marked)
    table.MarkEntries(point.x, point.y, cBitSet(1));
  const auto index = [&objects](const oAny* object) {
    for (size_t i = 0; i < objects.size(); ++i)
      if (objects[i].get() == object)
        return int(i);
    return -1;
  };
  QStringList offered;
  table.JoinWires([&](oAny* first, oAny* second) -> oAny* {
    const int a = index(first), b = index(second);
    offered << QStringLiteral("%1-%2").arg(std::min(a, b)).arg(std::max(a, b));
    return nullptr;
  });
  offered.sort();
  offered.removeDuplicates();
  return offered;
}
}  // namespace

TEST(WireJoinPass, WhichPairsAreOffered)
{
  struct tCase
  {
    const char* name;
    std::vector<tJoinWire> wires;
    std::vector<tPoint> marked;
    QStringList expected;
  };
  const tCase cases[] = {
      {"a continuation with nothing else at the joint", {{0, 0, 100, 0, 1}, {100, 0, 250, 0, 1}}, {}, {"0-1"}},
      {"a third wire at the joint on the same layer",
       {{0, 0, 100, 0, 1}, {100, 0, 250, 0, 1}, {100, 0, 100, 80, 1}},
       {},
       {}},
      {"a third wire at the joint on another layer",
       {{0, 0, 100, 0, 1}, {100, 0, 250, 0, 1}, {100, 0, 100, 80, 16}},
       {},
       {"0-1"}},
      {"two copies of one segment, even beside a third wire",
       {{0, 0, 100, 0, 1}, {100, 0, 0, 0, 1}, {100, 0, 100, 80, 1}},
       {},
       {"0-1"}},
      {"a piece lying along another from the shared end, beside a third wire",
       {{0, 0, 100, 0, 1}, {0, 0, 30, 0, 1}, {0, 0, 0, 80, 1}},
       {},
       {"0-1"}},
      {"wires at an angle", {{0, 0, 100, 0, 1}, {100, 0, 200, 50, 1}}, {}, {}},
      {"a marked joint", {{0, 0, 100, 0, 1}, {100, 0, 250, 0, 1}}, {{100, 0}}, {}},
      {"a marked joint stops copies too", {{0, 0, 100, 0, 1}, {100, 0, 0, 0, 1}}, {{100, 0}, {0, 0}}, {}},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OfferedPairs(c.wires, c.marked), c.expected);
  }
}

TEST(WireJoinPass, TheSuspendedPointSkipsTheThirdWireTest)
{
  const std::vector<tJoinWire> wires = {{0, 0, 100, 0, 1}, {100, 0, 250, 0, 1}, {100, 0, 100, 80, 1}};
  cOverlapList::SetSuspendedPoint(100, 0, false);
  const QStringList suspended = OfferedPairs(wires);
  cOverlapList::SetSuspendedPoint(100, 0, true);
  EXPECT_EQ(suspended, QStringList{"0-1"});
  EXPECT_TRUE(OfferedPairs(wires).isEmpty());
}

TEST(WireJoinPass, TheSurvivorTakesTheAbsorbedWiresEntries)
{
  // A chain of three pieces: the survivor of each join takes over the far
  // end of the wire it absorbs and so meets the third piece.
  std::vector<std::unique_ptr<oWire>> wires;
  const tJoinWire pieces[] = {{0, 0, 10, 0, 1}, {10, 0, 20, 0, 1}, {20, 0, 35, 0, 1}};
  cOverlapList table;
  for (const tJoinWire& w : pieces)
  {
    wires.emplace_back(new oWire);
    wires.back()->Set(w.x1, w.y1, w.x2, w.y2, 10, 1, 0);
  }
  for (size_t i = wires.size(); i-- > 0;)
  {
    table.AddEntry(pieces[i].x2, pieces[i].y2, 1, wires[i].get());
    table.AddEntry(pieces[i].x1, pieces[i].y1, 1, wires[i].get());
  }
  int joins = 0;
  table.JoinWires([&](oAny* first, oAny* second) -> oAny* {
    // The first join keeps the partner, the second the entry's wire.
    oWire* keep = (joins == 0 ? second : first)->AsWire();
    oWire* gone = (joins == 0 ? first : second)->AsWire();
    tPoint common;
    if (!keep->GetCommonEndPoint(*gone, common))
      return nullptr;
    tPoint far;
    gone->GetOtherEnd(common, far);
    keep->SetEndPoint(keep->EndIndexAt(common.x, common.y), far, false);
    gone->SetPoints(-1, -1, -1, -1);
    ++joins;
    return keep;
  });
  EXPECT_EQ(joins, 2);
  int whole = 0;
  for (const auto& wire : wires)
    if (wire->X1() != -1)
    {
      ++whole;
      EXPECT_EQ(std::abs(wire->X2() - wire->X1()), 35);
    }
  EXPECT_EQ(whole, 1);
}

TEST(WireJoinPass, WiresOfASignalAreNotJoinedAtViasAndContacts)
{
  struct tCase
  {
    const char* name;
    QString children;
    int wiresAfter;
  };
  const tCase cases[] = {
      {"nothing at the joint", Ref("1") + Wire(0, 0, 5, 0, 1) + Wire(5, 0, 10, 0, 1), 1},
      {"a via at the joint", Ref("1") + Wire(0, 0, 5, 0, 1) + Wire(5, 0, 10, 0, 1) + Via(5, 0, "1-16"), 2},
      {"a via that misses the layer", Ref("1") + Wire(0, 0, 5, 0, 16) + Wire(5, 0, 10, 0, 16) + Via(5, 0, "1-2"),
       1},
      {"a pad at the joint", Ref("2") + Wire(5, 0, 10, 0, 1) + Wire(10, 0, 15, 0, 1), 2},
      {"an SMD at the joint on its layer", Ref("T") + Wire(15, 0, 20, 0, 1) + Wire(20, 0, 25, 0, 1), 2},
      {"an SMD on the other layer", Ref("B") + Wire(15, 0, 20, 0, 1) + Wire(20, 0, 25, 0, 1), 1},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tLoadedBoard board = LoadBoard(c.children);
    ASSERT_TRUE(board.signal);
    board.signal->Optimize(CopperAndUnrouted);
    int wires = 0;
    for (oAny* child : board.signal->Children().ToVector())
      if (child->AsWire())
        ++wires;
    EXPECT_EQ(wires, c.wiresAfter);
  }
}

namespace
{
// A rectangular pour in mm; islands that touch nothing of the signal are
// dropped unless `keepIslands` is set.
QString Pour(double x1, double y1, double x2, double y2, int layer, bool keepIslands = false)
{
  return QStringLiteral("<polygon width=\"0.254\" layer=\"%5\"%6>\n"
                        "<vertex x=\"%1\" y=\"%2\"/>\n<vertex x=\"%3\" y=\"%2\"/>\n"
                        "<vertex x=\"%3\" y=\"%4\"/>\n<vertex x=\"%1\" y=\"%4\"/>\n</polygon>\n")
      .arg(x1)
      .arg(y1)
      .arg(x2)
      .arg(y2)
      .arg(layer)
      .arg(keepIslands ? QStringLiteral(" orphans=\"yes\"") : QString());
}

int AirwireCount(const oSignal* signal)
{
  int count = 0;
  for (oAny* child : const_cast<oSignal*>(signal)->Children().ToVector())
    if (const oWire* wire = child->AsWire())
      count += wire->IsAirwire() ? 1 : 0;
  return count;
}
}  // namespace

// A computed pour joins the groups of the objects it touches; the ratsnest
// then gives no airwire between contacts inside one poured area.
TEST(SignalOverlapList, PolygonFillsJoinTheObjectsTheyTouch)
{
  struct tCase
  {
    const char* name;
    QString children;
    bool pour;  // compute the fills first
    int groups;
    int airwires;
  };
  const tCase cases[] = {
      {"two pads inside one pour", Ref("1") + Ref("2") + Pour(-3, -3, 13, 3, 1), true, 1, 0},
      {"the same before the fill is computed", Ref("1") + Ref("2") + Pour(-3, -3, 13, 3, 1), false, 2, 1},
      {"a pour over one pad only", Ref("1") + Ref("2") + Pour(-3, -3, 4, 3, 1), true, 2, 1},
      {"two overlapping pours on one layer", Ref("1") + Ref("2") + Pour(-3, -3, 6, 3, 1) + Pour(4, -3, 13, 3, 1),
       true, 1, 0},
      {"overlapping pours on different layers stay apart",
       Ref("1") + Ref("2") + Pour(-3, -3, 6, 3, 1) + Pour(4, -3, 13, 3, 16), true, 2, 1},
      {"the same joined by a through via", Ref("1") + Ref("2") + Pour(-3, -3, 6, 3, 1) + Pour(4, -3, 13, 3, 16) +
       Via(5, 2, "1-16"), true, 1, 0},
      // The wire starts over the top pour but joins only the bottom one.
      {"a bottom wire into a bottom pour", Ref("1") + Pour(-3, -3, 6, 3, 1) + Pour(4, 5, 13, 9, 16) +
       Wire(5, 0, 5, 7, 16) + Ref("2"), true, 3, 2},
      {"a top SMD under a bottom pour", Ref("1") + Ref("T") + Pour(-3, -3, 23, 3, 16), true, 2, 1},
      {"a top SMD under a top pour", Ref("1") + Ref("T") + Pour(-3, -3, 23, 3, 1), true, 1, 0},
      {"a wire into the pour", Ref("1") + Ref("2") + Pour(-3, -3, 4, 3, 1) + Wire(10, 0, 3, 0, 1), true, 1, 0},
      {"a wire in the pour's layer's neighbour", Ref("1") + Ref("2") + Pour(-3, -3, 4, 3, 1) + Wire(10, 0, 3, 0, 2),
       true, 2, 1},
      // A kept island is a group of its own; a dropped one leaves no fill.
      {"a kept pour touching nothing", Ref("1") + Ref("2") + Wire(0, 0, 10, 0, 1) + Pour(30, 10, 40, 20, 1, true),
       true, 2, 0},
      {"a pour touching nothing is dropped", Ref("1") + Ref("2") + Wire(0, 0, 10, 0, 1) + Pour(30, 10, 40, 20, 1),
       true, 1, 0},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tLoadedBoard board;
    board.loaded = TalvoTest::DrawingFromText(BoardText(c.children));
    ASSERT_TRUE(board.loaded.drawing) << board.loaded.report.toStdString();
    board.signal = FirstSignal(*board.loaded.drawing);
    ASSERT_NE(board.signal, nullptr);
    oBoard* pcb = board.loaded.drawing->GetBoard();
    if (c.pour)
    {
      ASSERT_TRUE(pcb->CalculatePolygons(true, 0, false, tTransform::Identity()));
    }
    EXPECT_EQ(GroupSizes(board.signal).size(), c.groups);
    EXPECT_EQ(pcb->CalculateRatsnest(board.signal), c.airwires);
    EXPECT_EQ(AirwireCount(board.signal), c.airwires);
  }
}
