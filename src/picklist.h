// Picking: the list of candidates that a click finds near a point, the
// distance softening of large objects, and moving one object through a
// temporary selection group.
//
// A command asks the object under edit to pick (cPickList::Find); every
// object kind that can be picked checks cPickList::Accepts, measures its
// distance to the point and offers itself with cPickList::Add, and
// containers pass the call to those children whose bounding rectangle can
// still hold a better candidate (cPickList::Reaches). The list then holds
// either every candidate within the tolerance, nearest first, or the single
// nearest candidate up to the maximum distance.
#pragma once

#include "o_any.h"

#include <QPair>
#include <QVector>

#include <cstdint>

class cPickList
{
public:
  static constexpr int32_t kNoDistance = 1280000000;  // the span of the whole coordinate range
  static constexpr uint32_t kOnePerParent = 0x400;
  static constexpr uint32_t kSupersededOnly = 0x800;

  cPickList() = default;

  // Fills the list by asking the root object to pick at (x, y); true when
  // at least one candidate was found. The first candidate becomes current.
  bool Find(int32_t x, int32_t y, oAny* root, tLayerDisplayTable displayTable, uint32_t kindFilter,
            int propertyFilter, int32_t tolerance, int32_t maximumDistance);
  // Whether the object passes the list's kind, property and layer filters.
  bool Accepts(const oAny* object) const;
  // Offers a candidate at the distance.
  void Add(oAny* object, int32_t distance);
  // Makes the next candidate current, wrapping after the last.
  void NextCandidate();
  void Clear();
  // Whether the object's bounding rectangle meets the square around the
  // pick point whose half side is the larger of the tolerance and the best
  // distance so far (edges included).
  bool Reaches(const oAny* container) const;

  // The candidates, nearest first (among equal distances the one offered
  // last first).
  int Count() const { return m_candidates.size(); }
  bool IsEmpty() const { return m_candidates.isEmpty(); }
  oAny* Candidate(int index) const;
  int32_t Distance(int index) const;
  QVector<oAny*> Candidates() const;
  // The candidate presented to the user; null when there is none.
  oAny* Current() const { return Candidate(m_current); }
  int CurrentIndex() const { return m_current; }

  int32_t X() const { return m_x; }
  int32_t Y() const { return m_y; }
  int32_t Tolerance() const { return m_tolerance; }
  int32_t MaximumDistance() const { return m_maximumDistance; }
  int32_t BestDistance() const { return m_bestDistance; }
  tLayerDisplayTable DisplayTable() const { return m_displayTable; }
  uint32_t KindFilter() const { return m_kindFilter; }
  int PropertyFilter() const { return m_propertyFilter; }

  // Setting the search values directly serves object kinds that pick into a
  // list of their own.
  void SetSearch(int32_t x, int32_t y, int32_t tolerance, int32_t maximumDistance);
  void SetFilters(tLayerDisplayTable displayTable, uint32_t kindFilter, int propertyFilter);

private:
  void ApplyPerParentRule();

  QVector<QPair<int32_t, oAny*>> m_candidates;  // sorted by distance
  int32_t m_x = 0;
  int32_t m_y = 0;
  int32_t m_tolerance = 0;
  int32_t m_maximumDistance = 0;
  tLayerDisplayTable m_displayTable = nullptr;
  uint32_t m_kindFilter = 0;
  int m_propertyFilter = PROP_SELF;
  int32_t m_bestDistance = kNoDistance;
  int m_current = 0;
};

// Whether the kind filter lets the object's pick category through: true when
// the filter has no bit besides 0x400 and 0x800, or shares a bit with the
// category.
bool MatchesPickCategory(const oAny* object, uint32_t kindFilter);

// The distance by which an object of size 2 * limit offers itself: the
// geometric distance d from its reference point, shrunk inside the object so
// that a click inside a large object prefers it over a near edge of a small
// one. A limit of 0 means 812800 (2.54 mm).
int32_t SoftLimitSize(int32_t distance, int32_t limit = 0);

// ---- Moving one object ----

// Moves and rotates the object about (x, y), carrying (x, y) to
// (x + dx, y + dy), through the given selection group (whose members the
// caller has marked) or, without one, through a temporary group of the
// object alone (the rotation then receives the object's own orientation
// applied to the given rotation). The group's after-move step cleans up a
// board. With `reconnect` a single moved wire is spliced into the wires its
// ends land on and the group is connected and optimised in its parent.
bool MoveAnyObject(oAny* object, tRotation& rotation, int32_t x, int32_t y, int32_t dx, int32_t dy, bool reconnect,
                   oAny* group = nullptr);
