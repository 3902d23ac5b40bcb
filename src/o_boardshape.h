// The board shape: the board's outline polygon and its cutouts, detected
// from the objects on the Dimension layer 20 and the Milling layer 46 and
// from the holes.
//
// Every board owns one shape. It is detected on the first query after it was
// made or invalidated and kept until the board changes again; a polygon
// handed out by a query is valid only until then. The setting
// "Brd.DetectBoardShape" (default on) switches detection off: then there is
// neither outline nor cutouts.
//
// Detection: the wires (and splines and arcs) of each of the two layers, the
// board's own and those of the placed packages, are joined into a wire graph
// whose closed chains become contours; filled circles on the layer add
// theirs. The dimension contours must form one group of touching contours
// with one contour containing all others: that one is the outline. Milled
// contours, dimension contours inside the outline and the drill circles of
// the holes are the cutouts; cutouts that split the board drop the outline.
#pragma once

#include "o_any.h"

#include <QVector>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

class QPainterPath;
class cWireGraph;
struct tMpafPolygon;

// Owns a polygon buffer of the C allocator.
struct tMpafBufferFree
{
  void operator()(tMpafPolygon* polygon) const { std::free(polygon); }
};
using tMpafBuffer = std::unique_ptr<tMpafPolygon, tMpafBufferFree>;

class oBoardShape : public oAny
{
public:
  // The limit of wire combinations of one closed chain and of closed chains
  // of one graph.
  static constexpr int CHAIN_LIMIT = 500;

  // An undetected empty shape of the board.
  explicit oBoardShape(oAny* board);
  oBoardShape(const oBoardShape&) = delete;
  oBoardShape& operator=(const oBoardShape&) = delete;
  ~oBoardShape() override;

  // The outline (one closed contour of positive orientation), detecting
  // first when needed; null when there is none. Not owned by the caller.
  const tMpafPolygon* GetPolygon();
  // The cutout candidates of the last detection, in the order collected.
  const std::vector<tMpafBuffer>& GetCutouts();
  // The outline's points with the closing repetition; empty without outline.
  QVector<tPoint> GetOutlinePoints();
  // Appends the outline and then every cutout as closed subpaths (internal
  // units).
  void AddShapeToPath(QPainterPath& path);
  void AddCutoutsToPath(QPainterPath& path);
  // Marks the shape undetected and frees everything detected.
  void Invalidate();
  bool IsDetected() const { return m_detected; }

  // ---- oAny ----
  oAny* Duplicate() const override;
  void Exchange(oAny&) override {}
  QString GetClassName() const override { return QStringLiteral("BoardShape"); }
  // The shape is never saved.
  void WriteXml(cXmlWriter&) const override {}

private:
  void Detect();
  void Free();
  void BuildWireGraphs();

  bool m_detected = false;
  tMpafBuffer m_outline;
  std::vector<tMpafBuffer> m_cutouts;
  // The copies of the wires the graphs were built from, and the graphs.
  std::vector<std::unique_ptr<oAny>> m_wireCopies;
  std::map<int, std::unique_ptr<cWireGraph>> m_wireGraphs;
};
