#include "palettes.h"

#include "optionvalues.h"
#include "talvorc.h"

#include <QImage>
#include <QPainter>
#include <QPen>

bool g_PalettesChanged = false;

namespace
{
// Colours 0-63 of the three palettes as they come with the program.
const QRgb DefaultPalettes[PaletteKindCount][PaletteColourCount] = {
  {
    // black background
    0xFF000000, 0xCC0696D7, 0xCC3DDC97, 0xCC32C8C8, 0xCCC90D0C, 0xCCFFBA08, 0xCCC8C832, 0xCCC8C8C8,
    0xB4282828, 0xB40000FF, 0xB400FF00, 0xB400FFFF, 0xCCFF0000, 0xCCFF00FF, 0xCCFFCD07, 0xCCAFD134,
    0xCCFFE74C, 0xCC91D178, 0xCCFFDDA1, 0xCC5FAD56, 0xCC00BFB2, 0xCC65DEF1, 0xCCC55EA3, 0xCCF56416,
    0xCCEEC643, 0xCC5E897C, 0xCC6F45B4, 0xCC516363, 0xCCD6A2AD, 0xCCEF476F, 0xCCD4DCFF, 0xCCAFD134,
    0xC8996699, 0xC8CC9999, 0xC8CC6666, 0xC8660033, 0xC8663366, 0xC8996666, 0xC8336699, 0xC8339999,
    0xC8CC99CC, 0xC8FFCCCC, 0xC8FF9999, 0xC8990033, 0xC8996699, 0xC8CC9999, 0xC86699CC, 0xC866CCCC,
    0xC8FBAF5D, 0xC8AFD134, 0x64666666, 0xCCC8C8C8, 0xC87E7E7E, 0xC8969696, 0xC8969696, 0xC8969696,
    0x00646464, 0x00C8C8C8, 0xC8E3E3E3, 0xC8D62525, 0xC839D437, 0xC8E6E600, 0xC82C7BCE, 0xC89526DE,
  },
  {
    // white background
    0xFFFFFFFF, 0xCC0696D7, 0xCC0DAB76, 0xB432C8C8, 0xCCC90D0C, 0xCCFFBA08, 0xBBC8C832, 0xBB808080,
    0xB4282828, 0xCC8252C2, 0xB400FF00, 0xB400FFFF, 0xB4FF0000, 0xB4FF00FF, 0xCCFFCD07, 0xCCAFD134,
    0xCCFFE74C, 0xCC91D178, 0xCCFFDDA1, 0xCC5FAD56, 0xCC00BFB2, 0xCC65DEF1, 0xCCC55EA3, 0xCCF56416,
    0xCCEEC643, 0xCC5E897C, 0xCC6F45B4, 0xCC516363, 0xCCD6A2AD, 0xCCEF476F, 0xCCD4DCFF, 0xCCAFD134,
    0xC8996699, 0xC8CC9999, 0xC8CC6666, 0xC8660033, 0xC8663366, 0xC8996666, 0xC8336699, 0xC8339999,
    0xC8CC99CC, 0xC8FFCCCC, 0xC8FF9999, 0xC8990033, 0xC8996699, 0xC8CC9999, 0xC86699CC, 0xC866CCCC,
    0xC8FBAF5D, 0xCC282828, 0xB4B4B4B4, 0x48C0C0C0, 0xC87E7E7E, 0xC8969696, 0xC8969696, 0xC8969696,
    0xC8FDC689, 0xC8D9FF3D, 0xC8E3E3E3, 0xC8D62525, 0xC839D437, 0xC8E6E600, 0xC82C7BCE, 0xC89526DE,
  },
  {
    // coloured background
    0xFFF6F4D2, 0xCC0696D7, 0xCC0DAB76, 0xB432C8C8, 0xCCC90D0C, 0xCCFFBA08, 0xBBC8C832, 0xBB808080,
    0xB4282828, 0xCC8252C2, 0xB400FF00, 0xB400FFFF, 0xB4FF0000, 0xB4FF00FF, 0xCCFFCD07, 0xCCAFD134,
    0xCCFFE74C, 0xCC91D178, 0xCCFFDDA1, 0xCC5FAD56, 0xCC00BFB2, 0xCC65DEF1, 0xCCC55EA3, 0xCCF56416,
    0xCCEEC643, 0xCC5E897C, 0xCC6F45B4, 0xCC516363, 0xCCD6A2AD, 0xCCEF476F, 0xCCD4DCFF, 0xCCAFD134,
    0xC8996699, 0xC8CC9999, 0xC8CC6666, 0xC8660033, 0xC8663366, 0xC8996666, 0xC8336699, 0xC8339999,
    0xC8CC99CC, 0xC8FFCCCC, 0xC8FF9999, 0xC8990033, 0xC8996699, 0xC8CC9999, 0xC86699CC, 0xC866CCCC,
    0xC8FBAF5D, 0xC8AFD134, 0x32666666, 0xCCC8C8C8, 0xC87E7E7E, 0xC8969696, 0xC8969696, 0xC8969696,
    0xC8FDC689, 0xC8D9FF3D, 0xC8E3E3E3, 0xC8D62525, 0xC839D437, 0xC8E6E600, 0xC82C7BCE, 0xC89526DE,
  },
};

const uint8_t FillPatterns[FillPatternCount][8] = {
  {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // none
  {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, // solid
  {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
  {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
  {0x1C, 0x0E, 0x07, 0x83, 0xC1, 0xE0, 0x70, 0x38},
  {0x38, 0x70, 0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C},
  {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
  {0xFF, 0x11, 0x11, 0x11, 0xFF, 0x11, 0x11, 0x11},
  {0x18, 0x24, 0x42, 0x81, 0x81, 0x42, 0x24, 0x18},
  {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},
  {0x01, 0x00, 0x10, 0x00, 0x01, 0x00, 0x10, 0x00},
  {0x11, 0x00, 0x44, 0x00, 0x11, 0x00, 0x44, 0x00},
  {0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00},
  {0x55, 0x00, 0x55, 0x00, 0x55, 0x00, 0x55, 0x00},
  {0x00, 0x55, 0x00, 0x55, 0x00, 0x55, 0x00, 0x55},
  {0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA},
};

bool ValidKind(int kind) { return kind >= 0 && kind < PaletteKindCount; }
bool ValidEntry(int entry) { return entry >= 0 && entry < PaletteEntryCount; }

QRgb HighlightRgba(QRgb value, int kind) { return HighlightColor(QColor::fromRgba(value), kind).rgba(); }

// The palette store: made on first use with the built-in colours and their
// highlight forms, kept for the whole run.
struct tPaletteStore
{
  QRgb entries[PaletteKindCount][PaletteEntryCount];

  tPaletteStore()
  {
    for (int kind = 0; kind < PaletteKindCount; ++kind)
      for (int i = 0; i < PaletteColourCount; ++i)
      {
        entries[kind][i] = DefaultPalettes[kind][i];
        entries[kind][i + PaletteHighlightOffset] = HighlightRgba(DefaultPalettes[kind][i], kind);
      }
  }
};

tPaletteStore& Store()
{
  static tPaletteStore* store = new tPaletteStore;
  return *store;
}

QString PaletteKey(int kind, int entry)
{
  return QStringLiteral("Palette.%1.%2").arg(kind).arg(entry);
}

// A hexadecimal colour value of the settings, "0x" optional; 0 when the text
// is not a 32-bit hexadecimal number.
QRgb ParsePaletteValue(const QString& text)
{
  QString digits = text.trimmed();
  if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
    digits = digits.mid(2);
  bool ok = false;
  const uint value = digits.toUInt(&ok, 16);
  return ok ? value : 0u;
}

QString FormatPaletteValue(QRgb value)
{
  return QStringLiteral("0x") + QStringLiteral("%1").arg(value, 6, 16, QLatin1Char('0')).toUpper();
}
}  // namespace

QRgb DefaultPaletteEntry(int kind, int entry)
{
  if (!ValidKind(kind) || entry < 0 || entry >= PaletteColourCount)
    return 0;
  return DefaultPalettes[kind][entry];
}

QRgb GetPaletteEntry(int kind, int entry)
{
  if (!ValidKind(kind) || !ValidEntry(entry))
    return 0;
  return Store().entries[kind][entry];
}

void SetPaletteEntry(int kind, int entry, QRgb value)
{
  if (ValidKind(kind) && ValidEntry(entry))
    Store().entries[kind][entry] = value;
}

void LoadPalettes(cTalvoRc& store)
{
  tPaletteStore& palettes = Store();
  for (int kind = 0; kind < PaletteKindCount; ++kind)
  {
    QRgb* entries = palettes.entries[kind];
    bool hasAlpha = false;
    for (int i = 0; i < PaletteColourCount; ++i)
    {
      const QString text = store.GetString(PaletteKey(kind, i), QString());
      // The white background stays white whatever the settings say.
      if (!text.isEmpty() && !(kind == 1 && i == 0))
      {
        entries[i] = ParsePaletteValue(text);
        if (entries[i] & 0xFF000000u)
          hasAlpha = true;
      }
      else
        entries[i] = DefaultPalettes[kind][i];
    }
    for (int i = 0; i < PaletteColourCount; ++i)
      entries[i + PaletteHighlightOffset] = HighlightRgba(entries[i], kind);
    // Settings of plain RGB values: make the colours translucent.
    if (!hasAlpha)
      for (int i = 1; i < PaletteEntryCount; ++i)
        if (qAlpha(entries[i]) == 0)
          entries[i] = (entries[i] & 0x00FFFFFFu) | (i == 50 ? 0x64000000u : 0xB4000000u);
    entries[0] |= 0xFF000000u;
  }
}

void LoadPalettes()
{
  LoadPalettes(cTalvoRc::Instance());
}

void SavePalettes(cTalvoRc& store)
{
  g_PalettesChanged = true;
  const tPaletteStore& palettes = Store();
  for (int kind = 0; kind < PaletteKindCount; ++kind)
    for (int i = 0; i < PaletteEntryCount; ++i)
      store.SetString(PaletteKey(kind, i), FormatPaletteValue(palettes.entries[kind][i]));
}

void SavePalettes()
{
  SavePalettes(cTalvoRc::Instance());
}

void UpdatePaletteColors()
{
  tPaletteStore& palettes = Store();
  for (int kind = 0; kind < PaletteKindCount; ++kind)
    for (int i = 0; i < PaletteColourCount; ++i)
      palettes.entries[kind][i + PaletteHighlightOffset] = HighlightRgba(palettes.entries[kind][i], kind);
  SavePalettes();
}

QColor HighlightColor(const QColor& colour, int /*kind*/)
{
  int hue = 0;
  int saturation = 0;
  int value = 0;
  colour.getHsv(&hue, &saturation, &value);
  QColor result = colour;
  // Grey stays grey.
  if (saturation > 15)
  {
    if (g_HighContrast)
    {
      hue += g_HueValue;
      value = 255;
    }
    else
      hue += 10;
    hue %= 360;
    if (hue < 0)
      hue += 360;
    result.setHsv(hue, 255, value, 255);
  }
  if (!g_HighContrast)
    result = result.lighter(g_HighlightValue);
  return result;
}

QColor PaletteColor(int kind, int index, bool highlight)
{
  if (index < 0 || index >= PaletteColourCount)
    return QColor::fromRgba(0);
  const int entry = highlight && g_HighlightValue >= 1 ? index + PaletteHighlightOffset : index;
  return QColor::fromRgba(GetPaletteEntry(kind, entry));
}

QColor MonochromeColor(int kind, int index)
{
  const bool background = index == 0;
  const bool blackBackground = kind == 0;
  return QColor(background == blackBackground ? Qt::black : Qt::white);
}

QColor DevicePaletteColor(int index, int kind, bool monochrome, bool highlight)
{
  return monochrome ? MonochromeColor(kind, index) : PaletteColor(kind, index, highlight);
}

QColor DisplayLayerColor(int layer, int colourIndex, int fillPattern, int kind, bool monochrome, bool highlight,
                         bool printer)
{
  QColor colour = DevicePaletteColor(colourIndex, kind, monochrome, highlight);
  if (layer == 0)
  {
    const QRgb background = GetPaletteEntry(kind, 0);
    const bool dark = 11 * qRed(background) + 16 * qGreen(background) + 5 * qBlue(background) < 4096;
    colour = QColor(dark ? Qt::white : Qt::black);
    if (fillPattern == 1)
      colour.setAlpha(127);
  }
  else if (printer)
  {
    if (monochrome)
      colour = QColor(Qt::black);
    else
      colour.setAlpha(255);
  }
  return colour;
}

QColor IndicatorPaletteColor(int kind)
{
  if (!ValidKind(kind))
    return QColor::fromRgba(0);
  return PaletteColor(kind, g_PaletteOptions[kind].Indicator, false);
}

const uint8_t* FillPatternRows(int pattern)
{
  if (pattern < 0 || pattern >= FillPatternCount)
    return FillPatterns[0];
  return FillPatterns[pattern];
}

QBitmap MakeFillPatternBitmap(int pattern, bool highBitFirst, int scale)
{
  if (scale < 1)
    scale = 1;
  const uint8_t* rows = FillPatternRows(pattern);
  const int side = 8 * scale;
  QImage image(side, side, QImage::Format_MonoLSB);
  image.setColorCount(2);
  image.setColor(0, QColor(Qt::white).rgb()); // clear
  image.setColor(1, QColor(Qt::black).rgb()); // painted
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
    {
      const int column = x / scale;
      const int bit = highBitFirst ? 7 - column : column;
      image.setPixel(x, y, (rows[y / scale] >> bit) & 1u);
    }
  return QBitmap::fromImage(image);
}

QBrush MakeFillPatternBrush(const QColor& colour, int pattern, bool highBitFirst, int scale)
{
  if (pattern <= 0 || pattern >= FillPatternCount)
    return QBrush(colour, Qt::NoBrush);
  if (pattern == 1)
    return QBrush(colour, Qt::SolidPattern);
  return QBrush(colour, MakeFillPatternBitmap(pattern, highBitFirst, scale));
}

QPixmap CreateLayerSwatchPixmap(int size, int colourIndex, int kind, int pattern)
{
  if (size < 1)
    return QPixmap();
  QImage image(size, size, QImage::Format_RGB32);
  // The whole image gets the background first, so that the translucent frame
  // blends with it and never with unset pixels.
  image.fill(QColor::fromRgba(GetPaletteEntry(kind, 0)));
  const QColor colour = PaletteColor(kind, colourIndex, false);
  {
    QPainter painter(&image);
    painter.setPen(QPen(colour, 1));
    painter.setBrush(MakeFillPatternBrush(colour, pattern));
    painter.drawRect(QRect(0, 0, size - 1, size - 1));
  }
  return QPixmap::fromImage(image);
}
