#include "vectorfont.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <thread>
#include <vector>

extern "C" {
int talvo_test_app_kind = 0;
}

namespace
{
struct tStep
{
  int kind;
  int x;
  int y;
  bool operator==(const tStep& o) const { return kind == o.kind && x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& os, const tStep& s)
{
  const char* k = s.kind == VFS_MOVE ? "M" : s.kind == VFS_LINE ? "L" : s.kind == VFS_ARC ? "A" : "T";
  return os << k << " " << s.x << "," << s.y;
}

// Parses the pen notation "M 0,0 L 12,36 A 3,4 T 5,6".
std::vector<tStep> Parse(const char* text)
{
  std::vector<tStep> steps;
  QRegularExpression re("([MLAT]) (-?\\d+),(-?\\d+)");
  auto it = re.globalMatch(QString::fromLatin1(text));
  while (it.hasNext()) {
    const auto m = it.next();
    const QChar k = m.captured(1).at(0);
    const int kind = k == 'M' ? VFS_MOVE : k == 'L' ? VFS_LINE : k == 'A' ? VFS_ARC : VFS_TANGENT;
    steps.push_back({kind, m.captured(2).toInt(), m.captured(3).toInt()});
  }
  return steps;
}

std::vector<tStep> Read(ushort c)
{
  std::vector<tStep> steps;
  cVectorFontGlyphReader reader(c);
  int x = 0, y = 0;
  for (int kind = reader.Next(x, y); kind != VFS_END; kind = reader.Next(x, y))
    steps.push_back({kind, x, y});
  return steps;
}

// ---------------------------------------------------------------- the tables

TEST(VectorFont, TablesHoldTheSameKeysAndTheFontWideValues)
{
  EXPECT_EQ(VectorFontSpacing.size(), 2111);
  EXPECT_EQ(VectorFontStrokes.size(), 2111);
  QList<ushort> keys = VectorFontSpacing.keys();
  std::sort(keys.begin(), keys.end());
  for (ushort k : keys)
    EXPECT_TRUE(VectorFontStrokes.contains(k)) << std::hex << k;
  ASSERT_GE(keys.size(), 2);
  EXPECT_EQ(keys.at(0), 0x000A);
  EXPECT_EQ(keys.at(1), 0x0020);
  EXPECT_EQ(keys.last(), 0xFFFD);
  EXPECT_EQ(VectorFontCapHeight, 36);
  EXPECT_EQ(VectorFontGapPercent, 10);
  EXPECT_EQ(VectorFontBaseline, 20);

  const tGlyphSpacing lf = VectorFontSpacing.value(0x000A);
  EXPECT_EQ(lf.m_Before, 0);
  EXPECT_EQ(lf.m_Width, 0);
  EXPECT_EQ(lf.m_After, 0);
  EXPECT_TRUE(VectorFontStrokes.value(0x000A).isEmpty());
  EXPECT_EQ(VectorFontChar(0x000A), 0x000A);

  // A second filling changes nothing.
  InitVectorFontGlyphs();
  EXPECT_EQ(VectorFontSpacing.size(), 2111);
  EXPECT_EQ(VectorFontStrokes.value(0x0041).size(), 10);
}

TEST(VectorFont, RepertoireRunsAreCompleteAndGapsFallBack)
{
  struct tRun { ushort first, last; bool present; };
  const tRun runs[] = {
      {0x0020, 0x007E, true},  {0x007F, 0x00A0, false}, {0x00A1, 0x02FF, true},  {0x0300, 0x036F, false},
      {0x0400, 0x0482, true},  {0x0483, 0x0489, false}, {0x048A, 0x052F, true},  {0x1E00, 0x1EFF, true},
      {0x10C8, 0x10CC, false}, {0x2000, 0x200F, false}, {0x20BF, 0x20CF, false}, {0x20D0, 0x20FF, false},
      {0x2190, 0x21EB, true},  {0x21EC, 0x21FF, false}, {0x2460, 0x249B, true},  {0x249C, 0x24B5, false},
      {0x24B6, 0x24CF, true},  {0x24D0, 0x24FF, false}, {0xFB00, 0xFB06, true},  {0xFFF0, 0xFFFB, false},
  };
  for (const tRun& run : runs)
    for (uint c = run.first; c <= run.last; ++c)
      EXPECT_EQ(VectorFontSpacing.contains(ushort(c)), run.present) << std::hex << c;
  for (ushort c : {0x0378, 0x0379, 0x038B, 0x038D, 0x03A2, 0x0530, 0x0557, 0x0560, 0x0588, 0x10C6, 0x2011,
                   0x2072, 0x2073, 0x210A, 0x2118, 0x2185, 0xE001, 0xFFFE, 0xFFFF})
    EXPECT_FALSE(VectorFontSpacing.contains(c)) << std::hex << c;
}

// Every glyph decodes into a well-formed pen program that stays on the grid and
// inside its box.
TEST(VectorFont, EveryGlyphIsWellFormedAndStaysInItsBox)
{
  for (auto it = VectorFontStrokes.constBegin(); it != VectorFontStrokes.constEnd(); ++it) {
    const ushort c = it.key();
    SCOPED_TRACE(QString::number(c, 16).toStdString());
    ASSERT_EQ(it.value().size() % 2, 0);
    const tGlyphSpacing sp = VectorFontSpacing.value(c);
    EXPECT_GE(sp.m_Width, 0);
    if (c == 0x000A)
      continue;
    const std::vector<tStep> steps = Read(c);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().kind, VFS_MOVE);

    QPointF current, direction;
    int previous = 0;
    double minX = 0, maxX = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
      const tStep& s = steps[i];
      EXPECT_GE(s.x, 0);
      EXPECT_LE(s.x, sp.m_Width) << "step " << i;
      EXPECT_GE(s.y, -20);
      EXPECT_LE(s.y, 107);
      const QPointF point(s.x, s.y);
      switch (s.kind) {
        case VFS_MOVE:
          EXPECT_NE(previous, VFS_MOVE) << "two moves at " << i;
          break;
        case VFS_TANGENT:
          EXPECT_EQ(previous, VFS_MOVE) << "tangent step not after a move at " << i;
          direction = point - current;
          break;
        case VFS_LINE:
          direction = point - current;
          minX = std::min({minX, current.x(), point.x()});
          maxX = std::max({maxX, current.x(), point.x()});
          break;
        case VFS_ARC: {
          EXPECT_NE(previous, VFS_MOVE) << "arc after a move at " << i;
          const tVectorFontArc arc = VectorFontArcGeometry(current, direction, point);
          EXPECT_TRUE(arc.valid) << "arc without a circle at " << i;
          if (arc.valid) {
            // Sample the drawn arc.
            const double a0 = std::atan2(current.y() - arc.centre.y(), current.x() - arc.centre.x());
            const double sweep = arc.sweep * M_PI / 180 * (arc.ccw ? 1 : -1);
            for (int k = 0; k <= 90; ++k) {
              const double x = arc.centre.x() + arc.radius * std::cos(a0 + sweep * k / 90);
              minX = std::min(minX, x);
              maxX = std::max(maxX, x);
            }
            direction = arc.endDirection;
          }
          break;
        }
      }
      current = point;
      previous = s.kind;
    }
    EXPECT_GE(minX, -0.01);
    EXPECT_LE(maxX, sp.m_Width + 0.01);
  }
}

// ---------------------------------------------------------------- exact glyphs

struct tExactGlyph
{
  ushort c;
  int before, width, after;
  const char* steps;
};

const tExactGlyph kExact[] = {
    {0x0020, 0, 16, 0, "M 0,0 T 16,0"},
    {0x0041, 3, 24, 3, "M 0,0 L 12,36 L 24,0 M 21,9 L 3,9"},
    {0xFFFD, 4, 38, 4, "M 19,6 L 19,7 M 24,23 T 24,24 A 20,28 A 15,27 M 24,25 T 24,24 A 23,21 A 21,19 A 19,16 L 19,14 "
                       "M 19,-12 L 38,18 L 19,48 L 0,18 L 19,-12"},
    {0x004F, 5, 20, 5, "M 0,10 L 0,26 A 20,26 L 20,10 A 0,10"},
    {0x0061, 5, 16, 6, "M 16,14 L 7,14 A 7,0 L 16,0 L 16,18 A 10,24 L 2,24"},
    {0x006A, -2, 9, 5, "M 8,24 L 8,-6 A 2,-12 L 0,-12 M 7,34 L 7,36 L 9,36 L 9,34 L 7,34"},
    {0x0030, 5, 20, 5, "M 0,16 T 0,18 A 3,31 M 12,36 T 10,36 A 3,31 M 8,36 T 10,36 A 17,31 M 20,16 T 20,18 A 17,31 "
                       "M 0,20 T 0,18 A 3,5 M 12,0 T 10,0 A 3,5 M 20,20 T 20,18 A 17,5 M 8,0 T 10,0 A 17,5 M 2,8 L 18,28"},
    {0x00C3, 3, 24, 3, "M 0,0 L 12,36 L 24,0 M 21,9 L 3,9 M 5,43 T 5,45 A 9,49 A 12,47 A 15,45 A 19,49"},
    {0x00CE, 3, 12, 3, "M 6,36 L 6,0 M 2,0 L 10,0 M 2,36 L 10,36 M 0,45 L 6,51 L 12,45"},
    {0x00E7, 5, 14, 3, "M 14,0 L 6,0 A 0,6 L 0,18 A 6,24 L 14,24 M 7,0 L 7,-5 L 8,-5 A 7,-14"},
    {0x00BF, 4, 16, 4, "M 0,-4 T 0,-6 A 6,-12 A 16,-10 M 0,-8 T 0,-6 A 1,-3 A 6,2 A 8,7 L 8,12 M 7,22 L 7,24 L 9,24 L 9,22 L 7,22"},
    {0x0100, 3, 24, 3, "M 0,0 L 12,36 L 24,0 M 21,9 L 3,9 M 5,46 L 19,46"},
    {0x0107, 5, 14, 4, "M 14,0 L 6,0 A 0,6 L 0,18 A 6,24 L 14,24 M 6,33 L 12,40"},
    {0x0128, 2, 14, 2, "M 7,36 L 7,0 M 3,0 L 11,0 M 3,36 L 11,36 M 0,43 T 0,45 A 4,49 A 7,47 A 10,45 A 14,49"},
    {0x010F, 5, 26, 0, "M 16,36 L 16,0 L 6,0 A 0,6 L 0,18 A 6,24 L 16,24 M 21,37 T 23,36 A 23,27"},
    {0x0104, 3, 24, 3, "M 24,-12 L 23,-12 A 20,-4 L 24,0 L 12,36 L 0,0 M 21,9 L 3,9"},
    {0x01DB, 6, 20, 6, "M 0,36 L 0,10 A 20,10 L 20,36 M 10,51 L 2,57 M 3,43 L 3,45 L 5,45 L 5,43 L 3,43 M 15,43 L 15,45 "
                       "L 17,45 L 17,43 L 15,43"},
    {0x01C4, 6, 48, 4, "M 28,36 L 48,36 L 28,0 L 48,0 M 32,51 L 38,45 L 44,51 M 0,0 L 0,36 L 10,36 A 20,26 L 20,10 A 10,0 L 0,0"},
    {0x0187, 5, 23, -3, "M 16,0 L 8,0 A 0,8 L 0,28 A 8,36 L 16,36 L 16,37 A 22,43 L 23,43"},
    {0x0250, 6, 16, 5, "M 0,10 L 9,10 A 9,24 L 0,24 L 0,6 A 6,0 L 14,0"},
    {0x0283, -1, 14, -1, "M 0,-12 L 1,-12 A 7,-6 L 7,30 A 13,36 L 14,36"},
    {0x02DA, 3, 10, 3, "M 0,37 T 0,39 A 10,39 A 0,39"},
    {0x03B1, 5, 22, 4, "M 0,18 L 0,6 A 6,0 A 11,3 L 20,24 M 0,6 T 0,18 A 6,24 A 11,21 L 18,3 A 22,0"},
    {0x038F, 3, 30, 5, "M 19,36 T 18,36 A 6,24 L 6,20 A 12,10 L 12,0 L 6,0 M 17,36 T 18,36 A 30,24 L 30,20 A 24,10 L 24,0 "
                       "L 30,0 M 2,39 L 0,31"},
    {0x0416, 4, 28, 4, "M 14,36 L 14,0 M 0,0 L 10,20 L 0,36 M 28,0 L 18,20 L 28,36 M 10,20 L 18,20"},
    {0x0417, 4, 18, 5, "M 6,20 L 10,20 A 10,36 A 0,34 M 8,20 T 10,20 A 18,12 L 18,8 A 10,0 A 0,2"},
    {0x0443, 5, 16, 6, "M 0,24 L 0,6 A 6,0 L 16,0 M 16,24 L 16,-6 A 10,-12 L 2,-12"},
    {0x0426, 6, 24, 3, "M 0,36 L 0,0 L 24,0 L 24,-8 M 20,36 L 20,0"},
    {0x04EF, 4, 16, 4, "M 2,34 L 14,34 M 0,24 L 0,6 A 6,0 L 16,0 M 16,24 L 16,-6 A 10,-12 L 2,-12"},
    {0x0551, 5, 20, 4, "M 0,20 L 10,20 A 0,10 M 8,20 T 10,20 A 10,36 A 10,20"},
    {0x10D7, 5, 28, 5, "M 14,15 T 14,17 A 0,17 L 0,7 A 14,7 L 14,17 A 28,17 L 28,7 A 25,0"},
    {0x1E00, 3, 24, 3, "M 0,0 L 12,36 L 24,0 M 21,9 L 3,9 M 7,-14 T 7,-12 A 17,-12 A 7,-12"},
    {0x1EA7, 2, 19, 6, "M 19,14 L 10,14 A 10,0 L 19,0 L 19,18 A 13,24 L 5,24 M 17,31 L 12,36 L 7,31 M 0,43 L 5,38"},
    {0x1EC2, 6, 22, -2, "M 16,0 L 0,0 L 0,36 L 16,36 M 0,20 L 12,20 M 3,43 L 8,48 L 13,43 M 18,48 L 18,49 L 21,54 A 14,56"},
    {0x2030, 5, 51, 4, "M 0,0 L 32,36 M 0,28 T 0,30 A 12,30 A 0,30 M 20,4 T 20,6 A 32,6 A 20,6 M 39,4 T 39,6 A 51,6 A 39,6"},
    {0x2153, 5, 36, 6, "M 8,0 L 24,36 M 26,20 L 31,20 A 31,10 L 29,10 M 26,0 L 31,0 A 31,10 M 6,16 L 6,36 L 0,30"},
    {0x2163, 5, 46, 3, "M 0,36 L 8,36 M 0,0 L 8,0 M 4,0 L 4,36 M 14,36 L 22,36 M 38,36 L 46,36 M 26,0 L 34,0 M 18,36 L 30,0 "
                       "L 42,36"},
    {0x20AC, 4, 23, 4, "M 15,36 T 17,36 A 23,34 M 19,36 T 17,36 A 7,29 A 7,7 A 17,0 A 23,2 M 0,22 L 19,22 M 0,14 L 16,14"},
    {0x2044, -10, 24, -10, "M 24,44 L 0,-8"},
    {0x21D2, 8, 36, 8, "M 28,24 L 36,14 L 28,4 M 32,19 L 0,19 M 32,9 L 0,9"},
    {0x2245, 5, 24, 5, "M 0,2 L 24,2 M 0,11 L 24,11 M 0,18 T 0,20 A 6,26 M 24,28 T 24,26 A 18,20 A 12,23 A 6,26"},
    {0x246B, 6, 60, 6, "M 0,17 T 0,18 A 60,18 A 0,18 M 11,28 L 19,36 L 19,0 M 45,26 T 45,28 A 29,30 M 45,30 T 45,28 "
                       "A 44,24 L 29,0 L 45,0"},
    {0x2474, 6, 60, 6, "M 0,18 T 60,18 M 20,28 L 30,36 L 30,0 M 20,0 L 40,0 M 4,16 T 4,18 A 10,40 M 4,20 T 4,18 A 10,-4 "
                       "M 56,20 T 56,18 A 50,-4 M 56,16 T 56,18 A 50,40"},
    {0x24B6, 6, 60, 6, "M 0,17 T 0,18 A 60,18 A 0,18 M 18,1 L 30,37 L 42,1 M 39,10 L 21,10"},
    {0xFB01, 3, 21, 5, "M 4,0 L 4,30 A 10,36 L 12,36 M 0,24 L 20,24 L 20,0 M 19,34 L 19,36 L 21,36 L 21,34 L 19,34"},
    {0x203D, 4, 17, 5, "M 17,28 T 17,30 A 11,36 A 0,34 M 17,32 T 17,30 A 15,25 L 10,20 A 8,15 M 8,12 L 8,27 "
                       "M 7,0 L 7,2 L 9,2 L 9,0 L 7,0"},
    {0x2115, 6, 23, 6, "M 0,0 L 0,36 L 6,36 L 23,6 M 0,30 L 17,0 L 23,0 L 23,36"},
    {0x2140, 5, 26, 4, "M 26,0 L 0,0 L 8,18 L 0,36 L 26,36 M 9,0 L 17,18 L 9,36"},
    {0x21BA, 8, 36, 8, "M 16,0 T 18,0 A 35,17 A 30,28 A 22,33 M 20,0 T 18,0 A 1,17 A 11,32 M 35,36 L 22,33 L 25,20 "
                       "M 0,0 T 36,0"},
    {0x0589, 6, 2, 6, "M 0,0 L 0,2 L 2,2 L 2,0 L 0,0 M 0,16 L 0,18 L 2,18 L 2,16 L 0,16"},
};

TEST(VectorFont, GlyphsMatchTheirReferenceStrokeLists)
{
  for (const tExactGlyph& e : kExact) {
    SCOPED_TRACE(QString::number(e.c, 16).toStdString());
    ASSERT_TRUE(VectorFontSpacing.contains(e.c));
    const tGlyphSpacing sp = VectorFontSpacing.value(e.c);
    EXPECT_EQ(int(sp.m_Before), e.before);
    EXPECT_EQ(int(sp.m_Width), e.width);
    EXPECT_EQ(int(sp.m_After), e.after);
    EXPECT_EQ(Read(e.c), Parse(e.steps));
  }
}

TEST(VectorFont, StoredBytesFollowTheStepEncoding)
{
  // U+0041 from the encoding's own example: flags in bit 7, y offset by 20.
  const QVector<quint8> a = VectorFontStrokes.value(0x0041);
  const QVector<quint8> expected = {0, 20, 140, 56, 152, 20, 21, 29, 131, 29};
  EXPECT_EQ(a, expected);
  // An arc has both flags, a tangent step only the second.
  const QVector<quint8> ring = VectorFontStrokes.value(0x02DA);
  ASSERT_EQ(ring.size(), 8);
  EXPECT_EQ(ring.at(2), 0);
  EXPECT_EQ(ring.at(3), 128 + 59);
  EXPECT_EQ(ring.at(4), 128 + 10);
  EXPECT_EQ(ring.at(5), 128 + 59);
}

TEST(VectorFont, EntriesThatShareOneGlyphAreIdentical)
{
  const std::pair<ushort, ushort> pairs[] = {
      {0x0410, 0x0041}, {0x0102, 0x04D0}, {0x0110, 0x00D0}, {0x0189, 0x00D0}, {0x0391, 0x0041}, {0x03F3, 0x006A},
      {0x04CF, 0x0049}, {0x0406, 0x0049}, {0x1E30, 0x040C}, {0x1E9F, 0x03B4}, {0x2212, 0x002D}, {0x22C5, 0x00B7},
      {0x2375, 0x03C9}, {0x2126, 0x03A9}, {0x212A, 0x004B}, {0x212B, 0x00C5}, {0x204F, 0x003B}, {0x0548, 0x10B6},
      {0x0561, 0x026F}, {0x0585, 0x006F}, {0x10FF, 0x006F}, {0x053C, 0x004C}, {0x2019, 0x2018},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(QString::number(p.first, 16).toStdString());
    EXPECT_EQ(VectorFontStrokes.value(p.first), VectorFontStrokes.value(p.second));
    const tGlyphSpacing a = VectorFontSpacing.value(p.first), b = VectorFontSpacing.value(p.second);
    EXPECT_EQ(std::make_tuple(a.m_Before, a.m_Width, a.m_After), std::make_tuple(b.m_Before, b.m_Width, b.m_After));
  }
  for (ushort i = 0; i < 10; ++i)
    EXPECT_EQ(VectorFontStrokes.value(0x2780 + i), VectorFontStrokes.value(0x2460 + i));
  // Twins that draw the same strokes but are spaced on their own.
  EXPECT_EQ(Read(0x0445), Read(0x0078));
  EXPECT_EQ(VectorFontGlyphSpacing(0x0445).m_Before, 5);
  EXPECT_EQ(VectorFontGlyphSpacing(0x0078).m_Before, 4);
}

TEST(VectorFont, MirroredAndShiftedGlyphsMapStepForStep)
{
  struct tMap { ushort from, to; int w; int dy; bool swapSpaces; };
  const tMap maps[] = {
      {0x042D, 0x0404, 20, 0, true},  {0x044D, 0x0454, 16, 0, true}, {0x0417, 0x0510, 18, 0, true},
      {0x058D, 0x058E, 36, 0, false}, {0x1EA4, 0x1EA6, 24, 0, false},
      {0x00B9, 0x2081, -1, -34, false}, {0x2079, 0x2089, -1, -34, false}, {0x003A, 0x0589, -1, -3, false},
  };
  for (const tMap& m : maps) {
    SCOPED_TRACE(QString::number(m.to, 16).toStdString());
    std::vector<tStep> expected = Read(m.from);
    for (tStep& s : expected) {
      if (m.w >= 0)
        s.x = m.w - s.x;
      s.y += m.dy;
    }
    EXPECT_EQ(Read(m.to), expected);
    if (m.swapSpaces) {
      EXPECT_EQ(VectorFontGlyphSpacing(m.to).m_Before, VectorFontGlyphSpacing(m.from).m_After);
      EXPECT_EQ(VectorFontGlyphSpacing(m.to).m_After, VectorFontGlyphSpacing(m.from).m_Before);
    }
  }
}

// ---------------------------------------------------------------- block figures

// The drawn extent of a glyph: x over the drawn strokes and every step point,
// y over the drawn strokes only (arcs with their bulges).
struct tInk
{
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
};

tInk InkOf(ushort c)
{
  tInk ink;
  auto addX = [&ink](double x) { ink.minX = std::min(ink.minX, x); ink.maxX = std::max(ink.maxX, x); };
  auto addY = [&ink](double y) { ink.minY = std::min(ink.minY, y); ink.maxY = std::max(ink.maxY, y); };
  QPointF current, direction;
  for (const tStep& s : Read(c)) {
    const QPointF point(s.x, s.y);
    addX(s.x);
    if (s.kind == VFS_LINE) {
      addY(current.y());
      addY(point.y());
      direction = point - current;
    } else if (s.kind == VFS_TANGENT) {
      direction = point - current;
    } else if (s.kind == VFS_ARC) {
      const tVectorFontArc arc = VectorFontArcGeometry(current, direction, point);
      addY(current.y());
      addY(point.y());
      // The axis extremes of the circle that lie within the sweep.
      const double a0 = std::atan2(current.y() - arc.centre.y(), current.x() - arc.centre.x());
      for (int quarter = 0; quarter < 4; ++quarter) {
        const double a = quarter * M_PI / 2;
        double along = arc.ccw ? a - a0 : a0 - a;
        along = std::fmod(std::fmod(along, 2 * M_PI) + 2 * M_PI, 2 * M_PI);
        if (along * 180 / M_PI <= arc.sweep + 1e-9) {
          addX(arc.centre.x() + arc.radius * std::cos(a));
          addY(arc.centre.y() + arc.radius * std::sin(a));
        }
      }
      direction = arc.endDirection;
    }
    current = point;
  }
  return ink;
}

// Figures of one run of the table as the font states them (-1: not stated).
struct tBlockFigures
{
  const char* name;
  ushort first, last;
  int glyphs, steps, lines, moves, arcs, tangents;
  int minSteps, maxSteps, minWidth, maxWidth, minBefore, maxBefore, minAfter, maxAfter;
};

const tBlockFigures kBlockFigures[] = {
    {"Latin Extended-A and -B", 0x0100, 0x024F, 336, -1, -1, -1, -1, -1, 2, 19, 0, 49, -2, 6, -5, 6},
    {"IPA, modifier letters, Greek", 0x0250, 0x03FF, 311, -1, -1, -1, -1, -1, 2, 17, 0, 43, -2, 6, -3, 6},
    {"Cyrillic", 0x0400, 0x052F, 297, -1, -1, -1, -1, -1, 3, 20, 2, 57, -2, 6, 0, 6},
    {"Armenian and Georgian", 0x0530, 0x10FF, 177, 1318, 511, 310, 407, 90, 2, 28, 2, 36, 0, 6, 0, 6},
    {"Latin Extended Additional", 0x1E00, 0x1EFF, 256, 2797, -1, -1, -1, -1, 5, 25, 2, 32, 0, 6, -2, 6},
};

TEST(VectorFont, BlocksHoldTheirStatedStepCountsWidthsAndSpaces)
{
  for (const tBlockFigures& b : kBlockFigures) {
    SCOPED_TRACE(b.name);
    int glyphs = 0, kinds[4] = {0, 0, 0, 0};
    int minSteps = 1000, maxSteps = 0, minWidth = 1000, maxWidth = -1000;
    int minBefore = 1000, maxBefore = -1000, minAfter = 1000, maxAfter = -1000;
    for (uint c = b.first; c <= b.last; ++c) {
      if (!VectorFontSpacing.contains(ushort(c)))
        continue;
      ++glyphs;
      const std::vector<tStep> steps = Read(ushort(c));
      for (const tStep& s : steps)
        ++kinds[s.kind == VFS_LINE ? 0 : s.kind == VFS_MOVE ? 1 : s.kind == VFS_ARC ? 2 : 3];
      const tGlyphSpacing sp = VectorFontSpacing.value(ushort(c));
      minSteps = std::min(minSteps, int(steps.size()));
      maxSteps = std::max(maxSteps, int(steps.size()));
      minWidth = std::min(minWidth, int(sp.m_Width));
      maxWidth = std::max(maxWidth, int(sp.m_Width));
      minBefore = std::min(minBefore, int(sp.m_Before));
      maxBefore = std::max(maxBefore, int(sp.m_Before));
      minAfter = std::min(minAfter, int(sp.m_After));
      maxAfter = std::max(maxAfter, int(sp.m_After));
    }
    EXPECT_EQ(glyphs, b.glyphs);
    if (b.steps >= 0) {
      EXPECT_EQ(kinds[0] + kinds[1] + kinds[2] + kinds[3], b.steps);
    }
    if (b.lines >= 0) {
      EXPECT_EQ(kinds[0], b.lines);
      EXPECT_EQ(kinds[1], b.moves);
      EXPECT_EQ(kinds[2], b.arcs);
      EXPECT_EQ(kinds[3], b.tangents);
    }
    EXPECT_EQ(std::make_pair(minSteps, maxSteps), std::make_pair(b.minSteps, b.maxSteps));
    EXPECT_EQ(std::make_pair(minWidth, maxWidth), std::make_pair(b.minWidth, b.maxWidth));
    EXPECT_EQ(std::make_pair(minBefore, maxBefore), std::make_pair(b.minBefore, b.maxBefore));
    EXPECT_EQ(std::make_pair(minAfter, maxAfter), std::make_pair(b.minAfter, b.maxAfter));
  }
}

std::vector<ushort> Matching(ushort first, ushort last, const std::function<bool(ushort)>& test)
{
  std::vector<ushort> found;
  for (uint c = first; c <= last; ++c)
    if (VectorFontSpacing.contains(ushort(c)) && test(ushort(c)))
      found.push_back(ushort(c));
  return found;
}

TEST(VectorFont, BlocksNameTheirLongestShortestWidestAndNarrowestGlyphs)
{
  auto steps = [](ushort c) { return int(Read(c).size()); };
  auto width = [](ushort c) { return int(VectorFontSpacing.value(c).m_Width); };
  struct tExtreme { ushort first, last; bool byWidth; int value; std::vector<ushort> glyphs; };
  const tExtreme extremes[] = {
      {0x0100, 0x024F, false, 2, {0x0131, 0x01C0}},        {0x0100, 0x024F, false, 19, {0x015E, 0x01DF}},
      {0x0100, 0x024F, true, 0, {0x0131, 0x01C0}},         {0x0100, 0x024F, true, 49, {0x01F1}},
      {0x0250, 0x03FF, false, 17, {0x03B0, 0x03D4}},       {0x0250, 0x03FF, true, 43, {0x02A5}},
      {0x0400, 0x052F, false, 3, {0x0413, 0x0433}},        {0x0400, 0x052F, false, 20, {0x04DC, 0x04DD, 0x04DE}},
      {0x0400, 0x052F, true, 2, {0x0456}},                 {0x0400, 0x052F, true, 57, {0x052A}},
      {0x0530, 0x10FF, false, 28, {0x058D, 0x058E}},       {0x0530, 0x10FF, false, 2, {0x055A, 0x055B, 0x055D}},
      {0x0530, 0x10FF, true, 36, {0x058D, 0x058E, 0x10DA}}, {0x0530, 0x10FF, true, 2, {0x055A, 0x055D, 0x0589}},
      {0x2000, 0x218F, false, 39, {0x2177}},               {0x2000, 0x218F, true, 78, {0x2167}},
  };
  for (const tExtreme& e : extremes)
    EXPECT_EQ(Matching(e.first, e.last, [&](ushort c) { return (e.byWidth ? width(c) : steps(c)) == e.value; }),
              e.glyphs)
        << std::hex << e.first << " " << std::dec << e.value;
}

TEST(VectorFont, ArmenianAndGeorgianArcsPerScript)
{

  struct tScriptArcs { ushort first, last; int arcs; };
  const tScriptArcs scripts[] = {
      {0x0531, 0x0556, 71},  // Armenian capitals
      {0x0561, 0x0587, 69},  // Armenian small letters
      {0x10A0, 0x10CD, 63},  // Georgian capitals
      {0x10D0, 0x10FF, 172}, // Mkhedruli
  };
  for (const tScriptArcs& s : scripts) {
    int arcs = 0;
    for (uint c = s.first; c <= s.last; ++c)
      for (const tStep& step : Read(ushort(c)))
        arcs += step.kind == VFS_ARC && VectorFontSpacing.contains(ushort(c));
    EXPECT_EQ(arcs, s.arcs) << std::hex << s.first;
  }
}

// Every Armenian and Georgian glyph spans its box from x = 0 to its width and
// stands in its zone.
TEST(VectorFont, ArmenianAndGeorgianGlyphsFillTheirBoxAndZones)
{
  for (uint c = 0x0530; c <= 0x10FF; ++c) {
    if (!VectorFontSpacing.contains(ushort(c)))
      continue;
    SCOPED_TRACE(QString::number(c, 16).toStdString());
    const tInk ink = InkOf(ushort(c));
    const int width = VectorFontSpacing.value(ushort(c)).m_Width;
    EXPECT_NEAR(ink.minX, 0, 1e-6);
    if (c == 0x10B3) {
      EXPECT_NEAR(ink.maxX, 20.67, 0.01);
    } else if (c != 0x10E1) {
      EXPECT_NEAR(ink.maxX, width, 1e-6);
    }
    EXPECT_LE(ink.maxX, width + 1e-6);
  }

  struct tZone { ushort first, last; double bottom, top; };
  const tZone zones[] = {
      {0x0531, 0x0556, 0, 36},   // Armenian capitals
      {0x10A0, 0x10A1, 0, 36},   {0x10A2, 0x10A2, -6, 36}, {0x10A3, 0x10AC, 0, 36}, {0x10AD, 0x10AD, -8, 36},
      {0x10AE, 0x10B2, 0, 36},   {0x10B3, 0x10B3, -8, 36}, {0x10B4, 0x10CD, 0, 36},
      {0x0561, 0x0561, 0, 24},   // ա
      {0x0584, 0x0584, -15, 24}, // ք
      {0x10D3, 0x10D3, -13, 24}, {0x10E6, 0x10E6, -13, 24}, {0x10F2, 0x10F2, -4, 24}, {0x10FA, 0x10FA, -6, 24},
      {0x10FC, 0x10FC, 22, 46},  {0x058D, 0x058F, 0, 36},
  };
  for (const tZone& z : zones)
    for (uint c = z.first; c <= z.last; ++c) {
      if (!VectorFontSpacing.contains(ushort(c)))
        continue;
      const tInk ink = InkOf(ushort(c));
      EXPECT_NEAR(ink.minY, z.bottom, 1e-6) << std::hex << c;
      EXPECT_NEAR(ink.maxY, z.top, 1e-6) << std::hex << c;
    }

  // Small letters: 24 or 36 at the top, 0 or -12 at the bottom, by the lists
  // of ascending and descending letters.
  const QString armenianUp = QString::fromUtf8("եէժիխծկհձճմնվփֆև");
  const QString armenianDown = QString::fromUtf8("բգդզըթիլխկղյշչպջվրցփֆ");
  const QString georgianUp = QString::fromUtf8("ბზმნპრსტქშჩძწჭხჰჱჴჵჽ");
  const QString georgianDown = QString::fromUtf8("გევკლჟტუფქყცჭჯჳჴჶჷჸჹ");
  auto check = [](ushort first, ushort last, const QString& up, const QString& down, const QList<ushort>& skip) {
    for (uint c = first; c <= last; ++c) {
      if (!VectorFontSpacing.contains(ushort(c)) || skip.contains(ushort(c)))
        continue;
      const tInk ink = InkOf(ushort(c));
      EXPECT_NEAR(ink.maxY, up.contains(QChar(c)) ? 36 : 24, 1e-6) << std::hex << c;
      EXPECT_NEAR(ink.minY, down.contains(QChar(c)) ? -12 : 0, 1e-6) << std::hex << c;
    }
  };
  check(0x0561, 0x0587, armenianUp, armenianDown, {0x0584});
  check(0x10D0, 0x10FF, georgianUp, georgianDown, {0x10D3, 0x10E6, 0x10F2, 0x10FA, 0x10FB, 0x10FC});
}

// Punctuation, scripts, currency, letterlike and number forms: 3 to 6 units on
// each side except a few glyphs, and all step points in x 0 to 78, y -20 to 49.
TEST(VectorFont, PunctuationAndSignsKeepTheirSpacesSaveTheStatedExceptions)
{
  struct tRecord { int before, width, after; };
  const std::map<ushort, tRecord> exceptions = {
      {0x2044, {-10, 24, -10}}, {0x2149, {-4, 25, 5}}, {0x20AB, {5, 22, 0}}, {0x20A3, {2, 22, 4}}, {0x211E, {6, 23, 2}},
      {0x2022, {13, 14, 13}},   {0x2023, {13, 14, 13}}, {0x203B, {8, 36, 8}}, {0x2041, {8, 20, 8}},
  };
  int glyphs = 0;
  for (uint c = 0x2000; c <= 0x218F; ++c) {
    if (!VectorFontSpacing.contains(ushort(c)))
      continue;
    SCOPED_TRACE(QString::number(c, 16).toStdString());
    ++glyphs;
    const tGlyphSpacing sp = VectorFontSpacing.value(ushort(c));
    const auto e = exceptions.find(ushort(c));
    if (e != exceptions.end()) {
      EXPECT_EQ(std::make_tuple(int(sp.m_Before), int(sp.m_Width), int(sp.m_After)),
                std::make_tuple(e->second.before, e->second.width, e->second.after));
    } else {
      EXPECT_TRUE(sp.m_Before >= 3 && sp.m_Before <= 6 && sp.m_After >= 3 && sp.m_After <= 6)
          << int(sp.m_Before) << " " << int(sp.m_After);
    }
    EXPECT_GE(sp.m_Width, 2);
    EXPECT_LE(sp.m_Width, 78);
    for (const tStep& step : Read(ushort(c))) {
      EXPECT_TRUE(step.x >= 0 && step.x <= 78 && step.y >= -20 && step.y <= 49) << step;
    }
  }
  EXPECT_EQ(glyphs, 251);
}

// Glyphs whose drawn extent the font states to the hundredth of a unit.
TEST(VectorFont, CurvedGlyphsReachTheirStatedExtents)
{
  struct tExtent { ushort c; double minX, maxX; };
  const tExtent extents[] = {
      {0x0073, 0.74, 17.26},  // s: its arcs stop short of the box of 18
      {0x10B3, 0, 20.67},     // the hooked Georgian capital in a box of 21
      {0x00D8, 0, 28},
  };
  for (const tExtent& e : extents) {
    const tInk ink = InkOf(e.c);
    EXPECT_NEAR(ink.minX, e.minX, 0.005) << std::hex << e.c;
    EXPECT_NEAR(ink.maxX, e.maxX, 0.005) << std::hex << e.c;
  }
  // Ş is S with the four steps of the cedilla and holds 19 steps.
  EXPECT_EQ(Read(0x0053).size() + 4, Read(0x015E).size());
  EXPECT_EQ(Read(0x015E).size(), 19u);
}

TEST(VectorFont, TheWordmarkIsTheWidestAndLongestGlyph)
{
  const std::vector<tStep> mark = Read(0xE000);
  EXPECT_EQ(mark.size(), 103u);
  int longest = 0, widest = 0;
  for (auto it = VectorFontSpacing.constBegin(); it != VectorFontSpacing.constEnd(); ++it) {
    if (it.key() == 0xE000)
      continue;
    longest = std::max(longest, int(Read(it.key()).size()));
    widest = std::max(widest, it.value().m_Before + it.value().m_Width + it.value().m_After);
  }
  EXPECT_LT(longest, 103);
  EXPECT_LT(widest, 137);
  // Lines and arcs only, in the box x 0 to 125, y -7 to 43.
  for (const tStep& s : mark)
    EXPECT_NE(s.kind, VFS_TANGENT);
  const tInk ink = InkOf(0xE000);
  EXPECT_NEAR(ink.minX, 0, 1e-6);
  EXPECT_NEAR(ink.maxX, 125, 1e-6);
  EXPECT_NEAR(ink.minY, -7, 1e-6);
  EXPECT_NEAR(ink.maxY, 43, 1e-6);
}

TEST(VectorFont, RecordsAreReadAsSignedValues)
{
  struct tRec { ushort c; int before, width, after; };
  const tRec recs[] = {
      {0x006A, -2, 9, 5},   {0x0458, -2, 9, 5},  {0x2044, -10, 24, -10}, {0x221A, 6, 37, -10}, {0x1EC2, 6, 22, -2},
      {0x01AA, 3, 23, -5},  {0x2149, -4, 25, 5}, {0x00AD, 0, 0, 0},      {0x0027, 5, 0, 5},    {0xE000, 6, 125, 6},
      {0x0131, 6, 0, 6},    {0x02C8, 4, 0, 4},   {0x2460, 6, 60, 6},     {0x2191, 8, 20, 8},   {0x0470, 3, 32, 0},
  };
  for (const tRec& r : recs) {
    SCOPED_TRACE(QString::number(r.c, 16).toStdString());
    const tGlyphSpacing sp = VectorFontGlyphSpacing(r.c);
    EXPECT_EQ(int(sp.m_Before), r.before);
    EXPECT_EQ(int(sp.m_Width), r.width);
    EXPECT_EQ(int(sp.m_After), r.after);
  }
  // Every digit advances 30 so that figures line up.
  for (ushort d = '0'; d <= '9'; ++d) {
    const tGlyphSpacing sp = VectorFontGlyphSpacing(d);
    EXPECT_EQ(sp.m_Before + sp.m_Width + sp.m_After, 30) << char(d);
  }
}

// ---------------------------------------------------------------- lookups and reading

TEST(VectorFont, MissingCharactersAreMeasuredAndDrawnAsTheReplacementGlyph)
{
  const int before = VectorFontSpacing.size();
  const std::vector<tStep> replacement = Read(0xFFFD);
  for (ushort c : {0x0009, 0x000D, 0x007F, 0x00A0, 0x3000, 0x0301, 0x03A2, 0x0483, 0x2011, 0x20BF, 0xFFFB, 0x249C,
                   0xD83D}) {
    SCOPED_TRACE(QString::number(c, 16).toStdString());
    EXPECT_EQ(VectorFontChar(c), 0xFFFD);
    const tGlyphSpacing sp = VectorFontGlyphSpacing(c);
    EXPECT_EQ(std::make_tuple(sp.m_Before, sp.m_Width, sp.m_After), std::make_tuple(4, 38, 4));
    EXPECT_EQ(Read(c), replacement);
    EXPECT_EQ(cVectorFontGlyphReader(c).Char(), 0xFFFD);
  }
  for (ushort c : {0x000A, 0x0020, 0x0482, 0x048A, 0xFFFC})
    EXPECT_EQ(VectorFontChar(c), c);
  // Lookups never add entries.
  EXPECT_EQ(VectorFontSpacing.size(), before);
  EXPECT_EQ(VectorFontStrokes.size(), before);
}

TEST(VectorFont, ReaderYieldsTheStepsThenTheEndAgainAndAgain)
{
  cVectorFontGlyphReader reader(0x0041);
  EXPECT_EQ(reader.StepCount(), 5);
  int x = -1, y = -1;
  const int kinds[] = {VFS_MOVE, VFS_LINE, VFS_LINE, VFS_MOVE, VFS_LINE};
  for (int k : kinds)
    EXPECT_EQ(reader.Next(x, y), k);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 9);
  EXPECT_EQ(reader.Next(x, y), VFS_END);
  EXPECT_EQ(reader.Next(x, y), VFS_END);

  // The codes handed on for the four kinds.
  EXPECT_EQ(VFS_MOVE, 128);
  EXPECT_EQ(VFS_LINE, 192);
  EXPECT_EQ(VFS_ARC, 193);
  EXPECT_EQ(VFS_TANGENT, 194);

  cVectorFontGlyphReader lf(0x000A);
  EXPECT_EQ(lf.Next(x, y), VFS_END);
  // Glyphs that end with a tangent step.
  for (ushort c : {0x0020, 0x00AD}) {
    const std::vector<tStep> s = Read(c);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s.back().kind, VFS_TANGENT);
  }
}

TEST(VectorFont, LookupsFromSeveralThreadsAgree)
{
  std::vector<std::thread> threads;
  std::vector<int> sums(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &sums] {
      int sum = 0;
      for (uint c = 0; c < 0x10000; c += 7) {
        cVectorFontGlyphReader r{ushort(c)};
        int x = 0, y = 0;
        while (r.Next(x, y) != VFS_END)
          sum += x + y;
      }
      sums[t] = sum;
    });
  for (auto& th : threads)
    th.join();
  for (int t = 1; t < 4; ++t)
    EXPECT_EQ(sums[t], sums[0]);
}

// ---------------------------------------------------------------- arcs

TEST(VectorFont, ArcGeometryFollowsTheTangentRule)
{
  struct tArcCase { QPointF p, d, q; bool valid; QPointF centre; double radius; bool ccw; double sweep; };
  const tArcCase cases[] = {
      // From the replacement glyph: a quarter circle, then a flatter arc.
      {{24, 24}, {0, 1}, {20, 28}, true, {20, 24}, 4, true, 90},
      {{20, 28}, {-4, 0}, {15, 27}, true, {20, 15}, 13, true, 2 * std::atan2(1.0, 5.0) * 180 / M_PI},
      // Half circle of the letter O, clockwise top of U+0055.
      {{0, 10}, {0, -16}, {20, 10}, true, {10, 10}, 10, true, 180},
      {{0, 26}, {0, 16}, {20, 26}, true, {10, 26}, 10, false, 180},
      // Three quarters of a turn (line heading right, arc to a point below-left).
      {{10, 20}, {10, 0}, {0, 10}, true, {10, 10}, 10, false, 270},
      // No circle: no direction, or the target straight ahead.
      {{0, 0}, {0, 0}, {5, 5}, false, {}, 0, true, 0},
      {{0, 0}, {2, 2}, {5, 5}, false, {}, 0, true, 0},
  };
  for (const tArcCase& c : cases) {
    const tVectorFontArc arc = VectorFontArcGeometry(c.p, c.d, c.q);
    EXPECT_EQ(arc.valid, c.valid);
    if (!c.valid)
      continue;
    EXPECT_NEAR(arc.centre.x(), c.centre.x(), 1e-9);
    EXPECT_NEAR(arc.centre.y(), c.centre.y(), 1e-9);
    EXPECT_NEAR(arc.radius, c.radius, 1e-9);
    EXPECT_EQ(arc.ccw, c.ccw);
    EXPECT_NEAR(arc.sweep, c.sweep, 1e-6);
    // The end direction is tangent at q.
    const QPointF r = c.q - arc.centre;
    EXPECT_NEAR(r.x() * arc.endDirection.x() + r.y() * arc.endDirection.y(), 0, 1e-9);
  }
  // A near-straight arc from the table has a very distant centre and stays valid.
  const tVectorFontArc flat = VectorFontArcGeometry({0, 0}, {0, 1}, {1, 56});
  EXPECT_TRUE(flat.valid);
  EXPECT_GT(flat.radius, 1000);
}

// ---------------------------------------------------------------- drawing

struct tRecordedStroke
{
  bool arc;
  QPointF from, to, centre;
  double radius;
  bool ccw;
};

class cRecordingSink : public iVectorFontSink
{
public:
  void VectorLine(QPointF from, QPointF to) override { strokes.push_back({false, from, to, {}, 0, true}); }
  void VectorArc(QPointF from, QPointF to, QPointF centre, double radius, bool ccw) override
  {
    strokes.push_back({true, from, to, centre, radius, ccw});
  }
  std::vector<tRecordedStroke> strokes;
};

void ExpectPoint(QPointF got, double x, double y)
{
  EXPECT_NEAR(got.x(), x, 1e-9);
  EXPECT_NEAR(got.y(), y, 1e-9);
}

TEST(VectorFont, DrawingATextFeedsTheSinkWithScaledStrokes)
{
  tVectorTextStyle style;
  style.size = 40;
  style.width = 4;  // glyph scale (40 - 4) / 36 = 1, first glyph starts at W / 2
  cRecordingSink sink;
  DrawVectorText("A", QPointF(100, 50), style, sink);
  ASSERT_EQ(sink.strokes.size(), 3u);
  ExpectPoint(sink.strokes[0].from, 102, 50);
  ExpectPoint(sink.strokes[0].to, 114, 86);
  ExpectPoint(sink.strokes[1].to, 126, 50);
  ExpectPoint(sink.strokes[2].from, 123, 59);
  ExpectPoint(sink.strokes[2].to, 105, 59);

  // Arcs reach the sink with their circle; tangent steps and moves draw nothing.
  cRecordingSink ring;
  tVectorTextStyle plain;  // size 36, width 0: one glyph unit is one drawing unit
  DrawVectorText(QString(QChar(0x02DA)), QPointF(0, 0), plain, ring);
  ASSERT_EQ(ring.strokes.size(), 2u);
  for (const tRecordedStroke& s : ring.strokes) {
    EXPECT_TRUE(s.arc);
    EXPECT_NEAR(s.radius, 5, 1e-9);
    ExpectPoint(s.centre, 5, 39);
    EXPECT_FALSE(s.ccw);
  }
  cRecordingSink blank;
  DrawVectorText(QString(" ") + QChar(0x00AD), QPointF(0, 0), plain, blank);
  EXPECT_TRUE(blank.strokes.empty());
}

TEST(VectorFont, SpacingFollowsTheGapRuleAndLinesBreakAtLineFeeds)
{
  tVectorTextStyle plain;  // S 36, W 0: g 1, G 3, h 33/36
  // One character alone: W / 2 on both sides.
  EXPECT_NEAR(VectorTextWidth("A", plain), 24, 1e-9);
  // Two: the room 24 h - 24 = -2 is shared equally (3 h - 1.5 on both sides).
  EXPECT_NEAR(VectorTextWidth("AA", plain), 51.5, 1e-9);
  const tVectorGlyphPlace mid = VectorFontPlace('A', plain, false, false);
  EXPECT_NEAR(mid.before, 1.75, 1e-9);
  EXPECT_NEAR(mid.after, 1.75, 1e-9);
  // A negative space makes the share half and half: 2 after j's -2 before.
  const tVectorGlyphPlace j = VectorFontPlace('j', plain, false, false);
  const double h = 33.0 / 36;
  const double extra = 9 * h - 9;
  EXPECT_NEAR(j.before, -2 * h + extra / 2, 1e-9);
  EXPECT_NEAR(j.after, 5 * h + extra / 2, 1e-9);
  // A text of several lines is as wide as its widest line; unknown characters
  // are measured as the replacement glyph.
  EXPECT_NEAR(VectorTextWidth("A\nAA\nA", plain), 51.5, 1e-9);
  EXPECT_NEAR(VectorTextWidth(QString(QChar(0x00A0)), plain), 38, 1e-9);

  cRecordingSink sink;
  plain.lineDistance = 60;
  DrawVectorText("A\nA", QPointF(0, 0), plain, sink);
  ASSERT_EQ(sink.strokes.size(), 6u);
  ExpectPoint(sink.strokes[3].from, 0, -60);
  ExpectPoint(sink.strokes[3].to, 12, -24);

  cRecordingSink two;
  DrawVectorText("AA", QPointF(0, 0), plain, two);
  ASSERT_EQ(two.strokes.size(), 6u);
  ExpectPoint(two.strokes[3].from, 24 + 1.75 + 1.75, 0);
}

TEST(VectorFont, DirectionDoesNotCarryOverToTheNextCharacter)
{
  // Two replacement glyphs side by side draw the same strokes, shifted.
  tVectorTextStyle plain;
  cRecordingSink one, two;
  DrawVectorText(QString(QChar(0xFFFD)), QPointF(0, 0), plain, one);
  DrawVectorText(QString(2, QChar(0xFFFD)), QPointF(0, 0), plain, two);
  ASSERT_EQ(two.strokes.size(), 2 * one.strokes.size());
  const double shift = two.strokes[one.strokes.size()].from.x() - one.strokes[0].from.x();
  for (size_t i = 0; i < one.strokes.size(); ++i) {
    const tRecordedStroke& a = one.strokes[i];
    const tRecordedStroke& b = two.strokes[one.strokes.size() + i];
    EXPECT_EQ(a.arc, b.arc);
    EXPECT_NEAR(b.from.x() - a.from.x(), shift, 1e-9);
    EXPECT_NEAR(b.radius, a.radius, 1e-9);
    EXPECT_EQ(a.ccw, b.ccw);
  }
  int arcs = 0;
  for (const tRecordedStroke& s : one.strokes)
    arcs += s.arc;
  EXPECT_EQ(arcs, 5);
}
}  // namespace
