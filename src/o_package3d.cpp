// 3D packages: fields, undoable setters, comparison, copies and the
// <package3d> element.

#include "o_package3d.h"

#include "o_board.h"
#include "o_libasset.h"
#include "o_library.h"
#include "o_package.h"
#include "objectxml.h"
#include "parsexml.h"

#include <QMap>

#include <memory>

namespace
{
constexpr uint32_t LIBRARY_CHANGED_FLAG = 0x400;

// Every 3D package of the library, in list order.
template <class Function>
void ForEachPackage3d(const oAny* library, Function function)
{
  if (!library)
    return;
  for (cObjListBase* list : const_cast<oAny*>(library)->GetChildLists())
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(*list); it.Current(); it.Next())
      if (oPackage3d* package3d = it.Current()->AsPackage3d())
        if (!function(package3d))
          return;
  }
}

// The package of the library with that name, or null.
oPackage* FindPackageByName(const oAny* library, const QString& name)
{
  if (!library)
    return nullptr;
  for (cObjListBase* list : const_cast<oAny*>(library)->GetChildLists())
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(*list); it.Current(); it.Next())
      if (oPackage* package = it.Current()->AsPackage())
        if (package->GetName() == name)
          return package;
  }
  return nullptr;
}
}  // namespace

oPackage3d::oPackage3d(oAny* parent) : oAny(parent) {}

oPackage3d::oPackage3d(const oPackage3d& other) : oAny(other)
{
  AssignFields(other);
}

oPackage3d::~oPackage3d() = default;

void oPackage3d::Assign(const oPackage3d& other)
{
  if (&other == this)
    return;
  oAny::operator=(other);
  AssignFields(other);
}

void oPackage3d::AssignFields(const oPackage3d& other)
{
  m_libraryVersion = other.m_libraryVersion;
  m_libraryLocallyModified = other.m_libraryLocallyModified;
  m_name = other.m_name;
  m_description = other.m_description;
  m_urn = other.m_urn;
  m_type = other.m_type;
  m_statusValue = other.m_statusValue;
  for (int i = 0; i < 3; ++i)
    m_statusFlags[i] = other.m_statusFlags[i];
  m_hasPackageInstances = other.m_hasPackageInstances;
  m_packageInstances = other.m_packageInstances;
  m_updateAvailable = other.m_updateAvailable;
  m_newestVersion = other.m_newestVersion;
  m_rejectedVersion = other.m_rejectedVersion;
  m_locallyModified = other.m_locallyModified;
}

oAny* oPackage3d::Duplicate() const { return new oPackage3d(*this); }

void oPackage3d::Exchange(oAny& other)
{
  oPackage3d* package3d = other.AsPackage3d();
  if (!package3d || package3d == this)
    return;
  // Parent, flags and serial number stay with each object; the fields and
  // the recorded references travel.
  ExchangeRootData(*package3d);
  oPackage3d temporary(nullptr);
  temporary.AssignFields(*this);
  AssignFields(*package3d);
  package3d->AssignFields(temporary);
}

QString oPackage3d::GetFileSuffix() const { return QStringLiteral(".p3d"); }

QString oPackage3d::GetClassName() const { return QStringLiteral("Package3d"); }

// ---- setters ----

bool oPackage3d::ChangeName(const QString& value)
{
  if (value == m_name)
    return true;
  ChangeWithUndo([this, value] { m_name = value; });
  return true;
}

bool oPackage3d::ChangeDescription(const QString& value)
{
  if (value.compare(m_description, Qt::CaseSensitive) == 0)
    return true;
  ChangeWithUndo([this, value] { m_description = value; });
  return true;
}

bool oPackage3d::ChangeUrn(const QString& urn)
{
  if (urn == m_urn)
    return true;
  ChangeWithUndo([this, urn] { m_urn = urn; });
  return true;
}

void oPackage3d::SetAssetStatus(int value, bool flag1, bool flag2, bool flag3)
{
  m_statusValue = value;
  m_statusFlags[0] = flag1;
  m_statusFlags[1] = flag2;
  m_statusFlags[2] = flag3;
}

int oPackage3d::GetVersion() const { return oLibraryAsset::UrnVersion(m_urn); }

int oPackage3d::GetLibraryVersion() const
{
  if (m_libraryVersion != -1)
    return m_libraryVersion;
  tLibraryInfo info;
  return LibraryInfoOf(GetParent(), info) ? info.version : -1;
}

bool oPackage3d::GetLibraryLocallyModified() const
{
  if (m_libraryVersion != -1)
    return m_libraryLocallyModified;
  tLibraryInfo info;
  return LibraryInfoOf(GetParent(), info) && info.locallyModified;
}

// ---- comparison ----

bool oPackage3d::SamePackageInstances(const oPackage3d& other) const
{
  QMap<QString, oPackage*> byName;
  for (oPackage* package : m_packageInstances)
    if (package)
      byName.insert(package->GetName(), package);
  for (oPackage* package : other.m_packageInstances)
  {
    if (!package)
      return false;
    const auto found = byName.find(package->GetName());
    if (found == byName.end() || !found.value()->IsEqual(*package))
      return false;
    byName.erase(found);
  }
  return byName.isEmpty();
}

bool oPackage3d::IsEqual(const oAny& other) const
{
  const oPackage3d* package3d = other.AsPackage3d();
  return package3d && package3d->m_name == m_name && package3d->m_urn == m_urn &&
         package3d->m_description == m_description && package3d->m_type == m_type &&
         package3d->m_locallyModified == m_locallyModified &&
         package3d->m_hasPackageInstances == m_hasPackageInstances && SamePackageInstances(*package3d);
}

// ---- selection writes ----

void oPackage3d::AfterChange()
{
  ChangeFlagsRecursive(OBJ_SELECTED, true);
  if (oAny* library = GetParent())
    library->SetFlags(LIBRARY_CHANGED_FLAG);
  for (oPackage* package : m_packageInstances)
    if (package)
      package->AfterChange();
}

// ---- copies ----

oPackage3d* oPackage3d::FindInLibrary(const oAny* library, const QString& urn, bool exact)
{
  oPackage3d* result = nullptr;
  ForEachPackage3d(library, [&](oPackage3d* package3d) {
    if (exact ? package3d->m_urn == urn : oLibraryAsset::UrnsEqual(package3d->m_urn, urn, false))
      result = package3d;
    return result == nullptr;
  });
  return result;
}

oPackage3d* oPackage3d::CopyToBoard(oAny* board, oAny* before)
{
  oBoard* target = board ? board->AsBoard() : nullptr;
  oAny* library = target ? target->GetLibraryFor(GetParent()) : nullptr;
  return library ? CopyIntoLibrary(library, before) : nullptr;
}

oPackage3d* oPackage3d::CopyIntoLibrary(oAny* library, oAny* before)
{
  if (!library)
    return nullptr;
  oPackage3d* existing = FindInLibrary(library, m_urn, false);
  if (existing && (existing == this || IsEqual(*existing)))
    return existing;

  std::unique_ptr<oPackage3d> copy(new oPackage3d(*this));
  copy->SetParent(nullptr);
  copy->ClearFlags(OBJ_UNLINK_MASK);
  tLibraryInfo target;
  if (LibraryInfoOf(library, target) && target.hasId)
  {
    copy->m_libraryVersion = GetLibraryVersion();
    copy->m_libraryLocallyModified = GetLibraryLocallyModified();
  }
  if (existing)
  {
    // The caller left a different 3D package of that URN: the copy's id
    // takes the first free "@" number so that no two URNs of the library
    // differ only in version.
    const int slash = copy->m_urn.lastIndexOf(QLatin1Char('/'));
    const QString id = slash < 0 ? copy->m_urn : copy->m_urn.left(slash);
    const QString version = slash < 0 ? QString() : copy->m_urn.mid(slash);
    const int at = id.lastIndexOf(QLatin1Char('@'));
    int number = 0;
    QString stem = id;
    if (at >= 0)
    {
      bool ok = false;
      const int value = id.mid(at + 1).toInt(&ok);
      if (ok)
      {
        number = value;
        stem = id.left(at);
      }
    }
    QString urn;
    do
      urn = stem + QLatin1Char('@') + QString::number(++number) + version;
    while (FindInLibrary(library, urn, false));
    copy->m_urn = urn;
  }
  oPackage3d* result = copy.release();
  oAny* position = before && before->GetParent() == library ? before : nullptr;
  library->InsertObject(result, position);

  const QVector<oPackage*> sources = m_packageInstances;
  result->m_packageInstances.clear();
  for (oPackage* package : sources)
    if (oPackage* packageCopy = package ? package->CopyIntoLibrary(library, nullptr) : nullptr)
      result->m_packageInstances.append(packageCopy);
  return result;
}

bool ParseP3dParameter(const QString& text, QString& result)
{
  if (!text.startsWith(QLatin1String("P3D="), Qt::CaseInsensitive))
    return false;
  result = text.mid(4);
  return true;
}

// ---- XML ----

void oPackage3d::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<package3d" << XmlAttribute("name", m_name, QStringLiteral(""))
         << XmlAttribute("urn", m_urn, QStringLiteral(""))
         << XmlEnumAttribute("locally_modified", m_locallyModified ? 1 : 0, 0);
  if (!m_type.isEmpty())
    writer << XmlAttribute("type", m_type);
  if (m_libraryVersion != -1 && !writer.LegacyLibraries)
    writer << XmlAttribute("library_version", m_libraryVersion)
           << XmlEnumAttribute("library_locally_modified", m_libraryLocallyModified ? 1 : 0, 0);
  writer << ">\n";
  if (!m_description.isEmpty())
    writer << "<description>" << XmlEscape(m_description) << "</description>\n";
  if (m_hasPackageInstances)
  {
    writer << "<packageinstances>\n";
    for (const oPackage* package : m_packageInstances)
      if (package)
        writer << "<packageinstance" << XmlAttribute("name", package->GetName()) << "/>\n";
    writer << "</packageinstances>\n";
  }
  writer << "</package3d>\n";
}

namespace
{
// Reads one <packageinstance> element; false when reading stops.
bool ReadPackageInstance(cXmlReader& reader, oPackage3d& package3d, const oAny* library)
{
  QString name;
  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QXmlStreamAttribute& attribute = attributes.at(i);
    const QStringRef key = attribute.name();
    if (key == QLatin1String("name"))
    {
      if (!XmlGetName(attribute.value(), name, 1))
        XmlWarnInvalidValue(reader, key.toString(), attribute.value().toString());
    }
    else
      XmlWarnUnknownAttribute(reader, key.toString());
  }
  if (name.isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("name"));
    return false;
  }
  oPackage* package = reader.Packages.value(name, nullptr);
  if (package && package->GetParent() != library)
    package = nullptr;
  if (!package)
    package = FindPackageByName(library, name);
  if (!package)
  {
    XmlRaiseUndefinedReference(reader, QStringLiteral("name"), name);
    return false;
  }
  if (package3d.HasPackageInstance(package))
    XmlWarnRedefinition(reader, name);
  else
    package3d.PackageInstances().append(package);
  XmlSkipChildElements(reader);
  return !reader.hasError();
}

void ReadPackageInstances(cXmlReader& reader, oPackage3d& package3d, const oAny* library)
{
  package3d.SetHasPackageInstances(true);
  XmlCheckAttributes(reader);
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (reader.name() == QLatin1String("packageinstance"))
    {
      if (!ReadPackageInstance(reader, package3d, library))
        return;
    }
    else
      XmlSkipElement(reader, true);
  }
}
}  // namespace

void XmlReadPackage3d(cXmlReader& reader, oAny* library)
{
  std::unique_ptr<oPackage3d> package3d(new oPackage3d(library));

  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    QString text;
    int integer = 0;
    bool flag = false;
    if (key == QLatin1String("name"))
    {
      valid = XmlGetName(value, text, 1);
      if (valid)
        package3d->SetName(text);
    }
    else if (key == QLatin1String("type"))
      package3d->SetType(value.toString());
    else if (key == QLatin1String("urn"))
      package3d->SetUrn(value.toString());
    else if (key == QLatin1String("locally_modified"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
        package3d->SetLocallyModified(flag);
    }
    else if (key == QLatin1String("library_version"))
    {
      valid = XmlGetInt(value, integer);
      if (valid)
        package3d->SetLibraryVersion(integer);
    }
    else if (key == QLatin1String("library_locally_modified"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
        package3d->SetLibraryLocallyModified(flag);
    }
    else
      return false;
    return true;
  });

  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    const QStringRef tag = reader.name();
    if (tag == QLatin1String("description"))
      package3d->SetDescription(XmlReadElementText(reader));
    else if (tag == QLatin1String("packageinstances"))
      ReadPackageInstances(reader, *package3d, library);
    else
      XmlSkipElement(reader, true);
  }
  if (reader.hasError())
    return;

  if (package3d->GetUrn().isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("urn"));
    return;
  }
  if (oPackage3d::FindInLibrary(library, package3d->GetUrn(), false))
  {
    XmlRaiseRedefinition(reader, package3d->GetUrn());
    return;
  }
  if (!library)
    return;
  oPackage3d* result = package3d.release();
  library->AddChild(result);
  reader.Packages3d.insert(result->GetUrn(), result);
}
