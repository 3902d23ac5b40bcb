// 3D packages: a library's record of a three-dimensional component model kept
// on the managed library service.
//
// A 3D package is identified by its URN (a library never holds two whose
// URNs differ only in version), carries a display name, a model type and a
// description, and lists the packages of the same library that the model
// fits (its package instances). It is no library asset. The model geometry
// is not held here.
#pragma once

#include "o_any.h"

#include <QString>
#include <QVector>

class cXmlReader;
class oPackage;

class oPackage3d : public oAny
{
public:
  TALVO_KIND_CAST(Package3d)

  explicit oPackage3d(oAny* parent = nullptr);
  oPackage3d(const oPackage3d& other);
  oPackage3d& operator=(const oPackage3d& other) = delete;
  ~oPackage3d() override;

  QString GetDescription() const override { return m_description; }
  QString GetName() const override { return m_name; }
  void SetName(const QString& name) override { m_name = name; }
  bool ChangeDescription(const QString& value) override;
  bool ChangeName(const QString& value) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  QString GetFileSuffix() const override;
  QString GetClassName() const override;
  // Marks the 3D package for a selection write, together with its library
  // and the packages it fits.
  void AfterChange() override;
  void WriteXml(cXmlWriter& writer) const override;

  // Copies every field, the object root's included.
  void Assign(const oPackage3d& other);

  const QString& GetUrn() const { return m_urn; }
  void SetUrn(const QString& urn) { m_urn = urn; }
  bool ChangeUrn(const QString& urn);
  const QString& GetType() const { return m_type; }
  void SetType(const QString& type) { m_type = type; }
  void SetDescription(const QString& text) { m_description = text; }
  // The version inside the URN; -1 when it has none.
  int GetVersion() const;

  int LibraryVersion() const { return m_libraryVersion; }
  void SetLibraryVersion(int version) { m_libraryVersion = version; }
  bool IsLibraryLocallyModified() const { return m_libraryLocallyModified; }
  void SetLibraryLocallyModified(bool on) { m_libraryLocallyModified = on; }
  // The own library version, or that of the library when it is -1.
  int GetLibraryVersion() const;
  bool GetLibraryLocallyModified() const;

  bool IsLocallyModified() const { return m_locallyModified; }
  void SetLocallyModified(bool on) { m_locallyModified = on; }
  bool IsUpdateAvailable() const { return m_updateAvailable; }
  void SetUpdateAvailable(bool on) { m_updateAvailable = on; }
  int NewestVersion() const { return m_newestVersion; }
  void SetNewestVersion(int version) { m_newestVersion = version; }
  int RejectedVersion() const { return m_rejectedVersion; }
  void SetRejectedVersion(int version) { m_rejectedVersion = version; }

  // The run-time asset status of the library editor (never stored).
  void SetAssetStatus(int value, bool flag1, bool flag2, bool flag3);
  int AssetStatusValue() const { return m_statusValue; }
  bool IsEditable() const { return m_statusFlags[2] && !m_statusFlags[0] && !m_statusFlags[1]; }

  bool HasPackageInstances() const { return m_hasPackageInstances; }
  void SetHasPackageInstances(bool on) { m_hasPackageInstances = on; }
  const QVector<oPackage*>& PackageInstances() const { return m_packageInstances; }
  QVector<oPackage*>& PackageInstances() { return m_packageInstances; }
  bool HasPackageInstance(const oPackage* package) const
  {
    return m_packageInstances.contains(const_cast<oPackage*>(package));
  }
  // The same packages (by name, pairwise equal), in any order.
  bool SamePackageInstances(const oPackage3d& other) const;

  // The board's copy, in the board's library of the same library id (made
  // when the board has none); null when the target is no board.
  oPackage3d* CopyToBoard(oAny* board, oAny* before);
  // The library's equal 3D package of the same URN (versions ignored), or a
  // new copy inserted (undoable) with its package instances copied too.
  oPackage3d* CopyIntoLibrary(oAny* library, oAny* before);

  // The 3D package of the library whose URN equals the given one; exactly,
  // or versions ignored.
  static oPackage3d* FindInLibrary(const oAny* library, const QString& urn, bool exact);

private:
  void AssignFields(const oPackage3d& other);

  int m_libraryVersion = -1;
  bool m_libraryLocallyModified = false;
  QString m_name;
  QString m_description;
  QString m_urn;
  QString m_type;
  int m_statusValue = 0;
  bool m_statusFlags[3] = {false, false, false};
  bool m_hasPackageInstances = false;
  QVector<oPackage*> m_packageInstances;
  bool m_updateAvailable = false;
  int m_newestVersion = -1;
  int m_rejectedVersion = -1;
  bool m_locallyModified = false;
};

// Recognises a 3D package given as a parameter word: "P3D=" (any case)
// followed by the rest, which goes to `result`.
bool ParseP3dParameter(const QString& text, QString& result);

// Reads a <package3d> element into the library. A missing URN, or one the
// library already holds (versions ignored), stops the reading. The reader's
// Packages3d table keeps every 3D package read under its URN as written.
void XmlReadPackage3d(cXmlReader& reader, oAny* library);
inline void ReadPackage3dXml(cXmlReader& reader, oAny* library) { XmlReadPackage3d(reader, library); }
