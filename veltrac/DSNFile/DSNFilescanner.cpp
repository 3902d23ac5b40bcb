#include "DSNFile/DSNFilescanner.h"

#include "CMDDrive/HostMessenger.h"
#include "DSNFile/DSNLoadState.h"
#include "strhelp.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <system_error>
#include <unordered_map>

// The rules, in priority order (an earlier rule wins a tie of equal length):
//   1  at a line start: blanks (space, tab), "#", the rest of the line and its
//      newline: a comment line, counted, no token
//   2  a keyword
//   3  "0" digits            NUMSTRING      4  "-0" digits       NUMSTRING
//   5  digits                integer        6  "-" digits        integer
//   7  "-" digits* "." digits*  double      8  digits "." digits*  double
//   9  "'"                   QUOTE
//  10  word-start word-char*                               string
//  11  "'" q1* (blank|"("|")") q* "'"+                     STRING_IN_SINGLEQUOTE
//  12  b* "(" b* ")" b*                                    STRING_IN_BRACKETS
//  13  blanks (space, tab, carriage return): skipped
//  14  newline: skipped and counted
//  15  any other byte: its code as a signed 8-bit value

namespace DSNFile {

namespace {

enum ERule {
    RuleComment = 1,
    RuleKeyword,
    RuleZeroNumString,
    RuleMinusZeroNumString,
    RuleInteger,
    RuleMinusInteger,
    RuleMinusDouble,
    RuleDouble,
    RuleQuote,
    RuleWord,
    RuleSingleQuoted,
    RuleBracketed,
    RuleBlanks,
    RuleNewline,
    RuleOther
};

struct SKeyword
{
    const char* pText;
    int nToken;
};

const SKeyword kKeywords[] = {
    {"PCB", token::PCB},
    {"pcb", token::PCB},
    {"parser", token::parser},
    {"PARSER", token::parser},
    {"resolution", token::resolution},
    {"RESOLUTION", token::resolution},
    {"structure", token::structure},
    {"STRUCTURE", token::structure},
    {"boundary", token::boundary},
    {"BOUNDARY", token::boundary},
    {"rect", token::rect},
    {"RECT", token::rect},
    {"via", token::via},
    {"VIA", token::VIA},
    {"grid", token::grid},
    {"GRID", token::grid},
    {"rule", token::rule},
    {"RULE", token::rule},
    {"length_amplitude", token::length_amplitude},
    {"LENGTH_AMPLITUDE", token::length_amplitude},
    {"length_gap", token::length_gap},
    {"LENGTH_GAP", token::length_gap},
    {"width", token::width},
    {"WIDTH", token::width},
    {"edge_primary_gap", token::edge_primary_gap},
    {"EDGE_PRIMARY_GAP", token::edge_primary_gap},
    {"stack_via", token::stack_via},
    {"STACK_VIA", token::stack_via},
    {"supply", token::supply},
    {"SUPPLY", token::supply},
    {"bond", token::bond},
    {"BOND", token::bond},
    {"connect", token::connect},
    {"CONNECT", token::connect},
    {"terminal", token::terminal},
    {"TERMINAL", token::terminal},
    {"mechanical", token::mechanical},
    {"MECHANICAL", token::mechanical},
    {"clear", token::clearance},
    {"CLEAR", token::clearance},
    {"clearance", token::clearance},
    {"CLEARANCE", token::clearance},
    {"layer", token::layer},
    {"LAYER", token::layer},
    {"type", token::type},
    {"TYPE", token::type},
    {"direct", token::direction},
    {"DIRECT", token::direction},
    {"direction", token::direction},
    {"DIRECTION", token::direction},
    {"use_net", token::use_net},
    {"USE_NET", token::use_net},
    {"keepout", token::keepout},
    {"KEEPOUT", token::keepout},
    {"via_keepout", token::via_keepout},
    {"VIA_KEEPOUT", token::via_keepout},
    {"plane", token::plane},
    {"PLANE", token::plane},
    {"poly", token::polygon},
    {"POLY", token::polygon},
    {"polygon", token::polygon},
    {"POLYGON", token::polygon},
    {"wire", token::wire},
    {"WIRE", token::wire},
    {"place", token::place},
    {"PLACE", token::place},
    {"comp", token::component},
    {"COMP", token::component},
    {"component", token::component},
    {"COMPONENT", token::component},
    {"unit", token::unit},
    {"UNIT", token::unit},
    {"placement", token::placement},
    {"PLACEMENT", token::placement},
    {"library", token::library},
    {"LIBRARY", token::library},
    {"image", token::image},
    {"IMAGE", token::image},
    {"pin", token::pin},
    {"PIN", token::pin},
    {"padstack", token::padstack},
    {"PADSTACK", token::padstack},
    {"shape", token::shape},
    {"SHAPE", token::shape},
    {"circ", token::circ},
    {"CIRC", token::circ},
    {"circle", token::circ},
    {"CIRCLE", token::circ},
    {"host_cad", token::host_cad},
    {"HOST_CAD", token::host_cad},
    {"host_version", token::host_version},
    {"HOST_VERSION", token::host_version},
    {"constant", token::constan},
    {"CONSTANT", token::constan},
    {"write_resolution", token::write_resolution},
    {"WRITE_RESOLUTION", token::write_resolution},
    {"control", token::control},
    {"CONTROL", token::control},
    {"off_grid", token::off_grid},
    {"OFF_GRID", token::off_grid},
    {"via_at_smd", token::via_at_smd},
    {"VIA_AT_SMD", token::via_at_smd},
    {"path", token::path},
    {"PATH", token::path},
    {"outline", token::outline},
    {"OUTLINE", token::outline},
    {"network", token::network},
    {"NETWORK", token::network},
    {"net", token::net},
    {"Net", token::net},
    {"NET", token::net},
    {"pins", token::pins},
    {"PINS", token::pins},
    {"reorder", token::reorder},
    {"REORDER", token::reorder},
    {"class", token::class_},
    {"CLASS", token::class_},
    {"fromto", token::fromto},
    {"FROMTO", token::fromto},
    {"source", token::source},
    {"SOURCE", token::source},
    {"load", token::load},
    {"LOAD", token::load},
    {"terminator", token::terminator},
    {"TERMINATOR", token::terminator},
    {"order", token::order},
    {"ORDER", token::order},
    {"layer_rule", token::layer_rule},
    {"LAYER_RULE", token::layer_rule},
    {"net_number", token::net_number},
    {"NET_NUMBER", token::net_number},
    {"wiring", token::wiring},
    {"WIRING", token::wiring},
    {"attr", token::attr},
    {"ATTR", token::attr},
    {"string_quote", token::string_quote},
    {"STRING_QUOTE", token::string_quote},
    {"space_in_quoted_tokens", token::space_in_quoted_tokens},
    {"SPACE_IN_QUOTED_TOKENS", token::space_in_quoted_tokens},
    {"routes_include", token::routes_include},
    {"ROUTES_INCLUDE", token::routes_include},
    {"via_rotate_first", token::via_rotate_first},
    {"VIA_ROTATE_FIRST", token::via_rotate_first},
    {"time_resolution", token::time_resolution},
    {"TIME_RESOLUTION", token::time_resolution},
    {"force_to_terminal_point", token::force_to_terminal_point},
    {"FORCE_TO_TERMINAL_POINT", token::force_to_terminal_point},
    {"noise_accumulation", token::noise_accumulation},
    {"NOISE_ACCUMULATION", token::noise_accumulation},
    {"noise_calculation", token::noise_calculation},
    {"NOISE_CALCULATION", token::noise_calculation},
    {"crosstalk_model", token::crosstalk_model},
    {"CROSSTALK_MODEL", token::crosstalk_model},
    {"bbv_ctr2ctr", token::bbv_ctr2ctr},
    {"BBV_CTR2CTR", token::bbv_ctr2ctr},
    {"roundoff_rotation", token::roundoff_rotation},
    {"ROUNDOFF_ROTATION", token::roundoff_rotation},
    {"average_pair_length", token::average_pair_length},
    {"AVERAGE_PAIR_LENGTH", token::average_pair_length},
    {"reroute_order_viols", token::reroute_order_viols},
    {"REROUTE_ORDER_VIOLS", token::reroute_order_viols},
    {"restricted_layer_length_factor", token::restricted_layer_length_factor},
    {"RESTRICTED_LAYER_LENGTH_FACTOR", token::restricted_layer_length_factor},
    {"tjunction", token::tjunction},
    {"TJUNCTION", token::tjunction},
    {"junction_type", token::junction_type},
    {"JUNCTION_TYPE", token::junction_type},
    {"spare", token::spare},
    {"SPARE", token::spare},
    {"region", token::region},
    {"REGION", token::region},
    {"window", token::window},
    {"WINDOW", token::window},
    {"wire_keepout", token::wire_keepout},
    {"WIRE_KEEPOUT", token::wire_keepout},
    {"equilength_keepout", token::equilength_keepout},
    {"EQUILENGTH_KEEPOUT", token::equilength_keepout},
    {"place_keepout", token::place_keepout},
    {"PLACE_KEEPOUT", token::place_keepout},
    {"place_control", token::place_control},
    {"PLACE_CONTROL", token::place_control},
    {"flip_style", token::flip_style},
    {"FLIP_STYLE", token::flip_style},
    {"property", token::property},
    {"PROPERTY", token::property},
    {"height", token::height},
    {"HEIGHT", token::height},
    {"lock_type", token::lock_type},
    {"LOCK_TYPE", token::lock_type},
    {"PN", token::PN},
    {"floor_plan", token::floor_plan},
    {"FLOOR_PLAN", token::floor_plan},
    {"part_library", token::part_library},
    {"PART_LIBRARY", token::part_library},
    {"logical_part_mapping", token::logical_part_mapping},
    {"LOGICAL_PART_MAPPING", token::logical_part_mapping},
    {"logical_part", token::logical_part},
    {"LOGICAL_PART", token::logical_part},
    {"staggered_via", token::staggered_via},
    {"STAGGERED_VIA", token::staggered_via},
    {"spiral_via", token::spiral_via},
    {"SPIRAL_VIA", token::spiral_via},
    {"staired_via", token::staired_via},
    {"STAIRED_VIA", token::staired_via},
    {"min_gap", token::min_gap},
    {"MIN_GAP", token::min_gap},
    {"circuit", token::circuit},
    {"CIRCUIT", token::circuit},
    {"use_via", token::use_via},
    {"USE_VIA", token::use_via},
    {"class_class", token::class_class},
    {"CLASS_CLASS", token::class_class},
    {"classes", token::classes},
    {"CLASSES", token::classes},
    {"rotate", token::rotate},
    {"ROTATE", token::rotate},
    {"qarc", token::qarc},
    {"QARC", token::qarc},
    {"test_points", token::test_points},
    {"TEST_POINTS", token::test_points},
    {"point", token::point},
    {"POINT", token::point},
    {"color", token::color},
    {"COLOR", token::color},
    {"colors", token::colors},
    {"COLORS", token::colors},
    {"set_color", token::set_color},
    {"SET_COLOR", token::set_color},
    {"place_boundary", token::place_boundary},
    {"PLACE_BOUNDARY", token::place_boundary},
    {"pindelay_prop_velocity_factor", token::pindelay_prop_velocity_factor},
    {"PINDELAY_PROP_VELOCITY_FACTOR", token::pindelay_prop_velocity_factor},
    {"value", token::value},
    {"VALUE", token::value},
    {"conductor", token::conductor},
    {"CONDUCTOR", token::conductor},
    {"plating", token::plating},
    {"PLATING", token::plating},
    {"hole", token::hole},
    {"HOLE", token::hole},
    {"antipad", token::antipad},
    {"ANTIPAD", token::antipad},
    {"pin_length", token::pin_length},
    {"PIN_LENGTH", token::pin_length},
    {"viapop", token::viapop},
    {"VIAPOP", token::viapop},
    {"wireplow", token::wireplow},
    {"WIREPLOW", token::wireplow},
    {"side", token::side},
    {"SIDE", token::side},
    {"place_rule", token::place_rule},
    {"PLACE_RULE", token::place_rule},
    {"permit_side", token::permit_side},
    {"PERMIT_SIDE", token::permit_side},
    {"absolute", token::absolute},
    {"ABSOLUTE", token::absolute},
    {"expose", token::expose},
    {"EXPOSE", token::expose},
    {"noexpose", token::noexpose},
    {"NOEXPOSE", token::noexpose},
    {"virtual_pin", token::virtual_pin},
    {"VIRTUAL_PIN", token::virtual_pin},
    {"turret", token::turret},
    {"TURRET", token::turret},
    {"position", token::position},
    {"POSITION", token::position},
    {"radius", token::radius},
    {"RADIUS", token::radius},
    {"power_dissipation", token::power_dissipation},
    {"POWER_DISSIPATION", token::power_dissipation},
    {"room", token::room},
    {"ROOM", token::room},
    {"include", token::include},
    {"INCLUDE", token::include},
    {"exclude", token::exclude},
    {"EXCLUDE", token::exclude},
    {"remain", token::remain},
    {"REMAIN", token::remain},
    {"array", token::array},
    {"ARRAY", token::array},
    {"prefix", token::prefix},
    {"PREFIX", token::prefix},
    {"group", token::group},
    {"GROUP", token::group},
    {"shield", token::shield},
    {"SHIELD", token::shield},
    {"pair", token::pair},
    {"PAIR", token::pair},
    {"nets", token::nets},
    {"NETS", token::nets},
    {"wires", token::wires},
    {"WIRES", token::wires},
    {"gap", token::gap},
    {"GAP", token::gap},
    {"bundle", token::bundle},
    {"BUNDLE", token::bundle},
    {"use_layer", token::use_layer},
    {"USE_LAYER", token::use_layer},
    {"max_length", token::max_length},
    {"MAX_LENGTH", token::max_length},
    {"mix_length", token::mix_length},
    {"MIX_LENGTH", token::mix_length},
    {"time_length_factor", token::time_length_factor},
    {"TIME_LENGTH_FACTOR", token::time_length_factor},
    {"phase_tolerance_length", token::phase_tolerance_length},
    {"PHASE_TOLERANCE_LENGTH", token::phase_tolerance_length},
    {"group_phase_tolerance_length", token::group_phase_tolerance_length},
    {"GROUP_PHASE_TOLERANCE_LENGTH", token::group_phase_tolerance_length},
    {"mirror", token::mirror},
    {"MIRROR", token::mirror},
    {"length", token::length},
    {"LENGTH", token::length},
    {"aperture_type", token::aperture_type},
    {"APERTURE_TYPE", token::aperture_type},
    {"max_pins", token::max_pins},
    {"MAX_PINS", token::max_pins},
    {"set", token::set},
    {"SET", token::set},
    {"diffpair_line_width", token::diffpair_line_width},
    {"DIFFPAIR_LINE_WIDTH", token::diffpair_line_width},
    {"center_center", token::center_center},
    {"CENTER_CENTER", token::center_center},
    {"match_group_length", token::match_group_length},
    {"MATCH_GROUP_LENGTH", token::match_group_length},
    {"match_net_length", token::match_net_length},
    {"MATCH_NET_LENGTH", token::match_net_length},
    {"tolerance", token::tolerance},
    {"TOLERANCE", token::tolerance},
    {"same_net_checking", token::same_net_checking},
    {"SAME_NET_CHECKING", token::same_net_checking},
    {"priority", token::priority},
    {"PRIORITY", token::priority},
    {"neck_down_width", token::neck_down_width},
    {"NECK_DOWN_WIDTH", token::neck_down_width},
    {"neck_down_gap", token::neck_down_gap},
    {"NECK_DOWN_GAP", token::neck_down_gap},
    {"thickness", token::thickness},
    {"THICKNESS", token::thickness},
    {"acute_angle", token::acute_angle},
    {"ACUTE_ANGLE", token::acute_angle},
    {"protect_shape", token::protect_shape},
};

const std::unordered_map<std::string, int>& KeywordMap()
{
    static const std::unordered_map<std::string, int> map = [] {
        std::unordered_map<std::string, int> m;
        for (const SKeyword& k : kKeywords)
            m.emplace(k.pText, k.nToken);
        return m;
    }();
    return map;
}

bool IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}

bool IsWordChar(int c)
{
    if (c == 0xA6 || c == 0xB5 || c == 0xCC)
        return true;
    if (c < 0x21 || c > 0x7E)
        return false;
    return std::strchr("();^`", c) == nullptr;
}

bool IsWordStart(int c)
{
    if (!IsWordChar(c) || c == 0xA6 || c == 0xB5 || c == 0xCC)
        return false;
    return std::strchr("%*:[]{}=", c) == nullptr;
}

bool IsBracketChar(int c)
{
    return IsWordChar(c) && c != '$' && c != '\'' && c != '=';
}

bool IsQuoteChar(int c)
{
    return IsBracketChar(c) || IsBlank(c) || c == '(' || c == ')';
}

void PostLoading(const char* section)
{
    PostMessageToHost(StrToWStr(std::string("[") + section + "] loading"));
}

double RealOfText(const char* text, size_t length)
{
    double value = 0;
    const char* last = text + length;
    const auto result = std::from_chars(text, last, value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large gives an infinity, too small a zero, as the C library does.
        const bool negative = text[0] == '-';
        const char* p = negative ? text + 1 : text;
        bool large = false;
        for (; p < last && *p != '.'; ++p)
            if (*p != '0')
                large = true;
        value = large ? HUGE_VAL : 0.0;
        return negative ? -value : value;
    }
    if (result.ec != std::errc())
        return 0; // "-", "-." and the like read as zero
    return value;
}

} // namespace

int KeywordToken(const std::string& text)
{
    const auto& map = KeywordMap();
    const auto it = map.find(text);
    return it == map.end() ? -1 : it->second;
}

Scanner::Scanner(std::istream* in, std::ostream* out) : DSNFileFlexLexer(in, out)
{
}

int Scanner::lex(CSemanticValue* value, CParseLocation* location)
{
    CDSNLoadState* state = GetDSNLoadState();
    for (;;) {
        if (location)
            location->Step();
        BeginToken();
        const int c0 = Peek(0);
        if (c0 < 0) {
            if (Debug())
                std::cerr << "--EOF (start condition " << m_nStartCondition - 1 << ")" << std::endl;
            return 0;
        }

        ERule rule = RuleOther;
        size_t length = 1;
        auto offer = [&](ERule r, size_t n) {
            if (n > length || (n == length && r < rule)) {
                rule = r;
                length = n;
            }
        };
        auto digits = [&](size_t from) {
            size_t n = 0;
            while (IsDigit(Peek(from + n)))
                ++n;
            return n;
        };

        // 1: comment line.
        if (AtLineStart()) {
            size_t i = 0;
            while (Peek(i) == ' ' || Peek(i) == '\t')
                ++i;
            if (Peek(i) == '#') {
                ++i;
                int c;
                while ((c = Peek(i)) >= 0 && c != '\n')
                    ++i;
                if (c == '\n')
                    offer(RuleComment, i + 1);
            }
        }

        // 10 and 2: words and keywords.
        size_t word = 0;
        if (IsWordStart(c0)) {
            word = 1;
            while (IsWordChar(Peek(word)))
                ++word;
            if (word <= 40) {
                std::string text;
                for (size_t i = 0; i < word; ++i)
                    text.push_back(static_cast<char>(Peek(i)));
                if (KeywordToken(text) >= 0)
                    offer(RuleKeyword, word);
            }
        }

        // 3 to 8: numbers.
        if (c0 == '0') {
            const size_t d = digits(1);
            if (d > 0)
                offer(RuleZeroNumString, 1 + d);
        }
        if (c0 == '-') {
            if (Peek(1) == '0') {
                const size_t d = digits(2);
                if (d > 0)
                    offer(RuleMinusZeroNumString, 2 + d);
            }
            const size_t d1 = digits(1);
            if (d1 > 0)
                offer(RuleMinusInteger, 1 + d1);
            if (Peek(1 + d1) == '.')
                offer(RuleMinusDouble, 2 + d1 + digits(2 + d1));
        }
        if (IsDigit(c0)) {
            const size_t d1 = digits(0);
            offer(RuleInteger, d1);
            if (Peek(d1) == '.')
                offer(RuleDouble, d1 + 1 + digits(d1 + 1));
        }

        // 9 and 11: quotes.
        if (c0 == '\'') {
            offer(RuleQuote, 1);
            size_t i = 1;
            while (IsBracketChar(Peek(i)))
                ++i;
            const int sep = Peek(i);
            if (IsBlank(sep) || sep == '(' || sep == ')') {
                ++i;
                while (IsQuoteChar(Peek(i)))
                    ++i;
                size_t quotes = 0;
                while (Peek(i + quotes) == '\'')
                    ++quotes;
                if (quotes > 0)
                    offer(RuleSingleQuoted, i + quotes);
            }
        }

        if (word > 0)
            offer(RuleWord, word);

        // 12: bracketed string.
        {
            size_t i = 0;
            while (IsBracketChar(Peek(i)))
                ++i;
            if (Peek(i) == '(') {
                ++i;
                while (IsBracketChar(Peek(i)))
                    ++i;
                if (Peek(i) == ')') {
                    ++i;
                    while (IsBracketChar(Peek(i)))
                        ++i;
                    offer(RuleBracketed, i);
                }
            }
        }

        // 13 and 14: blanks and newline.
        if (IsBlank(c0)) {
            size_t i = 1;
            while (IsBlank(Peek(i)))
                ++i;
            offer(RuleBlanks, i);
        }
        if (c0 == '\n')
            offer(RuleNewline, 1);

        Accept(length);
        if (Debug())
            std::cerr << "--accepting rule at line " << static_cast<int>(rule) << " (\""
                      << std::string(Text(), length) << "\")" << std::endl;
        if (location)
            location->Columns(static_cast<int>(length));
        const char* text = Text();

        auto giveText = [&]() {
            if (value)
                value->text = new std::string(text, length);
        };

        switch (rule) {
        case RuleComment:
            ++state->m_nLineCounter;
            continue;
        case RuleBlanks:
            if (location)
                location->Step();
            continue;
        case RuleNewline:
            ++state->m_nLineCounter;
            if (location)
                location->Step();
            continue;
        case RuleZeroNumString:
        case RuleMinusZeroNumString:
            giveText();
            return token::NUMSTRING;
        case RuleInteger:
        case RuleMinusInteger:
            if (value)
                value->integer = static_cast<int>(std::strtol(text, nullptr, 10));
            return token::integer;
        case RuleDouble:
        case RuleMinusDouble:
            if (value)
                value->real = RealOfText(text, length);
            return token::double_;
        case RuleQuote:
            return token::QUOTE;
        case RuleWord:
            giveText();
            return token::string;
        case RuleSingleQuoted:
            giveText();
            return token::STRING_IN_SINGLEQUOTE;
        case RuleBracketed:
            giveText();
            return token::STRING_IN_BRACKETS;
        case RuleOther:
            return static_cast<signed char>(text[0]);
        case RuleKeyword:
            break;
        }

        // Keywords and their side effects.
        const int keyword = KeywordToken(std::string(text, length));
        switch (keyword) {
        case token::PCB:
            state->m_bPcbSeen = true;
            break;
        case token::structure:
            state->m_nStructureSeen = 1;
            state->m_nSectionMark = 1;
            PostLoading("structure");
            break;
        case token::layer:
            state->m_nSectionMark = 2;
            break;
        case token::wiring:
            if (g_bNoWiring.load())
                return token::NOT_SAVE_WIRING;
            if (g_bWiringMessagePending) {
                g_bWiringMessagePending = false;
                PostLoading("wiring");
            }
            break;
        case token::placement:
            if (g_bPlacementMessagePending) {
                g_bPlacementMessagePending = false;
                PostLoading("placement");
            }
            break;
        case token::parser: PostLoading("parser"); break;
        case token::resolution: PostLoading("resolution"); break;
        case token::library: PostLoading("library"); break;
        case token::network: PostLoading("network"); break;
        case token::time_resolution: PostLoading("time_resolution"); break;
        case token::floor_plan: PostLoading("floor_plan"); break;
        case token::part_library: PostLoading("part_library"); break;
        case token::colors: PostLoading("colors"); break;
        default: break;
        }
        return keyword;
    }
}

} // namespace DSNFile
