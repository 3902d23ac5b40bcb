// Lock files that mark an open drawing.

#include "lockfile.h"

#include "cstools.h"
#include "folders.h"
#include "paths.h"
#include "talvorc.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char* const kContext = "files";
const char* const kTimeFormat = "dd.MM.yyyy hh:mm.ss";

QString Tr(const char* text)
{
  return TranslateInContext(kContext, text);
}

// Anything by the lock file's name counts, a dangling symbolic link too.
bool LockExists(const QString& path)
{
  struct stat st;
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QString UserName()
{
  QString user = GetEnv("USERNAME");
  if (user.isEmpty())
    user = GetEnv("USER");
  if (user.isEmpty())
  {
    if (const passwd* pw = ::getpwuid(::geteuid()))
      user = QString::fromLocal8Bit(pw->pw_name);
  }
  return user;
}

bool WriteAll(int fd, const QByteArray& data)
{
  const char* p = data.constData();
  qint64 left = data.size();
  while (left > 0)
  {
    const ssize_t n = ::write(fd, p, size_t(left));
    if (n < 0)
    {
      if (errno == EINTR)
        continue;
      return false;
    }
    p += n;
    left -= n;
  }
  return true;
}
}  // namespace

QString cLockFile::LockPathFor(const QString& drawingPath)
{
  return DirectoryOf(drawingPath, true) + QLatin1Char('.') + FileNameOf(drawingPath) + QLatin1String(".lck");
}

cLockFile::cLockFile(const QString& drawingPath) : QFile(LockPathFor(drawingPath)), m_drawingPath(drawingPath)
{
}

cLockFile::~cLockFile()
{
  if (m_holdsLock)
    RemoveOwnLockFile();
}

bool cLockFile::RemoveOwnLockFile()
{
  const QByteArray encoded = QFile::encodeName(fileName());
  struct stat st;
  m_holdsLock = 0;
  if (::lstat(encoded.constData(), &st) != 0)
    return true;
  if (static_cast<unsigned long long>(st.st_dev) != m_device || static_cast<unsigned long long>(st.st_ino) != m_inode)
    return false;
  // Inode numbers are reused at once on some file systems: the content must
  // still be ours too.
  QFile current(fileName());
  if (!current.open(QIODevice::ReadOnly) || current.read(m_written.size() + 1) != m_written)
    return false;
  current.close();
  return ::unlink(encoded.constData()) == 0;
}

bool cLockFile::Lock(int* state, QString* message)
{
  int result = lsOk;
  const bool locking = cTalvoRc::Instance().GetInt(QStringLiteral("Option.FileLocking"), 0, true) != 0;
  const QString lockPath = fileName();
  if (!locking)
  {
    if (m_holdsLock)
      RemoveOwnLockFile();
    m_holdsLock = 0;
    m_evaluated = 0;
    if (LockExists(lockPath))
    {
      m_evaluated = 1;
      result = lsLocked;
    }
  }
  else
  {
    const QFileInfo drawing(m_drawingPath);
    const bool folderExists = QFileInfo(drawing.absolutePath()).isDir();
    const bool readOnlyDrawing = drawing.exists() && !IsWritablePath(m_drawingPath);
    if (folderExists && !readOnlyDrawing && !m_holdsLock)
    {
      if (LockExists(lockPath))
      {
        result = lsLocked;
      }
      else
      {
        // Created in one step: when two processes race, one of them finds
        // the other's file.
        const QByteArray encoded = QFile::encodeName(lockPath);
        const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0)
        {
          const QString content = UserName() + QLatin1Char('\n') + QSysInfo::machineHostName() + QLatin1Char('\n') +
                                  QDateTime::currentDateTime().toString(QLatin1String(kTimeFormat)) +
                                  QLatin1Char('\n');
          struct stat st;
          m_written = content.toLocal8Bit();
          const bool written = WriteAll(fd, m_written) && ::fstat(fd, &st) == 0;
          const int saved = errno;
          ::close(fd);
          if (written)
          {
            m_device = static_cast<unsigned long long>(st.st_dev);
            m_inode = static_cast<unsigned long long>(st.st_ino);
            m_holdsLock = 1;
          }
          else
          {
            ::unlink(encoded.constData());
            m_platformError = QString::fromLocal8Bit(::strerror(saved));
            result = lsFailed;
          }
        }
        else if (errno == EEXIST)
        {
          result = lsLocked;
        }
        else
        {
          m_platformError = QString::fromLocal8Bit(::strerror(errno));
          const QByteArray folder = QFile::encodeName(drawing.absolutePath());
          result = ::access(folder.constData(), W_OK | X_OK) == 0 ? lsFailed : lsNoPermission;
        }
      }
      m_evaluated = 1;
    }
  }
  m_state = result;
  if (state)
    *state = result;
  if (message)
    *message += StateText(result);
  return result == lsOk;
}

bool cLockFile::IsLockedByOther(QString* message)
{
  if (m_holdsLock || !LockExists(fileName()))
    return false;
  const QFileInfo drawing(m_drawingPath);
  if (drawing.exists() && !IsWritablePath(m_drawingPath))
    return false;
  if (message)
    *message += StateText(lsLocked);
  return true;
}

bool cLockFile::Unlock(QString* message)
{
  m_evaluated = 0;
  const QString lockPath = fileName();
  if (m_holdsLock || !LockExists(lockPath))
    return true;
  if (::unlink(QFile::encodeName(lockPath).constData()) == 0)
    return true;
  if (message)
    *message += lockPath + QLatin1String(": ") + QString::fromLocal8Bit(::strerror(errno));
  return false;
}

QString cLockFile::StateText(int state)
{
  switch (state)
  {
    case lsLocked:
    {
      QString user, host, time;
      const QString head = Tr("'%1' is locked").arg(m_drawingPath);
      if (ReadInfo(&user, &host, &time))
        return head + Tr(" on host '%1' from owner '%2' at %3.\n").arg(host, user, time);
      return head + QLatin1String(". ") + Tr("No details available.\n");
    }
    case lsNoPermission:
      return QLatin1String("<center>") +
             Tr("No permission to create lock for '%1'.").arg(m_drawingPath.toHtmlEscaped()) +
             QLatin1String("</center>");
    case lsFailed:
      return QLatin1String("<center>") +
             Tr("Locking of '%1' failed.<br>%2").arg(m_drawingPath.toHtmlEscaped(), m_platformError.toHtmlEscaped()) +
             QLatin1String("</center>");
    default:
      return QString();
  }
}

bool cLockFile::ReadInfo(QString* user, QString* host, QString* time)
{
  QString fields[3];
  if (isOpen())
    close();
  if (!open(QIODevice::ReadOnly | QIODevice::Text))
    return false;
  for (QString& field : fields)
  {
    QString line = QString::fromLocal8Bit(readLine(4096));
    if (line.endsWith(QLatin1Char('\n')))
      line.chop(1);
    field = line;
  }
  close();
  const QFileInfo info(fileName());
  if (fields[0].isEmpty())
    fields[0] = info.owner();
  if (fields[2].isEmpty() && info.lastModified().isValid())
    fields[2] = info.lastModified().toString(QLatin1String(kTimeFormat));
  if (fields[0].isEmpty() && fields[1].isEmpty() && fields[2].isEmpty())
    return false;
  for (QString& field : fields)
  {
    if (field.isEmpty())
      field = Tr("unknown");
  }
  if (user)
    *user = fields[0];
  if (host)
    *host = fields[1];
  if (time)
    *time = fields[2];
  return true;
}
