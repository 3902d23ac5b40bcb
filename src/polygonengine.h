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
// Writers reserve room up front; no operation grows a buffer.
#pragma once

#include "primitiv.h"

#include <cstddef>
#include <cstdint>
#include <vector>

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

// Diagnostic dump of a buffer as a command-language script into "p.scr" in
// the current folder (replaced on the first dump of a run, appended to
// later). Answers the result of closing the file, 0 when it cannot be opened.
// The label goes in as a text line (local 8-bit encoding) when not empty.
int DumpMpafPolygonScript(const tMpafPolygon* buffer, const QString& label, bool allContours);
