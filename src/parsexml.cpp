#include "parsexml.h"

#include <algorithm>

#include <QStringList>

#include "cstools.h"
#include "o_any.h"
#include "o_basegroup.h"
#include "primitiv.h"
#include "talvoassert.h"
#include "texthelpers.h"

#include <QRegularExpression>
#include <QTextCodec>

#include <cmath>
#include <cstdlib>

namespace {

const char* const kContext = "parsexml";

QString Tr(const char* text)
{
  return TranslateInContext(kContext, text);
}

QString TagName(const cXmlReader& reader)
{
  return reader.name().toString();
}

// Millimetre text to internal units within [low, high]; refuses non-numbers
// and non-finite values.
bool MillimetresToUnits(const QStringRef& value, int low, int high, int& result)
{
  bool ok = false;
  const double mm = value.toDouble(&ok);
  if (!ok || !std::isfinite(mm))
    return false;
  const double units = mm * 320000.0;
  if (!(units > -2147483647.0 && units < 2147483647.0))
    return false;
  const int rounded = RoundToInt(units);
  if (rounded < low || rounded > high)
    return false;
  result = rounded;
  return true;
}

// A version part: decimal digits, clamped to 255.
uint8_t VersionPart(const QString& digits)
{
  bool ok = false;
  const uint number = digits.toUInt(&ok, 10);
  if (!ok || number > 255)
    return 255;
  return uint8_t(number);
}

// Characters a design file cannot hold: control characters other than tab,
// line feed and carriage return, and the non-characters U+FFFE and U+FFFF.
bool IsDroppedCharacter(ushort code)
{
  if (code < 0x20)
    return code != '\t' && code != '\n' && code != '\r';
  return code == 0xFFFE || code == 0xFFFF;
}

void ReportDroppedCharacter(ushort code)
{
  fprintf(stderr, "XML write: dropping invalid character #%#x.\n", unsigned(code));
}

QString EscapeText(const QString& text, bool attribute)
{
  QString result;
  result.reserve(int(text.size() * 1.1) + 1);
  for (const QChar c : text) {
    const ushort code = c.unicode();
    if (code >= 0x40 && code < 0xFFFE) {
      result += c;
      continue;
    }
    if (IsDroppedCharacter(code)) {
      ReportDroppedCharacter(code);
      continue;
    }
    switch (code) {
    case '<':
      result += QLatin1String("&lt;");
      break;
    case '>':
      result += QLatin1String("&gt;");
      break;
    case '&':
      result += QLatin1String("&amp;");
      break;
    case '"':
      result += attribute ? QLatin1String("&quot;") : QLatin1String("\"");
      break;
    case '\t':
      result += attribute ? QLatin1String("&#9;") : QLatin1String("\t");
      break;
    case '\n':
      result += attribute ? QLatin1String("&#10;") : QLatin1String("\n");
      break;
    case '\r':
      result += attribute ? QLatin1String("&#13;") : QLatin1String("\r");
      break;
    default:
      result += c;
      break;
    }
  }
  return result;
}

// " name=\"value\"" with the value already in its written form.
QString AttributeText(const char* name, const QString& writtenValue)
{
  QString text;
  text.reserve(int(strlen(name)) + writtenValue.size() + 4);
  text += QLatin1Char(' ');
  text += QLatin1String(name);
  text += QLatin1String("=\"");
  text += writtenValue;
  text += QLatin1Char('"');
  return text;
}

const char* const kBoolWords[] = {"no", "yes", nullptr};

const char* const kFractionDigits[32] = {
  "",      "03125", "0625",  "09375", "125",   "15625", "1875",  "21875",
  "25",    "28125", "3125",  "34375", "375",   "40625", "4375",  "46875",
  "5",     "53125", "5625",  "59375", "625",   "65625", "6875",  "71875",
  "75",    "78125", "8125",  "84375", "875",   "90625", "9375",  "96875"};


}  // namespace

// ---- Reader ----

cXmlReader::cXmlReader(const QString& text) : QXmlStreamReader(text) {}

cXmlReader::~cXmlReader()
{
  ClearNameTables();
}

void cXmlReader::ClearNameTables()
{
  UnusedParts.clear();
  Gates.clear();
  Packages.clear();
  Symbols.clear();
  Packages3d.clear();
  Libraries.clear();
  Parts.clear();
  Contacts.clear();
  PackageContacts.clear();
  Pins.clear();
  SymbolPins.clear();
  VariantDefs.clear();
  VariantNames.clear();
  ObjectLines.clear();
  Elements.clear();
  Signals.clear();
  ReferencedContacts.clear();
}

bool cXmlReader::SetFileVersion(const QString& versionText)
{
  static const QRegularExpression threeParts(QStringLiteral("^([0-9]+)\\.([0-9]+)\\.([0-9]+)$"));
  static const QRegularExpression twoParts(QStringLiteral("^([0-9]+)\\.([0-9]+)$"));
  const bool withPatch = versionText.count(QLatin1Char('.')) == 2;
  const QRegularExpressionMatch match = (withPatch ? threeParts : twoParts).match(versionText);
  if (!match.hasMatch()) {
    XmlRaiseError(*this, Tr("invalid file version: %1").arg(versionText));
    return false;
  }
  FileMajor = VersionPart(match.captured(1));
  FileMinor = VersionPart(match.captured(2));
  FilePatch = withPatch ? VersionPart(match.captured(3)) : 0;
  return true;
}

// ---- Value readers ----

bool XmlGetBool(const QStringRef& value, bool& result)
{
  if (value == QLatin1String("yes")) {
    result = true;
    return true;
  }
  if (value == QLatin1String("no")) {
    result = false;
    return true;
  }
  return false;
}

bool XmlGetInt(const QStringRef& value, int& result)
{
  bool ok = false;
  const int number = value.toInt(&ok, 10);
  if (ok)
    result = number;
  return ok;
}

bool XmlGetReal(const QStringRef& value, double& result)
{
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (!ok || !std::isfinite(number))
    return false;
  result = number;
  return true;
}

bool XmlGetCoordinate(const QStringRef& value, int& result)
{
  return MillimetresToUnits(value, -XML_MAX_COORDINATE, XML_MAX_COORDINATE, result);
}

bool XmlGetLength(const QStringRef& value, int& result, int maximum)
{
  return MillimetresToUnits(value, 0, maximum, result);
}

bool XmlGetRadius(const QStringRef& value, int& result)
{
  return MillimetresToUnits(value, 0, XML_MAX_RADIUS, result);
}

bool XmlFindKeyword(const QStringRef& value, const char* const* table, int& index)
{
  int i = 0;
  for (; table[i]; ++i) {
    if (value == QLatin1String(table[i])) {
      index = i;
      return true;
    }
  }
  index = i;
  return false;
}

bool XmlColonRefusedInNames(const cXmlReader& reader)
{
  const int major = reader.FileMajor + (reader.FileMinor >= 50 ? 1 : 0);
  return major > 6;
}

bool XmlGetName(const QStringRef& value, QString& result, int mode)
{
  if (value.isEmpty())
    return false;
  for (const QChar c : value) {
    const ushort code = c.unicode();
    if (code == ' ' || code == ';')
      return false;
    if (code == ':' && mode >= 1)
      return false;
    if (code == '&' && mode >= 2)
      return false;
  }
  result = ToUpperAscii(value.toString());
  return true;
}

bool XmlGetString(const QStringRef& value, QString& result)
{
  result = value.toString();
  return true;
}

bool XmlAssignString(const QString& value, QString& target)
{
  target = value;
  return true;
}

// ---- Warnings and errors ----

void XmlRaiseError(cXmlReader& reader, const QString& message)
{
  reader.raiseError(message);
}

void XmlRaiseInvalidAttribute(cXmlReader& reader, const QString& attribute)
{
  XmlRaiseError(reader, Tr("invalid/missing attribute '%1' in tag <%2>").arg(attribute, TagName(reader)));
}

void XmlRaiseRedefinition(cXmlReader& reader, const QString& name)
{
  XmlRaiseError(reader, Tr("redefinition of name '%1' in tag <%2>").arg(name, TagName(reader)));
}

void XmlRaiseUndefinedReference(cXmlReader& reader, const QString& attribute, const QString& reference)
{
  XmlRaiseError(reader, Tr("attribute '%1' references undefined object '%2' in tag <%3>")
                          .arg(attribute, reference, TagName(reader)));
}

void XmlWarnInvalidValue(cXmlReader& reader, const QString& attribute, const QString& value)
{
  XmlAddWarning(reader, Tr("invalid value '%3' for attribute '%1' in tag <%2>").arg(attribute, TagName(reader), value),
                true);
}

void XmlWarnMissingAttribute(cXmlReader& reader, const QString& attribute)
{
  XmlAddWarning(reader, Tr("missing attribute '%1' in tag <%2>").arg(attribute, TagName(reader)), true);
}

void XmlWarnUnknownAttribute(cXmlReader& reader, const QString& attribute)
{
  XmlAddWarning(reader, Tr("unknown attribute '%1' in tag <%2>").arg(attribute, TagName(reader)), true);
}

void XmlWarnRedefinition(cXmlReader& reader, const QString& name)
{
  XmlAddWarning(reader, Tr("ignoring redefinition of %1 in tag <%2>").arg(name, TagName(reader)), true);
}

void XmlWarnUndefinedReference(cXmlReader& reader, const QString& attribute, const QString& reference)
{
  XmlAddWarning(reader,
                Tr("attribute '%1' references undefined object '%2' in tag <%3>")
                  .arg(attribute, reference, TagName(reader)),
                true);
}

void XmlWarnIgnoredAttribute(cXmlReader& reader, const QString& attributeText)
{
  XmlAddWarning(reader, Tr("ignoring attribute %1 in tag <%2>").arg(attributeText, TagName(reader)), true);
}

void XmlAddWarning(cXmlReader& reader, const QString& text, bool withLine, int line)
{
  if (!withLine) {
    reader.Warnings.append(text);
    return;
  }
  const qint64 number = line != 0 ? qint64(line) : reader.lineNumber();
  reader.Warnings.append(QStringLiteral("line %1: %2").arg(number).arg(text));
}

void XmlCheckAttributes(cXmlReader& reader)
{
  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
    XmlWarnUnknownAttribute(reader, attributes[i].qualifiedName().toString());
}

// ---- Walking elements ----

bool XmlReadNextInElement(cXmlReader& reader)
{
  if (reader.atEnd())
    return false;
  const QXmlStreamReader::TokenType token = reader.readNext();
  return token != QXmlStreamReader::EndElement && token != QXmlStreamReader::Invalid;
}

void XmlSkipElement(cXmlReader& reader, bool warn)
{
  if (warn)
    XmlAddWarning(reader, Tr("skipped unexpected tag <%1>").arg(TagName(reader)), true);
  reader.skipCurrentElement();
}

void XmlSkipChildElements(cXmlReader& reader)
{
  bool first = true;
  while (XmlReadNextInElement(reader)) {
    if (reader.isStartElement()) {
      XmlSkipElement(reader, first);
      first = false;
    }
  }
}

QString XmlReadElementText(cXmlReader& reader)
{
  return reader.readElementText();
}

void XmlReadContainer(cXmlReader& reader, const std::function<bool()>& read)
{
  XmlCheckAttributes(reader);
  while (XmlReadNextInElement(reader)) {
    if (!reader.isStartElement())
      continue;
    if (!read())
      XmlSkipElement(reader, true);
  }
}

bool XmlIsStartElement(const cXmlReader& reader, const char* name)
{
  return reader.isStartElement() && reader.name() == QLatin1String(name);
}

namespace {

// The start tag of the current element without its closing bracket.
QString StartTagText(const cXmlReader& reader)
{
  QString text = QLatin1Char('<') + reader.qualifiedName().toString();
  for (const QXmlStreamAttribute& attribute : reader.attributes())
    text += XmlAttribute(attribute.qualifiedName().toString().toUtf8().constData(), attribute.value().toString());
  return text;
}

}  // namespace

QString XmlCaptureContent(cXmlReader& reader, bool withElement)
{
  QString out;
  bool open = false;  // a start tag waits for its closing bracket
  if (withElement) {
    out += StartTagText(reader);
    open = true;
  }
  int depth = 0;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.hasError())
      break;
    if (reader.isStartElement()) {
      if (open)
        out += QStringLiteral(">\n");
      out += StartTagText(reader);
      open = true;
      ++depth;
    } else if (reader.isEndElement()) {
      if (depth == 0 && !withElement)
        break;
      if (open)
        out += QStringLiteral("/>\n");
      else
        out += QStringLiteral("</") + reader.qualifiedName().toString() + QStringLiteral(">\n");
      open = false;
      if (depth == 0)
        break;
      --depth;
    } else if (reader.isCharacters() && !reader.isWhitespace()) {
      if (open)
        out += QLatin1Char('>');
      open = false;
      out += XmlEscape(reader.text().toString());
    }
  }
  return out;
}

QString XmlGetReport(const cXmlReader& reader)
{
  QString report;
  const QString warnings = reader.Warnings.join(QLatin1Char('\n'));
  if (!warnings.isEmpty())
    report += Tr("Warning(s):\n\n") + warnings + QStringLiteral("\n\n");
  if (reader.hasError()) {
    report += Tr("Error:\n\n");
    report += Tr("line %1, column %2: %3")
                .arg(reader.lineNumber())
                .arg(reader.columnNumber())
                .arg(reader.errorString());
    report += QLatin1Char('\n');
  }
  return report;
}

// ---- Writer ----

bool XmlWriteAllAttributes = false;

cXmlWriter::cXmlWriter(FILE* file, bool selectedOnly) : QTextStream(file, QIODevice::ReadWrite)
{
  SelectedOnly = selectedOnly;
  Init();
}

cXmlWriter::cXmlWriter(QString* target, bool selectedOnly) : QTextStream(target, QIODevice::ReadWrite)
{
  SelectedOnly = selectedOnly;
  Init();
}

cXmlWriter::~cXmlWriter()
{
  m_LibraryNames.clear();
  flush();
}

void cXmlWriter::Init()
{
  setCodec(QTextCodec::codecForName("UTF-8"));
  Reset();
}

void cXmlWriter::Reset()
{
  const bool selectedOnly = SelectedOnly;
  WroteMultilineText = false;
  OmitPackageUrns = false;
  OmitSymbolUrns = false;
  LegacyLibraries = false;
  Omit3dPackages = false;
  OmitGroupRefs = false;
  OmitNorvexSync = false;
  OmitTeamModel = false;
  OmitKeepOldVectorFont = false;
  OmitLabelAlign = false;
  OmitSplines = false;
  WroteUrns = false;
  WroteLibraryIds = false;
  Wrote3dPackages = false;
  WroteGroupRefs = false;
  WroteOverridden3dPackages = false;
  WroteNorvexSync = false;
  WroteTeamModel = false;
  OmitSpice = false;
  WroteSpice = false;
  OmitFilters = false;
  WroteFilters = false;
  OmitLocked = false;
  WroteLocked = false;
  WroteLabelAlign = false;
  SelectedOnly = selectedOnly;
  m_LibraryNames.clear();
}

void cXmlWriter::SetLibraryName(const QString& name, const QString& id, const QString& writtenName)
{
  m_LibraryNames.insert(qMakePair(name, id), writtenName);
}

QString cXmlWriter::GetLibraryName(const QString& name, const QString& id) const
{
  return m_LibraryNames.value(qMakePair(name, id));
}

bool cXmlWriter::IsLibraryNameUsed(const QString& writtenName) const
{
  for (auto it = m_LibraryNames.cbegin(); it != m_LibraryNames.cend(); ++it) {
    if (it.value() == writtenName)
      return true;
  }
  return false;
}

bool XmlWriteMode(const cXmlWriter& writer, const oAny* object, bool narrow)
{
  if (!writer.SelectedOnly || !object)
    return false;
  const uint32_t marks = narrow ? uint32_t(OBJ_ANY_SELECTED) : uint32_t(OBJ_UNSELECT_MASK);
  return (object->GetFlags() & marks) == 0;
}

// ---- Attribute formatters ----

QString XmlAttribute(const char* name, const QString& value, const QString& defaultValue)
{
  if (!XmlWriteAllAttributes && !defaultValue.isNull() && value == defaultValue)
    return QString();
  return AttributeText(name, XmlEscapeAttribute(value));
}

QString XmlAttribute(const char* name, int value)
{
  return AttributeText(name, QString::number(value));
}

QString XmlIntAttribute(const char* name, int value, int defaultValue)
{
  if (!XmlWriteAllAttributes && value == defaultValue)
    return QString();
  return AttributeText(name, QString::number(value));
}

QString XmlEnumAttribute(const char* name, int index, int defaultValue)
{
  const int byte = uint8_t(index);
  if (!XmlWriteAllAttributes && byte == defaultValue)
    return QString();
  TALVO_ASSERT(byte <= 1);
  return AttributeText(name, QLatin1String(kBoolWords[byte != 0 ? 1 : 0]));
}

QString XmlEnumAttribute(const char* name, int index, const char* const* table, int defaultValue)
{
  if (!XmlWriteAllAttributes && index == defaultValue)
    return QString();
  int count = 0;
  while (table[count])
    ++count;
  // An index outside the table has no word: leave the attribute out so
  // that the default applies when the file is read.
  if (!TALVO_ASSERT(index >= 0 && index < count))
    return QString();
  return AttributeText(name, QLatin1String(table[index]));
}

QString XmlAttribute(const char* name, double value)
{
  return AttributeText(name, FormatReal(value));
}

QString XmlAttribute(const char* name, double value, int precision)
{
  return AttributeText(name, FormatReal(value, precision));
}

QString XmlRealAttribute(const char* name, double value, double defaultValue)
{
  if (!XmlWriteAllAttributes && value == defaultValue)
    return QString();
  return AttributeText(name, FormatReal(value));
}

QString XmlCoordinate(const char* name, int value)
{
  return AttributeText(name, FormatCoordinate(value));
}

QString XmlCoordinate(const char* name, int value, int defaultValue)
{
  if (!XmlWriteAllAttributes && value == defaultValue)
    return QString();
  return AttributeText(name, FormatCoordinate(value));
}

QString XmlRotationAttribute(const char* name, const tRotation& rotation)
{
  QString text = rotation.ToText();
  text.remove(QLatin1String(".0"));
  if (!XmlWriteAllAttributes && text == QLatin1String("R0"))
    return QString();
  return AttributeText(name, text);
}

QString XmlGroupRefsAttribute(const char* name, char separator, const oAny* object)
{
  if (!object)
    return QString();
  const tGroupRefSet& groups = object->GetGroupRefs();
  if (groups.isEmpty())
    return QString();
  // The set has no order of its own: names are written sorted, so that the
  // same drawing is always written with the same bytes.
  QStringList sorted;
  for (const oBaseGroup* group : groups)
    sorted << group->GetName();
  std::sort(sorted.begin(), sorted.end());
  return AttributeText(name, XmlEscapeAttribute(sorted.join(QLatin1Char(separator))));
}

// ---- Number and text formatting ----

QString FormatCoordinate(int value)
{
  const int64_t magnitude = std::llabs(int64_t(value));
  const int fraction = int(magnitude % 32);
  const int64_t tenThousandths = magnitude / 32;

  QString decimals = QString::number(tenThousandths % 10000).rightJustified(4, QLatin1Char('0'));
  if (fraction > 0) {
    decimals += QLatin1String(kFractionDigits[fraction]);
  } else {
    while (!decimals.isEmpty() && decimals.endsWith(QLatin1Char('0')))
      decimals.chop(1);
  }

  QString text;
  if (value < 0)
    text += QLatin1Char('-');
  text += QString::number(tenThousandths / 10000);
  if (!decimals.isEmpty()) {
    text += QLatin1Char('.');
    text += decimals;
  }
  return text;
}

QString FormatReal(double value, int precision)
{
  if (precision < 1)
    precision = 1;
  QString text = QString::asprintf("%.*f", precision, value);
  // Remove the match of "\.?0*$": trailing zeros, then a trailing point.
  int end = text.size();
  while (end > 0 && text.at(end - 1) == QLatin1Char('0'))
    --end;
  if (end > 0 && text.at(end - 1) == QLatin1Char('.'))
    --end;
  else if (end < text.size() && !text.contains(QLatin1Char('.')))
    end = text.size();  // zeros of an integer text without point stay
  text.truncate(end);
  return text;
}

QString XmlEscape(const QString& text)
{
  return EscapeText(text, false);
}

QString XmlEscapeAttribute(const QString& text)
{
  return EscapeText(text, true);
}

QString XmlUnescape(const QString& text)
{
  QString result = text;
  result.replace(QLatin1String("&lt;"), QLatin1String("<"));
  result.replace(QLatin1String("&gt;"), QLatin1String(">"));
  result.replace(QLatin1String("&amp;"), QLatin1String("&"));
  return result;
}
