#include "print.h"

#include "cstools.h"
#include "displaydevice.h"
#include "layerset.h"
#include "messages.h"
#include "o_any.h"
#include "o_drawin.h"
#include "o_modinst.h"
#include "o_module.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "paths.h"
#include "settings.h"
#include "talvorc.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QPen>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace
{
// Internal units per inch and per millimetre; the settings keep lengths in
// 1/10000 mm, that is internal units / 32.
constexpr double UNITS_PER_INCH = 8128000.0;
constexpr double UNITS_PER_MM = 320000.0;
constexpr int SETTINGS_LENGTH_SCALE = 32;
// Height of the caption band: 5 mm in inches.
constexpr double CAPTION_INCHES = 0.1968503937007874;

QString Tr(const char* text)
{
  return TranslateInContext(QStringLiteral("print"), QString::fromLatin1(text));
}

// A text the settings store keeps as a value: a null text would remove the
// key.
QString StoredText(const QString& text)
{
  return text.isNull() ? QStringLiteral("") : text;
}

// The nearest integer of a pixel length, kept inside the 32-bit range.
int32_t RoundPixels(double value)
{
  constexpr double limit = std::numeric_limits<int32_t>::max();
  if (!(value < limit))
    return std::numeric_limits<int32_t>::max();
  if (!(value > -limit))
    return -std::numeric_limits<int32_t>::max();
  return RoundToInt(value);
}

cPrintingSystem* g_printingSystem = nullptr;
std::unique_ptr<cPrintSetup> g_printSetup;
}  // namespace

// ---------------------------------------------------------------- paper table

const tPaperEntry PaperTable[] = {
  {5, "A0", "(841x1189 mm, 33.1x46.8 inch)"},
  {6, "A1", "(594x841 mm, 23.4x33.1 inch)"},
  {7, "A2", "(420x594 mm, 16.5x23.4 inch)"},
  {8, "A3", "(297x420 mm, 11.7x16.5 inch)"},
  {0, "A4", "(210x297 mm, 8.3x11.7 inch)"},
  {9, "A5", "(148x210 mm, 5.8x8.3 inch)"},
  {10, "A6", "(105x148 mm, 4.1x5.8 inch)"},
  {11, "A7", "(74x105 mm, 2.9x4.1 inch)"},
  {12, "A8", "(52x74 mm, 2.0x2.9 inch)"},
  {13, "A9", "(37x52 mm, 1.5x2.0 inch)"},
  {14, "B0", "(1000x1414 mm, 39.4x55.7 inch)"},
  {15, "B1", "(707x1000 mm, 27.8x39.4 inch)"},
  {17, "B2", "(500x707 mm, 19.7x27.8 inch)"},
  {18, "B3", "(353x500 mm, 13.9x19.7 inch)"},
  {19, "B4", "(250x353 mm, 9.8x13.9 inch)"},
  {1, "B5", "(176x250 mm, 6.9x9.8 inch)"},
  {20, "B6", "(125x176 mm, 4.9x6.9 inch)"},
  {21, "B7", "(88x125 mm, 3.5x4.9 inch)"},
  {22, "B8", "(62x88 mm, 2.4x3.5 inch)"},
  {23, "B9", "(44x62 mm, 1.7x2.4 inch)"},
  {16, "B10", "(31x44 mm, 1.2x1.7 inch)"},
  {24, "C5E", "(6.4x9 inch, 163x229 mm)"},
  {26, "DLE", "(4.3x8.7 inch, 110x220 mm)"},
  {4, "Executive", "(7.5x10 inch, 191x254 mm)"},
  {27, "Folio", "(8.3x13 inch, 210x330 mm)"},
  {28, "Ledger", "(17x11 inch, 432x279 mm)"},
  {3, "Legal", "(8.5x14 inch, 216x356 mm)"},
  {2, "Letter", "(8.5x11 inch, 216x279 mm)"},
  {29, "Tabloid", "(11x17 inch, 279x432 mm)"},
  {25, "Comm10E", "(4.1x9.5 inch, 105x241 mm)"},
  {PAPER_CUSTOM, "Custom", nullptr},
};

const tPaperEntry* FindPaperById(int64_t id)
{
  for (int i = 0; i < PaperTableCount; ++i)
    if (PaperTable[i].id == id)
      return &PaperTable[i];
  return nullptr;
}

// ---------------------------------------------------------------- printer

cPrinter::cPrinter() : m_customSizeMm(210, 297) {}

void cPrinter::SetOutputFileName(const QString& fileName)
{
  m_outputFileName = fileName;
  if (fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
    m_outputFormat = PRINT_PDF_FORMAT;
  else if (fileName.isEmpty())
    m_outputFormat = PRINT_NATIVE_FORMAT;
}

void cPrinter::SetPaperId(int id)
{
  if (id < 0 || id > QPageSize::LastPageSize || id == PAPER_CUSTOM)
    return;
  m_paperId = id;
}

void cPrinter::SetCustomPaperSize(const QSizeF& size, QPageSize::Unit unit)
{
  // A paper without extent has no page to print on.
  if (!(size.width() > 0) || !(size.height() > 0))
    return;
  if (unit == QPageSize::Millimeter)
    m_customSizeMm = size;
  else if (unit == QPageSize::Inch)
    m_customSizeMm = size * 25.4;
  else
    m_customSizeMm = QPageSize(size, unit, QString(), QPageSize::ExactMatch).size(QPageSize::Millimeter);
  m_paperId = PAPER_CUSTOM;
}

QPageSize cPrinter::PageSize() const
{
  if (m_paperId == PAPER_CUSTOM)
    return QPageSize(m_customSizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  return QPageSize(QPageSize::PageSizeId(m_paperId));
}

QSizeF cPrinter::GetPaperSizeMm() const
{
  if (m_paperId == PAPER_CUSTOM)
    return m_customSizeMm;
  return PageSize().size(QPageSize::Millimeter);
}

QPageLayout cPrinter::GetPageLayout() const
{
  QPageLayout layout(PageSize(), m_orientation, QMarginsF(), QPageLayout::Point);
  layout.setMinimumMargins(QMarginsF());
  layout.setMargins(m_margins);
  layout.setMode(m_fullPage ? QPageLayout::FullPageMode : QPageLayout::StandardMode);
  return layout;
}

QRect cPrinter::GetPaperRect() const
{
  return GetPageLayout().fullRectPixels(m_resolution);
}

QRect cPrinter::GetPageRect() const
{
  return GetPageLayout().paintRectPixels(m_resolution);
}

void SetPrintingSystem(cPrintingSystem* system)
{
  g_printingSystem = system;
}

cPrintingSystem* GetPrintingSystem()
{
  return g_printingSystem;
}

// ---------------------------------------------------------------- print setup

cPrintSetup::cPrintSetup()
{
  Load();
  CheckBorders(false);
}

void cPrintSetup::Load()
{
  cTalvoRc& rc = cTalvoRc::Instance();
  customWidth = rc.GetScaledInt(QStringLiteral("Printer.Custom.Width"), 67200000, SETTINGS_LENGTH_SCALE, false);
  customHeight = rc.GetScaledInt(QStringLiteral("Printer.Custom.Height"), 95040000, SETTINGS_LENGTH_SCALE, false);
  borderLeft = rc.GetScaledInt(QStringLiteral("Printer.Border.Left"), 0, SETTINGS_LENGTH_SCALE);
  borderRight = rc.GetScaledInt(QStringLiteral("Printer.Border.Right"), 0, SETTINGS_LENGTH_SCALE);
  borderTop = rc.GetScaledInt(QStringLiteral("Printer.Border.Top"), 0, SETTINGS_LENGTH_SCALE);
  borderBottom = rc.GetScaledInt(QStringLiteral("Printer.Border.Bottom"), 0, SETTINGS_LENGTH_SCALE);
  alignHorizontal = rc.GetInt(QStringLiteral("Printer.Align.Hor"), 0);
  alignVertical = rc.GetInt(QStringLiteral("Printer.Align.Ver"), 0);
  scaleFactor = rc.GetDouble(QStringLiteral("Printer.ScaleFactor"), 1);
  calibrateX = rc.GetDouble(QStringLiteral("Printer.Calibrate.X"), 1);
  calibrateY = rc.GetDouble(QStringLiteral("Printer.Calibrate.Y"), 1);
  pageLimit = rc.GetInt(QStringLiteral("Printer.PageLimit"), 0);
  rotate = rc.GetInt(QStringLiteral("Printer.Rotate"), 0) != 0;
  upsideDown = rc.GetInt(QStringLiteral("Printer.Upsidedown"), 0) != 0;
  mirror = rc.GetInt(QStringLiteral("Printer.Mirror"), 0) != 0;
  black = rc.GetInt(QStringLiteral("Printer.Black"), 0) != 0;
  solid = rc.GetInt(QStringLiteral("Printer.Solid"), 0) != 0;
  wrap = rc.GetInt(QStringLiteral("Printer.Wrap"), 1) != 0;
  caption = rc.GetInt(QStringLiteral("Printer.Caption"), 1) != 0;
  hierarchy = rc.GetInt(QStringLiteral("Printer.Hierarchy"), 0) != 0;
  allSheets = false;

  const QString name = rc.GetString(QStringLiteral("Printer.Name"));
  const QString filePrefix = QStringLiteral("FILE:");
  if (printer.GetOutputFileName().isEmpty() && name.startsWith(filePrefix))
    printer.SetOutputFileName(name.mid(filePrefix.size()));

  cPrintingSystem* system = GetPrintingSystem();
  if (printer.GetOutputFileName().isEmpty() && !name.isEmpty())
  {
    printer.SetPrinterName(name);
    if (!system || !system->IsValidPrinterName(name))
      printer.SetPrinterName(system ? system->DefaultPrinterName() : QString());
  }

  const QString paper = rc.GetString(QStringLiteral("Printer.Paper"));
  if (!paper.isEmpty())
  {
    SetPaperByName(paper);
  }
  else
  {
    const int id = rc.GetInt(QStringLiteral("Printer.PaperSize"), printer.GetPaperId(), false);
    if (id == PAPER_CUSTOM)
      printer.SetCustomPaperSize(QSizeF(customWidth / UNITS_PER_MM, customHeight / UNITS_PER_MM), QPageSize::Millimeter);
    else
      printer.SetPaperId(id);
  }

  const QPageLayout::Orientation defaultOrientation = system ? system->DefaultOrientation() : QPageLayout::Portrait;
  const int orientation = rc.GetInt(QStringLiteral("Printer.Orientation"), defaultOrientation == QPageLayout::Landscape ? 1 : 0, false);
  printer.SetOrientation(orientation != 0 ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.SetFullPage(true);
  if (system)
    system->MeasurePrinter(printer);
}

void cPrintSetup::Save() const
{
  cTalvoRc& rc = cTalvoRc::Instance();
  rc.SetScaledInt(QStringLiteral("Printer.Border.Left"), borderLeft, SETTINGS_LENGTH_SCALE);
  rc.SetScaledInt(QStringLiteral("Printer.Border.Right"), borderRight, SETTINGS_LENGTH_SCALE);
  rc.SetScaledInt(QStringLiteral("Printer.Border.Top"), borderTop, SETTINGS_LENGTH_SCALE);
  rc.SetScaledInt(QStringLiteral("Printer.Border.Bottom"), borderBottom, SETTINGS_LENGTH_SCALE);
  rc.SetInt(QStringLiteral("Printer.Align.Hor"), alignHorizontal);
  rc.SetInt(QStringLiteral("Printer.Align.Ver"), alignVertical);
  rc.SetDouble(QStringLiteral("Printer.ScaleFactor"), scaleFactor);
  rc.SetDouble(QStringLiteral("Printer.Calibrate.X"), calibrateX);
  rc.SetDouble(QStringLiteral("Printer.Calibrate.Y"), calibrateY);
  rc.SetInt(QStringLiteral("Printer.PageLimit"), pageLimit);
  rc.SetInt(QStringLiteral("Printer.Rotate"), rotate ? 1 : 0);
  rc.SetInt(QStringLiteral("Printer.Upsidedown"), upsideDown ? 1 : 0);
  rc.SetInt(QStringLiteral("Printer.Mirror"), mirror ? 1 : 0);
  rc.SetInt(QStringLiteral("Printer.Black"), black ? 1 : 0);
  rc.SetInt(QStringLiteral("Printer.Solid"), solid ? 1 : 0);
  rc.SetInt(QStringLiteral("Printer.Wrap"), wrap ? 1 : 0);
  rc.SetInt(QStringLiteral("Printer.Caption"), caption ? 1 : 0);
  rc.SetInt(QStringLiteral("Printer.Hierarchy"), hierarchy ? 1 : 0);

  // A PDF file is remembered by its kind only: the next run prints to a PDF
  // named after the drawing.
  QString name;
  const QString& outputFile = printer.GetOutputFileName();
  if (!outputFile.isEmpty())
  {
    if (FileExtensionOf(outputFile).compare(QLatin1String(".pdf"), Qt::CaseInsensitive) == 0)
      name = QStringLiteral("FILE:.pdf");
    else
      name = outputFile;
  }
  else
  {
    name = printer.GetPrinterName();
  }
  rc.SetString(QStringLiteral("Printer.Name"), StoredText(name));
  rc.SetString(QStringLiteral("Printer.Paper"), StoredText(GetPaperName()));
  rc.SetInt(QStringLiteral("Printer.Orientation"), printer.GetOrientation() == QPageLayout::Landscape ? 1 : 0);
}

void cPrintSetup::GetMinimumMargins(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom)
{
  if (cPrintingSystem* system = GetPrintingSystem())
    system->MeasurePrinter(printer);
  printer.SetFullPage(false);
  const QRect paper = printer.GetPaperRect();
  const QRect page = printer.GetPageRect();
  printer.SetFullPage(true);

  const int dpiX = printer.LogicalDpiX();
  const int dpiY = printer.LogicalDpiY();
  // Pixels to internal units, then to the nearest 0.1 mm.
  auto toUnits = [](int pixels, int dpi) -> int32_t {
    if (dpi <= 0)
      return 0;
    const int32_t units = RoundToInt(pixels / double(dpi) * UNITS_PER_INCH);
    const double tenths = std::trunc(units * (1.0 / UNITS_PER_MM) * 10 + 0.5);
    return RoundToInt(tenths / 10 * UNITS_PER_MM);
  };
  left = toUnits(page.left() - paper.left(), dpiX);
  right = toUnits(paper.right() - page.right(), dpiX);
  top = toUnits(page.top() - paper.top(), dpiY);
  bottom = toUnits(paper.bottom() - page.bottom(), dpiY);
}

void cPrintSetup::CheckBorders(bool orientationChanged)
{
  int32_t minLeft = 0;
  int32_t minTop = 0;
  int32_t minRight = 0;
  int32_t minBottom = 0;
  GetMinimumMargins(minLeft, minTop, minRight, minBottom);
  if (orientationChanged)
  {
    std::swap(borderLeft, borderTop);
    std::swap(borderRight, borderBottom);
  }
  auto conflicts = [](int32_t border, int32_t minimum) { return border != 0 && border < minimum; };
  const bool conflict = conflicts(borderLeft, minLeft) || conflicts(borderTop, minTop) ||
                        conflicts(borderRight, minRight) || conflicts(borderBottom, minBottom);
  if (conflict &&
      ShowMessage(MSG_WARNING | MSG_YES | MSG_NO,
                  Tr("The selected printer's borders are larger than the current values.\n\nAccept the larger values?")) != MSG_YES)
    return;
  borderLeft = std::max(borderLeft, minLeft);
  borderTop = std::max(borderTop, minTop);
  borderRight = std::max(borderRight, minRight);
  borderBottom = std::max(borderBottom, minBottom);
  cTalvoRc& rc = cTalvoRc::Instance();
  rc.SetScaledInt(QStringLiteral("Printer.Border.Left"), borderLeft, SETTINGS_LENGTH_SCALE);
  rc.SetScaledInt(QStringLiteral("Printer.Border.Right"), borderRight, SETTINGS_LENGTH_SCALE);
  rc.SetScaledInt(QStringLiteral("Printer.Border.Top"), borderTop, SETTINGS_LENGTH_SCALE);
  rc.SetScaledInt(QStringLiteral("Printer.Border.Bottom"), borderBottom, SETTINGS_LENGTH_SCALE);
}

QString cPrintSetup::GetPaperName() const
{
  const int id = printer.GetPaperId();
  if (id == PAPER_CUSTOM)
  {
    const QSizeF size = printer.GetPaperSizeMm();
    return QStringLiteral("%1x%2mm").arg(QString::number(size.width(), 'g', 6), QString::number(size.height(), 'g', 6));
  }
  if (const tPaperEntry* entry = FindPaperById(id))
    return QString::fromLatin1(entry->name);
  return QString();
}

bool cPrintSetup::SetPaperByName(const QString& text)
{
  for (int i = 0; i < PaperTableCount; ++i)
  {
    if (text.compare(QLatin1String(PaperTable[i].name), Qt::CaseInsensitive) == 0)
    {
      printer.SetPaperId(int(PaperTable[i].id));
      return true;
    }
  }
  static const QRegularExpression sizeText(QStringLiteral("^\\s*(\\d+(?:\\.\\d*)?)x(\\d+(?:\\.\\d*)?)(mm|in(?:ch)?)\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = sizeText.match(text);
  if (!match.hasMatch())
    return false;
  const double width = match.captured(1).toDouble();
  const double height = match.captured(2).toDouble();
  // A paper without extent has no page to print on.
  if (!(width > 0) || !(height > 0))
    return false;
  const bool mm = match.captured(3).compare(QLatin1String("mm"), Qt::CaseInsensitive) == 0;
  printer.SetCustomPaperSize(QSizeF(width, height), mm ? QPageSize::Millimeter : QPageSize::Inch);
  return true;
}

tTransform cPrintSetup::GetTransform() const
{
  tRotation rotation(rotate ? (mirror ? 3072 : 1024) : 0);
  if (upsideDown)
    rotation.Add(tRotation(2048));
  tTransform transform;
  transform.SetTranslation(0, 0);
  transform.SetRotation(rotation);
  transform.UpdateSinCos();
  if (mirror)
  {
    rotation = transform.Rotation();
    rotation.SetWord(uint16_t(rotation.Word() ^ tRotation::MIRROR));
    transform.SetRotation(rotation);
  }
  return transform;
}

cPrintSetup& EnsurePrintSetup()
{
  if (!g_printSetup)
    g_printSetup = std::make_unique<cPrintSetup>();
  return *g_printSetup;
}

cPrintSetup& ResetPrintSetup()
{
  g_printSetup.reset();
  g_printSetup = std::make_unique<cPrintSetup>();
  return *g_printSetup;
}

// ---------------------------------------------------------------- page layout

void tPageLayout::Compute(oAny* printNode, const cPrintSetup& setup, const cPrinter* device, const QString& prefix)
{
  node = printNode;
  const tTransform transform = setup.GetTransform();

  int ax1 = 0;
  int ay1 = 0;
  int ax2 = 0;
  int ay2 = 0;
  if (setup.printArea == 1)
  {
    ax1 = setup.windowLeft;
    ay1 = setup.windowTop;
    ax2 = setup.windowRight;
    ay2 = setup.windowBottom;
  }
  else if (node)
  {
    // An empty drawing has no area: it prints as one empty page.
    const tRect bounds = node->GetBoundingRect();
    if (bounds.x1 <= bounds.x2 && bounds.y1 <= bounds.y2)
    {
      ax1 = bounds.x1;
      ay1 = bounds.y1;
      ax2 = bounds.x2;
      ay2 = bounds.y2;
    }
  }
  transform.TransformPoint(ax1, ay1);
  transform.TransformPoint(ax2, ay2);
  areaX1 = std::min(ax1, ax2);
  areaX2 = std::max(ax1, ax2);
  areaY1 = std::min(ay1, ay2);
  areaY2 = std::max(ay1, ay2);

  const cPrinter& target = device ? *device : setup.printer;
  const int dpiX = target.LogicalDpiX();
  const int dpiY = target.LogicalDpiY();
  if (dpiX == 0 || dpiY == 0)
    return;

  borderLeft = RoundPixels(setup.borderLeft / UNITS_PER_INCH * dpiX);
  borderRight = RoundPixels(setup.borderRight / UNITS_PER_INCH * dpiX);
  borderTop = RoundPixels(setup.borderTop / UNITS_PER_INCH * dpiY);
  borderBottom = RoundPixels(setup.borderBottom / UNITS_PER_INCH * dpiY);
  const QRect paper = target.GetPaperRect();
  paperWidth = paper.width();
  paperHeight = paper.height();
  captionHeight = setup.caption ? dpiY * CAPTION_INCHES : 0;
  const double captionBand = std::ceil(captionHeight);

  const bool landscape = target.GetOrientation() == QPageLayout::Landscape;
  const double cx = landscape ? setup.calibrateY : setup.calibrateX;
  const double cy = landscape ? setup.calibrateX : setup.calibrateY;

  // Borders that leave no printable area still give pages of one pixel.
  const double printableWidth = std::max(1, paperWidth - borderLeft - borderRight);
  const double printableHeight = std::max(1, paperHeight - borderTop - borderBottom);
  const double areaWidth = double(areaX2) - double(areaX1);
  const double areaHeight = double(areaY2) - double(areaY1);
  auto widthAt = [&](double s) { return RoundPixels(areaWidth / UNITS_PER_INCH * s * cx * dpiX); };
  auto heightAt = [&](double s) { return RoundPixels(areaHeight / UNITS_PER_INCH * s * cy * dpiY); };
  auto countPages = [&](double s) {
    const double across = std::ceil(widthAt(s) / printableWidth);
    const double down = std::ceil((heightAt(s) + captionBand) / printableHeight);
    pagesAcross = int32_t(std::min(std::max(1.0, across), 2147483647.0));
    pagesDown = int32_t(std::min(std::max(1.0, down), 2147483647.0));
  };

  // Page-limit fit: halve the interval until the pages fit, then narrow the
  // scale down to 0.0001 and cut it to four decimals. It only ever lowers
  // the scale.
  double s = setup.scaleFactor;
  countPages(s);
  if (setup.pageLimit >= 1)
  {
    double lo = 0;
    double hi = s;
    int counter = 100;
    bool firstPass = true;
    for (;;)
    {
      const double pages = double(pagesAcross) * double(pagesDown);
      if (pages <= setup.pageLimit)
      {
        if (firstPass)
          break;
        if (hi - lo < 0.0001 || counter == 0)
        {
          s = std::floor(s / 0.0001) / 10000;
          break;
        }
        lo = s;
      }
      else
      {
        // A caption taller than the page never fits: give up once the
        // counter has run out instead of halving for ever.
        if (counter <= 0)
        {
          s = std::floor(s / 0.0001) / 10000;
          break;
        }
        hi = s;
      }
      s = (hi + lo) * 0.5;
      firstPass = false;
      --counter;
      countPages(s);
    }
  }
  finalScale = s;
  drawingWidth = widthAt(s);
  drawingHeight = heightAt(s);

  const int32_t totalHeight = RoundPixels(double(pagesDown) * printableHeight);
  captionX = 0;
  captionY = totalHeight - RoundToInt(captionHeight / 5);

  const int32_t slackX = RoundPixels(printableWidth * pagesAcross - drawingWidth);
  if (setup.alignHorizontal == -1)
    alignOffsetX = 0;
  else if (setup.alignHorizontal == 1)
    alignOffsetX = slackX;
  else
    alignOffsetX = slackX / 2;

  const int32_t slackY = RoundPixels(totalHeight - captionBand - drawingHeight);
  if (setup.alignVertical == -1)
    alignOffsetY = slackY;
  else if (setup.alignVertical == 1)
    alignOffsetY = 0;
  else
    alignOffsetY = slackY / 2;

  captionText.clear();
  if (!setup.caption)
    return;
  QString text = FormatTimestamp();
  if (finalScale != 1.0)
    text += QString::asprintf("  f=%1.2f", finalScale);
  if (setup.mirror)
    text += QStringLiteral("  mirrored");
  const oDrawing* drawing = node ? node->GetDrawing() : nullptr;
  text += QStringLiteral("  ") + QDir::toNativeSeparators(drawing ? drawing->GetFileName() : QString());
  if (drawing && (drawing->GetLibrary() || drawing->GetSchematic()))
  {
    QString path = prefix;
    const oAny* parent = node->GetParent();
    if (path.isEmpty() && parent && parent->AsModule())
      path = parent->GetName() + QStringLiteral(": ");
    const QString className = node->GetClassName();
    if (!className.isEmpty())
      text += QStringLiteral(" (") + path + className + QStringLiteral(": ") + node->GetName() + QStringLiteral(")");
  }
  captionText = text;
}

void tPageLayout::Scale(double factor)
{
  auto scaled = [factor](int32_t value) { return RoundPixels(value * factor); };
  paperWidth = scaled(paperWidth);
  paperHeight = scaled(paperHeight);
  borderLeft = scaled(borderLeft);
  borderTop = scaled(borderTop);
  borderRight = scaled(borderRight);
  borderBottom = scaled(borderBottom);
  alignOffsetX = scaled(alignOffsetX);
  alignOffsetY = scaled(alignOffsetY);
  drawingWidth = scaled(drawingWidth);
  drawingHeight = scaled(drawingHeight);
  captionHeight *= factor;
  captionX = scaled(captionX);
  captionY = scaled(captionY);
}

double tPageLayout::CaptionPointSize(int dpiY) const
{
  if (dpiY <= 0)
    return 0;
  return captionHeight * 3.53553390593275 / 5 * 72 / dpiY;
}

// ---------------------------------------------------------------- print runs

std::unique_ptr<cPrintTarget> cPrintingSystem::OpenPrinter(const cPrinter&)
{
  return nullptr;
}

namespace
{
// A PDF file drawn through the platform-independent PDF writer.
class cPdfPrintTarget : public cPrintTarget
{
 public:
  explicit cPdfPrintTarget(const cPrinter& printer) : m_description(printer), m_writer(printer.GetOutputFileName())
  {
    m_description.SetOutputFormat(PRINT_PDF_FORMAT);
    m_description.SetResolution(1200);
    m_description.SetFullPage(true);
    m_description.SetUnprintableMargins(QMarginsF());
    m_writer.setResolution(1200);
    m_writer.setPageLayout(m_description.GetPageLayout());
    m_writer.setPageMargins(QMarginsF());
  }

  QPagedPaintDevice* PaintDevice() override { return &m_writer; }
  const cPrinter& Description() const override { return m_description; }
  bool IsPdf() const override { return true; }
  void SetDocumentInfo(const QString& title, const QString& creator) override
  {
    m_writer.setTitle(title);
    m_writer.setCreator(creator);
  }
  bool NewPage() override { return m_writer.newPage(); }
  // The writer cannot take back what it wrote: the caller deletes the file.
  void Abort() override {}

 private:
  cPrinter m_description;
  QPdfWriter m_writer;
};

bool HasPdfExtension(const QString& fileName)
{
  return QFileInfo(fileName).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
}

// The target for the setup printer: a PDF printer for a ".pdf" output
// name, else the platform's printer.
std::unique_ptr<cPrintTarget> OpenPrintTarget(const cPrinter& printer)
{
  if (HasPdfExtension(printer.GetOutputFileName()))
    return CreatePdfPrinter(printer);
  cPrintingSystem* system = GetPrintingSystem();
  return system ? system->OpenPrinter(printer) : nullptr;
}

// Busy cursor, status prefix and the "..." status of a run, undone at its
// end.
class tRunIndicator
{
 public:
  tRunIndicator()
  {
    m_cursor = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (m_cursor)
      QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    SetStatusPrefix(Tr("Printing"));
    ShowStatus(QStringLiteral("..."));
  }
  ~tRunIndicator()
  {
    ShowStatusNow(m_done ? Tr("done") : Tr("canceled"));
    SetStatusPrefix(QString());
    if (m_cursor)
      QGuiApplication::restoreOverrideCursor();
  }
  tRunIndicator(const tRunIndicator&) = delete;
  tRunIndicator& operator=(const tRunIndicator&) = delete;
  void SetDone(bool done) { m_done = done; }

 private:
  bool m_cursor = false;
  bool m_done = false;
};

// Keeps a second run of one kind from starting while one is active.
class tRunGuard
{
 public:
  explicit tRunGuard(bool& active) : m_active(active), m_entered(!active) { m_active = true; }
  ~tRunGuard()
  {
    if (m_entered)
      m_active = false;
  }
  tRunGuard(const tRunGuard&) = delete;
  tRunGuard& operator=(const tRunGuard&) = delete;
  bool Entered() const { return m_entered; }

 private:
  bool& m_active;
  bool m_entered;
};

bool g_drawingRunActive = false;
bool g_textRunActive = false;

bool IsBoardKind(const oDrawing* drawing)
{
  return drawing->GetBoard() || drawing->GetEditedPackage();
}

// The sheet of a schematic or module with the number; null for none.
oSheet* SheetWithNumber(const oAny* container, int number)
{
  if (number < 1 || !container || !container->AsSchematicBase())
    return nullptr;
  return container->AsSchematicBase()->GetSheet(number);
}

// One drawing run: the target, the device and the job, with the page loop.
class cDrawingRun
{
 public:
  cDrawingRun(cPrintSetup& setup, cPrintTarget& target, cDisplayDevice& device, tPrintJob& job, cDevicePainter& painter)
    : m_setup(setup), m_target(target), m_device(device), m_job(job), m_painter(painter)
  {
  }

  // Prints the chosen sheets; false when the run was cancelled.
  bool Run();

 private:
  bool PrintSheetAndFollowing(oSheet* sheet, const QString& prefix);
  bool PrintHierarchy(const oSchematic* schematic, const oModule* onlyModule);
  bool PrintNode(oAny* node, const QString& prefix);
  bool DrawLayers(oAny* node, int page, int pages);
  bool StartPage();

  cPrintSetup& m_setup;
  cPrintTarget& m_target;
  cDisplayDevice& m_device;
  tPrintJob& m_job;
  cDevicePainter& m_painter;
  bool m_firstPage = true;
};

bool cDrawingRun::StartPage()
{
  if (m_firstPage)
  {
    m_firstPage = false;
    return true;
  }
  return m_target.NewPage();
}

bool cDrawingRun::Run()
{
  oAny* node = m_job.node;
  oSheet* sheet = node->AsSheet();
  if (!sheet)
    return PrintNode(node, QString());
  oSchematic* schematic = m_job.drawing->GetSchematic();
  // The module holding the sheet matters only when not all sheets are printed.
  const oModule* module = nullptr;
  if (!m_setup.allSheets && sheet->GetParent())
    module = sheet->GetParent()->AsModule();
  const bool hierarchy = m_setup.hierarchy && schematic && (m_setup.allSheets || module);
  if (m_setup.allSheets && schematic)
  {
    if (!PrintSheetAndFollowing(SheetWithNumber(schematic, 1), QString()))
      return false;
    if (hierarchy)
      return PrintHierarchy(schematic, nullptr);
    for (oSchematicBase* module : schematic->ModuleVector())
    {
      if (module == schematic)
        continue;
      oSheet* first = SheetWithNumber(module, m_setup.firstSheet);
      if (first && !PrintSheetAndFollowing(first, QString()))
        return false;
    }
    return true;
  }
  if (hierarchy)
    return PrintHierarchy(schematic, module);
  return PrintSheetAndFollowing(sheet, QString());
}

// The module sheets once per module-instance path (of the one module when
// given), each captioned with the module name and the path's instance names
// from the outermost to the innermost: "AMP - A1 - B2: ".
bool cDrawingRun::PrintHierarchy(const oSchematic* schematic, const oModule* onlyModule)
{
  for (const QVector<oModInst*>& path : schematic->GetInstancePaths())
  {
    if (path.isEmpty())
      continue;
    oModule* module = path.first()->GetModule();
    if (!module || (onlyModule && module != onlyModule))
      continue;
    oSheet* first = SheetWithNumber(module, m_setup.firstSheet);
    if (!first)
      continue;
    QString prefix = module->GetName();
    for (int i = path.size() - 1; i >= 0; --i)
      prefix += QStringLiteral(" - ") + path[i]->GetName();
    prefix += QStringLiteral(": ");
    if (!PrintSheetAndFollowing(first, prefix))
      return false;
  }
  return true;
}

bool cDrawingRun::PrintSheetAndFollowing(oSheet* sheet, const QString& prefix)
{
  while (sheet)
  {
    if (!PrintNode(sheet, prefix))
      return false;
    const int number = sheet->GetNumber();
    if (number >= m_setup.lastSheet)
      break;
    sheet = SheetWithNumber(sheet->GetParent(), number + 1);
  }
  return true;
}

bool cDrawingRun::PrintNode(oAny* node, const QString& prefix)
{
  tPageLayout layout;
  layout.Compute(node, m_setup, &m_target.Description(), prefix);
  const oSheet* sheet = node->AsSheet();
  const int pages = std::max(1, layout.pagesAcross * layout.pagesDown);
  const int32_t printableWidth = layout.paperWidth - layout.borderRight - layout.borderLeft;
  const int32_t printableHeight = layout.paperHeight - layout.borderBottom - layout.borderTop;
  int column = 0;
  int row = layout.pagesDown - 1;
  for (int page = 1; page <= pages; ++page)
  {
    m_device.SetView(&m_job.parameters->LayerAttributes(), layout.areaX1, layout.areaY1, layout.areaX2, layout.areaY2,
                     layout.drawingWidth, layout.drawingHeight, false);
    const QString status = sheet ? Tr("Sheet %1, page %2 of %3").arg(sheet->GetNumber()).arg(page).arg(pages)
                                 : Tr("Page %1 of %2").arg(page).arg(pages);
    if (!ShowStatus(status))
      return false;
    if (!StartPage())
      return false;

    m_painter.SetMatrix(QTransform());
    m_painter.resetTransform();
    m_painter.setClipRect(QRect(layout.borderLeft, layout.borderTop, printableWidth, printableHeight),
                          Qt::ReplaceClip);
    QTransform matrix;
    matrix.translate(layout.borderLeft, layout.borderTop);
    matrix.translate(-double(printableWidth) * column, -double(printableHeight) * row);
    m_painter.SetMatrix(matrix);
    if (m_setup.caption && !layout.captionText.isEmpty())
    {
      QFont font;
      font.setPointSizeF(std::max(1.0, layout.CaptionPointSize(m_target.Description().LogicalDpiY())));
      m_painter.setPen(QPen(Qt::black));
      m_painter.setFont(font);
      m_painter.setWorldTransform(m_painter.Matrix());
      m_painter.drawText(QPoint(layout.captionX, layout.captionY), layout.captionText);
      m_painter.resetTransform();
    }
    matrix.translate(layout.alignOffsetX, layout.alignOffsetY);
    m_painter.SetMatrix(matrix);
    m_painter.setClipRect(QRect(layout.borderLeft + layout.alignOffsetX - printableWidth * column,
                                layout.borderTop + layout.alignOffsetY - printableHeight * row, layout.drawingWidth,
                                layout.drawingHeight),
                          Qt::IntersectClip);
    if (!m_target.IsPdf())
    {
      m_painter.setPen(QPen(Qt::white));
      m_painter.DrawMappedLine(0, 0, layout.drawingWidth, layout.drawingHeight);
      m_painter.DrawMappedLine(layout.drawingWidth, 0, 0, layout.drawingHeight);
      m_painter.setPen(QPen(Qt::black));
    }
    m_device.AttachPainter(&m_painter, false);
    m_device.SetOutputKind(2);
    if (!DrawLayers(node, page, pages))
      return false;
    if (++column >= layout.pagesAcross)
    {
      column = 0;
      --row;
    }
  }
  return true;
}

bool cDrawingRun::DrawLayers(oAny* node, int page, int pages)
{
  tLayerAttributeTable& table = m_job.parameters->LayerAttributes();
  uint8_t saved[256];
  std::memcpy(saved, table.flags, sizeof saved);
  const auto shown = [&](int layer) { return (saved[layer] & 0x07) == 0x07; };
  QVector<int> padLayers;
  for (int layer : {17, 18})
    if (shown(layer))
      padLayers.append(layer);

  const auto takesPart = [&](int layer) { return layer > 0 && m_job.drawing->FindLayer(layer) && shown(layer); };
  int counted = 0;
  cLayerSequence counting(m_setup.mirror, false);
  for (int layer = counting.Next(); layer >= 0; layer = counting.Next())
    if (takesPart(layer))
      ++counted;

  bool goOn = true;
  bool copperSeen = false;
  int done = 0;
  cLayerSequence drawing(m_setup.mirror, false);
  for (int layer = drawing.Next(); layer >= 0 && goOn; layer = drawing.Next())
  {
    if (!takesPart(layer))
      continue;
    if (layer <= 16)
      copperSeen = true;
    ++done;
    ShowProgressValue(pages * counted, (page - 1) * counted + done);
    if ((layer == 17 || layer == 18) && copperSeen)
      continue;
    for (int i = 0; i < 256; ++i)
      table.flags[i] = uint8_t(saved[i] & ~0x07);
    table.flags[layer] = uint8_t(saved[layer] | 0x07);
    if (!ShowStatus(QString()))
    {
      goOn = false;
      break;
    }
    node->Draw(&m_device, m_job.parameters, tTransform::Identity());
    if (layer <= 16 && !padLayers.isEmpty())
    {
      for (int pad : padLayers)
        table.flags[pad] = uint8_t(table.flags[pad] | 0x07);
      table.flags[layer] = uint8_t(table.flags[layer] & ~0x01);
      node->Draw(&m_device, m_job.parameters, tTransform::Identity());
    }
  }
  std::memcpy(table.flags, saved, sizeof saved);
  return goOn;
}
}  // namespace

std::unique_ptr<cPrintTarget> CreatePdfPrinter(const cPrinter& printer)
{
  return std::make_unique<cPdfPrintTarget>(printer);
}

tPrintJob::tPrintJob(oAny* object, const cPrintSetup& setup, cDisplayDevice* device)
{
  for (oAny* walk = object; walk && !drawing; walk = walk->GetParent())
    drawing = walk->AsDrawing();
  if (!drawing && object)
    drawing = object->GetDrawing();
  if (!drawing)
    return;
  parameters = &drawing->EditParameters();
  saved = std::make_unique<tLayerAttributeTable>(parameters->LayerAttributes());

  node = drawing->GetEditedObject();
  oSchematic* schematic = drawing->GetSchematic();
  if (!node && schematic)
    node = SheetWithNumber(schematic, 1);
  if (oSheet* sheet = node ? node->AsSheet() : nullptr)
  {
    tSheetRef wanted(setup.previewSheet, setup.previewModule);
    const tSheetRef own = sheet->GetSheetRef();
    if (setup.previewSheet <= 0)
      wanted = tSheetRef(setup.firstSheet, own.module);
    if (own != wanted && schematic)
    {
      if (oSheet* found = schematic->FindSheetByRef(wanted))
        node = found;
    }
  }

  if (!device)
    return;
  device->SetTextSettingsFrom(*drawing);
  tLayerAttributeTable& table = parameters->LayerAttributes();
  const bool board = IsBoardKind(drawing);
  for (int layer = 1; layer <= 99; ++layer)
  {
    if (layer > 80 && layer < 88)
      continue;
    const bool kindSet = board ? layer >= 88 : layer <= 80;
    table.flags[layer] = uint8_t(table.flags[layer] & ~0x01);
    if (!kindSet)
      table.flags[layer] = uint8_t(table.flags[layer] | 0x01);
  }
  if (setup.solid)
    for (int layer = 1; layer < 256; ++layer)
      table.fillStyles[layer] = 1;
}

tPrintJob::~tPrintJob()
{
  if (parameters && saved)
    parameters->LayerAttributes() = *saved;
}

bool PrintDrawing(oDrawing* drawing)
{
  tRunGuard guard(g_drawingRunActive);
  if (!guard.Entered() || !drawing)
    return false;
  tRunIndicator indicator;
  cPrintSetup& setup = EnsurePrintSetup();

  cDisplayDevice device(setup.GetTransform(), setup.black);
  tPrintJob job(drawing, setup, &device);
  if (!job.node)
    return false;

  const QString outputFile = setup.printer.GetOutputFileName();
  cPrinter printer = setup.printer;
  QString temporary;
  if (!outputFile.isEmpty())
  {
    temporary = outputFile + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid());
    const ePrintOutputFormat format = printer.GetOutputFormat();
    printer.SetOutputFileName(temporary);
    printer.SetOutputFormat(format);
  }
  std::unique_ptr<cPrintTarget> target = HasPdfExtension(outputFile) ? CreatePdfPrinter(printer)
                                                                      : OpenPrintTarget(printer);
  if (!target)
    return false;
  const QString title = drawing->GetLibrary() ? job.node->GetName() : QFileInfo(drawing->GetFileName()).fileName();
  target->SetDocumentInfo(title, FormatVersionBanner());

  bool printed = false;
  {
    cDevicePainter painter;
    if (painter.begin(target->PaintDevice()))
    {
      cDrawingRun run(setup, *target, device, job, painter);
      printed = run.Run();
      device.AttachPainter(nullptr, false);
      if (!printed)
        target->Abort();
      painter.end();
    }
  }
  target.reset();

  bool result = printed;
  if (!outputFile.isEmpty())
  {
    bool moved = false;
    // The finished file replaces the output file in one step: a failed move
    // leaves the old file as it was.
    if (printed && QFileInfo::exists(temporary))
      moved = std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(outputFile).constData()) == 0;
    if (!moved)
    {
      QFile::remove(temporary);
      ShowError(Tr("Can't write output file '%1'").arg(outputFile));
      result = false;
    }
  }
  indicator.SetDone(result);
  return result;
}

bool PrintText(const QString& fileName, const QString& text, const QFont& font)
{
  tRunGuard guard(g_textRunActive);
  if (!guard.Entered())
    return false;
  tRunIndicator indicator;
  const QString timestamp = FormatTimestamp();
  cPrintSetup& setup = EnsurePrintSetup();
  std::unique_ptr<cPrintTarget> target = OpenPrintTarget(setup.printer);
  if (!target)
    return false;
  target->SetDocumentInfo(QFileInfo(fileName).fileName(), FormatVersionBanner());

  QPainter painter;
  if (!painter.begin(target->PaintDevice()))
    return false;
  const cPrinter& description = target->Description();
  const int dpiX = description.LogicalDpiX();
  const int dpiY = description.LogicalDpiY();
  const QRect paper = description.GetPaperRect();
  const int captionBand = setup.caption ? RoundPixels(CAPTION_INCHES * dpiY) : 0;
  const int gap = RoundPixels(captionBand / 5.0);
  const int borderLeft = RoundPixels(setup.borderLeft / UNITS_PER_INCH * dpiX);
  const int borderRight = RoundPixels(setup.borderRight / UNITS_PER_INCH * dpiX);
  const int borderTop = RoundPixels(setup.borderTop / UNITS_PER_INCH * dpiY);
  const int borderBottom = RoundPixels(setup.borderBottom / UNITS_PER_INCH * dpiY);
  const int rightEdge = paper.width() - borderRight;
  const int captionBase = paper.height() - borderBottom - gap;
  const int textBottom = captionBase - captionBand;
  const int textTop = borderTop;
  const int textWidth = rightEdge - borderLeft + 1;

  QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]")));
  for (QString& line : lines)
    if (line.isEmpty())
      line = QStringLiteral(" ");
  const int flags = setup.wrap ? int(Qt::TextWordWrap | Qt::TextDontClip) : int(Qt::TextDontClip);

  // Each line's height and whether it starts a page.
  painter.setFont(font);
  QVector<int> heights;
  QVector<bool> breaks;
  int pages = 1;
  int y = textTop;
  for (int i = 0; i < lines.size(); ++i)
  {
    const QRect bounds = painter.boundingRect(QRect(borderLeft, 0, textWidth, 0), flags, lines.at(i));
    const bool pageBreak = i > 0 && y != textTop && y + bounds.height() > textBottom;
    if (pageBreak)
    {
      ++pages;
      y = textTop;
    }
    heights.append(bounds.height());
    breaks.append(pageBreak);
    y += bounds.height();
  }

  QFont captionFont;
  if (dpiY > 0)
    captionFont.setPointSizeF(std::max(1.0, gap * 3.53553390593275 * 72 / dpiY));
  const QString captionName = QDir::toNativeSeparators(fileName);
  bool cancelled = false;
  int page = 1;
  y = textTop;
  for (int i = 0; i < lines.size() && !cancelled; ++i)
  {
    const bool newPage = i == 0 || breaks.at(i);
    if (newPage)
    {
      if (i > 0)
      {
        ++page;
        ShowProgressValue(pages, page);
        if (!target->NewPage())
        {
          cancelled = true;
          break;
        }
        y = textTop;
      }
      if (!ShowStatus(Tr("Page %1 of %2").arg(page).arg(pages)))
      {
        cancelled = true;
        break;
      }
      if (setup.caption)
      {
        painter.setPen(QPen(Qt::black));
        painter.setFont(captionFont);
        painter.drawText(QPoint(borderLeft, captionBase),
                         timestamp + QString::asprintf("  %d of %d  ", page, pages) + captionName);
      }
    }
    painter.setFont(font);
    painter.setPen(QPen(Qt::black));
    painter.drawText(QRect(borderLeft, y, textWidth, heights.at(i)), flags, lines.at(i));
    y += heights.at(i);
  }
  if (cancelled)
    target->Abort();
  painter.end();
  const bool pdf = target->IsPdf();
  target.reset();
  // The PDF writer cannot abandon its file: a cancelled run removes it.
  if (cancelled && pdf)
    QFile::remove(setup.printer.GetOutputFileName());
  indicator.SetDone(!cancelled);
  return !cancelled;
}
