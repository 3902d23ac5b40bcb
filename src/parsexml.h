// Reading and writing the XML elements of design files.
//
// cXmlReader is the stream reader of one design file: besides the XML stream
// it holds the file's format version, the warnings collected while reading
// and the name tables through which element readers resolve names that
// refer to elements read earlier. The value readers (XmlGet...) turn
// attribute text into typed values and answer whether the text was valid;
// the warning and error functions give the reading report its lines.
//
// cXmlWriter is the text stream a drawing is written to. Its option flags
// make object writers leave out newer content; its record flags note what
// newer content was written, so that the file head can add compatibility
// notes. The attribute formatters give " name=\"value\"" texts that element
// writers append to their start tags; an attribute that equals its default
// is left out.
//
// Coordinates are internal units (1/320000 mm); the files hold millimetres,
// written exactly (every internal unit is a multiple of 0.000003125 mm).
#pragma once

#include <QHash>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringRef>
#include <QTextStream>
#include <QVector>
#include <QXmlStreamReader>

#include <cstdint>
#include <cstdio>
#include <functional>

class oAny;
class oContact;
class oElement;
class oGate;
class oLibrary;
class oPackage;
class oPackage3d;
class oPart;
class oPin;
class oSignal;
class oSymbol;
class oVariantDef;
class tRotation;

// Largest coordinate magnitude in internal units (2000 mm).
constexpr int XML_MAX_COORDINATE = 640000000;
// Largest radius in internal units (1000 mm).
constexpr int XML_MAX_RADIUS = 320000000;

// ---- Reader ----

class cXmlReader : public QXmlStreamReader
{
public:
  // The reader works on the complete document text.
  explicit cXmlReader(const QString& text);
  ~cXmlReader();

  cXmlReader(const cXmlReader&) = delete;
  cXmlReader& operator=(const cXmlReader&) = delete;

  // Takes the root element's version text: two or three decimal numbers
  // separated by points ("9.5" counts as 9.5.0). Parts above 255 are kept as
  // 255. Any other text stops reading with "invalid file version: %1";
  // the answer is then false.
  bool SetFileVersion(const QString& versionText);

  // The file version as major * 256 + minor.
  int FileVersion() const { return FileMajor * 256 + FileMinor; }

  // Empties every name table.
  void ClearNameTables();

  // File format version, 0.0.0 until the root element has been read.
  uint8_t FileMajor = 0;
  uint8_t FileMinor = 0;
  uint8_t FilePatch = 0;

  // Finished warning lines of the report.
  QStringList Warnings;

  // ---- Name tables filled and consulted by the element readers ----
  // They refer to objects owned by the drawing being read; the reader owns
  // only the tables.

  // Parts no gate instance has referred to yet, with the line of their element.
  QHash<oPart*, int> UnusedParts;
  // Gates of the device set being read, by name.
  QHash<QString, oGate*> Gates;
  // Packages and symbols of the library being read, by name.
  QHash<QString, oPackage*> Packages;
  QHash<QString, oSymbol*> Symbols;
  // 3D packages of the library being read, by name.
  QHash<QString, oPackage3d*> Packages3d;
  // Libraries of the schematic or board being read, by name.
  QHash<QString, oLibrary*> Libraries;
  // Parts of the schematic being read, by name.
  QHash<QString, oPart*> Parts;
  // Contacts of the package being read, by name.
  QHash<QString, oContact*> Contacts;
  // Contacts of every package read, by name.
  QHash<const oPackage*, QHash<QString, oContact*>> PackageContacts;
  // Pins of the symbol being read, by name.
  QHash<QString, oPin*> Pins;
  // Pins of every symbol read, by name.
  QHash<const oSymbol*, QHash<QString, oPin*>> SymbolPins;
  // Module instances on module sheets read before the module they place,
  // with the module and variant names, and the port references to them with
  // the port names; resolved once the whole schematic is read.
  QVector<QPair<oAny*, QStringList>> PendingModInsts;
  QVector<QPair<oAny*, QString>> PendingPortRefs;
  // Assembly variant definitions by upper-case name.
  QHash<QString, oVariantDef*> VariantDefs;
  // Variant names met in the element being read.
  QSet<QString> VariantNames;
  // The line of the element each object was read from.
  QHash<const oAny*, int> ObjectLines;
  // Board elements and signals by name.
  QHash<QString, oElement*> Elements;
  QHash<QString, oSignal*> Signals;
  // Contacts already referred to by a signal: (element, contact) to signal.
  QHash<QPair<const oElement*, const oContact*>, oSignal*> ReferencedContacts;
};

// ---- Value readers ----
// Each answers whether the value text was valid; when it was not, the output
// is left unchanged.

// Exactly "yes" or "no".
bool XmlGetBool(const QStringRef& value, bool& result);
// A decimal integer.
bool XmlGetInt(const QStringRef& value, int& result);
// A finite real number ("nan" and "inf" are refused).
bool XmlGetReal(const QStringRef& value, double& result);
// Millimetres to internal units, within +-XML_MAX_COORDINATE.
bool XmlGetCoordinate(const QStringRef& value, int& result);
// Millimetres to internal units, within 0 .. maximum.
bool XmlGetLength(const QStringRef& value, int& result, int maximum);
// Millimetres to internal units, within 0 .. XML_MAX_RADIUS.
bool XmlGetRadius(const QStringRef& value, int& result);
// The index of the value in a null-terminated word table (exact, whole
// word). When the word is not there, index is set to the number of words and
// the answer is false.
bool XmlFindKeyword(const QStringRef& value, const char* const* table, int& index);
// A name, upper-cased in a-z. Refused when empty or holding a reserved
// character: blank or ";" (mode 0), also ":" (mode 1), also "&" (mode 2).
bool XmlGetName(const QStringRef& value, QString& result, int mode);
// Whether the file's version refuses ':' in the names of parts, nets and
// signals (7 and later; a minor number of 50 or more counts towards the next
// major number). Older files may hold it: the readers take such names with
// mode 0, and the repair of older files renames them after reading.
bool XmlColonRefusedInNames(const cXmlReader& reader);
// Any text; always valid.
bool XmlGetString(const QStringRef& value, QString& result);
bool XmlAssignString(const QString& value, QString& target);

// ---- Warnings and errors ----
// Errors stop reading: the reader enters its error state and stays there.

void XmlRaiseError(cXmlReader& reader, const QString& message);
void XmlRaiseInvalidAttribute(cXmlReader& reader, const QString& attribute);
void XmlRaiseRedefinition(cXmlReader& reader, const QString& name);
void XmlRaiseUndefinedReference(cXmlReader& reader, const QString& attribute, const QString& reference);

void XmlWarnInvalidValue(cXmlReader& reader, const QString& attribute, const QString& value);
void XmlWarnMissingAttribute(cXmlReader& reader, const QString& attribute);
void XmlWarnUnknownAttribute(cXmlReader& reader, const QString& attribute);
void XmlWarnRedefinition(cXmlReader& reader, const QString& name);
void XmlWarnUndefinedReference(cXmlReader& reader, const QString& attribute, const QString& reference);
// attributeText as an attribute formatter gives it (" name=\"value\"").
void XmlWarnIgnoredAttribute(cXmlReader& reader, const QString& attributeText);
// With withLine the text becomes "line %1: %2", with the given line or, when
// line is 0, the reader's current line; otherwise it is kept as it is.
void XmlAddWarning(cXmlReader& reader, const QString& text, bool withLine, int line = 0);
// Warns about every attribute of the current element (for elements that
// take none), the last one first.
void XmlCheckAttributes(cXmlReader& reader);

// ---- Walking elements ----

// Reads the next token of the current element: false at the end of the
// document, in the error state and at the current element's end tag.
bool XmlReadNextInElement(cXmlReader& reader);
// Skips the current element with its whole content; with warn it first
// reports "skipped unexpected tag <%1>".
void XmlSkipElement(cXmlReader& reader, bool warn);
// Reads to the end of the current element, skipping every child element and
// reporting only the first.
void XmlSkipChildElements(cXmlReader& reader);
// The text content of the current element.
QString XmlReadElementText(cXmlReader& reader);
// Reads the children of a container element that takes no attributes (each
// one is warned about): `read` is given each child start element and answers
// false for one it does not take, which is then skipped with a warning.
void XmlReadContainer(cXmlReader& reader, const std::function<bool()>& read);
// Whether the current token is the start tag of an element of that name.
bool XmlIsStartElement(const cXmlReader& reader, const char* name);
// Reads to the end of the current element and gives its content (with the
// element itself when withElement) in the form the design-file writer uses:
// every start and end tag ends its line, an element without content is
// closed with "/>", a text stands between its tags on one line. Content
// kept this way is written back unchanged.
QString XmlCaptureContent(cXmlReader& reader, bool withElement);
// The reading report: the warnings under "Warning(s):", then the error, if
// any, under "Error:". Empty when there was neither.
QString XmlGetReport(const cXmlReader& reader);

// ---- Writer ----

class cXmlWriter : public QTextStream
{
public:
  // Writes to an open file (UTF-8) or into a string.
  cXmlWriter(FILE* file, bool selectedOnly);
  cXmlWriter(QString* target, bool selectedOnly);
  ~cXmlWriter() override;

  cXmlWriter(const cXmlWriter&) = delete;
  cXmlWriter& operator=(const cXmlWriter&) = delete;

  // Clears every flag except SelectedOnly and empties the library name map.
  void Reset();

  // The name under which the library (name, identifier) is written; empty
  // when none was recorded.
  void SetLibraryName(const QString& name, const QString& id, const QString& writtenName);
  QString GetLibraryName(const QString& name, const QString& id) const;
  bool IsLibraryNameUsed(const QString& writtenName) const;

  // Option flags are set by the creator, record flags by the object writers.
  bool WroteMultilineText = false;     // record
  bool SelectedOnly = false;           // option: only marked objects
  bool OmitPackageUrns = false;        // option
  bool OmitSymbolUrns = false;         // option
  bool LegacyLibraries = false;        // option
  bool Omit3dPackages = false;         // option
  bool OmitGroupRefs = false;          // option
  bool OmitNorvexSync = false;         // option
  bool OmitTeamModel = false;          // option
  bool OmitKeepOldVectorFont = false;  // option
  bool OmitLabelAlign = false;         // option
  bool OmitSplines = false;            // option
  bool WroteUrns = false;              // record
  bool WroteLibraryIds = false;        // record
  bool Wrote3dPackages = false;        // record
  bool WroteGroupRefs = false;         // record
  bool WroteOverridden3dPackages = false;  // record
  bool WroteNorvexSync = false;        // record
  bool WroteTeamModel = false;         // record
  bool OmitSpice = false;              // option
  bool WroteSpice = false;             // record
  bool OmitFilters = false;            // option
  bool WroteFilters = false;           // record
  bool OmitLocked = false;             // option
  bool WroteLocked = false;            // record
  bool WroteLabelAlign = false;        // record

private:
  void Init();

  // (library name, library identifier) to written name; LegacyLibraries only.
  QMap<QPair<QString, QString>, QString> m_LibraryNames;
};

// Program-wide switch: while it is on, the attribute formatters write values
// equal to their defaults too. Off by default.
extern bool XmlWriteAllAttributes;

// Whether the object is to be left out: only when the writer writes marked
// objects only and the object's flag word has none of 0xC0F (0x80F with
// narrow; element and instance writers pass narrow).
bool XmlWriteMode(const cXmlWriter& writer, const oAny* object, bool narrow = false);

// ---- Attribute formatters ----
// Each gives " name=\"value\"", or an empty text where noted.

// Escaped text; empty when the default is not null and the value equals it.
QString XmlAttribute(const char* name, const QString& value, const QString& defaultValue = QString());
QString XmlAttribute(const char* name, int value);
QString XmlIntAttribute(const char* name, int value, int defaultValue);
// "no" / "yes" for index 0 / 1; empty when the index (as an unsigned 8-bit
// number) equals the default, so -1 writes always.
QString XmlEnumAttribute(const char* name, int index, int defaultValue);
// The word of a null-terminated table; empty when index equals the default.
QString XmlEnumAttribute(const char* name, int index, const char* const* table, int defaultValue);
QString XmlAttribute(const char* name, double value);
QString XmlAttribute(const char* name, double value, int precision);
// Empty when the value equals the default (NaN never does).
QString XmlRealAttribute(const char* name, double value, double defaultValue);
// Millimetres, exact.
QString XmlCoordinate(const char* name, int value);
QString XmlCoordinate(const char* name, int value, int defaultValue);
// "R90", "MR22.5", "SR0"...; empty for "R0".
QString XmlRotationAttribute(const char* name, const tRotation& rotation);
// The names of the persistent groups the object belongs to, joined by the
// separator; empty when it belongs to none.
QString XmlGroupRefsAttribute(const char* name, char separator, const oAny* object);

// ---- Number and text formatting ----

// Internal units as exact millimetres: 320000 -> "1", 1 -> "0.000003125".
QString FormatCoordinate(int value);
// "%.*f" without trailing zeros and point; precision at least 1.
QString FormatReal(double value, int precision = 6);
// Element content: "<", ">", "&" escaped; tab, line feed and carriage return
// kept; other control characters and the non-characters U+FFFE, U+FFFF are
// dropped with a message on the standard error stream.
QString XmlEscape(const QString& text);
// Attribute values: as XmlEscape, and the double quote as "&quot;", tab,
// line feed and carriage return as character references, so that they read
// back unchanged.
QString XmlEscapeAttribute(const QString& text);
// "&lt;" -> "<", then "&gt;" -> ">", then "&amp;" -> "&".
QString XmlUnescape(const QString& text);
