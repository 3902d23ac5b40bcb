// The <element> element of a board file: writing an element and building
// one from the file (see o_element.h).
#include "o_element.h"

#include "cstools.h"
#include "o_attribute.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_library.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_variant.h"
#include "objectxml.h"
#include "objref.h"
#include "parsexml.h"

#include <QXmlStreamAttributes>

#include <algorithm>
#include <memory>

namespace
{
// The library reference of a design object: the attribute named by the
// prefix (the library name) and the one named by the prefix and "_urn".
// Both are taken out of the attribute list; false, with the missing-attribute
// warning, when the name attribute is absent.
bool ReadLibraryRef(cXmlReader& reader, QXmlStreamAttributes& attributes, tLibraryId& id, const QString& prefix)
{
  const QString nameKey = prefix.isEmpty() ? QStringLiteral("name") : prefix;
  const QString urnKey = prefix.isEmpty() ? QStringLiteral("urn") : prefix + QStringLiteral("_urn");
  bool haveName = false;
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QXmlStreamAttribute& attribute = attributes.at(i);
    if (attribute.name() == nameKey)
    {
      id.Name = attribute.value().toString();
      haveName = true;
      attributes.remove(i);
    }
    else if (attribute.name() == urnKey)
    {
      id.Urn = attribute.value().toString();
      attributes.remove(i);
    }
  }
  if (!haveName)
    XmlWarnMissingAttribute(reader, nameKey);
  return haveName;
}

// The library reference attributes: the name (or its replacement) and, unless
// left out or empty, the URN.
QString LibraryRefAttributes(const tLibraryId& id, const char* prefix, bool omitUrn, const QString& replacement)
{
  const QByteArray nameKey(prefix);
  const QByteArray urnKey = nameKey + "_urn";
  QString text = XmlAttribute(nameKey.constData(), replacement.isNull() ? id.GetName() : replacement);
  if (!omitUrn && !id.GetUrn().isEmpty())
    text += XmlAttribute(urnKey.constData(), id.GetUrn());
  return text;
}

// Children in ascending order of their names (plain string comparison).
QVector<oAny*> SortedByName(const QVector<oAny*>& children)
{
  QVector<oAny*> sorted;
  for (oAny* child : children)
    if (child)
      sorted.append(child);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const oAny* a, const oAny* b) { return a->GetName() < b->GetName(); });
  return sorted;
}
}  // namespace

// ---- Writing ----

void oElement::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this, true))
    return;
  const QString notEmpty(QLatin1String(""));
  writer << "<element" << XmlAttribute("name", m_name, notEmpty);

  const oLibrary* library = m_package ? oLibrary::GetLibraryOf(m_package) : nullptr;
  const tLibraryId id = library ? library->GetLibraryId() : tLibraryId();
  if (!id.GetName().isEmpty())
  {
    if (writer.LegacyLibraries)
    {
      // A library the writer has no written name for keeps its own name.
      QString mapped = writer.GetLibraryName(id.GetName(), id.GetUrn());
      if (mapped.isEmpty())
        mapped = id.GetName();
      writer << LibraryRefAttributes(id, "library", true, mapped);
    }
    else
      writer << LibraryRefAttributes(id, "library", false, QString());
  }
  if (m_package)
    writer << XmlAttribute("package", m_package->GetName(), notEmpty);
  if (m_package3d && !writer.Omit3dPackages)
  {
    writer << XmlAttribute("package3d_urn", m_package3d->GetUrn());
    writer.Wrote3dPackages = true;
  }
  if (!m_overridePackage3dUrn.isEmpty() && !writer.Omit3dPackages)
  {
    writer << XmlAttribute("override_package3d_urn", m_overridePackage3dUrn);
    writer.Wrote3dPackages = true;
    writer.WroteOverridden3dPackages = true;
  }
  writer << XmlAttribute("override_package_urn", m_overridePackageUrn, notEmpty)
         << XmlEnumAttribute("override_locally_modified", m_overrideLocallyModified ? 1 : 0, 0)
         << XmlAttribute("value", m_value, notEmpty) << XmlCoordinate("x", m_x) << XmlCoordinate("y", m_y)
         << XmlEnumAttribute("locked", m_locked ? 1 : 0, 0) << XmlEnumAttribute("populate", m_populate ? 1 : 0, 1)
         << XmlEnumAttribute("smashed", 1, -1) << XmlRotationAttribute("rot", m_rotation);
  if (CanJoinGroupFlagged())
    XmlWriteGroupRefs(writer, this);

  const QVector<oAny*> children = SortedByName(Children().Items());
  if (children.isEmpty())
  {
    writer << "/>\n";
    return;
  }
  writer << ">\n";
  for (oAny* child : children)
    child->WriteXml(writer);
  writer << "</element>\n";
}

// ---- Reading ----

void XmlReadElement(cXmlReader& reader, oAny* board)
{
  const QString tag = reader.name().toString();
  std::unique_ptr<oElement> element(new oElement(board));
  reader.VariantNames.clear();

  QXmlStreamAttributes attributes = reader.attributes();
  tLibraryId libraryId;
  const bool haveLibrary = ReadLibraryRef(reader, attributes, libraryId, QStringLiteral("library"));

  QString packageName;
  QString package3dUrn;
  QString override3dUrn;
  QString overrideUrn;
  QString groupRefs;
  bool overrideModified = false;
  bool smashed = false;
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QXmlStreamAttribute& attribute = attributes.at(i);
    const QStringRef key = attribute.name();
    const QStringRef value = attribute.value();
    bool valid = true;
    bool flag = false;
    if (key == QLatin1String("name"))
    {
      QString name;
      valid = XmlGetName(value, name, 0);
      if (valid)
        element->SetName(name);
    }
    else if (key == QLatin1String("package"))
    {
      QString name;
      valid = XmlGetName(value, name, 0);
      if (valid)
        packageName = name;
    }
    else if (key == QLatin1String("package3d_urn"))
      package3dUrn = value.toString();
    else if (key == QLatin1String("override_package3d_urn"))
      override3dUrn = value.toString();
    else if (key == QLatin1String("override_package_urn"))
      overrideUrn = value.toString();
    else if (key == QLatin1String("override_locally_modified"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
        overrideModified = flag;
    }
    else if (key == QLatin1String("populate"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
        element->SetPopulate(flag);
    }
    else if (key == QLatin1String("locked"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
        element->SetLocked(flag);
    }
    else if (key == QLatin1String("smashed"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
        smashed = flag;
    }
    else if (key == QLatin1String("value"))
      element->SetValue(value.toString());
    else if (XmlReadPosition(key, value, *element, valid))
    {
    }
    else if (key == QLatin1String("rot"))
    {
      tRotation rotation;
      valid = rotation.Parse(value.toString());
      if (valid)
        element->SetRotation(rotation);
    }
    else if (key == QLatin1String("grouprefs"))
      groupRefs = value.toString();
    else
    {
      XmlWarnUnknownAttribute(reader, key.toString());
      continue;
    }
    if (!valid)
      XmlWarnInvalidValue(reader, key.toString(), value.toString());
  }

  if (element->GetName().isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("name"));
    return;
  }
  if (reader.Elements.contains(element->GetName()))
  {
    XmlRaiseRedefinition(reader, element->GetName());
    return;
  }
  if (!haveLibrary)
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("library"));
    return;
  }
  if (packageName.isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("package"));
    return;
  }
  oBoard* owner = board ? board->AsBoard() : nullptr;
  oLibrary* library = owner ? owner->FindLibrary(libraryId) : nullptr;
  if (!library)
  {
    XmlRaiseError(reader, TranslateInContext("o_elemen", "tag <%1> references undefined library '%2'")
                              .arg(tag, libraryId.GetDisplayText()));
    return;
  }
  oPackage* package = library->FindPackage(packageName);
  if (!package)
  {
    XmlRaiseUndefinedReference(reader, QStringLiteral("package"), packageName);
    return;
  }
  element->AssignPackage(package);

  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    const QStringRef child = reader.name();
    if (child == QLatin1String("attribute"))
      XmlReadAttribute(reader, element.get());
    else if (child == QLatin1String("variant"))
      XmlReadVariant(reader, element.get());
    else
      XmlSkipElement(reader, true);
  }
  if (reader.hasError())
    return;

  element->StoreOverrides(override3dUrn, overrideUrn, overrideModified);
  if (!package3dUrn.isEmpty())
  {
    oPackage3d* package3d = library->FindPackage3d(package3dUrn, true);
    if (!package3d)
      package3d = library->FindPackage3d(package3dUrn, false);
    if (package3d)
      element->AssignPackage3d(package3d);
    else
      XmlWarnUndefinedReference(reader, QStringLiteral("package3d_urn"), package3dUrn);
  }
  XmlDeferGroupRefs(board, element.get(), groupRefs);
  oElement* result = element.release();
  if (board)
    board->AddChild(result);
  if (!smashed && reader.FileVersion() < 0x902)
    result->Smash();
  result->SetSmashed(true);
  reader.Elements.insert(result->GetName(), result);
  if (!board)
  {
    reader.Elements.remove(result->GetName());
    delete result;
  }
}
