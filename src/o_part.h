// Schematic parts.
//
// A part is one use of a library device in a schematic or module: it names
// the device (a package variant of a device set in the schematic's library
// copy), a technology, a value, its own attributes, optionally a 3D package,
// the cloud override data of the 3D package, an own SPICE pin mapping and its
// assembly-variant entries. It has no position and no graphics of its own:
// its gates are placed on sheets as gate instances, and whatever the part
// shows, refreshes or measures is done through them. The part reports its
// changes as notifications up the parent chain.
//
// Technology, value and populate flag are read through the part's current
// binding: either the part's own values or those of one variant entry
// (oPart::ApplyVariant, oPart::BindOwnValues). The binding is kept as a
// pointer to the bound entry, so copies made for undo keep it.
#pragma once

#include "o_any.h"
#include "objlist.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QVector>

#include <memory>

class cXmlReader;
class cXmlWriter;
class oDevice;
class oDeviceSet;
class oDrawing;
class oGate;
class oLibrary;
class oPackage3d;
class oSpicePinMapping;

// Attribute name to value.
using tAttributeMap = QMap<QString, QString>;

// Notification kinds the part sends (tNotification::objects[0] is the part
// or, for kind 39, the entry).
enum ePartNotification : int
{
  NOTIFY_PART_ADDED = 20,                 // after the part was inserted
  NOTIFY_PART_ATTRIBUTE_SET = 21,         // texts: name, value, old name
  NOTIFY_PART_ATTRIBUTE_REMOVED = 22,     // texts[0]: name
  NOTIFY_PART_REMOVING = 23,              // before the part is unlinked
  NOTIFY_PART_RENAMED = 24,               // texts[0]: old name
  NOTIFY_PART_VALUE = 25,                 // texts[0]: new value
  NOTIFY_PART_OVERRIDE_3D = 26,           // texts[0]: old URN
  NOTIFY_PART_OVERRIDE_PACKAGE = 27,      // texts[0]: old URN
  NOTIFY_PART_LOCALLY_MODIFIED = 28,      // texts[0]: old flag ("1" or "0")
  NOTIFY_PART_DEVICE = 29,                // objects[1]: old device, objects[2]: old 3D package
  NOTIFY_GATE_PINS_SWAPPED = 32           // objects: instance 1, pin 1, instance 2, pin 2
};

class oPart : public oAny
{
public:
  TALVO_KIND_CAST(Part)

  explicit oPart(oAny* parent = nullptr);
  // Every member as it is: the variant list shared, the binding kept.
  oPart(const oPart& other);
  oPart& operator=(const oPart& other);
  ~oPart() override;

  // ---- overrides ----
  QString GetName() const override { return m_name; }
  // The display value.
  QString GetDisplayText() const override;
  void SetName(const QString& name) override { m_name = name; }
  bool ChangeName(const QString& value) override;
  bool ChangeValue(const QString& value) override;
  oAny* DuplicateInto() const override;
  oAny* CopyTransformed(const tTransform& transform) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void RefreshView(const tTransform& transform, iDrawingOwner* window) override;
  void Exchange(oAny& other) override;
  cObjListBase* FindList(const oAny* child) override;
  tRect GetBoundingRect() const override;
  QString GetInfoText() override;
  QVector<cObjListBase*> GetChildLists() override;
  // Text variables: VALUE, PART, XREF, then the attributes, then the parent.
  QString GetAttributeValue(const QString& name, const QString& value, int flag) const override;
  void NotifyChanged(const oAny* source) override;
  QString GetClassName() const override;
  void AfterInsertChild(oAny* child) override;
  void BeforeRemoveChild(oAny* child) override;
  void AfterRemoveChild(oAny* child) override;
  void AfterChange() override;
  const cBitSet& GetPropertyIds() const override;
  void RefreshArea(const tTransform& transform, iDrawingOwner* window = nullptr) override;
  // The <part> element.
  void WriteXml(cXmlWriter& writer) const override;

  // A copy with an empty variant list of its own, bound to its own values.
  oPart* DuplicateWithoutVariants() const;

  // ---- set-up ----
  // A part for a placed device; an empty value takes the device's VALUE
  // attribute of the technology (when that is not empty).
  void Init(const QString& name, const QString& value, oDevice* device, const QString& technology,
            oPackage3d* package3d);

  // ---- values ----
  // The current technology and value (of the bound entry or the own ones).
  const QString& GetTechnology() const;
  const QString& GetCurrentValue() const;
  bool GetPopulate() const;
  // Plain setters of the current technology and value, without undo.
  void SetTechnology(const QString& technology);
  void SetValue(const QString& value);
  const QString& GetOwnTechnology() const { return m_technology; }
  // The display rule applied to the own value and technology.
  QString GetOwnValue() const;
  // The own value as stored (null: not set).
  const QString& GetOwnValueText() const { return m_value; }
  void SetOwnTechnology(const QString& technology) { m_technology = technology; }
  void SetOwnValue(const QString& value) { m_value = value; }
  bool IsUserValue() const;

  // ---- device and library ----
  oDevice* GetDevice() const { return m_device; }
  oDeviceSet* GetDeviceSet() const;
  oLibrary* GetLibrary() const;
  oPackage3d* GetPackage3d() const { return m_package3d; }
  // Without undo; see the cloud override data in the .cpp.
  void SetDevice(oDevice* device);
  void SetPackage3d(oPackage3d* package3d);

  // ---- changing the device (partdevice.cpp) ----
  // CHANGE PACKAGE: the package variant of that name with the current
  // technology, else the text as a full device name.
  void ChangePackageVariant(const QString& text);
  // CHANGE TECHNOLOGY: a technology of the current device, else the text as
  // a full device name.
  void ChangeTechnology(const QString& text);
  // The first device and technology of the device set whose full name is
  // the text; nothing when none.
  void ChangeDeviceByFullName(const QString& text);
  // CHANGE PACKAGE3D: a URN ("urn:...") or the name of a 3D package of the
  // current device.
  void ChangePackage3d(const QString& text);
  // Switches device, technology and 3D package as one change, keeping value,
  // attributes, variant entries and the board element in step. Refuses
  // (with an error message) devices with unconnected pins; false when
  // nothing changed.
  bool ChangeDevice(oDevice* device, const QString& technology, oPackage3d* package3d);
  // Brings the attributes of the part (entry null) or of the variant entry
  // and of the partner board's element from the old device's map to the
  // current device's.
  void UpdateAttributesFromDevice(const tAttributeMap& oldMap, bool constantsFromDevice, const oVariant* entry);

  // ---- attributes ----
  const tAttributeMap& Attributes() const { return m_attributes; }
  void SetAttributes(const tAttributeMap& attributes) { m_attributes = attributes; }
  QString GetAttributeValue(const QString& name, bool skipGlobal, bool skipSystem) const;
  tAttributeMap GetAttributes(bool skipGlobal, bool skipSystem, const oVariant* entry = nullptr) const;
  // oldName: null unless the attribute gets a new name.
  bool SetAttribute(const QString& name, const QString& value, const QString& oldName = QString());
  bool SetAttributeValue(const QString& name, const QString& value);
  bool RemoveAttribute(const QString& name);

  // ---- gate instances ----
  QHash<const oGate*, oAny*> GetInstances() const;
  oAny* FindInstance(const oGate* gate) const;
  oAny* FindInstanceByGateName(const QString& name) const;
  int CountMustInstances() const;

  // ---- cloud override data ----
  const QString& GetOverridePackage3dUrn() const { return m_overridePackage3dUrn; }
  const QString& GetOverridePackageUrn() const { return m_overridePackageUrn; }
  bool GetOverrideLocallyModified() const { return m_overrideLocallyModified; }
  // Undoable, recorded even when unchanged; kinds 26, 27, 28.
  void SetOverridePackage3dUrn(const QString& urn);
  void SetOverridePackageUrn(const QString& urn);
  void SetOverrideLocallyModified(bool on);
  void ClearOverrides();
  bool IsPackage3dOverridden() const;
  // Direct setters for readers.
  void SetOverrideData(const QString& package3dUrn, const QString& packageUrn, bool locallyModified);

  // ---- SPICE ----
  std::shared_ptr<oSpicePinMapping> GetOwnSpicePinMapping() const { return m_spicePinMapping; }
  void SetOwnSpicePinMapping(const std::shared_ptr<oSpicePinMapping>& mapping) { m_spicePinMapping = mapping; }
  bool HasOwnValidSpicePinMapping() const;
  // The part's own valid mapping, else the device set's valid one; empty
  // when neither.
  std::shared_ptr<oSpicePinMapping> GetSpicePinMapping() const;
  // The own mapping replaced as one undoable change (partspice.cpp, as the
  // rest of this section).
  void ChangeSpicePinMapping(const std::shared_ptr<oSpicePinMapping>& mapping);
  // Prefix and model: from the attributes SPICEPREFIX and SPICEMODEL for a
  // user map, else from the mapping; empty without applicable mapping.
  QString GetSpicePrefix() const;
  QString GetSpiceModel() const;
  // The mapping's inline model text; empty for a user map or without mapping.
  QString GetInlineSpiceModel() const;
  QString GetSpiceInitialCondition() const;
  // The part (or the schematic) has an attribute SPICEGROUND.
  bool IsSpiceGround() const;
  // With an applicable mapping: the inline model text in lower case; when
  // that is empty or the mapping is a user map, the model name and the lower
  // case content of its model file. Both left alone without mapping.
  void GetSpiceModelText(QString& modelName, QString& text) const;
  bool IsBridgeModel() const;
  bool IsDigitalSourceModel() const;
  bool IsDigitalModel() const;
  // Whether the prefix (or the first letter of the name) asks for a model.
  bool RequiresSpiceModel() const;
  // Whether the pins of every gate suit the prefix; shows an error for each
  // gate that has too few and for an unknown prefix.
  bool CheckSpicePrefix() const;
  // Gives the part a SPICEPREFIX; a ground symbol part becomes a SPICE ground
  // part when makeGroundParts is set.
  bool AssignSpicePrefix(bool makeGroundParts);
  bool MakeSpiceGround();

  // ---- assembly variants ----
  cObjList<oVariant*>& Variants() { return m_variants; }
  const cObjList<oVariant*>& Variants() const { return m_variants; }
  // Binds the part to its entry of the definition (own values without one
  // or without an entry).
  void ApplyVariant(const oVariantDef* definition, bool undoable);
  void BindOwnValues();
  // Binding used by oVariant::BindPart.
  void BindToEntry(oVariant* entry, bool technology);
  // The entry the value (and populate flag) is bound to; null: own values.
  oVariant* GetBoundEntry() const { return m_boundValue; }
  oVariant* GetBoundTechnologyEntry() const { return m_boundTechnology; }
  oVariant* FindVariant(const QString& name) const;
  oVariant* FindVariantByDef(const oVariantDef* definition) const;
  QString GetVariantValue(const oVariant* entry) const;
  QString GetVariantTechnology(const oVariant* entry) const;
  bool GetVariantPopulate(const oVariant* entry) const;

  // The module that holds the part (null for a part of the schematic).
  oModule* GetModule() const;

private:
  // The display rule for a value and a technology.
  QString DisplayValue(const QString& value, const QString& technology) const;
  // The part's parent is the schematic itself and the entry's definition
  // name equals the drawing's current variant name.
  bool IsCurrentVariantEntry(const oVariant* entry) const;
  void SendNotification(int kind, const QString& text1 = QString(), const QString& text2 = QString(),
                        const QString& text3 = QString(), oAny* object = nullptr);
  // The instances whose sheet is the one edited in the part's drawing.
  QVector<oAny*> InstancesOnEditedSheet() const;
  // The part's variant list is shared: give it a new empty one.
  void DetachVariantList();

  tAttributeMap m_attributes;
  cObjList<oVariant*> m_variants;
  QString m_name;
  QString m_technology;
  QString m_value;
  oVariant* m_boundTechnology = nullptr;  // null: own technology
  oVariant* m_boundValue = nullptr;       // null: own value, populated
  QString m_overridePackage3dUrn;
  QString m_overridePackageUrn;
  bool m_overrideLocallyModified = false;
  oDevice* m_device = nullptr;        // not owned
  oPackage3d* m_package3d = nullptr;  // not owned
  std::shared_ptr<oSpicePinMapping> m_spicePinMapping;
};

// The model file "<model>.mdl": next to the drawing's file (where = 1), in
// the user's model folder (2) or the program's example folder (3). Null
// (where = 0) unless the file can be read.
QString FindSpiceModelFile(const oDrawing* drawing, const QString& modelName, int* where = nullptr);

// Reads a <part> element into the schematic or module (see the .cpp); the
// part is entered in the reader's part table and its table of unused parts.
void XmlReadPart(cXmlReader& reader, oAny* container);
inline void ReadPartXml(cXmlReader& reader, oAny* container) { XmlReadPart(reader, container); }
