// The design-file scanner: token forms, keywords, values, line counting,
// load-progress messages and the input buffer.
#include "CMDDrive/HostMessenger.h"
#include "DSNFile/DSNFilescanner.h"
#include "DSNFile/DSNLoadState.h"
#include "ParseDriver.h"
#include "strhelp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

using namespace DSNFile;

namespace {

std::string Kw(int code)
{
    return "kw:" + std::to_string(code);
}

std::string Chr(int code)
{
    return "chr:" + std::to_string(code);
}

std::string Describe(int code, const CSemanticValue& v)
{
    switch (code) {
    case '(': return "(";
    case ')': return ")";
    case token::integer: return "int:" + std::to_string(v.integer);
    case token::double_: {
        std::ostringstream out;
        out << "dbl:" << v.real;
        return out.str();
    }
    case token::string:
    case token::NUMSTRING:
    case token::STRING_IN_SINGLEQUOTE:
    case token::STRING_IN_BRACKETS: {
        const char* kind = code == token::string ? "str:" : code == token::NUMSTRING ? "num:"
                         : code == token::STRING_IN_SINGLEQUOTE ? "sq:" : "brk:";
        std::string text = kind + *v.text;
        delete v.text;
        return text;
    }
    case token::QUOTE: return "quote";
    }
    if (code >= token::integer && code <= kLastToken)
        return Kw(code);
    return Chr(code);
}

// Every token up to the end of the input (or a zero code).
std::vector<std::string> ScanAll(const std::string& input)
{
    std::istringstream in(input);
    Scanner scanner(&in);
    CParseLocation location;
    std::vector<std::string> tokens;
    for (;;) {
        CSemanticValue value;
        value.text = nullptr;
        const int code = scanner.lex(&value, &location);
        if (code == 0)
            break;
        tokens.push_back(Describe(code, value));
    }
    return tokens;
}

std::string Join(const std::vector<std::string>& tokens)
{
    std::string text;
    for (const std::string& t : tokens)
        text += (text.empty() ? "" : " | ") + t;
    return text;
}

struct MessageCapture
{
    std::vector<std::wstring> lines;

    MessageCapture() { GetHostMessenger()->SetListener(&Take, this); }
    ~MessageCapture() { GetHostMessenger()->SetListener(nullptr, nullptr); }

    static void Take(const std::wstring& line, void* self)
    {
        static_cast<MessageCapture*>(self)->lines.push_back(line);
    }
};

class ScannerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        *GetDSNLoadState() = CDSNLoadState();
        g_bNoWiring = false;
    }
    void TearDown() override { g_bNoWiring = false; }
};

} // namespace

TEST_F(ScannerTest, TokenForms)
{
    const struct { std::string input; std::vector<std::string> expected; } cases[] = {
        // Keywords: all-lower or all-upper; mixed case is a word.
        {"pcb PCB Pcb", {Kw(token::PCB), Kw(token::PCB), "str:Pcb"}},
        {"length LENGTH source SOURCE", {Kw(token::length), Kw(token::length), Kw(token::source), Kw(token::source)}},
        {"match_group_length MATCH_GROUP_LENGTH", {Kw(token::match_group_length), Kw(token::match_group_length)}},
        {"noexpose NOEXPOSE expose EXPOSE", {Kw(token::noexpose), Kw(token::noexpose), Kw(token::expose), Kw(token::expose)}},
        {"constant CONSTANT constan", {Kw(token::constan), Kw(token::constan), "str:constan"}},
        {"via VIA Via", {Kw(token::via), Kw(token::VIA), "str:Via"}},
        {"clear CLEAR clearance CLEARANCE clearances", {Kw(token::clearance), Kw(token::clearance), Kw(token::clearance), Kw(token::clearance), "str:clearances"}},
        {"direct DIRECTION poly POLYGON circ CIRCLE comp COMPONENT",
         {Kw(token::direction), Kw(token::direction), Kw(token::polygon), Kw(token::polygon),
          Kw(token::circ), Kw(token::circ), Kw(token::component), Kw(token::component)}},
        {"net Net NET nET", {Kw(token::net), Kw(token::net), Kw(token::net), "str:nET"}},
        {"PN pn protect_shape PROTECT_SHAPE", {Kw(token::PN), "str:pn", Kw(token::protect_shape), "str:PROTECT_SHAPE"}},
        {"class CLASS double", {Kw(token::class_), Kw(token::class_), "str:double"}},
        {"net1 PCBX structure_", {"str:net1", "str:PCBX", "str:structure_"}},
        // Numbers.
        {"-5 42 0 -0", {"int:-5", "int:42", "int:0", "int:0"}},
        {"-5a 1e5 .5 1.2.3 12a", {"str:-5a", "str:1e5", "str:.5", "str:1.2.3", "str:12a"}},
        {"007 -007 00.5", {"num:007", "num:-007", "dbl:0.5"}},
        {"3. -2.5 -. 1.25", {"dbl:3", "dbl:-2.5", "dbl:0", "dbl:1.25"}},
        {"- -- +5", {"str:-", "str:--", "str:+5"}},
        // Quotes and parentheses.
        {"'", {"quote"}},
        {"'' 'ab'", {"str:''", "str:'ab'"}},
        {"'a b' '(a b)' 'a b''", {"sq:'a b'", "sq:'(a b)'", "sq:'a b''"}},
        {"(pcb", {"(", Kw(token::PCB)}},
        {"pcb(x) (pins) (center_center)", {"brk:pcb(x)", "brk:(pins)", "brk:(center_center)"}},
        {"(a b)", {"(", "str:a", "str:b", ")"}},
        {"(ab)", {"brk:(ab)"}},
        {"a(b)c(d)", {"brk:a(b)c", "brk:(d)"}},
        {"((a))", {"(", "brk:(a)", ")"}},
        // Single characters and words.
        {"= % a=b a%b", {Chr('='), Chr('%'), "str:a=b", "str:a%b"}},
        {"x # y", {"str:x", "str:#", "str:y"}},
        {"a;b ^ `", {"str:a", Chr(';'), "str:b", Chr('^'), Chr('`')}},
        {"[x] $v \"quoted name\"", {Chr('['), "str:x]", "str:$v", "str:\"quoted", "str:name\""}},
        {"a\t\r\n  b", {"str:a", "str:b"}},
        // Comments only where the line begins.
        {"  # comment (pcb\nnet", {Kw(token::net)}},
        {"\t#x\n#y\nnet # z", {Kw(token::net), "str:#", "str:z"}},
        {"#last line without end", {"str:#last", "str:line", "str:without", "str:end"}},
        // A keyword at the very end of the input.
        {"(structure", {"(", Kw(token::structure)}},
        // Bytes above 0x7f.
        {"a\x80", {"str:a", Chr(-128)}},
        {"\xa6 a\xa6\xb5\xcc", {Chr(-90), "str:a\xa6\xb5\xcc"}},
        {"a\xe4z", {"str:a", Chr(-28), "str:z"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Join(ScanAll(c.input)), Join(c.expected)) << "input '" << c.input << "'";
}

TEST_F(ScannerTest, ZeroByteEndsTheInput)
{
    EXPECT_EQ(Join(ScanAll(std::string("net\0pcb", 7))), Join({Kw(token::net)}));
}

TEST_F(ScannerTest, EveryKeywordOfTheGrammarHasItsToken)
{
    // Spot checks across the whole token list, both spellings.
    const struct { const char* lower; int code; } cases[] = {
        {"parser", token::parser}, {"resolution", token::resolution}, {"boundary", token::boundary},
        {"stack_via", token::stack_via}, {"use_net", token::use_net}, {"via_keepout", token::via_keepout},
        {"host_version", token::host_version}, {"write_resolution", token::write_resolution},
        {"reroute_order_viols", token::reroute_order_viols},
        {"restricted_layer_length_factor", token::restricted_layer_length_factor},
        {"pindelay_prop_velocity_factor", token::pindelay_prop_velocity_factor},
        {"group_phase_tolerance_length", token::group_phase_tolerance_length},
        {"same_net_checking", token::same_net_checking}, {"thickness", token::thickness},
        {"acute_angle", token::acute_angle},
    };
    for (const auto& c : cases) {
        std::string upper = c.lower;
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(KeywordToken(c.lower), c.code) << c.lower;
        EXPECT_EQ(KeywordToken(upper), c.code) << upper;
    }
    EXPECT_EQ(token::integer, 258);
    EXPECT_EQ(token::QUOTE, 385);
    EXPECT_EQ(token::wireplow, 384);
    EXPECT_EQ(token::side, 386);
    EXPECT_EQ(token::protect_shape, 432);
    EXPECT_EQ(KeywordToken("Parser"), -1);
    EXPECT_EQ(KeywordToken("NOT_SAVE_WIRING"), -1);
    EXPECT_EQ(KeywordToken("integer"), -1);
}

TEST_F(ScannerTest, LinesAreCountedPerNewlineAndCommentLine)
{
    const struct { std::string input; int lines; } cases[] = {
        {"a\nb\n", 2},
        {"a\r\nb\r\n", 2},
        {"a\rb\r", 0},
        {"# c\n  # d\nx\n", 3},
        {"x # y\n", 1},
        {"#c", 0},
        {"\n\n\n", 3},
        {"(a\nb)", 1},
        {"'a\nb'", 1},
    };
    for (const auto& c : cases) {
        GetDSNLoadState()->m_nLineCounter = 0;
        ScanAll(c.input);
        EXPECT_EQ(GetDSNLoadState()->m_nLineCounter, c.lines) << "input '" << c.input << "'";
    }
}

TEST_F(ScannerTest, KeywordsMarkTheLoadState)
{
    ScanAll("(PCB x (structure");
    const CDSNLoadState* state = GetDSNLoadState();
    EXPECT_TRUE(state->m_bPcbSeen);
    EXPECT_EQ(state->m_nStructureSeen, 1);
    EXPECT_EQ(state->m_nSectionMark, 1);
    ScanAll("(layer TOP");
    EXPECT_EQ(state->m_nSectionMark, 2);
    EXPECT_EQ(state->m_nStructureSeen, 1);
    EXPECT_EQ(state->m_nResolution2, 5);
}

TEST_F(ScannerTest, NoWiringSettingChangesTheWiringKeyword)
{
    MessageCapture messages;
    g_bWiringMessagePending = true;
    g_bNoWiring = true;
    EXPECT_EQ(Join(ScanAll("(wiring (WIRING")),
              Join({"(", Kw(token::NOT_SAVE_WIRING), "(", Kw(token::NOT_SAVE_WIRING)}));
    EXPECT_TRUE(messages.lines.empty());
    EXPECT_TRUE(g_bWiringMessagePending);
    g_bNoWiring = false;
    EXPECT_EQ(Join(ScanAll("(wiring")), Join({"(", Kw(token::wiring)}));
    EXPECT_EQ(messages.lines, std::vector<std::wstring>{L"[wiring] loading"});
}

TEST_F(ScannerTest, LoadingMessagesAndTheOnceOnlyPair)
{
    // As when the library has just been loaded.
    g_bPlacementMessagePending = true;
    g_bWiringMessagePending = true;
    const std::string design =
        "(PCB b (parser (host_cad x)) (resolution mm 10) (structure (layer a))\n"
        " (placement ) (library x) (network x) (wiring x) (time_resolution 1)\n"
        " (floor_plan x) (part_library x) (colors x) (placement x) (wiring x)\n"
        " (placement) (wiring))\n";
    const std::vector<std::wstring> first = {
        L"[parser] loading", L"[resolution] loading", L"[structure] loading",
        L"[placement] loading", L"[library] loading", L"[network] loading", L"[wiring] loading",
        L"[time_resolution] loading", L"[floor_plan] loading", L"[part_library] loading",
        L"[colors] loading"};
    const std::vector<std::wstring> second = {
        L"[parser] loading", L"[resolution] loading", L"[structure] loading",
        L"[library] loading", L"[network] loading", L"[time_resolution] loading",
        L"[floor_plan] loading", L"[part_library] loading", L"[colors] loading"};
    {
        MessageCapture messages;
        ScanAll(design);
        EXPECT_EQ(messages.lines, first);
    }
    {
        MessageCapture messages;
        ScanAll(design);
        EXPECT_EQ(messages.lines, second);
    }
}

TEST_F(ScannerTest, LocationMovesColumnsButNotLines)
{
    std::istringstream in("ab  cd\n  (x");
    Scanner scanner(&in);
    CParseLocation location;
    CSemanticValue value;
    const struct { unsigned begin; unsigned end; } expected[] = {{1, 3}, {5, 7}, {10, 11}, {11, 12}};
    for (const auto& e : expected) {
        const int code = scanner.lex(&value, &location);
        if (code == token::string)
            delete value.text;
        EXPECT_EQ(location.begin.column, e.begin);
        EXPECT_EQ(location.end.column, e.end);
        EXPECT_EQ(location.begin.line, 1u);
        EXPECT_EQ(location.end.line, 1u);
    }
}

TEST_F(ScannerTest, TokensAcrossReadBlocksAreWhole)
{
    // Words straddle the 8192-byte read blocks and the 16384-byte buffer.
    std::string input;
    std::vector<std::string> expected;
    int lines = 0;
    for (int i = 0; input.size() < 60000; ++i) {
        const std::string word = "w" + std::to_string(i) + std::string(static_cast<size_t>(i % 97), 'x');
        input += word + (i % 7 == 0 ? "\n" : " ");
        lines += i % 7 == 0 ? 1 : 0;
        expected.push_back("str:" + word);
        if (i % 50 == 0) {
            input += "\n# " + std::string(3000, 'c') + "\n";
            ++lines;
            ++lines;
        }
    }
    const std::vector<std::string> tokens = ScanAll(input);
    ASSERT_EQ(tokens.size(), expected.size());
    for (size_t i = 0; i < tokens.size(); ++i)
        ASSERT_EQ(tokens[i], expected[i]) << "token " << i;
    EXPECT_EQ(GetDSNLoadState()->m_nLineCounter, lines);
}

TEST_F(ScannerTest, LongestTokenThatFitsTheBuffer)
{
    const std::string word(16000, 'q');
    EXPECT_TRUE(ScanAll("( " + word + " )") == (std::vector<std::string>{"(", "str:" + word, ")"}));
    // The same text in parentheses without blanks is one bracketed string.
    EXPECT_TRUE(ScanAll("(" + word + ")") == (std::vector<std::string>{"brk:(" + word + ")"}));
}

TEST_F(ScannerTest, OverlongTokenEndsTheReadWithAnError)
{
    const struct { const char* what; std::string input; } cases[] = {
        {"word", "(pcb " + std::string(20000, 'a') + ")"},
        {"comment", "# " + std::string(20000, 'c') + "\nnet"},
        {"quoted", "'a " + std::string(20000, 'b') + "'"},
    };
    for (const auto& c : cases) {
        try {
            ScanAll(c.input);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const CScannerFatalError& e) {
            EXPECT_STREQ(e.what(), "input buffer overflow, can't enlarge buffer because scanner uses REJECT") << c.what;
        }
    }
}

namespace {

// A stream that fails hard after its first bytes.
class FailingBuffer : public std::streambuf
{
public:
    explicit FailingBuffer(std::string start) : m_start(std::move(start))
    {
        setg(&m_start[0], &m_start[0], &m_start[0] + m_start.size());
    }

protected:
    int_type underflow() override { throw std::runtime_error("device error"); }

private:
    std::string m_start;
};

} // namespace

TEST_F(ScannerTest, FailingInputEndsTheReadWithAnError)
{
    FailingBuffer buffer("(pcb board ");
    std::istream in(&buffer);
    Scanner scanner(&in);
    CSemanticValue value;
    CParseLocation location;
    try {
        for (int i = 0; i < 10; ++i) {
            value.text = nullptr;
            const int code = scanner.lex(&value, &location);
            if (code == token::string)
                delete value.text;
        }
        ADD_FAILURE() << "no error";
    } catch (const CScannerFatalError& e) {
        EXPECT_STREQ(e.what(), "input in flex scanner failed");
    }
}

TEST_F(ScannerTest, SmallDesignFile)
{
    std::ifstream file(VELTRAC_TEST_DATA_DIR "/scanner_small.dsn", std::ios::binary);
    ASSERT_TRUE(file.good());
    std::stringstream content;
    content << file.rdbuf();
    const std::vector<std::string> tokens = ScanAll(content.str());
    const std::vector<std::string> head = {
        "(", Kw(token::PCB), "str:demo_board", "(", Kw(token::parser), "(", Kw(token::string_quote),
        "quote", ")", "(", Kw(token::space_in_quoted_tokens), "str:on", ")"};
    ASSERT_GE(tokens.size(), head.size());
    EXPECT_EQ(Join(std::vector<std::string>(tokens.begin(), tokens.begin() + static_cast<long>(head.size()))), Join(head));
    // Parentheses balance and every line was counted (CR LF endings included).
    int depth = 0;
    for (const std::string& t : tokens)
        depth += t == "(" ? 1 : t == ")" ? -1 : 0;
    EXPECT_EQ(depth, 0);
    const std::string text = content.str();
    EXPECT_EQ(GetDSNLoadState()->m_nLineCounter, static_cast<int>(std::count(text.begin(), text.end(), '\n')));
    EXPECT_NE(std::find(tokens.begin(), tokens.end(), "sq:'pad 1'"), tokens.end());
    EXPECT_NE(std::find(tokens.begin(), tokens.end(), "num:007"), tokens.end());
    EXPECT_NE(std::find(tokens.begin(), tokens.end(), "dbl:-12.5"), tokens.end());
}
