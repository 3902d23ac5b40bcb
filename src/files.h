// File wrapper over C streams: scoped opening and closing with one error
// report per file, safe writing through a ".~~~" sibling that replaces the
// target only when everything succeeded, optional numbered backups, mode
// letters for sharing and retry, anonymous temporary files, a tolerant UTF-8
// line reader and small size/time queries.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdio>

// Error codes of cFile.
enum eFileError
{
  feNone = 0,
  feGeneral = 1,   // open failed, stream error, backup refused, rename failed
  feRead = 2,      // fewer items read than asked
  feWrite = 3,     // fewer items written than asked, or target write-protected
  feSeek = 4,      // recorded by owners
  feClose = 5,     // closing the stream failed
  feNoMemory = 6   // recorded by owners
};

class cFile
{
public:
  // Mode: "r", "w" or "a", optional "+", optional "b" or "t", then any of
  // F (ask to retry), O (exclusive), W (deny writers), S (safe write, after a
  // w), B (safe write with backup, after a w). An empty name opens an
  // anonymous temporary file.
  cFile(const QString& name, const char* mode);
  virtual ~cFile();
  cFile(const cFile&) = delete;
  cFile& operator=(const cFile&) = delete;

  // Reports, commits or discards the safe-write file and releases the
  // stream. Returns the error code; closing again returns it again.
  int Close();

  bool Read(void* buffer, size_t itemSize, size_t itemCount);
  bool Write(const void* data, size_t itemSize, size_t itemCount);
  // Records the code unless an error is already recorded.
  void SetError(int code);
  int GetError() const { return m_error; }

  QString ReadAll();
  bool WriteText(const QString& text);

  FILE* Stream() const { return m_stream; }
  operator FILE*() const { return m_stream; }
  bool IsOpen() const { return m_stream != nullptr; }
  const QString& Name() const { return m_name; }
  bool IsSafe() const { return m_safe != 0; }
  bool IsBackup() const { return m_backup != 0; }

private:
  QString m_name;
  int m_error = 0;
  unsigned char m_safe = 0;
  unsigned char m_backup = 0;
  FILE* m_stream = nullptr;
};

// Opens a stream (mode letters as for cFile, without S/B) and reports a
// failure. An empty name creates an anonymous temporary file that vanishes
// when closed or when the program ends.
FILE* OpenCFile(const QString& name, const char* mode);
// The mode translation and the retry question only.
FILE* OpenCFileWithRetry(const QString& name, const char* mode);
// Closes the stream and releases its temporary-file entry.
int CloseCFile(FILE* stream);

// One line, carriage returns dropped, UTF-8 with Latin-1 fallback; a null text
// at the end of the file.
QString ReadLineUtf8(FILE* stream);

// Renames a file, replacing an existing target in one step; false on failure
// with errno left for the caller.
bool MoveFileReplacing(const QString& from, const QString& to);
int StreamSize(FILE* stream);
int FileSizeOf(const QString& path);
unsigned FileModificationTime(const QString& path);

// The process-wide table of anonymous temporary files.
class TempFileRegistry
{
public:
  static TempFileRegistry& Instance();
  void Add(FILE* stream, const QString& path);
  void Release(FILE* stream);
  // The stored path, or an empty text when the stream is not registered.
  QString FindName(FILE* stream) const;
  bool Contains(const QString& path) const;
  ~TempFileRegistry();

private:
  TempFileRegistry();
};
