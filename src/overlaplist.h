// The overlap list: which objects of one board signal, or of one schematic
// net or bus segment, are connected to each other.
//
// The list is a table of connection points (each entry a point, a layer and
// the object it belongs to) hashed into 101 buckets over 2.54 mm diagonal
// bands, and a list of groups built from it: each group a set of objects
// joined by touching ends, shared points or internally connected contacts.
// A list is built fresh for each question: constructed, filled by its owner,
// asked BuildGroups once, inspected with the group helpers, and then its
// groups are freed.
//
// The signal variant (cSignalOverlapList) floods from point to point over
// wire ends, via spans, contact references (a pad joins every copper layer,
// an airwire end every copper layer at its point) and the route tags that
// join contact references of one element. The net variant (cNetOverlapList)
// joins the wires, junctions, pin references and port references of one
// schematic segment.
//
// Copper polygons take part through their computed fills: each separate
// area of a fill (a fill piece) is a polygon member; pieces on one layer that
// overlap share a group, and the flood joins every group whose pieces the
// objects it reaches touch. A polygon without a computed fill joins nothing.
#pragma once

#include "bitset.h"
#include "o_segment.h"

#include <QHash>
#include <QSet>

#include <functional>

#include <cstdint>

class oAny;
class oSignal;

struct tOverlapEntry
{
  int32_t x = 0;
  int32_t y = 0;
  uint16_t tag = 0;
  uint8_t layer = 0;
  uint8_t span = 1;  // a via's layer span; 1 (invalid) for everything else
  uint8_t taken = 0;
  uint8_t joinBlocked = 0;
  oAny* object = nullptr;
  tOverlapEntry* next = nullptr;

  // The span's layers when the span is valid, else the entry's own layer.
  bool MatchesLayers(const cBitSet& layers) const;
};

struct tOverlapMember
{
  bool ownsCopy = false;  // the object is a private copy deleted with the member
  oAny* owner = nullptr;  // the signal (or segment) the list was built for
  bool firstOfGroup = false;
  uint16_t tag = 0;
  uint8_t enteredAtEnd = 0;  // a wire reached at its end point (else at its start)
  oAny* object = nullptr;
  const void* fillPiece = nullptr;  // a polygon member's fill piece
  tOverlapMember* next = nullptr;

  ~tOverlapMember();
};

struct tOverlapGroup
{
  int32_t weight = 0;
  tOverlapMember* members = nullptr;
  tOverlapGroup* next = nullptr;

  int CountMembers() const;
};

class cOverlapList : public iPointTable
{
public:
  static constexpr int BUCKET_COUNT = 101;
  // 2.54 mm squares.
  static constexpr int32_t BUCKET_SIZE = 812800;

  cOverlapList();
  cOverlapList(const cOverlapList&) = delete;
  cOverlapList& operator=(const cOverlapList&) = delete;
  ~cOverlapList() override;

  static int BucketIndex(int32_t x, int32_t y);

  // ---- the table ----
  // Frees the entries and the groups.
  void Clear();
  void FreeEntries();
  // The new entry goes to the front of its bucket.
  void AddEntry(int32_t x, int32_t y, int layer, oAny* object, uint16_t tag = 0, uint8_t span = 1);
  // The first untaken entry at exactly (x, y) that matches the layers is
  // marked taken; its object is answered (null when there is none).
  oAny* TakeEntry(int32_t x, int32_t y, const cBitSet& layers, int* layer = nullptr, uint16_t* tag = nullptr);
  // The same for contact references only; an empty set accepts any layer.
  oAny* TakeContactRefEntry(int32_t x, int32_t y, const cBitSet& layers, int* layer = nullptr);
  // The first untaken entry, scanning the buckets in order and each from its
  // front.
  oAny* TakeFirstEntry(int32_t& x, int32_t& y, int& layer, uint16_t& tag);
  // Marks taken every untaken entry of the object at (x, y).
  void ConsumeObjectEntries(int32_t x, int32_t y, const oAny* object);
  int CountEntries() const;

  // iPointTable: entries with tag 0; MarkPoint blocks joins at the point.
  void AddPoint(int32_t x, int32_t y, int layer, oAny* object) override;
  void MarkPoint(int32_t x, int32_t y, const cBitSet& layers) override;

  // ---- the wire join pass ----
  // The join function makes two wires one and answers the survivor (one of
  // the two), or answers null when they cannot be joined.
  using tJoinFunction = std::function<oAny*(oAny* first, oAny* second)>;
  // Every untaken entry at exactly (x, y) matching the layers is taken: no
  // wire joins there.
  void MarkEntries(int32_t x, int32_t y, const cBitSet& layers);
  // Over the buckets in order, each from its front: every untaken wire end
  // is offered to the join function with each partner CanJoinAt finds; after
  // a join the entry holds the survivor and its search starts again.
  void JoinWires(const tJoinFunction& join);
  // The next partner of the entry from the cursor on along its bucket: an
  // untaken end of another wire at the same point and layer that is the
  // same segment, or collinear and either lying along it or continuing it
  // where no third end of the layer is (the third-end test is left out at
  // the suspended point). The cursor is left at the partner; false when the
  // bucket is exhausted.
  bool CanJoinAt(const tOverlapEntry* entry, tOverlapEntry*& cursor) const;
  // Every untaken entry of the absorbed wire refers to the survivor.
  void ReplaceObject(oAny* survivor, oAny* absorbed);
  // The point where the third-end test is left out while checkThirdWires is
  // off (a junction just deleted); the flag is on otherwise.
  static void SetSuspendedPoint(int32_t x, int32_t y, bool checkThirdWires);

  // ---- the groups (owned by the list until FreeGroups) ----
  tOverlapGroup* Groups() const { return m_groups; }
  void FreeGroups();
  // Appends the members of `group` to `target` and unlinks and frees
  // `group`, which must follow `target` in the group list. A group that does
  // not is reported ("Inconsistency in Overlap list!"); it is still merged
  // when it is elsewhere in the list and left alone when it is not in the
  // list at all. False after a report.
  bool MergeGroups(tOverlapGroup* target, tOverlapGroup* group);

  // ---- group helpers ----
  // The number of groups, or (without `all`) of the groups that hold a
  // member other than a polygon.
  static int CountGroups(const tOverlapGroup* list, bool all);
  // 2 for every pad member plus, per wire member, the larger of its extents
  // in x and y in units of 1.27 mm.
  static void ComputeGroupWeights(tOverlapGroup* list);
  // The first group of greatest weight trades places (members and weight)
  // with the first group.
  static void MoveHeaviestGroupFirst(tOverlapGroup* list);
  // A group whose only member is a contact reference: the reference leaves
  // its signal and the member is freed.
  static void RemoveLoneContactRefs(tOverlapGroup* list);
  // A group whose only member is a pin reference loses that member.
  static void DropLonePinRefMembers(tOverlapGroup* list);
  static void FreeGroupList(tOverlapGroup* list);
  static void FreeMembers(tOverlapMember* member);

protected:
  // A new group at the front of the list with the members.
  tOverlapGroup* PushGroup(tOverlapMember* members);

  tOverlapEntry* m_buckets[BUCKET_COUNT];
  tOverlapGroup* m_groups = nullptr;
};

class cSignalOverlapList : public cOverlapList
{
public:
  // The signal enters its wires on the layers (both ends), vias (layer 18
  // with their span) and contact references (their reference point and
  // layer, and once per end of each custom-shape wire with that wire's
  // layer).
  cSignalOverlapList(oSignal* signal, const cBitSet& layers);
  ~cSignalOverlapList() override;

  tOverlapGroup* BuildGroups();

private:
  tOverlapMember* AddMember(oAny* object, int layer, int32_t x, int32_t y, uint16_t tag);
  // Adds every entry at the point that matches the working layers.
  void AddEntriesAt(int32_t x, int32_t y);
  void Spread(tOverlapMember* member);
  // Makes one group of every fill piece of the signal's polygons, merging
  // the groups of overlapping pieces on one layer.
  void AddPolygonGroups();
  // The groups with a fill piece that the object (entered at the point on
  // the layer) touches become the merge target of the group being built.
  void MergeTouchedPolygonGroups(oAny* object, int layer, int32_t x, int32_t y);
  // Whether the object touches the polygon member's fill piece.
  bool TouchesPiece(const oAny* object, int layer, int32_t x, int32_t y, const tOverlapMember& member) const;
  // The larger of the horizontal and vertical distance from the point to the
  // piece's bounding box (0 inside its extent on an axis).
  int64_t DistanceToPieceBox(const void* piece, int32_t x, int32_t y) const;

  struct tPieceBox
  {
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  };

  oSignal* m_signal = nullptr;
  tOverlapMember* m_current = nullptr;
  QSet<const oAny*> m_contactRefs;
  cBitSet m_baseLayers;
  cBitSet m_workingLayers;
  tOverlapGroup* m_mergeTarget = nullptr;
  QHash<const void*, tPieceBox> m_pieceBoxes;
  bool m_firstOfGroup = false;
  bool m_hasPolygons = false;
  bool m_enabled = false;
};

class cNetOverlapList : public cOverlapList
{
public:
  // baseLayer: 91 for a net segment, 92 for a bus segment.
  cNetOverlapList(oSegment* segment, int baseLayer);
  ~cNetOverlapList() override;

  tOverlapGroup* BuildGroups();

private:
  void AddMember(oAny* object, int32_t x, int32_t y);

  oSegment* m_segment = nullptr;
  int32_t m_x = 0;
  int32_t m_y = 0;
  bool m_firstOfGroup = false;
  tOverlapMember* m_current = nullptr;
  int m_baseLayer = 91;
  bool m_enabled = false;
};
