// Module instances: a module placed on a sheet of the schematic or of
// another module.
//
// An instance is drawn as its module's frame with the module's ports on it,
// centred on its position. It carries its own name (shown by a child text
// attribute named NAME), may select one of the module's variant definitions
// and adds its offset (a multiple of 100) to the numbers of the part names
// inside the module.
#pragma once

#include "o_multip.h"

#include <QString>

#include <cstdint>

class cXmlReader;
class oAttribute;
class oModule;
class oPort;
class oSchematic;
class oSchematicBase;
class oVariantDef;

// Frame size counted for an instance without a module.
constexpr int32_t MODINST_DEFAULT_WIDTH = 9753600;
constexpr int32_t MODINST_DEFAULT_HEIGHT = 6502400;

class oModInst : public oBounded
{
public:
  TALVO_KIND_CAST(ModInst)

  explicit oModInst(oAny* sheet = nullptr);
  // Copies every member and (as oStructured does) shares the child list.
  oModInst(const oModInst& other) = default;
  oModInst& operator=(const oModInst& other) = default;
  ~oModInst() override;

  // Assigns the members without undo and creates the NAME attribute.
  void Set(int32_t x, int32_t y, tRotation rotation, const QString& name, oModule* module, oVariantDef* variant);

  oModule* GetModule() const { return m_module; }
  oVariantDef* GetVariant() const { return m_variant; }
  int32_t GetOffset() const { return m_offset; }
  int32_t X() const { return m_x; }
  int32_t Y() const { return m_y; }
  oPort* GetPickedPort() const { return m_pickedPort; }
  // Without undo (readers, undo).
  void SetX(int32_t x) { m_x = x; }
  void SetY(int32_t y) { m_y = y; }
  void SetRotation(tRotation rotation) { m_rotation = rotation; }
  void SetModule(oModule* module) { m_module = module; }
  void SetVariant(oVariantDef* variant) { m_variant = variant; }
  void SetOffset(int32_t offset) { m_offset = offset; }
  // Sets the picked port and the flag bit 128 (cleared for null).
  void SetPickedPort(oPort* port);

  // Creates the NAME attribute at the instance (there must be none yet).
  void CreateNameAttribute();
  // Sets the NAME attribute's text to the instance name (undoable).
  void UpdateNameAttribute();
  // The first child attribute of that name; with the flag a predefined
  // text-variable name finds nothing.
  oAttribute* FindAttribute(const QString& name, bool skipSystemNames) const;
  // Undoable changes announced with notification 12 (offset) and 13
  // (variant); nothing happens when the value is the same.
  void ChangeOffset(int32_t offset);
  void ChangeVariant(oVariantDef* variant);
  // The variant's name; empty for none.
  QString GetVariantName() const;
  // The module port whose connection point, placed by the instance, lies
  // exactly at the point; null when none.
  oPort* FindPortAt(int32_t x, int32_t y) const;
  // The frame of the unrotated instance.
  int32_t GetLeft() const;
  int32_t GetRight() const;
  int32_t GetBottom() const;
  int32_t GetTop() const;
  // The placement: the orientation, then the position.
  tTransform GetPlacement() const;

  // ---- oAny ----

  int GetOriginLayer() const override;
  QString GetName() const override { return m_name; }
  tRotation GetRotation() const override { return m_rotation; }
  void SetName(const QString& name) override { m_name = name; }
  bool CanChangeProperty(int propertyId) const override;
  bool ChangeName(const QString& value) override;
  bool SetProperties(tObjectProperties& properties) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  QString GetInfoText() override;
  QString GetAttributeValue(const QString& name, const QString& value, int flag) const override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  int GetLayer() const override;
  QString GetClassName() const override;
  void GetReferencePoint(int32_t& x, int32_t& y) const override;
  const cBitSet& GetPropertyIds() const override;
  uint32_t GetPickCategory() const override;
  // A selected instance marks its module and its own texts for writing.
  void AfterChange() override;
  // Removes the child without removing the instance when it becomes empty.
  void RemoveChild(oAny* child, bool keepEmpty) override;
  // Replaces the NAME attribute by a new default one; true.
  bool Unsmash();
  void WriteXml(cXmlWriter& writer) const override;

private:
  QString m_name;
  oModule* m_module = nullptr;
  oVariantDef* m_variant = nullptr;
  int32_t m_offset = 0;
  int32_t m_x = 0;
  int32_t m_y = 0;
  tRotation m_rotation;
  oPort* m_pickedPort = nullptr;
};

// The schematic or module that holds the object's owner (a sheet).
oSchematicBase* GetContainingSchematicBase(const oAny* object);

// Reads one <moduleinst> element into the sheet.
void XmlReadModInst(cXmlReader& reader, oAny* sheet);
// Completes the module instances (and the port references to them) that
// were read before the module they place; stops reading when a module,
// variant or port is not there.
void XmlResolvePendingModInsts(cXmlReader& reader, oSchematic* schematic);
