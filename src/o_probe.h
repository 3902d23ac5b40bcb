// Probes: the points of a net whose signal the circuit simulation records.
//
// A probe is a text placed near a net and owned by one of the net's
// segments. It shows the net's name wrapped in its kind ("V(VCC)") and,
// after a simulation run, the value the run gave; it is drawn with a line
// from the segment's nearest point to the text and two small marks. The
// PROBE command places probes; the simulation reads them and sets their
// values. The value is not saved in the design file.
#pragma once

#include "o_text.h"

#include <QString>

#include <cstdint>

class cXmlReader;

// Probe kinds.
enum eProbeType : int
{
  PROBE_VOLTAGE = 0,
  PROBE_PHASE = 1,
  PROBE_CURRENT = 2,
  PROBE_DIGITAL = 3
};

constexpr uint32_t PROBE_PICK_CATEGORY = 416;
// Drawing geometry, in internal units.
constexpr int32_t PROBE_LINE_OFFSET = 1625600;  // the line aims at this spot left of and below the text
constexpr int32_t PROBE_LINE_WIDTH = 121920;
constexpr int32_t PROBE_MARK_SIZE = 81280;     // half side of the square, radius of the circle
constexpr int32_t PROBE_RECT_MARGIN = 812800;  // around the two line ends in the bounding rectangle

class oProbe : public oText
{
public:
  TALVO_KIND_CAST(Probe)

  explicit oProbe(oAny* segment = nullptr, int type = PROBE_VOLTAGE);
  oProbe(const oProbe& other);
  oProbe& operator=(const oProbe& other);
  ~oProbe() override;

  int GetProbeType() const { return m_type; }
  void SetProbeType(int type) { m_type = type; }
  // The result of the last simulation run; null when there is none.
  QString GetValue() const { return m_value; }
  void SetValue(const QString& value) { m_value = value; }
  // Sets the text properties (empty text, alignment 0).
  void SetPlacement(int32_t x, int32_t y, int32_t size, int ratio, int font, tRotation rotation, int layer);

  // Whether the probe touches the object: a wire by the wire's own answer
  // about the probe's position, a junction when it lies exactly there.
  bool Touches(const oAny* object) const;

  // ---- oAny ----

  QString GetDisplayText() const override;
  bool CanChangeProperty(int propertyId) const override;
  // Alignment, line distance and text cannot change on a probe.
  bool ChangeAlign(int value) override;
  bool ChangeLineDistance(uint8_t value) override;
  bool ChangeText(const QString& value) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  QString GetClassName() const override;
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  uint32_t GetPickCategory() const override;
  void WriteXml(cXmlWriter& writer) const override;

private:
  // The probe's position and the segment's point nearest to the spot the
  // connection line aims at; false without a segment.
  bool GetConnectionLine(const tTransform& transform, tPoint& segmentPoint, tPoint& probePoint) const;

  int32_t m_type;
  QString m_value;
};

// Reads one <probe> element and hands the new probe to the segment.
void XmlReadProbe(cXmlReader& reader, oAny* segment);
