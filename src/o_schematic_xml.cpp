// The <schematic> element: XmlReadSchematic and oSchematic::WriteXml (see
// schematicxml.h for the layout).
#include "schematicxml.h"

#include "cstools.h"
#include "filelocation.h"
#include "o_bus.h"
#include "o_drawin.h"
#include "o_schematicgroup.h"
#include "o_library.h"
#include "o_modinst.h"
#include "o_module.h"
#include "o_net.h"
#include "o_part.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "o_variant.h"
#include "parsexml.h"
#include "schematiclookup.h"
#include "xmlhead.h"

#include <QHash>
#include <QVector>

#include <algorithm>
#include <functional>

namespace
{
const char* const kContext = "o_schematic_xml";

QString Tr(const char* text) { return TranslateInContext(kContext, text); }

// The children of a container element: each child of the expected name goes
// to `read`, any other is skipped with a warning.
void ReadContainer(cXmlReader& reader, const char* child, const std::function<void()>& read)
{
  XmlReadContainer(reader, [&] {
    if (!XmlIsStartElement(reader, child))
      return false;
    read();
    return true;
  });
}

// One <attribute name=".." value=".."/> of the global attributes.
void ReadGlobalAttribute(cXmlReader& reader, QHash<QString, QString>& table)
{
  QString name;
  QString value;
  bool haveName = false;
  bool nameGiven = false;
  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QXmlStreamAttribute& attribute = attributes.at(i);
    const QString key = attribute.qualifiedName().toString();
    if (key == QLatin1String("name"))
    {
      nameGiven = true;
      if (XmlGetName(attribute.value(), name, 1))
        haveName = true;
      else
        XmlWarnInvalidValue(reader, key, attribute.value().toString());
    }
    else if (key == QLatin1String("value"))
      XmlGetString(attribute.value(), value);
    else
      XmlWarnUnknownAttribute(reader, key);
  }
  if (!haveName)
  {
    if (!nameGiven)
      XmlWarnMissingAttribute(reader, QStringLiteral("name"));
    XmlSkipChildElements(reader);
    return;
  }
  if (table.contains(name))
  {
    XmlRaiseRedefinition(reader, name);
    return;
  }
  table.insert(name, value);
  XmlSkipChildElements(reader);
}

void ReadApproved(cXmlReader& reader, oSchematic* schematic)
{
  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QXmlStreamAttribute& attribute = attributes.at(i);
    const QString key = attribute.qualifiedName().toString();
    if (key == QLatin1String("hash"))
      schematic->ApprovedErrors().append(DecodeErrorHash(attribute.value().toString()));
    else
      XmlWarnUnknownAttribute(reader, key);
  }
  XmlSkipChildElements(reader);
}

// Drops the parts that no gate instance used, in the order of their lines.
void DropUnusedParts(cXmlReader& reader)
{
  QVector<QPair<int, oPart*>> unused;
  for (auto it = reader.UnusedParts.constBegin(); it != reader.UnusedParts.constEnd(); ++it)
    unused.append(qMakePair(it.value(), it.key()));
  std::sort(unused.begin(), unused.end(), [](const QPair<int, oPart*>& a, const QPair<int, oPart*>& b) {
    return a.first < b.first || (a.first == b.first && a.second->GetName() < b.second->GetName());
  });
  reader.UnusedParts.clear();
  for (const QPair<int, oPart*>& entry : unused)
  {
    oPart* part = entry.second;
    XmlAddWarning(reader, Tr("ignoring unused part '%2'").arg(part->GetName()), true, entry.first);
    for (auto it = reader.Parts.begin(); it != reader.Parts.end();)
      it = it.value() == part ? reader.Parts.erase(it) : it + 1;
    if (oAny* owner = part->GetParent())
      owner->Take(part);
    delete part;
  }
}

void WriteList(cXmlWriter& writer, const cObjListBase& list)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(list); it.Current(); it.Next())
    it.Current()->WriteXml(writer);
}
}  // namespace

// ---- approved error hashes ----

QString EncodeErrorHash(const QString& hash)
{
  QString text;
  text.reserve(hash.size() + 8);
  for (QChar c : hash)
  {
    if (c == QLatin1Char('\t'))
      text += QLatin1Char(',');
    else
    {
      if (c == QLatin1Char(',') || c == QLatin1Char('\\'))
        text += QLatin1Char('\\');
      text += c;
    }
  }
  return text;
}

QString DecodeErrorHash(const QString& text)
{
  QString hash;
  hash.reserve(text.size());
  for (int i = 0; i < text.size(); ++i)
  {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\\'))
    {
      if (++i < text.size())
        hash += text.at(i);
    }
    else if (c == QLatin1Char(','))
      hash += QLatin1Char('\t');
    else
      hash += c;
  }
  return hash;
}

// ---- reading ----

void XmlReadSchematic(cXmlReader& reader, oDrawing* drawing)
{
  oSchematic* schematic = new oSchematic(drawing);

  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QXmlStreamAttribute& attribute = attributes.at(i);
    const QString key = attribute.qualifiedName().toString();
    if (key == QLatin1String("xreflabel"))
      schematic->SetXrefLabelFormat(attribute.value().toString());
    else if (key == QLatin1String("xrefpart"))
      schematic->SetXrefPartFormat(attribute.value().toString());
    else
      XmlWarnUnknownAttribute(reader, key);
  }

  // Sections this program does not interpret yet are kept as read.
  QString rawClasses;
  QString rawTeam;
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (XmlIsStartElement(reader, "parts"))
      ReadContainer(reader, "part", [&] { XmlReadPart(reader, schematic); });
    else if (XmlIsStartElement(reader, "attributes"))
      ReadContainer(reader, "attribute", [&] { ReadGlobalAttribute(reader, schematic->GlobalAttributes()); });
    else if (XmlIsStartElement(reader, "groups"))
      ReadContainer(reader, "schematic_group", [&] { XmlReadSchematicGroup(reader, schematic); });
    else if (XmlIsStartElement(reader, "variantdefs"))
      ReadContainer(reader, "variantdef", [&] { XmlReadVariantDef(reader, schematic); });
    else if (XmlIsStartElement(reader, "libraries"))
      ReadContainer(reader, "library", [&] { XmlReadLibrary(reader, schematic, tFileLocation()); });
    else if (XmlIsStartElement(reader, "sheets"))
      ReadContainer(reader, "sheet", [&] { XmlReadSheet(reader, schematic); });
    else if (XmlIsStartElement(reader, "classes"))
    {
      XmlCheckAttributes(reader);
      rawClasses += XmlCaptureContent(reader, false);
    }
    else if (XmlIsStartElement(reader, "modules"))
      ReadContainer(reader, "module", [&] { XmlReadModule(reader, schematic); });
    else if (XmlIsStartElement(reader, "errors"))
      ReadContainer(reader, "approved", [&] { ReadApproved(reader, schematic); });
    else if (XmlIsStartElement(reader, "description"))
      schematic->SetDescription(XmlReadElementText(reader));
    else if (XmlIsStartElement(reader, "norvexteam"))
      rawTeam = XmlCaptureContent(reader, true);
    else
      XmlSkipElement(reader, true);
  }
  XmlResolvePendingModInsts(reader, schematic);

  if (!reader.hasError())
    DropUnusedParts(reader);
  // A sheet's busses come before its nets in the file, and a bus may list
  // nets of later sheets: the busses find their nets once all are read.
  for (oSheet* sheet : schematic->SheetVector())
    for (oBus* bus : sheet->Buses().Items())
      bus->LinkMemberNets(false);
  schematic->SetRawContent(rawClasses, rawTeam);
  if (drawing)
    drawing->SetContent(schematic);
  else
    delete schematic;
}

// ---- writing ----

void oSchematic::WriteXml(cXmlWriter& writer) const
{

  writer << "<schematic" << XmlAttribute("xreflabel", m_xrefLabelFormat, QStringLiteral(""))
         << XmlAttribute("xrefpart", m_xrefPartFormat, QStringLiteral("")) << ">\n";
  if (!Description().isEmpty())
    writer << "<description>" << XmlEscape(Description()) << "</description>\n";

  if (!m_rawTeam.isEmpty() && !writer.OmitTeamModel)
  {
    writer << m_rawTeam;
    writer.WroteTeamModel = true;
  }

  writer << "<libraries>\n";
  WriteList(writer, m_libraries);
  writer << "</libraries>\n";

  writer << "<attributes>\n";
  QStringList names = GlobalAttributes().keys();
  std::sort(names.begin(), names.end());
  for (const QString& name : names)
    writer << "<attribute" << XmlAttribute("name", name) << XmlAttribute("value", GlobalAttributes().value(name))
           << "/>\n";
  writer << "</attributes>\n";

  writer << "<variantdefs>\n";
  WriteList(writer, VariantDefs());
  writer << "</variantdefs>\n";

  writer << "<classes>\n";
  writer << m_rawClasses;
  writer << "</classes>\n";

  if (m_modules.Count() > 0)
  {
    writer << "<modules>\n";
    // Modules that contain each other cannot be ordered; they follow the
    // others so that nothing is lost (a save refuses them beforehand, see
    // oSchematic::FindModuleCycle).
    QVector<oSchematicBase*> cyclic;
    for (oSchematicBase* module : GetModulesInDependencyOrder(this, &cyclic))
      module->WriteXml(writer);
    for (oSchematicBase* module : cyclic)
      module->WriteXml(writer);
    writer << "</modules>\n";
  }

  if (Groups().Count() > 0 && !writer.OmitGroupRefs)
  {
    writer << "<groups>\n";
    WriteList(writer, Groups());
    writer << "</groups>\n";
    writer.WroteGroupRefs = true;
  }

  writer << "<parts>\n";
  WriteList(writer, Parts());
  writer << "</parts>\n";

  writer << "<sheets>\n";
  WriteList(writer, Sheets());
  writer << "</sheets>\n";

  if (!m_approvedErrors.isEmpty())
  {
    writer << "<errors>\n";
    for (const QString& hash : m_approvedErrors)
      writer << "<approved" << XmlAttribute("hash", EncodeErrorHash(hash)) << "/>\n";
    writer << "</errors>\n";
  }
  writer << "</schematic>\n";
}

// ---- names for the repair of old files ----

QVector<oAny*> SchematicNamedObjects(oAny* content, int category)
{
  QVector<oAny*> objects;
  oSchematic* schematic = content ? content->AsSchematic() : nullptr;
  if (!schematic)
    return objects;
  if (category == RESERVED_PART_NAMES)
  {
    for (oPart* part : schematic->GetAllParts())
      objects.append(part);
  }
  else if (category == RESERVED_NET_NAMES)
  {
    for (oSheet* sheet : schematic->GetAllSheets())
    {
      cObjListIterator<oNet*> it;
      for (it.Begin(sheet->Nets()); it.Current(); it.Next())
        objects.append(it.Current());
    }
  }
  return objects;
}
