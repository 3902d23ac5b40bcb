// Vias (<via>): plated holes of a signal that join copper on a span of
// layers; through vias span 1-16, blind and buried vias a part of it.
#pragma once

#include "o_any.h"
#include "dfvias.h"
#include "settings.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

class cXmlReader;
struct tMpafPolygon;

// Largest drill or diameter read from a file (200 mm).
constexpr int32_t VIA_MAX_SIZE = 64000000;

class oVia : public oAny
{
public:
  TALVO_KIND_CAST(Via)

  explicit oVia(oAny* parent = nullptr);
  oVia(const oVia& other);
  oVia& operator=(const oVia&) = delete;
  ~oVia() override;

  // Raised while COPY and PASTE run; while it is above zero, locked vias
  // follow the drawing transformation.
  static int& CopyPasteCounter();

  // Sets the fields in one call, without undo.
  void SetProperties(int32_t x, int32_t y, int32_t diameter, int32_t drill, int shape, uint8_t span,
                     bool alwaysStop);
  bool SetProperties(tObjectProperties& properties) override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;

  // Per-layer values: the own ones on every layer (the drawings carry no
  // design rules that would change them).
  int32_t GetDiameter(int layer) const;
  int GetShape(int layer) const;
  // The always-stop flag (the drawings carry no via stop limit).
  bool HasStopMask() const;
  int FirstLayer() const { return (m_span & 15) + 1; }
  int LastLayer() const { return (m_span >> 4) + 1; }
  bool SpanContains(int layer) const { return layer >= FirstLayer() && layer <= LastLayer(); }
  // Same position and the layer is 19 or one the via lies on.
  bool IsAtPoint(int32_t x, int32_t y, int layer) const;

  // Removes the via during rip-up, leaving a zero-length airwire with the
  // via's span where other objects met at it. A locked via stays (false).
  bool Ripup();

  // Test points for a trace of width a on the layer (index 1..9, advanced on
  // each call, reset to 0 after the last or outside 1..9 answering false).
  bool GetProbePoint(int& index, int32_t width, int layer, tPoint& point, tPoint& centre, int32_t& radius) const;
  // The outline on the layer grown by the distance at the header; null where
  // the via has none. Layer 20 gives the drill hole.
  tMpafPolygon* AddViaOutline(tMpafPolygon* at, int32_t distance, int layer, int flags) const;

  int32_t X() const { return m_x; }
  int32_t Y() const { return m_y; }
  int32_t Diameter() const { return m_diameter; }
  int32_t Drill() const { return m_drill; }
  int Shape() const { return m_shape; }
  uint8_t Span() const { return m_span; }
  bool AlwaysStop() const { return m_alwaysStop; }
  void SetPosition(int32_t x, int32_t y)
  {
    m_x = x;
    m_y = y;
  }
  void SetDiameter(int32_t diameter) { m_diameter = diameter; }
  void SetDrill(int32_t drill) { m_drill = drill; }
  void SetShape(int shape) { m_shape = shape; }
  void SetSpan(uint8_t span) { m_span = span; }
  void SetAlwaysStop(bool on) { m_alwaysStop = on; }
  void SetLocked(bool on) { m_locked = on; }

  // ---- oAny ----

  int GetOriginLayer() const override { return 18; }
  bool CanChangeProperty(int propertyId) const override;
  bool ChangeDiameter(int value) override;
  bool ChangeDrill(int value) override;
  bool ChangeGroupRefs(const QStringList& groupNames) override;
  // Refuses the long and offset shapes.
  bool ChangeShape(int value) override;
  bool ChangeStop(uint8_t value) override;
  // The span.
  bool ChangeVia(uint8_t value) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override { return new oVia(*this); }
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  tRect GetTransformedBoundingRect() const override;
  QString GetInfoText() override;
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  bool IsLocked() const override { return m_locked; }
  int GetLayer() const override { return 18; }
  bool ChangeLocked(bool locked) override;
  bool Uses(const oAny* object, bool flag) const override;
  void Transform(const tTransform& transform, bool keepEmpty) override;
  QString GetClassName() const override { return QStringLiteral("Via"); }
  void GetReferencePoint(int32_t& x, int32_t& y) const override
  {
    x = m_x;
    y = m_y;
  }
  bool PassesCopyFilter(tCopyFilter& filter) const override;
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked) override;
  void Pick(int32_t x, int32_t y, cPickList& pickList) override;
  uint32_t GetPickCategory() const override { return 388; }
  bool TransformPoints(const tTransform& transform) override;
  bool IsOnLayer(int layer) const override;
  void WriteXml(cXmlWriter& writer) const override;

private:
  // Whether one layer of the span has the given display bits (any layer
  // without a parameter record).
  bool SpanShown(const cEditParameters* parameters, unsigned char bits) const;

  int32_t m_x = 0;
  int32_t m_y = 0;
  int32_t m_diameter = 0;
  int32_t m_drill = 0;
  int m_shape = 1;
  uint8_t m_span = INVALID_VIA_SPAN;
  bool m_alwaysStop = false;
  bool m_locked = false;
};

// Reads one <via> element into the signal (parent). Raises no error of its
// own: an unreadable extent keeps the invalid span with a warning.
void ReadViaXml(cXmlReader& reader, oAny* parent);
