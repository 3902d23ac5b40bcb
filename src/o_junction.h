// Junctions: the dots that mark where three or more connections of a net
// meet on a sheet.
//
// A junction is a child of a net segment, which places and removes junctions
// by its junction rule (oSegment::UpdateJunction); it can also be placed by
// hand. It has a position and a layer and nothing else: its name, net and
// every property but its position and its group references are those of
// its segment's net.
#pragma once

#include "o_any.h"

#include <cstdint>

class cXmlReader;

// Geometry of the dot, in internal units.
constexpr int32_t JUNCTION_DIAMETER = 325120;         // drawn diameter (1.016 mm)
constexpr int32_t JUNCTION_RECT_MARGIN = 325120;      // bounding rectangle around the centre
constexpr int32_t JUNCTION_VISIBLE_DIAMETER = 650240;  // visibility test before drawing
constexpr int32_t JUNCTION_PICK_LIMIT = 162560;       // pick distance scale
constexpr uint32_t JUNCTION_PICK_CATEGORY = 392;

class oJunction : public oAny
{
public:
  TALVO_KIND_CAST(Junction)

  // At (0, 0) on layer 91 (Nets).
  explicit oJunction(oAny* segment = nullptr);
  oJunction(const oJunction& other);
  oJunction& operator=(const oJunction& other);
  ~oJunction() override;

  // Sets position and layer at once (no undo).
  void Set(int32_t x, int32_t y, int layer);
  int32_t X() const { return m_x; }
  int32_t Y() const { return m_y; }

  // Whether the junction touches the object: a wire by the wire's own
  // answer about the junction's point, a label when it lies exactly on it.
  bool Touches(const oAny* object) const;

  // ---- oAny ----

  bool CanChangeProperty(int propertyId) const override;
  bool ChangeGroupRefs(const QStringList& groupNames) override;
  bool SetProperties(tObjectProperties& properties) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  int GetLayer() const override;
  void Transform(const tTransform& transform, bool flag) override;
  QString GetClassName() const override;
  void GetReferencePoint(int32_t& x, int32_t& y) const override;
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked) override;
  void Pick(int32_t x, int32_t y, cPickList& pickList) override;
  uint32_t GetPickCategory() const override;
  bool TransformPoints(const tTransform& transform) override;
  bool IsOnLayer(int layer) const override;
  void WriteXml(cXmlWriter& writer) const override;

private:
  int32_t m_x = 0;
  int32_t m_y = 0;
  uint8_t m_layer;
};

// Reads one <junction> element and hands the new junction to the segment.
void XmlReadJunction(cXmlReader& reader, oAny* segment);
