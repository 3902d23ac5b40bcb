// Plated through-hole pads of a package (<pad>), and the helpers that
// through-hole pads, vias and holes share.
#pragma once

#include "o_smd.h"
#include "padshapes.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <functional>

class cXmlReader;
struct tMpafPolygon;

// Pads, vias and holes take their own diameters and shapes on every layer:
// the drawings carry no design rules, so there is no stop frame beyond the
// copper, no elongation of long and offset shapes, vias have a stop mask
// only with their always-stop flag. Thermal reliefs in copper pours come
// from the pour calculation (ThermalRelief, polygonpour.h).
// The output devices draw no pad shapes, drills or drill holes: pads show
// their custom shapes only, vias are not drawn and holes show their
// dimension circle.

// Helpers shared by pads, vias and holes.
namespace ThroughHole
{
// The drill symbol size: the symbol diameter plus its line width.
int32_t DrillSymbolExtent();
// Display bits of a layer in the parameter record (all set without one).
bool LayerBits(const cEditParameters* parameters, int layer, unsigned char bits);
int LayerColour(const cEditParameters* parameters, int layer);
int LayerFill(const cEditParameters* parameters, int layer);
// A round outline of diameter d at (x, y): a plain circle with flag bit 0,
// else a circle polygon of the tolerance class of flag bits 2 and 3.
tMpafPolygon* AddRoundOutline(tMpafPolygon* at, int32_t x, int32_t y, int32_t d, int flags);
int CircleClass(int flags);
// One pad shape of diameter + 2 * frame at (x, y) on the device, turned by
// the placement's rotation (the drawings carry no design rules: long and
// offset shapes have no elongation).
void DrawShape(AnyPlotDevice* device, int shape, int32_t x, int32_t y, int32_t diameter, int32_t frame,
               tRotation rotation, int layer);
// Whether the device is painting the pads and vias layers after a copper
// layer, when pads and vias draw only their holes.
bool PadsAfterCopper(const AnyPlotDevice* device);
}  // namespace ThroughHole

// Largest drill or diameter read from a file (200 mm).
constexpr int32_t PAD_MAX_SIZE = 64000000;

class oPad : public oContact
{
public:
  TALVO_KIND_CAST(Pad)

  explicit oPad(oAny* parent = nullptr);
  // Copies every field but the custom shape.
  oPad(const oPad& other);
  ~oPad() override;

  // Sets the fields in one call, without undo.
  void SetProperties(int32_t x, int32_t y, int32_t diameter, int32_t drill, int shape, tRotation rotation,
                     const QString& name, bool stop, bool thermals, bool first);
  bool SetProperties(tObjectProperties& properties) override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;

  // Per-layer values. The diameter is the own one on layer 17 (Pads); on
  // every other layer of a board pad it follows the board's ring rules, with
  // the own diameter as a minimum where the rules let it count; outside a
  // board it is the own one, or the default rules' when the pad has none.
  // The shape is the own one on every layer.
  int32_t GetDiameter(int layer) const;
  int GetShape(int layer) const;

  bool IsSelectable(tLayerDisplayTable layerTable) const override;
  int GetOriginLayer() const override { return 17; }
  bool CanChangeProperty(int propertyId) const override;
  bool ChangeDiameter(int value) override;
  bool ChangeDrill(int value) override;
  bool ChangeFirst(uint8_t value) override;
  bool ChangeShape(int value) override;
  bool ChangeLocked(bool locked) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  // The pad shapes of the shown copper layers (merged on the Pads layer when
  // it has a colour), the hole, the stop openings and the drill symbol.
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override { return new oPad(*this); }
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  tRect GetTransformedBoundingRect() const override;
  QString GetInfoText() override;
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  bool IsLocked() const override { return m_locked; }
  int GetLayer() const override { return 17; }
  bool Uses(const oAny* object, bool flag) const override;
  void Transform(const tTransform& transform, bool keepEmpty) override;
  QString GetClassName() const override { return QStringLiteral("Pad"); }
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  void Pick(int32_t x, int32_t y, cPickList& pickList) override;
  uint32_t GetPickCategory() const override { return 384; }
  bool IsOnLayer(int layer) const override;
  void WriteXml(cXmlWriter& writer) const override;

  // Test points for a trace of width a on the layer: index 1..9, advanced
  // on each call and reset to 0 after the last (or when outside 1..9,
  // answering false).
  bool GetProbePoint(int& index, int32_t width, int layer, tPoint& point, tPoint& centre, int32_t& radius) const;
  // Writes the outline on the layer grown by the distance at the header and
  // answers the next header; null when there is none there. Flag bit 0 asks
  // for a plain circle where the pad is round; bits 2 and 3 choose a coarser
  // circle tolerance. Layer 20 gives the drill hole.
  tMpafPolygon* AddPadOutline(tMpafPolygon* at, int32_t distance, int layer, int flags) const;
  // Height of the name text.
  int32_t NameTextSize(bool signalNames) const;

  int32_t Diameter() const { return m_diameter; }
  int32_t Drill() const { return m_drill; }
  int Shape() const { return m_shape; }
  bool First() const { return m_first; }
  void SetDiameter(int32_t diameter) { m_diameter = diameter; }
  void SetDrill(int32_t drill) { m_drill = drill; }
  void SetShape(int shape) { m_shape = shape; }
  void SetFirst(bool on) { m_first = on; }
  void SetLocked(bool on) { m_locked = on; }

private:
  tRect PadExtent(bool withDrillAndNames) const;

  int32_t m_diameter = 0;
  int32_t m_drill = 0;
  int m_shape = PAD_ROUND;
  bool m_first = false;
  bool m_locked = false;
};

// Reads a <pad> element into the package (parent); pads and SMDs share the
// reader's contact name table. A missing or repeated name stops reading.
void ReadPadXml(cXmlReader& reader, oAny* parent);
