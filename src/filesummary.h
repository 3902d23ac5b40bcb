// Quick summaries of design files, read straight from the file text.
//
// The control panel and the library manager show the description of a
// design file and the contents of a library (symbols, packages, 3D packages,
// device sets with their devices, technologies and attributes) for many
// files at once. These readers go through the text line by line, relying on
// the layout in which design files are written (each start tag at the start
// of its own line), without an XML parser and without design objects. Lines
// are read in pieces of at most 999 bytes; leading white space of a piece is
// skipped before it is looked at. Files of the older binary format are not
// read.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>

// ---- The library table of contents (kept by the library manager) ----

class cLbrTocDevice
{
public:
  virtual ~cLbrTocDevice() = default;
  // Sets the attribute of the device's technology.
  virtual void SetAttribute(const QString& name, const QString& value) = 0;
};

class cLbrTocDeviceSet
{
public:
  virtual ~cLbrTocDeviceSet() = default;
  // A device of the set with one technology (a null technology name when
  // the device has none) and the 3D package URNs listed before it.
  virtual cLbrTocDevice* AddDevice(const QString& deviceName, const QString& packageName,
                                   const QString& technologyName, const QStringList& package3dUrns) = 0;
};

class cLbrTocPackage3d
{
public:
  virtual ~cLbrTocPackage3d() = default;
  virtual void SetHasInstances(bool hasInstances) = 0;
};

// The table-of-contents entry of one library file that the scan fills.
class cLbrTocLibrary
{
public:
  virtual ~cLbrTocLibrary() = default;
  virtual void SetDescription(const QString& description) = 0;
  virtual void AddSymbol(const QString& name, const QString& description, const QString& urn,
                         bool locallyModified) = 0;
  virtual void AddPackage(const QString& name, const QString& description, const QString& urn,
                          bool locallyModified, bool hasPads, bool hasSmds) = 0;
  virtual cLbrTocPackage3d* AddPackage3d(const QString& name, const QString& description, const QString& urn,
                                         const QString& type, bool locallyModified,
                                         const QStringList& instanceNames) = 0;
  virtual cLbrTocDeviceSet* AddDeviceSet(const QString& name, const QString& description, const QString& urn,
                                         bool locallyModified) = 0;
  // Adjusts the entry of a library older than format 8.7.
  virtual void AdjustOldLibrary() = 0;
};

// ---- Summaries ----

// The description of a board, schematic or library file (entities decoded),
// or an empty text (always for files of the older binary format, which are
// not read).
QString ReadDrawingFileDescription(const QString& path);

// The text of the description element that begins on `line` (a piece that
// begins with "<description"), reading on through the file when it spans
// several lines; unescaped.
QString ReadDescriptionText(FILE* file, const QByteArray& line);

// Fills the entry from a library file (suffix ".lbr", any letter case) in XML
// form through ScanLibraryXml. False for other suffixes, for files of the
// older binary format (not read) and when the scan failed.
bool ScanLibraryFile(const QString& path, cLbrTocLibrary& library);

// Fills the entry from a library file in XML form; false when it cannot be
// opened.
bool ScanLibraryXml(const QString& path, cLbrTocLibrary& library);
