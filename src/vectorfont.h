// The built-in stroke font: two program-wide glyph tables, three font-wide
// values, the reader of the stroke encoding and the layout that turns a text
// into strokes for a drawing device.
//
// A glyph is a short pen program on an integer grid ("glyph units", 36 from
// the baseline to the cap line). Each step is two bytes bx, by:
//   x = bx & 127, y = (by & 127) - VectorFontBaseline,
//   bit 7 of bx / by:  0/0 move, 1/0 line, 1/1 arc, 0/1 tangent step.
// The tables are filled once before main() and only read afterwards, so any
// thread may look characters up without a lock.
#pragma once

#include <QHash>
#include <QPointF>
#include <QString>
#include <QVector>

// Spacing record of one glyph: space before, width, space after (glyph units).
struct tGlyphSpacing
{
  tGlyphSpacing() = default;
  tGlyphSpacing(qint8 before, qint8 width, qint8 after)
    : m_Before(before), m_Width(width), m_After(after) {}

  qint8 m_Before = 0;
  qint8 m_Width = 0;
  qint8 m_After = 0;
};

extern QHash<ushort, tGlyphSpacing> VectorFontSpacing;
extern QHash<ushort, QVector<quint8>> VectorFontStrokes;

extern int VectorFontCapHeight;   // 36: glyph units from baseline to cap line
extern int VectorFontGapPercent;  // 10: per cent of the size taken off the spaces
extern int VectorFontBaseline;    // 20: stored y of the baseline

// Fills both tables and sets the three values. Runs once before main(); a
// second call leaves the tables as they are.
void InitVectorFontGlyphs();

// The character that the font draws for c: c itself when the font has an
// entry for it, else U+FFFD.
ushort VectorFontChar(ushort c);

// The spacing record of the character drawn for c (never inserts).
tGlyphSpacing VectorFontGlyphSpacing(ushort c);

// Step kinds handed on by the reader.
enum eVectorFontStep
{
  VFS_END = 0,
  VFS_MOVE = 128,
  VFS_LINE = 192,
  VFS_ARC = 193,
  VFS_TANGENT = 194,
};

// Reads the steps of one glyph (the character drawn for c) from the start.
class cVectorFontGlyphReader
{
public:
  explicit cVectorFontGlyphReader(ushort c);

  // Next step: returns its kind and sets x, y (glyph units, y above the
  // baseline); returns VFS_END, again and again, once the glyph is over.
  int Next(int& x, int& y);

  ushort Char() const { return m_Char; }
  int StepCount() const { return m_Bytes ? m_Bytes->size() / 2 : 0; }

private:
  ushort m_Char;
  const QVector<quint8>* m_Bytes = nullptr;
  int m_Pos = 0;
};

// The circle of an arc step from p, leaving p in direction d, to q.
struct tVectorFontArc
{
  bool valid = false;   // false: no circle (d is zero or q lies on p's line)
  QPointF centre;
  double radius = 0;
  bool ccw = true;      // counter-clockwise from p to q
  QPointF endDirection; // tangent at q in the direction of travel
  double sweep = 0;     // swept angle in degrees, 0 < sweep < 360
};

tVectorFontArc VectorFontArcGeometry(QPointF p, QPointF d, QPointF q);

// Receiver of the strokes of a drawn text (the screen, printer and plot
// devices implement it). Coordinates are drawing units, y upwards.
class iVectorFontSink
{
public:
  virtual ~iVectorFontSink() = default;
  virtual void VectorLine(QPointF from, QPointF to) = 0;
  virtual void VectorArc(QPointF from, QPointF to, QPointF centre, double radius, bool ccw) = 0;
};

struct tVectorTextStyle
{
  double size = 36;            // text size S (baseline to the top of a capital)
  double width = 0;            // stroke width W
  double spacingFactor = 1.0;  // 1.2 for small texts down to 1.0 for large ones
  double lineDistance = 0;     // baseline to baseline; 0: 1.5 times the size
};

// Pen advance and the place of the glyph's x = 0 for one character.
struct tVectorGlyphPlace
{
  double before = 0;   // from the pen position to the glyph's x = 0
  double width = 0;    // the glyph's width, scaled
  double after = 0;    // from the glyph's right edge to the next pen position
  double Advance() const { return before + width + after; }
};

// Layout of one character (first / last: its position in the line).
tVectorGlyphPlace VectorFontPlace(ushort c, const tVectorTextStyle& style, bool first, bool last);

// Width of a text: the widest of its lines.
double VectorTextWidth(const QString& text, const tVectorTextStyle& style);

// Draws a text with its first baseline at origin; lines go downwards. This
// is the plain reading of the glyph encoding; the drawing devices and every
// text measurement of the program use the integer text layout of
// vectortext.h (cVectorTextLayout, TextWidthCached, AnyPlotDevice::Text).
void DrawVectorText(const QString& text, QPointF origin, const tVectorTextStyle& style,
                    iVectorFontSink& sink);
