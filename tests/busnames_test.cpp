// Bus names: parsing with error columns, normalising, membership, cover
// and synonym questions, run compression and the width of the net names.

#include "busnames.h"

#include "messagerecorder.h"
#include "o_drawin.h"
#include "schematic_testobjects.h"

#include <gtest/gtest.h>


TEST(BusName, ParsesAndReportsTheFirstErrorWithItsColumn)
{
  struct tCase
  {
    const char* text;
    const char* composed;  // null when the text does not parse
    const char* error;
    int column;
  };
  const tCase cases[] = {
      {"a,b", "A,B", "", 0},
      {"B,A,A", "A,B", "", 0},
      {"data:D[0..7],CLK", "DATA:CLK,D[0..7]", "", 0},
      {"D[5..5]", "D[5]", "", 0},
      {"D[007]", "D[7]", "", 0},
      {"D1", "D1", "", 0},
      {"D[0..511]", "D[0..511]", "", 0},
      {"D2,D10,D1", "D1,D2,D10", "", 0},
      {"D[7..0]", nullptr, "Low index must not be larger than high index", 2},
      {"D1[0..3]", nullptr, "Bus name must not end with a digit!", 1},
      {"D[0..512]", nullptr, "Bus index too large (maximum is 511)", 5},
      {"D[600]", nullptr, "Bus index too large (maximum is 511)", 2},
      {"D[]", nullptr, "Unexpected ']'", 2},
      {"D[0.5]", nullptr, "Unexpected '5'", 4},
      {"D[0...5]", nullptr, "Unexpected '.'", 5},
      {"D[.5]", nullptr, "Unexpected '.'", 2},
      {"D[1.]", nullptr, "Error in bus range", 1},
      {"D[5..]", nullptr, "Error in bus index", 5},
      {"D[0..7]X", nullptr, "Unexpected 'X'", 7},
      {"D[0..7", nullptr, "']' expected", 6},
      {"A:B:C", nullptr, "Unexpected ':'", 3},
      {":A", nullptr, "Empty synonym!", 0},
      {"X,Y:A", nullptr, "Unexpected ','", 1},
      {"A;B", nullptr, "Semicolon (;) character not allowed in bus name.", 0},
      {"S:A;B", nullptr, "Semicolon (;) character not allowed in bus name.", 2},
      {"A B", nullptr, "Unexpected ' '", 1},
      {"", nullptr, "Bus name is empty!", 0},
      {"S:", nullptr, "Bus name is empty!", 2},
      {",,", nullptr, "Bus name is empty!", 0},
      {"MY BUS:A", "MY BUS:A", "", 0},
      {"A,,B", "A,B", "", 0},
      {"A,B,", "A,B", "", 0},
      {"[X", "[X", "", 0},
      {"A,,B C", nullptr, "Unexpected ' '", 4},
      {"S:A,,D[1.]", nullptr, "Error in bus range", 6},
      {"S:A:B", nullptr, "Unexpected ':'", 3},
      {"S[1]:A", nullptr, "Unexpected '['", 1},
      {"S:D[5..99999999999]", nullptr, "Error in bus index", 7},
  };
  for (const tCase& c : cases)
  {
    cBusName parsed(QString::fromLatin1(c.text));
    const bool valid = parsed.Parse();
    EXPECT_EQ(valid, c.composed != nullptr) << c.text;
    if (c.composed)
      EXPECT_EQ(parsed.Compose(), QLatin1String(c.composed)) << c.text;
    else
    {
      EXPECT_EQ(parsed.GetErrorText(), QLatin1String(c.error)) << c.text;
      EXPECT_EQ(parsed.GetErrorColumn(), c.column) << c.text;
    }
  }
}

TEST(BusName, ErrorMessagePutsTheCaretUnderTheColumn)
{
  cBusName parsed("D[7..0]");
  ASSERT_FALSE(parsed.Parse());
  EXPECT_EQ(parsed.ErrorMessage(), "<pre>D[7..0]\n  ^</pre><br>Low index must not be larger than high index");
  EXPECT_EQ(parsed.ErrorMessage("d[7..0]"), "<pre>d[7..0]\n  ^</pre><br>Low index must not be larger than high index");
}

TEST(BusName, MembersExpandIntoNetNames)
{
  cBusName parsed("DATA:D[0..7],CLK");
  ASSERT_TRUE(parsed.Parse());
  EXPECT_EQ(parsed.GetSynonym(), "DATA");
  ASSERT_EQ(parsed.Members().size(), 2);
  EXPECT_EQ(parsed.GetNetNames().size(), 9);
  EXPECT_EQ(parsed.Members().at(0).GetNetNames(),
            QStringList({"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7"}));
  cBusName wide("D[0..511]");
  ASSERT_TRUE(wide.Parse());
  EXPECT_EQ(wide.GetNetNames().size(), 512);
}

TEST(BusName, MembershipOfNets)
{
  struct tCase
  {
    const char* net;
    const char* bus;
    bool member;
  };
  const tCase cases[] = {
      {"D5", "D[0..7]", true},     {"D05", "D[0..7]", true},  {"D8", "D[0..7]", false},
      {"D", "D[0..7]", false},     {"CLK", "D[0..7],CLK", true}, {"clk", "D[0..7],CLK", false},
      {"D1", "D1", true},          {"D1", "D[2..3],D1", true}, {"X", "S:X,Y", true},
      {"S", "S:X,Y", false},       {"D1", "D[0..7", false},   {"A", "A;B", false},
      // A trailing number beyond 32 bits leaves the whole name as the stem.
      {"D99999999999", "D99999999999", true}, {"D99999999999", "D[0..7]", false},
      {"D0000000005", "D[0..7]", true},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(IsNetInBus(QLatin1String(c.net), QLatin1String(c.bus)), c.member) << c.net << " in " << c.bus;
}

TEST(BusName, ComposeRenamesAndAddsMembers)
{
  struct tCase
  {
    const char* from;  // null: not given
    const char* to;
    const char* added;
    const char* composed;
  };
  const tCase cases[] = {
      {"A", "C", nullptr, "S:B,C,D[0..3]"},
      {"D[0..3]", "E", nullptr, "S:A,B,E[0..3]"},
      {"D", "E", nullptr, "S:A,B,D[0..3]"},
      {"A", nullptr, nullptr, "S:A,B,D[0..3]"},
      {nullptr, nullptr, "AA", "S:A,AA,B,D[0..3]"},
      {nullptr, nullptr, "A", "S:A,B,D[0..3]"},
      {"A", "B", nullptr, "S:B,D[0..3]"},
  };
  for (const tCase& c : cases)
  {
    cBusName parsed("S:B,A,D[0..3]");
    ASSERT_TRUE(parsed.Parse());
    EXPECT_EQ(parsed.Compose(QString::fromLatin1(c.from), QString::fromLatin1(c.to), QString::fromLatin1(c.added)),
              QLatin1String(c.composed))
        << (c.from ? c.from : "-") << " " << (c.added ? c.added : "-");
  }
  EXPECT_EQ(NormalizeBusName("b,a"), "A,B");
  EXPECT_TRUE(NormalizeBusName("A B").isEmpty());
}

TEST(BusName, RenameStaysInTheObject)
{
  cBusName parsed("A,B");
  ASSERT_TRUE(parsed.Parse());
  EXPECT_EQ(parsed.Compose("A", "C"), "B,C");
  EXPECT_EQ(parsed.Compose(), "B,C");
  EXPECT_EQ(parsed.GetNetNames(), QStringList({"C", "B"}));
}

TEST(BusName, MembersParsedBeforeAnErrorStay)
{
  cBusName parsed("S:A,D[0..1],C D");
  EXPECT_FALSE(parsed.Parse());
  EXPECT_EQ(parsed.GetSynonym(), "S");
  ASSERT_EQ(parsed.Members().size(), 2);
  EXPECT_TRUE(parsed.HasSeveralMembers());
  EXPECT_EQ(parsed.Members().at(1).GetText(), "D[0..1]");
  cBusName single("D[0..7]");
  ASSERT_TRUE(single.Parse());
  EXPECT_FALSE(single.HasSeveralMembers());
}

TEST(BusName, CoverAndOverlap)
{
  struct tCase
  {
    const char* a;
    const char* b;
    bool covered;  // a is covered by b
    bool overlap;
  };
  const tCase cases[] = {
      {"D[2..5]", "D[0..7]", true, true},  {"D[0..7]", "D[2..5]", false, true},
      {"D3", "D[0..7]", false, false},     {"D[3]", "D[0..7]", true, true},
      {"A,D[1]", "D[0..3],A", true, true}, {"A", "B", false, false},
      {"d[0..1]", "D[0..7]", true, true},  {"D[6..9]", "D[0..7]", false, false},
      {"X", "A B", false, false},          {"A B", "A", false, false},
      {"S:A", "T:A,B", true, true},
  };
  for (const tCase& c : cases)
  {
    EXPECT_EQ(IsBusCoveredBy(QLatin1String(c.a), QLatin1String(c.b)), c.covered) << c.a << " by " << c.b;
    EXPECT_EQ(BussesOverlap(QLatin1String(c.a), QLatin1String(c.b)), c.overlap) << c.a << " with " << c.b;
  }
  cBusName none("S:");
  EXPECT_FALSE(none.Parse());
  cBusName bus("D[0..7]");
  ASSERT_TRUE(bus.Parse());
  EXPECT_FALSE(bus.CoversAllOf("D[0..8"));
}

TEST(BusName, SynonymConflicts)
{
  struct tCase
  {
    const char* a;
    const char* b;
    bool conflict;
  };
  const tCase cases[] = {
      {"S:A,B", "S:B,A", false}, {"S:A,B", "S:A,C", true},   {"S:A,B", "T:A,C", false},
      {"S:A,B", "A,C", false},   {"A,B", "A,C", false},      {"S:A,A", "S:A", true},
      {"S:D[0..1]", "S:D0,D1", false}, {"s:a", "S:A", false},
  };
  TalvoTest::tMessageRecorder messages;
  for (const tCase& c : cases)
    EXPECT_EQ(BusSynonymConflict(QLatin1String(c.a), QLatin1String(c.b)), c.conflict) << c.a << " / " << c.b;
  EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(BusName, SynonymConflictReportsEachTextThatDoesNotParse)
{
  TalvoTest::tMessageRecorder messages;
  EXPECT_FALSE(BusSynonymConflict("T:A B", "S:C;D"));
  EXPECT_EQ(messages.texts,
            QStringList({"<pre>T:A B\n   ^</pre><br>Unexpected ' '",
                         "<pre>S:C;D\n  ^</pre><br>Semicolon (;) character not allowed in bus name."}));
}

TEST(BusName, CompressNamesWritesRunsAsRanges)
{
  struct tCase
  {
    const char* names;
    const char* reference;
    const char* members;  // the members of the result, sorted
  };
  const tCase cases[] = {
      {"D0,D1,D2,D5,A", "D[0..7]", "A,D5,D[0..2]"},
      {"S:D3,D4", "D[0..7]", "S:D[3..4]"},
      {"D0,D1", "X[0..1]", "D0,D1"},
      {"D0,D1", "D0,D1", "D0,D1"},
      {"D1,D2,E3,E4,D3", "D[0..3],E[0..7]", "D[1..3],E[3..4]"},
      {"D1,D3,D5", "D[0..7]", "D1,D3,D5"},
      {"D9,D10,D11,D11", "D[0..15]", "D[9..11]"},
  };
  for (const tCase& c : cases)
  {
    cBusName included(QString::fromLatin1(c.names));
    cBusName reference(QString::fromLatin1(c.reference));
    ASSERT_TRUE(included.Parse()) << c.names;
    ASSERT_TRUE(reference.Parse()) << c.reference;
    QString result = included.CompressNames(reference);
    QString synonym;
    const int colon = result.indexOf(QLatin1Char(':'));
    if (colon >= 0)
    {
      synonym = result.left(colon + 1);
      result = result.mid(colon + 1);
    }
    QStringList members = result.split(QLatin1Char(','));
    members.sort();
    EXPECT_EQ(synonym + members.join(QLatin1Char(',')), QLatin1String(c.members)) << c.names;
  }
}

TEST(BusName, WidestNetNameWithTheDrawingsTextParameters)
{
  SchematicTest::tSchematicFixture f;
  cBusName parsed("I,WWWWWW,D[0..1]");
  ASSERT_TRUE(parsed.Parse());
  const int all = parsed.GetMaxNetNameWidth(&f.drawing);
  const int narrow = parsed.GetMaxNetNameWidth(&f.drawing, {"I"});
  const int d = parsed.GetMaxNetNameWidth(&f.drawing, {"D0", "I"});
  EXPECT_GT(narrow, 0);
  EXPECT_GT(d, narrow);
  EXPECT_GT(all, d);
  EXPECT_EQ(parsed.GetMaxNetNameWidth(&f.drawing, {"X"}), 0);
  EXPECT_EQ(parsed.GetMaxNetNameWidth(nullptr), 0);
}
