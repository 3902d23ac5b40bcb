// Library assets: the common base of device sets, packages and symbols.
//
// An asset has a name, a description and its identity on the managed
// library service: the URN (type, id and version) and whether it was edited
// locally since that version. An asset copied into a design also records
// the version and edited state of the library it came from.
#pragma once

#include "o_multip.h"

#include <QString>

#include <functional>

class cXmlReader;
class cXmlWriter;
class tTransform;

// What an asset needs to know of the library that holds it.
struct tLibraryInfo
{
  bool hasId = false;              // an embedded library of a design
  int version = -1;                // the library's managed version
  bool locallyModified = false;    // the edited mark of its location
};
// Answers true and fills the record when `holder` is a library; otherwise
// false with the record reset.
bool LibraryInfoOf(const oAny* holder, tLibraryInfo& info);

class oLibraryAsset : public oEditable
{
public:
  TALVO_KIND_CAST(LibraryAsset)

  explicit oLibraryAsset(oAny* parent = nullptr) : oEditable(parent) {}
  oLibraryAsset(const oLibraryAsset& other) = default;
  oLibraryAsset& operator=(const oLibraryAsset& other) = delete;
  ~oLibraryAsset() override = default;

  QString GetDescription() const override { return m_description; }
  QString GetName() const override { return m_name; }
  void SetName(const QString& name) override { m_name = name; }
  bool ChangeDescription(const QString& value) override;
  bool ChangeName(const QString& value) override;
  oAny* CopyTransformed(const tTransform& transform) override;
  bool IsEqual(const oAny& other) const override;
  void NotifyChanged(const oAny* source) override;

  // Equal apart from the URN version and the locally-modified flag.
  virtual bool IsEquivalent(const oAny& other) const;
  // A transformed copy without parent and without any management state.
  virtual oLibraryAsset* CopyUnmanaged(const tTransform& transform);
  // The parent when it is a library, else null.
  virtual oAny* GetLibrary() const;

  const QString& GetUrn() const { return m_urn; }
  // A version part ending in "+" marks local edits; the URN is stored
  // without it. An empty text clears the URN only.
  void SetUrn(const QString& urn);
  void SetDescription(const QString& text) { m_description = text; }
  bool IsManaged() const { return !m_urn.isEmpty(); }

  int GetUrnVersion() const { return UrnVersion(m_urn); }
  int GetLibraryVersion() const;
  bool GetLibraryLocallyModified() const;

  int LibraryVersion() const { return m_libraryVersion; }
  void SetLibraryVersion(int version) { m_libraryVersion = version; }
  bool IsLibraryLocallyModified() const { return m_libraryLocallyModified; }
  void SetLibraryLocallyModified(bool on) { m_libraryLocallyModified = on; }
  bool IsLocallyModified() const { return m_locallyModified; }
  void SetLocallyModified(bool on) { m_locallyModified = on; }
  bool IsUpdateAvailable() const { return m_updateAvailable; }
  void SetUpdateAvailable(bool on) { m_updateAvailable = on; }
  int NewestVersion() const { return m_newestVersion; }
  void SetNewestVersion(int version) { m_newestVersion = version; }
  int RejectedVersion() const { return m_rejectedVersion; }
  void SetRejectedVersion(int version) { m_rejectedVersion = version; }
  bool IsCopying() const { return m_copying; }
  // While on (copying, or an element reader filling the asset), change
  // notifications do not mark the asset locally modified.
  void SuspendEditMark(bool on) { m_copying = on; }

  // A deep copy inserted into the target library (undoable), before
  // `position` when that asset belongs to the target, else appended.
  oLibraryAsset* CopyIntoLibrary(oAny* library, oAny* position, bool keepUrn);

  // The number after the last "/" of a URN, trailing non-digits dropped;
  // -1 when there is none.
  static int UrnVersion(const QString& urn);
  // URNs equal; apart from the version unless exact (and both carry one).
  static bool UrnsEqual(const QString& a, const QString& b, bool exact);

  // The element readers' handling of the common attributes: true when the
  // key is one of them (an invalid value is then reported as a warning).
  bool ReadAssetAttribute(cXmlReader& reader, const QStringRef& key, const QStringRef& value);
  // Writes the URN and library-version attributes unless `omit`.
  void WriteAssetAttributes(cXmlWriter& writer, bool omit) const;

protected:
  // Whether a text child shows exactly this text (with the sensitivity).
  bool HasTextChild(const QString& text, Qt::CaseSensitivity sensitivity) const;
  void ExchangeAssetData(oLibraryAsset& other);
  bool ContentEqual(const oAny& other) const;

private:
  int m_libraryVersion = -1;
  bool m_libraryLocallyModified = false;
  QString m_name;
  QString m_urn;
  QString m_description;
  bool m_updateAvailable = false;
  int m_newestVersion = -1;
  int m_rejectedVersion = -1;
  bool m_locallyModified = false;
  bool m_copying = false;
};
