// The frame that every engine file reader shares: token values and locations,
// the parser base, the driver that ties one scanner and one parser to an input
// stream for one read, the per-format syntax-error lists, the line counters
// and the two error reports of the session and design files.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class CBufferedFlexLexer;
class CParseDriver;

// Token codes common to every format; each format's own tokens follow from
// kFirstFormatToken on in the order of its grammar's token list.
enum : int {
    kTokenEnd = 0,
    kTokenError = 256,
    kTokenUndefined = 257,
    kTokenInteger = 258,
    kTokenDouble = 259,
    kTokenString = 260,
    kFirstFormatToken = 261
};

// The value that travels with a token: an int for integers, a double for
// reals, a newly allocated narrow text for the string-like tokens (the
// consumer takes it over and deletes it).
union CSemanticValue
{
    int integer;
    double real;
    std::string* text;
};

struct CParsePosition
{
    const std::string* pFileName = nullptr;
    unsigned int line = 1;
    unsigned int column = 1;

    bool operator==(const CParsePosition& o) const;
    bool operator!=(const CParsePosition& o) const { return !(*this == o); }
};

struct CParseLocation
{
    CParsePosition begin;
    CParsePosition end;

    // Begin moves up to the end.
    void Step() { begin = end; }
    // The end column moves on by count (never below 1).
    void Columns(int count);
};

// "name:line.column" (without "name:" when there is no name).
std::string FormatPosition(const CParsePosition& position);
// The begin position, then "-" and the last position (the end column less one,
// not below 1) where it differs: only its column on the same line, line and
// column on another line, all of it in another stream.
std::string FormatLocation(const CParseLocation& location);

enum class EParseFormat { Session = 0, Dsn, NetList, Pinclass, Do, Bundle };
constexpr int kParseFormatCount = 6;

// Base of the format parsers. A parser pulls its tokens through NextToken.
class CParserBase
{
public:
    explicit CParserBase(CParseDriver& driver) : m_driver(driver) {}
    virtual ~CParserBase() {}

    // 0 when the input was accepted (syntax errors met and skipped included),
    // 1 when the parse was aborted.
    virtual int parse() = 0;
    // The format's syntax-error report.
    virtual void error(const CParseLocation& location, const std::string& message) = 0;

    bool DebugLevel() const { return m_bDebug; }
    void SetDebugLevel(bool on) { m_bDebug = on; }

    // The name of a grammar symbol as messages show it: a name written in
    // double quotes loses its quotes unless it holds an apostrophe, a comma or
    // a backslash that is not doubled (a doubled backslash becomes one).
    static std::string SymbolDisplayName(const std::string& grammarName);
    // "syntax error" when the state has no usable action entry; else
    // "syntax error, unexpected " + the look-ahead's display name, followed,
    // when fewer than 5 terminals could be shifted, by ", expecting " and
    // those names joined with " or ".
    static std::string SyntaxErrorMessage(bool noActionEntry, const std::string& unexpected,
                                          const std::vector<std::string>& expected);

protected:
    // The next token of the driver's current scanner.
    int NextToken(CSemanticValue* value, CParseLocation* location);

    CParseDriver& m_driver;
    bool m_bDebug = false;
};

class CParseDriver
{
public:
    CParseDriver() = default;
    CParseDriver(const CParseDriver&) = delete;
    CParseDriver& operator=(const CParseDriver&) = delete;

    // One read of one file each; true when the parser accepted the input.
    // This engine has no parser for any of these formats: each call posts
    // "<ERROR> <format title>: this engine has no reader for the format yet"
    // and gives false without reading.
    bool ParseSessionStream(std::istream& in, const std::string& streamName);
    bool ParseDSNStream(std::istream& in, const std::string& streamName);
    bool ParseNetListStream(std::istream& in, const std::string& streamName);
    bool ParsePinclassStream(std::istream& in, const std::string& streamName);
    bool ParseDOStream(std::istream& in, const std::string& streamName);
    bool ParseBundleStream(std::istream& in, const std::string& streamName);
    bool ParseStream(EParseFormat format, std::istream& in, const std::string& streamName);

    // One read with the format's scanner (made on the input stream) and a
    // parser made on this driver: true when the parser accepted the input. A
    // fatal scanner condition posts an error line and ends this read only.
    bool Read(EParseFormat format, CBufferedFlexLexer& scanner, CParserBase& parser,
              const std::string& streamName);

    bool trace_scanning = false;
    bool trace_parsing = false;
    std::string streamname;
    CBufferedFlexLexer* lexer = nullptr;  // valid during a read
    void* pParseContext = nullptr;        // the loader's context
};

// The process-wide syntax-error lists, one wide line per reported error; the
// error-file writer prints and empties them.
std::vector<std::wstring>& DsnFileErrors();
std::vector<std::wstring>& SessionFileErrors();
std::vector<std::wstring>& DoFileErrors();
std::vector<std::wstring>& NetListFileErrors();

// The line counter shared by the session, net-list and DO scanners.
int& GetSharedLineCounter();
// Set by a design-file syntax error whose message names a parenthesis; the
// design-file grammar reads and clears it.
bool& DsnBracketErrorFlag();

// The session and design-file error reports: the standard-error line
// "location: message", then the error-list line.
void ReportSessionSyntaxError(const CParseLocation& location, const std::string& message);
void ReportDsnSyntaxError(const CParseLocation& location, const std::string& message);
