// The area of a filled polygon buffer drawn with a round pen, as closed
// outlines of 64-bit integer points, for outputs that need true areas rather
// than strokes.
//
//   cPolygonWrapper* wrapper = new cPolygonWrapper(buffer);
//   wrapper->SetPenWidth(width);
//   if (wrapper->ToPaths())
//     use(wrapper->GetPaths());
//   delete wrapper;
#pragma once

#include <polyclipping/clipper.hpp>

#include <cstdint>
#include <memory>

class cPolygonCalculator;
struct tMpafPolygon;

class cPolygonWrapper
{
public:
  // The buffer stays owned by the caller and must outlive the wrapper.
  explicit cPolygonWrapper(const tMpafPolygon* polygon);
  cPolygonWrapper(const cPolygonWrapper&) = delete;
  cPolygonWrapper& operator=(const cPolygonWrapper&) = delete;
  virtual ~cPolygonWrapper();

  // Largest deviation of round joins from the true arc (internal units).
  void SetArcTolerance(double tolerance) { m_ArcTolerance = tolerance; }
  // The pen width: half of it (at least 1) is both the fill-line pitch and
  // the offset of every segment.
  void SetPenWidth(double width) { m_HalfWidth = width > 1 ? width / 2 : 1.0; }
  void SetFillOriginX(int32_t x) { m_FillOriginX = x; }
  void SetFillOriginY(int32_t y) { m_FillOriginY = y; }

  double ArcTolerance() const { return m_ArcTolerance; }
  double HalfWidth() const { return m_HalfWidth; }

  // Computes the drawn area into the result paths (simplified, even-odd) or
  // into the result tree. False when it could not be computed (the error is
  // reported; the result is then empty).
  bool ToPaths();
  bool ToPolyTree();

  const ClipperLib::Paths& GetPaths() const { return m_ResultPaths; }
  const ClipperLib::PolyTree& GetPolyTree() const { return m_ResultTree; }
  // The segments the area is built from: outline edges and fill lines.
  const ClipperLib::Paths& InputPaths() const { return m_InputPaths; }

  // The first fill line at or above y: on the grid of the fill origin and
  // the half width (y itself when the half width is 1).
  int64_t FirstHatchLine(int64_t y) const;

private:
  void Rebuild();
  void AddOutlineSegments();
  void AddHatchSegments(int64_t yMin, int64_t yMax);
  void AddSegment(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
  // Outline segments and fill lines of the whole buffer in the input paths.
  void CollectSegments();
  void Offset(ClipperLib::ClipperOffset& offset);

  const tMpafPolygon* m_Polygon;
  std::unique_ptr<cPolygonCalculator> m_Calculator;
  double m_ArcTolerance = 320.0;
  int32_t m_FillOriginX = 0;
  int32_t m_FillOriginY = 0;
  double m_HalfWidth = 1.0;
  ClipperLib::Paths m_InputPaths;
  ClipperLib::Paths m_ResultPaths;
  ClipperLib::PolyTree m_ResultTree;
};
