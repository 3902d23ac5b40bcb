#include "strhelp.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <locale>
#include <sstream>
#include <system_error>

std::wstring CStrTools::Capitals2Lowercase(const std::wstring& text)
{
    std::wstring result(text);
    for (wchar_t& c : result)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return result;
}

std::wstring CStrTools::str2wstr(const std::string& text)
{
    std::wstring result;
    result.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        unsigned int cp = 0;
        size_t len = 0;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            len = 4;
        }
        bool ok = len > 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are invalid.
        static const unsigned int minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            result.push_back(static_cast<wchar_t>(0xFFFD));
            ++i;
            continue;
        }
        result.push_back(static_cast<wchar_t>(cp));
        i += len;
    }
    return result;
}

std::string CStrTools::wstr2str(const std::wstring& text)
{
    std::string result;
    result.reserve(text.size());
    for (wchar_t wc : text) {
        unsigned int cp = static_cast<unsigned int>(wc);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = 0xFFFD;
        if (cp < 0x80) {
            result.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            result.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            result.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            result.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            result.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return result;
}

std::wstring StrToWStr(const std::string& text)
{
    return CStrTools::str2wstr(text);
}

std::string WStrToStr(const std::wstring& text)
{
    return CStrTools::wstr2str(text);
}

std::string DoubleToStr(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed, std::ios::floatfield);
    out.precision(5);
    out << value;
    return out.str();
}

namespace {

template <class Text>
bool IsIntegerText(const Text& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = text[i];
        if (c >= '0' && c <= '9')
            continue;
        if (i == 0 && c == '-')
            continue;
        return false;
    }
    return true;
}

} // namespace

bool IsWInteger(const std::wstring& text)
{
    return IsIntegerText(text);
}

bool IsInteger(const std::string& text)
{
    return IsIntegerText(text);
}

bool IsWNumber(const std::wstring& text)
{
    if (text.empty())
        return false;
    if (!(text[0] == L'-' || (text[0] >= L'0' && text[0] <= L'9')))
        return false;
    int points = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'.') {
            if (++points > 1)
                return false;
        } else if (c < L'0' || c > L'9') {
            return false;
        }
    }
    return true;
}

int WStrToInt(const std::wstring& text)
{
    if (!IsWInteger(text))
        return -1;
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == L'-';
    if (negative)
        i = 1;
    if (i >= text.size())
        return -1; // empty text or "-" alone
    long long value = 0;
    for (; i < text.size(); ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            return -1;
    }
    if (negative)
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        return -1;
    return static_cast<int>(value);
}

double WStrToDouble(const std::wstring& text)
{
    if (!IsWNumber(text))
        return -1;
    // The checked text holds only ASCII digits, "-" and ".".
    const std::string narrow(text.begin(), text.end());
    double value = 0;
    const char* first = narrow.data();
    const char* last = first + narrow.size();
    const auto result = std::from_chars(first, last, value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != last)
        return -1;
    return value;
}

std::wstring DoubleToWStr(double value)
{
    std::wstring text = StrToWStr(DoubleToStr(value));
    size_t p = text.find(L'.');
    if (p == std::wstring::npos)
        p = text.size();
    // A sign is no digit: "-123.00000" stays without a separator.
    const size_t sign = !text.empty() && text[0] == L'-' ? 1 : 0;
    while (p > 3 + sign) {
        text.insert(p - 3, 1, L',');
        p = text.find(L',');
    }
    return text;
}

std::wstring SplitPath(std::wstring& path)
{
    std::wstring folder;
    for (wchar_t separator : {L'\\', L'/'}) {
        size_t p;
        while ((p = path.find(separator)) != std::wstring::npos) {
            folder += path.substr(0, p + 1);
            path.erase(0, p + 1);
        }
    }
    return folder;
}

int TrimLeadingChars(std::string& text, const char* set)
{
    if (set) {
        const size_t p = text.find_first_not_of(set);
        text.erase(0, p == std::string::npos ? text.size() : p);
    }
    return static_cast<int>(text.size());
}

int TrimTrailingChars(std::string& text, const char* set)
{
    if (set) {
        const size_t p = text.find_last_not_of(set);
        text.erase(p == std::string::npos ? 0 : p + 1);
    }
    return static_cast<int>(text.size());
}

void MidStr(std::string& source, std::string& out, int start, int count, int mode)
{
    const long long n = static_cast<long long>(source.size());
    long long s = start;
    long long c = count;
    if (s < 0)
        s = 0;
    if (s > n)
        s = n;
    if (c == 0) {
        c = n;
    } else if (c < 0) {
        // The -c characters that end at s; near the front of the text the
        // piece gets shorter rather than running past s.
        const long long last = s;
        s = s + c + 1;
        if (s < 0)
            s = 0;
        c = last - s + 1;
    }
    if (c > n - s)
        c = n - s;
    out = source.substr(static_cast<size_t>(s), static_cast<size_t>(c));
    if (mode == MidStrCut)
        source.erase(static_cast<size_t>(s), static_cast<size_t>(c));
}

void ParseKeyValueList(const std::string& text, std::map<std::string, std::string>& list)
{
    if (text.empty())
        return;
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find(',', begin);
        const bool last = end == std::string::npos;
        if (last) {
            if (begin == text.size())
                break; // a "," at the very end adds no piece
            end = text.size();
        }
        const std::string piece = text.substr(begin, end - begin);
        const size_t colon = piece.find(':');
        if (colon == std::string::npos)
            list[piece] = piece;
        else
            list[piece.substr(0, colon)] = piece.substr(colon + 1);
        if (last)
            break;
        begin = end + 1;
    }
}
