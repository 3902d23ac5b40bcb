// Contacts of a package (the common base of SMD and through-hole pads) and
// the surface-mount pad with its <smd> element.
#pragma once

#include "o_any.h"

#include <QString>

#include <cstdint>
#include <functional>

class cXmlReader;
class oContainer;
struct tMpafPolygon;

class oContact : public oAny
{
public:
  TALVO_KIND_CAST(Contact)

  explicit oContact(oAny* parent = nullptr);
  // Copies every field but the custom shape (the package rebuilds it).
  oContact(const oContact& other);
  oContact& operator=(const oContact&) = delete;
  ~oContact() override;

  QString GetName() const override { return m_name; }
  void SetName(const QString& name) override { m_name = name; }
  tRotation GetRotation() const override { return m_rotation; }
  oSignal* GetSignal() const override;
  bool ChangeName(const QString& value) override;
  bool ChangeStop(uint8_t value) override;
  bool ChangeThermals(uint8_t value) override;
  bool IsEqual(const oAny& other) const override;
  bool IsLocked() const override;
  QString GetClassName() const override { return QStringLiteral("Contact"); }
  void GetReferencePoint(int32_t& x, int32_t& y) const override
  {
    x = m_x;
    y = m_y;
  }
  bool PassesCopyFilter(tCopyFilter& filter) const override;
  // Draws the custom shape, when there is one.
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  // Maps the position and composes the rotation, keeping only the angle.
  bool TransformPoints(const tTransform& transform) override;

  int32_t X() const { return m_x; }
  int32_t Y() const { return m_y; }
  void SetPosition(int32_t x, int32_t y)
  {
    m_x = x;
    m_y = y;
  }
  void SetRotation(tRotation rotation) { m_rotation = rotation; }
  bool Stop() const { return m_stop; }
  void SetStop(bool on) { m_stop = on; }
  bool Thermals() const { return m_thermals; }
  void SetThermals(bool on) { m_thermals = on; }

  // The custom shape: the package's wires and polygons that form the
  // contact's shape. The container holds, but does not own, the objects.
  void AddToCustomShape(oAny* object);
  void ClearCustomShape();
  oContainer* GetCustomShape() const { return m_customShape; }

  // Set by the contact reference of the signal that connects the contact.
  // (Held as the object root: the reference's parent is the signal.)
  oAny* GetContactRef() const { return m_contactRef; }
  void SetContactRef(oAny* reference) { m_contactRef = reference; }

protected:
  // Unites the rectangle with the bounding rectangles of the custom shape.
  void UniteCustomShapeBounds(tRect& rect) const;
  // Swaps the contact fields (not the custom shape) with another contact.
  void ExchangeContact(oContact& other);
  // The name, position and rotation of a property record, the last two as one
  // undoable change; a name the package refuses shows an error (messages in
  // the translation context) and answers false.
  bool ApplyNameAndPlacement(tObjectProperties& properties, const char* context);

  QString m_name;
  int32_t m_x = 0;
  int32_t m_y = 0;
  tRotation m_rotation;
  bool m_stop = true;
  bool m_thermals = true;
  oContainer* m_customShape = nullptr;
  oAny* m_contactRef = nullptr;
};

// Largest width or height of an SMD read from a file (200 mm).
constexpr int32_t SMD_MAX_SIZE = 64000000;

class oSmd : public oContact
{
public:
  TALVO_KIND_CAST(Smd)

  explicit oSmd(oAny* parent = nullptr);
  oSmd(const oSmd& other);
  ~oSmd() override;

  // Sets the fields in one call, without undo.
  void SetProperties(int32_t x, int32_t y, int32_t dx, int32_t dy, int layer, int roundness, tRotation rotation,
                     const QString& name, bool stop, bool thermals, bool cream);
  // Applies a property record: cream, stop, thermals, layer, locked,
  // roundness, size, name, then position and rotation together. A name the
  // package refuses shows an error and answers false.
  bool SetProperties(tObjectProperties& properties) override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;

  bool IsSelectable(tLayerDisplayTable layerTable) const override;
  bool CanChangeProperty(int propertyId) const override;
  cBitSet GetLayerChoices() const override;
  bool ChangeCream(uint8_t value) override;
  bool ChangeLayer(uint8_t value) override;
  bool ChangeRoundness(uint8_t value) override;
  bool ChangeSmd(int dx, int dy) override;
  bool ChangeLocked(bool locked) override;
  oAny* Duplicate() const override { return new oSmd(*this); }
  // The SMD is handed to the decomposer as a whole.
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  // The pad (grown by the stop frame when it has a stop opening), rotated and
  // moved, united with the custom shape.
  // The pad rectangle on its layer, the stop and cream openings and the
  // custom shape.
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  tRect GetBoundingRect() const override;
  // The pad alone, rotated and moved, united with the custom shape.
  tRect GetTransformedBoundingRect() const override;
  QString GetInfoText() override;
  bool IsLocked() const override { return m_locked; }
  int GetLayer() const override { return m_layer; }
  bool Uses(const oAny* object, bool flag) const override;
  QString GetClassName() const override { return QStringLiteral("Smd"); }
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  uint32_t GetPickCategory() const override { return 400; }
  bool IsOnLayer(int layer) const override;
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  // The contact's mapping; a mirroring transformation also moves the pad to
  // the partner layer.
  bool TransformPoints(const tTransform& transform) override;
  // The same as one undoable change.
  void Transform(const tTransform& transform, bool keepEmpty) override;
  // Test points of the pad for a trace of width a on the layer: index 1..9,
  // advanced on each call and reset to 0 after the last (or when outside
  // 1..9, answering false).
  bool GetProbePoint(int& index, int32_t width, int layer, tPoint& point, tPoint& centre, int32_t& radius) const;
  void WriteXml(cXmlWriter& writer) const override;

  int32_t Dx() const { return m_dx; }
  int32_t Dy() const { return m_dy; }
  void SetSize(int32_t dx, int32_t dy)
  {
    m_dx = dx;
    m_dy = dy;
  }
  void SetLayer(int layer) { m_layer = uint8_t(layer); }
  int Roundness() const { return m_roundness; }
  void SetRoundness(int roundness) { m_roundness = uint8_t(roundness); }
  bool Cream() const { return m_cream; }
  void SetCream(bool on) { m_cream = on; }
  void SetLocked(bool on) { m_locked = on; }

  // SMDs keep their own roundness; without design rules in the drawings
  // they have no stop or cream frame.
  int GetEffectiveRoundness() const;
  // The frames of the stop and cream openings.
  int32_t StopFrame() const;
  int32_t CreamFrame() const;
  // The corner roundness of the stop and cream openings.
  int StopRoundness() const;
  int CreamRoundness() const;

  // Writes the outline of the pad on the layer, grown by the distance, at
  // the header (which must have room for a rounded rectangle) and answers
  // the next header; null when the pad has no outline there (not on the
  // layer, a zero half size, or a stop layer without stop opening). On the
  // stop layers the outline is the stop opening. Flag bit 0 asks for a plain
  // circle where the pad is one; bits 2 and 3 choose a coarser circle
  // tolerance.
  tMpafPolygon* AddPadOutline(tMpafPolygon* at, int32_t distance, int layer, int flags) const;

  // Height of the name text: a quarter of the shorter side when the pad is
  // long (long side at least three times the short one) or signal names are
  // shown, else a quarter of the longer side.
  int32_t NameTextSize(bool signalNames) const;

private:
  tRect PadRect(int32_t grow) const;

  int32_t m_dx = 0;
  int32_t m_dy = 0;
  uint8_t m_layer = 0;
  uint8_t m_roundness = 0;
  bool m_cream = true;
  bool m_locked = false;
};

// The corner roundness (percent) of an opening that grows a rounded rectangle
// with shorter side m and the given roundness by the offset on every side
// (negative offsets shrink it): the corner radius changes by exactly the
// offset.
int AdjustRoundnessForOffset(int32_t m, int roundness, int32_t offset);

// The text shown on a pad: the pad name and/or the signal name, on two lines
// when the width is below three times the height, else joined by ":".
QString PadNameText(const QString& padName, const QString& signalName, int32_t width, int32_t height);

// Reads an <smd> element into the package (parent); pads and SMDs share the
// reader's contact name table. A missing layer or name or a repeated name
// stops reading.
void ReadSmdXml(cXmlReader& reader, oAny* parent);
