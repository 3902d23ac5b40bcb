// Shared fixture of the part and assembly-variant tests: a schematic that
// records the notifications that reach it, the fixture library, and a reader that
// reads a schematic fragment into the stand-in.
#pragma once

#include "o_any.h"
#include "o_library.h"
#include "o_part.h"
#include "o_schematic.h"
#include "o_variant.h"
#include "objlist.h"
#include "parsexml.h"
#include "qtprint.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <ostream>

namespace PartTest
{
// A real schematic that records the notifications that reach it; the
// lists are the schematic's own.
class tSchematic : public oSchematic
{
public:
  explicit tSchematic(oAny* parent = nullptr) : oSchematic(parent) {}
  tSchematic(const tSchematic&) = delete;
  tSchematic& operator=(const tSchematic&) = delete;

  bool Notify(tNotification& notification) override
  {
    QString line = QString::number(notification.kind);
    for (const QString& text : notification.texts)
      if (!text.isNull())
        line += QLatin1Char(' ') + text;
    notifications.append(line);
    return oSchematic::Notify(notification);
  }

  oPart* Part(const QString& name) const
  {
    cObjListIterator<oPart*> it;
    for (it.Begin(parts); it.Current(); it.Next())
      if (it.Current()->GetName() == name)
        return it.Current();
    return nullptr;
  }
  oVariantDef* Definition(const QString& name) const
  {
    cObjListIterator<oVariantDef*> it;
    for (it.Begin(definitions); it.Current(); it.Next())
      if (it.Current()->GetName() == name)
        return it.Current();
    return nullptr;
  }

  cObjList<oLibrary*>& libraries = Libraries();
  cObjList<oVariantDef*>& definitions = VariantDefs();
  cObjList<oPart*>& parts = Parts();
  QStringList notifications;
};

// The fixture library: device set R (user value, one device without name,
// technologies "" and "LS", a 3D package) and device set IC (no user value,
// device N with technologies "" and "HC", device D with "HC" only, a SPICE pin mapping).
inline QString LibraryText(const QString& name = QStringLiteral("lib"),
                           const QString& urn = QStringLiteral("urn:qnmk.talvo:library:lib1"))
{
  QString head = QStringLiteral("<library name=\"") + name + QLatin1Char('"');
  if (!urn.isEmpty())
    head += QStringLiteral(" urn=\"") + urn + QLatin1Char('"');
  return head +
         QStringLiteral(
             ">\n"
             "<packages>\n<package name=\"P\"><smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>"
             "<smd name=\"2\" x=\"2\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/></package>\n"
             "<package name=\"Q\"><smd name=\"1\" x=\"0\" y=\"0\" dx=\"2\" dy=\"1\" layer=\"1\"/>"
             "<smd name=\"2\" x=\"2\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/></package>\n</packages>\n"
             "<packages3d>\n<package3d name=\"BODY\" urn=\"urn:qnmk.talvo:package3d:b1/2\"></package3d>\n"
             "</packages3d>\n"
             "<symbols>\n<symbol name=\"S\"><pin name=\"A\" x=\"0\" y=\"0\" length=\"short\"/>"
             "<pin name=\"B\" x=\"0\" y=\"2.54\" length=\"short\"/></symbol>\n</symbols>\n"
             "<devicesets>\n"
             "<deviceset name=\"R\" prefix=\"R\" uservalue=\"yes\">\n"
             "<gates>\n<gate name=\"G$1\" symbol=\"S\" x=\"0\" y=\"0\"/>\n</gates>\n"
             "<devices>\n<device name=\"\" package=\"P\">\n<connects>\n"
             "<connect gate=\"G$1\" pin=\"A\" pad=\"1\"/>\n<connect gate=\"G$1\" pin=\"B\" pad=\"2\"/>\n"
             "</connects>\n<package3dinstances>\n"
             "<package3dinstance package3d_urn=\"urn:qnmk.talvo:package3d:b1/2\"/>\n</package3dinstances>\n"
             "<technologies>\n<technology>\n<attribute name=\"OLD\" value=\"x\"/>\n"
             "<attribute name=\"TOL\" value=\"5%\"/>\n</technology>\n"
             "<technology name=\"LS\">\n<attribute name=\"NEW\" value=\"y\"/>\n"
             "<attribute name=\"TOL\" value=\"1%\"/>\n</technology>\n"
             "</technologies>\n</device>\n</devices>\n</deviceset>\n"
             "<deviceset name=\"IC*?\">\n"
             "<gates>\n<gate name=\"A\" symbol=\"S\" x=\"0\" y=\"0\" addlevel=\"must\"/>\n"
             "<gate name=\"B\" symbol=\"S\" x=\"0\" y=\"10\" addlevel=\"request\"/>\n</gates>\n"
             "<devices>\n"
             "<device name=\"N\" package=\"P\">\n<connects>\n"
             "<connect gate=\"A\" pin=\"A\" pad=\"1\"/>\n<connect gate=\"A\" pin=\"B\" pad=\"2\"/>\n"
             "</connects>\n<technologies>\n<technology/>\n<technology name=\"HC\"/>\n</technologies>\n</device>\n"
             "<device name=\"D\" package=\"Q\">\n<connects>\n"
             "<connect gate=\"A\" pin=\"A\" pad=\"1\"/>\n<connect gate=\"A\" pin=\"B\" pad=\"2\"/>\n"
             "</connects>\n<technologies>\n<technology name=\"HC\"/>\n</technologies>\n</device>\n"
             "</devices>\n"
             "<spice>\n<pinmapping>\n<pinmap gate=\"A\" pin=\"A\" pinorder=\"1\"/>\n"
             "<pinmap gate=\"A\" pin=\"B\" pinorder=\"2\"/>\n</pinmapping>\n</spice>\n"
             "</deviceset>\n"
             "</devicesets>\n</library>\n");
}

struct tRead
{
  QStringList warnings;
  QString error;  // empty when none
};

// Reads the fragment (libraries, variantdef and part elements, in any
// order) into the schematic, as a file of the version would.
inline tRead ReadInto(oAny& schematic, const QString& fragment, const QString& version = "9.6.2",
                      cXmlReader** keep = nullptr)
{
  tRead result;
  auto* reader = new cXmlReader(QStringLiteral("<x>") + fragment + QStringLiteral("</x>"));
  reader->SetFileVersion(version);
  reader->readNextStartElement();
  while (XmlReadNextInElement(*reader))
  {
    if (!reader->isStartElement())
      continue;
    const QStringRef tag = reader->name();
    if (tag == QLatin1String("library"))
      XmlReadLibrary(*reader, &schematic, tFileLocation());
    else if (tag == QLatin1String("variantdef"))
      XmlReadVariantDef(*reader, &schematic);
    else if (tag == QLatin1String("part"))
      XmlReadPart(*reader, &schematic);

    else
      XmlSkipElement(*reader, true);
  }
  result.warnings = reader->Warnings;
  if (reader->hasError())
    result.error = reader->errorString();
  if (keep)
    *keep = reader;
  else
    delete reader;
  return result;
}

// Writer options of older program versions.
struct tWriteOptions
{
  bool legacyLibraries = false;
  bool omit3dPackages = false;
  bool omitSpice = false;
};

inline QString Write(const oAny& object, const tWriteOptions& options = tWriteOptions())
{
  QString text;
  cXmlWriter writer(&text, false);
  writer.LegacyLibraries = options.legacyLibraries;
  writer.Omit3dPackages = options.omit3dPackages;
  writer.OmitSpice = options.omitSpice;
  object.WriteXml(writer);
  writer.flush();
  return text;
}

inline QString WriteParts(const tSchematic& schematic)
{
  QString text;
  cObjListIterator<oPart*> it;
  for (it.Begin(schematic.parts); it.Current(); it.Next())
    text += Write(*it.Current());
  return text;
}
}  // namespace PartTest
