// The pour calculation of board polygons: the design-rule values it uses,
// the thermal reliefs and thermal points of contacts, vias and wires, the
// clearance outlines of board objects, and the visitor that walks a board
// and feeds the pour calculator.
#pragma once

#include "decomposer.h"
#include "primitiv.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>

class cPourCalculator;
class oAny;
class oBoard;
class oElement;
class oPolygon;
class oSignal;
struct tMpafPolygon;

// The design-rule values of the pour, read from a board's design rules
// (defaults where the rules do not give them).
struct tPourRules
{
  int32_t wireWire = 65024;            // "mdWireWire" (8 mil)
  int32_t wirePad = 65024;             // "mdWirePad"
  int32_t wireVia = 65024;             // "mdWireVia"
  int32_t copperDimension = 325120;    // "mdCopperDimension" (40 mil)
  int32_t thermalIsolate = 81280;      // "slThermalIsolate" (10 mil)
  bool thermalsForVias = false;        // "slThermalsForVias"
  int32_t restrictDistance = 0;        // not carried by the rules file
  // Clearances between net classes: key (higher class << 8 | lower class).
  QHash<int, int32_t> classClearances;

  // The rules of the board (the defaults without a board).
  static tPourRules ForBoard(const oBoard* board);
  // The larger of the base and the clearance between the two classes (the
  // larger of the classes' own clearances when the pair has none); 0 when a
  // class number is negative.
  int32_t NetClassClearance(int32_t base, int classA, int classB) const;
  int32_t WireWireClearance(int classA, int classB) const { return NetClassClearance(wireWire, classA, classB); }
  int32_t WirePadClearance(int classA, int classB) const { return NetClassClearance(wirePad, classA, classB); }
  int32_t WireViaClearance(int classA, int classB) const { return NetClassClearance(wireVia, classA, classB); }
};

// Set by the manufacturing output around its board calculation: polygons on
// layers that are not shown in full then stay without fill.
bool& PolygonOutputPass();

// The thermal relief of a pad, SMD or via on a copper layer: the region to
// cut out of the pour around it (its outline grown by the thermal isolation
// plus half the spoke width, less two crossed spokes of the spoke width along
// its axes), as a new buffer (free with free()); null when the object makes
// no relief there (not on the layer, thermals off, a via while the rules do
// not ask for via thermals). `size` becomes the spoke width + 10 (the spoke
// width is at least 10).
tMpafPolygon* ThermalRelief(const oAny* object, int32_t spokeWidth, int layer, const tPourRules& rules,
                            int32_t& size);

// Successive thermal connection points of a pad, SMD, via or wire on a layer:
// begin with state 1; the first answer is the centre (a wire's start), the
// later ones the spoke end points (a wire's end). Answers false with state 0
// when done or when the object is not on the layer; state 0 after an answer
// of true means that was the last point. The radius is the object's extent
// from the centre.
bool NextThermalPoint(const oAny* object, int& state, int32_t& x, int32_t& y, int32_t spokeWidth, int layer,
                      int32_t& centreX, int32_t& centreY, int32_t& radius);

// The outline of an object on the layer grown by the distance, as a new
// buffer (free with free()); null when the object has none there. Flag bit
// 2 chooses a coarser circle tolerance, bit 3 the coarsest.
tMpafPolygon* ShapeOutline(const oAny* object, int32_t distance, int layer, int flags);

// The layer on which an object counts for a polygon on the layer: the layer
// itself when the object lies on it; for copper layers also 20 (Dimension),
// 41 (tRestrict, top layer only) and 42 (bRestrict, bottom only); else 0.
int RelevantLayer(const oAny* object, int layer);

// Walks a board and subtracts from the pour of one polygon what does not
// belong to it; then walks the polygon's own signal and marks the areas it
// connects.
class cSubtractPolygons : public cDecomposer
{
public:
  cSubtractPolygons();
  ~cSubtractPolygons() override;

  // Calculates the polygon's fill on the board under the transformation.
  void Run(oPolygon* polygon, const tTransform& transform, oBoard* board);
  bool Visit(oAny* object, const tTransform& transform) override;

  // The tolerance for a polygon width: half the width less 1, at least 5.
  static int32_t ToleranceForWidth(int32_t width);

private:
  bool VisitOwnSignal(oAny* object);
  bool SubtractObject(oAny* original, oAny* object, int layer, const tTransform& transform);
  // Another polygon: its outline edges grown by the distance and the areas
  // inside it go.
  bool SubtractPolygon(oPolygon* other, int32_t baseClearance, int flags);
  void SubtractRelief(const oAny* object, int32_t x, int32_t y, tRotation rotation);
  bool CutoutTest(oAny* original, oAny* object, int layer, const tTransform& transform);

  int32_t m_visits = 0;
  bool m_secondPass = false;
  bool m_outlineMode = false;
  int m_polygonClass = 0;
  int m_currentClass = 0;
  int32_t m_signalClearance = 0;
  int32_t m_tolerance = 5;
  oSignal* m_ownSignal = nullptr;
  oSignal* m_currentSignal = nullptr;
  std::unique_ptr<cPourCalculator> m_calculator;
  oPolygon* m_polygon = nullptr;
  // Compared with, never followed: the board's pointer may be stale.
  const oAny* m_outlinePolygon = nullptr;
  oElement* m_currentElement = nullptr;
  tPourRules m_rules;
  tTransform m_transform;
  bool m_insideCustomShape = false;
  int m_customShapeClass = 0;
};
