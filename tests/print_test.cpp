#include "print.h"

#include "cstools.h"
#include "messagerecorder.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "qtprint.h"
#include "restoresettings.h"
#include "talvorc.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <memory>

namespace
{
constexpr int32_t MM = 320000;  // internal units per millimetre

// A printing system with one printer whose paper has the same unprintable
// margin (in points) on every side.
class tStandInPrintingSystem : public cPrintingSystem
{
 public:
  explicit tStandInPrintingSystem(double marginPoints) : margin(marginPoints) { SetPrintingSystem(this); }
  ~tStandInPrintingSystem() override { SetPrintingSystem(nullptr); }
  QString DefaultPrinterName() override { return QStringLiteral("Office"); }
  bool IsValidPrinterName(const QString& name) override
  {
    return name == QLatin1String("Office") || name == QLatin1String("Plotter");
  }
  QPageLayout::Orientation DefaultOrientation() override { return orientation; }
  void MeasurePrinter(cPrinter& printer) override
  {
    printer.SetResolution(600);
    printer.SetUnprintableMargins(QMarginsF(margin, margin, margin, margin));
  }

  double margin;  // points
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// Every test starts from settings without "Printer." keys and leaves them as
// they were.
class PrintSetupTest : public ::testing::Test
{
 protected:
  PrintSetupTest() : m_keep(TalvoTest::tRestoreSettingsOnExit::WithPrefix(QStringLiteral("Printer.")))
  {
    cTalvoRc::Instance().RemoveKeysWithPrefix(QStringLiteral("Printer."));
  }

  static QString Key(const char* key) { return cTalvoRc::Instance().GetString(QString::fromLatin1(key)); }
  static void SetKey(const char* key, const char* value)
  {
    cTalvoRc::Instance().SetString(QString::fromLatin1(key), QString::fromLatin1(value));
  }

  TalvoTest::tMessageRecorder messages{MSG_YES};

 private:
  TalvoTest::tRestoreSettingsOnExit m_keep;
};

// A setup for page-fitting: A4 portrait at 600 dpi, no borders, no caption,
// printing the window area of the given size in millimetres.
void MakeFittingSetup(cPrintSetup& setup, double widthMm, double heightMm)
{
  setup.printer.SetPaperId(0);
  setup.printer.SetOrientation(QPageLayout::Portrait);
  setup.printer.SetResolution(600);
  setup.borderLeft = setup.borderTop = setup.borderRight = setup.borderBottom = 0;
  setup.caption = false;
  setup.rotate = setup.mirror = setup.upsideDown = false;
  setup.scaleFactor = 1;
  setup.calibrateX = setup.calibrateY = 1;
  setup.pageLimit = 0;
  setup.alignHorizontal = setup.alignVertical = 0;
  setup.printArea = 1;
  setup.windowLeft = 0;
  setup.windowBottom = 0;
  setup.windowRight = int32_t(std::lround(widthMm * MM));
  setup.windowTop = int32_t(std::lround(heightMm * MM));
}
}  // namespace

// ---- settings ----

TEST_F(PrintSetupTest, FreshSetupStoresTheDefaultsAndReadsThemBack)
{
  cPrintSetup& setup = ResetPrintSetup();
  EXPECT_EQ(setup.customWidth, 210 * MM);
  EXPECT_EQ(setup.customHeight, 297 * MM);
  EXPECT_EQ(setup.scaleFactor, 1.0);
  EXPECT_TRUE(setup.wrap);
  EXPECT_TRUE(setup.caption);
  EXPECT_FALSE(setup.hierarchy);
  EXPECT_EQ(setup.printer.GetPaperId(), 0);
  EXPECT_TRUE(setup.printer.IsFullPage());
  for (const char* key : {"Printer.Border.Left", "Printer.Border.Bottom", "Printer.Align.Hor", "Printer.PageLimit",
                          "Printer.Rotate", "Printer.Hierarchy"})
    EXPECT_EQ(Key(key), "0") << key;
  EXPECT_EQ(Key("Printer.Wrap"), "1");
  EXPECT_EQ(Key("Printer.Caption"), "1");
  EXPECT_EQ(Key("Printer.ScaleFactor"), "1");
  EXPECT_EQ(Key("Printer.Calibrate.Y"), "1");
  // Read-only and unstored keys stay absent.
  for (const char* key : {"Printer.Custom.Width", "Printer.PaperSize", "Printer.Orientation", "Printer.Name"})
    EXPECT_FALSE(cTalvoRc::Instance().Contains(QString::fromLatin1(key))) << key;
  EXPECT_EQ(&EnsurePrintSetup(), &setup) << "the setup is kept until it is reset";
}

TEST_F(PrintSetupTest, SaveAndLoadGiveBackEveryOwnedValue)
{
  cPrintSetup& setup = ResetPrintSetup();
  setup.borderLeft = 5 * MM;
  setup.borderTop = 12345 * 32 + 31;  // not a multiple of 1/10000 mm: cut toward zero
  setup.borderRight = 7 * MM / 2;
  setup.borderBottom = 1 * MM;
  setup.alignHorizontal = -1;
  setup.alignVertical = 1;
  setup.scaleFactor = 0.125;
  setup.calibrateX = 1.02;
  setup.calibrateY = 0.98;
  setup.pageLimit = 4;
  setup.rotate = setup.upsideDown = setup.mirror = setup.black = setup.solid = setup.hierarchy = true;
  setup.wrap = setup.caption = false;
  setup.printer.SetOrientation(QPageLayout::Landscape);
  ASSERT_TRUE(setup.SetPaperByName(QStringLiteral("A3")));
  setup.Save();

  EXPECT_EQ(Key("Printer.Border.Left"), "50000");
  EXPECT_EQ(Key("Printer.Border.Top"), "12345");
  EXPECT_EQ(Key("Printer.ScaleFactor"), "0.125");
  EXPECT_EQ(Key("Printer.Calibrate.X"), "1.02");
  EXPECT_EQ(Key("Printer.Paper"), "A3");
  EXPECT_EQ(Key("Printer.Orientation"), "1");
  EXPECT_EQ(Key("Printer.Upsidedown"), "1");
  EXPECT_EQ(Key("Printer.Wrap"), "0");

  cPrintSetup& loaded = ResetPrintSetup();
  EXPECT_EQ(loaded.borderLeft, 5 * MM);
  EXPECT_EQ(loaded.borderTop, 12345 * 32);
  EXPECT_EQ(loaded.borderRight, 7 * MM / 2);
  EXPECT_EQ(loaded.borderBottom, 1 * MM);
  EXPECT_EQ(loaded.alignHorizontal, -1);
  EXPECT_EQ(loaded.alignVertical, 1);
  EXPECT_EQ(loaded.scaleFactor, 0.125);
  EXPECT_EQ(loaded.calibrateX, 1.02);
  EXPECT_EQ(loaded.calibrateY, 0.98);
  EXPECT_EQ(loaded.pageLimit, 4);
  EXPECT_TRUE(loaded.rotate && loaded.upsideDown && loaded.mirror && loaded.black && loaded.solid && loaded.hierarchy);
  EXPECT_FALSE(loaded.wrap || loaded.caption);
  EXPECT_EQ(loaded.printer.GetPaperId(), 8);
  EXPECT_EQ(loaded.printer.GetOrientation(), QPageLayout::Landscape);
  EXPECT_TRUE(loaded.printer.IsFullPage());
  EXPECT_FALSE(loaded.allSheets) << "loading clears the all-sheets choice";
}

TEST_F(PrintSetupTest, FlagsAreTrueWhenNotZero)
{
  SetKey("Printer.Mirror", "7");
  SetKey("Printer.Caption", "0");
  cPrintSetup& setup = ResetPrintSetup();
  EXPECT_TRUE(setup.mirror);
  EXPECT_FALSE(setup.caption);
}

TEST_F(PrintSetupTest, PdfOutputIsRememberedByItsKindOnly)
{
  cPrintSetup& setup = ResetPrintSetup();
  setup.printer.SetOutputFileName(QStringLiteral("/tmp/out.PDF"));
  EXPECT_EQ(setup.printer.GetOutputFormat(), PRINT_PDF_FORMAT);
  setup.Save();
  EXPECT_EQ(Key("Printer.Name"), "FILE:.pdf");

  cPrintSetup& next = ResetPrintSetup();
  EXPECT_EQ(next.printer.GetOutputFileName(), ".pdf");
  EXPECT_EQ(next.printer.GetOutputFormat(), PRINT_PDF_FORMAT);
  SetKey("Printer.Name", "");
  next.Save();
  EXPECT_EQ(Key("Printer.Name"), "FILE:.pdf") << "the bare extension is saved the same way";

  // An output file already set is kept.
  next.printer.SetOutputFileName(QStringLiteral("board.pdf"));
  next.Load();
  EXPECT_EQ(next.printer.GetOutputFileName(), "board.pdf");

  // Another output file is stored as it stands; no file: the printer name.
  next.printer.SetOutputFileName(QStringLiteral("/tmp/out.prn"));
  next.Save();
  EXPECT_EQ(Key("Printer.Name"), "/tmp/out.prn");
  next.printer.SetOutputFileName(QString());
  next.printer.SetPrinterName(QStringLiteral("Plotter"));
  next.Save();
  EXPECT_EQ(Key("Printer.Name"), "Plotter");
}

TEST_F(PrintSetupTest, StoredPrinterNameIsCheckedByThePrintingSystem)
{
  tStandInPrintingSystem system(0);
  SetKey("Printer.Name", "Plotter");
  EXPECT_EQ(ResetPrintSetup().printer.GetPrinterName(), "Plotter");
  SetKey("Printer.Name", "Gone");
  EXPECT_EQ(ResetPrintSetup().printer.GetPrinterName(), "Office") << "an unknown printer gives way to the default";
  EXPECT_TRUE(messages.texts.isEmpty()) << "silently";
}

TEST_F(PrintSetupTest, OrientationDefaultsToTheDefaultPrinters)
{
  tStandInPrintingSystem system(0);
  system.orientation = QPageLayout::Landscape;
  EXPECT_EQ(ResetPrintSetup().printer.GetOrientation(), QPageLayout::Landscape);
  SetKey("Printer.Orientation", "0");
  EXPECT_EQ(ResetPrintSetup().printer.GetOrientation(), QPageLayout::Portrait);
}

TEST_F(PrintSetupTest, PaperComesFromTheNameElseFromTheIdentifier)
{
  SetKey("Printer.Paper", "letter");
  EXPECT_EQ(ResetPrintSetup().printer.GetPaperId(), 2);

  SetKey("Printer.Paper", "nonsense");
  cPrintSetup& kept = ResetPrintSetup();
  EXPECT_EQ(kept.printer.GetPaperId(), 0) << "an unknown text leaves the paper as it was";

  SetKey("Printer.Paper", "");
  SetKey("Printer.PaperSize", "3");
  EXPECT_EQ(ResetPrintSetup().printer.GetPaperId(), 3);

  // The custom identifier takes the custom size keys (1/10000 mm).
  SetKey("Printer.PaperSize", "30");
  SetKey("Printer.Custom.Width", "1000000");
  SetKey("Printer.Custom.Height", "1500000");
  cPrintSetup& custom = ResetPrintSetup();
  EXPECT_EQ(custom.customWidth, 100 * MM);
  EXPECT_EQ(custom.printer.GetPaperId(), PAPER_CUSTOM);
  EXPECT_EQ(custom.GetPaperName(), "100x150mm");

  // A custom paper survives a restart through its size text.
  custom.Save();
  EXPECT_EQ(Key("Printer.Paper"), "100x150mm");
  SetKey("Printer.PaperSize", "0");
  EXPECT_EQ(ResetPrintSetup().printer.GetPaperSizeMm(), QSizeF(100, 150));

  // A stored custom size without extent leaves the paper as it was.
  SetKey("Printer.Paper", "");
  SetKey("Printer.PaperSize", "30");
  SetKey("Printer.Custom.Height", "0");
  EXPECT_EQ(ResetPrintSetup().printer.GetPaperId(), 0);
}

// ---- paper names ----

TEST_F(PrintSetupTest, PaperTextsAcceptedAndRefused)
{
  struct tCase
  {
    const char* text;
    bool accepted;
    int id;
    double width;  // mm, for custom sizes
    double height;
  };
  const tCase cases[] = {
      {"a4", true, 0, 210, 297},
      {"COMM10E", true, 25, 0, 0},
      {"B10", true, 16, 0, 0},
      {"210x297MM", true, PAPER_CUSTOM, 210, 297},
      {"  8.5x11in  ", true, PAPER_CUSTOM, 215.9, 279.4},
      {"8.5x11inch", true, PAPER_CUSTOM, 215.9, 279.4},
      {"100.X50.mm", true, PAPER_CUSTOM, 100, 50},
      {"210 x 297mm", false, 0, 0, 0},
      {"-5x10mm", false, 0, 0, 0},
      {"1e2x10mm", false, 0, 0, 0},
      {"10x10cm", false, 0, 0, 0},
      {"0x10mm", false, 0, 0, 0},
      {"Custom", false, 0, 0, 0},
      {"", false, 0, 0, 0},
  };
  cPrintSetup& setup = ResetPrintSetup();
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.text);
    setup.printer.SetPaperId(9);  // A5 before each case
    EXPECT_EQ(setup.SetPaperByName(QString::fromLatin1(c.text)), c.accepted);
    EXPECT_EQ(setup.printer.GetPaperId(), c.accepted ? c.id : 9);
    if (c.accepted && c.width > 0)
    {
      EXPECT_NEAR(setup.printer.GetPaperSizeMm().width(), c.width, 1e-9);
      EXPECT_NEAR(setup.printer.GetPaperSizeMm().height(), c.height, 1e-9);
    }
  }
}

TEST_F(PrintSetupTest, PaperNames)
{
  cPrintSetup& setup = ResetPrintSetup();
  setup.printer.SetPaperId(28);
  EXPECT_EQ(setup.GetPaperName(), "Ledger");
  setup.printer.SetPaperId(40);  // a Qt paper outside the table
  EXPECT_EQ(setup.printer.GetPaperId(), 40);
  EXPECT_EQ(setup.GetPaperName(), "");
  setup.printer.SetCustomPaperSize(QSizeF(210, 297), QPageSize::Millimeter);
  EXPECT_EQ(setup.GetPaperName(), "210x297mm") << "an A4-sized custom paper stays custom";
  setup.printer.SetOrientation(QPageLayout::Landscape);
  EXPECT_EQ(setup.GetPaperName(), "210x297mm") << "the size is named as seen in portrait";
  setup.printer.SetCustomPaperSize(QSizeF(123.4567891, 5), QPageSize::Millimeter);
  EXPECT_EQ(setup.GetPaperName(), "123.457x5mm");

  ASSERT_EQ(PaperTable[PaperTableCount].id, PAPER_CUSTOM);
  EXPECT_STREQ(PaperTable[PaperTableCount].name, "Custom");
  EXPECT_EQ(FindPaperById(PAPER_CUSTOM), nullptr) << "the end row is not part of the list";
}

// ---- print orientation transform ----

TEST_F(PrintSetupTest, OrientationTransform)
{
  struct tCase
  {
    bool rotate, upsideDown, mirror;
    uint16_t word;
    int x, y;  // image of (3, 1)
  };
  const tCase cases[] = {
      {false, false, false, 0, 3, 1},
      {true, false, false, 1024, -1, 3},
      {false, true, false, 2048, -3, -1},
      {true, true, false, 3072, 1, -3},
      {false, false, true, 0x1000, -3, 1},
      {true, false, true, 0x1000 | 3072, -1, -3},  // 270 degrees before mirroring, not 90
      {true, true, true, 0x1000 | 1024, 1, 3},
  };
  cPrintSetup& setup = ResetPrintSetup();
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.rotate << c.upsideDown << c.mirror);
    setup.rotate = c.rotate;
    setup.upsideDown = c.upsideDown;
    setup.mirror = c.mirror;
    const tTransform transform = setup.GetTransform();
    EXPECT_EQ(transform.Rotation().Word(), c.word);
    EXPECT_EQ(transform.TranslationX(), 0);
    EXPECT_EQ(transform.TranslationY(), 0);
    int x = 3;
    int y = 1;
    transform.TransformPoint(x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

// ---- borders ----

TEST_F(PrintSetupTest, PrinterMarginsAreMeasuredToTenthsOfAMillimetre)
{
  struct tCase
  {
    double points;
    int32_t units;
  };
  const tCase cases[] = {
      {0, 0},
      {12, 42 * MM / 10},  // 4.233 mm
      {13, 46 * MM / 10},  // 4.586 mm
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.points);
    tStandInPrintingSystem system(c.points);
    cPrintSetup& setup = ResetPrintSetup();
    int32_t left = -1, top = -1, right = -1, bottom = -1;
    setup.GetMinimumMargins(left, top, right, bottom);
    EXPECT_EQ(left, c.units);
    EXPECT_EQ(top, c.units);
    EXPECT_EQ(right, c.units);
    EXPECT_EQ(bottom, c.units);
    EXPECT_TRUE(setup.printer.IsFullPage()) << "the full-page flag is on again after measuring";
  }
}

TEST_F(PrintSetupTest, ZeroBordersRiseToThePrinterMinimumWithoutAsking)
{
  tStandInPrintingSystem system(12);  // 4.2 mm
  cPrintSetup& setup = ResetPrintSetup();
  EXPECT_TRUE(messages.texts.isEmpty());
  EXPECT_EQ(setup.borderLeft, 42 * MM / 10);
  EXPECT_EQ(setup.borderBottom, 42 * MM / 10);
  EXPECT_EQ(Key("Printer.Border.Left"), "42000");
}

TEST_F(PrintSetupTest, SmallerBordersAskFirst)
{
  tStandInPrintingSystem system(12);  // 4.2 mm
  cPrintSetup& setup = ResetPrintSetup();
  setup.borderLeft = 1 * MM;
  setup.borderTop = 10 * MM;
  setup.borderRight = 0;
  setup.borderBottom = 4 * MM;

  messages.answers = {MSG_NO};
  setup.CheckBorders(false);
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_EQ(messages.texts[0],
            "The selected printer's borders are larger than the current values.\n\nAccept the larger values?");
  EXPECT_EQ(messages.flags[0], MSG_WARNING | MSG_YES | MSG_NO);
  EXPECT_EQ(setup.borderLeft, 1 * MM) << "No keeps the borders";
  EXPECT_EQ(setup.borderRight, 0);
  EXPECT_EQ(Key("Printer.Border.Left"), "42000") << "and writes nothing";

  messages.answers = {MSG_YES};
  setup.CheckBorders(false);
  EXPECT_EQ(messages.texts.size(), 2);
  EXPECT_EQ(setup.borderLeft, 42 * MM / 10);
  EXPECT_EQ(setup.borderTop, 10 * MM);
  EXPECT_EQ(setup.borderRight, 42 * MM / 10);
  EXPECT_EQ(setup.borderBottom, 42 * MM / 10);
  EXPECT_EQ(Key("Printer.Border.Top"), "100000");
}

TEST_F(PrintSetupTest, ChangedOrientationExchangesTheBordersFirst)
{
  tStandInPrintingSystem system(0);
  cPrintSetup& setup = ResetPrintSetup();
  setup.borderLeft = 1 * MM;
  setup.borderTop = 2 * MM;
  setup.borderRight = 3 * MM;
  setup.borderBottom = 4 * MM;
  setup.CheckBorders(true);
  EXPECT_EQ(setup.borderLeft, 2 * MM);
  EXPECT_EQ(setup.borderTop, 1 * MM);
  EXPECT_EQ(setup.borderRight, 4 * MM);
  EXPECT_EQ(setup.borderBottom, 3 * MM);
  EXPECT_EQ(Key("Printer.Border.Right"), "40000");
}

// ---- page layout ----

TEST(PageLayout, FreshLayout)
{
  const tPageLayout layout;
  EXPECT_EQ(layout.pagesAcross, 1);
  EXPECT_EQ(layout.pagesDown, 1);
  EXPECT_EQ(layout.paperWidth, 100);
  EXPECT_EQ(layout.drawingHeight, 100);
  EXPECT_EQ(layout.areaX2, 100);
  EXPECT_EQ(layout.areaY2, 100);
  EXPECT_EQ(layout.finalScale, 0.0);
  EXPECT_EQ(layout.node, nullptr);
}

TEST_F(PrintSetupTest, PagesAcrossAndDown)
{
  // A4 (595 by 842 points) at 600 dpi: 4958 by 7017 pixels.
  struct tCase
  {
    const char* what;
    double width, height;  // mm
    bool landscape;
    double scale;
    int across, down, drawingWidth, drawingHeight;
  };
  const tCase cases[] = {
      {"fits", 200, 100, false, 1, 1, 1, 4724, 2362},
      {"400 mm wide", 400, 100, false, 1, 2, 1, 9449, 2362},
      {"landscape", 400, 100, true, 1, 2, 1, 9449, 2362},
      {"scaled down", 400, 600, false, 0.5, 1, 2, 4724, 7087},
      {"scaled up", 100, 100, false, 3, 2, 2, 7087, 7087},
      {"no area", 0, 0, false, 1, 1, 1, 0, 0},
  };
  cPrintSetup& setup = ResetPrintSetup();
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    MakeFittingSetup(setup, c.width, c.height);
    setup.printer.SetOrientation(c.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    setup.scaleFactor = c.scale;
    tPageLayout layout;
    layout.Compute(nullptr, setup, nullptr, QString());
    EXPECT_EQ(layout.paperWidth, c.landscape ? 7017 : 4958);
    EXPECT_EQ(layout.paperHeight, c.landscape ? 4958 : 7017);
    EXPECT_EQ(layout.pagesAcross, c.across);
    EXPECT_EQ(layout.pagesDown, c.down);
    EXPECT_EQ(layout.drawingWidth, c.drawingWidth);
    EXPECT_EQ(layout.drawingHeight, c.drawingHeight);
    EXPECT_EQ(layout.finalScale, c.scale);
    EXPECT_EQ(layout.captionText, "");
  }
}

TEST_F(PrintSetupTest, BordersCaptionAndCalibrationTakePixels)
{
  cPrintSetup& setup = ResetPrintSetup();
  MakeFittingSetup(setup, 189, 100);
  setup.borderLeft = 10 * MM;   // 236.2 pixels
  setup.borderRight = 10 * MM;
  setup.borderTop = 5 * MM;     // 118.1 pixels
  setup.borderBottom = 5 * MM;
  tPageLayout layout;
  layout.Compute(nullptr, setup, nullptr, QString());
  EXPECT_EQ(layout.borderLeft, 236);
  EXPECT_EQ(layout.borderTop, 118);
  EXPECT_EQ(layout.pagesAcross, 1) << "189 mm fit into the 4486 printable pixels";
  EXPECT_EQ(layout.drawingWidth, 4465);

  // Calibration along the paper's x axis widens the image beyond one page.
  setup.calibrateX = 1.01;
  layout.Compute(nullptr, setup, nullptr, QString());
  EXPECT_EQ(layout.drawingWidth, 4509);
  EXPECT_EQ(layout.pagesAcross, 2);
  // In landscape calibrate x acts on the drawing's vertical direction.
  setup.printer.SetOrientation(QPageLayout::Landscape);
  layout.Compute(nullptr, setup, nullptr, QString());
  EXPECT_EQ(layout.drawingWidth, 4465);
  EXPECT_EQ(layout.drawingHeight, 2386);
  setup.printer.SetOrientation(QPageLayout::Portrait);
  setup.calibrateX = 1;

  // The caption band (5 mm, 118.11 pixels) counts into the height.
  setup.caption = true;
  setup.windowTop = int32_t(int64_t(6710) * 254 * MM / 6000);  // 6710 pixels: fits alone, not with the caption
  layout.Compute(nullptr, setup, nullptr, QString());
  EXPECT_NEAR(layout.captionHeight, 118.11, 0.01);
  EXPECT_EQ(layout.drawingHeight, 6710);
  EXPECT_EQ(layout.pagesDown, 2);
  EXPECT_EQ(layout.captionX, 0);
  EXPECT_EQ(layout.captionY, 2 * (7017 - 236) - 24);
}

TEST_F(PrintSetupTest, AlignmentPlacesTheImageInTheSlack)
{
  struct tCase
  {
    int hor, ver;
    int x, y;
  };
  // Printable 4958 by 7017 pixels, image 4701 by 2362 pixels, caption band
  // ceil(118.11) = 119: slack 257 across (odd) and 7017 - 119 - 2362 = 4536 down.
  const tCase cases[] = {
      {-1, 1, 0, 0},
      {1, -1, 257, 4536},
      {0, 0, 128, 2268},  // the half pixel is dropped
      {5, 5, 128, 2268},
  };
  cPrintSetup& setup = ResetPrintSetup();
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.hor << "," << c.ver);
    MakeFittingSetup(setup, 199, 100);
    setup.caption = true;
    setup.alignHorizontal = c.hor;
    setup.alignVertical = c.ver;
    tPageLayout layout;
    layout.Compute(nullptr, setup, nullptr, QString());
    EXPECT_EQ(layout.alignOffsetX, c.x);
    EXPECT_EQ(layout.alignOffsetY, c.y);
  }
}

TEST_F(PrintSetupTest, PageLimitLowersTheScale)
{
  cPrintSetup& setup = ResetPrintSetup();
  // 400 by 500 mm need 2 by 2 pages at scale 1.
  MakeFittingSetup(setup, 400, 500);
  tPageLayout layout;
  layout.Compute(nullptr, setup, nullptr, QString());
  ASSERT_EQ(layout.pagesAcross * layout.pagesDown, 4);

  setup.pageLimit = 1;
  setup.caption = true;
  layout.Compute(nullptr, setup, nullptr, QString());
  EXPECT_EQ(layout.pagesAcross, 1);
  EXPECT_EQ(layout.pagesDown, 1);
  // The width decides: 400 mm must fit 4958 pixels. The scale ends within
  // 0.0002 below the largest that fits, cut to four decimals.
  const double s = layout.finalScale;
  const double pixelsPerScale = 400.0 / 25.4 * 600;
  EXPECT_LE(layout.drawingWidth, 4958);
  EXPECT_EQ(layout.drawingWidth, RoundToInt(pixelsPerScale * s));
  EXPECT_GT(RoundToInt(pixelsPerScale * (s + 0.0002)), 4958);
  EXPECT_NEAR(s * 10000, std::round(s * 10000), 1e-6) << s;
  EXPECT_TRUE(layout.captionText.contains(QStringLiteral("  f=0.52  "))) << layout.captionText.toStdString();
  setup.caption = false;

  // A limit that is met at once keeps the scale; below 1 there is no limit.
  setup.pageLimit = 4;
  layout.Compute(nullptr, setup, nullptr, QString());
  EXPECT_EQ(layout.finalScale, 1.0);
  setup.pageLimit = -3;
  layout.Compute(nullptr, setup, nullptr, QString());
  EXPECT_EQ(layout.pagesAcross * layout.pagesDown, 4);
  EXPECT_EQ(layout.finalScale, 1.0);
}

TEST_F(PrintSetupTest, PageLimitEndsWhenNothingFits)
{
  // Borders that leave a printable height smaller than the caption band:
  // no scale makes the page count fit.
  cPrintSetup& setup = ResetPrintSetup();
  MakeFittingSetup(setup, 100, 100);
  setup.caption = true;
  setup.borderTop = 148 * MM;
  setup.borderBottom = 148 * MM;
  setup.pageLimit = 1;
  tPageLayout layout;
  layout.Compute(nullptr, setup, nullptr, QString());
  EXPECT_GT(layout.pagesDown, 1);
  EXPECT_GE(layout.finalScale, 0.0);
  EXPECT_LT(layout.finalScale, 0.0001);
}

TEST_F(PrintSetupTest, RotatedAreaAndPrinterWithoutResolution)
{
  cPrintSetup& setup = ResetPrintSetup();
  MakeFittingSetup(setup, 0, 0);
  setup.windowLeft = 10;
  setup.windowBottom = 20;
  setup.windowRight = 110;
  setup.windowTop = 220;
  setup.rotate = true;
  cPrinter blind = setup.printer;
  blind.SetResolution(0);
  tPageLayout layout;
  layout.Compute(nullptr, setup, &blind, QString());
  // Rotated by 90 degrees: x' = -y, y' = x.
  EXPECT_EQ(layout.areaX1, -220);
  EXPECT_EQ(layout.areaX2, -20);
  EXPECT_EQ(layout.areaY1, 10);
  EXPECT_EQ(layout.areaY2, 110);
  EXPECT_EQ(layout.paperWidth, 100) << "no resolution: the rest stays as it was";
  EXPECT_EQ(layout.finalScale, 0.0);
}

TEST_F(PrintSetupTest, ScaleMultipliesThePixelValues)
{
  cPrintSetup& setup = ResetPrintSetup();
  MakeFittingSetup(setup, 400, 100);
  setup.caption = true;
  setup.borderLeft = 10 * MM;
  tPageLayout layout;
  layout.Compute(nullptr, setup, nullptr, QString());
  tPageLayout scaled = layout;
  scaled.Scale(0.1);
  EXPECT_EQ(scaled.paperWidth, 496);
  EXPECT_EQ(scaled.paperHeight, 702);
  EXPECT_EQ(scaled.borderLeft, 24);
  EXPECT_EQ(scaled.drawingWidth, RoundToInt(layout.drawingWidth * 0.1));
  EXPECT_EQ(scaled.alignOffsetY, RoundToInt(layout.alignOffsetY * 0.1));
  EXPECT_EQ(scaled.captionY, RoundToInt(layout.captionY * 0.1));
  EXPECT_DOUBLE_EQ(scaled.captionHeight, layout.captionHeight * 0.1);
  EXPECT_EQ(scaled.pagesAcross, layout.pagesAcross);
  EXPECT_EQ(scaled.areaX2, layout.areaX2);
  EXPECT_EQ(scaled.finalScale, layout.finalScale);
  EXPECT_EQ(scaled.captionText, layout.captionText);
}

TEST_F(PrintSetupTest, CaptionText)
{
  oDrawing drawing;
  drawing.InitNewDrawing(QStringLiteral("amp"), oDrawing::KIND_SCHEMATIC);
  drawing.SetFileName(QStringLiteral("/work/amp.sch"));
  oSchematic* schematic = drawing.GetSchematic();
  ASSERT_TRUE(schematic);
  schematic->Sheets().Insert(new oSheet(schematic));
  oSheet* sheet = schematic->GetSheet(2);
  ASSERT_TRUE(sheet);

  cPrintSetup& setup = ResetPrintSetup();
  MakeFittingSetup(setup, 100, 100);
  setup.caption = true;
  const QString file = QDir::toNativeSeparators(QStringLiteral("/work/amp.sch"));

  struct tCase
  {
    double scale;
    bool mirror;
    const char* prefix;
    QString tail;
  };
  const tCase cases[] = {
      {1, false, "", "  " + file + " (Sheet: 2/2)"},
      {1.004, false, "", "  f=1.00  " + file + " (Sheet: 2/2)"},
      {0.5, true, "AMP - A1: ", "  f=0.50  mirrored  " + file + " (AMP - A1: Sheet: 2/2)"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.scale);
    setup.scaleFactor = c.scale;
    setup.mirror = c.mirror;
    tPageLayout layout;
    layout.Compute(sheet, setup, nullptr, QString::fromLatin1(c.prefix));
    EXPECT_EQ(layout.node, sheet);
    EXPECT_TRUE(layout.captionText.endsWith(c.tail)) << layout.captionText.toStdString();
    EXPECT_FALSE(layout.captionText.startsWith(QLatin1Char(' '))) << "the date and time come first";
  }

  // A board names no object class; without caption there is no text.
  oDrawing board;
  board.InitNewDrawing(QStringLiteral("b"), oDrawing::KIND_BOARD);
  board.SetFileName(QStringLiteral("/work/b.brd"));
  setup.scaleFactor = 1;
  setup.mirror = false;
  tPageLayout layout;
  layout.Compute(board.GetBoard(), setup, nullptr, QString());
  EXPECT_TRUE(layout.captionText.endsWith("  " + QDir::toNativeSeparators(QStringLiteral("/work/b.brd"))))
      << layout.captionText.toStdString();
  setup.caption = false;
  layout.Compute(board.GetBoard(), setup, nullptr, QString());
  EXPECT_EQ(layout.captionText, "");
  EXPECT_EQ(layout.captionHeight, 0.0);
}

TEST(PageLayout, CaptionPointSize)
{
  tPageLayout layout;
  layout.captionHeight = 600 * 0.1968503937007874;
  // 5 mm band: 3.54 mm type, about 10 points, on any device.
  EXPECT_NEAR(layout.CaptionPointSize(600), 10.02, 0.01);
  layout.Scale(0.25);
  EXPECT_NEAR(layout.CaptionPointSize(150), 10.02, 0.01);
}
