// Texts: the free text object of every drawing kind.
//
// oText is a string with an origin, a size, a layer, a stroke ratio, a line
// distance, an alignment, a font and a rotation. It is the base of labels,
// attribute texts and probes. A text whose string begins with '>' shows a
// variable of the drawing's variable context (">NAME", ">VALUE" ...), in the
// display mode its last character selects ('!' off, ' ' value, '~' name,
// '=' name and value).
//
// The text hands the drawing devices its size, ratio, font, placement and
// alignment. Texts are measured in the built-in vector font, and a text
// decomposes into the strokes of that font; a device that is no screen
// (output kind 3) or draws all texts in the vector font shows texts in it.
#pragma once

#include "o_any.h"
#include "anyplotdevice.h"

#include <QString>
#include <QVector>

#include <cstdint>

class cDecomposer;
class cXmlReader;
class oWire;

// Fonts and their file keywords.
enum eTextFont : int
{
  TEXT_FONT_VECTOR = 0,
  TEXT_FONT_PROPORTIONAL = 1,
  TEXT_FONT_FIXED = 2
};
extern const char* const TextFontKeywords[];
// The alignment keywords, in code order (bottom-left .. top-right).
extern const char* const TextAlignKeywords[];

// Display modes of a variable text.
enum eTextDisplayMode : int
{
  TEXT_SHOW_OFF = 0,
  TEXT_SHOW_VALUE = 1,
  TEXT_SHOW_NAME = 2,
  TEXT_SHOW_BOTH = 3
};

// Limits of the file reader.
constexpr int TEXT_MAX_SIZE = 64000000;  // 200 mm
constexpr int TEXT_MAX_RATIO = 31;
constexpr int TEXT_MAX_LINE_DISTANCE = 250;
constexpr int TEXT_DEFAULT_RATIO = 8;
constexpr int TEXT_DEFAULT_LINE_DISTANCE = 50;
// Margin above and below the text box (0.127 mm).
constexpr int TEXT_BOX_MARGIN = 40640;
// Margin of the bounding rectangle around the origin (0.508 mm).
constexpr int TEXT_ORIGIN_MARGIN = 162560;
// Pick category of texts.
constexpr uint32_t TEXT_PICK_CATEGORY = 384;

class oText;

class oText : public oAny
{
public:
  TALVO_KIND_CAST(Text)

  explicit oText(oAny* owner = nullptr);
  oText(const oText& other);
  oText& operator=(const oText& other);
  ~oText() override;

  // ---- direct setting (no undo) ----

  void SetProperties(int32_t x, int32_t y, int32_t size, int ratio, int font, tRotation rotation, int layer,
                     const QString& text, int alignment);
  // The property-record form: the owner first, then the marked ids.
  bool SetProperties(tObjectProperties& properties) override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;

  int32_t X() const { return m_x; }
  int32_t Y() const { return m_y; }
  int32_t GetSize() const { return m_size; }
  int GetRatio() const { return m_ratio; }
  int GetLineDistance() const { return m_lineDistance; }
  int GetAlignment() const { return m_alignment; }
  int GetFont() const { return m_font; }
  const QString& GetText() const { return m_text; }
  bool GetLockedField() const { return m_locked; }

  void SetPosition(int32_t x, int32_t y)
  {
    m_x = x;
    m_y = y;
  }
  void SetSize(int32_t size) { m_size = size; }
  void SetRatio(int ratio) { m_ratio = uint8_t(ratio); }
  void SetLineDistance(int distance) { m_lineDistance = uint8_t(distance); }
  void SetAlignment(int alignment) { m_alignment = alignment; }
  void SetFont(int font) { m_font = font; }
  void SetText(const QString& text) { m_text = text; }
  void SetLayer(int layer) { m_layer = uint8_t(layer); }
  void SetRotation(tRotation rotation) { m_rotation = rotation; }
  void SetLockedField(bool locked) { m_locked = locked; }

  // ---- derived values ----

  // (line distance + 100) * size / 100.
  int32_t GetLineAdvance() const;
  // The own font, or vector when the text is drawn on a device that forces
  // the vector font (unless own is set).
  int GetEffectiveFont(bool own) const;
  // The string begins with '>'.
  bool IsVariable() const;
  // The first line contains ".PARAM" in any letter case.
  bool IsParamDirective() const;

  // Geometry of the shown text; each answers false (and leaves its outputs
  // alone) when the shown text is empty.
  bool GetTextBox(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
  // The line boxes, the last line lowest; `box` is their union.
  bool GetLineBoxes(tRect& box, QVector<tRect>& boxes, bool tight) const;
  bool GetOutlineBox(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;

  // Marks the origin on the screen (a cross, or an X when locked).
  void DrawOrigin(AnyPlotDevice* device, int32_t x, int32_t y, int layer) const;
  // Compares the rotation texts and changes the rotation undoably.
  bool ChangeRotation(tRotation rotation);
  // The writer of the <text> element; with attributesOnly only the shared
  // attributes from x to align (for attribute texts and probes).
  void WriteTextElement(cXmlWriter& writer, bool attributesOnly) const;
  // The transformation chained with the text's rotation and origin.
  tTransform ComposePlacement(const tTransform& transform) const;

  // ---- oAny ----

  tRotation GetRotation() const override;
  QString GetDisplayText() const override;
  bool CanChangeProperty(int propertyId) const override;
  bool ChangeAlign(int value) override;
  bool ChangeFont(int value) override;
  bool ChangeGroupRefs(const QStringList& groupNames) override;
  bool ChangeLayer(uint8_t value) override;
  bool ChangeLineDistance(uint8_t value) override;
  bool ChangeRatio(uint8_t value) override;
  bool ChangeSize(int value) override;
  bool ChangeText(const QString& value) override;
  bool ChangeLocked(bool locked) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  bool PassesCopyFilter(tCopyFilter& filter) const override;
  bool AddOutline(cContourCollector& collector, int32_t clearance, int layer, int flags) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  tRect GetTransformedBoundingRect() const override;
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked) override;
  void Pick(int32_t x, int32_t y, cPickList& pickList) override;
  bool IsLocked() const override;
  int GetLayer() const override;
  bool Uses(const oAny* object, bool flag) const override;
  void Transform(const tTransform& transform, bool flag) override;
  bool TransformPoints(const tTransform& transform) override;
  QString GetClassName() const override;
  void GetReferencePoint(int32_t& x, int32_t& y) const override;
  uint32_t GetPickCategory() const override;
  const cBitSet& GetPropertyIds() const override;
  bool IsOnLayer(int layer) const override;
  void WriteXml(cXmlWriter& writer) const override;

private:
  void CopyFields(const oText& other);
  // The shown text split at line feeds with the width of each line.
  void MeasureLines(QStringList& lines, QVector<int32_t>& widths, int32_t& widest) const;
  bool KeepOldVectorFont() const;
  bool InsideElement() const;
  bool NoOriginMarks(const cEditParameters* parameters) const;

  int32_t m_x = 0;
  int32_t m_y = 0;
  int32_t m_size = 0;
  uint8_t m_layer = 0;
  uint8_t m_ratio = TEXT_DEFAULT_RATIO;
  uint8_t m_lineDistance = TEXT_DEFAULT_LINE_DISTANCE;
  int32_t m_alignment = 0;
  int32_t m_font = TEXT_FONT_PROPORTIONAL;
  QString m_text;
  tRotation m_rotation;
  bool m_locked = false;
};

// The device that turns a text's strokes into wires for a decomposer: each
// stroke becomes a temporary wire owned by the text's owner, on the current
// layer, handed to the current visitor.
class cTextDecomposer : public AnyPlotDevice
{
public:
  explicit cTextDecomposer(const oText* text);

  void SetTarget(cDecomposer* visitor, int layer, const tTransform& transform);

  void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer) override;
  // Start and sweep in radians, counterclockwise.
  void Arc(int32_t cx, int32_t cy, double radius, int32_t width, double start, double sweep, uint8_t capStyle,
           int layer) override;
  using AnyPlotDevice::Arc;
  using AnyPlotDevice::WideLine;


private:
  void Hand(oWire* wire);

  const oText* m_text;
  cDecomposer* m_visitor = nullptr;
  int m_layer = 0;
  tTransform m_transform;
};

// Reads one <text> element and hands the new text to its owner (AddChild).
void XmlReadText(cXmlReader& reader, oAny* owner);
