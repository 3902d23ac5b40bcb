// Texts drawn as strokes of a vector font: the layout of a text (spacing,
// stroke width and glyph scaling for a size and a ratio), the legacy stroke
// font, overline markup ("!" toggles an overline), and the process-wide text
// width function that measures texts for every part of the program.
//
// AnyPlotDevice::Text (defined in vectortext.cpp) lays out, aligns, turns and
// strokes a text through the device's WideLine and Arc.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <memory>

class QFontMetrics;
class cLegacyStrokeFont;

// Point codes of the stroke reader.
enum eTextStrokeCode
{
  TSC_END = 0,
  TSC_LEGACY_TURN = 64,  // legacy font: the point becomes current, setting the direction
  TSC_MOVE = 128,
  TSC_LINE = 192,
  TSC_ARC = 193,
  TSC_TURN = 194,  // move, keeping the move's direction
};

// The character the built-in font draws for c: c itself when the font has a
// spacing record for it, else U+FFFD.
ushort FindGlyph(ushort c);

// One text being measured or drawn, at a size (drawing units) and a stroke
// ratio (per cent of the size).
class cVectorTextLayout
{
public:
  cVectorTextLayout(int32_t size, uint8_t ratio, bool legacyFont, const QString& text);
  ~cVectorTextLayout();
  cVectorTextLayout(const cVectorTextLayout&) = delete;
  cVectorTextLayout& operator=(const cVectorTextLayout&) = delete;

  // Space before, drawn width and space after of one character (drawing
  // units); answers their sum. Without a previous (next) character the space
  // before (after) is half the stroke width.
  int32_t GlyphSpacing(ushort c, bool hasPrevious, bool hasNext, int32_t& before, int32_t& width,
                       int32_t& after) const;
  // The width of a piece of one line; the flags tell whether characters
  // stand before and after the piece.
  int32_t StringWidth(const QString& piece, bool hasPrevious, bool hasNext) const;
  // The width of the widest line of the text.
  int32_t TextWidth(const QString& text) const;

  // Steps to the next character of the text: 0 when one is current, -1 at
  // the end.
  int NextChar();
  ushort CurrentChar() const { return m_CurrentChar; }
  int CurrentIndex() const { return m_CharIndex; }
  // Spacing of the current character within its line.
  void CurrentGlyphSpacing(int32_t& before, int32_t& width, int32_t& after) const;
  // The next stroke point of the current character (drawing units, y above
  // the baseline); answers its code, or TSC_END when there is none.
  int NextStrokePoint(int32_t& x, int32_t& y);

  int32_t Width() const { return m_Width; }
  int32_t Size() const { return m_Size; }
  int32_t StrokeWidth() const { return m_StrokeWidth; }
  int32_t Gap() const { return m_Gap; }
  double AdvanceUnit() const { return m_AdvanceUnit; }
  double GlyphUnit() const { return m_GlyphUnit; }
  bool IsLegacy() const { return m_Legacy != nullptr; }
  const QString& Text() const { return m_Text; }

private:
  int32_t m_StrokePosition = -1;
  int32_t m_Width = 0;
  int32_t m_Size = 0;
  int32_t m_StrokeWidth = 0;
  int32_t m_Gap = 0;
  int32_t m_CharIndex = -1;
  ushort m_CurrentChar = 0;
  double m_AdvanceUnit = 0;
  double m_GlyphUnit = 0;
  std::unique_ptr<cLegacyStrokeFont> m_Legacy;
  QString m_Text;
};

// ---- Legacy stroke font ----

// The program's own legacy font data in the CHR stroke-font form.
QByteArray LegacyStrokeFontData();
// Reads a font in the CHR stroke-font form and makes it the legacy font;
// false (and the font left as it was) when the data is unusable. Without an
// argument, the program's own data.
bool LoadLegacyStrokeFont(const QByteArray& data);
bool LoadLegacyStrokeFont();
// The code the legacy font draws for a character.
int LegacyFontCode(ushort c);

// ---- Overline markup ----

struct tOverlineText
{
  bool hasOverline = false;
  bool endsOutsideOverline = true;
  // Alternately plain and overlined, starting plain on every line; a line
  // break is an entry holding just a line feed.
  QStringList segments;
  QString plainText;
  QString source;
};

tOverlineText ParseOverlineText(const QString& text);
// For each overlined segment its start and end x within its line; a line
// break adds the pair (-1, 0).
QVector<int32_t> OverlineRanges(const tOverlineText& parsed, const cVectorTextLayout& layout);
QVector<int32_t> OverlineRangesForFont(const tOverlineText& parsed, const QFontMetrics& metrics);
// The overline's height above the baseline.
int32_t OverlineHeight(const cVectorTextLayout& layout);
int32_t OverlineHeightForFont(const QFontMetrics& metrics);

// ---- Text width ----

// The width of a text in drawing units, kept in a process-wide cache per
// text, font, size and ratio. Font kinds: 0 vector, 1 proportional, 2 fixed
// (the system fonts are measured with the vector font when the program runs
// the CAM processor without windows, or has no graphical application).
int32_t TextWidthCached(const QString& text, int32_t size, int ratio, int fontKind, bool legacyFont);
// How many widths the cache holds.
int TextWidthCacheSize();
