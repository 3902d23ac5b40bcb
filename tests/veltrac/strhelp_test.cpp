// The engine's text and number helpers.
#include "strhelp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

TEST(StrHelp, WStrToIntReadsOnlyPlainDecimalIntegers)
{
    const struct { const wchar_t* text; int expected; } cases[] = {
        {L"42", 42}, {L"-7", -7}, {L"007", 7}, {L"0", 0}, {L"-0", 0},
        {L"2147483647", 2147483647}, {L"-2147483648", -2147483647 - 1},
        {L"", -1}, {L"-", -1}, {L"+4", -1}, {L" 4", -1}, {L"4 ", -1}, {L"4a", -1},
        {L"1-2", -1}, {L"2147483648", -1}, {L"-2147483649", -1},
        {L"99999999999999999999999", -1}, {L"1.0", -1}, {L"-1", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WStrToInt(c.text), c.expected) << "text '" << WStrToStr(c.text) << "'";
}

TEST(StrHelp, WStrToDoubleReadsDecimalNumbersAndGivesMinusOneOtherwise)
{
    const struct { const wchar_t* text; double expected; } cases[] = {
        {L"1.5", 1.5}, {L"5.", 5}, {L"-.5", -0.5}, {L"-2.25", -2.25}, {L"12", 12},
        {L"0.001", 0.001}, {L"-0", 0},
        {L".5", -1}, {L"1.2.3", -1}, {L"1e5", -1}, {L"-", -1}, {L"-.", -1}, {L"", -1},
        {L"+1", -1}, {L" 1", -1}, {L"1,5", -1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(WStrToDouble(c.text), c.expected) << "text '" << WStrToStr(c.text) << "'";
    // A value too large for a double is a failure, not an infinity.
    EXPECT_EQ(WStrToDouble(std::wstring(400, L'9')), -1);
}

TEST(StrHelp, IntegerAndNumberTests)
{
    const struct { const char* text; bool integer; bool number; } cases[] = {
        {"", true, false}, {"-", true, true}, {"-.", false, true}, {"12", true, true},
        {"-12", true, true}, {"1-2", false, false}, {".5", false, false}, {"1.5", false, true},
        {"1.5.", false, false}, {"5.", false, true}, {"a", false, false}, {"--1", false, false},
    };
    for (const auto& c : cases) {
        const std::wstring wide = StrToWStr(c.text);
        EXPECT_EQ(IsWInteger(wide), c.integer) << c.text;
        EXPECT_EQ(IsInteger(c.text), c.integer) << c.text;
        EXPECT_EQ(IsWNumber(wide), c.number) << c.text;
    }
}

TEST(StrHelp, DoubleToWStrHasFiveDecimalsAndThousandsSeparators)
{
    const struct { double value; const wchar_t* expected; } cases[] = {
        {0, L"0.00000"}, {999.5, L"999.50000"}, {1000, L"1,000.00000"},
        {1234567.25, L"1,234,567.25000"}, {12.345678, L"12.34568"},
        {100000, L"100,000.00000"}, {-123, L"-123.00000"}, {-1234567, L"-1,234,567.00000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DoubleToWStr(c.value), c.expected) << c.value;
    EXPECT_EQ(DoubleToStr(2.5), "2.50000");
}

TEST(StrHelp, SplitPathKeepsTheFolderUpToTheLastSeparator)
{
    const struct { const wchar_t* path; const wchar_t* folder; const wchar_t* name; } cases[] = {
        {L"C:/work/boards\\out\\file.txt", L"C:/work/boards\\out\\", L"file.txt"},
        {L"a\\b/c", L"a\\b/", L"c"},
        {L"/tmp/x/board.dsn", L"/tmp/x/", L"board.dsn"},
        {L"file.txt", L"", L"file.txt"},
        {L"folder/", L"folder/", L""},
        {L"", L"", L""},
    };
    for (const auto& c : cases) {
        std::wstring path = c.path;
        EXPECT_EQ(SplitPath(path), c.folder) << WStrToStr(c.path);
        EXPECT_EQ(path, c.name) << WStrToStr(c.path);
    }
}

TEST(StrHelp, Capitals2LowercaseLowersOnlyAToZ)
{
    EXPECT_EQ(CStrTools::Capitals2Lowercase(L"OpenFile X.DSN"), L"openfile x.dsn");
    EXPECT_EQ(CStrTools::Capitals2Lowercase(L"\u00c4\u00d6@[Z]"), L"\u00c4\u00d6@[z]");
}

TEST(StrHelp, TrimmingRemovesOnlyBytesOfTheSet)
{
    const struct { const char* text; const char* set; bool leading; const char* result; } cases[] = {
        {"  ab ", " ", true, "ab "}, {"ab  ", " ", false, "ab"}, {"   ", " ", true, ""},
        {"   ", " ", false, ""}, {",?a b?,", " ,?", true, "a b?,"}, {",?a b?,", " ,?", false, ",?a b"},
        {"ab", " ", true, "ab"}, {"", " ", false, ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        const int length = c.leading ? TrimLeadingChars(text, c.set) : TrimTrailingChars(text, c.set);
        EXPECT_EQ(text, c.result) << "'" << c.text << "'";
        EXPECT_EQ(length, static_cast<int>(text.size()));
    }
}

TEST(StrHelp, MidStrClampsAndCuts)
{
    const struct { int start; int count; int mode; const char* piece; const char* rest; } cases[] = {
        {2, 0, MidStrCopy, "cdef", "abcdef"}, {4, 5, MidStrCopy, "ef", "abcdef"},
        {-3, 2, MidStrCopy, "ab", "abcdef"}, {1, 2, MidStrCut, "bc", "adef"},
        {9, 2, MidStrCopy, "", "abcdef"}, {3, -2, MidStrCopy, "cd", "abcdef"},
        {1, -5, MidStrCut, "ab", "cdef"}, {0, 0, MidStrCut, "abcdef", ""},
        {5, -6, MidStrCopy, "abcdef", "abcdef"}, {6, -1, MidStrCopy, "", "abcdef"},
    };
    for (const auto& c : cases) {
        std::string source = "abcdef";
        std::string piece = "old";
        MidStr(source, piece, c.start, c.count, c.mode);
        EXPECT_EQ(piece, c.piece) << c.start << "," << c.count;
        EXPECT_EQ(source, c.rest) << c.start << "," << c.count;
    }
}

TEST(StrHelp, ParseKeyValueListFillsTheMap)
{
    typedef std::map<std::string, std::string> Map;
    const struct { const char* text; Map expected; } cases[] = {
        {"A1:GND,B2:VCC", {{"A1", "GND"}, {"B2", "VCC"}}},
        {"A1:GND,", {{"A1", "GND"}}},
        {"X", {{"X", "X"}}},
        {"a:1,a:2", {{"a", "2"}}},
        {"", {}},
        {"a:b:c", {{"a", "b:c"}}},
        {"a,,b", {{"a", "a"}, {"", ""}, {"b", "b"}}},
        {",", {{"", ""}}},
    };
    for (const auto& c : cases) {
        Map list;
        ParseKeyValueList(c.text, list);
        EXPECT_EQ(list, c.expected) << "'" << c.text << "'";
    }
    Map list{{"keep", "1"}};
    ParseKeyValueList("new:2", list);
    EXPECT_EQ(list, (Map{{"keep", "1"}, {"new", "2"}}));
}

TEST(StrHelp, NarrowAndWideTextConvertAsUtf8)
{
    const std::string utf8 = "Pin \xc3\xa4 \xe2\x82\xac \xf0\x9f\x98\x80";
    const std::wstring wide = StrToWStr(utf8);
    EXPECT_EQ(wide, L"Pin \u00e4 \u20ac \U0001F600");
    EXPECT_EQ(WStrToStr(wide), utf8);
    // Broken sequences never swallow the bytes that follow.
    EXPECT_EQ(StrToWStr("a\xff" "b\xc3"), L"a\ufffdb\ufffd");
    EXPECT_EQ(StrToWStr("\xc0\xaf"), L"\ufffd\ufffd"); // overlong "/"
}
