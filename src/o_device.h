// Devices: the package variants of a device set.
//
// A device names a package of the device set's library (or none), binds the
// pins of every gate of the set to contacts of that package, and holds the
// technologies of the variant, each with its own table of attributes (the
// values a part placed from the device takes, VALUE among them). It also
// lists the 3D packages that may represent it. Packages, 3D packages, gates,
// pins and contacts belong to the library; the device only points to them.
#pragma once

#include "o_any.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class cObjListBase;
class cXmlReader;
class oContact;
class oDeviceSet;
class oGate;
class oPackage;
class oPackage3d;
class oPin;

// One attribute of a technology: its value and whether the library fixes it
// (constant) or a part may change it (variable).
struct tDeviceAttribute
{
  QString value;
  bool constant = true;

  bool operator==(const tDeviceAttribute& other) const
  {
    return value == other.value && constant == other.constant;
  }
  bool operator!=(const tDeviceAttribute& other) const { return !(*this == other); }
};

// How a pin routes to its contacts when it has several.
enum ePinRoute : int32_t
{
  PIN_ROUTE_ALL = 0,
  PIN_ROUTE_ANY = 1
};
// "all", "any"; null-terminated.
extern const char* const PinRouteWords[];

// The contacts a gate pin is bound to.
struct tPinConnection
{
  QSet<oContact*> contacts;
  int32_t route = PIN_ROUTE_ALL;
};

using tDeviceAttributes = QHash<QString, tDeviceAttribute>;
using tDeviceTechnologies = QHash<QString, tDeviceAttributes>;
using tPinConnections = QHash<oPin*, tPinConnection>;
using tDeviceConnections = QHash<oGate*, tPinConnections>;

// The full name of a device: the set name with its first "*" replaced by the
// technology (appended without one), then its first "?" replaced by the
// variant name (appended without one). "''" stands for the empty variant;
// with `blank` an empty technology becomes one blank.
QString ComposeDeviceName(const QString& setName, const QString& variantName, const QString& technology,
                          bool blank);

// The text, or two single quotes when it is empty (script form of names).
QString EmptyAsQuotes(const QString& text);

class oDevice : public oAny
{
public:
  TALVO_KIND_CAST(Device)

  // A device with the set as parent; it holds the empty technology only.
  explicit oDevice(oAny* parent = nullptr);
  oDevice(const oDevice& other) = default;
  // The object root's assignment, then every member.
  oDevice& operator=(const oDevice& other);
  ~oDevice() override;

  using oAny::GetAttributeValue;

  QString GetDescription() const override;
  QString GetName() const override { return m_name; }
  void SetName(const QString& name) override { m_name = name; }
  bool ChangeName(const QString& value) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  // Stores the device name as the current device name of the drawing state
  // and draws the device set.
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  QString GetClassName() const override;
  void AfterChange() override;
  void WriteXml(cXmlWriter& writer) const override;

  // The parent as a device set; null when there is none.
  oDeviceSet* GetDeviceSet() const;

  // ---- names ----
  QString GetFullName(const QString& technology, bool blank = false) const;
  // The technology's VALUE; when that is empty and the set does not take
  // user values, the full name.
  QString GetDefaultValue(const QString& technology) const;

  // ---- technologies and attributes ----
  // In no defined order; with `forScript` an empty name becomes "''".
  QStringList GetTechnologies(bool forScript = false) const;
  bool HasTechnology(const QString& name) const;
  // The value, or a null text when the technology or the attribute does not
  // exist (and, with `excludeSystem`, for predefined text-variable names).
  // `variable` becomes true for a variable, false for a constant attribute
  // (only when found).
  QString GetAttributeValue(const QString& technology, const QString& name, bool excludeSystem,
                            bool* variable = nullptr) const;
  // Name to value; with `prefixed` each value is preceded by "C" (constant)
  // or "V" (variable).
  QMap<QString, QString> GetAttributes(const QString& technology, bool prefixed, bool excludeSystem) const;
  // Every attribute name of every technology, each once.
  QStringList GetAttributeNames(bool excludeSystem) const;
  // No package and an attribute "_EXTERNAL_".
  bool IsExternal() const;

  const tDeviceTechnologies& Technologies() const { return m_technologies; }
  void SetTechnologies(const tDeviceTechnologies& technologies) { m_technologies = technologies; }

  // ---- connections ----
  const cObjListBase* GetGates() const;
  bool GetPinPads(const oGate* gate, const oPin* pin, QSet<oContact*>& contacts, int32_t& route) const;
  bool IsPinConnected(const oGate* gate, const oPin* pin) const;
  // With `anyLabel` it becomes gate "." pin for route "any", else null.
  QStringList GetPinPadNames(const oGate* gate, const oPin* pin, QString* anyLabel = nullptr) const;
  // Null without contacts; the name for one; else the first name in natural
  // order, "*" and the count.
  QString GetPinPadLabel(const oGate* gate, const oPin* pin) const;
  bool ConnectsContact(const oContact* contact) const;
  QString FindPinByContactName(const QString& contactName, QString& gateName) const;
  QString FindPinByContact(const oContact* contact, QString& gateName) const;
  // "has unconnected pin (%1/%2)" for the first pin without contacts, else a
  // null text.
  QString CheckConnects() const;
  // The number of pins without contacts; `freeContacts` becomes the package's
  // contact count less the contacts used (it may become negative).
  int CountUnconnectedPins(int& freeContacts) const;
  // One line per connected pin: gate TAB pin TAB route TAB contacts.
  QStringList GetConnectLines() const;
  QHash<QString, QString> MapContactAssignments(const oDevice& other) const;
  // Removes every connection of the gate (one undoable change).
  void DropGateConnects(const oGate* gate);

  const tDeviceConnections& Connections() const { return m_connections; }
  void SetConnections(const tDeviceConnections& connections) { m_connections = connections; }
  // Binds the pin without undo; an empty contact set removes its entry.
  void SetPinConnection(oGate* gate, oPin* pin, const tPinConnection& connection);

  int CountGatePins() const;
  bool HasPins() const;
  int GetAddLevelMask() const;

  // ---- supply devices ----
  bool IsSupplyDevice() const;
  bool IsGroundSupply(const oAny* object) const;
  bool IsNonGroundSupply(const oAny* object) const;

  // ---- package and 3D packages ----
  oPackage* GetPackage() const { return m_package; }
  void SetPackage(oPackage* package) { m_package = package; }
  const QVector<oPackage3d*>& Packages3d() const { return m_packages3d; }
  void SetPackages3d(const QVector<oPackage3d*>& packages) { m_packages3d = packages; }
  oPackage3d* FindPackage3d(const QString& urn, bool exact) const;
  QVector<oPackage3d*> FindPackages3dByName(const QString& name) const;

  // ---- undoable edits (o_device_edit.cpp) ----
  // Each records one change through the drawing (or acts at once outside a
  // drawing). `mode` is 0 constant, 1 variable, 2 delete, -1 keep the flag
  // the attribute has in the technology (variable for a new one); a null
  // value keeps the existing value. The other technologies receive a missing
  // attribute with an empty value and the same flag.
  void ChangeAttribute(const QString& technology, const QString& name, const QString& value, int mode);
  // Replaces the technology's attributes by the map of name to value
  // prefixed "C" (constant) or another character (variable).
  void ChangeAttributes(const QString& technology, const QMap<QString, QString>& attributes);
  // Keeps exactly the named technologies ("''" or an empty list stand for
  // the empty one); new ones get the attribute names of an existing
  // technology, empty and variable.
  void ChangeTechnologies(const QStringList& names);
  // Replaces the connection table by the lines of GetConnectLines; unknown
  // gates, pins and contacts are skipped.
  void SetConnectLines(const QStringList& lines);
  // Sets the package; with a contact-name map (old name to new name) the
  // connections move to the new package's contacts, pins without a partner
  // becoming unconnected. Nothing when the package is the current one.
  void ChangePackage(oPackage* package, const QHash<QString, QString>* contactMap = nullptr);
  // Not undoable: rebuilds the gate's connections with the pins renamed by
  // the map (old pin name to new); pins the symbol lacks lose their
  // contacts. Nothing without a map.
  void RemapGatePins(const oGate* gate, const QHash<QString, QString>* pinMap);
  // Gives the device the package, matching the current contacts by name,
  // then by position; true when done (at once for the current package).
  bool ReplacePackage(oPackage* package);

  // ---- copies ----
  // The target's device of the same name, or a copy inserted into it
  // (undoable) whose package, 3D packages (embedded libraries only) and
  // connections are taken over into the target's library.
  oDevice* CopyIntoDeviceSet(oDeviceSet* target) const;

  // ---- comparison ----
  // As IsEqual, with packages compared by their equivalence.
  static bool IsEquivalentDevice(const oDevice& a, const oDevice& b);

private:
  bool CompareWith(const oAny& other, bool equivalentPackages) const;
  // Gates of the set in list order with the pins of their symbols.
  template <class Function>
  void ForEachGatePin(Function function) const;

  QString m_name;
  oPackage* m_package = nullptr;  // not owned
  tDeviceTechnologies m_technologies;
  tDeviceConnections m_connections;
  QVector<oPackage3d*> m_packages3d;  // not owned
};

// Reads a <device> element into the device set. The package and the 3D
// packages must have been read before in the same library; a missing one, a
// second device of the same name and faulty connections stop the reading.
void XmlReadDevice(cXmlReader& reader, oAny* deviceSet);
inline void ReadDeviceXml(cXmlReader& reader, oAny* deviceSet) { XmlReadDevice(reader, deviceSet); }
