// Gates: the functional units of a device set. A gate names the symbol that
// draws it, its origin in the device set's drawing, its add level (when it is
// placed with a part) and its swap level (which gates of a part may be
// exchanged). Gates have no orientation: transformations move the origin
// only.
#pragma once

#include "o_any.h"

#include <QString>

#include <cstdint>
#include <functional>

class cXmlReader;
class oSymbol;

enum eGateAddLevel : int
{
  GATE_ADD_MUST = 0,
  GATE_ADD_CAN = 1,
  GATE_ADD_NEXT = 2,
  GATE_ADD_REQUEST = 3,
  GATE_ADD_ALWAYS = 4
};

// "must", "can", "next", "request", "always"; null-terminated.
extern const char* const GateAddLevelWords[];

class oGate : public oAny
{
public:
  TALVO_KIND_CAST(Gate)

  // Compares two symbols.
  using tSymbolComparator = std::function<bool(const oSymbol* a, const oSymbol* b)>;

  explicit oGate(oAny* parent = nullptr);
  oGate(const oGate& other) = default;
  oGate& operator=(const oGate& other) = delete;
  ~oGate() override;

  bool IsSelectable(tLayerDisplayTable layerTable) const override;
  int GetOriginLayer() const override;
  QString GetName() const override { return m_name; }
  void SetName(const QString& name) override { m_name = name; }
  bool CanChangeProperty(int propertyId) const override;
  bool ChangeAddLevel(int value) override;
  bool ChangeName(const QString& value) override;
  bool SetProperties(tObjectProperties& properties) override;
  bool ChangeSwapLevel(int value) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  QString GetInfoText() override;
  QString GetAttributeValue(const QString& name, const QString& value, int flag) const override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  void Transform(const tTransform& transform, bool flag) override;
  QString GetClassName() const override;
  void GetReferencePoint(int32_t& x, int32_t& y) const override;
  void AfterChange() override;
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  void Pick(int32_t x, int32_t y, cPickList& pickList) override;
  uint32_t GetPickCategory() const override;
  bool TransformPoints(const tTransform& transform) override;
  void WriteXml(cXmlWriter& writer) const override;

  // Same name, origin, swap and add level, and symbols the comparator
  // accepts.
  virtual bool IsEqualWith(const oAny& other, const tSymbolComparator& compare) const;

  // The target's gate of the same name, else a duplicate of this gate
  // inserted into the target. Symbols are not copied between libraries: a
  // gate with a symbol gives null (nothing is inserted then).
  oGate* CopyToDeviceSet(oAny* target) const;
  // The target's gate of the same name, else a duplicate inserted into the
  // target (undoable) whose symbol is the target library's equal symbol of
  // that name or a copy of the symbol made there.
  oGate* CopyIntoDeviceSet(oAny* target) const;

  // Composes the gate origin (orientation R0) onto the transformation.
  void ApplyPlacement(tTransform& transform) const;
  bool HasXrefText() const;
  // Assigns every member without undo.
  void Set(int32_t x, int32_t y, int swapLevel, int addLevel, const QString& name, oSymbol* symbol);

  oSymbol* GetSymbol() const { return m_symbol; }
  void SetSymbol(oSymbol* symbol) { m_symbol = symbol; }
  int32_t X() const { return m_x; }
  int32_t Y() const { return m_y; }
  void SetPosition(int32_t x, int32_t y)
  {
    m_x = x;
    m_y = y;
  }
  int GetSwapLevel() const { return m_swapLevel; }
  void SetSwapLevel(int value) { m_swapLevel = value; }
  int GetAddLevel() const { return m_addLevel; }
  void SetAddLevel(int value) { m_addLevel = value; }

private:
  QString m_name;
  oSymbol* m_symbol = nullptr;  // not owned
  int32_t m_x = 0;
  int32_t m_y = 0;
  int m_swapLevel = 0;
  int m_addLevel = GATE_ADD_NEXT;
};

// Reads a <gate> element into the device set. The symbol must have been read
// before (the reader's symbol table); a missing name or symbol, a name the
// device set already has and an unknown symbol stop the reading.
void ReadGateXml(cXmlReader& reader, oAny* deviceSet);
