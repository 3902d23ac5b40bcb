#include "texthelpers.h"

#include "qtprint.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cstring>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
QString U8(const char* s)
{
  return QString::fromUtf8(s);
}

int Sign(int v)
{
  return (v > 0) - (v < 0);
}
}  // namespace

TEST(NaturalOrder, CompareNatural)
{
  const struct
  {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
    {"1", "2", -1}, {"2", "10", -1}, {"10", "100", -1}, {"A9", "A10", -1}, {"R2", "R10", -1},
    {"R1", "R01", -1},   // equal values: the shorter run first
    {"R2", "R2x", -1},   // a prefix sorts first
    {"a", "B", 1},       // case-sensitive
    {"X1Y2", "X1Y10", -1}, {"X2Y1", "X10Y1", -1}, {"IC3", "IC3", 0}, {"", "1", -1},
    {"R999999999", "R1000000000", -1},
  };
  for (const auto& c : cases)
  {
    EXPECT_EQ(Sign(CompareNatural(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
    EXPECT_EQ(Sign(CompareNatural(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
  }
}

TEST(NaturalOrder, SortKeys)
{
  EXPECT_EQ(NaturalSortKey("GND"), QStringLiteral("GND"));
  EXPECT_EQ(NaturalSortKey("R12"), QStringLiteral("R0000000012") + QChar(1) + "B");
  EXPECT_EQ(NaturalSortKey("1a22"), QStringLiteral("0000000001a0000000022") + QChar(1) + "AB");
  // A run of 11 digits keeps its full length.
  EXPECT_EQ(NaturalSortKey("N12345678901"), QStringLiteral("N12345678901") + QChar(1) + "K");
}

TEST(NaturalOrder, SortStringsNaturally)
{
  const QStringList pads = {"10", "2", "100", "1", "A10", "A9", "A9", "B"};
  const QStringList expected = {"1", "2", "10", "100", "A9", "A9", "A10", "B"};
  EXPECT_EQ(SortStringsNaturally(pads), expected);
  QStringList inPlace = pads;
  SortStringsNaturally(&inPlace);
  EXPECT_EQ(inPlace, expected);
  EXPECT_TRUE(SortStringsNaturally(QStringList()).isEmpty());
}

TEST(Html, TagsEntitiesAndHeadline)
{
  EXPECT_EQ(StripHtmlTags("<b>Bold</b> and <a href=\"x\">link</a>"), QStringLiteral("Bold and link"));
  EXPECT_EQ(StripHtmlTags("a < b"), QStringLiteral("a < b"));  // no closing bracket: not a tag

  const struct
  {
    const char* in;
    const char* out;
  } entities[] = {
    {"M&uuml;ller &amp; Co", "M\xc3\xbcller & Co"},
    {"&#228;", "&#228;"},
    {"&amp;lt;", "&lt;"},
    {"&Auml;&Ouml;&Uuml;&auml;&ouml;&szlig;", "\xc3\x84\xc3\x96\xc3\x9c\xc3\xa4\xc3\xb6\xc3\x9f"},
    {"10&micro;F &plusmn;5% 85&deg;C &copy;", "10uF +/-5% 85oC (c)"},
    {"a&nbsp;b &quot;q&quot; &lt;x&gt;", "a b \"q\" <x>"},
    {"&UUML; &Amp;", "&UUML; &Amp;"},  // case-sensitive
  };
  for (const auto& e : entities)
    EXPECT_EQ(DecodeHtmlEntities(U8(e.in)), U8(e.out)) << e.in;

  const struct
  {
    const char* in;
    const char* out;
  } headlines[] = {
    {"<b></b>\n  <i>Resistor</i> &amp; more \nsecond", "Resistor & more"},
    {"\n\n   \nThird line", "Third line"},
    {"<p>&nbsp;</p>\n<p>M&ouml;bius</p>", "M\xc3\xb6" "bius"},
    {"<br>\n \n", ""},
    {"", ""},
  };
  for (const auto& h : headlines)
    EXPECT_EQ(DescriptionHeadline(U8(h.in)), U8(h.out)) << h.in;

  EXPECT_EQ(HtmlEscape("a<b>&\"c\""), QStringLiteral("a&lt;b&gt;&amp;&quot;c&quot;"));
}

TEST(ScriptQuoting, RoundTrip)
{
  const struct
  {
    const char* text;
    const char* quoted;
  } cases[] = {{"it's", "'it''s'"}, {"", "''"}, {"''", "''''''"}, {"a b;c", "'a b;c'"}};
  for (const auto& c : cases)
  {
    EXPECT_EQ(QuoteForScript(c.text), QString(c.quoted)) << c.text;
    EXPECT_EQ(UnquoteScriptText(c.quoted), QString(c.text)) << c.quoted;
  }
  // Texts not in quotes stay as they are.
  for (const char* plain : {"abc", "'abc", "abc'", "'"})
    EXPECT_EQ(UnquoteScriptText(plain), QString(plain)) << plain;
}

TEST(NameNumbers, NextAtSuffixAndTrailingNumber)
{
  const char* const at[][2] = {
    {"GND@2", "GND@3"}, {"GND", "GND@1"}, {"X@", "X@@1"}, {"@3", "@3@1"}, {"A@B@9", "A@B@10"},
    {"N@x1", "N@x1@1"}, {"N@99999999999999999999", "N@100000000000000000000"},
  };
  for (const auto& c : at)
    EXPECT_EQ(NextAtSuffixName(c[0]), QString(c[1])) << c[0];

  const struct
  {
    const char* name;
    int amount;
    const char* out;
  } trailing[] = {
    {"C007", 1, "C8"}, {"R9", 1, "R10"}, {"IC", 1, "IC1"}, {"X10", -3, "X7"}, {"", 5, "5"}, {"U1A2", 10, "U1A12"},
    {"D0", 0, "D0"}, {"Q12345678901234567890123", 1, "Q12345678901234567890124"},
  };
  for (const auto& c : trailing)
    EXPECT_EQ(AddToTrailingNumber(c.name, c.amount), QString(c.out)) << c.name << " + " << c.amount;
}

TEST(Join, WithEllipsis)
{
  const QStringList abc = {"a", "b", "c"};
  EXPECT_EQ(JoinWithEllipsis(abc, 2), QStringLiteral("a, b, ..."));
  EXPECT_EQ(JoinWithEllipsis(abc, 3), QStringLiteral("a, b, c"));
  EXPECT_EQ(JoinWithEllipsis(abc, 10), QStringLiteral("a, b, c"));
  EXPECT_EQ(JoinWithEllipsis(abc, 0), QStringLiteral("..."));
  EXPECT_EQ(JoinWithEllipsis({}, 0), QString());
}

TEST(Keywords, PrefixAndExactLookup)
{
  static const char* const table[] = {"WIDTH", "WIRE", "Wi", "LAYER", nullptr};
  const struct
  {
    const char* word;
    int prefix;
    int exact;
  } cases[] = {
    {"wi", 0, 2}, {"WIR", 1, -1}, {"wire", 1, 1}, {"", 0, -1}, {"l", 3, -1}, {"layers", -1, -1}, {"X", -1, -1},
  };
  for (const auto& c : cases)
  {
    EXPECT_EQ(FindKeywordIndex(table, c.word), c.prefix) << c.word;
    EXPECT_EQ(FindKeywordIndex(table, QString(c.word)), c.prefix) << c.word;
    EXPECT_EQ(FindKeywordExactIndex(table, c.word), c.exact) << c.word;
  }
  EXPECT_EQ(FindKeywordIndex(nullptr, "x"), -1);
  static const char* const empty[] = {nullptr};
  EXPECT_EQ(FindKeywordIndex(empty, ""), -1);
}

TEST(Ascii, UpperAndDoubles)
{
  EXPECT_EQ(ToUpperAscii(U8("abc\xc3\xa4xyz-1")), U8("ABC\xc3\xa4XYZ-1"));

  bool ok = false;
  EXPECT_DOUBLE_EQ(ToDoubleAnyLocale("1.5", &ok), 1.5);
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(ToDoubleAnyLocale("-2e3", &ok), -2000);
  EXPECT_TRUE(ok);
  ToDoubleAnyLocale("abc", &ok);
  EXPECT_FALSE(ok);
}

TEST(Ascii, StrCopyBounded)
{
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(StrCopyBounded(buffer, "abcdefghij", 5), buffer);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(buffer[5], 'x');  // nothing written past the bound
  EXPECT_STREQ(StrCopyBounded(buffer, "ab", sizeof buffer), "ab");
  EXPECT_STREQ(StrCopyBounded(buffer, "abc", 1), "");
  EXPECT_STREQ(StrCopyBounded(buffer, nullptr, sizeof buffer), "");
}

TEST(Utf8Decoder, BytesWithLatin1Fallback)
{
  const struct
  {
    QByteArray bytes;
    QString text;
  } cases[] = {
    {"\xc3\xa4", U8("\xc3\xa4")},                           // UTF-8 a-umlaut
    {"\xe4" "A", U8("\xc3\xa4" "A")},                       // Latin-1 a-umlaut, then A
    {"\xc3", U8("\xc3\x83")},                               // lone lead byte, flushed
    {"\xe2\x82\xac!", U8("\xe2\x82\xac!")},                 // euro sign
    {"\xf0\x9f\x98\x80", U8("\xf0\x9f\x98\x80")},           // outside the basic plane
    {"\xa9 2024", U8("\xc2\xa9 2024")},                     // stray continuation byte
    {"\xff\xfe", U8("\xc3\xbf\xc3\xbe")},                   // never part of UTF-8
    {"\xc0\x80", U8("\xc3\x80\xc2\x80")},                   // over-long form
    {"\xed\xa0\x80", U8("\xc3\xad\xc2\xa0\xc2\x80")},       // surrogate
    {"Gr\xfc\xdf" "e", U8("Gr\xc3\xbc\xc3\x9f" "e")},       // Latin-1 word
    {"\xe2\x82" "x", U8("\xc3\xa2\xc2\x82x")},              // cut sequence
  };
  for (const auto& c : cases)
  {
    EXPECT_EQ(DecodeUtf8Bytes(c.bytes), c.text) << c.bytes.toHex().constData();
    EXPECT_EQ(DecodeUtf8Bytes(c.bytes.constData()), c.text) << c.bytes.toHex().constData();
    EXPECT_EQ(DecodeUtf8InLatin1(QString::fromLatin1(c.bytes)), c.text) << c.bytes.toHex().constData();
  }
}

TEST(Utf8Decoder, FeedReportsCharactersWhenComplete)
{
  Utf8ByteDecoder d;
  EXPECT_EQ(d.Feed(0xe2), QString());
  EXPECT_TRUE(d.HasPending());
  EXPECT_EQ(d.Feed(0x82), QString());
  EXPECT_EQ(d.Feed(0xac), U8("\xe2\x82\xac"));
  EXPECT_FALSE(d.HasPending());
  EXPECT_EQ(d.Feed('a'), QStringLiteral("a"));
  EXPECT_EQ(d.Feed(0xc3), QString());
  EXPECT_EQ(d.Flush(), U8("\xc3\x83"));
  EXPECT_EQ(d.Flush(), QString());
}
