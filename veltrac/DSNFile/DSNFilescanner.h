// The design-file scanner: cuts a design file (the parenthesised DSN form)
// into the tokens of the design-file grammar.
//
// Keywords are matched in all-lower or all-upper case (mixed case is a plain
// word); numbers, words, single-quoted and bracketed strings follow the rule
// table in DSNFilescanner.cpp, the longest match winning and the earlier rule
// winning ties. The scanner counts lines in the load state, sets its pcb,
// structure and section marks, and posts the load-progress lines
// ("[structure] loading", ...).
#pragma once

#include "DSNFile/DSNFiletokens.h"
#include "FlexLexer.h"
#include "ParseDriver.h"

#include <string>

namespace DSNFile {

class Scanner : public DSNFileFlexLexer
{
public:
    explicit Scanner(std::istream* in = nullptr, std::ostream* out = nullptr);

    // The next token code; its value (int, double or a new narrow text that
    // the caller deletes) goes to *value, and the location moves on.
    int lex(CSemanticValue* value, CParseLocation* location) override;
};

// The token of a keyword text, or -1 when the text is no keyword. The wiring
// keyword gives token::wiring here whatever the no_wiring setting is.
int KeywordToken(const std::string& text);

} // namespace DSNFile
