// Pin and port references: how a net segment connects to the pins of placed
// gates and to the ports of module instances.
//
// A pin reference (oPinRef) names one pin of one placed gate (a gate
// instance); a port reference (oPortRef) names one port of one module
// instance. Neither has geometry of its own: its point is the pin's or
// port's connection point under the placement (orientation, then position)
// of its instance, and it follows that instance when it is selected, moved
// or drawn. Both pointers are borrowed; a reference is owned by its segment.
//
// The instance and module-instance pointers are kept as the design objects
// that answer the instance casts (AsInstance, AsModInst); their placement is
// their orientation (GetRotation) and their reference point. Reading a pin
// reference finds the gate instance on the segment's sheet by part and gate
// name.
#pragma once

#include "o_any.h"

#include <QString>

#include <cstdint>

class cXmlReader;
class oGate;

// The pick category of both references.
constexpr uint32_t REFERENCE_PICK_CATEGORY = 512;

// The shared part of both reference kinds: the placed object (gate instance
// or module instance) and the connected object (pin or port).
class oReferenceBase : public oAny
{
public:
  explicit oReferenceBase(oAny* owner = nullptr) : oAny(owner) {}
  oReferenceBase(const oReferenceBase& other) = default;
  oReferenceBase& operator=(const oReferenceBase& other) = default;

  // The instance's placement: its orientation, then its position.
  tTransform GetPlacement() const;
  // The placement chained onto the transformation.
  tTransform ComposePlacement(const tTransform& transform) const;

  // ---- oAny ----

  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  void Transform(const tTransform& transform, bool flag) override;
  void GetReferencePoint(int32_t& x, int32_t& y) const override;
  void AfterChange() override;
  uint32_t GetPickCategory() const override;
  void DrawWithParameters(AnyPlotDevice* device, const tTransform& transform) override;

protected:
  // The placed object and the connected object of the reference.
  oAny* m_placed = nullptr;     // not owned
  oAny* m_connected = nullptr;  // not owned
};

class oPinRef : public oReferenceBase
{
public:
  TALVO_KIND_CAST(PinRef)

  explicit oPinRef(oAny* segment = nullptr) : oReferenceBase(segment) {}
  oPinRef(const oPinRef& other) = default;
  oPinRef& operator=(const oPinRef& other) = default;
  ~oPinRef() override;

  // The instance is an object that answers AsInstance.
  void Set(oAny* instance, oPin* pin);
  oAny* GetInstanceObject() const { return m_placed; }
  oInstance* GetInstance() const;
  oPin* GetPin() const;
  // Sets the pin as an undoable change; nothing when it is the same.
  bool ChangePin(oPin* pin);

  // ---- oAny ----

  bool IsSelectable(tLayerDisplayTable layerTable) const override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  QString GetClassName() const override;
  void WriteXml(cXmlWriter& writer) const override;
};

class oPortRef : public oReferenceBase
{
public:
  TALVO_KIND_CAST(PortRef)

  explicit oPortRef(oAny* segment = nullptr) : oReferenceBase(segment) {}
  oPortRef(const oPortRef& other) = default;
  oPortRef& operator=(const oPortRef& other) = default;
  ~oPortRef() override;

  // The module instance answers AsModInst, the port AsPort.
  void Set(oAny* moduleInstance, oAny* port);
  oAny* GetModInstObject() const { return m_placed; }
  oAny* GetPortObject() const { return m_connected; }
  oModInst* GetModInst() const;
  oPort* GetPort() const;

  // ---- oAny ----

  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  QString GetClassName() const override;
  void WriteXml(cXmlWriter& writer) const override;
};

// Read one <pinref> or <portref> element of a segment and hand the new
// reference to the segment.
void XmlReadPinRef(cXmlReader& reader, oAny* segment);
void XmlReadPortRef(cXmlReader& reader, oAny* segment);
