// Print settings and page layout.
//
// One print setup (cPrintSetup) serves the whole program run: the printer
// the output goes to (cPrinter) and the print options (borders, alignment,
// scale, calibration, page limit, orientation and colour flags, caption,
// sheet range). It is loaded from and saved to the settings under the keys
// that begin with "Printer.". Borders and custom paper sizes are kept in
// internal units; the settings hold them in 1/10000 mm (internal units / 32).
//
// tPageLayout fits a drawing area onto sheets of paper at a scale: it cuts
// the area into pages across and down, places it by the alignment, lowers
// the scale to meet the page limit and builds the caption line. All its
// lengths are device pixels of the printer.
//
// The printer is described here without the printing system, which lives in
// the user-interface library (the platform's print support needs widgets):
// the printers the system knows, its default printer and a printer's
// resolution and unprintable margins come from the installed
// cPrintingSystem. Without one (console runs, core tests) only file output
// exists: no named printer is known, the default orientation is portrait and
// the printer prints to the paper's edge at 1200 dots per inch.
#pragma once

#include "primitiv.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <memory>

class oAny;
class cPrintTarget;
struct tLayerAttributeTable;

// ---------------------------------------------------------------- paper table

// The paper identifier of a custom size (the Qt paper-size enumeration).
constexpr int PAPER_CUSTOM = 30;

struct tPaperEntry
{
  int64_t id;               // Qt paper identifier
  const char* name;         // text of the settings file and the PRINT command
  const char* description;  // shown behind the name in the print dialog
};

// The 30 known papers in table order, then the row of the custom size
// ({PAPER_CUSTOM, "Custom", nullptr}), which ends the table.
extern const tPaperEntry PaperTable[];
constexpr int PaperTableCount = 30;

// The table row of a paper identifier; null for an identifier not listed.
const tPaperEntry* FindPaperById(int64_t id);

// ---------------------------------------------------------------- printer

enum ePrintOutputFormat : int
{
  PRINT_NATIVE_FORMAT = 0,  // the printer driver's own output
  PRINT_PDF_FORMAT = 1,
};

// The printer of the print setup: its name, output file and format, paper,
// orientation, full-page flag, resolution and the unprintable margins of the
// paper. A fresh printer prints in high resolution (1200 dots per inch) on
// A4 portrait without margins, with the full-page flag on.
class cPrinter
{
 public:
  cPrinter();

  const QString& GetPrinterName() const { return m_printerName; }
  void SetPrinterName(const QString& name) { m_printerName = name; }

  // An output file name ending in ".pdf" (any case) switches the output
  // format to PDF; an empty one back to the printer's own format.
  const QString& GetOutputFileName() const { return m_outputFileName; }
  void SetOutputFileName(const QString& fileName);
  ePrintOutputFormat GetOutputFormat() const { return m_outputFormat; }
  void SetOutputFormat(ePrintOutputFormat format) { m_outputFormat = format; }

  // The paper identifier (PAPER_CUSTOM for a custom size).
  int GetPaperId() const { return m_paperId; }
  // Sets a paper of the table; PAPER_CUSTOM and unknown identifiers leave
  // the paper unchanged.
  void SetPaperId(int id);
  // Sets a custom size (width and height as seen in portrait); a size
  // without extent leaves the paper unchanged.
  void SetCustomPaperSize(const QSizeF& size, QPageSize::Unit unit);
  // The paper's size in millimetres as seen in portrait.
  QSizeF GetPaperSizeMm() const;

  QPageLayout::Orientation GetOrientation() const { return m_orientation; }
  void SetOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }

  // With the flag on, paper coordinates start at the physical paper corner
  // and the page is the whole paper; with it off the page leaves out the
  // unprintable margins.
  bool IsFullPage() const { return m_fullPage; }
  void SetFullPage(bool on) { m_fullPage = on; }

  // Dots per inch in both directions.
  int GetResolution() const { return m_resolution; }
  void SetResolution(int dpi) { m_resolution = dpi; }
  int LogicalDpiX() const { return m_resolution; }
  int LogicalDpiY() const { return m_resolution; }

  // The unprintable margins in points, for the paper in its orientation.
  const QMarginsF& GetUnprintableMargins() const { return m_margins; }
  void SetUnprintableMargins(const QMarginsF& margins) { m_margins = margins; }

  // The paper in its orientation, in device pixels, from (0, 0).
  QRect GetPaperRect() const;
  // The printable page in device pixels: the paper with the full-page flag
  // on, else the paper less the unprintable margins.
  QRect GetPageRect() const;
  // Paper, orientation, margins and mode as a Qt page layout.
  QPageLayout GetPageLayout() const;

 private:
  QPageSize PageSize() const;

  QString m_printerName;
  QString m_outputFileName;
  ePrintOutputFormat m_outputFormat = PRINT_NATIVE_FORMAT;
  int m_paperId = 0;
  QSizeF m_customSizeMm;
  QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
  bool m_fullPage = true;
  int m_resolution = 1200;
  QMarginsF m_margins;
};

// The platform's printing system, installed by the user-interface library.
class cPrintingSystem
{
 public:
  virtual ~cPrintingSystem() = default;
  // The name of the system's default printer (empty when there is none).
  virtual QString DefaultPrinterName() = 0;
  // Whether the system accepts a printer of that name.
  virtual bool IsValidPrinterName(const QString& name) = 0;
  // The orientation of a fresh default printer.
  virtual QPageLayout::Orientation DefaultOrientation() = 0;
  // Takes the resolution (high-resolution mode) and the unprintable margins
  // of the printer's paper in its orientation into the printer, as the
  // system reports them for the printer's name and output format.
  virtual void MeasurePrinter(cPrinter& printer) = 0;
  // A job on the system's printer of that name, writing to the printer's
  // output file name when it has one; null when the system has no such
  // printer.
  virtual std::unique_ptr<cPrintTarget> OpenPrinter(const cPrinter& printer);
};
void SetPrintingSystem(cPrintingSystem* system);  // null removes it
cPrintingSystem* GetPrintingSystem();

// ---------------------------------------------------------------- print setup

class cPrintSetup
{
 public:
  // Loads the setup from the settings and checks the borders.
  cPrintSetup();

  cPrinter printer;
  int32_t customWidth = 67200000;    // internal units
  int32_t customHeight = 95040000;
  int32_t borderLeft = 0;            // internal units; 0: the printer's minimum
  int32_t borderTop = 0;
  int32_t borderRight = 0;
  int32_t borderBottom = 0;
  int32_t alignHorizontal = 0;       // -1 left, 0 centre, 1 right
  int32_t alignVertical = 0;         // 1 top, 0 centre, -1 bottom
  int32_t firstSheet = 1;            // 1-based sheet range
  int32_t lastSheet = 1;
  bool allSheets = false;            // every sheet of the schematic and its modules
  int32_t previewSheet = 0;          // sheet shown by the dialog's preview (0: none)
  QString previewModule;             // its module (empty: main schematic)
  int32_t windowLeft = 0;            // visible part of the editor window,
  int32_t windowBottom = 0;          // internal units
  int32_t windowRight = 0;
  int32_t windowTop = 0;
  int32_t printArea = 0;             // 0 "Full", 1 "Window"
  double scaleFactor = 1;
  double calibrateX = 1;             // along the paper's own x and y axes
  double calibrateY = 1;
  int32_t pageLimit = 0;             // 0: no limit
  bool rotate = false;
  bool upsideDown = false;
  bool mirror = false;
  bool black = false;
  bool solid = false;
  bool wrap = true;
  bool caption = true;
  bool hierarchy = false;

  // Reads every "Printer." key into the setup and its printer.
  void Load();
  // Writes every key the setup owns.
  void Save() const;
  // Raises the borders to the printer's minimum margins, exchanging them
  // first when the orientation changed; asks before raising a border that
  // was set (not 0) and writes the border keys unless the answer is No.
  void CheckBorders(bool orientationChanged);
  // The printer's minimum margins in internal units, rounded to 0.1 mm.
  void GetMinimumMargins(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);

  // "%1x%2mm" for a custom size, else the table name of the printer's
  // paper, else an empty text.
  QString GetPaperName() const;
  // Sets the printer's paper from a table name (any case) or a size text
  // ("210x297mm", "8.5x11in", "8.5x11inch"); false, paper unchanged, for
  // any other text.
  bool SetPaperByName(const QString& text);
  // The print orientation transform: rotate, upside down and mirror.
  tTransform GetTransform() const;
};

// The setup of the run, made (and loaded) on first use.
cPrintSetup& EnsurePrintSetup();
// Replaces the setup by a freshly loaded one.
cPrintSetup& ResetPrintSetup();

// ---------------------------------------------------------------- page layout

struct tPageLayout
{
  int32_t pagesAcross = 1;
  int32_t pagesDown = 1;
  int32_t paperWidth = 100;
  int32_t paperHeight = 100;
  int32_t borderLeft = 0;
  int32_t borderTop = 0;
  int32_t borderRight = 0;
  int32_t borderBottom = 0;
  int32_t alignOffsetX = 0;      // where the image starts inside the printable
  int32_t alignOffsetY = 0;      // area of all pages taken together
  int32_t drawingWidth = 100;
  int32_t drawingHeight = 100;
  double captionHeight = 0;
  int32_t captionX = 0;          // start of the caption's base line
  int32_t captionY = 0;
  int32_t areaX1 = 0;            // printed area after the print orientation
  int32_t areaY1 = 0;            // transform, internal units
  int32_t areaX2 = 100;
  int32_t areaY2 = 100;
  double finalScale = 0;
  QString captionText;
  oAny* node = nullptr;          // the printed object; not owned

  // Fills the layout for a node with the setup; the printer defaults to the
  // setup's printer. The prefix names the sheet's module path in the
  // caption. A printer without resolution leaves everything after the area
  // as it was.
  void Compute(oAny* printNode, const cPrintSetup& setup, const cPrinter* device, const QString& prefix);
  // Multiplies every pixel value by the factor (page counts, area, scale
  // and caption text stay).
  void Scale(double factor);
  // The point size of the caption font on a device of the vertical
  // resolution.
  double CaptionPointSize(int dpiY) const;
};

// ---------------------------------------------------------------- print runs

class QFont;
class QPagedPaintDevice;
class cDisplayDevice;
class cEditParameters;
class oDrawing;

// The paper device a print run draws on: a PDF file written here, or the
// platform's printer (made by the installed printing system).
class cPrintTarget
{
 public:
  virtual ~cPrintTarget() = default;
  virtual QPagedPaintDevice* PaintDevice() = 0;
  // Paper, orientation, resolution and margins as the page layout reads
  // them.
  virtual const cPrinter& Description() const = 0;
  virtual bool IsPdf() const = 0;
  virtual void SetDocumentInfo(const QString& title, const QString& creator) = 0;
  virtual bool NewPage() = 0;
  // Abandons the job (the painter is still ended afterwards).
  virtual void Abort() = 0;
};

// A PDF printer for the setup printer: its output file name, 1200 dots per
// inch, the same paper and orientation, full page.
std::unique_ptr<cPrintTarget> CreatePdfPrinter(const cPrinter& printer);

// The state one printed drawing needs for one run: the printed object, the
// drawing's edit parameters and a copy of their layer table, which is
// written back when the job ends.
struct tPrintJob
{
  // With a device the drawing's text settings go to it and the layer
  // table is prepared for printing (the displayed layers of the drawing
  // kind, solid fills when the setup asks for them).
  tPrintJob(oAny* object, const cPrintSetup& setup, cDisplayDevice* device);
  ~tPrintJob();
  tPrintJob(const tPrintJob&) = delete;
  tPrintJob& operator=(const tPrintJob&) = delete;

  oAny* node = nullptr;                       // not owned
  oDrawing* drawing = nullptr;                // not owned
  cEditParameters* parameters = nullptr;      // not owned
  std::unique_ptr<tLayerAttributeTable> saved;
};

// Prints the drawing (its edited object, or the chosen sheets of a
// schematic) with the current print setup, page by page and layer by layer
// through the screen device: true when every page was printed and the
// output file, if any, was written. An output file is written under its
// name followed by "." and the process identifier and then moved onto the
// name in one step; a ".pdf" name (any case) is written by a PDF printer,
// any other by the system's printer. A stop request at a status refresh
// cancels the run; a cancelled or failed run leaves no file behind and an
// older file of the name as it was. While a run is active a second one
// returns false at once.
bool PrintDrawing(oDrawing* drawing);
// Prints a plain text in the font, split at every carriage return and line
// feed; the file name is part of the caption. True when all pages were
// printed; a cancelled run to a PDF file removes the file.
bool PrintText(const QString& fileName, const QString& text, const QFont& font);
