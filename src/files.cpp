// File wrapper over C streams, mode letters, anonymous temporary files and
// the tolerant UTF-8 line reader.

#include "files.h"

#include "backup.h"
#include "cstools.h"
#include "folders.h"
#include "messages.h"
#include "paths.h"
#include "texthelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QTextCodec>
#include <QThread>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
const char* const kContext = "files";

QString Tr(const char* text)
{
  return TranslateInContext(kContext, text);
}

QString Native(const QString& path)
{
  return QDir::toNativeSeparators(path);
}

// ---------------------------------------------------------------- mode letters

struct tOpenMode
{
  std::string standard;  // what the C library sees
  bool read = false;
  bool write = false;
  bool create = false;
  bool truncate = false;
  bool append = false;
  bool retry = false;     // F
  char share = 0;         // 'O' exclusive, 'W' deny writers, 0 none
};

tOpenMode ParseMode(const char* mode)
{
  tOpenMode m;
  const char* p = mode ? mode : "";
  if (*p == 'r' || *p == 'w' || *p == 'a')
  {
    m.standard += *p;
    switch (*p)
    {
      case 'r': m.read = true; break;
      case 'w': m.write = m.create = m.truncate = true; break;
      default: m.write = m.create = m.append = true; break;
    }
    ++p;
  }
  else
  {
    m.standard += 'r';
    m.read = true;
  }
  if (*p == '+')
  {
    m.standard += '+';
    m.read = m.write = true;
    ++p;
  }
  if (*p == 'b' || *p == 't')
  {
    if (*p == 'b')
      m.standard += 'b';
    ++p;
  }
  for (; *p; ++p)
  {
    if (*p == 'F')
      m.retry = true;
    else if (*p == 'O' || *p == 'W')
      m.share = *p;
  }
  return m;
}

// Sharing letters become advisory locks on the open file: O takes an
// exclusive lock; W takes a shared lock for a reader and an exclusive one for
// an opener that writes (a writer already excludes other writers).
FILE* OpenShared(const QString& path, const tOpenMode& m)
{
  int flags = O_CLOEXEC;
  if (m.read && m.write)
    flags |= O_RDWR;
  else if (m.write)
    flags |= O_WRONLY;
  else
    flags |= O_RDONLY;
  if (m.create)
    flags |= O_CREAT;
  if (m.append)
    flags |= O_APPEND;
  // Truncation waits until the lock is held.
  const int fd = ::open(QFile::encodeName(path).constData(), flags, 0666);
  if (fd < 0)
    return nullptr;
  const int lockKind = (m.share == 'O' || m.write) ? LOCK_EX : LOCK_SH;
  if (::flock(fd, lockKind | LOCK_NB) != 0 || (m.truncate && ::ftruncate(fd, 0) != 0))
  {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return nullptr;
  }
  FILE* stream = ::fdopen(fd, m.standard.c_str());
  if (!stream)
  {
    const int saved = errno;
    ::close(fd);
    errno = saved;
  }
  return stream;
}

FILE* OpenOnce(const QString& path, const tOpenMode& m)
{
  if (m.share)
    return OpenShared(path, m);
  const std::string mode = m.standard + "e";
  return ::fopen(QFile::encodeName(path).constData(), mode.c_str());
}

// ---------------------------------------------------------------- temporary files

struct tTempEntry
{
  FILE* stream = nullptr;  // null marks a free entry
  QString path;
  bool unlinked = false;   // removed from disk right after opening
};

QMutex s_registryMutex;
std::vector<tTempEntry>& Entries()
{
  static std::vector<tTempEntry> entries;
  return entries;
}

unsigned s_tempCounter = 0;
bool s_tempPathReported = false;

// Bound of the name search when every counter value names an existing file.
const int kMaxSkippedNames = 4096;
}  // namespace

// ---------------------------------------------------------------- registry

TempFileRegistry::TempFileRegistry()
{
  // The entry table must outlive the registry's clean-up at program end.
  Entries();
}

TempFileRegistry& TempFileRegistry::Instance()
{
  static TempFileRegistry registry;
  return registry;
}

namespace
{
// Created before the program's entry, destroyed at its end.
TempFileRegistry& s_registryAtStart = TempFileRegistry::Instance();
}  // namespace

void TempFileRegistry::Add(FILE* stream, const QString& path)
{
  if (!stream)
    return;
  QMutexLocker lock(&s_registryMutex);
  auto& entries = Entries();
  for (tTempEntry& e : entries)
  {
    if (!e.stream)
    {
      e.stream = stream;
      e.path = path;
      e.unlinked = false;
      return;
    }
  }
  entries.push_back(tTempEntry{stream, path, false});
}

namespace
{
void MarkUnlinked(FILE* stream)
{
  QMutexLocker lock(&s_registryMutex);
  for (tTempEntry& e : Entries())
  {
    if (e.stream == stream)
      e.unlinked = true;
  }
}
}  // namespace

namespace
{
// Takes a stream's entry out of the registry (before the stream is closed, so
// that a new stream at the same address cannot be mistaken for it).
tTempEntry TakeEntry(FILE* stream)
{
  tTempEntry taken;
  if (!stream)
    return taken;
  QMutexLocker lock(&s_registryMutex);
  for (tTempEntry& e : Entries())
  {
    if (e.stream == stream)
    {
      taken = e;
      e = tTempEntry();
      break;
    }
  }
  return taken;
}

// A name already removed right after opening may belong to another file by
// now; only a file that is still ours is deleted.
void DeleteTakenFile(const tTempEntry& entry)
{
  if (entry.stream && !entry.unlinked && !entry.path.isEmpty())
    ::unlink(QFile::encodeName(entry.path).constData());
}
}  // namespace

void TempFileRegistry::Release(FILE* stream)
{
  DeleteTakenFile(TakeEntry(stream));
}

QString TempFileRegistry::FindName(FILE* stream) const
{
  QMutexLocker lock(&s_registryMutex);
  for (const tTempEntry& e : Entries())
  {
    if (stream && e.stream == stream)
      return e.path;
  }
  return QString();
}

bool TempFileRegistry::Contains(const QString& path) const
{
  QMutexLocker lock(&s_registryMutex);
  for (const tTempEntry& e : Entries())
  {
    if (e.stream && e.path.compare(path, Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}

TempFileRegistry::~TempFileRegistry()
{
  QMutexLocker lock(&s_registryMutex);
  for (tTempEntry& e : Entries())
  {
    if (e.stream && !e.unlinked && !e.path.isEmpty())
      ::unlink(QFile::encodeName(e.path).constData());
    e = tTempEntry();
  }
}

// ---------------------------------------------------------------- opening

FILE* OpenCFileWithRetry(const QString& name, const char* mode)
{
  const tOpenMode m = ParseMode(mode);
  for (;;)
  {
    FILE* stream = OpenOnce(name, m);
    if (stream || !m.retry)
      return stream;
    const int saved = errno;
    if (!ClearStatus())
    {
      errno = saved;
      return nullptr;
    }
    const int answer = ShowMessage(MSG_ERROR | MSG_YES | MSG_NO,
                                   Tr("Can't open %1\n\nRetry?").arg(Native(name)));
    if (answer != MSG_YES)
    {
      errno = saved;
      return nullptr;
    }
    QThread::sleep(2);
  }
}

namespace
{
FILE* OpenAnonymousTempFile()
{
  // Make sure the registry outlives every temporary file.
  TempFileRegistry& registry = TempFileRegistry::Instance();

  QString folder = GetEnv("TMP");
  if (folder.isEmpty())
    folder = GetEnv("TEMP");
  if (folder.isEmpty())
    folder = GetEnv("TMPDIR");
  if (folder.isEmpty())
    folder = QStringLiteral("/tmp");
  if (!IsPathSeparator(folder.at(folder.size() - 1)))
    folder += QDir::separator();

  QString check = folder;
  if (check.size() > 3)
    check.chop(1);
  const QByteArray encodedCheck = QFile::encodeName(check);
  struct stat st;
  if (::stat(encodedCheck.constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      ::access(encodedCheck.constData(), R_OK | W_OK | X_OK) != 0)
  {
    bool report = false;
    {
      QMutexLocker lock(&s_registryMutex);
      report = !s_tempPathReported;
      s_tempPathReported = true;
    }
    if (report)
      ShowError(Tr("Can't access TMP-path \"%1\"").arg(Native(check)));
    folder.clear();
  }

  const unsigned pid = unsigned(::getpid());
  QString name;
  int failures = 0;
  int skipped = 0;
  while (failures < 11)
  {
    unsigned counter;
    {
      QMutexLocker lock(&s_registryMutex);
      counter = s_tempCounter;
      s_tempCounter = (s_tempCounter + 1) & 0xFFF;
    }
    name = folder + QString::asprintf("e%04X%03X.tmp", pid, counter);
    if (registry.Contains(name) && ++skipped < kMaxSkippedNames)
      continue;
    const QByteArray encoded = QFile::encodeName(name);
    const int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
    {
      if (errno == EEXIST && ++skipped < kMaxSkippedNames)
        continue;
      ++failures;
      continue;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
      ::close(fd);
      ::unlink(encoded.constData());
      ++failures;
      continue;
    }
    FILE* stream = ::fdopen(fd, "w+b");
    if (!stream)
    {
      ::close(fd);
      ::unlink(encoded.constData());
      ++failures;
      continue;
    }
    registry.Add(stream, name);
    // The open file stays usable; its name is gone at once.
    if (::unlink(encoded.constData()) == 0)
      MarkUnlinked(stream);
    return stream;
  }
  ShowError(Tr("Can't open '%1'").arg(Native(name)));
  return nullptr;
}
}  // namespace

FILE* OpenCFile(const QString& name, const char* mode)
{
  if (name.isEmpty())
    return OpenAnonymousTempFile();
  FILE* stream = OpenCFileWithRetry(name, mode);
  if (!stream)
  {
    const int saved = errno;
    ShowError(Tr("Can't open '%1'\n\n%2").arg(Native(name), QString::fromLocal8Bit(::strerror(saved))));
    errno = saved;
  }
  return stream;
}

int CloseCFile(FILE* stream)
{
  if (!stream)
    return EOF;
  const tTempEntry entry = TakeEntry(stream);
  const int result = ::fclose(stream);
  DeleteTakenFile(entry);
  return result;
}

// ---------------------------------------------------------------- cFile

namespace
{
QString SafeWritePath(const QString& target)
{
  return ReplaceExtension(target, QStringLiteral(".~~~"));
}

// Opens the ".~~~" sibling: never through a symbolic link, created fresh,
// with the target's permissions when it exists.
FILE* OpenSafeWriteFile(const QString& path, const QString& target, const char* mode)
{
  const QByteArray encoded = QFile::encodeName(path);
  struct stat st;
  if (::lstat(encoded.constData(), &st) == 0)
  {
    // A leftover of an interrupted write (or anything else by that name).
    if (S_ISDIR(st.st_mode) || ::unlink(encoded.constData()) != 0)
      return nullptr;
  }
  mode_t permissions = 0666;
  bool keep = false;
  if (::stat(QFile::encodeName(target).constData(), &st) == 0)
  {
    permissions = st.st_mode & 07777;
    keep = true;
  }
  const tOpenMode m = ParseMode(mode);
  int flags = O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | (m.read ? O_RDWR : O_WRONLY);
  const int fd = ::open(encoded.constData(), flags, keep ? 0600 : permissions);
  if (fd < 0)
    return nullptr;
  if (keep)
    ::fchmod(fd, permissions);
  if (m.share && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
  {
    const int saved = errno;
    ::close(fd);
    ::unlink(encoded.constData());
    errno = saved;
    return nullptr;
  }
  FILE* stream = ::fdopen(fd, m.standard.c_str());
  if (!stream)
  {
    const int saved = errno;
    ::close(fd);
    ::unlink(encoded.constData());
    errno = saved;
  }
  return stream;
}

bool SyncFolderOf(const QString& path)
{
  QString folder = QFileInfo(path).absolutePath();
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}
}  // namespace

cFile::cFile(const QString& name, const char* mode)
{
  if (!name.isEmpty())
  {
    bool written = false;
    for (const char* p = mode ? mode : ""; *p; ++p)
    {
      if (*p == 'w')
        written = true;
      else if (*p == 'S' && written)
        m_safe = 1;
      else if (*p == 'B' && written)
        m_safe = m_backup = 1;
    }
    if (written)
    {
      if (QFileInfo::exists(name) && !IsWritablePath(name))
      {
        ShowError(Tr("Can't write '%1' (access denied)").arg(Native(name)));
        m_name = name;
        m_error = feWrite;
        return;
      }
    }
  }
  m_name = name;
  if (m_safe)
  {
    const QString path = SafeWritePath(name);
    m_stream = OpenSafeWriteFile(path, name, mode);
    if (!m_stream)
    {
      const int saved = errno;
      ShowError(Tr("Can't open '%1'\n\n%2").arg(Native(path), QString::fromLocal8Bit(::strerror(saved))));
    }
  }
  else
  {
    m_stream = OpenCFile(name, mode);
  }
  if (!m_stream)
    m_error = feGeneral;
}

cFile::~cFile()
{
  Close();
}

void cFile::SetError(int code)
{
  if (m_error == feNone)
    m_error = code;
}

bool cFile::Read(void* buffer, size_t itemSize, size_t itemCount)
{
  if (itemSize == 0)
    return true;
  if (m_stream && ::fread(buffer, itemSize, itemCount, m_stream) == itemCount)
    return true;
  m_error = feRead;
  return false;
}

bool cFile::Write(const void* data, size_t itemSize, size_t itemCount)
{
  if (itemSize == 0)
    return true;
  if (m_stream && ::fwrite(data, itemSize, itemCount, m_stream) == itemCount)
    return true;
  m_error = feWrite;
  return false;
}

QString cFile::ReadAll()
{
  if (!m_stream)
    return QString();
  QByteArray bytes;
  char buffer[65536];
  size_t n;
  while ((n = ::fread(buffer, 1, sizeof buffer, m_stream)) > 0)
    bytes.append(buffer, int(n));
  QTextCodec* codec = QTextCodec::codecForLocale();
  return codec ? codec->toUnicode(bytes) : QString::fromUtf8(bytes);
}

bool cFile::WriteText(const QString& text)
{
  if (!m_stream)
    return false;
  QTextCodec* codec = QTextCodec::codecForLocale();
  const QByteArray bytes = codec ? codec->fromUnicode(text) : text.toUtf8();
  return Write(bytes.constData(), 1, size_t(bytes.size()));
}

int cFile::Close()
{
  if (!m_stream)
    return m_error;

  if (m_error == feNone && ::ferror(m_stream))
    m_error = feGeneral;
  // A safe write must be on disk before it replaces the target.
  if (m_safe && !m_name.isEmpty() && m_error == feNone)
  {
    if (::fflush(m_stream) != 0)
      m_error = feGeneral;
    else if (::fsync(::fileno(m_stream)) != 0)
      m_error = feClose;
  }
  const tTempEntry entry = TakeEntry(m_stream);
  if (::fclose(m_stream) != 0)
    m_error = feClose;
  m_stream = nullptr;

  if (m_error == feNoMemory)
  {
    ShowError(Tr("Out of memory!"));
  }
  else if (m_error != feNone)
  {
    const QString fileName = m_name.isEmpty() ? entry.path : m_name;
    const QString onFile = fileName.isEmpty() ? QString() : Tr(" on file '%1'").arg(Native(fileName));
    const char* message = "I/O error%1";
    switch (m_error)
    {
      case feRead: message = "Read error%1"; break;
      case feWrite: message = "Write error%1 (disk full?)"; break;
      case feSeek: message = "Seek error%1"; break;
      case feClose: message = "Close error%1"; break;
      default: break;
    }
    ShowError(Tr(message).arg(onFile));
  }

  DeleteTakenFile(entry);

  if (!m_name.isEmpty() && m_safe)
  {
    const QString temp = SafeWritePath(m_name);
    const QByteArray encodedTemp = QFile::encodeName(temp);
    if (m_error != feNone)
    {
      ::unlink(encodedTemp.constData());
    }
    else if (m_backup && !BackupBeforeOverwrite(m_name))
    {
      m_error = feGeneral;
      ::unlink(encodedTemp.constData());
    }
    else
    {
      SyncFolderOf(temp);
      if (!MoveFileReplacing(temp, m_name))
      {
        const int saved = errno;
        ShowError(Tr("Can't rename '%1' to '%2'").arg(Native(temp), Native(m_name)) +
                  QStringLiteral("\nError code: %1").arg(saved));
        m_error = feGeneral;
        ::unlink(encodedTemp.constData());
      }
      else
      {
        SyncFolderOf(m_name);
      }
    }
  }
  return m_error;
}

// ---------------------------------------------------------------- lines, sizes, times

QString ReadLineUtf8(FILE* stream)
{
  if (!stream)
    return QString();
  Utf8ByteDecoder decoder;
  QString line = QStringLiteral("");
  bool any = false;
  int c;
  while ((c = ::getc(stream)) != EOF)
  {
    any = true;
    if (c == '\n')
      break;
    if (c == '\r')
      continue;
    line += decoder.Feed(static_cast<unsigned char>(c));
  }
  line += decoder.Flush();
  if (c == EOF && (!any || ::ferror(stream)))
    return QString();
  return line;
}

bool MoveFileReplacing(const QString& from, const QString& to)
{
  return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

namespace
{
int ClampSize(long long size)
{
  return size > INT_MAX ? INT_MAX : int(size);
}
}  // namespace

int StreamSize(FILE* stream)
{
  struct stat st;
  if (!stream || ::fstat(::fileno(stream), &st) != 0)
    return -1;
  return ClampSize(st.st_size);
}

int FileSizeOf(const QString& path)
{
  struct stat st;
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
    return -1;
  return ClampSize(st.st_size);
}

unsigned FileModificationTime(const QString& path)
{
  struct stat st;
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
    return 0;
  return unsigned(st.st_mtime);
}
