#include "print.h"

#include "cstools.h"
#include "messagerecorder.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "qtprint.h"
#include "restoresettings.h"
#include "settings.h"
#include "status.h"
#include "support/drawingtext.h"
#include "support/testenv.h"
#include "talvorc.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPdfWriter>
#include <QRegularExpression>

#include <cmath>
#include <cstring>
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

// ---- print runs ----

namespace
{
// A small board: a wire on the top layer across 40 by 30 mm.
QString SmallBoardText()
{
  return QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n<talvo version=\"9.5.1\">\n"
      "<drawing>\n<layers>\n"
      "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"16\" name=\"Bottom\" color=\"1\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"17\" name=\"Pads\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"20\" name=\"Dimension\" color=\"15\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "</layers>\n<board>\n<plain>\n"
      "<wire x1=\"0\" y1=\"0\" x2=\"40\" y2=\"30\" width=\"0.5\" layer=\"1\"/>\n"
      "<wire x1=\"0\" y1=\"30\" x2=\"40\" y2=\"0\" width=\"0.2\" layer=\"20\"/>\n"
      "</plain>\n<libraries>\n</libraries>\n<elements>\n</elements>\n<signals>\n</signals>\n</board>\n</drawing>\n"
      "</talvo>\n");
}

// A schematic of the given number of sheets, each with one line.
QString SchematicText(int sheets)
{
  QString text = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n<talvo version=\"9.5.1\">\n"
      "<drawing>\n<layers>\n"
      "<layer number=\"91\" name=\"Nets\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"94\" name=\"Symbols\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "</layers>\n<schematic>\n<libraries>\n</libraries>\n<attributes>\n</attributes>\n<variantdefs>\n</variantdefs>\n"
      "<classes>\n<class number=\"0\" name=\"default\" width=\"0\" drill=\"0\"/>\n</classes>\n<parts>\n</parts>\n"
      "<sheets>\n");
  for (int i = 1; i <= sheets; ++i)
    text += QStringLiteral("<sheet>\n<plain>\n<wire x1=\"0\" y1=\"0\" x2=\"%1\" y2=\"20\" width=\"0.254\" layer=\"94\"/>\n"
                           "</plain>\n<instances>\n</instances>\n<busses>\n</busses>\n<nets>\n</nets>\n</sheet>\n")
                .arg(10 * i);
  text += QStringLiteral("</sheets>\n</schematic>\n</drawing>\n</talvo>\n");
  return text;
}

// What a written PDF file tells of its pages.
struct tPdfInfo
{
  int pages = -1;                  // the /Count of the page tree
  QList<QSizeF> mediaBoxes;        // points, one per page
};

tPdfInfo ReadPdfInfo(const QString& path)
{
  tPdfInfo info;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return info;
  // The document information holds texts in UTF-16: read past their zero
  // bytes.
  const QByteArray bytes = file.readAll();
  const QString text = QString::fromLatin1(bytes.constData(), bytes.size());
  const QRegularExpressionMatch count = QRegularExpression(QStringLiteral("/Count\\s+(\\d+)")).match(text);
  if (count.hasMatch())
    info.pages = count.captured(1).toInt();
  QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s*\\]"));
  for (auto it = box.globalMatch(text); it.hasNext();)
  {
    const QRegularExpressionMatch m = it.next();
    info.mediaBoxes.append(QSizeF(m.captured(3).toDouble() - m.captured(1).toDouble(),
                                  m.captured(4).toDouble() - m.captured(2).toDouble()));
  }
  return info;
}

// A current main window whose status line asks to stop after a number of
// status texts.
class tStoppingStatusWindow : public cStatusSink
{
 public:
  explicit tStoppingStatusWindow(int allowed) : allowed(allowed), m_previous(GetStatusSink()) { SetStatusSink(this); }
  ~tStoppingStatusWindow() override { SetStatusSink(m_previous); }
  bool HasCurrentMainWindow() override { return true; }
  bool SetStatusText(const QString& text) override
  {
    texts << text;
    return int(texts.size()) <= allowed;
  }

  int allowed;
  QStringList texts;

 private:
  cStatusSink* m_previous;
};

class PrintRunTest : public PrintSetupTest
{
 protected:
  PrintRunTest() : folder(TalvoTest::NewTempDir(QStringLiteral("print")))
  {
    cPrintSetup& setup = ResetPrintSetup();
    setup.printer.SetPaperId(0);  // A4
    setup.printer.SetOrientation(QPageLayout::Portrait);
    setup.borderLeft = setup.borderTop = setup.borderRight = setup.borderBottom = 0;
    setup.caption = true;
    setup.scaleFactor = 1;
    setup.printArea = 0;
    setup.firstSheet = 1;
    setup.lastSheet = 1;
  }

  std::unique_ptr<oDrawing> Load(const QString& text, const QString& name)
  {
    TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(text, QDir(folder).filePath(name));
    EXPECT_TRUE(loaded.drawing) << loaded.report.toStdString();
    if (loaded.drawing)
      loaded.drawing->RefreshLayerParameters();
    return std::move(loaded.drawing);
  }

  // The files of the folder other than the expected output.
  QStringList Leftovers(const QString& output) const
  {
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.removeAll(QFileInfo(output).fileName());
    names.removeAll(QStringLiteral("board.brd"));
    names.removeAll(QStringLiteral("plan.sch"));
    return names;
  }

  QString folder;
};
}  // namespace

TEST_F(PrintRunTest, BoardPrintsToAPdfFileOfThePaperSize)
{
  struct tCase
  {
    const char* what;
    int paperId;
    bool landscape;
    double widthPoints, heightPoints;
  };
  const tCase cases[] = {
      {"A4 portrait", 0, false, 595.3, 841.9},
      {"A4 landscape", 0, true, 841.9, 595.3},
      {"A3 portrait", 8, false, 841.9, 1190.6},
  };
  std::unique_ptr<oDrawing> drawing = Load(SmallBoardText(), QStringLiteral("board.brd"));
  ASSERT_TRUE(drawing);
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    cPrintSetup& setup = EnsurePrintSetup();
    ASSERT_EQ(FindPaperById(c.paperId) != nullptr, true);
    setup.printer.SetPaperId(c.paperId);
    setup.printer.SetOrientation(c.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QString output = QDir(folder).filePath(QStringLiteral("board.PDF"));
    setup.printer.SetOutputFileName(output);
    const tLayerAttributeTable before = drawing->EditParameters().LayerAttributes();

    EXPECT_TRUE(PrintDrawing(drawing.get()));
    const tPdfInfo info = ReadPdfInfo(output);
    EXPECT_EQ(info.pages, 1);
    ASSERT_EQ(info.mediaBoxes.size(), 1);
    EXPECT_NEAR(info.mediaBoxes.at(0).width(), c.widthPoints, 1.0);
    EXPECT_NEAR(info.mediaBoxes.at(0).height(), c.heightPoints, 1.0);
    EXPECT_EQ(setup.printer.GetOutputFileName(), output) << "the setup keeps its own output name";
    EXPECT_EQ(Leftovers(output), QStringList()) << "no temporary file stays behind";
    const tLayerAttributeTable& after = drawing->EditParameters().LayerAttributes();
    EXPECT_EQ(std::memcmp(before.flags, after.flags, sizeof before.flags), 0);
    EXPECT_EQ(std::memcmp(before.fillStyles, after.fillStyles, sizeof before.fillStyles), 0);
  }
  EXPECT_EQ(messages.texts, QStringList());
}

TEST_F(PrintRunTest, ScaledBoardTakesTheTilesOfTheLayout)
{
  std::unique_ptr<oDrawing> drawing = Load(SmallBoardText(), QStringLiteral("board.brd"));
  ASSERT_TRUE(drawing);
  cPrintSetup& setup = EnsurePrintSetup();
  // 40 by 30 mm at 12 times: 480 by 360 mm, three A4 pages across and two
  // down.
  setup.scaleFactor = 12;
  const QString output = QDir(folder).filePath(QStringLiteral("tiles.pdf"));
  setup.printer.SetOutputFileName(output);
  const std::unique_ptr<cPrintTarget> pdf = CreatePdfPrinter(setup.printer);
  tPageLayout layout;
  layout.Compute(drawing->GetContent(), setup, &pdf->Description(), QString());
  ASSERT_EQ(layout.pagesAcross, 3);
  ASSERT_EQ(layout.pagesDown, 2);
  // An older file of the name is replaced.
  ASSERT_TRUE(TalvoTest::WriteFile(output, "older"));
  EXPECT_TRUE(PrintDrawing(drawing.get()));
  const tPdfInfo info = ReadPdfInfo(output);
  EXPECT_EQ(info.pages, 6);
  EXPECT_EQ(info.mediaBoxes.size(), 6);
}

TEST_F(PrintRunTest, SchematicPrintsTheSheetRange)
{
  std::unique_ptr<oDrawing> drawing = Load(SchematicText(3), QStringLiteral("plan.sch"));
  ASSERT_TRUE(drawing);
  struct tCase
  {
    int first, last;
    bool all;
    int pages;
  };
  const tCase cases[] = {{1, 1, false, 1}, {1, 2, false, 2}, {2, 999, false, 2}, {1, 1, true, 1}, {1, 999, true, 3}};
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(QStringLiteral("%1-%2 all %3").arg(c.first).arg(c.last).arg(c.all).toStdString());
    cPrintSetup& setup = EnsurePrintSetup();
    setup.firstSheet = c.first;
    setup.lastSheet = c.last;
    setup.allSheets = c.all;
    const QString output = QDir(folder).filePath(QStringLiteral("plan.pdf"));
    setup.printer.SetOutputFileName(output);
    EXPECT_TRUE(PrintDrawing(drawing.get()));
    EXPECT_EQ(ReadPdfInfo(output).pages, c.pages);
  }
}

// modinsts.sch: two main sheets; FILTER and SENSE have one sheet each;
// FILTER is reached through M1, M2 - F1, M3 and S9 - F1, SENSE through M2
// and S9: six instance paths.
TEST_F(PrintRunTest, HierarchyPrintsModuleSheetsOncePerInstancePath)
{
  std::unique_ptr<oDrawing> drawing = TalvoTest::LoadDataDrawing(QStringLiteral("schematic/modinsts.sch"));
  ASSERT_TRUE(drawing);
  struct tCase
  {
    bool all, hierarchy;
    int previewSheet;
    const char* previewModule;
    int pages;
  };
  const tCase cases[] = {
      {true, false, 0, "", 4},        // main 1-2, FILTER 1, SENSE 1
      {true, true, 0, "", 8},         // main 1-2, then one sheet per path
      {false, false, 1, "FILTER", 1}, // the module's own sheet
      {false, true, 1, "FILTER", 4},  // once per path ending in FILTER
      {false, true, 1, "SENSE", 2},   // M2 and S9
      {false, true, 1, "", 2},        // a main sheet: no hierarchy mode
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(QStringLiteral("all %1 hierarchy %2 module %3")
                     .arg(c.all)
                     .arg(c.hierarchy)
                     .arg(QLatin1String(c.previewModule))
                     .toStdString());
    cPrintSetup& setup = EnsurePrintSetup();
    setup.firstSheet = 1;
    setup.lastSheet = 999;
    setup.allSheets = c.all;
    setup.hierarchy = c.hierarchy;
    setup.previewSheet = c.previewSheet;
    setup.previewModule = QLatin1String(c.previewModule);
    const QString output = QDir(folder).filePath(QStringLiteral("modinsts.pdf"));
    setup.printer.SetOutputFileName(output);
    EXPECT_TRUE(PrintDrawing(drawing.get()));
    EXPECT_EQ(ReadPdfInfo(output).pages, c.pages);
  }
}

TEST_F(PrintRunTest, StopRequestCancelsAndLeavesNoFile)
{
  std::unique_ptr<oDrawing> drawing = Load(SmallBoardText(), QStringLiteral("board.brd"));
  ASSERT_TRUE(drawing);
  cPrintSetup& setup = EnsurePrintSetup();
  const QString output = QDir(folder).filePath(QStringLiteral("stopped.pdf"));
  setup.printer.SetOutputFileName(output);
  const tLayerAttributeTable before = drawing->EditParameters().LayerAttributes();
  for (int allowed : {1, 2, 3})
  {
    SCOPED_TRACE(allowed);
    messages.texts.clear();
    tStoppingStatusWindow window(allowed);
    EXPECT_FALSE(PrintDrawing(drawing.get()));
    EXPECT_FALSE(QFileInfo::exists(output));
    EXPECT_EQ(Leftovers(output), QStringList());
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Can't write output file '%1'").arg(output)});
    EXPECT_EQ(window.texts.last(), "canceled");
  }
  const tLayerAttributeTable& after = drawing->EditParameters().LayerAttributes();
  EXPECT_EQ(std::memcmp(before.flags, after.flags, sizeof before.flags), 0);
}

// A current main window whose status line asks for a second run of each
// kind while a run is active (as a user event processed there could).
class tReenteringStatusWindow : public cStatusSink
{
 public:
  explicit tReenteringStatusWindow(oDrawing* drawing) : drawing(drawing), m_previous(GetStatusSink())
  {
    SetStatusSink(this);
  }
  ~tReenteringStatusWindow() override { SetStatusSink(m_previous); }
  bool HasCurrentMainWindow() override { return true; }
  bool SetStatusText(const QString& text) override
  {
    if (text == QLatin1String("...") && !m_asked)
    {
      m_asked = true;
      results << PrintDrawing(drawing);
      results << PrintText(QStringLiteral("x.txt"), QStringLiteral("x"), QFont());
    }
    return true;
  }

  oDrawing* drawing;
  QList<bool> results;

 private:
  cStatusSink* m_previous;
  bool m_asked = false;
};

TEST_F(PrintRunTest, SecondRunOfAKindWaitsForTheFirst)
{
  std::unique_ptr<oDrawing> drawing = Load(SmallBoardText(), QStringLiteral("board.brd"));
  ASSERT_TRUE(drawing);
  cPrintSetup& setup = EnsurePrintSetup();
  const QString output = QDir(folder).filePath(QStringLiteral("first.pdf"));
  setup.printer.SetOutputFileName(output);
  {
    tReenteringStatusWindow window(drawing.get());
    EXPECT_TRUE(PrintDrawing(drawing.get()));
    // During the drawing run a second drawing run is refused; a text run
    // may start (it prints to the same output name, which the drawing run
    // then replaces).
    ASSERT_EQ(window.results.size(), 2);
    EXPECT_FALSE(window.results.at(0));
    EXPECT_TRUE(window.results.at(1));
  }
  EXPECT_EQ(ReadPdfInfo(output).pages, 1);
  {
    tReenteringStatusWindow window(drawing.get());
    EXPECT_TRUE(PrintText(QStringLiteral("notes.txt"), QStringLiteral("text"), QFont()));
    ASSERT_EQ(window.results.size(), 2);
    EXPECT_TRUE(window.results.at(0));
    EXPECT_FALSE(window.results.at(1));
  }
  // Both kinds start again once their runs are over.
  EXPECT_TRUE(PrintDrawing(drawing.get()));
  EXPECT_TRUE(PrintText(QStringLiteral("notes.txt"), QStringLiteral("text"), QFont()));
}

// A printing system whose printer writes PDF pages to the output file it is
// given, remembering the name.
class tFilePrintingSystem : public tStandInPrintingSystem
{
 public:
  tFilePrintingSystem() : tStandInPrintingSystem(0) {}
  std::unique_ptr<cPrintTarget> OpenPrinter(const cPrinter& printer) override
  {
    openedNames << printer.GetOutputFileName();
    return std::make_unique<tTarget>(printer);
  }

  QStringList openedNames;

 private:
  class tTarget : public cPrintTarget
  {
   public:
    explicit tTarget(const cPrinter& printer) : m_description(printer), m_writer(printer.GetOutputFileName())
    {
      m_description.SetResolution(300);
      m_writer.setResolution(300);
      m_writer.setPageLayout(printer.GetPageLayout());
      m_writer.setPageMargins(QMarginsF());
    }
    QPagedPaintDevice* PaintDevice() override { return &m_writer; }
    const cPrinter& Description() const override { return m_description; }
    bool IsPdf() const override { return false; }
    void SetDocumentInfo(const QString&, const QString&) override {}
    bool NewPage() override { return m_writer.newPage(); }
    void Abort() override {}

   private:
    cPrinter m_description;
    QPdfWriter m_writer;
  };
};

TEST_F(PrintRunTest, OtherOutputFilesGoThroughTheSystemPrinterAndATemporaryName)
{
  std::unique_ptr<oDrawing> drawing = Load(SmallBoardText(), QStringLiteral("board.brd"));
  ASSERT_TRUE(drawing);
  tFilePrintingSystem system;
  cPrintSetup& setup = EnsurePrintSetup();
  const QString output = QDir(folder).filePath(QStringLiteral("board.prn"));
  setup.printer.SetOutputFileName(output);
  EXPECT_TRUE(PrintDrawing(drawing.get()));
  EXPECT_EQ(system.openedNames,
            QStringList{output + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid())});
  EXPECT_EQ(ReadPdfInfo(output).pages, 1);
  EXPECT_EQ(Leftovers(output), QStringList());
  EXPECT_EQ(setup.printer.GetOutputFileName(), output);

  // A PDF name never reaches the system's printer.
  system.openedNames.clear();
  setup.printer.SetOutputFileName(QDir(folder).filePath(QStringLiteral("board.pdf")));
  EXPECT_TRUE(PrintDrawing(drawing.get()));
  EXPECT_EQ(system.openedNames, QStringList());
}

TEST_F(PrintRunTest, FailedWriteKeepsTheOldFile)
{
  std::unique_ptr<oDrawing> drawing = Load(SmallBoardText(), QStringLiteral("board.brd"));
  ASSERT_TRUE(drawing);
  cPrintSetup& setup = EnsurePrintSetup();
  // A folder that does not exist: the painter cannot begin.
  const QString missing = QDir(folder).filePath(QStringLiteral("missing/board.pdf"));
  setup.printer.SetOutputFileName(missing);
  EXPECT_FALSE(PrintDrawing(drawing.get()));
  EXPECT_FALSE(QFileInfo::exists(missing));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(missing).path()));

  // A stopped run keeps an older file of the name as it was.
  const QString older = QDir(folder).filePath(QStringLiteral("older.pdf"));
  ASSERT_TRUE(TalvoTest::WriteFile(older, "older"));
  setup.printer.SetOutputFileName(older);
  {
    tStoppingStatusWindow window(2);
    EXPECT_FALSE(PrintDrawing(drawing.get()));
  }
  EXPECT_EQ(TalvoTest::ReadFile(older), "older");
  ASSERT_TRUE(QFile::remove(older));

  // An output name held by a folder cannot be replaced: the temporary file
  // goes and the folder stays.
  const QString blocked = QDir(folder).filePath(QStringLiteral("blocked.pdf"));
  ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("blocked.pdf")));
  ASSERT_TRUE(TalvoTest::WriteFile(QDir(blocked).filePath(QStringLiteral("keep.txt")), "kept"));
  messages.texts.clear();
  setup.printer.SetOutputFileName(blocked);
  EXPECT_FALSE(PrintDrawing(drawing.get()));
  EXPECT_TRUE(QFileInfo(blocked).isDir());
  EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Can't write output file '%1'").arg(blocked)});
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList());
}

TEST_F(PrintRunTest, TextPrintsItsLinesOnAsManyPagesAsNeeded)
{
  cPrintSetup& setup = EnsurePrintSetup();
  const QString output = QDir(folder).filePath(QStringLiteral("notes.pdf"));
  setup.printer.SetOutputFileName(output);
  const QFont font(QStringLiteral("Courier"), 11);
  EXPECT_TRUE(PrintText(QStringLiteral("notes.txt"), QStringLiteral("one\r\ntwo\n\nthree"), font));
  tPdfInfo info = ReadPdfInfo(output);
  EXPECT_EQ(info.pages, 1);
  ASSERT_EQ(info.mediaBoxes.size(), 1);
  EXPECT_NEAR(info.mediaBoxes.at(0).width(), 595.3, 1.0);

  // 11 points are about 0.15 inch: 400 lines do not fit on one A4 page.
  QStringList lines;
  for (int i = 0; i < 400; ++i)
    lines << QStringLiteral("line %1").arg(i);
  EXPECT_TRUE(PrintText(QStringLiteral("long.txt"), lines.join(QLatin1Char('\n')), font));
  info = ReadPdfInfo(output);
  EXPECT_GE(info.pages, 4);
  EXPECT_LE(info.pages, 10);

  tStoppingStatusWindow window(1);
  EXPECT_FALSE(PrintText(QStringLiteral("long.txt"), lines.join(QLatin1Char('\n')), font));
  EXPECT_FALSE(QFileInfo::exists(output)) << "a cancelled PDF is not left half written";
}
