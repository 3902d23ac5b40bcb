// The design file head: reading a whole design document into a new drawing
// and writing a drawing as a whole document.

#include "xmlhead.h"
#include "o_queryfilter.h"

#include "cstools.h"
#include "folders.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_grid.h"
#include "o_layer.h"
#include "o_library.h"
#include "o_signal.h"
#include "parsexml.h"
#include "schematicxml.h"
#include "settings.h"
#include "units.h"

#include <QRegularExpression>

#include <cstdio>

namespace
{
QString Tr(const char* text)
{
  return TranslateInContext("o_drawin", text);
}

// The attributes of the current element, last to first.
template <class F>
void ForEachAttributeBackwards(cXmlReader& reader, F&& handle)
{
  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
    handle(attributes[i]);
}

const char* const VerticalTextWords[] = {"up", "down", nullptr};
const char* const SeverityWords[] = {"info", "warning", "error", nullptr};
constexpr int SEVERITY_ERROR = 2;

// Reads a list element (<settings>, <layers>, <filters>) whose children are
// all named `child`.
template <class F>
void ReadListElement(cXmlReader& reader, const char* child, F&& readChild)
{
  XmlCheckAttributes(reader);
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (reader.name() == QLatin1String(child))
      readChild();
    else
      XmlSkipElement(reader, true);
  }
}

// The objects of the content whose names fall into a category of
// eReservedNameCategory: parts and nets of a schematic, elements and signals
// of a board; none for a category the content does not have.
QVector<oAny*> NamedObjects(oAny* content, int category)
{
  if (oBoard* board = content ? content->AsBoard() : nullptr)
  {
    if (category == RESERVED_ELEMENT_NAMES)
      return board->Elements().ToVector();
    if (category == RESERVED_SIGNAL_NAMES)
      return board->Signals().ToVector();
    return {};
  }
  return SchematicNamedObjects(content, category);
}

// Repairs names of files older than 6.50 that hold characters reserved
// since (one category).
void ReplaceReservedCharacters(cXmlReader& reader, oAny* content, int category, const QString& characters,
                               const QString& categoryName)
{
  if (!content)
    return;
  const QString replacement = QStringLiteral("_");
  bool headed = false;
  for (oAny* object : NamedObjects(content, category))
  {
    if (!object)
      continue;
    const QString name = object->GetName();
    QString repaired = name;
    for (QChar c : characters)
      repaired.replace(c, replacement.at(0));
    if (repaired == name)
      continue;
    if (!headed)
    {
      XmlAddWarning(reader,
                    Tr("Following %2 contained reserved characters that have been replaced by '%1':\n")
                        .arg(replacement, categoryName),
                    false);
      headed = true;
    }
    XmlAddWarning(reader, QStringLiteral(" '%1' -> '%2'").arg(name, repaired), false);
    object->SetName(repaired);
  }
}

void ApplyVersionFixes(cXmlReader& reader, oDrawing* drawing)
{
  const int major = reader.FileMajor + (reader.FileMinor >= 50 ? 1 : 0);
  if (major < 7)
  {
    // The content answers the objects of each category (parts and nets of a
    // schematic, elements and signals of a board).
    oAny* content = drawing->GetContent();
    ReplaceReservedCharacters(reader, content, RESERVED_PART_NAMES, QStringLiteral(":&"), Tr("part names"));
    ReplaceReservedCharacters(reader, content, RESERVED_NET_NAMES, QStringLiteral(":"), Tr("net names"));
    ReplaceReservedCharacters(reader, content, RESERVED_ELEMENT_NAMES, QStringLiteral(":&"), Tr("element names"));
    ReplaceReservedCharacters(reader, content, RESERVED_SIGNAL_NAMES, QStringLiteral(":"), Tr("signal names"));
  }
  if (reader.FileVersion() < 8 * 256 + 3)
    drawing->StoreKeepOldVectorFont(true);
}

// A version part as an 8-bit number; larger values count as 255.
unsigned VersionPart(const QString& digits)
{
  bool ok = false;
  const qulonglong value = digits.toULongLong(&ok);
  return !ok || value > 255 ? 255u : unsigned(value);
}

struct tNoteText
{
  const char* start;
  const char* const* lines;
};

const char* const MultilineTextLines[] = {
    "Since Version 6.2.2 text objects can contain more than one line,\n",
    "which will not be processed correctly with this version.\n", nullptr};
const char* const LibraryIdLines[] = {
    "Since Version 8.2, Talvo supports online libraries. The ids\n",
    "of those online libraries will not be understood (or retained)\n", "with this version.\n", nullptr};
const char* const NorvexSyncLines[] = {
    "Since Version 8.3, Talvo supports Norvex synchronisation.\n",
    "This feature will not be available in this version and saving\n",
    "the document will break the link to the Norvex PCB feature.\n", nullptr};
const char* const UrnLines[] = {
    "Since Version 8.3, Talvo supports URNs for individual library\n",
    "assets (packages, symbols, and devices). The URNs of those assets\n",
    "will not be understood (or retained) with this version.\n", nullptr};
const char* const Package3dLines[] = {
    "Since Version 8.3, Talvo supports the association of 3D packages\n",
    "with devices in libraries, schematics, and board files. Those 3D\n",
    "packages will not be understood (or retained) with this version.\n", nullptr};
const char* const GroupRefLines[] = {
    "Since Version 9.5, Talvo supports persistent groups with\n",
    "schematics, and board files. Those persistent groups\n",
    "will not be understood (or retained) with this version.\n", nullptr};
const char* const Overridden3dLines[] = {
    "Since Version 9.4, Talvo supports the overriding of 3D packages\n",
    "in schematics and board files. Those overridden 3d packages\n",
    "will not be understood (or retained) with this version.\n", nullptr};
const char* const SpiceLines[] = {
    "Since Version 8.4, Talvo supports properties for SPICE simulation. \n",
    "Probes in schematics and SPICE mapping objects found in parts and library devices\n",
    "will not be understood with this version. Update Talvo to the latest version\n",
    "for full support of SPICE simulation. \n", nullptr};
const char* const FilterLines[] = {
    "Since Version 9.5, Talvo supports Filter expressions saved in design. \n",
    "Filters found in the design will not be understood with this version. Update Talvo to the latest version\n",
    "for full support of Filters and Filter expressions. \n", nullptr};
const char* const LabelAlignLines[] = {
    "Since Version 9.0, Talvo supports the align property for labels. \n",
    "Labels in schematic will not be understood with this version. Update Talvo to the latest version \n",
    "for full support of labels. \n", nullptr};
const char* const LockedLines[] = {
    "Since Version 8.5, Talvo supports locking for holes, vias, wires and polygons. \n",
    "The locking property on all objects of these types will not be understood in this version. \n", nullptr};

const char* const NoteWarning63 = "<note version=\"6.3\" minversion=\"6.2.2\" severity=\"warning\">\n";
const char* const NoteWarning82 = "<note version=\"8.2\" severity=\"warning\">\n";
const char* const NoteWarning83 = "<note version=\"8.3\" severity=\"warning\">\n";
const char* const NoteWarning84 = "<note version=\"8.4\" severity=\"warning\">\n";
const char* const NoteWarning85 = "<note version=\"8.5\" severity=\"warning\">\n";
const char* const NoteWarning90 = "<note version=\"9.0\" severity=\"warning\">\n";
const char* const NoteWarning94 = "<note version=\"9.4\" severity=\"warning\">\n";
const char* const NoteWarning95 = "<note version=\"9.5\" severity=\"warning\">\n";
}  // namespace

void ShowReportText(const QString& name, const QString& text)
{
  Q_UNUSED(name);
  const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  std::fflush(stdout);
}

int DrawingContentKind(const oDrawing& drawing)
{
  if (const oAny* content = drawing.GetContent())
  {
    if (content->AsBoard())
      return oDrawing::KIND_BOARD;
    if (content->AsSchematic())
      return oDrawing::KIND_SCHEMATIC;
    if (content->AsLibrary())
      return oDrawing::KIND_LIBRARY;
    return 0;
  }
  const int kind = drawing.EditParameters().GetDrawingKind();
  return kind == oDrawing::KIND_BOARD || kind == oDrawing::KIND_SCHEMATIC || kind == oDrawing::KIND_LIBRARY ? kind
                                                                                                             : 0;
}

// ---- Reading ----

std::unique_ptr<oDrawing> ReadDrawingXml(cXmlReader& reader, const QString& title, const QString& fileName,
                                         const tFileLocation& location, QString* report)
{
  std::unique_ptr<oDrawing> drawing;
  QString compatibilityReport;

  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (reader.name() != QLatin1String("talvo"))
    {
      XmlRaiseError(reader, Tr("This is not an Talvo file."));
      break;
    }
    ForEachAttributeBackwards(reader, [&](const QXmlStreamAttribute& attribute) {
      if (reader.hasError())
        return;
      if (attribute.name() == QLatin1String("version"))
        reader.SetFileVersion(attribute.value().toString());
      else
        XmlWarnUnknownAttribute(reader, attribute.qualifiedName().toString());
    });
    while (XmlReadNextInElement(reader))
    {
      if (!reader.isStartElement())
        continue;
      if (XmlIsStartElement(reader, "drawing"))
        drawing = ReadDrawingElement(reader, nullptr, fileName, location);
      else if (XmlIsStartElement(reader, "compatibility"))
      {
        if (!ReadCompatibilityNotes(reader, compatibilityReport) && !reader.hasError())
          XmlRaiseError(reader, Tr("Can't handle file format!"));
      }
      else
        XmlSkipElement(reader, true);
    }
    break;  // the root element has ended
  }

  if (reader.hasError())
    drawing.reset();
  else if (drawing)
    ApplyVersionFixes(reader, drawing.get());

  QString text = compatibilityReport + XmlGetReport(reader);
  if (!text.isEmpty())
  {
    if (!title.isEmpty())
      text.prepend(QStringLiteral("%1 %2 ...\n\n").arg(title, fileName));
    if (report)
      *report = text;
    else
      ShowReportText(fileName + QStringLiteral(".rpt"), text);
  }
  else if (report)
    report->clear();

  if (drawing)
  {
    drawing->RunDeferredActions();
  }
  return drawing;
}

std::unique_ptr<oDrawing> ReadDrawingElement(cXmlReader& reader, oAny* parent, const QString& fileName,
                                             const tFileLocation& location)
{
  std::unique_ptr<oDrawing> drawing(new oDrawing(parent));
  QString name = location.GetBaseName();
  if (name.isEmpty())
    name = StripExtension(FileNameOf(fileName));
  drawing->SetName(name);
  drawing->SetFileName(fileName);
  drawing->SetUntitled(false);
  drawing->SetIndexSuspended(true);

  XmlCheckAttributes(reader);

  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (XmlIsStartElement(reader, "grid"))
    {
      std::unique_ptr<oGrid> grid(ReadGridXml(reader, drawing.get()));
      if (grid)
      {
        drawing->AssignGrid(*grid);
        drawing->EditParameters().SnapGrid().SetFromGrid(*grid);
      }
    }
    else if (XmlIsStartElement(reader, "settings"))
      ReadListElement(reader, "setting", [&] { ReadDrawingSetting(drawing.get(), reader); });
    else if (XmlIsStartElement(reader, "layers"))
      ReadListElement(reader, "layer", [&] { ReadLayerXml(reader, drawing.get()); });
    else if (XmlIsStartElement(reader, "library"))
    {
      XmlReadLibrary(reader, drawing.get(), tFileLocation(location));
    }
    else if (XmlIsStartElement(reader, "filters"))
      ReadListElement(reader, "filter", [&] { XmlReadFilter(reader, drawing.get()); });
    else if (XmlIsStartElement(reader, "board"))
    {
      ReadBoardXml(reader, drawing.get());
    }
    else if (XmlIsStartElement(reader, "schematic"))
    {
      XmlReadSchematic(reader, drawing.get());
    }
    else
      XmlSkipElement(reader, true);
  }

  drawing->SetIndexSuspended(false);
  drawing->RebuildLayerMap();
  drawing->RebuildSpatialIndex();
  return drawing;
}

void ReadDrawingSetting(oDrawing* drawing, cXmlReader& reader)
{
  ForEachAttributeBackwards(reader, [&](const QXmlStreamAttribute& attribute) {
    const QStringRef value = attribute.value();
    const QString name = attribute.qualifiedName().toString();
    if (name == QLatin1String("alwaysvectorfont") || name == QLatin1String("keepoldvectorfont"))
    {
      bool flag = false;
      if (!XmlGetBool(value, flag))
        XmlWarnInvalidValue(reader, name, value.toString());
      else if (name == QLatin1String("alwaysvectorfont"))
        drawing->StoreAlwaysVectorFont(flag);
      else
        drawing->StoreKeepOldVectorFont(flag);
    }
    else if (name == QLatin1String("verticaltext"))
    {
      int index = 0;
      if (XmlFindKeyword(value, VerticalTextWords, index))
        drawing->StoreVerticalText(index);
      else
        XmlWarnInvalidValue(reader, name, value.toString());
    }
    else
      XmlWarnUnknownAttribute(reader, name);
  });
  XmlSkipChildElements(reader);
}

bool ReadCompatibilityNotes(cXmlReader& reader, QString& report)
{
  static const QRegularExpression twoParts(QStringLiteral("^([0-9]+)\\.([0-9]+)$"));
  static const QRegularExpression threeParts(QStringLiteral("^([0-9]+)\\.([0-9]+)\\.([0-9]+)$"));

  XmlCheckAttributes(reader);
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (!XmlIsStartElement(reader, "note"))
    {
      XmlSkipElement(reader, true);
      continue;
    }

    QString version;
    QString minVersion;
    int severity = -1;  // none: the heading shows no word and reading goes on
    ForEachAttributeBackwards(reader, [&](const QXmlStreamAttribute& attribute) {
      const QString name = attribute.qualifiedName().toString();
      if (name == QLatin1String("version"))
        version = attribute.value().toString();
      else if (name == QLatin1String("minversion"))
        minVersion = attribute.value().toString();
      else if (name == QLatin1String("severity"))
      {
        int index = 0;
        if (XmlFindKeyword(attribute.value(), SeverityWords, index))
          severity = index;
        else
        {
          severity = -1;
          XmlWarnInvalidValue(reader, name, attribute.value().toString());
        }
      }
      else
        XmlWarnUnknownAttribute(reader, name);
    });

    const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
    if (reader.hasError())
      return true;
    if (text.isEmpty())
      continue;

    const QRegularExpressionMatch match = twoParts.match(version);
    if (!match.hasMatch())
    {
      XmlRaiseError(reader, Tr("invalid version number"));
      return true;
    }
    const unsigned noteVersion = VersionPart(match.captured(1)) * 256 + VersionPart(match.captured(2));
    bool applies = noteVersion > unsigned(TALVO_FORMAT_MAJOR) * 256 + TALVO_FORMAT_MINOR;
    const QRegularExpressionMatch minMatch = threeParts.match(minVersion);
    if (applies && minMatch.hasMatch() && VersionPart(minMatch.captured(1)) == TALVO_FORMAT_MAJOR &&
        VersionPart(minMatch.captured(2)) == TALVO_FORMAT_MINOR &&
        VersionPart(minMatch.captured(3)) <= TALVO_FORMAT_PATCH)
      applies = false;
    if (!applies)
      continue;

    if (severity == SEVERITY_ERROR)
      report.clear();
    if (report.isEmpty())
      report = Tr("This file uses a newer format than this version of Talvo can handle.\n"
                  "Please read the following compatibility notes carefully!\n\n");
    const QString word = severity >= 0 ? QString::fromLatin1(SeverityWords[severity]) : QString();
    report += Tr("Compatibility note, version %1 (%2):\n").arg(version, word);
    report += text + QStringLiteral("\n\n");
    if (severity == SEVERITY_ERROR)
      return false;
  }
  return true;
}

// ---- Writing ----

void WriteDrawingSettings(const oDrawing* drawing, cXmlWriter& writer)
{
  writer << QStringLiteral("<setting")
         << XmlEnumAttribute("alwaysvectorfont", drawing->GetAlwaysVectorFont() ? 1 : 0, -1)
         << QStringLiteral("/>\n");
  if (!writer.OmitKeepOldVectorFont)
  {
    const QString attribute = XmlEnumAttribute("keepoldvectorfont", drawing->GetKeepOldVectorFont() ? 1 : 0, 0);
    if (!attribute.isEmpty())
      writer << QStringLiteral("<setting") << attribute << QStringLiteral("/>\n");
  }
  writer << QStringLiteral("<setting")
         << XmlEnumAttribute("verticaltext", drawing->GetVerticalText(), VerticalTextWords, -1)
         << QStringLiteral("/>\n");
}

void WriteCompatibilityNotes(cXmlWriter& writer)
{
  const struct
  {
    bool wrote;
    tNoteText note;
  } notes[] = {
      {writer.WroteMultilineText, {NoteWarning63, MultilineTextLines}},
      {writer.WroteLibraryIds, {NoteWarning82, LibraryIdLines}},
      {writer.WroteNorvexSync, {NoteWarning83, NorvexSyncLines}},
      {writer.WroteUrns, {NoteWarning83, UrnLines}},
      {writer.Wrote3dPackages, {NoteWarning83, Package3dLines}},
      {writer.WroteGroupRefs, {NoteWarning95, GroupRefLines}},
      {writer.WroteOverridden3dPackages, {NoteWarning94, Overridden3dLines}},
      {writer.WroteSpice, {NoteWarning84, SpiceLines}},
      {writer.WroteFilters, {NoteWarning95, FilterLines}},
      {writer.WroteLabelAlign, {NoteWarning90, LabelAlignLines}},
      {writer.WroteLocked, {NoteWarning85, LockedLines}},
  };
  QString text;
  for (const auto& entry : notes)
  {
    if (!entry.wrote)
      continue;
    text += QLatin1String(entry.note.start);
    for (const char* const* line = entry.note.lines; *line; ++line)
      text += QLatin1String(*line);
    text += QStringLiteral("</note>\n");
  }
  if (!text.isEmpty())
    writer << QStringLiteral("<compatibility>\n") << text << QStringLiteral("</compatibility>\n");
}

void oDrawing::WriteXml(cXmlWriter& writer) const
{
  writer << QStringLiteral("<drawing>\n");
  writer << QStringLiteral("<settings>\n");
  WriteDrawingSettings(this, writer);
  writer << QStringLiteral("</settings>\n");
  m_grid->WriteXml(writer);

  writer << QStringLiteral("<layers>\n");
  cObjListIteratorBase layers(m_layers);
  for (; layers.CurrentAny(); layers.Next())
    layers.CurrentAny()->WriteXml(writer);
  writer << QStringLiteral("</layers>\n");

  if (const oAny* content = GetContent())
    content->WriteXml(writer);
  else
  {
    // No content object: the empty content element of the drawing's kind
    // keeps the kind in the file.
    switch (DrawingContentKind(*this))
    {
      case KIND_BOARD:
        writer << QStringLiteral("<board>\n</board>\n");
        break;
      case KIND_SCHEMATIC:
        writer << QStringLiteral("<schematic>\n</schematic>\n");
        break;
      case KIND_LIBRARY:
        writer << QStringLiteral("<library>\n</library>\n");
        break;
      default:
        break;
    }
  }

  if (!m_queryFilters.IsEmpty() && !writer.OmitFilters)
  {
    writer << QStringLiteral("<filters>\n");
    cObjListIteratorBase filters(m_queryFilters);
    for (; filters.CurrentAny(); filters.Next())
      filters.CurrentAny()->WriteXml(writer);
    writer << QStringLiteral("</filters>\n");
    writer.WroteFilters = true;
  }
  writer << QStringLiteral("</drawing>\n");
}

void oDrawing::WriteDocument(cXmlWriter& writer, bool olderFormat) const
{
  writer << QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
  writer << QStringLiteral("<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n");
  if (olderFormat)
    writer << QStringLiteral("<talvo version=\"7.7.0\">\n");
  else
    writer << QStringLiteral("<talvo version=\"%1.%2.%3\">\n")
                  .arg(TALVO_FORMAT_MAJOR)
                  .arg(TALVO_FORMAT_MINOR)
                  .arg(TALVO_FORMAT_PATCH);
  WriteXml(writer);
  WriteCompatibilityNotes(writer);
  writer << QStringLiteral("</talvo>\n");
}
