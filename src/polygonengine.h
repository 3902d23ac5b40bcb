// The polygon buffer of the polygon engine (MPAF in its messages).
//
// A buffer is one flat block of 8-byte words from the C allocator (malloc,
// released with free by its owner): a contour header (int32 count, int32
// flags) followed by `count` entries (int32 x, int32 y), the next header
// directly behind the last entry, and an end header of count 0 and flags 0.
// A closed contour repeats its first point as its last entry. Two compact
// forms are not closed: the circle contour (count 2: centre, (radius, 0)) and
// the thick-line contour (count 3: start, end, (width, 0)).
//
// Contour flags: bit 0 starts a further polygon (an outer contour; the
// contours after it without bit 0 are its holes), bit 1 marks a connected
// polygon. Shapes are written clockwise (y upwards).
//
// Writers reserve room up front; no operation grows a buffer. The outlines
// whose size is hard to foresee also come as new buffers sized to fit
// (NewMpafArcOutline, NewMpafRoundedOffset).
//
// The polygon set (tMpafPolygonSet) cuts convex shapes out of one subject
// polygon and turns the remainder back into a buffer of outer contours, each
// followed by its holes.
#pragma once

#include "primitiv.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

class QString;
class tTransform;

// Headers and entries share one block of words, so both types may alias
// each other.
#define MPAF_MAY_ALIAS __attribute__((may_alias))

// One entry of a contour.
struct MPAF_MAY_ALIAS tMpafPoint
{
  int32_t x;
  int32_t y;
};

// A contour header; the object is the start of the contour, and its entries
// follow it in the same block.
struct MPAF_MAY_ALIAS tMpafPolygon
{
  static constexpr int32_t FLAG_OUTER = 1;
  static constexpr int32_t FLAG_CONNECTED = 2;
  // Contours count their entries with 16-bit counters in places.
  static constexpr int MAX_CONTOUR_ENTRIES = 32768;

  int32_t count;
  int32_t flags;

  tMpafPoint* Points() { return reinterpret_cast<tMpafPoint*>(this + 1); }
  const tMpafPoint* Points() const { return reinterpret_cast<const tMpafPoint*>(this + 1); }
  tMpafPoint& Point(int i) { return Points()[i]; }
  const tMpafPoint& Point(int i) const { return Points()[i]; }
  // The header behind this contour's entries.
  tMpafPolygon* Next() { return reinterpret_cast<tMpafPolygon*>(Points() + count); }
  const tMpafPolygon* Next() const { return reinterpret_cast<const tMpafPolygon*>(Points() + count); }
  bool IsEnd() const { return count == 0; }

  // ---- Building (the current contour is the one at this header) ----

  // Appends a point: merges a continued axis-parallel run into its last entry
  // and skips a repetition of the last entry.
  void AddPoint(int x, int y);
  void AddPoint(const tMpafPoint& p) { AddPoint(p.x, p.y); }
  void AddPoint(const tPoint& p) { AddPoint(p.x, p.y); }
  // Finishes the contour and answers the next header. mode >= 0: the caller
  // wrote `mode` entries itself. mode < 0: the points came through AddPoint;
  // a repeated first point at the end is dropped, and a contour of at most 2
  // (mode -1) or 1 (mode -2) entries is discarded (this header is answered
  // and becomes the end header). A kept contour gets its closing entry and
  // an end header behind it.
  tMpafPolygon* CloseContour(int mode);
  // Writes the end header directly behind the entries (no closing entry).
  tMpafPolygon* Terminate();
  // A circle contour (radius = diameter / 2) resp. a thick-line contour,
  // terminated; the flags word is left as it is.
  tMpafPolygon* SetCircle(int x, int y, int diameter);
  tMpafPolygon* SetThickLine(int x1, int y1, int x2, int y2, int width);

  // ---- Recognition ----

  bool IsCircle() const { return count == 2 && Point(1).y == 0; }
  bool IsThickLine() const { return count == 3 && Point(2).y == 0; }
  // 'c' circle contour, 'l' thick-line contour, 'p' any other.
  char GetKind() const;

  // ---- Whole buffers (this is the first header) ----

  // Bytes from this header up to and including the end header.
  size_t ByteSize() const;
  // A new C-allocated copy; with `firstPolygonOnly`, only the first contour
  // and the contours after it up to the next one with flag bit 0.
  tMpafPolygon* Clone(bool firstPolygonOnly = false) const;
  // The first contour after this one whose flag bit 0 is set, or null when
  // the end header comes first.
  tMpafPolygon* FindMarkedContour();
  const tMpafPolygon* FindMarkedContour() const;
  // Reverses the entries of this contour in place (closing entry included).
  void Reverse();
  // Appends every entry of this contour (closing entry included).
  void AppendPointsTo(std::vector<tPoint>& points) const;
  // Maps every entry of every contour through the transformation.
  void TransformPoints(const tTransform& transform);
  // Bounding box of the first contour (circle and thick-line contours by
  // their extent, other contours without their closing entry), or of all
  // contours when `allContours`. False for an empty buffer.
  bool GetBoundingBox(int& xMin, int& yMin, int& xMax, int& yMax, bool allContours = false) const;

  // ---- Queries (polygonqueries.cpp; this is the first header) ----
  //
  // The compact circle and thick-line contours have no plain outline: the
  // queries use a thick line's centre segment as its only edge and its two
  // ends as its points, a circle's centre as its only point; neither
  // encloses an area for containment.

  // Contour selection of several queries: the first contour only, the first
  // polygon (the first contour and the contours behind it up to the next one
  // with flag bit 0), or every contour (any other value).
  enum tContourSelection
  {
    FIRST_CONTOUR = 0,
    FIRST_POLYGON = 1,
    ALL_CONTOURS = 2
  };

  // The turn of P, Q, R: +1 left, -1 right, 0 collinear (exact).
  static int Orientation(const tMpafPoint& p, const tMpafPoint& q, const tMpafPoint& r);

  // Sum of the absolute shoelace areas of the first contour or of all
  // contours: holes add to the area. Circle and thick-line contours count by
  // their disc and stadium.
  double Area(bool allContours) const;

  // True when the first contour runs clockwise (y upwards). Contours of fewer
  // than 2 entries are not negative.
  bool HasNegativeOrientation() const;

  // Even-odd containment over the selected contours; a point on an edge or
  // vertex answers `boundary`.
  bool ContainsPoint(const tMpafPoint& point, int selection, bool boundary) const;

  // True when every entry of the contour `points` (its count and entries)
  // lies in the first contour of this buffer, points on the boundary
  // counting as `boundary`.
  bool ContainsAllPoints(const tMpafPolygon& points, bool boundary) const;
  // The same question asked with another buffer: every entry of its first
  // contour lies in the first contour of this buffer.
  bool Contains(const tMpafPolygon& other, bool boundary) const { return ContainsAllPoints(other, boundary); }

  // Distance from the point to the buffer, truncated.
  // wholePolygon: -1 when the point lies in or on the first polygon, else
  // the distance to the nearest edge of the first polygon.
  // Otherwise: the distance to the nearest edge of the first contour that has
  // the point on its left or on its line (outside, for a clockwise contour);
  // -1 when no edge faces the point.
  // A distance beyond the int32 range answers 2147483647.
  int32_t DistanceToPoint(const tMpafPoint& point, bool wholePolygon) const;

  // Smallest distance between the edges of one buffer and the points of the
  // other (both ways), 0 when they overlap; the first contours, or all
  // contours when asked. A thick line counts by its centre segment (its
  // width is not subtracted). 2147483647 when nothing is measured or the
  // distance is beyond the int32 range.
  int32_t DistanceToPolygon(const tMpafPolygon& other, bool allContours) const;

  // True when the segment A-B crosses or touches an edge of the selected
  // contours, or A lies inside them (boundary included). A segment of length
  // 0 is the point A.
  bool SegmentTouches(const tMpafPoint& a, const tMpafPoint& b, int selection) const;

  // True when the two buffers overlap or touch: the bounding boxes of their
  // first contours meet, and an edge of the other's selected contours touches
  // this buffer, or an entry of this buffer's selected contours lies in the
  // other (not tested against a thick line).
  bool Overlaps(const tMpafPolygon& other, int selection) const;

  // ---- Shapes (circleapprox.cpp); each writes at this header ----

  // Circle enclosing the true circle of diameter D (at least 4); the vertex
  // count is a multiple of 8 (and of `multiple` when not 0).
  tMpafPolygon* AddCircle(int x, int y, int diameter, int precisionClass, double startAngle = 0, int multiple = 0);
  // Ellipse with its vertices on the curve.
  tMpafPolygon* AddEllipse(int x, int y, int rx, int ry, int precisionClass);
  // Ring between the inner radii (ix, iy) and outer radii (ox, oy); one
  // contour, or separate four-sided pieces. Answers the end header.
  tMpafPolygon* AddRing(int x, int y, int ix, int iy, int ox, int oy, bool separatePieces, int precisionClass);
  // Outline of an arc drawn with a width: t flat and u round half width.
  tMpafPolygon* AddArc(double x, double y, double r, double t, double u, double startAngle, double sweep,
                       bool separatePieces, bool roundCaps, int outerClass, int capClass);
  // Stadium of a straight wire with round ends.
  tMpafPolygon* AddThickLine(int x1, int y1, int x2, int y2, int width, int precisionClass);
  tMpafPolygon* AddRectangle(int x1, int y1, int x2, int y2);
  // The smd pad shape: a rectangle with rounded corners (roundness 0..100).
  tMpafPolygon* AddRoundedRectangle(int x, int y, int width, int height, int growth, int roundness,
                                    const tTransform& transform, int precisionClass);
  // The octagon pad, optionally elongated and grown.
  tMpafPolygon* AddOctagonPad(int x, int y, int diameter, int growth, const tTransform& transform,
                              int precisionClass, int elongation, bool offset);
};

static_assert(sizeof(tMpafPolygon) == 8 && sizeof(tMpafPoint) == 8, "buffer words are 8 bytes");

// An empty buffer with room for n + e - 1 entries and two headers. The caller
// frees it with free().
tMpafPolygon* NewMpafPolygon(int n, int e = 1);

// Entries reserved for one closed shape outline (circle, ring, thick line,
// rectangle, octagon, spline band) by the output devices: their writers stay
// well below this. Arcs, whose outline grows with the sweep, get buffers
// sized to fit.
constexpr int MPAF_SHAPE_ROOM = 4096;

// A buffer with room for one shape outline (MPAF_SHAPE_ROOM entries), freed
// on leaving the scope; empty when the allocation failed.
class tMpafShapeBuffer
{
public:
  tMpafShapeBuffer() : m_Buffer(NewMpafPolygon(MPAF_SHAPE_ROOM)) {}
  ~tMpafShapeBuffer() { std::free(m_Buffer); }
  tMpafShapeBuffer(const tMpafShapeBuffer&) = delete;
  tMpafShapeBuffer& operator=(const tMpafShapeBuffer&) = delete;
  tMpafPolygon* get() const { return m_Buffer; }
  explicit operator bool() const { return m_Buffer != nullptr; }

private:
  tMpafPolygon* m_Buffer;
};

// Diagnostic dump of a buffer as a command-language script into "p.scr" in
// the current folder (replaced on the first dump of a run, appended to
// later). Answers the result of closing the file, 0 when it cannot be opened.
// The label goes in as a text line (local 8-bit encoding) when not empty.
int DumpMpafPolygonScript(const tMpafPolygon* buffer, const QString& label, bool allContours);

// ---------------------------------------------------------------------------
// The polygon set

// One vertex of a singly linked circular ring.
struct tMpafVertex
{
  // Vertex states.
  enum : int32_t
  {
    UNCLASSIFIED = 0, // or inside the current cutter
    OUTSIDE_BOX = 1,  // the outgoing edge lies on one outer side of the cutter's box
    OUTSIDE = 2,      // strictly outside at least one edge line of the cutter
    VISITED = 3       // walked or copied
  };

  tMpafVertex* next = nullptr;
  // A vertex of another ring to continue with while walking, or null.
  tMpafVertex* link = nullptr;
  double x = 0;
  double y = 0;
  int32_t state = UNCLASSIFIED;
  // Crossing vertices: cot of the crossing angle, dot(d1, d2) / cross(d1, d2)
  // for the cutter edge direction d1 and the subject edge direction d2.
  double cotangent = 0;
};

// One contour record of a polygon set: a ring with its box, kind and mark.
struct tMpafContour
{
  // Contour kinds.
  enum : int32_t
  {
    PLAIN = 0,
    REMAINDER = 1,     // rest of a split subject ring still to be walked
    OUTER = 2,         // clockwise, not marked
    HOLE = 3,          // counter-clockwise
    OUTER_CIRCLE = 4,  // outer contour marked through a circle
    OUTER_MARKED = 5,  // outer contour marked connected
    MEETS_CUTTER = 6   // subject contour whose box meets the current cutter's box
  };
  static constexpr double BOX_NOT_COMPUTED = 2147483647.0;

  tMpafContour* next = nullptr;
  tMpafVertex* ring = nullptr;
  int32_t markId = 0;
  int32_t markX = 0;
  int32_t markY = 0;
  int32_t markRadius = 0;
  double xMin = BOX_NOT_COMPUTED;
  double yMin = 0;
  double xMax = 0;
  double yMax = 0;
  int32_t kind = PLAIN;

  // Frees every vertex of the ring and leaves the record without one.
  void FreeVertices();
  // Computes the box of the ring when it is not computed yet.
  void UpdateBounds();
  // Forgets the box (the ring changed).
  void InvalidateBounds() { xMin = BOX_NOT_COMPUTED; }
  // The two boxes overlap, touching edges included.
  bool BoundsOverlap(const tMpafContour& other) const;
  // No ring, or every vertex within the mark circle (distance truncated).
  bool LiesWithinCircle() const;
  int VertexCount() const;
};

// Rings from the contours of a buffer (closing entries left out, repeated
// entries skipped, contours of one entry skipped); forward rings keep the
// entry order, reversed rings run backwards. The records come out in reverse
// order of the contours.
tMpafContour* BuildMpafContours(const tMpafPolygon* buffer, bool reversed);
// Frees the record with its ring and answers the record after it.
tMpafContour* FreeMpafContour(tMpafContour* contour);
// Even-odd containment with a ray towards -y; a point on the boundary gives
// `boundaryResult`.
bool MpafRingContainsPoint(const tMpafVertex* ring, double x, double y, bool boundaryResult);
// The ring runs clockwise (negative orientation, y upwards).
bool MpafRingIsNegative(const tMpafVertex* ring);
// The vertex whose successor is `vertex`. A ring that does not come back to
// the vertex within 1000000 steps is corrupt: internal polygon error 74 is
// reported and null answered.
tMpafVertex* MpafRingPrevious(tMpafVertex* vertex);
// Two non-adjacent edges of the ring meet: answers true with the end points
// of the shorter of the two edges.
bool MpafRingSelfIntersects(const tMpafVertex* ring, tPoint& first, tPoint& second);
// The crossing of the subject edge p1->p2 with the cutter edge v->n as a new
// vertex (owned by the caller), or null when they are parallel or the
// crossing lies off the cutter edge.
tMpafVertex* IntersectMpafEdges(const tMpafVertex& p1, const tMpafVertex& p2, const tMpafVertex& v,
                                const tMpafVertex& n);
// Links the crossing x into the edge v->n in its order along the edge.
void InsertCrossingVertex(tMpafVertex* x, tMpafVertex* v, tMpafVertex* n);

// A polygon being cut: built from one subject contour, then cut by convex
// contours, optionally organised and marked, and finally turned into a
// buffer by ToMpafPolygon (which consumes the set's contours).
//
// An internal consistency failure (errors 71 to 74) is shown as "Internal
// polygon error ..." and abandons the operation: the set becomes empty and
// stays so (later operations do nothing, the output is an empty buffer), and
// InternalError() answers the error number.
class tMpafPolygonSet
{
 public:
  // The subject is one contour. With `validate`, collinear vertices are
  // removed, the ring is made clockwise and checked for crossing edges; an
  // invalid subject (more than one contour, a spike, crossing edges) gives
  // an empty set with the error location set. With `jitter`, cutters are
  // grown by a tiny varying amount (below 0.4 units) before they are applied.
  tMpafPolygonSet(const tMpafPolygon* subject, bool validate, bool jitter);
  ~tMpafPolygonSet();
  tMpafPolygonSet(const tMpafPolygonSet&) = delete;
  tMpafPolygonSet& operator=(const tMpafPolygonSet&) = delete;

  // When the subject was invalid: the two points that show where.
  bool GetErrorLocation(tPoint& first, tPoint& second) const;
  // 0, or the number of the internal error that abandoned an operation.
  int InternalError() const { return m_InternalError; }

  // Cuts every contour of the buffer (each convex, clockwise) out of the set,
  // the last contour first. Contours without area are skipped.
  void Cut(const tMpafPolygon* cutters);
  // Removes every contour whose first vertex lies inside an odd number of the
  // buffer's contours.
  void DropContoursInside(const tMpafPolygon* buffer);
  // Orders the contours into outer contours each followed by its holes.
  void Organize();
  bool IsOrganized() const { return m_Organized; }
  // Marks the outer contour that contains (x, y) (and not one of its holes)
  // as connected, with the id; with `withCircle` also the circle (cx, cy, r):
  // a contour marked only through circles that lies wholly within its circle
  // is dropped from the output. Answers whether a contour was marked.
  bool MarkConnected(int x, int y, bool withCircle, int id, int cx, int cy, int r);
  // The set as a new buffer (free with free()): outer contours clockwise,
  // each followed by its holes counter-clockwise, vertices truncated to
  // whole units (a contour that this flattens or turns round is left out,
  // an outer contour with its holes). Without `keepUnmarked` in organised
  // mode only marked contours remain. A grid step g != 0 drops contours
  // lying strictly inside one grid cell. Consumes the contours.
  tMpafPolygon* ToMpafPolygon(bool keepUnmarked, int gridStep, int gridX, int gridY);
  // Even-odd containment over all rings of the set together.
  bool ContainsPoint(double x, double y, bool boundaryResult) const;

  // The contour records (first of the list).
  const tMpafContour* Contours() const { return m_Subject; }

 private:
  void CutContour(tMpafContour* cutter);
  bool OrganizeHoles();
  void Jitter(tMpafContour* cutter);
  // Shows the internal error and empties the set for good.
  void Abandon(int code, double x, double y, bool withLocation);
  void FreeAll();

  tMpafContour* m_Subject = nullptr;
  bool m_Organized = false;
  bool m_Error = false;
  tPoint m_ErrorFirst;
  tPoint m_ErrorSecond;
  bool m_Jitter = false;
  int32_t m_JitterCounter = 1;
  int m_InternalError = 0;
};

// The text of an internal polygon error: "Internal polygon error %1", with
// " at (%2mm %3mm)" when a location is given.
QString MpafInternalErrorText(int code, double x, double y, bool withLocation);
