// The reader frame: locations, message texts, the syntax-error reports and
// the driver's read operation with its scanners and parsers.
#include "CMDDrive/HostMessenger.h"
#include "DSNFile/DSNFilescanner.h"
#include "DSNFile/DSNLoadState.h"
#include "FlexLexer.h"
#include "ParseDriver.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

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

} // namespace

TEST(ParseFrame, LocationText)
{
    const std::string s = "stream input";
    const std::string t = "other";
    const struct { CParsePosition begin; CParsePosition end; const char* expected; } cases[] = {
        {{&s, 1, 1}, {&s, 1, 1}, "stream input:1.1"},
        {{&s, 1, 3}, {&s, 1, 4}, "stream input:1.3"},
        {{&s, 1, 3}, {&s, 1, 7}, "stream input:1.3-6"},
        {{&s, 1, 3}, {&s, 2, 5}, "stream input:1.3-2.4"},
        {{&s, 1, 3}, {&s, 2, 1}, "stream input:1.3-2.1"},
        {{&s, 1, 3}, {&t, 1, 7}, "stream input:1.3-other:1.6"},
        {{nullptr, 1, 3}, {nullptr, 1, 7}, "1.3-6"},
    };
    for (const auto& c : cases) {
        CParseLocation location;
        location.begin = c.begin;
        location.end = c.end;
        EXPECT_EQ(FormatLocation(location), c.expected);
    }
    CParseLocation location;
    location.Columns(-5);
    EXPECT_EQ(location.end.column, 1u);
    location.Columns(4);
    location.Step();
    EXPECT_EQ(location.begin.column, 5u);
}

TEST(ParseFrame, SymbolDisplayNames)
{
    const struct { const char* name; const char* shown; } cases[] = {
        {"\"end of file\"", "end of file"},
        {"string", "string"},
        {"')'", "')'"},
        {"$undefined", "$undefined"},
        {"\"a,b\"", "\"a,b\""},
        {"\"it's\"", "\"it's\""},
        {"\"a\\\\b\"", "a\\b"},
        {"\"a\\b\"", "\"a\\b\""},
        {"\"open", "\"open"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CParserBase::SymbolDisplayName(c.name), c.shown) << c.name;
}

TEST(ParseFrame, SyntaxErrorMessages)
{
    typedef std::vector<std::string> Names;
    const struct { bool noEntry; Names expected; const char* message; } cases[] = {
        {true, {"')'"}, "syntax error"},
        {false, {}, "syntax error, unexpected string"},
        {false, {"')'"}, "syntax error, unexpected string, expecting ')'"},
        {false, {"integer", "')'"}, "syntax error, unexpected string, expecting integer or ')'"},
        {false, {"a", "b", "c", "d"}, "syntax error, unexpected string, expecting a or b or c or d"},
        {false, {"a", "b", "c", "d", "e"}, "syntax error, unexpected string"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CParserBase::SyntaxErrorMessage(c.noEntry, "string", c.expected), c.message);
}

TEST(ParseFrame, DesignFileErrorReport)
{
    const struct { int line; const char* message; bool bracket; const wchar_t* listed; } cases[] = {
        {0, "syntax error, unexpected ')'", true, nullptr},
        {6, "syntax error, unexpected string, expecting ')'", true,
         L"DSN File Error:The syntax in line 7 is not supported."},
        {2, "syntax error, unexpected string", false,
         L"DSN File Error:The syntax in line 3 is not supported."},
        {1, "(syntax error", false, L"DSN File Error:The syntax in line 2 is not supported."},
    };
    for (const auto& c : cases) {
        DsnFileErrors().clear();
        DsnBracketErrorFlag() = false;
        GetDSNLoadState()->m_nLineCounter = c.line;
        CParseLocation location;
        ReportDsnSyntaxError(location, c.message);
        EXPECT_EQ(DsnBracketErrorFlag(), c.bracket) << c.message;
        if (c.listed)
            EXPECT_EQ(DsnFileErrors(), std::vector<std::wstring>{c.listed}) << c.message;
        else
            EXPECT_TRUE(DsnFileErrors().empty()) << c.message;
    }
    // A report never clears a flag that is already set.
    DsnBracketErrorFlag() = true;
    ReportDsnSyntaxError(CParseLocation(), "syntax error");
    EXPECT_TRUE(DsnBracketErrorFlag());
    DsnFileErrors().clear();
    DsnBracketErrorFlag() = false;
    GetDSNLoadState()->m_nLineCounter = 0;
}

TEST(ParseFrame, SessionFileErrorReportQuotesTheSharedLineCounter)
{
    SessionFileErrors().clear();
    GetSharedLineCounter() = 4;
    ReportSessionSyntaxError(CParseLocation(), "syntax error, unexpected $undefined");
    GetSharedLineCounter() = 0;
    ReportSessionSyntaxError(CParseLocation(), "syntax error");
    EXPECT_EQ(SessionFileErrors(), (std::vector<std::wstring>{
                                       L"SES File Error:The syntax in line 5 is not supported.",
                                       L"SES File Error:The syntax in line 1 is not supported."}));
    SessionFileErrors().clear();
}

namespace {

// A small parser over the design-file tokens: one parenthesised form whose
// parentheses must balance. It records what the driver gave it.
struct ParserRecord
{
    int tokens = 0;
    bool debug = false;
    bool scannerDebug = false;
    const std::string* streamName = nullptr;
    std::string streamNameText;
    int result = 0;
};
ParserRecord g_record;

class BalanceParser : public CParserBase
{
public:
    explicit BalanceParser(CParseDriver& driver) : CParserBase(driver) {}

    int parse() override
    {
        g_record.debug = DebugLevel();
        g_record.scannerDebug = m_driver.lexer && m_driver.lexer->Debug();
        CParseLocation location;
        location.begin.pFileName = location.end.pFileName = &m_driver.streamname;
        g_record.streamName = location.begin.pFileName;
        g_record.streamNameText = m_driver.streamname;
        int depth = 0;
        for (;;) {
            CSemanticValue value;
            value.text = nullptr;
            const int code = NextToken(&value, &location);
            if (code <= 0)
                break;
            ++g_record.tokens;
            if (code == DSNFile::token::string || code == DSNFile::token::NUMSTRING ||
                code == DSNFile::token::STRING_IN_BRACKETS || code == DSNFile::token::STRING_IN_SINGLEQUOTE)
                delete value.text;
            if (code == '(')
                ++depth;
            if (code == ')' && --depth < 0) {
                error(location, SyntaxErrorMessage(false, "')'", {}));
                return 1;
            }
        }
        return depth == 0 ? 0 : 1;
    }

    void error(const CParseLocation& location, const std::string& message) override
    {
        ReportDsnSyntaxError(location, message);
    }
};

// One read of the design-file scanner with the balance parser.
bool ReadDsn(CParseDriver& driver, std::istream& in)
{
    DSNFile::Scanner scanner(&in);
    BalanceParser parser(driver);
    return driver.Read(EParseFormat::Dsn, scanner, parser, "stream input");
}

// A word scanner on a prefix class that may grow its buffer.
template <class Prefix>
class WordScanner : public Prefix
{
public:
    explicit WordScanner(std::istream* in) : Prefix(in) {}

    int lex(CSemanticValue* value, CParseLocation*) override
    {
        for (;;) {
            this->BeginToken();
            const int c = this->Peek(0);
            if (c < 0)
                return 0;
            size_t n = 0;
            while (this->Peek(n) > ' ')
                ++n;
            if (n == 0) {
                this->Accept(1);
                continue;
            }
            this->Accept(n);
            if (value)
                value->text = new std::string(this->Text(), static_cast<size_t>(this->Length()));
            return kTokenString;
        }
    }
};

struct WordRecord
{
    std::vector<size_t> lengths;
};
WordRecord g_words;

class WordParser : public CParserBase
{
public:
    explicit WordParser(CParseDriver& driver) : CParserBase(driver) {}
    int parse() override
    {
        CSemanticValue value;
        CParseLocation location;
        while (NextToken(&value, &location) == kTokenString) {
            g_words.lengths.push_back(value.text->size());
            delete value.text;
        }
        return 0;
    }
    void error(const CParseLocation&, const std::string&) override {}
};

class DriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_record = ParserRecord();
        g_words = WordRecord();
    }
    void TearDown() override
    {
        DsnFileErrors().clear();
        GetDSNLoadState()->m_nLineCounter = 0;
    }
};

} // namespace

TEST_F(DriverTest, ReadRunsScannerAndParserOnceAndGivesTheParseResult)
{
    const struct { const char* input; bool accepted; int tokens; } cases[] = {
        {"(pcb board (structure (layer TOP)))", true, 11},
        {"(pcb board", false, 3},
        {"(pcb x)) (y)", false, 5},
        {"(pcb))", false, 2}, // "(pcb)" is one bracketed word
        {"", true, 0},
    };
    for (const auto& c : cases) {
        g_record = ParserRecord();
        std::istringstream in(c.input);
        CParseDriver driver;
        EXPECT_EQ(ReadDsn(driver, in), c.accepted) << c.input;
        EXPECT_EQ(g_record.tokens, c.tokens) << c.input;
        EXPECT_EQ(g_record.streamName, &driver.streamname);
        EXPECT_EQ(g_record.streamNameText, "stream input");
        EXPECT_EQ(driver.lexer, nullptr);
        EXPECT_FALSE(g_record.debug);
        EXPECT_FALSE(g_record.scannerDebug);
    }
}

TEST_F(DriverTest, TraceFlagsReachScannerAndParser)
{
    std::istringstream in("(x)");
    CParseDriver driver;
    driver.trace_scanning = true;
    driver.trace_parsing = true;
    EXPECT_TRUE(ReadDsn(driver, in));
    EXPECT_TRUE(g_record.debug);
    EXPECT_TRUE(g_record.scannerDebug);
}

TEST_F(DriverTest, FormatsWithoutParserAreReportedAndRefused)
{
    typedef bool (CParseDriver::*ParseFn)(std::istream&, const std::string&);
    const struct { ParseFn parse; const wchar_t* message; } cases[] = {
        {&CParseDriver::ParseSessionStream,
         L"<ERROR> SES File: this engine has no reader for the format yet"},
        {&CParseDriver::ParseDSNStream,
         L"<ERROR> DSN File: this engine has no reader for the format yet"},
        {&CParseDriver::ParseNetListStream,
         L"<ERROR> NetList File: this engine has no reader for the format yet"},
        {&CParseDriver::ParsePinclassStream,
         L"<ERROR> Pinclass File: this engine has no reader for the format yet"},
        {&CParseDriver::ParseDOStream,
         L"<ERROR> DO File: this engine has no reader for the format yet"},
        {&CParseDriver::ParseBundleStream,
         L"<ERROR> Bundle File: this engine has no reader for the format yet"},
    };
    for (const auto& c : cases) {
        MessageCapture messages;
        std::istringstream in("(pcb x)");
        CParseDriver driver;
        EXPECT_FALSE((driver.*c.parse)(in, "stream input")) << c.message;
        EXPECT_EQ(messages.lines, std::vector<std::wstring>{c.message});
        EXPECT_EQ(driver.lexer, nullptr);
        EXPECT_EQ(in.tellg(), 0) << "nothing is read: " << c.message;
    }
}

TEST_F(DriverTest, FatalScannerConditionEndsOnlyThatRead)
{
    MessageCapture messages;
    std::istringstream bad("(pcb " + std::string(20000, 'a') + ")");
    CParseDriver driver;
    EXPECT_FALSE(ReadDsn(driver, bad));
    EXPECT_EQ(driver.lexer, nullptr);
    EXPECT_EQ(messages.lines, std::vector<std::wstring>{
        L"<ERROR> DSN File: input buffer overflow, can't enlarge buffer because scanner uses REJECT"});
    // The engine reads the next file as usual.
    std::istringstream good("(pcb x)");
    EXPECT_TRUE(ReadDsn(driver, good));
}

TEST_F(DriverTest, ScannersWithoutStateTrailGrowTheirBuffer)
{
    const std::string text = "a " + std::string(40000, 'n') + " b";

    std::istringstream netlist(text);
    CParseDriver driver;
    WordScanner<NetListFileFlexLexer> growing(&netlist);
    WordParser netlistParser(driver);
    EXPECT_TRUE(driver.Read(EParseFormat::NetList, growing, netlistParser, "stream input"));
    EXPECT_EQ(g_words.lengths, (std::vector<size_t>{1, 40000, 1}));

    MessageCapture messages;
    std::istringstream pinclass(text);
    WordScanner<PinclassFileFlexLexer> fixed(&pinclass);
    WordParser pinclassParser(driver);
    EXPECT_FALSE(driver.Read(EParseFormat::Pinclass, fixed, pinclassParser, "stream input"));
    ASSERT_EQ(messages.lines.size(), 1u);
    EXPECT_EQ(messages.lines[0].rfind(L"<ERROR> Pinclass File: input buffer overflow", 0), 0u);
}

TEST(ScannerBuffers, RestartAndSwitchStreamsReadTheNewStream)
{
    std::istringstream first("alpha beta");
    std::istringstream second("gamma");
    std::istringstream third("delta");
    DSNFile::Scanner scanner(&first);
    CSemanticValue value;
    CParseLocation location;
    auto next = [&]() {
        const int code = scanner.lex(&value, &location);
        if (code != DSNFile::token::string)
            return std::string("<") + std::to_string(code) + ">";
        std::string text = *value.text;
        delete value.text;
        return text;
    };
    EXPECT_EQ(next(), "alpha");
    scanner.Restart(&second);
    EXPECT_EQ(next(), "gamma");
    EXPECT_EQ(next(), "<0>");
    scanner.SwitchStreams(&third, nullptr);
    EXPECT_EQ(next(), "delta");
    EXPECT_EQ(next(), "<0>");
    EXPECT_EQ(scanner.Scan(), 0);
}
