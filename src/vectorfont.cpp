#include "vectorfont.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// One glyph of the constant data: its record and where its stroke bytes lie
// in the byte pool.
struct tGlyphData
{
  quint16 code;
  qint8 before;
  qint8 width;
  qint8 after;
  quint32 first;  // index of its first byte in kGlyphBytes
  quint16 bytes;  // number of stroke bytes (two per step)
};

#include "vectorfont_data.inc"

const ushort kLineFeed = 0x000A;
const ushort kReplacement = 0xFFFD;
}  // namespace

// Both tables are constructed (empty) before the filler below runs: they are
// defined first in this translation unit.
QHash<ushort, tGlyphSpacing> VectorFontSpacing;
QHash<ushort, QVector<quint8>> VectorFontStrokes;

int VectorFontCapHeight = 0;
int VectorFontGapPercent = 0;
int VectorFontBaseline = 0;

void InitVectorFontGlyphs()
{
  if (VectorFontSpacing.contains(kReplacement))
    return;
  VectorFontSpacing.insert(kLineFeed, tGlyphSpacing(0, 0, 0));
  VectorFontStrokes[kLineFeed] = QVector<quint8>();
  VectorFontCapHeight = 36;
  VectorFontGapPercent = 10;
  VectorFontBaseline = 20;
  VectorFontSpacing.reserve(int(sizeof(kGlyphs) / sizeof(kGlyphs[0])) + 1);
  VectorFontStrokes.reserve(int(sizeof(kGlyphs) / sizeof(kGlyphs[0])) + 1);
  for (const tGlyphData& g : kGlyphs) {
    VectorFontSpacing.insert(g.code, tGlyphSpacing(g.before, g.width, g.after));
    QVector<quint8>& list = VectorFontStrokes[g.code];
    list.reserve(g.bytes);
    for (int i = 0; i < g.bytes; ++i)
      list.append(kGlyphBytes[g.first + quint32(i)]);
  }
}

namespace
{
// Runs the filling before main(), after the tables above exist.
struct tVectorFontFiller
{
  tVectorFontFiller() { InitVectorFontGlyphs(); }
} s_VectorFontFiller;
}  // namespace

ushort VectorFontChar(ushort c)
{
  return VectorFontSpacing.contains(c) ? c : kReplacement;
}

tGlyphSpacing VectorFontGlyphSpacing(ushort c)
{
  const auto it = VectorFontSpacing.constFind(VectorFontChar(c));
  return it == VectorFontSpacing.constEnd() ? tGlyphSpacing() : it.value();
}

cVectorFontGlyphReader::cVectorFontGlyphReader(ushort c)
  : m_Char(VectorFontChar(c))
{
  const auto it = VectorFontStrokes.constFind(m_Char);
  if (it != VectorFontStrokes.constEnd())
    m_Bytes = &it.value();
}

int cVectorFontGlyphReader::Next(int& x, int& y)
{
  if (!m_Bytes || m_Pos + 1 >= m_Bytes->size())
    return VFS_END;
  const quint8 bx = m_Bytes->at(m_Pos);
  const quint8 by = m_Bytes->at(m_Pos + 1);
  m_Pos += 2;
  x = bx & 127;
  y = (by & 127) - VectorFontBaseline;
  const bool first = bx & 128;
  const bool second = by & 128;
  if (first)
    return second ? VFS_ARC : VFS_LINE;
  return second ? VFS_TANGENT : VFS_MOVE;
}

tVectorFontArc VectorFontArcGeometry(QPointF p, QPointF d, QPointF q)
{
  tVectorFontArc arc;
  const QPointF chord = q - p;
  const double cross = d.x() * chord.y() - d.y() * chord.x();
  const double dLen = std::hypot(d.x(), d.y());
  const double chordLen2 = chord.x() * chord.x() + chord.y() * chord.y();
  if (dLen == 0 || chordLen2 == 0 || std::fabs(cross) <= 1e-12 * dLen * std::sqrt(chordLen2))
    return arc;
  // The centre lies on p's normal (-d.y, d.x) at the same distance from p and q.
  const double t = chordLen2 / (2 * cross);
  const QPointF normal(-d.y(), d.x());
  arc.centre = p + t * normal;
  arc.radius = std::fabs(t) * dLen;
  arc.ccw = cross > 0;
  const double o = arc.ccw ? 1.0 : -1.0;
  arc.endDirection = QPointF(-o * (q.y() - arc.centre.y()), o * (q.x() - arc.centre.x()));
  double cosA = (d.x() * chord.x() + d.y() * chord.y()) / (dLen * std::sqrt(chordLen2));
  cosA = std::max(-1.0, std::min(1.0, cosA));
  arc.sweep = 2 * std::acos(cosA) * 180.0 / M_PI;
  arc.valid = true;
  return arc;
}

namespace
{
struct tScales
{
  double g = 0;    // glyph scale
  double gap = 0;  // G
  double h = 0;    // spacing scale
  double lineDistance = 0;
};

tScales Scales(const tVectorTextStyle& style)
{
  tScales s;
  const double size = style.size;
  const double w = style.width;
  s.g = (w < size ? size - w : size) / VectorFontCapHeight;
  s.gap = std::trunc(size * VectorFontGapPercent / 100.0);
  s.h = (size - s.gap) / VectorFontCapHeight * style.spacingFactor;
  s.lineDistance = style.lineDistance > 0 ? style.lineDistance : size * 1.5;
  return s;
}

tVectorGlyphPlace Place(ushort c, const tVectorTextStyle& style, const tScales& s, bool first, bool last)
{
  const tGlyphSpacing sp = VectorFontGlyphSpacing(c);
  tVectorGlyphPlace place;
  place.width = sp.m_Width * s.g;
  const double extra = sp.m_Width * s.h - place.width;
  const double wb = sp.m_Before * s.h - s.gap / 2;
  const double wa = sp.m_After * s.h - s.gap / 2;
  double shareBefore = extra / 2;
  if (wb >= 0 && wa >= 0 && (wb > 0 || wa > 0))
    shareBefore = extra * wb / (wb + wa);
  place.before = sp.m_Before * s.h + shareBefore;
  place.after = sp.m_After * s.h + (extra - shareBefore);
  if (first)
    place.before = style.width / 2;
  if (last)
    place.after = style.width / 2;
  return place;
}

QStringList Lines(const QString& text)
{
  return text.split(QChar(kLineFeed));
}

double LineWidth(const QString& line, const tVectorTextStyle& style, const tScales& s)
{
  double width = 0;
  for (int i = 0; i < line.size(); ++i)
    width += Place(line.at(i).unicode(), style, s, i == 0, i == line.size() - 1).Advance();
  return width;
}
}  // namespace

tVectorGlyphPlace VectorFontPlace(ushort c, const tVectorTextStyle& style, bool first, bool last)
{
  return Place(c, style, Scales(style), first, last);
}

double VectorTextWidth(const QString& text, const tVectorTextStyle& style)
{
  const tScales s = Scales(style);
  double widest = 0;
  for (const QString& line : Lines(text))
    widest = std::max(widest, LineWidth(line, style, s));
  return widest;
}

void DrawVectorText(const QString& text, QPointF origin, const tVectorTextStyle& style,
                    iVectorFontSink& sink)
{
  const tScales s = Scales(style);
  double baseY = origin.y();
  QPointF current = origin;
  for (const QString& line : Lines(text)) {
    double pen = origin.x();
    for (int i = 0; i < line.size(); ++i) {
      const ushort c = line.at(i).unicode();
      const tVectorGlyphPlace place = Place(c, style, s, i == 0, i == line.size() - 1);
      const double x0 = pen + place.before;
      QPointF direction(0, 0);  // never carried over from the previous character
      cVectorFontGlyphReader reader(c);
      int x = 0, y = 0;
      for (int kind = reader.Next(x, y); kind != VFS_END; kind = reader.Next(x, y)) {
        const QPointF point(x0 + x * s.g, baseY + y * s.g);
        switch (kind) {
          case VFS_MOVE:
            break;
          case VFS_LINE:
            sink.VectorLine(current, point);
            direction = point - current;
            break;
          case VFS_TANGENT:
            direction = point - current;
            break;
          case VFS_ARC: {
            const tVectorFontArc arc = VectorFontArcGeometry(current, direction, point);
            if (arc.valid) {
              sink.VectorArc(current, point, arc.centre, arc.radius, arc.ccw);
              direction = arc.endDirection;
            }
            else {
              sink.VectorLine(current, point);
            }
            break;
          }
        }
        current = point;
      }
      pen += place.Advance();
    }
    baseY -= s.lineDistance;
  }
}
