#include "o_libasset.h"

#include "o_drawin.h"
#include "o_library.h"
#include "parsexml.h"

namespace
{
// The URN without its version part (the text before the last "/").
QString UrnWithoutVersion(const QString& urn)
{
  const int slash = urn.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? urn : urn.left(slash);
}
}  // namespace

bool LibraryInfoOf(const oAny* holder, tLibraryInfo& info)
{
  info = tLibraryInfo();
  const oLibrary* library = holder ? holder->AsLibrary() : nullptr;
  if (!library)
    return false;
  info.hasId = !library->StoredLibraryId().IsEmpty();
  info.version = library->GetVersion();
  info.locallyModified = library->IsLocationEdited();
  return true;
}

// ---- URNs ----

int oLibraryAsset::UrnVersion(const QString& urn)
{
  const int slash = urn.lastIndexOf(QLatin1Char('/'));
  if (slash < 0)
    return -1;
  QString digits = urn.mid(slash + 1);
  while (!digits.isEmpty() && !digits.back().isDigit())
    digits.chop(1);
  bool ok = false;
  const int version = digits.toInt(&ok);
  return ok ? version : -1;
}

bool oLibraryAsset::UrnsEqual(const QString& a, const QString& b, bool exact)
{
  if (exact && UrnVersion(a) >= 0 && UrnVersion(b) >= 0)
    return a == b;
  return UrnWithoutVersion(a) == UrnWithoutVersion(b);
}

void oLibraryAsset::SetUrn(const QString& urn)
{
  if (urn.isEmpty())
  {
    m_urn.clear();
    return;
  }
  const int slash = urn.lastIndexOf(QLatin1Char('/'));
  if (slash >= 0 && urn.endsWith(QLatin1Char('+')))
  {
    m_locallyModified = true;
    m_urn = urn.left(urn.size() - 1);
    return;
  }
  m_urn = urn;
}

// ---- library versions ----

oAny* oLibraryAsset::GetLibrary() const
{
  oAny* parent = GetParent();
  return parent && parent->AsLibrary() ? parent : nullptr;
}

int oLibraryAsset::GetLibraryVersion() const
{
  if (m_libraryVersion != -1)
    return m_libraryVersion;
  tLibraryInfo info;
  return LibraryInfoOf(GetParent(), info) ? info.version : -1;
}

bool oLibraryAsset::GetLibraryLocallyModified() const
{
  if (m_libraryVersion != -1)
    return m_libraryLocallyModified;
  tLibraryInfo info;
  return LibraryInfoOf(GetParent(), info) && info.locallyModified;
}

// ---- changes ----


bool oLibraryAsset::ChangeDescription(const QString& value)
{
  if (value == m_description)
    return true;
  ChangeWithUndo([this, value] { m_description = value; });
  return true;
}

bool oLibraryAsset::ChangeName(const QString& value)
{
  if (value == m_name)
    return true;
  ChangeWithUndo([this, value] { SetName(value); });
  return true;
}

void oLibraryAsset::NotifyChanged(const oAny* source)
{
  oEditable::NotifyChanged(source);
  if (m_copying || !GetParent())
    return;
  tLibraryInfo info;
  if (LibraryInfoOf(GetParent(), info) && !info.hasId)
    m_locallyModified = true;
}

// ---- copies and comparison ----

oAny* oLibraryAsset::CopyTransformed(const tTransform& transform)
{
  m_copying = true;
  oAny* copy = oEditable::CopyTransformed(transform);
  m_copying = false;
  if (copy && copy->AsLibraryAsset())
    copy->AsLibraryAsset()->m_copying = false;
  return copy;
}

oLibraryAsset* oLibraryAsset::CopyUnmanaged(const tTransform& transform)
{
  oAny* copy = CopyTransformed(transform);
  oLibraryAsset* asset = copy ? copy->AsLibraryAsset() : nullptr;
  if (!asset)
  {
    delete copy;
    return nullptr;
  }
  asset->SetParent(nullptr);
  asset->m_urn.clear();
  asset->m_libraryVersion = -1;
  asset->m_locallyModified = false;
  asset->m_updateAvailable = false;
  asset->m_newestVersion = -1;
  asset->m_rejectedVersion = -1;
  return asset;
}

oLibraryAsset* oLibraryAsset::CopyIntoLibrary(oAny* library, oAny* position, bool keepUrn)
{
  if (!library)
    return nullptr;
  oAny* duplicate = DuplicateInto();
  oLibraryAsset* copy = duplicate ? duplicate->AsLibraryAsset() : nullptr;
  if (!copy)
  {
    delete duplicate;
    return nullptr;
  }
  copy->SetParent(nullptr);
  tLibraryInfo target;
  const bool isLibrary = LibraryInfoOf(library, target);
  if (isLibrary && target.hasId)
  {
    copy->m_libraryVersion = GetLibraryVersion();
    copy->m_libraryLocallyModified = GetLibraryLocallyModified();
  }
  else if (isLibrary && !AsPackage() && !keepUrn)
    copy->m_urn.clear();
  oAny* before = position && position->GetParent() == library ? position : nullptr;
  library->InsertObject(copy, before);
  return copy;
}

bool oLibraryAsset::ContentEqual(const oAny& other) const
{
  return oStructured::IsEqual(other);
}

bool oLibraryAsset::IsEqual(const oAny& other) const
{
  const oLibraryAsset* asset = other.AsLibraryAsset();
  return asset && asset->m_name == m_name && asset->m_urn == m_urn && asset->m_description == m_description &&
         asset->m_locallyModified == m_locallyModified && ContentEqual(other);
}

bool oLibraryAsset::IsEquivalent(const oAny& other) const
{
  const oLibraryAsset* asset = other.AsLibraryAsset();
  return asset && asset->m_name == m_name && asset->m_description == m_description &&
         UrnsEqual(asset->m_urn, m_urn, false) && ContentEqual(other);
}

void oLibraryAsset::ExchangeAssetData(oLibraryAsset& other)
{
  std::swap(m_libraryVersion, other.m_libraryVersion);
  std::swap(m_libraryLocallyModified, other.m_libraryLocallyModified);
  std::swap(m_name, other.m_name);
  std::swap(m_urn, other.m_urn);
  std::swap(m_description, other.m_description);
  std::swap(m_updateAvailable, other.m_updateAvailable);
  std::swap(m_newestVersion, other.m_newestVersion);
  std::swap(m_rejectedVersion, other.m_rejectedVersion);
  std::swap(m_locallyModified, other.m_locallyModified);
}

// ---- XML ----

bool oLibraryAsset::ReadAssetAttribute(cXmlReader& reader, const QStringRef& key, const QStringRef& value)
{
  QString text;
  int integer = 0;
  bool flag = false;
  bool valid = true;
  if (key == QLatin1String("urn"))
  {
    valid = XmlGetString(value, text);
    if (valid)
      SetUrn(text);
  }
  else if (key == QLatin1String("locally_modified"))
  {
    valid = XmlGetBool(value, flag);
    if (valid)
      m_locallyModified = flag;
  }
  else if (key == QLatin1String("library_version"))
  {
    valid = XmlGetInt(value, integer);
    if (valid)
      m_libraryVersion = integer;
  }
  else if (key == QLatin1String("library_locally_modified"))
  {
    valid = XmlGetBool(value, flag);
    if (valid)
      m_libraryLocallyModified = flag;
  }
  else
    return false;
  if (!valid)
    XmlWarnInvalidValue(reader, key.toString(), value.toString());
  return true;
}

void oLibraryAsset::WriteAssetAttributes(cXmlWriter& writer, bool omit) const
{
  if (omit)
    return;
  if (!m_urn.isEmpty())
  {
    writer << XmlAttribute("urn", m_urn) << XmlEnumAttribute("locally_modified", m_locallyModified ? 1 : 0, 0);
    writer.WroteUrns = true;
  }
  if (m_libraryVersion != -1)
    writer << XmlAttribute("library_version", m_libraryVersion)
           << XmlEnumAttribute("library_locally_modified", m_libraryLocallyModified ? 1 : 0, 0);
}

bool oLibraryAsset::HasTextChild(const QString& text, Qt::CaseSensitivity sensitivity) const
{
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    if (it.Current()->AsText() && it.Current()->GetDisplayText().compare(text, sensitivity) == 0)
      return true;
  return false;
}
