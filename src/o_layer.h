// Layers of a drawing.
//
// Every drawing owns numbered layers 1 to 255. A layer carries its name, its
// colour and fill pattern numbers and two display flags (active, visible),
// and owns the spatial index (cLocator) of the design objects that lie on it.
// The display state of every layer is also kept, per number, in the drawing's
// layer attribute table (the edit parameters), which drawing devices and
// commands consult: a layer writes its state there (Draw) and reads it back
// (LoadFromParameters).
//
// The element `layer` of the design files:
//   <layer number="1" name="Top" color="4" fill="1" visible="yes" active="yes"/>
#pragma once

#include "layerflags.h"
#include "o_any.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>

class cLocator;
class cXmlReader;

class oLayer : public oAny
{
public:
  TALVO_KIND_CAST(Layer)

  explicit oLayer(oAny* parent = nullptr);
  // Without parent; the copy has a new, empty spatial index.
  oLayer(const oLayer& other);
  oLayer& operator=(const oLayer&) = delete;
  ~oLayer() override;

  // Number, name, fill and colour; active when any of bits 0 to 3 of the
  // display word is set, visible when bit 2 is set.
  void Set(uint8_t number, const QString& name, uint8_t display, uint8_t fill, uint8_t colour);
  // The oAny part (except the parent), name, colour, fill, number and flags
  // of the other layer; the spatial index is replaced by a new, empty one.
  void Assign(const oLayer& other);
  // Active and visible, colour and fill from the drawing's layer attribute
  // table (visible only when the available, active and visible bits are all
  // set).
  void LoadFromParameters();

  uint8_t GetNumber() const { return m_number; }
  uint8_t GetColour() const { return m_colour; }
  uint8_t GetFill() const { return m_fill; }
  bool IsActive() const { return m_active; }
  bool IsVisible() const { return m_visible; }
  void SetColour(uint8_t colour) { m_colour = colour; }
  void SetFill(uint8_t fill) { m_fill = fill; }
  void SetActive(bool active) { m_active = active; }
  void SetVisible(bool visible) { m_visible = visible; }

  // Spatial index of the objects on this layer.
  void IndexObject(oAny* object);
  void UnindexObject(oAny* object);
  void ClearIndex();
  void FindInRect(const tRect& rect, QVector<oAny*>& result) const;
  void FindAtPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QVector<oAny*>& result) const;
  cLocator& Locator() const { return *m_locator; }

  // ---- oAny ----
  QString GetName() const override;
  void SetName(const QString& name) override;
  bool ChangeName(const QString& name) override;
  // Writes the layer's state into the drawing's layer attribute table; the
  // arguments are not used.
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  int GetLayer() const override;
  QString GetClassName() const override;
  void WriteXml(cXmlWriter& writer) const override;

private:
  QString m_name;
  uint8_t m_colour = 0;
  uint8_t m_fill = 0;
  uint8_t m_number = 0;
  bool m_active = true;
  bool m_visible = true;
  std::unique_ptr<cLocator> m_locator;
};

// Reads one element `layer` into the drawing (appended to its layer list).
// A missing name or number stops the reading; a number the drawing has
// already keeps the first definition and warns.
void ReadLayerXml(cXmlReader& reader, oDrawing* drawing);
