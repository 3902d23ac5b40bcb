// Libraries: the containers of component definitions.
//
// A library holds four owning lists of assets (packages, 3D packages,
// symbols and device sets). It is the content of a library drawing (a
// library file), and it also sits inside schematics and boards as the
// embedded copy of the library a design took its parts from; a board keeps
// only the packages and 3D packages of its libraries.
//
// A library knows where it lives (its file location: a local file or a
// managed library) and by which identity a design refers to it (its library
// id: URN, then name). The library of a library file has an empty id; its
// name is the base name of its location.
#pragma once

#include "filelocation.h"
#include "o_any.h"
#include "objlist.h"

#include <QHash>
#include <QString>
#include <QVector>

class cXmlReader;
class cXmlWriter;
class oDevice;
class oDrawing;
class oDeviceSet;
class oPackage;
class oPackage3d;
class oSymbol;

// The identity by which a design refers to a library: URN, then name.
struct tLibraryId
{
  QString Urn;
  QString Name;

  tLibraryId() = default;
  tLibraryId(const QString& urn, const QString& name) : Urn(urn), Name(name) {}

  const QString& GetUrn() const { return Urn; }
  const QString& GetName() const { return Name; }
  bool IsEmpty() const { return Urn.isEmpty() && Name.isEmpty(); }

  // With a URN on either side the URNs are compared (case-insensitively),
  // otherwise the names (case-insensitively).
  bool operator==(const tLibraryId& other) const;
  bool operator!=(const tLibraryId& other) const { return !(*this == other); }

  // The name, followed by " (id: <urn>)" when there is a URN.
  QString GetDisplayText() const;
};

// Equality of file locations: same kind; managed: URNs equal ignoring case;
// local: paths equal ignoring case.
bool FileLocationsEqual(const tFileLocation& a, const tFileLocation& b);
// The version of a managed location (-1 for local or empty ones).
int FileLocationVersion(const tFileLocation& location);
// The edited mark of a managed location.
bool FileLocationEdited(const tFileLocation& location);

// One device variant of a library (ListDeviceVariants).
struct tDeviceVariant
{
  QString fullName;
  oDevice* device = nullptr;
  QString technology;
};
// Natural order of the full names, numbers compared by value.
bool DeviceVariantLess(const tDeviceVariant& a, const tDeviceVariant& b);

// The options of one asset copy into a library: whether the copy keeps the
// incoming URN (and a URN match is preferred to a name match), whether the
// user may still be asked (false once the user has agreed), the kind word
// of messages ("symbol", "footprint", "device") and the position of the
// current conflict among all conflicts.
struct tAssetCopyOptions
{
  bool keepUrn = false;
  bool ask = true;
  QString kind;
  int conflict = 0;
  int conflicts = 0;
};

class oLibraryAsset;

class oLibrary : public oAny
{
public:
  TALVO_KIND_CAST(Library)

  explicit oLibrary(oAny* parent = nullptr);
  // Shares the four asset lists with the other library (the list holders
  // are reference counted): an undo copy costs no asset copies.
  oLibrary(const oLibrary& other) = default;
  oLibrary& operator=(const oLibrary& other) = default;
  ~oLibrary() override;

  // ---- overrides ----
  QString GetDescription() const override { return m_description; }
  QString GetName() const override;
  void SetName(const QString& name) override;
  void InsertObject(oAny* child, oAny* before = nullptr) override;
  bool ChangeDescription(const QString& value) override;
  bool ChangeName(const QString& value) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  void RemoveChild(oAny* child, bool nested) override;
  oAny* Duplicate() const override;
  bool Empty(int value = 0) const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  cObjListBase* FindList(const oAny* child) override;
  QVector<cObjListBase*> GetChildLists() override;
  bool Uses(const oAny* object, bool flag) const override;
  QString GetClassName() const override;
  void WriteXml(cXmlWriter& writer) const override;

  // ---- members ----
  void SetDescription(const QString& text) { m_description = text; }
  const tFileLocation& GetLocation() const { return m_location; }
  void SetLocation(const tFileLocation& location) { m_location = location; }

  cObjList<oPackage*>& Packages() { return m_packages; }
  const cObjList<oPackage*>& Packages() const { return m_packages; }
  cObjList<oPackage3d*>& Packages3d() { return m_packages3d; }
  const cObjList<oPackage3d*>& Packages3d() const { return m_packages3d; }
  cObjList<oSymbol*>& Symbols() { return m_symbols; }
  const cObjList<oSymbol*>& Symbols() const { return m_symbols; }
  cObjList<oDeviceSet*>& DeviceSets() { return m_deviceSets; }
  const cObjList<oDeviceSet*>& DeviceSets() const { return m_deviceSets; }

  // ---- identity and version ----
  // The id when either string is set, else one derived from the location.
  tLibraryId GetLibraryId() const;
  // The id as stored (empty for the library of a library file).
  const tLibraryId& StoredLibraryId() const { return m_id; }
  void SetLibraryId(const tLibraryId& id) { m_id = id; }
  // Undoable; nothing when the id (and its name, case-sensitively) equals.
  bool ChangeLibraryId(const tLibraryId& id);
  int GetVersion() const;
  bool IsLocationEdited() const { return FileLocationEdited(m_location); }
  // Whether the library is the content of a drawing (a library file).
  bool IsLibraryFile() const;

  // ---- lookups (first match in list order, or null) ----
  oDeviceSet* FindDeviceSet(const QString& name) const;
  oDeviceSet* FindDeviceSetByUrn(const QString& urn, bool exact) const;
  oPackage* FindPackage(const QString& name) const;
  oPackage* FindPackageByUrn(const QString& urn, bool exact) const;
  oSymbol* FindSymbol(const QString& name) const;
  oSymbol* FindSymbolByUrn(const QString& urn, bool exact) const;
  oPackage3d* FindPackage3dByName(const QString& name) const;
  oPackage3d* FindPackage3d(const QString& urn, bool exact) const;
  // Packages, then device sets, then symbols.
  oAny* FindAnyAssetByName(const QString& name) const;
  oAny* FindAnyAssetByUrn(const QString& urn, bool exact) const;
  // Device sets, symbols, packages, 3D packages; the kind word becomes
  // "Device", "Symbol", "Footprint" or "3D Package".
  oAny* FindAnyAsset(const QString& urn, bool exact, QString* kind) const;
  // A name typed with a file-kind suffix (".dev", ".sym", ".pac", ".fpt",
  // ".p3d"), or without one in the kind of the asset being edited.
  oAny* FindAssetByFileName(const QString& name, QString* kind) const;
  // The nearest ancestor of the object (the object excluded) that is a library.
  static oLibrary* GetLibraryOf(const oAny* object);

  // ---- collections ----
  QVector<oDeviceSet*> DeviceSetsUsingPackage(const oAny* package) const;
  QVector<oDeviceSet*> DeviceSetsUsingSymbol(const oAny* symbol) const;
  QVector<oDeviceSet*> DeviceSetsUsingPackage3d(const oAny* package3d) const;
  QVector<oPackage3d*> Packages3dOfPackage(const oAny* package) const;
  QVector<oDeviceSet*> DeviceSetsWithUpdates() const;
  QVector<oPackage*> PackagesWithUpdates() const;
  QVector<oSymbol*> SymbolsWithUpdates() const;
  QVector<oPackage3d*> Packages3dWithUpdates() const;
  QVector<tDeviceVariant> ListDeviceVariants() const;

  // ---- asset copy and update (o_library_assets.cpp) ----
  // The library's equal counterpart of the incoming asset (then
  // `keptExisting` becomes true), else a copy made in this library (undoable;
  // a name taken by a different asset leaves the copy an "@" name).
  oSymbol* AddSymbolCopy(oSymbol* symbol, const tAssetCopyOptions& options, bool* keptExisting = nullptr);
  oPackage* AddPackageCopy(oPackage* package, const tAssetCopyOptions& options, bool* keptExisting = nullptr);
  // As above by URN; a 3D package new to the library is also given to the
  // devices of its packages that list no 3D package yet.
  oPackage3d* AddPackage3dCopy(oPackage3d* package3d, bool keepUrn, bool ask, bool* keptExisting = nullptr);
  // Adds or updates the device set with everything it uses, asking the user
  // first when local assets are replaced; null when cancelled.
  oDeviceSet* UpdateDeviceSet(oDeviceSet* incoming);
  // A copy of the source set inserted into this library whose gates use the
  // mapped symbols, and whose devices use the mapped packages and 3D
  // packages (unmapped ones are kept). With `unmanaged` the copy carries no
  // URN or library state.
  oDeviceSet* AddDeviceSetCopy(const oDeviceSet* source, const QHash<oSymbol*, oSymbol*>& symbols,
                               const QHash<oPackage*, oPackage*>& packages,
                               const QHash<oPackage3d*, oPackage3d*>& packages3d, bool unmanaged = false);
  // A local asset of the incoming one's name that is not equal to it takes
  // the next free "@" name (undoable); true when a name changed.
  bool MakeRoomForPackage(const oPackage* incoming);
  bool MakeRoomForSymbol(const oSymbol* incoming);
  // The same by URN: a different local 3D package of the incoming URN gets
  // a free "@" id.
  bool MakeRoomForPackage3d(const oPackage3d* incoming);
  // A device set, package, 3D package or symbol of a downloaded library
  // brought into this one; the resulting asset or null.
  oAny* UpdateAssetFromLibrary(oAny* asset, bool keepUrn);

  // ---- managed library merge (o_library_assets.cpp) ----
  // Brings the changes of the latest version of a managed library into the
  // local one, relative to the ancestor version the local copy was made
  // from; the latest library is changed while preparing. False when the
  // user cancelled or a copy was refused.
  static bool MergeLatest(oLibrary* local, oLibrary* ancestor, oLibrary* latest);
  // For an asset removed locally that the latest version still has: with
  // equal versions, or when the user answers No, it is removed from the
  // latest library. Whether it stays there.
  static bool ConfirmRemoteChange(oLibrary* latest, oLibraryAsset* latestAsset, const oLibraryAsset* ancestorAsset,
                                  const QString& kind);
  // Whether bringing the latest asset into the local library will ask for a
  // decision.
  static bool NeedsAttention(const oLibrary* local, const oLibraryAsset* ancestorAsset,
                             const oLibraryAsset* latestAsset);

private:
  tFileLocation m_location;
  tLibraryId m_id;
  QString m_description;
  cObjList<oPackage*> m_packages;
  cObjList<oPackage3d*> m_packages3d;
  cObjList<oSymbol*> m_symbols;
  cObjList<oDeviceSet*> m_deviceSets;
};

// The library editor's merge: one undo step "Merge" on the editor's
// drawing runs oLibrary::MergeLatest on the libraries of the three drawings.
// Whether the merge ran to its end.
bool MergeLatestIntoDrawing(oDrawing* editorDrawing, oDrawing* ancestorDrawing, oDrawing* latestDrawing);

// Reads a <library> element (see the .cpp) into a new library with the
// given parent: a drawing (a library file) takes it as its content, a
// schematic or board as one of its libraries. Returns the library, or null
// when it was discarded (empty embedded library, or reading stopped).
oLibrary* XmlReadLibrary(cXmlReader& reader, oAny* parent, const tFileLocation& location);

// Writes the <library> element; with packagesOnly (boards) neither symbols
// nor device sets are written.
void XmlWriteLibrary(const oLibrary& library, cXmlWriter& writer, bool packagesOnly);
