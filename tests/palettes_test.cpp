// The palettes: loading and saving their settings keys, the derived
// highlight colours, monochrome and layer colours, the fill patterns and
// the layer swatches.
#include "palettes.h"

#include "optionvalues.h"
#include "restore.h"
#include "restoresettings.h"
#include "talvorc.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <array>

using namespace TalvoTest;

namespace
{
// Keeps the palette store and the highlight options and puts them back at
// the end of each test.
class PalettesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    for (int kind = 0; kind < PaletteKindCount; ++kind)
      for (int i = 0; i < PaletteEntryCount; ++i)
        m_saved[kind][i] = GetPaletteEntry(kind, i);
  }
  void TearDown() override
  {
    for (int kind = 0; kind < PaletteKindCount; ++kind)
      for (int i = 0; i < PaletteEntryCount; ++i)
        SetPaletteEntry(kind, i, m_saved[kind][i]);
  }

  tRestoreOnExit<bool> m_highContrast{g_HighContrast, false};
  tRestoreOnExit<int> m_hue{g_HueValue, -175};
  tRestoreOnExit<int> m_highlight{g_HighlightValue, 128};
  tRestoreOnExit<bool> m_changed{g_PalettesChanged, false};

private:
  QRgb m_saved[PaletteKindCount][PaletteEntryCount] = {};
};

QString Key(int kind, int entry) { return QStringLiteral("Palette.%1.%2").arg(kind).arg(entry); }

std::string Hex(QRgb value) { return QString::number(value, 16).toUpper().toStdString(); }

// ---------------------------------------------------------------- loading

TEST_F(PalettesTest, EmptySettingsGiveTheBuiltInColoursWithAlphaForTransparentOnes)
{
  cTalvoRc store;
  LoadPalettes(store);
  // Loading stores nothing for missing keys.
  EXPECT_TRUE(store.GetKeys("Palette.").isEmpty());

  EXPECT_EQ(Hex(GetPaletteEntry(0, 0)), "FF000000");
  EXPECT_EQ(Hex(GetPaletteEntry(0, 1)), "CC0696D7");
  EXPECT_EQ(Hex(GetPaletteEntry(0, 50)), "64666666");
  EXPECT_EQ(Hex(GetPaletteEntry(1, 0)), "FFFFFFFF");
  EXPECT_EQ(Hex(GetPaletteEntry(1, 51)), "48C0C0C0");
  EXPECT_EQ(Hex(GetPaletteEntry(2, 0)), "FFF6F4D2");
  EXPECT_EQ(Hex(GetPaletteEntry(2, 63)), "C89526DE");
  // The two transparent built-in colours of the black background.
  EXPECT_EQ(Hex(GetPaletteEntry(0, 56)), "B4646464");
  EXPECT_EQ(Hex(GetPaletteEntry(0, 57)), "B4C8C8C8");
  for (int kind = 0; kind < PaletteKindCount; ++kind)
    for (int i = 0; i < PaletteColourCount; ++i)
    {
      SCOPED_TRACE(QStringLiteral("kind %1 entry %2").arg(kind).arg(i).toStdString());
      EXPECT_EQ(GetPaletteEntry(kind, i) & 0xFFFFFFu, DefaultPaletteEntry(kind, i) & 0xFFFFFFu);
      EXPECT_NE(qAlpha(GetPaletteEntry(kind, i + 64)), 0);
    }
}

TEST_F(PalettesTest, WhiteBackgroundIsNeverTakenFromTheSettings)
{
  cTalvoRc store;
  store.SetString(Key(1, 0), "0xFF123456");
  store.SetString(Key(0, 0), "0xFF202020");
  store.SetString(Key(2, 0), "0x00303030");
  LoadPalettes(store);
  EXPECT_EQ(Hex(GetPaletteEntry(1, 0)), "FFFFFFFF");
  EXPECT_EQ(Hex(GetPaletteEntry(0, 0)), "FF202020");
  // The background is always opaque.
  EXPECT_EQ(Hex(GetPaletteEntry(2, 0)), "FF303030");
}

TEST_F(PalettesTest, PlainRgbValuesBecomeTranslucentAndOneAlphaValueKeepsThePaletteAsWritten)
{
  cTalvoRc store;
  for (int i = 0; i < PaletteColourCount; ++i)
  {
    store.SetString(Key(0, i), QStringLiteral("0x%1").arg(0x102030 + i, 6, 16, QLatin1Char('0')));
    store.SetString(Key(2, i), QStringLiteral("0x%1").arg(0x102030 + i, 6, 16, QLatin1Char('0')));
  }
  store.SetString(Key(2, 17), "0x80FF0000");
  LoadPalettes(store);

  EXPECT_EQ(qAlpha(GetPaletteEntry(0, 0)), 255);
  for (int i = 1; i < PaletteEntryCount; ++i)
  {
    SCOPED_TRACE(i);
    if (i < PaletteColourCount)
    {
      EXPECT_EQ(GetPaletteEntry(0, i) & 0xFFFFFFu, 0x102030u + i);
      EXPECT_EQ(qAlpha(GetPaletteEntry(0, i)), i == 50 ? 100 : 180);
    }
    else
      EXPECT_NE(qAlpha(GetPaletteEntry(0, i)), 0);
  }
  // Entry 50 only, not its highlight form, gets alpha 100.
  EXPECT_NE(qAlpha(GetPaletteEntry(0, 114)), 100);

  // The palette with one alpha value keeps every value as it was written.
  EXPECT_EQ(Hex(GetPaletteEntry(2, 17)), "80FF0000");
  EXPECT_EQ(Hex(GetPaletteEntry(2, 5)), "102035");
  EXPECT_EQ(Hex(GetPaletteEntry(2, 0)), "FF102030");
}

TEST_F(PalettesTest, ValueTextsAreReadAsHexadecimalNumbers)
{
  const struct
  {
    const char* text;
    QRgb expected;
  } cases[] = {
    {"0xCC112233", 0xCC112233u},
    {"cc112233", 0xCC112233u},  // without prefix
    {"0XFF00ff00", 0xFF00FF00u},
    {" 0xAA000001 ", 0xAA000001u},
    {"blue", 0u},               // not a number: transparent black
    {"0x1FF000000", 0u},        // beyond 32 bits
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.text);
    cTalvoRc store;
    store.SetString(Key(1, 3), c.text);
    store.SetString(Key(1, 4), "0xCC000000"); // the palette has alpha: values stay as read
    LoadPalettes(store);
    EXPECT_EQ(Hex(GetPaletteEntry(1, 3)), Hex(c.expected));
  }

  // In a palette without alpha a value that is no number becomes
  // translucent black.
  cTalvoRc store;
  store.SetString(Key(0, 9), "#00FF00");
  LoadPalettes(store);
  EXPECT_EQ(Hex(GetPaletteEntry(0, 9)), "B4000000");
}

// ---------------------------------------------------------------- saving

TEST_F(PalettesTest, SavingWritesEveryEntryOfEveryPaletteAndReadsBackTheSame)
{
  cTalvoRc store;
  LoadPalettes(store);
  SetPaletteEntry(0, 7, 0x00000123u);
  SetPaletteEntry(2, 70, 0xFFABCDEFu);
  SavePalettes(store);

  EXPECT_TRUE(g_PalettesChanged);
  const QStringList keys = store.GetKeys("Palette.");
  EXPECT_EQ(keys.size(), 384);
  for (int kind = 0; kind < PaletteKindCount; ++kind)
    for (int i = 0; i < PaletteEntryCount; ++i)
      EXPECT_TRUE(store.Contains(Key(kind, i))) << Key(kind, i).toStdString();
  EXPECT_EQ(store.GetString(Key(0, 0)).toStdString(), "0xFF000000");
  EXPECT_EQ(store.GetString(Key(0, 7)).toStdString(), "0x000123");
  EXPECT_EQ(store.GetString(Key(1, 1)).toStdString(), "0xCC0696D7");
  EXPECT_EQ(store.GetString(Key(2, 70)).toStdString(), "0xFFABCDEF");

  // Reading the saved keys gives the same colours.
  std::array<QRgb, 3 * 64> before{};
  for (int kind = 0; kind < PaletteKindCount; ++kind)
    for (int i = 0; i < PaletteColourCount; ++i)
      before[kind * 64 + i] = GetPaletteEntry(kind, i);
  for (int kind = 0; kind < PaletteKindCount; ++kind)
    for (int i = 0; i < PaletteEntryCount; ++i)
      SetPaletteEntry(kind, i, 0);
  LoadPalettes(store);
  for (int kind = 0; kind < PaletteKindCount; ++kind)
    for (int i = 0; i < PaletteColourCount; ++i)
      EXPECT_EQ(Hex(GetPaletteEntry(kind, i)), Hex(before[kind * 64 + i])) << kind << " " << i;
}

TEST_F(PalettesTest, UpdatePaletteColorsDerivesTheHighlightEntriesAndSavesToTheSettings)
{
  auto keep = tRestoreSettingsOnExit::WithPrefix("Palette.");
  SetPaletteEntry(0, 12, 0xCCFF0000u);
  SetPaletteEntry(0, 12 + 64, 0);
  g_HighlightValue = 100;
  UpdatePaletteColors();
  EXPECT_EQ(Hex(GetPaletteEntry(0, 76)), Hex(HighlightColor(QColor::fromRgba(0xCCFF0000u), 0).rgba()));
  EXPECT_TRUE(g_PalettesChanged);
  EXPECT_EQ(cTalvoRc::Instance().GetString(Key(0, 12)).toStdString(), "0xCCFF0000");
  EXPECT_EQ(cTalvoRc::Instance().GetString(Key(0, 76)).toStdString(),
            "0x" + Hex(GetPaletteEntry(0, 76)));
}

// ---------------------------------------------------------------- highlight colours

TEST_F(PalettesTest, HighlightTurnsTheHueSaturatesAndMakesOpaque)
{
  g_HighlightValue = 100; // lighter(100) leaves the colour as it is
  const QColor red = QColor::fromRgba(0xCCFF0000u);
  const QColor h = HighlightColor(red, 0);
  EXPECT_EQ(h.hsvHue(), 10);
  EXPECT_EQ(h.hsvSaturation(), 255);
  EXPECT_EQ(h.value(), 255);
  EXPECT_EQ(h.alpha(), 255);

  // Hue 355 turns past 360 to 5; a half-saturated dark colour becomes fully
  // saturated and keeps its value.
  const QColor pinkish = QColor::fromHsv(355, 128, 100, 0xB4);
  const QColor p = HighlightColor(pinkish, 2);
  EXPECT_EQ(p.hsvHue(), 5);
  EXPECT_EQ(p.hsvSaturation(), 255);
  EXPECT_EQ(p.value(), 100);

  // The kind does not change the result.
  EXPECT_EQ(HighlightColor(pinkish, 0).rgba(), p.rgba());
  EXPECT_EQ(HighlightColor(pinkish, 1).rgba(), p.rgba());
}

TEST_F(PalettesTest, HighlightIsLightenedByTheHighlightValue)
{
  g_HighlightValue = 150;
  const QColor dark = QColor::fromHsv(200, 200, 100, 0xCC);
  const QColor h = HighlightColor(dark, 0);
  EXPECT_EQ(h.hsvHue(), 210);
  EXPECT_EQ(h.value(), 150);
  EXPECT_EQ(h.alpha(), 255);
}

TEST_F(PalettesTest, HighContrastTurnsTheHueByTheHueValueAtFullValueWithoutLightening)
{
  g_HighContrast = true;
  g_HighlightValue = 150;
  const struct
  {
    int hue;
    int hueValue;
    int expectedHue;
  } cases[] = {
    {0, -175, 185},  // negative: plus 360
    {300, 100, 40},  // above 360: less 360
    {100, 20, 120},
    {260, 100, 0},   // exactly 360
    {0, -500, 220},  // more than one turn
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.hue);
    g_HueValue = c.hueValue;
    const QColor h = HighlightColor(QColor::fromHsv(c.hue, 180, 90, 0xCC), 0);
    EXPECT_TRUE(h.isValid());
    EXPECT_EQ(h.hsvHue(), c.expectedHue);
    EXPECT_EQ(h.hsvSaturation(), 255);
    EXPECT_EQ(h.value(), 255);
    EXPECT_EQ(h.alpha(), 255);
  }
}

TEST_F(PalettesTest, GreyStaysGrey)
{
  g_HighlightValue = 128;
  const QColor grey = QColor::fromRgba(0xB4646464u);
  const QColor h = HighlightColor(grey, 0);
  EXPECT_EQ(h.rgba(), grey.lighter(128).rgba());
  EXPECT_EQ(h.red(), h.green());
  EXPECT_EQ(h.green(), h.blue());
  EXPECT_GT(h.red(), 0x64);
  EXPECT_EQ(h.alpha(), 0xB4);

  // Saturation 15 counts as grey; it is only lightened.
  const QColor nearlyGrey = QColor::fromHsv(120, 15, 100, 0xCC);
  EXPECT_EQ(HighlightColor(nearlyGrey, 0).rgba(), nearlyGrey.lighter(128).rgba());

  // With high contrast a grey colour is returned as it is.
  g_HighContrast = true;
  EXPECT_EQ(HighlightColor(grey, 0).rgba(), grey.rgba());
}

TEST_F(PalettesTest, PaletteColorTakesTheHighlightHalfOnlyWhenHighlightingIsOn)
{
  SetPaletteEntry(1, 4, 0xCC010203u);
  SetPaletteEntry(1, 68, 0xFF040506u);
  EXPECT_EQ(Hex(PaletteColor(1, 4, false).rgba()), "CC010203");
  EXPECT_EQ(Hex(PaletteColor(1, 4, true).rgba()), "FF040506");
  g_HighlightValue = 0;
  EXPECT_EQ(Hex(PaletteColor(1, 4, true).rgba()), "CC010203");
  // Indices outside 0-63 name no colour.
  EXPECT_EQ(PaletteColor(1, 64, false).rgba(), 0u);
  EXPECT_EQ(PaletteColor(1, -1, false).rgba(), 0u);
}

// ---------------------------------------------------------------- device colours

TEST_F(PalettesTest, MonochromeColoursAreBlackOrWhite)
{
  const struct
  {
    int kind;
    int index;
    QRgb expected;
  } cases[] = {
    {0, 0, 0xFF000000u}, {0, 1, 0xFFFFFFFFu}, {0, 63, 0xFFFFFFFFu},
    {1, 0, 0xFFFFFFFFu}, {1, 1, 0xFF000000u}, {2, 0, 0xFFFFFFFFu}, {2, 30, 0xFF000000u},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.index);
    EXPECT_EQ(Hex(MonochromeColor(c.kind, c.index).rgba()), Hex(c.expected));
    EXPECT_EQ(Hex(DevicePaletteColor(c.index, c.kind, true, true).rgba()), Hex(c.expected));
  }
  SetPaletteEntry(2, 30, 0xCC102030u);
  EXPECT_EQ(Hex(DevicePaletteColor(30, 2, false, false).rgba()), "CC102030");
}

TEST_F(PalettesTest, LayerColoursOfADisplayDevice)
{
  SetPaletteEntry(0, 0, 0xFF000000u);
  SetPaletteEntry(1, 0, 0xFFFFFFFFu);
  SetPaletteEntry(2, 0, 0xFF202040u); // a dark coloured background
  SetPaletteEntry(1, 4, 0xCC112233u);
  SetPaletteEntry(1, 68, 0xFF445566u);
  const struct
  {
    int layer;
    int fill;
    int kind;
    bool monochrome;
    bool highlight;
    bool printer;
    QRgb expected;
  } cases[] = {
    // Layer 0 contrasts with the background.
    {0, 0, 0, false, false, false, 0xFFFFFFFFu},
    {0, 0, 1, false, false, false, 0xFF000000u},
    {0, 0, 2, false, false, false, 0xFFFFFFFFu},
    {0, 1, 1, false, false, false, 0x7F000000u},
    {0, 1, 0, true, false, true, 0x7FFFFFFFu},
    // Other layers: the palette colour with its alpha on screen ...
    {1, 0, 1, false, false, false, 0xCC112233u},
    {1, 0, 1, false, true, false, 0xFF445566u},
    {1, 0, 1, true, false, false, 0xFF000000u},
    // ... opaque on a printer, black on a monochrome printer.
    {1, 0, 1, false, false, true, 0xFF112233u},
    {1, 0, 0, true, false, true, 0xFF000000u},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "layer " << c.layer << " kind " << c.kind << " mono " << c.monochrome
                                    << " printer " << c.printer);
    EXPECT_EQ(Hex(DisplayLayerColor(c.layer, 4, c.fill, c.kind, c.monochrome, c.highlight, c.printer).rgba()),
              Hex(c.expected));
  }
}

TEST_F(PalettesTest, IndicatorColourFollowsTheIndicatorOption)
{
  tRestoreOnExit<uint8_t> indicator(g_PaletteOptions[2].Indicator, uint8_t(33));
  SetPaletteEntry(2, 33, 0xC8ABCDEFu);
  SetPaletteEntry(2, 33 + 64, 0xFF000001u);
  EXPECT_EQ(Hex(IndicatorPaletteColor(2).rgba()), "C8ABCDEF");
}

// ---------------------------------------------------------------- fill patterns

bool Painted(const QImage& image, int x, int y) { return image.pixel(x, y) == QColor(Qt::black).rgb(); }

TEST_F(PalettesTest, PatternBitmapsFollowTheirRowBytesLowestBitLeftmost)
{
  for (int pattern = 0; pattern < FillPatternCount; ++pattern)
  {
    const uint8_t* rows = FillPatternRows(pattern);
    const QImage low = MakeFillPatternBitmap(pattern).toImage();
    const QImage high = MakeFillPatternBitmap(pattern, true).toImage();
    ASSERT_EQ(low.size(), QSize(8, 8));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
      {
        SCOPED_TRACE(testing::Message() << "pattern " << pattern << " at " << x << "," << y);
        EXPECT_EQ(Painted(low, x, y), ((rows[y] >> x) & 1) != 0);
        EXPECT_EQ(Painted(high, x, y), ((rows[y] >> (7 - x)) & 1) != 0);
      }
  }
}

TEST_F(PalettesTest, PatternsDrawTheirShapes)
{
  // A few patterns checked by their geometry rather than by their bytes.
  const QImage none = MakeFillPatternBitmap(0).toImage();
  const QImage solid = MakeFillPatternBitmap(1).toImage();
  const QImage falling = MakeFillPatternBitmap(3).toImage();
  const QImage rising = MakeFillPatternBitmap(6).toImage();
  const QImage checker = MakeFillPatternBitmap(9).toImage();
  const QImage stripes = MakeFillPatternBitmap(2).toImage();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
    {
      EXPECT_FALSE(Painted(none, x, y));
      EXPECT_TRUE(Painted(solid, x, y));
      EXPECT_EQ(Painted(falling, x, y), x == 7 - y);
      EXPECT_EQ(Painted(rising, x, y), x == y);
      EXPECT_EQ(Painted(checker, x, y), (x + y) % 2 == 0);
      EXPECT_EQ(Painted(stripes, x, y), y % 4 < 2);
    }
  // Out of range numbers give the empty pattern.
  EXPECT_EQ(FillPatternRows(16), FillPatternRows(0));
  EXPECT_EQ(FillPatternRows(-1), FillPatternRows(0));
}

TEST_F(PalettesTest, ScaledPatternBitmapsEnlargeEveryPixel)
{
  const QImage scaled = MakeFillPatternBitmap(6, false, 8).toImage();
  ASSERT_EQ(scaled.size(), QSize(64, 64));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(Painted(scaled, x, y), x / 8 == y / 8) << x << "," << y;
  EXPECT_EQ(MakeFillPatternBitmap(6, false, 0).size(), QSize(8, 8));
}

TEST_F(PalettesTest, PatternBrushesPaintSetPixelsInTheColourAndLeaveTheRest)
{
  EXPECT_EQ(MakeFillPatternBrush(Qt::red, 0).style(), Qt::NoBrush);
  EXPECT_EQ(MakeFillPatternBrush(Qt::red, 1).style(), Qt::SolidPattern);
  EXPECT_EQ(MakeFillPatternBrush(Qt::red, 5).style(), Qt::TexturePattern);

  for (int pattern : {0, 1, 3, 9, 11})
  {
    SCOPED_TRACE(pattern);
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      painter.fillRect(QRect(0, 0, 16, 16), MakeFillPatternBrush(QColor(Qt::red), pattern));
    }
    const uint8_t* rows = FillPatternRows(pattern);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
      {
        const bool set = (rows[y % 8] >> (x % 8)) & 1;
        ASSERT_EQ(image.pixel(x, y), set ? QColor(Qt::red).rgb() : QColor(Qt::white).rgb()) << x << "," << y;
      }
  }
}

// ---------------------------------------------------------------- swatches

TEST_F(PalettesTest, SwatchShowsTheLayerLookFramedOnTheBackground)
{
  SetPaletteEntry(0, 0, 0xFF000000u);
  SetPaletteEntry(0, 4, 0xFFC90D0Cu);
  SetPaletteEntry(0, 68, 0xFF00FF00u); // never used: swatches show no highlight
  const QRgb colour = 0xFFC90D0Cu;
  const QRgb background = 0xFF000000u;

  const QImage empty = CreateLayerSwatchPixmap(16, 4, 0, 0).toImage();
  ASSERT_EQ(empty.size(), QSize(16, 16));
  for (int i = 0; i < 16; ++i)
  {
    // The frame covers the outermost rows and columns.
    EXPECT_EQ(Hex(empty.pixel(i, 0)), Hex(colour));
    EXPECT_EQ(Hex(empty.pixel(i, 15)), Hex(colour));
    EXPECT_EQ(Hex(empty.pixel(0, i)), Hex(colour));
    EXPECT_EQ(Hex(empty.pixel(15, i)), Hex(colour));
  }
  EXPECT_EQ(Hex(empty.pixel(7, 7)), Hex(background));

  const QImage checker = CreateLayerSwatchPixmap(16, 4, 0, 9).toImage();
  for (int y = 1; y < 15; ++y)
    for (int x = 1; x < 15; ++x)
      ASSERT_EQ(Hex(checker.pixel(x, y)), Hex((x + y) % 2 == 0 ? colour : background)) << x << "," << y;

  EXPECT_TRUE(CreateLayerSwatchPixmap(0, 4, 0, 1).isNull());
}

TEST_F(PalettesTest, TranslucentSwatchColoursBlendWithTheBackground)
{
  SetPaletteEntry(1, 0, 0xFFFFFFFFu);
  SetPaletteEntry(1, 9, 0x80000000u); // half-transparent black
  const QImage image = CreateLayerSwatchPixmap(8, 9, 1, 1).toImage();
  // The inside and the last row and column (frame only) are black blended
  // once over the white background, never over unset pixels.
  for (int y = 1; y < 8; ++y)
    for (int x = 1; x < 8; ++x)
    {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      const QRgb pixel = image.pixel(x, y);
      EXPECT_NEAR(qRed(pixel), 127, 2);
      EXPECT_EQ(qRed(pixel), qGreen(pixel));
      EXPECT_EQ(qRed(pixel), qBlue(pixel));
    }
}
}  // namespace
