// Small text functions: plain headlines from rich-text descriptions, natural
// ordering of names with numbers, keyword tables, script quoting, numbered
// copies of names and a byte decoder for UTF-8 text that may hold Latin-1.
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

// Key under which names with numbers sort by value: every run of fewer than
// 10 digits is left-padded with zeros to 10 digits; when the text held digits
// the key ends with the character 1 and one letter per run ('A' for a run of
// one digit, 'B' for two, ...), so "R1" sorts before "R01".
QString NaturalSortKey(const QString& text);

// Case-sensitive comparison of the natural keys (<0, 0, >0).
int CompareNatural(const QString& a, const QString& b);

// The list ordered by natural key (equal strings stay together).
QStringList SortStringsNaturally(const QStringList& list);
void SortStringsNaturally(QStringList* list);

// Removes every tag ("<" ... ">").
QString StripHtmlTags(const QString& text);

// Decodes the few named entities that descriptions use (umlauts, sharp s,
// &nbsp; &lt; &gt; &copy; &deg; &micro; &plusmn; &quot;, &amp; last).
QString DecodeHtmlEntities(const QString& text);

// The first line that is not empty once tags are stripped, entities decoded
// and blanks trimmed; empty when there is none.
QString DescriptionHeadline(const QString& text);

// "<", ">", "&" and double quotes written as entities.
QString HtmlEscape(const QString& text);

// 'text' with every inner single quote doubled, and back.
QString QuoteForScript(const QString& text);
QString UnquoteScriptText(const QString& text);

// "GND@2" -> "GND@3", "GND" -> "GND@1".
QString NextAtSuffixName(const QString& name);

// The trailing decimal number (none counts as 0) plus amount, written without
// leading zeros: ("C007", 1) -> "C8".
QString AddToTrailingNumber(const QString& name, int amount);

// Entries joined by ", "; from position count on a single "..." ends the text.
QString JoinWithEllipsis(const QStringList& list, int count);

// Keyword tables are arrays of C strings ended by a null entry.
// Index of the first entry that begins with the word (any case), -1 if none.
int FindKeywordIndex(const char* const* table, const QString& word);
int FindKeywordIndex(const char* const* table, const char* word);
// Index of the first entry equal to the word (any case), -1 if none.
int FindKeywordExactIndex(const char* const* table, const QString& word);
int FindKeywordExactIndex(const char* const* table, const char* word);

// Only a-z upper-cased.
QString ToUpperAscii(const QString& text);

// The number in the C locale, else in the user's locale.
double ToDoubleAnyLocale(const QString& text, bool* ok = nullptr);

// Copies at most size - 1 bytes and always terminates; returns destination.
char* StrCopyBounded(char* destination, const char* source, size_t size);

// Decodes a byte stream that is UTF-8 but may contain Latin-1: a byte that
// cannot belong to a well-formed UTF-8 sequence stands for its Latin-1
// character.
class Utf8ByteDecoder
{
public:
  // The characters completed by this byte (possibly none).
  QString Feed(unsigned char byte);
  // Pending bytes as Latin-1 characters; clears the state.
  QString Flush();
  bool HasPending() const { return m_Count > 0; }

private:
  QString PendingAsLatin1();

  unsigned char m_Bytes[5] = {0, 0, 0, 0, 0};
  int m_Count = 0;     // bytes stored
  int m_Expected = 0;  // continuation bytes still expected
};

// The bytes decoded through a fresh decoder, flushed at the end.
QString DecodeUtf8Bytes(const char* bytes);
QString DecodeUtf8Bytes(const QByteArray& bytes);

// A text whose characters hold the bytes of UTF-8 text, decoded the same way.
QString DecodeUtf8InLatin1(const QString& text);
