// Labels: texts on net and bus segments that show the name of their net or
// bus.
//
// A label belongs to a segment (its owner chain is label > segment > net or
// bus) and has no string of its own in the file: it shows the segment's
// name. A cross-reference label shows, inside a flag-shaped frame, where its
// net continues on another sheet, formatted by the schematic's
// cross-reference label format ("%F%N/%S.%C%R": frame, net name, sheet
// number, frame column and row). A fixed-text label shows a given text
// instead (the value annotations of the circuit simulation) and is never
// written to a file.
//
// The display modes that attribute texts, labels and text variables share
// are eTextDisplayMode (o_text.h); their placeholder marks and formatting
// are the attribute texts' helpers (o_attribute.h: ParsePlaceholderName,
// FormatAttributeDisplay).
#pragma once

#include "o_text.h"

#include <QString>
#include <QVector>

#include <cstdint>

class cXmlReader;

// The default cross-reference label format.
extern const char* const DefaultXrefLabelFormat;
// The pick category of labels.
constexpr uint32_t LABEL_PICK_CATEGORY = 416;
// Line width of the cross-reference frame (0.254 mm).
constexpr int32_t LABEL_FRAME_WIDTH = 81280;
// The frame's margin beyond half the text size (0.635 mm).
constexpr int32_t LABEL_FRAME_MARGIN = 203200;

class oLabel : public oText
{
public:
  TALVO_KIND_CAST(Label)

  explicit oLabel(oAny* owner = nullptr);
  oLabel(const oLabel& other);
  oLabel& operator=(const oLabel& other);
  ~oLabel() override;

  // The text settings with a null string and bottom-left alignment, then the
  // cross-reference flag.
  void SetProperties(int32_t x, int32_t y, int32_t size, int ratio, int font, tRotation rotation, int layer,
                     bool crossReference);
  using oText::SetProperties;

  bool IsCrossReference() const { return m_xref; }
  void SetCrossReference(bool xref) { m_xref = xref; }
  bool IsFixedText() const { return m_fixed; }
  // Makes the label a fixed-text label showing the text (never written).
  void SetFixedText(const QString& text)
  {
    m_fixed = true;
    m_shownText = text;
  }
  QString GetFixedText() const { return m_shownText; }

  // The net the label's segment belongs to; null for bus labels and loose
  // labels.
  oNet* GetOwnerNet() const;
  // The label's orientation class: the quadrant of its angle, plus 4 when
  // mirrored.
  int OrientationClass() const;
  // The cross-reference text of a label of a net that continues on another
  // sheet; null when the net is on no other sheet.
  QString GetXrefText() const;

  // The cross-reference frame: five lines and the text, on a device or as
  // new wire and text objects (owned by the caller, parent: the label's
  // owner) appended to the list.
  void DrawXrefFrame(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform);
  void DrawXrefFrame(QVector<oAny*>& objects, const tTransform& transform);
  // Frame sizes: a (half height plus margin) and w (text width plus a/2).
  void GetFrameSizes(int32_t& a, int32_t& w) const;
  // Whether the current format draws a frame ("%F").
  bool HasFrame() const;

  // ---- oAny ----

  QString GetDisplayText() const override;
  bool CanChangeProperty(int propertyId) const override;
  bool SetProperties(tObjectProperties& properties) override;
  bool ChangeText(const QString& value) override;
  bool ChangeLineDistance(uint8_t value) override;
  bool ChangeXref(uint8_t value) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  // Whether the other object (a wire that decides itself, or a junction at
  // the label's origin) holds the label.
  bool IsAttachedTo(const oAny* other) const;
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked) override;
  void Pick(int32_t x, int32_t y, cPickList& pickList) override;
  uint32_t GetPickCategory() const override;
  QString GetClassName() const override;
  oAny* Duplicate() const override;
  void WriteXml(cXmlWriter& writer) const override;

private:
  // The frame's text placement in label coordinates.
  void FrameTextOrigin(int32_t& x, int32_t& y) const;
  tRect FrameRect() const;

  bool m_xref = false;
  bool m_fixed = false;
  QString m_shownText;
};

// Reads one <label> element and hands the new label to its owner (a
// segment).
void XmlReadLabel(cXmlReader& reader, oAny* owner);
