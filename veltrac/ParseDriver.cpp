#include "ParseDriver.h"

#include "CMDDrive/HostMessenger.h"
#include "DSNFile/DSNLoadState.h"
#include "FlexLexer.h"
#include "strhelp.h"

#include <iostream>

bool CParsePosition::operator==(const CParsePosition& o) const
{
    const bool sameName = pFileName == o.pFileName ||
                          (pFileName && o.pFileName && *pFileName == *o.pFileName);
    return sameName && line == o.line && column == o.column;
}

void CParseLocation::Columns(int count)
{
    const long long column = static_cast<long long>(end.column) + count;
    end.column = column < 1 ? 1u : static_cast<unsigned int>(column);
}

std::string FormatPosition(const CParsePosition& position)
{
    std::string text;
    if (position.pFileName)
        text = *position.pFileName + ":";
    text += std::to_string(position.line) + "." + std::to_string(position.column);
    return text;
}

std::string FormatLocation(const CParseLocation& location)
{
    CParsePosition last = location.end;
    last.column = last.column > 1 ? last.column - 1 : 1;
    std::string text = FormatPosition(location.begin);
    const CParsePosition& begin = location.begin;
    if (last.pFileName && (!begin.pFileName || *begin.pFileName != *last.pFileName))
        text += "-" + FormatPosition(last);
    else if (begin.line != last.line)
        text += "-" + std::to_string(last.line) + "." + std::to_string(last.column);
    else if (begin.column != last.column)
        text += "-" + std::to_string(last.column);
    return text;
}

std::string CParserBase::SymbolDisplayName(const std::string& grammarName)
{
    if (grammarName.empty() || grammarName[0] != '"')
        return grammarName;
    std::string result;
    for (size_t i = 1; i < grammarName.size(); ++i) {
        const char c = grammarName[i];
        if (c == '\'' || c == ',')
            return grammarName;
        if (c == '\\') {
            if (i + 1 >= grammarName.size() || grammarName[i + 1] != '\\')
                return grammarName;
            ++i;
            result += '\\';
            continue;
        }
        if (c == '"')
            return result;
        result += c;
    }
    return grammarName; // no closing quote
}

std::string CParserBase::SyntaxErrorMessage(bool noActionEntry, const std::string& unexpected,
                                            const std::vector<std::string>& expected)
{
    if (noActionEntry)
        return "syntax error";
    std::string message = "syntax error, unexpected " + unexpected;
    if (expected.size() < 5) {
        for (size_t i = 0; i < expected.size(); ++i)
            message += (i == 0 ? ", expecting " : " or ") + expected[i];
    }
    return message;
}

int CParserBase::NextToken(CSemanticValue* value, CParseLocation* location)
{
    if (!m_driver.lexer)
        return kTokenEnd;
    return m_driver.lexer->lex(value, location);
}

namespace {

const char* FormatTitle(EParseFormat format)
{
    switch (format) {
    case EParseFormat::Session: return "SES File";
    case EParseFormat::Dsn: return "DSN File";
    case EParseFormat::NetList: return "NetList File";
    case EParseFormat::Pinclass: return "Pinclass File";
    case EParseFormat::Do: return "DO File";
    case EParseFormat::Bundle: return "Bundle File";
    }
    return "File";
}

} // namespace

bool CParseDriver::ParseStream(EParseFormat format, std::istream&, const std::string& streamName)
{
    streamname = streamName;
    PostMessageToHost(StrToWStr(std::string("<ERROR> ") + FormatTitle(format) +
                                ": this engine has no reader for the format yet"));
    return false;
}

bool CParseDriver::Read(EParseFormat format, CBufferedFlexLexer& scanner, CParserBase& parser,
                        const std::string& streamName)
{
    streamname = streamName;
    int result = 1;
    try {
        scanner.SetDebug(trace_scanning);
        lexer = &scanner;
        parser.SetDebugLevel(trace_parsing);
        result = parser.parse();
    } catch (const CScannerFatalError& e) {
        // Ends this read only; the engine carries on.
        PostMessageToHost(StrToWStr(std::string("<ERROR> ") + FormatTitle(format) + ": " + e.what()));
        result = 1;
    }
    lexer = nullptr;
    return result == 0;
}

bool CParseDriver::ParseSessionStream(std::istream& in, const std::string& streamName)
{
    return ParseStream(EParseFormat::Session, in, streamName);
}

bool CParseDriver::ParseDSNStream(std::istream& in, const std::string& streamName)
{
    return ParseStream(EParseFormat::Dsn, in, streamName);
}

bool CParseDriver::ParseNetListStream(std::istream& in, const std::string& streamName)
{
    return ParseStream(EParseFormat::NetList, in, streamName);
}

bool CParseDriver::ParsePinclassStream(std::istream& in, const std::string& streamName)
{
    return ParseStream(EParseFormat::Pinclass, in, streamName);
}

bool CParseDriver::ParseDOStream(std::istream& in, const std::string& streamName)
{
    return ParseStream(EParseFormat::Do, in, streamName);
}

bool CParseDriver::ParseBundleStream(std::istream& in, const std::string& streamName)
{
    return ParseStream(EParseFormat::Bundle, in, streamName);
}

std::vector<std::wstring>& DsnFileErrors()
{
    static std::vector<std::wstring> list;
    return list;
}

std::vector<std::wstring>& SessionFileErrors()
{
    static std::vector<std::wstring> list;
    return list;
}

std::vector<std::wstring>& DoFileErrors()
{
    static std::vector<std::wstring> list;
    return list;
}

std::vector<std::wstring>& NetListFileErrors()
{
    static std::vector<std::wstring> list;
    return list;
}

int& GetSharedLineCounter()
{
    static int counter = 0;
    return counter;
}

bool& DsnBracketErrorFlag()
{
    static bool flag = false;
    return flag;
}

void ReportSessionSyntaxError(const CParseLocation& location, const std::string& message)
{
    std::cerr << FormatLocation(location) << ": " << message << std::endl;
    SessionFileErrors().push_back(StrToWStr("SES File Error:The syntax in line " +
                                            std::to_string(GetSharedLineCounter() + 1) +
                                            " is not supported."));
}

void ReportDsnSyntaxError(const CParseLocation& location, const std::string& message)
{
    std::cerr << FormatLocation(location) << ": " << message << std::endl;
    if (message.size() > 1 && message.find_first_of("()", 1) != std::string::npos)
        DsnBracketErrorFlag() = true;
    const int line = GetDSNLoadState()->m_nLineCounter;
    if (line != 0)
        DsnFileErrors().push_back(StrToWStr("DSN File Error:The syntax in line " +
                                            std::to_string(line + 1) + " is not supported."));
}
