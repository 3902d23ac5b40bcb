#include "textreaders.h"
#include "messagerecorder.h"
#include "primitiv.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
std::string Str(const tRect& r)
{
  return "(" + std::to_string(r.x1) + ", " + std::to_string(r.y1) + ", " + std::to_string(r.x2) + ", " +
         std::to_string(r.y2) + ")";
}

tRotation Rot(int word) { return tRotation(uint16_t(word)); }

// ---------------------------------------------------------------------------
// Rectangles

TEST(RectTest, SetOrdersCornersAndEdgesCount)
{
  tRect r;
  r.Set(10, 20, 0, 5);
  EXPECT_EQ(r, tRect(0, 5, 10, 20));
  struct
  {
    int x, y;
    bool inside;
  } const points[] = {{10, 20, true}, {0, 5, true}, {5, 10, true}, {11, 20, false}, {0, 4, false}, {-1, 10, false}};
  for (const auto& p : points)
    EXPECT_EQ(r.ContainsPoint(p.x, p.y), p.inside) << p.x << "," << p.y;
  EXPECT_EQ(tRect().AroundPoint(100, -100), tRect(95, -105, 105, -95));
}

TEST(RectTest, EmptyRectangleIsNeutralAndGrowingNeedsPositiveDistance)
{
  tRect r;
  EXPECT_TRUE(r.IsEmpty());
  EXPECT_EQ(r, tRect(640000000, 640000000, -640000000, -640000000));
  r.Unite(tRect(0, 0, 10, 10));
  EXPECT_EQ(r, tRect(0, 0, 10, 10));
  EXPECT_FALSE(r.IsEmpty());

  struct
  {
    void (*grow)(tRect&, int);
    int d;
    tRect expected;
  } const cases[] = {
      {[](tRect& q, int d) { q.Grow(d); }, -3, {0, 0, 10, 10}},
      {[](tRect& q, int d) { q.Grow(d); }, 0, {0, 0, 10, 10}},
      {[](tRect& q, int d) { q.Grow(d); }, 2, {-2, -2, 12, 12}},
      {[](tRect& q, int d) { q.GrowX(d); }, 2, {-2, 0, 12, 10}},
      {[](tRect& q, int d) { q.GrowY(d); }, 2, {0, -2, 10, 12}},
      {[](tRect& q, int d) { q.GrowX(d); }, -2, {0, 0, 10, 10}},
  };
  for (const auto& c : cases)
  {
    tRect q = r;
    c.grow(q, c.d);
    EXPECT_EQ(q, c.expected) << Str(q);
  }
  EXPECT_EQ(r.Grown(1), tRect(-1, -1, 11, 11));
  EXPECT_EQ(r, tRect(0, 0, 10, 10));  // the copy leaves the original alone
  EXPECT_EQ(r.IncludingPoint(20, -5, 1), tRect(0, -6, 21, 10));
  EXPECT_EQ(tRect().IncludePoint(3, 4), tRect(3, 4, 3, 4));
}

TEST(RectTest, CentreMovesAndScalingTruncate)
{
  struct
  {
    tRect start;
    int x, y;
    tRect expected;
  } const moves[] = {
      {{-3, -3, 4, 4}, 0, 0, {-3, -3, 4, 4}},  // centre 1/2 truncates to 0
      {{-4, -4, 3, 3}, 0, 0, {-4, -4, 3, 3}},  // centre -1/2 truncates to 0, not -1
      {{0, 0, 10, 20}, 100, 100, {95, 90, 105, 110}},
  };
  for (const auto& m : moves)
  {
    tRect r = m.start;
    r.MoveCenterTo(m.x, m.y);
    EXPECT_EQ(r, m.expected) << Str(r);
  }

  struct
  {
    tRect start;
    double factor;
    tRect expected;
  } const scales[] = {
      {{0, 0, 10, 10}, 2, {-5, -5, 15, 15}},
      {{0, 0, 11, 11}, 1, {0, 0, 10, 10}},   // half extent 5.5 truncates to 5 about centre 5
      {{-7, 0, 0, 3}, 0.5, {-4, 1, -2, 1}},  // centre -3; half extents 1.75 and 0.75 truncate
  };
  for (const auto& s : scales)
  {
    tRect r = s.start;
    r.Scale(s.factor);
    EXPECT_EQ(r, s.expected) << Str(r);
  }
}

TEST(RectTest, TransformMapsCornersAndReportsEmptyRectangles)
{
  TalvoTest::tMessageRecorder sink;

  const tTransform rotate90(Rot(1024), 5, 5);
  EXPECT_EQ(tRect(0, 0, 100, 10).Transformed(rotate90), tRect(-5, 5, 5, 105));
  EXPECT_TRUE(sink.texts.isEmpty());

  // 45 degrees: all four corners count.
  const tTransform rotate45(Rot(512), 0, 0);
  EXPECT_EQ(tRect(0, 0, 1000, 1000).Transformed(rotate45), tRect(-707, 0, 707, 1414));

  tRect empty;
  empty.Transform(tTransform::Identity());
  ASSERT_EQ(sink.texts.size(), 1);
  EXPECT_TRUE(sink.texts.first().contains(QStringLiteral("primitiv"))) << sink.texts.first().toStdString();
  // The computation goes on with the values the rectangle had.
  EXPECT_EQ(empty, tRect(-640000000, -640000000, 640000000, 640000000));
}

// ---------------------------------------------------------------------------
// Transformations

TEST(TransformTest, MapsPointsExactlyForOrthogonalAngles)
{
  struct
  {
    int rotation, tx, ty;
    int x, y;
    int ex, ey;
  } const cases[] = {
      {1024, 5, 5, 100, 0, 5, 105},
      {1024 | tRotation::MIRROR, 5, 5, 100, 0, 5, 105},
      {1024, 5, 5, 100, 7, -2, 105},
      {1024 | tRotation::MIRROR, 5, 5, 100, 7, 12, 105},
      {0, 10, 20, 1, 2, 11, 22},
      {2048, 10, 20, 1, 2, 9, 18},
      {3072, 10, 20, 1, 2, 12, 19},
      {tRotation::MIRROR, 0, 0, 7, 3, -7, 3},
      {tRotation::SPIN, 1, 1, 2, 2, 3, 3},  // spin does not change the mapping
      // The far ends of the coordinate range.
      {tRotation::MIRROR, 640000000, 0, -640000000, 0, 1280000000, 0},
  };
  for (const auto& c : cases)
  {
    const tTransform t(Rot(c.rotation), c.tx, c.ty);
    int x = c.x, y = c.y;
    t.TransformPoint(x, y);
    EXPECT_EQ(x, c.ex) << "rotation " << c.rotation << " point " << c.x << "," << c.y;
    EXPECT_EQ(y, c.ey) << "rotation " << c.rotation << " point " << c.x << "," << c.y;
    EXPECT_EQ(t.Sine(), 0.0);
    EXPECT_EQ(t.Cosine(), 0.0);
    const tPoint packed = t.TransformPacked(tPoint{c.x, c.y});
    EXPECT_EQ(packed, (tPoint{c.ex, c.ey}));
  }
}

TEST(TransformTest, OtherAnglesTruncateAndRotateAboutTheCentre)
{
  const tTransform rotate45(Rot(512), 0, 0);
  int x = 1000, y = 0;
  rotate45.TransformPoint(x, y);
  EXPECT_EQ(x, 707);  // 707.1... truncated
  EXPECT_EQ(y, 707);

  double dx = 1000, dy = 0;
  rotate45.TransformPointD(dx, dy);
  EXPECT_NEAR(dx, 707.10678, 1e-4);
  EXPECT_NEAR(dy, 707.10678, 1e-4);

  // Negative results truncate towards zero.
  x = -1000, y = 0;
  rotate45.TransformPoint(x, y);
  EXPECT_EQ(x, -707);
  EXPECT_EQ(y, -707);

  // About a centre: the centre itself goes to the translation point.
  const tTransform about(Rot(512), 300, 400, 100, 100);
  x = 100, y = 100;
  about.TransformPoint(x, y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 400);
  x = 1100, y = 100;
  about.TransformPoint(x, y);
  EXPECT_EQ(x, 1007);
  EXPECT_EQ(y, 1107);

  // A centre with a right angle, exactly.
  const tTransform aboutRight(Rot(1024), 0, 0, 10, 10);
  x = 20, y = 10;
  aboutRight.TransformPoint(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 10);
}

TEST(TransformTest, ComposeChainsPlacementsAndHandsBackTheRotation)
{
  // An object at (100, 0) rotated by 90 degrees inside a parent at (5, 5)
  // rotated by 90 degrees.
  tTransform t(Rot(1024), 5, 5);
  tRotation p = Rot(1024);
  t.Compose(p, 100, 0);
  EXPECT_EQ(t.TranslationX(), 5);
  EXPECT_EQ(t.TranslationY(), 105);
  EXPECT_EQ(p.Word(), 2048);
  EXPECT_EQ(t.Rotation().Word(), 2048);
  int x = 10, y = 0;
  t.TransformPoint(x, y);
  EXPECT_EQ(x, -5);
  EXPECT_EQ(y, 105);

  // Composing into a non-orthogonal angle brings sine and cosine up to date.
  tTransform u;
  tRotation q = Rot(512);
  u.Compose(q, 0, 0);
  EXPECT_NEAR(u.Sine(), std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(u.Cosine(), std::sqrt(0.5), 1e-12);
}

TEST(AngleTransformTest, MapsAndComposesRealAngles)
{
  tAngleTransform t(100, 200, 90);
  int x = 10, y = 0;
  t.MapPoint(x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 210);

  // Results are rounded, not truncated: 60 degrees maps (1, 0) to
  // (0.5000..., 0.866...).
  tAngleTransform sixty(0, 0, 60);
  int hx = 1, hy = 0;
  sixty.MapPoint(hx, hy);
  EXPECT_EQ(hx, 1);
  EXPECT_EQ(hy, 1);
  hx = -1, hy = 0;
  sixty.MapPoint(hx, hy);
  EXPECT_EQ(hx, -1);
  EXPECT_EQ(hy, -1);
  double dx = 1, dy = 0;
  sixty.MapPointD(dx, dy);
  EXPECT_NEAR(dx, 0.5, 1e-12);
  EXPECT_NEAR(dy, 0.8660254, 1e-6);

  tAngleTransform c(0, 0, 300);
  c.Compose(90, 10, 0);
  EXPECT_DOUBLE_EQ(c.Degrees(), 30);  // 390 reduced once
  EXPECT_EQ(c.OriginX(), 5);
  EXPECT_EQ(c.OriginY(), -9);
}

// ---------------------------------------------------------------------------
// Rotations

TEST(RotationTest, ParsesOrientationTexts)
{
  struct
  {
    const char* text;
    bool ok;
    int word;
  } const cases[] = {
      {"R90", true, 1024},
      {"MR-90", true, 4096 + 3072},
      {"SR45", true, 16384 + 512},
      {"r90", true, 1024},
      {"smR22.5", true, 16384 + 4096 + 256},
      {"MMR0", true, 4096},  // repeats allowed
      {"R360", true, 0},
      {"R-720", true, 0},
      {"R0.1", true, 1},
      {"R", false, 0},
      {"MR", false, 0},
      {"X90", false, 0},
      {"90", false, 0},
      {"Rx", false, 0},
      {"", false, 0},
      {"Rnan", false, 0},
      {"Rinf", false, 0},
      {"R1e300", true, -1},  // huge angles end within one turn
  };
  for (const auto& c : cases)
  {
    tRotation r = Rot(0x2222);
    EXPECT_EQ(r.Parse(QString::fromLatin1(c.text)), c.ok) << c.text;
    if (!c.ok)
      EXPECT_EQ(r.Word(), 0x2222) << c.text;  // unchanged on failure
    else if (c.word >= 0)
      EXPECT_EQ(r.Word(), c.word) << c.text;
    else
      EXPECT_LT(r.Angle(), 4096);
  }
}

TEST(RotationTest, WritesTextsAndDegrees)
{
  struct
  {
    int word;
    const char* text;
  } const cases[] = {
      {1024 | tRotation::MIRROR, "MR90"}, {256, "R22.5"},          {0, "R0"},
      {1024 | tRotation::SPIN, "SR90"},   {tRotation::SPIN | tRotation::MIRROR | 2048, "SMR180"},
      {1, "R0.1"},                        {4095, "R359.9"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rot(c.word).ToText(), QString::fromLatin1(c.text)) << c.word;
  EXPECT_NEAR(Rot(1).GetDegrees(), 0.1, 1e-12);
  EXPECT_NEAR(Rot(1024).GetDegrees(), 90, 1e-9);

  // Round trip through text for every tenth-exact orthogonal and mirrored word.
  for (int word : {0, 1024, 2048, 3072, 256, 512, 4096 | 768, 16384 | 4096 | 1024})
  {
    tRotation back;
    ASSERT_TRUE(back.Parse(Rot(word).ToText()));
    EXPECT_EQ(back.Word(), word) << Rot(word).ToText().toStdString();
  }
}

TEST(RotationTest, AddsAppliesAndComposesRotations)
{
  struct
  {
    int a, b, expected;
  } const adds[] = {
      {1024, 1024, 2048},                                         // exact
      {tRotation::MIRROR, 1024, tRotation::MIRROR | 3072},        // mirrored adds the negated angle
      {512, 512, 1024},                                           // through degrees
      {3072, 2048, 1024},                                         // wraps
      {0, tRotation::MIRROR | 1024, tRotation::MIRROR | 1024},    // mirror toggles in
      {tRotation::MIRROR, tRotation::MIRROR, 0},                  // twice mirrored is unmirrored
      {tRotation::SPIN, tRotation::SPIN | 1024, 1024},            // spin toggles
      {0x2000, 0, 0x2000},                                        // other bits carried along
      {0, 0x2000, 0},                                             // ... but not taken from the other
      {1, 1, 2},                                                  // 0.1 + 0.1 degrees
  };
  for (const auto& c : adds)
  {
    tRotation a = Rot(c.a);
    a.Add(Rot(c.b));
    EXPECT_EQ(a.Word(), c.expected) << c.a << " + " << c.b;
  }

  struct
  {
    int r, q, expected;
  } const applies[] = {
      {1024, 0, 3072},                                      // same mirror bit: the negated angle
      {tRotation::MIRROR, 1024, tRotation::MIRROR | 3072},  // mirror negates q, then mirrors it
      {tRotation::MIRROR | 1024, tRotation::MIRROR, 1024},
  };
  for (const auto& c : applies)
  {
    tRotation q = Rot(c.q);
    const tRotation& result = Rot(c.r).Apply(q);
    EXPECT_EQ(q.Word(), c.expected) << c.r << " applied to " << c.q;
    EXPECT_EQ(&result, &q);
  }

  EXPECT_EQ(Rot(tRotation::MIRROR).GetSignedAngle(), 2048);
  EXPECT_EQ(Rot(tRotation::MIRROR | 3072).GetSignedAngle(), 3072);
  EXPECT_EQ(Rot(3072).GetSignedAngle(), 3072);

  // Unmirroring keeps the other flags and takes the signed angle.
  const tRotation u = tRotation::ComposeUnmirrored(Rot(tRotation::SPIN), Rot(tRotation::MIRROR | 1024), true);
  EXPECT_EQ(u.Word(), tRotation::SPIN | 1024);
  const tRotation m = tRotation::ComposeUnmirrored(Rot(0), Rot(tRotation::MIRROR | 1024), false);
  EXPECT_EQ(m.Word(), tRotation::MIRROR | 1024);
}

// ---------------------------------------------------------------------------
// Alignment and text readers

TEST(GeomUtilsTest, AlignmentCodes)
{
  struct
  {
    int code, column, row, dx, dy;
  } const cases[] = {
      {ALIGN_BOTTOM_LEFT, 0, 0, 0, 0},    {ALIGN_BOTTOM_CENTER, 1, 0, 5, 0}, {ALIGN_BOTTOM_RIGHT, 2, 0, 11, 0},
      {ALIGN_CENTER_LEFT, 0, 1, 0, 3},    {ALIGN_CENTER, 1, 1, 5, 3},        {ALIGN_CENTER_RIGHT, 2, 1, 11, 3},
      {ALIGN_TOP_LEFT, 0, 2, 0, 7},       {ALIGN_TOP_CENTER, 1, 2, 5, 7},    {ALIGN_TOP_RIGHT, 2, 2, 11, 7},
  };
  for (const auto& c : cases)
  {
    EXPECT_EQ(AlignmentColumn(c.code), c.column) << c.code;
    EXPECT_EQ(AlignmentRow(c.code), c.row) << c.code;
    int dx = -1, dy = -1;
    AlignmentAnchorOffset(c.code, 11, 7, dx, dy);
    EXPECT_EQ(dx, c.dx) << c.code;
    EXPECT_EQ(dy, c.dy) << c.code;
  }
  EXPECT_STREQ(AlignmentKeywords[ALIGN_CENTER], "center");
  EXPECT_STREQ(AlignmentKeywords[ALIGN_TOP_RIGHT], "top-right");
  for (int bad : {-1, 9, 100})
  {
    EXPECT_EQ(AlignmentColumn(bad), 0);
    EXPECT_EQ(AlignmentRow(bad), 0);
    int dx = 42, dy = 43;
    AlignmentAnchorOffset(bad, 10, 10, dx, dy);
    EXPECT_EQ(dx, 42);
    EXPECT_EQ(dy, 43);
  }
  int dx = 0, dy = 0;
  AlignmentAnchorOffset(ALIGN_CENTER, -11, -7, dx, dy);  // halves truncate towards zero
  EXPECT_EQ(dx, -5);
  EXPECT_EQ(dy, -3);
}

TEST(GeomUtilsTest, PadShapesAndSheetReferences)
{
  struct
  {
    const char* text;
    int shape;  // -1: fails
  } const shapes[] = {
      {"oct", 2}, {"o", 2}, {"r", 1}, {"ROUND", 1}, {"long", 3}, {"off", 4}, {"sq", 0}, {"x", -1}, {"octagons", -1},
  };
  for (const auto& s : shapes)
  {
    int shape = 99;
    EXPECT_EQ(ParsePadShape(QString::fromLatin1(s.text), &shape), s.shape >= 0) << s.text;
    EXPECT_EQ(shape, s.shape >= 0 ? s.shape : 99) << s.text;
  }

  struct
  {
    const char* text;
    bool askModule;
    int result;
    bool module;
  } const refs[] = {
      {".S12", false, 12, false},   {".s5000", false, 1000, false}, {".m3", false, 0, false},
      {".m3", true, 3, true},       {".S3", true, 3, false},         {"s12", false, 0, false},
      {".s", false, 0, false},      {".s12a", false, 0, false},      {".s-1", false, 0, false},
      {".s99999999999", false, 1000, false}, {".s0", false, 0, false}, {"", false, 0, false},
  };
  for (const auto& r : refs)
  {
    bool module = !r.module;
    const int result = ParseSheetReference(QString::fromLatin1(r.text), r.askModule ? &module : nullptr);
    EXPECT_EQ(result, r.result) << r.text;
    EXPECT_EQ(HasSheetReference(QString::fromLatin1(r.text), r.askModule ? &module : nullptr), r.result != 0)
        << r.text;
    if (r.askModule && r.result)
    {
      EXPECT_EQ(module, r.module) << r.text;
    }
  }
}
}  // namespace
