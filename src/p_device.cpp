// The plot device base: definition keywords, scale factors, opening and
// closing the output file.
#include "p_device.h"

#include "bitset.h"
#include "cstools.h"
#include "files.h"
#include "messages.h"
#include "paths.h"
#include "talvoopt.h"
#include "units.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr double kInch = 8128000.0;
constexpr int kMaxScaleTries = 100;
const QLatin1String kSpanPlaceholder("%L");
const char* const kForbiddenSuffixes = ".brd.sch.lbr.gpi.dri.whl.drl.ulp.tpj.cam.scr.exe.com.bat.cmd.sys.dll";

// The option set used while the programs have none (tests, tools).
cArgsTalvo& FallbackArgs()
{
  static cArgsTalvo* args =
    new cArgsTalvo(QStringLiteral("talvo"), QStringLiteral("talvo"), QStringList(), QString(), QString());
  return *args;
}

cArgsTalvo& CurrentArgs() { return TalvoArgs() ? *TalvoArgs() : FallbackArgs(); }

// A whole decimal number (blanks around it allowed).
bool ReadInteger(const QString& text, int32_t& value)
{
  bool ok = false;
  value = text.trimmed().toInt(&ok);
  return ok;
}

bool ReadDouble(const QString& text, double& value)
{
  bool ok = false;
  value = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(value);
}

// The page count for the area at scale s: the x extent against the page
// height, the y extent against the page width.
double PageCount(double width, double height, double s, double mx, double my, double pageWidth, double pageHeight)
{
  const double across = std::trunc(std::ceil((width * s + mx) / pageHeight));
  const double down = std::trunc(std::ceil((height * s + my) / pageWidth));
  return across * down;
}
}  // namespace

tCamOptions& CurrentCamOptions() { return CurrentArgs().CamOptions; }

void HandDefinitionValue(const void* source, const void* target, int index)
{
  // Level 0 keeps the level of an option; one set at the threshold or above
  // (the command line while a definition is read) is not changed.
  CurrentArgs().ParseOptionValue(source, target, 0, index);
}

uint8_t* PlotPenTable()
{
  static uint8_t table[256];
  static const bool filled = (std::memcpy(table, DefaultLayerPens, sizeof table), true);
  (void)filled;
  return table;
}

cPlotDevice::cPlotDevice() : m_PenTable(PlotPenTable()) {}

cPlotDevice::~cPlotDevice()
{
  // A file still open is closed without the reset sequence.
  m_OutputFile.reset();
}

QString cPlotDevice::Tr(const char* text) { return TranslateInContext("p_device", text); }

void cPlotDevice::GetScaleFactors(double& scaleX, double& scaleY) const
{
  scaleX = m_ResolutionX * m_CorrectionX / 1000.0 * m_Scale / 8128;
  scaleY = m_ResolutionY * m_CorrectionY / 1000.0 * m_Scale / 8128;
}

bool cPlotDevice::HandleEntry(const QString& key, const QString& value, const QString& /*index*/)
{
  tCamOptions& cam = CurrentCamOptions();
  if (key == QLatin1String("LONG"))
    m_Description = value;
  else if (key == QLatin1String("OUTPUT"))
  {
    m_OutputName = QString::fromLatin1(value.toLatin1());
    HandDefinitionValue(&m_OutputName, &cam.OutputFile);
  }
  else if (key == QLatin1String("INIT"))
    return m_Init.Parse(value.toLatin1(), false);
  else if (key == QLatin1String("RESET"))
    return m_Reset.Parse(value.toLatin1(), false);
  else if (key == QLatin1String("RESX") || key == QLatin1String("RESY"))
  {
    // A resolution that is no positive number would collapse the output.
    int32_t resolution = 0;
    if (!ReadInteger(value, resolution) || resolution <= 0)
      return false;
    (key.endsWith(QLatin1Char('X')) ? m_ResolutionX : m_ResolutionY) = resolution;
  }
  else if (key == QLatin1String("CORRECTX") || key == QLatin1String("CORRECTY"))
  {
    double correction = 0;
    if (!ReadDouble(value, correction) || correction <= 0)
      return false;
    (key.endsWith(QLatin1Char('X')) ? m_CorrectionX : m_CorrectionY) = correction;
  }
  else if (key == QLatin1String("OFFSETX") || key == QLatin1String("OFFSETY") || key == QLatin1String("WIDTH") ||
           key == QLatin1String("HEIGHT"))
  {
    const int length = ParseValueWithUnit(value, UNIT_INCH);
    if (length == INVALID_LENGTH)
      return false;
    if (key == QLatin1String("OFFSETX"))
    {
      m_OffsetX = length;
      HandDefinitionValue(&m_OffsetX, &cam.OffsetX);
    }
    else if (key == QLatin1String("OFFSETY"))
    {
      m_OffsetY = length;
      HandDefinitionValue(&m_OffsetY, &cam.OffsetY);
    }
    else if (key == QLatin1String("WIDTH"))
    {
      m_PageWidth = length;
      HandDefinitionValue(&m_PageWidth, &cam.PageWidth);
    }
    else
    {
      m_PageHeight = length;
      HandDefinitionValue(&m_PageHeight, &cam.PageHeight);
    }
  }
  else
  {
    const int layer = ParseIndexedKey(key, QStringLiteral("COLOR"), 255);
    int32_t pen = 0;
    if (layer < 1 || !ReadInteger(value, pen))
      return false;
    const uint8_t byte = uint8_t(pen & 0xFF);
    m_PenTable[layer] = byte;
    HandDefinitionValue(&byte, cam.LayerPens, layer);
  }
  return true;
}

bool cPlotDevice::WriteOutput() { return !m_OutputFile || m_Init.PrintToFile(*m_OutputFile) >= 0; }

bool cPlotDevice::WriteOutputRaw() { return !m_OutputFile || m_Reset.PrintToFile(*m_OutputFile) >= 0; }

bool cPlotDevice::FitOnPages(int pages, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  const tCamOptions& cam = CurrentCamOptions();
  m_Scale = 1.0;
  Setup(tTransform::Identity(), cam.QuickPlot, !cam.FillPads);
  const double mx = double(FromDeviceX(10)) + m_OffsetX;
  const double my = double(FromDeviceY(10)) + m_OffsetY;
  const double width = double(x2) - x1;
  const double height = double(y2) - y1;
  const auto fits = [&](double s) { return PageCount(width, height, s, mx, my, m_PageWidth, m_PageHeight) <= pages; };
  if (fits(1.0))
    return true;
  double low = 0, high = 1;
  double fitting = 0;
  for (int tries = 1; tries <= kMaxScaleTries; ++tries)
  {
    const double s = (low + high) / 2;
    if (!fits(s))
    {
      high = s;
      continue;
    }
    fitting = s;
    if (high - low < 0.001)
      break;
    low = s;
  }
  m_Scale = std::floor(fitting / 0.001) / 1000;
  if (m_Scale <= 0)
  {
    // The margin and the offsets alone need more pages than allowed.
    ShowError(Tr("The drawing doesn't fit on %1 page(s) at any scale").arg(pages));
    return false;
  }
  if (m_BoardLike && m_Scale != 1.0)
  {
    const QString question =
      Tr("The output will be scaled by %1 to fit on %2 page(s).").arg(m_Scale, 0, 'f', 4).arg(pages);
    if (ShowMessage(MSG_INFO | MSG_OK | MSG_CANCEL, question) == MSG_CANCEL)
      return false;
  }
  return true;
}

bool cPlotDevice::ExpandPlaceholders(QString& name, QChar pass, const QString& drawingPath)
{
  static const QRegularExpression braces(QStringLiteral("^\\{([^}]*)\\}"));
  const QString fileName = FileNameOf(drawingPath);
  const QString extension = FileExtensionOf(fileName);
  int at = name.indexOf(QLatin1Char('%'));
  while (at >= 0 && at + 1 < name.size())
  {
    const QChar letter = name.at(at + 1);
    QString insert;
    int length = 2;
    switch (letter.unicode())
    {
    case '%': insert = QStringLiteral("%"); break;
    case 'D':
    case 'I':
    {
      const QRegularExpressionMatch match = braces.match(name.mid(at + 2));
      if (match.hasMatch())
      {
        length += match.capturedLength(0);
        if (letter == pass)
          insert = match.captured(1);
      }
      break;
    }
    case 'E': insert = extension.mid(1); break;
    case 'H': insert = HomeDirForPaths(); break;
    case 'L': insert = kSpanPlaceholder; break;
    case 'N': insert = fileName.left(fileName.size() - extension.size()); break;
    case 'P': insert = DirectoryOf(drawingPath, false); break;
    default:
      ShowError(Tr("Unknown placeholder '%%1' in output filename").arg(letter));
      return false;
    }
    name.replace(at, length, insert);
    at = name.indexOf(QLatin1Char('%'), at + insert.size());
  }
  name = ExpandPath(DeriveFileName(drawingPath, name));
  return true;
}

bool cPlotDevice::OpenOutput(const QString& drawingPath, const cBitSet* /*layers*/, int32_t x1, int32_t y1,
                             int32_t x2, int32_t y2)
{
  m_Stop = false;
  m_PartialSpanUsed = false;
  m_FilesOpened = 0;
  const tCamOptions& cam = CurrentCamOptions();
  if (m_OptionMask & POM_OFFSET)
  {
    m_OffsetX = cam.OffsetX;
    m_OffsetY = cam.OffsetY;
  }
  if (m_OptionMask & POM_PAGE_SIZE)
  {
    m_PageHeight = cam.PageHeight;
    m_PageWidth = cam.PageWidth;
  }
  if (m_OptionMask & POM_SCALE)
    m_Scale = cam.ScaleFactor;

  if ((m_PageWidth / kInch) * (m_PageHeight / kInch) < 0.01)
  {
    ShowError(Tr("Page size too small"));
    return false;
  }
  if (m_Scale == 0)
  {
    ShowError(Tr("Scale factor can't be 0"));
    return false;
  }
  if (m_Scale < 0)
  {
    const double limit = std::trunc(-m_Scale);
    if (limit < 1)
    {
      ShowError(Tr("Page limit must be >= 1"));
      return false;
    }
    if (!FitOnPages(int(std::min(limit, 1e9)), x1, y1, x2, y2))
      return false;
  }

  m_OutputName = cam.OutputFile;
  if (m_OutputName.isEmpty())
  {
    ShowError(Tr("No output specified!"));
    return false;
  }
  if (m_OutputName.contains(kSpanPlaceholder))
  {
    if (!m_DrillDevice)
    {
      ShowError(Tr("Use of '%1' is only allowed with drill devices").arg(kSpanPlaceholder));
      return false;
    }
    if (m_OutputName.startsWith(kSpanPlaceholder))
    {
      ShowError(Tr("The output filename must not begin with '%1'").arg(kSpanPlaceholder));
      return false;
    }
  }
  QString info = m_OutputName;
  if (!ExpandPlaceholders(m_OutputName, QLatin1Char('D'), drawingPath) ||
      !ExpandPlaceholders(info, QLatin1Char('I'), drawingPath))
    return false;
  info.remove(QRegularExpression(QStringLiteral("\\.?%L")));
  if (m_OutputName == info && !m_InfoSuffix.isEmpty())
  {
    const QString extension = FileExtensionOf(info);
    if (extension.endsWith(QLatin1Char('#')))
      info[info.size() - 1] = QLatin1Char('i');
    else if (!extension.isEmpty())
      info = ReplaceExtension(info, m_InfoSuffix);
    else
      info += m_InfoSuffix;
    info = ExpandPath(info);
  }
  m_InfoFileName = info;

  if (!ValidateOutputName(m_OutputName))
    return false;
  if (!m_DrillDevice && !OpenFile())
    return false;

  int32_t dx = 0, dy = 0;
  if (cam.PositiveCoordinates)
  {
    dx = cam.UpsideDown == (cam.MirrorOutput || cam.RotateOutput) ? 0 : int32_t(int64_t(x2) - x1);
    dy = cam.UpsideDown == (cam.MirrorOutput && cam.RotateOutput) ? 0 : int32_t(int64_t(y2) - y1);
  }
  dx += int32_t(std::trunc(m_OffsetX / m_Scale));
  dy += int32_t(std::trunc(m_OffsetY / m_Scale));
  tRotation rotation(uint16_t(cam.RotateOutput ? (cam.MirrorOutput ? 3072 : 1024) : 0));
  if (cam.UpsideDown)
    rotation.Add(tRotation(2048));
  tTransform transform(rotation, dx, dy);
  if (cam.MirrorOutput)
  {
    rotation.SetMirrored(!rotation.IsMirrored());
    transform.SetRotation(rotation);
  }
  transform.UpdateSinCos();
  Setup(transform, cam.QuickPlot, !cam.FillPads);
  return true;
}

bool cPlotDevice::OpenFile(QString* fileName)
{
  CloseOutput();
  QString name = m_OutputName;
  if (m_DrillDevice && m_PartialSpanUsed)
  {
    if (!name.contains(kSpanPlaceholder))
      name += QLatin1String(".%L");
    if (name.endsWith(QLatin1Char('#')))
      name[name.size() - 1] = QLatin1Char('x');
    else if (name.endsWith(QLatin1String("#.%L")))
      name[name.size() - 4] = QLatin1Char('x');
  }
  else if (name.endsWith(QLatin1Char('#')))
    name[name.size() - 1] = QLatin1Char('x');

  if (m_DrillDevice && m_FilesOpened == 0)
  {
    // Outputs of earlier runs: every span file and the file without span.
    QString pattern = FileNameOf(name);
    if (!pattern.contains(kSpanPlaceholder))
      pattern += QLatin1String(".%L");
    const QDir folder(DirectoryOf(name, false));
    const int at = pattern.indexOf(kSpanPlaceholder);
    const QRegularExpression stale(QStringLiteral("^") + QRegularExpression::escape(pattern.left(at)) +
                                   QStringLiteral("\\d{4}") + QRegularExpression::escape(pattern.mid(at + 2)) +
                                   QStringLiteral("$"));
    for (const QString& entry : folder.entryList(QDir::Files))
      if (stale.match(entry).hasMatch())
        QFile::remove(folder.filePath(entry));
    QString plain = pattern;
    plain.remove(QRegularExpression(QStringLiteral("\\.?%L")));
    QFile::remove(folder.filePath(plain));
  }

  const uint8_t span = DrillSpan();
  const int first = (span & 0x0F) + 1;
  const int last = (span >> 4) + 1;
  name.replace(kSpanPlaceholder, QString::asprintf("%02d%02d", first, last));
  if (fileName)
    *fileName = name;
  ++m_FilesOpened;
  m_OutputFile.reset(new cFile(name, "wb"));
  if (!m_OutputFile->IsOpen())
  {
    m_OutputFile.reset();
    return false;
  }
  return true;
}

void cPlotDevice::CloseOutput()
{
  if (!m_OutputFile)
    return;
  WriteOutputRaw();
  m_OutputFile->Close();
  m_OutputFile.reset();
}

bool cPlotDevice::ValidateOutputName(const QString& name)
{
  if (!IsUsablePath(name))
  {
    ShowError(Tr("Invalid output filename: '%1'").arg(name));
    return false;
  }
  const QString extension = FileExtensionOf(name);
  if (!extension.isEmpty() && ContainsDottedName(extension, QLatin1String(kForbiddenSuffixes)))
  {
    ShowError(Tr("Invalid suffix for output filename: %1").arg(name));
    return false;
  }
  return true;
}

void cPlotDevice::ShowPageStatus(const QString& text, int page, int pages)
{
  if (pages < 2)
    ShowStatus(text);
  else if (page <= 0)
    ShowStatus(Tr("%1 (%2 pages)").arg(text).arg(pages));
  else
    ShowStatus(Tr("%1 page %2 of %3").arg(text).arg(page).arg(pages));
}

void cPlotDevice::ShowPenStatus(const QString& text, int pen)
{
  if (pen <= 0)
    ShowStatus(text);
  else
    ShowStatus(Tr("%1 pen %2").arg(text).arg(pen));
}

void cPlotDevice::SetProgress(int done, int total)
{
  // A total of 0 leaves the progress as it was.
  if (total != 0)
    m_Progress = int(int64_t(done) * 100 / total);
}
