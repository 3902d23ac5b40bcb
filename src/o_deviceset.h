// Device sets: the library assets that turn symbols and packages into
// placeable components.
//
// A device set holds the component's gates (each places one symbol) and its
// devices (the package variants, o_device.h), a name prefix for the parts
// made from it, the user-value flag and the SPICE pin mapping used for
// simulation. The two lists are shared by reference count between a set and
// its copies (undo keeps a copy without copying a device or gate).
#pragma once

#include "o_libasset.h"
#include "objlist.h"

#include <QString>

#include <memory>

class cXmlReader;
class oContainer;
class oDevice;
class oGate;
class oLibrary;
class oSchematic;
class oPin;
class oSpicePinMapping;
class oSymbol;

// What drawing a device set keeps per drawing parameter record: whether a
// set is being drawn, and the device and gate whose contact names the pins
// of the drawn symbols show.
struct tDeviceSetDrawState
{
  bool drawingDeviceSet = false;
  QString deviceName;
  oDevice* device = nullptr;
  oGate* gate = nullptr;
};
tDeviceSetDrawState& DeviceSetDrawState(const cEditParameters* parameters);
// The contact label of the pin in the current device and gate of the
// parameters' drawing state; empty without a device. The pin drawing asks
// this for the contact names it shows at the pins.
QString DeviceSetPinPadNames(const cEditParameters* parameters, const oPin* pin);

class oDeviceSet : public oLibraryAsset
{
public:
  TALVO_KIND_CAST(DeviceSet)

  explicit oDeviceSet(oAny* parent = nullptr);
  // Shares the gate and device lists and the mapping with the other set.
  oDeviceSet(const oDeviceSet& other) = default;
  oDeviceSet& operator=(const oDeviceSet& other) = delete;
  ~oDeviceSet() override;

  bool CanChangeObject(oAny* object, const QString& newName) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  QString GetFileSuffix() const override;
  cObjListBase* FindList(const oAny* child) override;
  // A gate name not yet used in the set (from the program-wide gate name
  // table; the wanted text gives the prefix of numbered names); other
  // objects keep the text.
  QString AdjustText(oAny* object, const QString& text) override;
  tRect GetBoundingRect() const override;
  QVector<cObjListBase*> GetChildLists() override;
  QString GetClassName() const override;
  // A gate about to be removed first loses its connections in every device.
  void BeforeRemoveChild(oAny* child) override;
  void AfterChange() override;
  void WriteXml(cXmlWriter& writer) const override;

  QString FindMatchingObjects(const QString& pattern, oContainer* container) override;
  oAny* FindObjectByName(const QString& name, QString* errorText, bool flag) override;

  bool IsEquivalent(const oAny& other) const override;

  // A gate name for the object: `prefix` is the prefix of numbered names
  // (the wanted text when empty).
  QString AdjustGateName(const QString& wanted, const QString& prefix);

  // ---- copies ----
  // The library's equal device set of the same name, or a copy (with copies
  // of its gates, symbols, devices and packages) inserted into it, before
  // `position` when that belongs to the library.
  oDeviceSet* CopyIntoLibrary(oLibrary* library, oAny* position = nullptr);
  // The copy in the schematic's embedded library of this set's library id
  // (made when missing, before the library of `reference` when given).
  oDeviceSet* CopyIntoSchematic(oSchematic* schematic, oDeviceSet* reference = nullptr);

  // ---- lookups and queries ----
  oDevice* FindDevice(const QString& name) const;
  oGate* FindGate(const QString& name) const;
  oGate* FindGateAt(int32_t x, int32_t y, const QString& gateName, const QString& symbolName) const;
  int CountGates() const;
  int CountGatePins() const;
  // Bit (add level) set for every gate: 1 must, 2 can, 4 next, 8 request,
  // 16 always.
  int GetAddLevelMask() const;
  bool HasSeveralNonRequestGates() const;
  bool HasPins() const;
  bool HasXrefGate() const;
  // Empty when the symbol may be added as a new gate, else the reason.
  QString CheckAddSymbol(const oSymbol* symbol) const;

  cObjList<oDevice*>& Devices() { return m_devices; }
  const cObjList<oDevice*>& Devices() const { return m_devices; }
  // The gates are the set's own child list.
  const cObjListBase& Gates() const { return Children(); }

  // ---- members ----
  const QString& GetPrefix() const { return m_prefix; }
  void SetPrefix(const QString& prefix) { m_prefix = prefix; }
  bool GetUserValue() const { return m_userValue; }
  void SetUserValue(bool on) { m_userValue = on; }
  std::shared_ptr<oSpicePinMapping> GetSpicePinMapping() const { return m_spicePinMapping; }
  void SetSpicePinMapping(const std::shared_ptr<oSpicePinMapping>& mapping) { m_spicePinMapping = mapping; }
  bool HasValidSpicePinMapping() const;
  std::shared_ptr<oSpicePinMapping> GetValidSpicePinMapping() const;

  // Undoable setters; a value equal to the current one records nothing
  // (the mapping is always replaced).
  bool ChangePrefix(const QString& prefix);
  bool ChangeUserValue(bool on);
  void ChangeSpicePinMapping(const std::shared_ptr<oSpicePinMapping>& mapping);

  // The gate that the placing commands place next (drawn whatever its add
  // level while the set follows the cursor); null when none.
  static void SetGateToPlace(const oGate* gate);
  static const oGate* GetGateToPlace();

private:
  QString m_prefix;
  cObjList<oDevice*> m_devices;
  bool m_userValue = false;
  std::shared_ptr<oSpicePinMapping> m_spicePinMapping;
};

// Reads a <deviceset> element into the library: gates first, then the
// devices. A missing name or one the library already holds stops the
// reading and discards the set; a fault inside the set stops the reading
// too, the set being kept with what was read.
void XmlReadDeviceSet(cXmlReader& reader, oAny* library);
inline void ReadDeviceSetXml(cXmlReader& reader, oAny* library) { XmlReadDeviceSet(reader, library); }
