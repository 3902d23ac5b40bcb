// Opening and saving drawing files.

#include "drawingfiles.h"

#include "cstools.h"
#include "directories.h"
#include "files.h"
#include "folders.h"
#include "lockfile.h"
#include "messages.h"
#include "drawingowner.h"
#include "o_drawin.h"
#include "o_library.h"
#include "o_schematic.h"
#include "parsexml.h"
#include "paths.h"
#include "settings.h"
#include "talvorc.h"
#include "undo.h"
#include "xmlhead.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace
{
QString Tr(const char* text)
{
  return TranslateInContext("o_drawin", text);
}

// Reads from the current position to the end (length < 0) or `length`
// bytes (fewer at the end of the file).
QByteArray ReadBytes(FILE* stream, int length)
{
  QByteArray bytes;
  char buffer[65536];
  qint64 left = length < 0 ? -1 : length;
  while (left != 0)
  {
    const size_t want = left < 0 ? sizeof buffer : size_t(qMin<qint64>(left, qint64(sizeof buffer)));
    const size_t got = std::fread(buffer, 1, want, stream);
    bytes.append(buffer, int(got));
    if (left > 0)
      left -= qint64(got);
    if (got < want)
      break;
  }
  return bytes;
}

// Files of the older binary format are not read: the converter is not
// available.
std::unique_ptr<oDrawing> RefuseLegacyDrawingFile(const QString& path)
{
  ShowError(Tr("Files of the older binary format can't be read by this program:\n%1").arg(path));
  return nullptr;
}
}  // namespace

QString DrawingSuffixForKind(int kind)
{
  switch (kind)
  {
    case oDrawing::KIND_BOARD:
      return QStringLiteral(".brd");
    case oDrawing::KIND_SCHEMATIC:
      return QStringLiteral(".sch");
    case oDrawing::KIND_LIBRARY:
      return QStringLiteral(".lbr");
    default:
      return QString();
  }
}

QString DrawingKindName(int kind)
{
  switch (kind)
  {
    case oDrawing::KIND_BOARD:
      return Tr("Board");
    case oDrawing::KIND_SCHEMATIC:
      return Tr("Schematic");
    case oDrawing::KIND_LIBRARY:
      return Tr("Library");
    default:
      return Tr("unknown");
  }
}

QString DrawingNameForFile(const QString& path)
{
  static const QRegularExpression jobSuffix(QStringLiteral("(_\\d+)?\\.job$"));
  QString name = path;
  name.replace(jobSuffix, QStringLiteral(".brd"));
  return name;
}

std::unique_ptr<oDrawing> ReadDrawingFile(const QString& path, const tFileLocation& location, bool quiet)
{
  tOverrideCursorGuard busy(true);
  std::unique_ptr<oDrawing> drawing;
  {
    cFile file(path, "rt");
    if (!file.IsOpen())
      return nullptr;
    const int first = std::fgetc(file.Stream());
    if (first == EOF)
    {
      ShowError(Tr("Error reading file %1!").arg(path));
      return nullptr;
    }
    if (first == 0x10)
    {
      file.Close();
      return RefuseLegacyDrawingFile(path);
    }
    std::rewind(file.Stream());
    drawing = ReadDrawingFromFile(file, location, -1, quiet);
  }
  if (!drawing)
    return nullptr;

  const int kind = DrawingContentKind(*drawing);
  const QString suffix = DrawingSuffixForKind(kind);
  if (suffix.isEmpty() || ComparePaths(FileExtensionOf(path), suffix) != 0)
  {
    ShowError(Tr("The file %1\ncontains %2 data, which doesn't match the filename extension!")
                  .arg(path, DrawingKindName(kind)));
    return nullptr;
  }
  return drawing;
}

std::unique_ptr<oDrawing> ReadDrawingFromFile(cFile& file, const tFileLocation& location, int length, bool quiet)
{
  if (!file.IsOpen())
    return nullptr;
  if (length < 0)
    std::rewind(file.Stream());
  const QString text = QString::fromUtf8(ReadBytes(file.Stream(), length));
  cXmlReader reader(text);
  QString dropped;
  std::unique_ptr<oDrawing> drawing =
      ReadDrawingXml(reader, Tr("Loading"), DrawingNameForFile(file.Name()), location, quiet ? &dropped : nullptr);
  if (drawing)
    drawing->ReadTextSettings();
  return drawing;
}

std::unique_ptr<oDrawing> LoadDrawingFromText(const QString& fileName, const QString& text, QString* report)
{
  cXmlReader reader(text);
  std::unique_ptr<oDrawing> drawing = ReadDrawingXml(reader, Tr("Loading"), fileName, tFileLocation(), report);
  if (drawing)
    drawing->ReadTextSettings();
  return drawing;
}

std::unique_ptr<oDrawing> CreateNewDrawing(const QString& path, int kind, bool untitled)
{
  if (!untitled && QFileInfo::exists(path))
  {
    ShowError(Tr("File exists. Can't create a new drawing with name %1").arg(path));
    return nullptr;
  }
  std::unique_ptr<oDrawing> drawing(new oDrawing(nullptr));
  drawing->InitNewDrawing(StripExtension(FileNameOf(path)), kind);
  drawing->SetFileName(path);
  drawing->SetUntitled(untitled);
  return drawing;
}

tFileLocation DrawingFileLocation(const oDrawing& drawing)
{
  const oLibrary* library = drawing.GetLibrary();
  return library ? library->GetLocation() : tFileLocation();
}

// ---- Writing ----

bool oDrawing::WriteToFile(cFile& file, bool olderFormat, bool omitSymbolUrns)
{
  tOverrideCursorGuard busy(true);
  if (!file.IsOpen())
    return false;
  cXmlWriter writer(file.Stream(), false);
  if (olderFormat)
  {
    writer.OmitPackageUrns = true;
    writer.OmitSymbolUrns = true;
    writer.LegacyLibraries = true;
    writer.Omit3dPackages = true;
    writer.OmitGroupRefs = true;
    writer.OmitNorvexSync = true;
    writer.OmitKeepOldVectorFont = true;
    writer.OmitLabelAlign = true;
    writer.OmitSplines = true;
    writer.OmitSpice = true;
    writer.OmitFilters = true;
    writer.OmitLocked = true;
  }
  else if (omitSymbolUrns)
    writer.OmitSymbolUrns = true;
  writer.setCodec("UTF-8");
  WriteDocument(writer, olderFormat);
  writer.flush();
  if (writer.status() != QTextStream::Ok || std::fflush(file.Stream()) != 0)
  {
    file.SetError(feWrite);
    return false;
  }
  return true;
}

QString oDrawing::ToXmlString() const
{
  tOverrideCursorGuard busy(true);
  QString text;
  {
    cXmlWriter writer(&text, false);
    writer.setCodec("UTF-8");
    WriteDocument(writer, false);
    writer.flush();
  }
  return text;
}

bool oDrawing::SaveToFile(const QString& path, bool saveAs, bool backup, QString* lockMessage, bool olderFormat,
                          bool omitSymbolUrns)
{
  tOverrideCursorGuard busy(true);
  // Modules that contain each other cannot be written in an order that a
  // reader accepts: the save is refused rather than dropping them.
  if (const oSchematic* schematic = GetContent() ? GetContent()->AsSchematic() : nullptr)
  {
    const QStringList cyclic = schematic->FindModuleCycle();
    if (!cyclic.isEmpty())
    {
      ShowError(TranslateInContext("drawingfiles", "Can't save: the modules %1 contain each other.")
                    .arg(cyclic.join(QStringLiteral(", "))));
      return false;
    }
  }
  const bool samePath = ComparePaths(path, m_fileName) == 0;
  const bool makeBackup = backup && (m_changedSinceBackup || !samePath);

  std::unique_ptr<cLockFile> otherLock;
  cLockFile* lock = nullptr;
  if (samePath)
    lock = GetLockFile();
  else
  {
    otherLock.reset(new cLockFile(path));
    lock = otherLock.get();
  }
  if (!lock->Lock(nullptr, lockMessage))
    return false;

  bool written = false;
  {
    cFile file(path, makeBackup ? "wbOSB" : "wbOS");
    if (!file.IsOpen())
      return false;
    WriteToFile(file, olderFormat, omitSymbolUrns);
    written = file.Close() == 0;
  }
  if (!written)
    return false;

  m_saveFlag = m_saveFlag || samePath || saveAs;
  if (saveAs)
  {
    m_name = StripExtension(FileNameOf(path));
    m_fileName = path;
    if (!samePath)
    {
      // The drawing now lives at the target: its lock moves there.
      ReleaseLockFile();
      otherLock.reset();
      GetLockFile()->Lock(nullptr, nullptr);
    }
  }
  const bool atOwnPath = ComparePaths(path, m_fileName) == 0;
  if (atOwnPath)
    if (cUndoHandler* handler = m_owner ? m_owner->UndoHandler() : nullptr)
    {
      handler->MarkSaved();
      handler->UpdateState(1);
    }
  if (saveAs || samePath)
    m_untitled = false;

  oLibrary* library = GetLibrary();
  if (library)
  {
    if (saveAs)
      library->SetLocation(tFileLocation(path));
    else if (samePath)
    {
      tFileLocation location = library->GetLocation();
      if (location.IsManaged())
      {
        location.Number2 = 1;
        library->SetLocation(location);
      }
    }
  }

  // A copy or an automatic backup written elsewhere leaves the changes unsaved.
  if (atOwnPath)
    m_changedSinceSave = false;
  if (makeBackup)
    m_changedSinceBackup = false;
  if (library && library->GetName() != m_name)
    library->SetName(m_name);
  return true;
}
