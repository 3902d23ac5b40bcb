// The three command-word tables of the engine's command language.
//
// Each lookup lowers the word (A..Z only) and compares it whole with the
// table's words in table order; the first equal word gives its code. There is
// no abbreviation and no prefix match.
#pragma once

#include <string>

// Value for a word that is in no row of the table.
enum {
    kNoMainCommand = 78,
    kNoSecondCommand = 50,
    kNoTestCommand = 33
};

// Main table: codes 0..77, 78 for no main command.
int CommandCodeOfWord(std::wstring word);
// Second table: codes 0..49 (no word has 5), 50 for none.
int CommandCodeOfWord2(std::wstring word);
// Test table: codes 0..32 (no word has 4 or 5), 33 for none.
int TestCommandCodeOfWord(std::wstring word);

// One word of a table with its code.
struct CCommandWord
{
    const wchar_t* pWord;
    int nCode;
};

// The words of each table in lookup order (count through the argument), for
// front ends that list the vocabulary.
const CCommandWord* MainCommandWords(int& count);
const CCommandWord* SecondCommandWords(int& count);
const CCommandWord* TestCommandWords(int& count);
