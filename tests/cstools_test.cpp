#include "cstools.h"
#include "folders.h"
#include "qtprint.h"
#include "testenv.h"
#include "onetexttranslator.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <unistd.h>

TEST(Translate, UsesExactContextAndFallsBackToSource)
{
  TalvoTest::tInstalledTranslator tr("application/talvosplashscreen", "Loading %1", "Lade %1");
  EXPECT_EQ(TranslateInContext("application/talvosplashscreen", "Loading %1"), QStringLiteral("Lade %1"));
  EXPECT_EQ(TranslateInContext(QStringLiteral("application/talvosplashscreen"), QStringLiteral("Loading %1")),
            QStringLiteral("Lade %1"));
  // Another context or another text: the source comes back unchanged.
  EXPECT_EQ(TranslateInContext("application\\talvosplashscreen", "Loading %1"), QStringLiteral("Loading %1"));
  EXPECT_EQ(TranslateInContext("application/talvosplashscreen", "Loading"), QStringLiteral("Loading"));
  EXPECT_EQ(TranslateInContext("cstools", QString::fromUtf8("Gr\xc3\xb6\xc3\x9f" "e")), QString::fromUtf8("Gr\xc3\xb6\xc3\x9f" "e"));
}

TEST(Numbers, DecimalsNeeded)
{
  struct
  {
    double value;
    int max;
    int expected;
  } const cases[] = {
    {1.25, 6, 2}, {0.1, 6, 1}, {2, 6, 0}, {1.23456789, 4, 4}, {0.000004, 5, 0}, {0.000006, 5, 5},
    {-3.5, 3, 1}, {1.999999, 3, 0}, {12.5, 0, 0}, {0.30000000000000004, 6, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecimalsNeeded(c.value, c.max), c.expected) << c.value << " max " << c.max;
}

TEST(Numbers, TrimTrailingZeros)
{
  const char* const cases[][2] = {
    {"90.0", "90"}, {"1.2500", "1.25"}, {"0.000", "0"}, {"-2.50", "-2.5"}, {"3.14", "3.14"}, {"100.", "100."}, {"100", "100"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TrimTrailingZeros(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];
}

TEST(Numbers, RoundToIntHalvesAwayFromZero)
{
  const struct
  {
    double value;
    int expected;
  } cases[] = {{2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-2.4999, -2}, {0.5, 1}, {-0.5, -1}, {0, 0}, {1e6 + 0.5, 1000001}};
  for (const auto& c : cases)
    EXPECT_EQ(RoundToInt(c.value), c.expected) << c.value;
}

TEST(Checksum, ShiftFoldAndAdd)
{
  BinaryWriter w;
  w.WriteByte(1);
  w.WriteByte(2);
  EXPECT_EQ(w.Checksum(), 4u);

  // Bit 30 shifted into the top bit is folded back as bit 0.
  w.SetChecksum(0x40000000u);
  w.WriteByte(5);
  EXPECT_EQ(w.Checksum(), 6u);

  // The top bit itself is shifted out.
  w.SetChecksum(0x80000000u);
  w.WriteByte(0);
  EXPECT_EQ(w.Checksum(), 0u);

  w.SetChecksum(0xC0000003u);
  w.WriteByte(0xFF);
  EXPECT_EQ(w.Checksum(), ((0xC0000003u << 1) ^ 0x80000001u) + 0xFFu);
}

TEST(Checksum, MultiByteWritersMatchBytewiseWriting)
{
  auto bytewise = [](std::initializer_list<unsigned> bytes) {
    BinaryWriter w;
    for (unsigned b : bytes)
      w.WriteByte(b);
    return w.Checksum();
  };
  BinaryWriter a;
  a.WriteInt16(0x0102);
  EXPECT_EQ(a.Checksum(), bytewise({0x02, 0x01}));

  BinaryWriter b;
  b.WriteInt32(int32_t(0xA1B2C3D4u));
  EXPECT_EQ(b.Checksum(), bytewise({0xD4, 0xC3, 0xB2, 0xA1}));

  BinaryWriter c;
  c.WriteInt16(-2);
  EXPECT_EQ(c.Checksum(), bytewise({0xFE, 0xFF}));

  BinaryWriter d;
  const unsigned char raw[] = {0x80, 0x00, 0x7F};
  d.WriteBytes(raw, sizeof raw);
  EXPECT_EQ(d.Checksum(), bytewise({0x80, 0x00, 0x7F}));

  BinaryWriter e;
  e.WriteChars("AB");
  EXPECT_EQ(e.Checksum(), bytewise({'A', 'B'}));
  BinaryWriter f;
  f.WriteString(QStringLiteral("AB"));
  EXPECT_EQ(f.Checksum(), e.Checksum());

  BinaryWriter g(7);
  g.WriteChars(nullptr);
  g.WriteBytes(nullptr, 10);
  EXPECT_EQ(g.Checksum(), 7u);
}

TEST(RandomText, AlphabetAndRadix)
{
  const QString alphabet = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const struct
  {
    int radix;
    int usable;
  } cases[] = {{10, 10}, {16, 16}, {62, 62}, {100, 62}, {1, 1}, {0, 1}};
  for (const auto& c : cases)
  {
    QString all;
    for (int i = 0; i < 200; ++i)
    {
      const QString t = RandomText(8, c.radix);
      ASSERT_EQ(t.size(), 8);
      all += t;
    }
    int highest = 0;
    for (QChar ch : all)
    {
      const int at = alphabet.indexOf(ch);
      ASSERT_GE(at, 0) << "radix " << c.radix;
      ASSERT_LT(at, c.usable) << "radix " << c.radix;
      highest = std::max(highest, at);
    }
    // 1600 draws reach the upper part of the usable alphabet.
    EXPECT_GE(highest, c.usable - 3) << "radix " << c.radix;
  }
  EXPECT_TRUE(RandomText(0).isEmpty());
  EXPECT_NE(RandomText(16), RandomText(16));
}

TEST(DateTexts, FormatTimestampAndFileTime)
{
  const qint64 when = 1300000000;  // a fixed moment in 2011
  const QString expected = QLocale::system().toString(QDateTime::fromSecsSinceEpoch(when), QLocale::ShortFormat);
  EXPECT_EQ(FormatTimestamp(when), expected);
  EXPECT_EQ(FormatTimestamp(-5), FormatTimestamp(0));

  const QString dir = TalvoTest::NewTempDir();
  const QString file = dir + "/board.brd";
  ASSERT_TRUE(TalvoTest::WriteFile(file, "x"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(when), QFileDevice::FileModificationTime));
  f.close();
  EXPECT_EQ(FileTimeText(file), expected);

  EXPECT_EQ(FileTimeText(dir + "/missing.brd"), QStringLiteral("not saved!"));
  TalvoTest::tInstalledTranslator tr("cstools", "not saved!", "nicht gespeichert!");
  EXPECT_EQ(FileTimeText(dir + "/missing.brd"), QStringLiteral("nicht gespeichert!"));
}

class CursorGuard : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(HaveGui());
    ClearAll();
  }
  void TearDown() override { ClearAll(); }
  static void ClearAll()
  {
    while (QGuiApplication::overrideCursor())
      QGuiApplication::restoreOverrideCursor();
  }
  static int Shape()
  {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? int(c->shape()) : -1;
  }
};

TEST_F(CursorGuard, BusyGuardShowsWaitCursorForItsLifetime)
{
  {
    tOverrideCursorGuard busy(true);
    EXPECT_EQ(Shape(), int(Qt::WaitCursor));
    EXPECT_EQ(tOverrideCursorGuard::NestingLevel(), 1);
  }
  EXPECT_EQ(Shape(), -1);
  EXPECT_EQ(tOverrideCursorGuard::NestingLevel(), 0);
}

TEST_F(CursorGuard, NonBusyGuardInsideBusyOneHidesAndRestoresWaitCursor)
{
  testing::internal::CaptureStderr();
  {
    tOverrideCursorGuard busy(true);
    {
      tOverrideCursorGuard quiet(false);
      EXPECT_EQ(Shape(), -1);
      EXPECT_EQ(tOverrideCursorGuard::NestingLevel(), 2);
    }
    EXPECT_EQ(Shape(), int(Qt::WaitCursor));
  }
  EXPECT_EQ(Shape(), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(CursorGuard, NonBusyGuardRestoresWholeStackInOrder)
{
  QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
  QGuiApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
  testing::internal::CaptureStderr();
  {
    tOverrideCursorGuard quiet(false);
    EXPECT_EQ(Shape(), -1);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Shape(), int(Qt::PointingHandCursor));
  QGuiApplication::restoreOverrideCursor();
  EXPECT_EQ(Shape(), int(Qt::CrossCursor));
  QGuiApplication::restoreOverrideCursor();
  EXPECT_EQ(Shape(), -1);
}

TEST_F(CursorGuard, LeftoverCursorIsReportedOnlyByOutermostGuard)
{
  testing::internal::CaptureStderr();
  {
    tOverrideCursorGuard outer(true);
    {
      tOverrideCursorGuard inner(true);
      QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));  // never restored
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "leftover override cursor!\n");
  EXPECT_EQ(Shape(), -1);
}

TEST(CommitFile, FlushesAndCommitsRegularFiles)
{
  const QString path = TalvoTest::NewTempDir() + "/out.txt";
  FILE* f = fopen(path.toLocal8Bit().constData(), "w");
  ASSERT_NE(f, nullptr);
  fputs("content", f);
  EXPECT_EQ(CommitFileToDisk(f), 0);
  // The buffered text reached the file before the stream was closed.
  EXPECT_EQ(TalvoTest::ReadFile(path), QByteArray("content"));
  // The stream stays usable.
  fputs("+", f);
  EXPECT_EQ(fclose(f), 0);
  EXPECT_EQ(TalvoTest::ReadFile(path), QByteArray("content+"));
}

TEST(CommitFile, FailuresAndNonFiles)
{
  EXPECT_EQ(CommitFileToDisk(nullptr), -1);

  // A stream whose descriptor is gone cannot be duplicated.
  const QString path = TalvoTest::NewTempDir() + "/gone.txt";
  FILE* f = fopen(path.toLocal8Bit().constData(), "w");
  ASSERT_NE(f, nullptr);
  close(fileno(f));
  EXPECT_EQ(CommitFileToDisk(f), -1);
  fclose(f);

  // A pipe has nothing to commit: not an error.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  FILE* p = fdopen(fds[1], "w");
  ASSERT_NE(p, nullptr);
  fputs("x", p);
  EXPECT_EQ(CommitFileToDisk(p), 0);
  fclose(p);
  close(fds[0]);
}

TEST(HexDigit, Values)
{
  const struct
  {
    char c;
    int value;
  } cases[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'a', 10}, {'F', 15}, {'f', 15}, {'Z', 35}, {'z', 35}};
  for (const auto& c : cases)
  {
    EXPECT_EQ(HexDigitValue(c.c), c.value) << c.c;
    EXPECT_EQ(HexDigitValue(QChar(QLatin1Char(c.c))), c.value) << c.c;
  }
}
