// Text layout with the vector font, overline markup, the width cache and the
// base device's text drawing.

#include "vectortext.h"

#include "anyplotdevice.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_text.h"
#include "primitiv.h"
#include "support/boarddrawing.h"
#include "support/recordingdevice.h"
#include "support/restore.h"
#include "talvoopt.h"
#include "textreaders.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QStringList>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
const int32_t MM = 320000;
// 3.6 mm, ratio 0: gap 115200, advance unit 28800, glyph unit 32000.
const int32_t S36 = 1152000;

// Draws a text through a recording device and answers what reached it.
QStringList Strokes(const QString& text, const tTransform& placement, int alignment = 0, int ratio = 0,
                    int32_t size = S36, int32_t lineDistance = 0, bool trueOrientation = false,
                    bool verticalDown = false)
{
  TalvoTest::tRecordingDevice device;
  device.shapesOnly = true;
  device.SetTextSettings(false, false, verticalDown ? 1 : 0, trueOrientation);
  device.Text(size, ratio, 0, placement, text, 1, alignment, lineDistance, QBrush());
  return device.calls;
}

// The calls with every coordinate pair moved by (dx, dy).
QStringList Shifted(const QStringList& calls, int32_t dx, int32_t dy)
{
  QStringList out;
  for (const QString& call : calls)
  {
    QStringList parts = call.split(QLatin1Char(' '));
    const int pairs = parts.at(0) == QLatin1String("line") ? 2 : 1;
    for (int k = 0; k < pairs; ++k)
    {
      parts[1 + 2 * k] = QString::number(parts.at(1 + 2 * k).toLongLong() + dx);
      parts[2 + 2 * k] = QString::number(parts.at(2 + 2 * k).toLongLong() + dy);
    }
    out << parts.join(QLatin1Char(' '));
  }
  return out;
}
}  // namespace

// ---- layout ----

TEST(VectorTextLayout, StrokeWidthsAreWholeMils)
{
  struct tCase
  {
    int32_t size;
    int ratio;
    int32_t strokeWidth;
  } cases[] = {
      {S36, 0, 0},
      {S36, 10, 14 * 8128},           // 115200 / 8128 = 14.17
      {568960, 8, 6 * 8128},          // 45516.8 / 8128 = 5.6
      {20320, 20, 8128},              // 4064 is half a mil: rounds up
      {600000000, 100, 7874 * 8128},  // limited to 64000000 first
  };
  for (const tCase& c : cases)
  {
    cVectorTextLayout layout(c.size, uint8_t(c.ratio), false, QStringLiteral("A"));
    EXPECT_EQ(layout.StrokeWidth(), c.strokeWidth) << c.size << " " << c.ratio;
    EXPECT_EQ(layout.StrokeWidth() % 8128, 0);
  }
}

TEST(VectorTextLayout, SmallTextsAreSpacedWider)
{
  const auto factor = [](int32_t size) {
    cVectorTextLayout layout(size, 0, false, QString());
    return layout.AdvanceUnit() / ((double(size) - layout.Gap()) / 36.0);
  };
  EXPECT_NEAR(factor(1 * MM), 1.2, 1e-12);
  EXPECT_NEAR(factor(3 * MM / 2), 1.2, 1e-12);
  EXPECT_NEAR(factor(5 * MM / 2), 1.1, 1e-12);
  EXPECT_NEAR(factor(7 * MM / 2), 1.0, 1e-12);
  EXPECT_NEAR(factor(4 * MM), 1.0, 1e-12);
}

TEST(VectorTextLayout, WidthsOfKnownStrings)
{
  struct tCase
  {
    const char* text;
    int32_t size;
    int32_t width;
  } cases[] = {
      {"A", S36, 768000},        // 24 glyph units of 32000, half a zero stroke either side
      {"AA", S36, 1632000},      // 2 x 768000 + 2 x 48000 between them
      {"AI", S36, 1203200},      // 768000 + 48000 + 131200 + 256000
      {"AI\nAA", S36, 1632000},  // the widest line
      {"", S36, 0},
      {"A", MM, 213333},         // glyph unit 8888.9
      {"AA", MM, 501332},        // spacing 20 % wider: 37333 after and before
  };
  for (const tCase& c : cases)
  {
    EXPECT_EQ(cVectorTextLayout(c.size, 0, false, QString::fromUtf8(c.text)).Width(), c.width) << c.text;
    EXPECT_EQ(TextWidthCached(QString::fromUtf8(c.text), c.size, 0, 0, false), c.width) << c.text;
  }
}

TEST(VectorTextLayout, ASingleCharacterHasHalfTheStrokeWidthEitherSide)
{
  cVectorTextLayout layout(S36, 10, false, QString());
  int32_t before = 0, width = 0, after = 0;
  const int32_t total = layout.GlyphSpacing('A', false, false, before, width, after);
  EXPECT_EQ(before, layout.StrokeWidth() / 2);
  EXPECT_EQ(after, layout.StrokeWidth() / 2);
  EXPECT_EQ(total, before + width + after);
  EXPECT_EQ(layout.StringWidth(QStringLiteral("A"), false, false), total);
}

TEST(VectorTextLayout, UnknownCharactersAreSpacedAsTheReplacementCharacter)
{
  EXPECT_EQ(FindGlyph('A'), ushort('A'));
  EXPECT_EQ(FindGlyph(0x4E00), ushort(0xFFFD));
  EXPECT_EQ(cVectorTextLayout(S36, 8, false, QString(QChar(0x4E00))).Width(),
            cVectorTextLayout(S36, 8, false, QString(QChar(0xFFFD))).Width());
}

TEST(VectorTextLayout, StrokePointsAreScaledByTheGlyphUnit)
{
  cVectorTextLayout layout(S36, 0, false, QStringLiteral("L"));
  ASSERT_EQ(layout.NextChar(), 0);
  int32_t x = 0, y = 0;
  QStringList points;
  for (int code = layout.NextStrokePoint(x, y); code != TSC_END; code = layout.NextStrokePoint(x, y))
    points << QStringLiteral("%1 %2 %3").arg(code).arg(x).arg(y);
  EXPECT_EQ(points, QStringList({"128 0 1152000", "192 0 0", "192 512000 0"}));
  EXPECT_EQ(layout.NextChar(), -1);
  EXPECT_EQ(layout.NextStrokePoint(x, y), TSC_END);
}

// ---- overline markup ----

TEST(OverlineText, Markup)
{
  struct tCase
  {
    const char* text;
    QStringList segments;
    const char* plain;
    bool overline;
  } cases[] = {
      {"ABC", {}, "ABC", false},
      {"A!BC D", {"A", "BC", " D"}, "ABC D", true},
      {"!RESET", {"", "RESET"}, "RESET", true},
      {"!A!B", {"", "A", "B"}, "AB", true},
      {"A!B,C", {"A", "B", ",C"}, "AB,C", true},
      {"GO!", {"GO!"}, "GO!", false},
      {"(GO!)", {"(GO!)"}, "(GO!)", false},
      {"A\\!B", {"A!B"}, "A!B", false},
      {"!A\n!B", {"", "A", "\n", "", "B"}, "A\nB", true},
      {"!A!!B", {"", "A", "", "B"}, "AB", true},
      {"A\r\nB", {"A", "\n", "B"}, "A\nB", false},
  };
  for (const tCase& c : cases)
  {
    const tOverlineText parsed = ParseOverlineText(QString::fromUtf8(c.text));
    EXPECT_EQ(parsed.segments, c.segments) << c.text;
    EXPECT_EQ(parsed.plainText, QString::fromUtf8(c.plain)) << c.text;
    EXPECT_EQ(parsed.hasOverline, c.overline) << c.text;
    EXPECT_EQ(parsed.source, QString::fromUtf8(c.text));
  }
}

TEST(OverlineText, RangesCoverTheOverlinedLettersOfEachLine)
{
  cVectorTextLayout layout(S36, 0, false, QStringLiteral("AAA\nA"));
  const tOverlineText parsed = ParseOverlineText(QStringLiteral("A!AA\n!A"));
  // "A" with a successor: 0 + 768000 + 48000; "AA" between: 48000 + 768000 +
  // 96000 + 768000 + 0; second line "A" alone.
  EXPECT_EQ(OverlineRanges(parsed, layout), QVector<int32_t>({816000, 2496000, -1, 0, 0, 768000}));
  EXPECT_EQ(OverlineHeight(layout), S36);
  cVectorTextLayout thick(S36, 10, false, QString());
  EXPECT_EQ(OverlineHeight(thick), S36 + 113792 * 3 / 2);
}

TEST(OverlineText, SystemFontRangesUseTheFontsWidths)
{
  QFont font(QStringLiteral("Courier"));
  font.setPixelSize(20);
  const QFontMetrics metrics(font);
  const tOverlineText parsed = ParseOverlineText(QStringLiteral("A!BC D"));
  const int a = metrics.horizontalAdvance(QStringLiteral("A"));
  EXPECT_EQ(OverlineRangesForFont(parsed, metrics),
            QVector<int32_t>({a, a + metrics.horizontalAdvance(QStringLiteral("BC"))}));
  EXPECT_EQ(OverlineHeightForFont(metrics),
            metrics.boundingRect(QLatin1Char('M')).top() - metrics.lineWidth() * 3 / 2 + 1);
}

// ---- width cache ----

TEST(TextWidthCache, ASecondMeasurementComesFromTheCache)
{
  const QString text = QStringLiteral("cache probe 4711");
  const int before = TextWidthCacheSize();
  const int32_t first = TextWidthCached(text, S36, 8, 0, false);
  EXPECT_EQ(TextWidthCacheSize(), before + 1);
  EXPECT_EQ(TextWidthCached(text, S36, 8, 0, false), first);
  EXPECT_EQ(TextWidthCacheSize(), before + 1);
  // Another size, ratio or font is another entry.
  TextWidthCached(text, S36, 9, 0, false);
  TextWidthCached(text, S36, 8, 0, true);
  EXPECT_EQ(TextWidthCacheSize(), before + 3);
  EXPECT_EQ(first, cVectorTextLayout(S36, 8, false, text).Width());
}

TEST(TextWidthCache, SystemFontsAreMeasuredInDeviceScaledPixels)
{
  const QString text = QStringLiteral("Proportional probe");
  const int32_t size = 2 * MM;
  QFont font(QStringLiteral("Helvetica"));
  font.setPixelSize(int(1.4142135623731 * size / 2828) + 1);
  const int64_t measured = int64_t(QFontMetrics(font).horizontalAdvance(text)) * 2828;
  EXPECT_EQ(TextWidthCached(text, size, 8, 1, false), int32_t(measured + measured / 100));
  EXPECT_GT(TextWidthCached(text, size, 8, 2, false), 0);
}

// ---- legacy stroke font ----

TEST(LegacyStrokeFont, DataWithoutItsMarkerIsRefused)
{
  ASSERT_TRUE(LoadLegacyStrokeFont());
  QByteArray data = LegacyStrokeFontData();
  const int32_t width = cVectorTextLayout(S36, 8, true, QStringLiteral("AB")).Width();
  data.replace(char(26), char(27));
  EXPECT_FALSE(LoadLegacyStrokeFont(data));
  EXPECT_FALSE(LoadLegacyStrokeFont(QByteArray()));
  EXPECT_EQ(cVectorTextLayout(S36, 8, true, QStringLiteral("AB")).Width(), width) << "the font stays as it was";
}

TEST(LegacyStrokeFont, WidthsMappingAndStrokes)
{
  ASSERT_TRUE(LoadLegacyStrokeFont());
  EXPECT_EQ(LegacyFontCode('A'), 'A');
  EXPECT_EQ(LegacyFontCode(0x03A9), 219);
  EXPECT_EQ(LegacyFontCode(0x2265), 143);
  EXPECT_EQ(LegacyFontCode(0x4E00), '?');
  cVectorTextLayout one(S36, 0, true, QStringLiteral("A"));
  cVectorTextLayout two(S36, 0, true, QStringLiteral("AA\nA"));
  EXPECT_TRUE(one.IsLegacy());
  EXPECT_GT(one.Width(), 0);
  // Widths add up before the scaling truncates.
  EXPECT_NEAR(two.Width(), 2 * one.Width(), 1);
  // Line strokes of the legacy font: moves and lines only.
  cVectorTextLayout strokes(S36, 0, true, QStringLiteral("O\x01O"));
  int glyphs = 0;
  while (strokes.NextChar() == 0)
  {
    ++glyphs;
    int32_t x = 0, y = 0;
    int lines = 0;
    for (int code = strokes.NextStrokePoint(x, y); code != TSC_END; code = strokes.NextStrokePoint(x, y))
    {
      EXPECT_TRUE(code == TSC_MOVE || code == TSC_LINE || code == TSC_LEGACY_TURN);
      lines += code == TSC_LINE;
    }
    EXPECT_GT(lines, 4);
  }
  EXPECT_EQ(glyphs, 1) << "a control character ends the text";
}

// ---- drawing ----

TEST(VectorTextDrawing, AGlyphsStrokesAndArcs)
{
  EXPECT_EQ(Strokes(QStringLiteral("L"), tTransform()),
            QStringList({"line 0 1152000 0 0 0", "line 0 0 512000 0 0"}));
  // "O": two lines and two half circles about (10, 26) and (10, 10) in glyph
  // units, the upper one counterclockwise from 0, the lower from 180 degrees.
  EXPECT_EQ(Strokes(QStringLiteral("O"), tTransform()),
            QStringList({"line 0 320000 0 832000 0", "arc 320000 832000 320000 0 0.0000 3.1416 1",
                         "line 640000 832000 640000 320000 0", "arc 320000 320000 320000 0 3.1416 3.1416 1"}));
  // The next character starts after this one's width and spacing; the
  // strokes' lower edges sit on the baseline.
  const QStringList two = Strokes(QStringLiteral("LL"), tTransform(), 0, 10);
  cVectorTextLayout layout(S36, 10, false, QString());
  int32_t before = 0, width = 0, after = 0;
  layout.GlyphSpacing('L', false, true, before, width, after);
  int32_t nextBefore = 0, w2 = 0, a2 = 0;
  layout.GlyphSpacing('L', true, false, nextBefore, w2, a2);
  const int32_t half = layout.StrokeWidth() / 2;
  const int32_t g = int32_t(layout.GlyphUnit() * 16);
  ASSERT_EQ(two.size(), 4);
  EXPECT_EQ(two.at(1), QStringLiteral("line %1 %2 %3 %2 %4").arg(half).arg(half).arg(half + g).arg(2 * half));
  const int32_t second = half + width + after + nextBefore;
  EXPECT_EQ(two.at(3), QStringLiteral("line %1 %2 %3 %2 %4").arg(second).arg(half).arg(second + g).arg(2 * half));
}

TEST(VectorTextDrawing, AlignmentCodesPlaceTheBox)
{
  const QStringList plain = Strokes(QStringLiteral("L"), tTransform());
  const int32_t w = 512000, h = S36;
  for (int code = 0; code < 9; ++code)
  {
    const int32_t dx = -(code % 3) * w / 2;
    const int32_t dy = -(code / 3) * h / 2;
    EXPECT_EQ(Strokes(QStringLiteral("L"), tTransform(tRotation(), 1000, 2000), code),
              Shifted(plain, 1000 + dx, 2000 + dy))
        << code;
  }
}

TEST(VectorTextDrawing, LinesAreJustifiedByTheAlignment)
{
  // Two lines "LL" and "L": line distance 2 mm.
  const int32_t e = 2 * MM;
  const int32_t wide = cVectorTextLayout(S36, 0, false, QStringLiteral("LL")).Width();
  const int32_t narrow = cVectorTextLayout(S36, 0, false, QStringLiteral("L")).Width();
  const QStringList left = Strokes(QStringLiteral("LL\nL"), tTransform(), 0, 0, S36, e);
  ASSERT_EQ(left.size(), 6);
  EXPECT_EQ(left.at(0), QStringLiteral("line 0 %1 0 %2 0").arg(e + S36).arg(e)) << "the first line on top";
  EXPECT_EQ(left.at(4), QStringLiteral("line 0 %1 0 0 0").arg(S36));
  // Top right: the placement point is the box's upper right corner and the
  // short line moves right by the difference.
  const int32_t height = e + S36;
  const QStringList right = Strokes(QStringLiteral("LL\nL"), tTransform(), 8, 0, S36, e);
  QStringList expected = Shifted(left.mid(0, 4), -wide, -height);
  expected << Shifted(left.mid(4), wide - narrow - wide, -height);
  EXPECT_EQ(right, expected);
  // Centred: half the difference.
  const QStringList centre = Strokes(QStringLiteral("LL\nL"), tTransform(), 7, 0, S36, e);
  EXPECT_EQ(centre.mid(4), Shifted(left.mid(4), (wide - narrow) / 2 - wide / 2, -height));
}

TEST(VectorTextDrawing, UpsideDownTextsTurnAboutTheirBox)
{
  const QStringList plain = Strokes(QStringLiteral("L"), tTransform());
  const int32_t w = 512000, h = S36;
  // 180 degrees: read upright in the box (-w, -h) to (0, 0).
  EXPECT_EQ(Strokes(QStringLiteral("L"), tTransform(tRotation(2048), 0, 0)), Shifted(plain, -w, -h));
  // 90 degrees: turned only when vertical texts read down.
  const QStringList up = Strokes(QStringLiteral("L"), tTransform(tRotation(1024), 0, 0));
  EXPECT_EQ(up.at(1), QStringLiteral("line 0 0 0 512000 0"));
  const QStringList down = Strokes(QStringLiteral("L"), tTransform(tRotation(1024), 0, 0), 0, 0, S36, 0, false, true);
  // At 270 degrees after the turn, moved to (-h, w): reads downwards.
  EXPECT_EQ(down.at(1), QStringLiteral("line %1 %2 %1 0 0").arg(-h).arg(w));
  // 270 degrees: turned only when vertical texts read up.
  const QStringList at270 = Strokes(QStringLiteral("L"), tTransform(tRotation(3072), 0, 0));
  EXPECT_EQ(at270.at(1), QStringLiteral("line %1 %2 %1 0 0").arg(h).arg(-w));
  const QStringList at270down =
      Strokes(QStringLiteral("L"), tTransform(tRotation(3072), 0, 0), 0, 0, S36, 0, false, true);
  EXPECT_EQ(at270down.at(1), QStringLiteral("line 0 0 0 -512000 0"));
  // Spun texts keep their angle on devices with true orientation.
  const QStringList spun =
      Strokes(QStringLiteral("L"), tTransform(tRotation(tRotation::SPIN | 2048), 0, 0), 0, 0, S36, 0, true);
  EXPECT_EQ(spun.at(1), QStringLiteral("line 0 0 -512000 0 0"));
  // Without true orientation the spin flag is not honoured.
  EXPECT_EQ(Strokes(QStringLiteral("L"), tTransform(tRotation(tRotation::SPIN | 2048), 0, 0)), Shifted(plain, -w, -h));
}

TEST(VectorTextDrawing, MirroredTexts)
{
  const QStringList plain = Strokes(QStringLiteral("O"), tTransform());
  const int32_t w = 640000;
  // Without true orientation: readable in the same box.
  EXPECT_EQ(Strokes(QStringLiteral("O"), tTransform(tRotation(tRotation::MIRROR), 0, 0)), Shifted(plain, -w, 0));
  // With it: mirror-inverted, arcs keep their sense of drawing.
  EXPECT_EQ(Strokes(QStringLiteral("O"), tTransform(tRotation(tRotation::MIRROR), 0, 0), 0, 0, S36, 0, true),
            QStringList({"line 0 320000 0 832000 0", "arc -320000 832000 320000 0 0.0000 3.1416 1",
                         "line -640000 832000 -640000 320000 0", "arc -320000 320000 320000 0 3.1416 3.1416 1"}));
}

TEST(VectorTextDrawing, OverlinesAreDrawnAboveTheText)
{
  const QStringList calls = Strokes(QStringLiteral("!L"), tTransform(), 0, 10);
  cVectorTextLayout layout(S36, 10, false, QString());
  const int32_t y = OverlineHeight(layout);
  const int32_t width = cVectorTextLayout(S36, 10, false, QStringLiteral("L")).Width();
  ASSERT_FALSE(calls.isEmpty());
  EXPECT_EQ(calls.at(0), QStringLiteral("line 0 %1 %2 %1 %3").arg(y).arg(width).arg(layout.StrokeWidth()));
  EXPECT_EQ(calls.size(), 3) << "the overline and the two strokes of L";
}

TEST(RotationWord, UpsideDownTest)
{
  struct tCase
  {
    uint16_t word;
    bool spinHonoured;
    bool verticalDown;
    bool upsideDown;
  } cases[] = {
      {0, false, false, false},      {1024, false, false, false}, {1025, false, false, true},
      {2048, false, false, true},    {3072, false, false, true},  {3073, false, false, false},
      {1024, false, true, true},     {3071, false, true, true},   {3072, false, true, false},
      {0x4000 | 2048, true, false, false}, {0x4000 | 2048, false, false, true}, {0x1000 | 2048, false, false, true},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(tRotation(c.word).IsUpsideDown(c.spinHonoured, c.verticalDown), c.upsideDown) << c.word;
}

TEST(VectorTextDrawing, BoardTextsDrawThroughTheBaseDevice)
{
  std::unique_ptr<oDrawing> drawing;
  oBoard* board = BoardObjects::NewBoardDrawing(drawing);
  oText* text = new oText(board);
  text->SetProperties(1 * MM, 2 * MM, S36, 10, 0, tRotation(2048), 21, QStringLiteral("!Io"), ALIGN_CENTER);
  board->AddChild(text);
  TalvoTest::tRecordingDevice device;
  device.shapesOnly = true;
  text->Draw(&device, nullptr, tTransform::Identity());
  TalvoTest::tRecordingDevice direct;
  direct.shapesOnly = true;
  direct.Text(S36, 10, 0, tTransform(tRotation(2048), 1 * MM, 2 * MM), QStringLiteral("!Io"), 21, ALIGN_CENTER,
              text->GetLineAdvance(), QBrush());
  ASSERT_FALSE(direct.calls.isEmpty());
  EXPECT_EQ(device.calls, direct.calls);
  // Centred and turned upright about its box: the strokes stay within the
  // box around the origin.
  const int32_t w = cVectorTextLayout(S36, 10, false, QStringLiteral("Io")).Width();
  int lines = 0;
  for (const QString& call : direct.calls)
  {
    const QStringList parts = call.split(QLatin1Char(' '));
    if (parts.at(0) != QLatin1String("line"))
      continue;
    ++lines;
    for (int k : {1, 3})
    {
      EXPECT_LE(std::abs(parts.at(k).toInt() - 1 * MM), w / 2 + 200000) << call.toStdString();
      EXPECT_LE(std::abs(parts.at(k + 1).toInt() - 2 * MM), S36 / 2 + 200000) << call.toStdString();
    }
  }
  EXPECT_GE(lines, 4) << "the overline, the strokes of I and the sides of o";
}

TEST(TextWidthCache, TheCamProcessorMeasuresSystemFontsInTheVectorFont)
{
  auto options = TalvoTest::RestoreOnExit(TalvoArgs, SetTalvoArgs);
  cArgsTalvo args(QStringLiteral("test"), QStringLiteral("talvo"), QStringList(), QString(), QString());
  args.ExecuteCam = true;
  SetTalvoArgs(&args);
  const QString text = QStringLiteral("CAM probe");
  const int32_t vector = cVectorTextLayout(S36, 8, false, text).Width();
  EXPECT_EQ(TextWidthCached(text, S36, 8, 1, false), vector);
  EXPECT_EQ(TextWidthCached(text, S36, 8, 2, false), vector);
}

TEST(VectorTextDrawing, TheLegacyFontDrawsLinesOnly)
{
  TalvoTest::tRecordingDevice device;
  device.shapesOnly = true;
  device.SetTextSettings(false, true, 0, false);
  device.Text(S36, 10, 0, tTransform(), QStringLiteral("O"), 1, 0, 0, QBrush());
  ASSERT_GT(device.calls.size(), 4);
  for (const QString& call : device.calls)
    EXPECT_TRUE(call.startsWith(QLatin1String("line "))) << call.toStdString();
  // The strokes stay within the legacy width of the character.
  const int32_t width = cVectorTextLayout(S36, 10, true, QStringLiteral("O")).Width();
  for (const QString& call : device.calls)
  {
    const QStringList parts = call.split(QLatin1Char(' '));
    EXPECT_GE(parts.at(1).toInt(), 0);
    EXPECT_LE(parts.at(1).toInt(), width);
  }
}
