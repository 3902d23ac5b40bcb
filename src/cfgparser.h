// Reader and writer of the line-oriented keyword files: sections headed by a
// name in square brackets, keyword entries with optional quoted values,
// comments, continuation lines and calls of other sections ("@LABEL").
//
// cCfgParser is a base class: owners derive from it and interpret the
// entries of their sections in HandleEntry. The parser works on a C stream
// that its owner opened and does not close it.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>

class cCfgParser
{
 public:
  static constexpr int MaxLevel = 98;   // deepest call depth that may call again

  cCfgParser(FILE* stream, const QString& fileName);
  cCfgParser();
  virtual ~cCfgParser();

  cCfgParser(const cCfgParser&) = delete;
  cCfgParser& operator=(const cCfgParser&) = delete;

  // Interprets one entry of the current section; the base refuses all.
  virtual bool HandleEntry(const QString& key, const QString& value, const QString& index);
  // Shows "file(line): message" unless the message is empty; in every case
  // the state becomes -1.
  virtual void ReportError(const QString& message);
  // Takes the stream and writes a section header (an empty line first
  // unless at the start of the file) and, with a type, a "Type" line. A null
  // name writes nothing.
  virtual bool WriteSection(FILE* stream, const QString& section, const QString& type = QString());

  // The next line that is neither empty nor a comment, trimmed; null at the
  // end. With expand, section calls are followed and a header at depth 0
  // ends the reading.
  QString ReadLine(bool expand);
  // Positions the stream right after the header of the section (names
  // compare case-insensitively), searching from the start of the file.
  bool GotoSection(const QString& label, bool report);
  // 1 when an entry was read; otherwise the state (0: no more entries in
  // this section, -1: an error was reported). The key is upper-cased.
  int ReadEntry(QString& key, QString& value, QString& index);
  // Reads all entries of the current section into HandleEntry. With a parent
  // the parser first takes over the parent's stream and position state.
  bool ParseEntries(cCfgParser* parent = nullptr);
  // Names of all section headers from the current position to the end.
  QStringList GetSectionNames();
  // The value of the last entry with that (upper-case) key in the section.
  QString GetEntryValue(const QString& section, const QString& key);
  // Writes key="value": inner double quotes are escaped, backslashes are not
  // doubled. Line breaks in the line are written as blanks.
  void WriteEntryLine(const QString& line);
  // key="text", also for a text marked with language tags (kept whole).
  void WriteLanguageEntries(const QString& key, const QString& text);

  FILE* Stream() const { return m_Stream; }
  const QString& FileName() const { return m_FileName; }
  int State() const { return m_State; }
  int Level() const { return m_Level; }
  unsigned LineNumber() const { return m_LineNumbers[m_Level]; }

 protected:
  FILE* m_Stream = nullptr;
  QString m_FileName;
  int m_State = 0;
  int m_Level = 0;
  long m_ReturnPositions[MaxLevel + 1] = {};
  uint16_t m_LineNumbers[MaxLevel + 2] = {};

 private:
  // Scans a quoted text starting at the quote at text[0]; appends it to
  // value and returns what follows the closing quote. On an error the error
  // is reported and ok is false.
  QString ScanQuoted(const QString& text, QString& value, bool& ok);
};

// "0", "NO", "OFF" -> 0; "1", "YES", "ON" -> 1 (any case); else -1.
int ParseYesNo(const QString& word);
// key = name + "." + N with 1 <= N <= maximum: N; else -1.
int ParseIndexedKey(const QString& key, const QString& name, int maximum);
// Up to count decimal integers separated by blanks (a part that is no
// number stores 0); always true.
bool ParseIntList(const QString& text, int* values, int count);
