// Non-plated holes of a board or a package (<hole>): a drill at a position
// without copper, drawn on the Holes layer 45, as a filled circle on the
// Dimension layer 20 and with stop-mask openings on both sides.
#pragma once

#include "o_any.h"

#include <QString>

#include <cstdint>

class cXmlReader;
struct tMpafPolygon;

// Largest drill read from a file (200 mm).
constexpr int32_t HOLE_MAX_DRILL = 64000000;

class oHole : public oAny
{
public:
  TALVO_KIND_CAST(Hole)

  explicit oHole(oAny* parent = nullptr);
  oHole(const oHole& other);
  oHole& operator=(const oHole&) = delete;
  ~oHole() override;

  // Raised while COPY and PASTE run; while it is above zero, locked holes
  // follow the drawing transformation.
  static int& CopyPasteCounter();

  // Sets position and drill in one call, without undo.
  void Set(int32_t x, int32_t y, int32_t drill);

  int32_t X() const { return m_x; }
  int32_t Y() const { return m_y; }
  int32_t Drill() const { return m_drill; }
  void SetPosition(int32_t x, int32_t y)
  {
    m_x = x;
    m_y = y;
  }
  void SetDrill(int32_t drill) { m_drill = drill; }
  void SetLocked(bool on) { m_locked = on; }

  // The drill circle grown by the distance on the layers 20, 29 and 30 at
  // the header; null on any other layer. Flag bit 0 asks for a plain circle,
  // bits 2 and 3 choose a coarser circle tolerance.
  tMpafPolygon* AddHoleOutline(tMpafPolygon* at, int32_t distance, int layer, int flags) const;
  // The frame of the stop opening beyond the drill.
  int32_t StopFrame() const;

  // ---- oAny ----

  int GetOriginLayer() const override { return 45; }
  bool CanChangeProperty(int propertyId) const override;
  bool ChangeDrill(int value) override;
  bool ChangeGroupRefs(const QStringList& groupNames) override;
  bool SetProperties(tObjectProperties& properties) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override { return new oHole(*this); }
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  bool IsLocked() const override { return m_locked; }
  int GetLayer() const override { return 45; }
  bool ChangeLocked(bool locked) override;
  bool Uses(const oAny* object, bool flag) const override;
  void Transform(const tTransform& transform, bool keepEmpty) override;
  QString GetClassName() const override { return QStringLiteral("Hole"); }
  void GetReferencePoint(int32_t& x, int32_t& y) const override
  {
    x = m_x;
    y = m_y;
  }
  bool PassesCopyFilter(tCopyFilter& filter) const override;
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  void Pick(int32_t x, int32_t y, cPickList& pickList) override;
  uint32_t GetPickCategory() const override { return 8576; }
  bool TransformPoints(const tTransform& transform) override;
  bool IsOnLayer(int layer) const override { return layer == 20 || layer == 29 || layer == 30; }
  void WriteXml(cXmlWriter& writer) const override;

private:
  int32_t m_x = 0;
  int32_t m_y = 0;
  int32_t m_drill = 0;
  bool m_locked = false;
};

// Reads one <hole> element and hands the new hole to the container being
// read (oAny::AddChild). Raises no error of its own.
void ReadHoleXml(cXmlReader& reader, oAny* parent);
