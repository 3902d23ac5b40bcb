// The three command-word tables: lowering, aliases, whole-word matching and
// the not-found values.
#include "CMDDrive/CommandWords.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

struct WordCase
{
    const wchar_t* word;
    int main;
    int second;
    int test;
};

// Each word against all three tables.
const WordCase kCases[] = {
    {L"route", 15, 50, 33},
    {L"ROUTE", 15, 50, 33},
    {L"Route", 15, 50, 33},
    {L"route ", 78, 50, 33},        // a trailing blank is part of the word
    {L"rout", 78, 50, 33},          // no abbreviation
    {L"route_by_path", 62, 50, 33},
    {L"of", 29, 50, 33},
    {L"OpenFile", 29, 50, 33},
    {L"sdid", 27, 50, 33},
    {L"savedid", 27, 50, 33},
    {L"critic", 41, 50, 33},
    {L"clear", 40, 50, 33},         // compared late in the table
    {L"circuit", 76, 50, 33},
    {L"route_power", 77, 50, 33},
    {L"clear_conflicts", 78, 33, 33},
    {L"push", 78, 8, 33},
    {L"bundleNotEqual", 78, 14, 33},
    {L"step", 78, 6, 33},
    {L"step_cmd", 78, 31, 33},
    {L"abort_cmd", 78, 46, 33},
    {L"tune_info_report_output", 78, 47, 33},
    {L"return_info", 78, 49, 33},
    {L"set", 9, 50, 33},
    {L"setlength", 78, 50, 1},
    {L"test", 78, 50, 30},
    {L"test_merge", 78, 50, 18},
    {L"fortest", 78, 50, 32},
    {L"TBF90", 78, 50, 17},
    {L"assign_pingroup_group", 78, 50, 22},
    {L"", 78, 50, 33},
    {L"rout\u00c9", 78, 50, 33},      // only A..Z are lowered
};

TEST(CommandWords, WordsReachTheirCodeInEachTable)
{
    for (const WordCase& c : kCases) {
        SCOPED_TRACE(std::wstring(L"word '") + c.word + L"'");
        EXPECT_EQ(c.main, CommandCodeOfWord(c.word));
        EXPECT_EQ(c.second, CommandCodeOfWord2(c.word));
        EXPECT_EQ(c.test, TestCommandCodeOfWord(c.word));
    }
}

struct TableShape
{
    const char* name;
    const CCommandWord* (*words)(int&);
    int (*lookup)(std::wstring);
    int notFound;
    std::set<int> unusedCodes;
};

TEST(CommandWords, TablesAreLowerCaseUniqueAndCoverTheirCodes)
{
    const TableShape shapes[] = {
        {"main", MainCommandWords, CommandCodeOfWord, 78, {}},
        {"second", SecondCommandWords, CommandCodeOfWord2, 50, {5}},
        {"test", TestCommandWords, TestCommandCodeOfWord, 33, {4, 5}},
    };
    for (const TableShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        int count = 0;
        const CCommandWord* words = shape.words(count);
        std::set<std::wstring> seen;
        std::set<int> codes;
        for (int i = 0; i < count; ++i) {
            const std::wstring word = words[i].pWord;
            EXPECT_TRUE(seen.insert(word).second) << "repeated word";
            for (wchar_t ch : word) {
                EXPECT_FALSE(ch >= L'A' && ch <= L'Z');
                EXPECT_NE(L' ', ch);
            }
            EXPECT_GE(words[i].nCode, 0);
            EXPECT_LT(words[i].nCode, shape.notFound);
            EXPECT_EQ(0u, shape.unusedCodes.count(words[i].nCode));
            codes.insert(words[i].nCode);
            // Every listed word looks up to its own code, also in capitals.
            std::wstring upper = word;
            for (wchar_t& ch : upper)
                if (ch >= L'a' && ch <= L'z')
                    ch = wchar_t(ch - L'a' + L'A');
            EXPECT_EQ(words[i].nCode, shape.lookup(word));
            EXPECT_EQ(words[i].nCode, shape.lookup(upper));
        }
        for (int code = 0; code < shape.notFound; ++code) {
            if (!shape.unusedCodes.count(code)) {
                EXPECT_EQ(1u, codes.count(code)) << "code " << code << " has no word";
            }
        }
    }
}

TEST(CommandWords, AliasesShareOneCode)
{
    const std::map<int, std::set<std::wstring>> mainAliases = {
        {27, {L"savecmd", L"savedid", L"sdid"}},
        {33, {L"add_wire", L"addwire"}},
        {34, {L"add_boundary_pt", L"add_wire_pt"}},
        {52, {L"move_segment", L"move_boundary"}},
        {57, {L"protect", L"fix"}},
        {58, {L"unprotect", L"unfix"}},
        {63, {L"wire2topo", L"route_wire_path"}},
        {73, {L"breakouts", L"breakout"}},
    };
    int count = 0;
    const CCommandWord* words = MainCommandWords(count);
    std::map<int, std::set<std::wstring>> found;
    for (int i = 0; i < count; ++i)
        found[words[i].nCode].insert(words[i].pWord);
    for (const auto& alias : mainAliases)
        EXPECT_EQ(alias.second, found[alias.first]) << "code " << alias.first;
}

} // namespace
