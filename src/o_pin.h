// Pins: the connection points of library symbols.
//
// A pin carries a name (unique within its symbol), a connection point and an
// orientation inside the symbol, and the small enumerated properties that
// decide how it is drawn and how the rule checks and the supply logic treat
// it: direction, function, length, visible and swap level. The pin line runs
// from the connection point inward to the symbol body.
#pragma once

#include "bitset.h"
#include "o_any.h"

#include <QString>

#include <cstdint>

class cXmlReader;
class oDrawing;

// Indices into the pin keyword tables (settings.h).
enum ePinVisible : int
{
  PIN_VISIBLE_OFF = 0,
  PIN_VISIBLE_PAD = 1,
  PIN_VISIBLE_PIN = 2,
  PIN_VISIBLE_BOTH = 3
};
enum ePinLength : int
{
  PIN_LENGTH_POINT = 0,
  PIN_LENGTH_SHORT = 1,
  PIN_LENGTH_MIDDLE = 2,
  PIN_LENGTH_LONG = 3
};
enum ePinDirection : int
{
  PIN_DIRECTION_NC = 0,
  PIN_DIRECTION_IN = 1,
  PIN_DIRECTION_OUT = 2,
  PIN_DIRECTION_IO = 3,
  PIN_DIRECTION_OC = 4,
  PIN_DIRECTION_PWR = 5,
  PIN_DIRECTION_PAS = 6,
  PIN_DIRECTION_HIZ = 7,
  PIN_DIRECTION_SUP = 8
};
enum ePinFunction : int
{
  PIN_FUNCTION_NONE = 0,
  PIN_FUNCTION_DOT = 1,
  PIN_FUNCTION_CLK = 2,
  PIN_FUNCTION_DOTCLK = 3
};

// The line length of a length index (0, 0.1, 0.2, 0.3 inch); 0 for indices
// outside the table.
int32_t PinLineLength(int lengthIndex);

class oPin : public oAny
{
public:
  TALVO_KIND_CAST(Pin)

  explicit oPin(oAny* parent = nullptr);
  oPin(const oPin& other);
  oPin& operator=(const oPin& other) = delete;
  ~oPin() override;

  bool IsSelectable(tLayerDisplayTable layerTable) const override;
  int GetOriginLayer() const override;
  QString GetName() const override { return m_name; }
  tRotation GetRotation() const override { return m_rotation; }
  void SetName(const QString& name) override { m_name = name; }
  bool CanChangeProperty(int propertyId) const override;
  bool ChangeDirection(int value) override;
  bool ChangeFunction(int value) override;
  bool ChangeLength(int value) override;
  bool ChangeName(const QString& value) override;
  bool SetProperties(tObjectProperties& properties) override;
  bool ChangeSwapLevel(int value) override;
  bool ChangeVisible(int value) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  tRect GetTransformedBoundingRect() const override;
  QString GetInfoText() override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  bool Uses(const oAny* object, bool flag) const override;
  void Transform(const tTransform& transform, bool flag) override;
  QString GetClassName() const override;
  void GetReferencePoint(int32_t& x, int32_t& y) const override;
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  void Pick(int32_t x, int32_t y, cPickList& pickList) override;
  uint32_t GetPickCategory() const override;
  bool TransformPoints(const tTransform& transform) override;
  void WriteXml(cXmlWriter& writer) const override;

  // Composes the pin's position and orientation onto the transformation.
  void ApplyPlacement(tTransform& transform) const;

  // The name for display, netlists, lists and checks: cut before the first
  // "@" while the pin-name suffix query answers true for this pin.
  QString GetPinName() const;
  // First corner: the connection point; second corner: the inner end.
  tRect GetLine() const;
  // Adds an orientation; angles that are not multiples of 90 degrees are
  // ignored, and a mirror flag in the result is folded away.
  void Rotate(tRotation rotation);
  // Assigns every member without undo.
  void Set(int32_t x, int32_t y, int direction, int length, tRotation rotation, int function, int visible,
           int swapLevel, const QString& name);

  // Getters and setters without undo.
  int32_t X() const { return m_x; }
  int32_t Y() const { return m_y; }
  void SetPosition(int32_t x, int32_t y)
  {
    m_x = x;
    m_y = y;
  }
  void SetRotation(tRotation rotation) { m_rotation = rotation; }
  int GetSwapLevel() const { return m_swapLevel; }
  void SetSwapLevel(int value) { m_swapLevel = value; }
  int GetVisible() const { return m_visible; }
  void SetVisible(int value) { m_visible = value; }
  int GetLength() const { return m_length; }
  void SetLength(int value) { m_length = value; }
  int GetDirection() const { return m_direction; }
  void SetDirection(int value) { m_direction = value; }
  int GetFunction() const { return m_function; }
  void SetFunction(int value) { m_function = value; }

  // The pin currently handed to a decomposer (null outside Decompose).
  static const oPin* CurrentDecomposedPin();

private:
  QString m_name;
  int32_t m_x = 0;
  int32_t m_y = 0;
  tRotation m_rotation;
  int m_swapLevel = 0;
  int m_visible = PIN_VISIBLE_BOTH;
  int m_length = PIN_LENGTH_LONG;
  int m_direction = PIN_DIRECTION_IO;
  int m_function = PIN_FUNCTION_NONE;
};

// Reads a <pin> element into the symbol; the reader's pin table of the
// current symbol refuses a second pin of the same name.
void ReadPinXml(cXmlReader& reader, oAny* symbol);

// The placement of a text at (dx, dy) in the frame of a pin (or port) that
// keeps the text readable; false for angles that are no right angle.
bool PinTextPlacement(const tTransform& frame, bool deviceMirror, int32_t dx, int32_t dy, tTransform& placement);
