// Packages: the footprints of components in a library.
//
// A package holds the copper contacts of one footprint (through-hole pads and
// SMDs) and its drawing: wires, texts, circles, rectangles, polygons, holes,
// frames and dimensions, in file order. Contact names are unique within a
// package (exact comparison); package names are unique within a library.
//
// Boards keep copies of the packages their elements place in their own
// libraries; such copies, and the private placed copy each element holds,
// have the copper of the package linked to the contacts it touches
// (LinkCopperToContacts).
#pragma once

#include "o_libasset.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

#include <cstdint>

class cOptimizePointIndex;
class cXmlReader;
class oContact;


// The contact name table that a package shares with the PAD and SMD
// commands: it hands out contact names not yet used in a package. The names
// live in the program-wide pad name table (NameGenerator(NAME_SLOT_PADS)).
class cContactNameTable
{
public:
  // Asks for a refill from the package's contacts before the next name.
  void SetRefillMark();
  // The refill mark; cleared when `clear` is set.
  bool TakeRefillMark(bool clear);
  // Empties the table (the refill mark is left as it is).
  void Reset();
  void Enter(const QString& name);
  bool Contains(const QString& name) const;
  // The wanted name when it is free, else the next free number of the
  // prefix (of its leading part when it ends in digits); the result is
  // entered into the table.
  QString MakeUniqueName(const QString& wanted, const QString& prefix);

  // The package whose contact names the table holds.
  const oAny* FilledFor() const { return m_filledFor; }
  void SetFilledFor(const oAny* package) { m_filledFor = package; }

private:
  const oAny* m_filledFor = nullptr;
};
cContactNameTable& ContactNameTable();

class oPackage : public oLibraryAsset
{
public:
  TALVO_KIND_CAST(Package)

  explicit oPackage(oAny* parent = nullptr);
  // Shares the children of the other package (see oStructured); use
  // DuplicateInto for a copy with children of its own.
  oPackage(const oPackage& other) = default;
  oPackage& operator=(const oPackage& other) = delete;
  ~oPackage() override;

  bool CanChangeObject(oAny* object, const QString& newName) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  QString GetFileSuffix() const override;
  // A contact name not yet used in the package (the shared contact name
  // table); the text itself is the prefix of numbered names.
  QString AdjustText(oAny* object, const QString& text) override;
  tRect GetBoundingRect() const override;
  tRect GetTransformedBoundingRect() const override;
  bool Uses(const oAny* object, bool flag) const override;
  QString GetClassName() const override;
  void AfterChange() override;
  // A nonzero context marks the deletion as part of deleting a group.
  bool DeleteObject(oAny* child, int context = 0) override;
  bool IsOnLayer(int layer) const override;
  void WriteXml(cXmlWriter& writer) const override;
  // Marks the contacts as stops of the wire joining: wires that meet on a
  // contact are never joined into one.
  void AddOptimizePoints(cOptimizePointIndex& pointIndex, const cBitSet& layers) override;

  QString FindMatchingObjects(const QString& pattern, oContainer* container) override;
  oAny* FindObjectByName(const QString& name, QString* errorText, bool flag) override;

  bool IsEquivalent(const oAny& other) const override;
  oAny* GetLibrary() const override;

  // The first contact at exactly (x, y) that is a through-hole pad or an SMD
  // on one of the layers.
  virtual oContact* FindContactAt(int32_t x, int32_t y, const cBitSet& layers) const;

  oContact* FindContact(const QString& name) const;
  // This package's counterpart of a contact of another package: by name, or
  // at the contact's origin on the contact's layer.
  oContact* FindMatchingContact(const oContact* contact, bool byName) const;
  // Each contact name of this package to the name of its counterpart in the
  // other package, or to a null text.
  QHash<QString, QString> MapContactNames(const oPackage& other, bool byName) const;
  int CountContacts() const;
  bool HasContacts() const { return CountContacts() > 0; }
  bool HasTextWithValue(const QString& text, Qt::CaseSensitivity sensitivity) const;
  // Every contact is an SMD (true without contacts).
  bool IsSmdOnly() const;
  // The SMDs form a ball grid.
  bool IsBallGrid() const;

  // Deleting a contact: 1 deleted, -1 kept (skip it and go on), -2 kept and
  // the user cancelled the group deletion.
  int DeleteContact(oContact* contact, bool inGroup);

  // Attaches the package's copper wires and polygons to the contacts they
  // touch (board copies only).
  void LinkCopperToContacts();

  // The description of the contacts that match the pattern (wildcards, case
  // ignored); each match is also appended to `matches` when given.
  QString FindMatchingContacts(const QString& pattern, QVector<oContact*>* matches) const;

  // The board's copy of this package, in the board's library of the same
  // library id (made when the board has none); null when `board` is not a
  // board.
  oPackage* CopyToBoard(oAny* board, oAny* before);
  // The library's equal package of the same name, or a new copy inserted
  // (undoable) before `before` when that belongs to the library.
  oPackage* CopyIntoLibrary(oAny* library, oAny* before);

  // Whether the contact is a through-hole pad (the pads layer for any
  // copper layer).
  static bool IsThroughHole(const oContact* contact);
  // The nearest ancestor of the object (not the object itself) that is a
  // package.
  static oPackage* GetOwningPackage(const oAny* object);
};

// The nearest ancestor package of the object; null when there is none.
inline oPackage* GetOwningPackage(const oAny* object) { return oPackage::GetOwningPackage(object); }

// Reads a <package> element into the library; a missing name or a name the
// library already has stops the reading. The contacts read are kept in the
// reader's PackageContacts table under the package.
void XmlReadPackage(cXmlReader& reader, oAny* library);
inline void ReadPackageXml(cXmlReader& reader, oAny* library) { XmlReadPackage(reader, library); }
