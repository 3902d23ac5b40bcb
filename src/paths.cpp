// Paths, file names and the program's private temporary folder.

#include "paths.h"

#include "cstools.h"
#include "directories.h"
#include "folders.h"
#include "messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace
{
const char* const kContext = "files";

QString s_programDir;
QString s_programName;
QString s_homeDir;
QString s_tempFolder;

QString ExecutablePath()
{
  if (QCoreApplication::instance())
    return QCoreApplication::applicationFilePath();
  QFileInfo self(QStringLiteral("/proc/self/exe"));
  return self.canonicalFilePath();
}

int LastSeparatorIndex(const QString& path)
{
  return qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

bool IsRootFolder(const QString& path)
{
  QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  return (canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical) == QLatin1String("/");
}

bool IsWritableFolder(const QString& path)
{
  QFileInfo info(path);
  return info.isDir() && ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
}

// mkdir for each missing folder of a path below the temporary folder, with
// owner-only permissions.
bool MakePrivateFolder(const QString& path)
{
  if (QFileInfo(path).isDir())
    return true;
  const QString parent = DirectoryOf(path, false);
  if (!parent.isEmpty() && parent != path && !QFileInfo(parent).isDir() && !MakePrivateFolder(parent))
    return false;
  return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || (errno == EEXIST && QFileInfo(path).isDir());
}
}  // namespace

void SetPathVariables(const QString& programDir, const QString& programName, const QString& homeDir)
{
  s_programDir = programDir;
  s_programName = programName;
  s_homeDir = homeDir;
}

QString ProgramDirForPaths()
{
  if (!s_programDir.isEmpty())
    return s_programDir;
  const QString exe = ExecutablePath();
  const QString canonical = QFileInfo(exe).canonicalFilePath();
  return QFileInfo(canonical.isEmpty() ? exe : canonical).absolutePath();
}

QString ProgramNameForPaths()
{
  if (!s_programName.isEmpty())
    return s_programName;
  return QFileInfo(ExecutablePath()).completeBaseName();
}

QString HomeDirForPaths()
{
  if (!s_homeDir.isEmpty())
    return s_homeDir;
  const QString home = GetUserHomeDir(ProgramDirForPaths());
  const QString canonical = QFileInfo(home).canonicalFilePath();
  return canonical.isEmpty() ? home : canonical;
}

QString ExpandPath(const QString& path)
{
  QString p = path.trimmed();
  if (p.contains(QLatin1String("$HOME")))
    p.replace(QLatin1String("$HOME"), HomeDirForPaths());
  if (p.contains(QLatin1String("$TALVODIR")))
    p.replace(QLatin1String("$TALVODIR"), ProgramDirForPaths());
  return QDir::cleanPath(QDir::current().absoluteFilePath(p));
}

QString ExpandPathList(const QString& list)
{
  QStringList out;
  for (const QString& entry : list.split(QLatin1Char(';')))
  {
    if (!entry.trimmed().isEmpty())
      out << ExpandPath(entry);
  }
  return out.join(QLatin1Char(';'));
}

bool IsPathSeparator(QChar c)
{
  return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

bool IsExplicitPath(const QString& path)
{
  if (path.isEmpty() || path == QLatin1String("."))
    return false;
  if (IsPathSeparator(path.at(0)))
    return true;
  if (path.size() >= 2 && path.at(1) == QLatin1Char(':'))
    return true;
  if (path.size() >= 2 && path.at(0) == QLatin1Char('.') && IsPathSeparator(path.at(1)))
    return true;
  if (path.size() >= 3 && path.startsWith(QLatin1String("..")) && IsPathSeparator(path.at(2)))
    return true;
  return false;
}

QString MakeFullPath(const QString& name, const QString& folderList, bool force)
{
  if (!force && IsExplicitPath(name))
    return name;
  QString folder;
  for (const QString& entry : folderList.split(QLatin1Char(';')))
  {
    if (!entry.isEmpty())
    {
      folder = entry;
      break;
    }
  }
  if (folder.isEmpty())
    folder = QDir::currentPath();
  QString joined = folder;
  const bool bareDrive = folder.size() == 2 && folder.at(1) == QLatin1Char(':');
  if (!bareDrive && !IsPathSeparator(folder.at(folder.size() - 1)))
    joined += QDir::separator();
  joined += name;
  return ExpandPath(joined);
}

bool PathListContains(const QString& list, const QString& folder, bool expand)
{
  const QString wanted = expand ? ExpandPath(folder) : folder;
  for (const QString& entry : list.split(QLatin1Char(';')))
  {
    if (expand && entry.trimmed().isEmpty())
      continue;
    if (ComparePaths(expand ? ExpandPath(entry) : entry, wanted) == 0)
      return true;
  }
  return false;
}

QString FileNameOf(const QString& path)
{
  return path.mid(LastSeparatorIndex(path) + 1);
}

QString FileExtensionOf(const QString& path)
{
  const QString name = FileNameOf(path);
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot);
}

QString StripExtension(const QString& path)
{
  return path.left(path.size() - FileExtensionOf(path).size());
}

QString ReplaceExtension(const QString& path, const QString& extension)
{
  const QString stripped = StripExtension(path);
  return stripped.isEmpty() ? path + extension : stripped + extension;
}

QString AddExtensionIfMissing(const QString& path, const QString& extension)
{
  if (FileExtensionOf(path).compare(extension, Qt::CaseInsensitive) == 0)
    return path;
  return path + extension;
}

QString DirectoryOf(const QString& path, bool keepSeparator)
{
  const int sep = LastSeparatorIndex(path);
  if (sep < 0)
    return QString();
  QString folder = path.left(sep + 1);
  if (!keepSeparator && folder.size() > 3)
    folder.chop(1);
  return folder;
}

int ComparePaths(const QString& a, const QString& b)
{
  auto normal = [](const QString& p) {
    QString s = p.toLower();
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::toNativeSeparators(s);
  };
  return normal(a).compare(normal(b));
}

bool SameFilePath(const QString& a, const QString& b)
{
#ifdef Q_OS_WIN
  return QDir::fromNativeSeparators(a).compare(QDir::fromNativeSeparators(b), Qt::CaseInsensitive) == 0;
#else
  // A backslash is an ordinary character of a name here, and "A" and "a"
  // are two files.
  return a == b;
#endif
}

QString PathRelativeTo(const QString& path, const QString& folder)
{
  const QString cleanPath = QDir::cleanPath(path);
  const QString prefix = QDir::cleanPath(folder) + QLatin1Char('/');
  if (cleanPath.startsWith(prefix, Qt::CaseInsensitive))
    return cleanPath.mid(prefix.size());
  return cleanPath;
}

QString JoinPath(const QString& folder, const QString& name)
{
  return QStringLiteral("%1/%2").arg(folder, name);
}

QString ResolveSymLink(const QString& path)
{
  const QByteArray encoded = QFile::encodeName(path);
  struct stat st;
  if (encoded.isEmpty() || ::lstat(encoded.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
    return path;
  QByteArray buffer(4096, '\0');
  const ssize_t n = ::readlink(encoded.constData(), buffer.data(), size_t(buffer.size()));
  if (n <= 0 || n >= buffer.size())
    return path;
  const QString target = QFile::decodeName(buffer.left(int(n)));
  if (QFileInfo(target).isRelative())
    return QDir::cleanPath(QFileInfo(path).absolutePath() + QLatin1Char('/') + target);
  return target;
}

QString DeriveFileName(const QString& sourcePath, const QString& pattern)
{
  if (pattern.isEmpty())
    return QString();
  const QString name = FileNameOf(pattern);
  const QString extension = name.startsWith(QLatin1Char('.')) ? name : FileExtensionOf(name);
  const QString base = (name == extension) ? FileNameOf(sourcePath) : name;
  const QString folder = (name == pattern) ? DirectoryOf(sourcePath, false) : DirectoryOf(pattern, false);
  return ReplaceExtension(MakeFullPath(base, folder, false), extension);
}

bool IsUsablePath(const QString& path)
{
  return !path.isEmpty() && !path.endsWith(QLatin1Char(':')) && path.size() < 260;
}

bool HasWildcards(const QString& text)
{
  return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
}

QString SanitizeFileName(const QString& text, QChar replacement)
{
  static const QString bad = QStringLiteral("<>:\"/\\|?*");
  QString out = text;
  for (QChar& c : out)
  {
    if (c.isNull() || bad.contains(c))
      c = replacement;
  }
  return out;
}

QString SpaceBeforeDots(const QString& text)
{
  QString out = text;
  out.replace(QLatin1Char('.'), QLatin1String(" ."));
  return out;
}

bool ContainsDottedName(const QString& name, const QString& text)
{
  if (name.isEmpty())
    return false;
  return (text + QLatin1Char('.')).contains(name + QLatin1Char('.'), Qt::CaseInsensitive);
}

QString UrnToFileName(const QString& urn)
{
  QString out = urn;
  if (out.startsWith(QLatin1String("urn:"), Qt::CaseInsensitive))
    out.remove(0, 4);
  out.replace(QLatin1Char(':'), QLatin1Char('_'));
  return out;
}

bool DirectoryExists(const QString& path)
{
  return !path.isEmpty() && QFileInfo(path).isDir();
}

bool IsWritablePath(const QString& path)
{
  const QByteArray encoded = QFile::encodeName(path);
  struct stat st;
  if (encoded.isEmpty() || ::stat(encoded.constData(), &st) != 0)
    return false;
  if (!S_ISDIR(st.st_mode) && (st.st_mode & 0222) == 0)
    return false;
  return ::access(encoded.constData(), W_OK) == 0;
}

bool EnsureDirectory(const QString& path)
{
  const QString expanded = ExpandPath(path);
  QFileInfo info(expanded);
  if (info.isDir())
    return true;
  if (info.exists())
    return false;
  return QDir().mkpath(expanded);
}

bool IsInProgramDir(const QString& path)
{
  if (path.isEmpty() || path.at(0) == QChar(1))
    return false;
  return ExpandPath(path).startsWith(ProgramDirForPaths() + QLatin1Char('/'));
}

bool IsProgramOrTempPath(const QString& path)
{
  return IsInProgramDir(path) || cTempFolder::Instance().IsInTempFolder(path);
}

QString FirstWritableDirectory(const QString& list)
{
  for (const QString& entry : list.split(QLatin1Char(';')))
  {
    if (IsInProgramDir(entry))
      continue;
    if (IsWritableFolder(ExpandPath(entry)))
      return entry;
  }
  return QString();
}

QString DefaultDirectoryForExtension(const QString& path)
{
  const QString extension = FileExtensionOf(path).toLower();
  QString searchPath;
  if (extension == QLatin1String(".sch") || extension == QLatin1String(".brd"))
  {
    searchPath = GetProjectDir();
    if (searchPath.isEmpty())
      searchPath = GetProjectsPath(0);
  }
  else if (extension == QLatin1String(".dbl"))
    searchPath = GetDesignBlockPath(0);
  else if (extension == QLatin1String(".scr"))
    searchPath = GetScriptPath(0);
  else if (extension == QLatin1String(".ulp"))
    searchPath = GetUlpPath(0);
  else if (extension == QLatin1String(".cam"))
    searchPath = GetCamPath(0);
  else if (extension == QLatin1String(".lbr"))
    searchPath = GetLbrPath(0);
  else if (extension == QLatin1String(".dru"))
    searchPath = GetDesignRulesPath(0);
  else if (extension == QLatin1String(".mdl"))
    searchPath = GetSpicePath(0);
  else
    return ExpandPath(UserFolderDefault());
  return FirstWritableDirectory(searchPath);
}

QString FindProgramDataFile(const QString& name)
{
  QStringList candidates;
  const QString programDir = ProgramDirForPaths();
  if (name.size() == 4 && name.startsWith(QLatin1Char('.')))
  {
    const QString own = ProgramNameForPaths() + name;
    const QString common = QStringLiteral("talvo") + name;
    candidates << own << common << programDir + QLatin1Char('/') + own << programDir + QLatin1Char('/') + common
               << programDir + QLatin1String("/bin/") + own << programDir + QLatin1String("/bin/") + common;
  }
  else
  {
    candidates << name;
    if (!IsExplicitPath(name))
      candidates << programDir + QLatin1Char('/') + name;
  }
  for (const QString& candidate : candidates)
  {
    if (!candidate.isEmpty() && QFileInfo::exists(candidate))
      return ExpandPath(candidate);
  }
  return QString();
}

void ShowInFileManager(const QString& path)
{
  // No desktop-neutral "select this file" call exists; open its folder.
  QFileInfo info(ExpandPath(path));
  const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
  QProcess::startDetached(QStringLiteral("xdg-open"), QStringList() << folder);
}

QString GetTempFolder()
{
  if (!s_tempFolder.isEmpty())
    return s_tempFolder;
  // The system's temporary folder: $TMPDIR, else /tmp.
  QString system = GetEnv("TMPDIR");
  if (system.isEmpty())
    system = QStringLiteral("/tmp");
  if (!QFileInfo(system).isDir() || IsRootFolder(system))
  {
    FatalError(TranslateInContext(kContext, "Can't find system temporary folder: %1")
                   .arg(QDir::toNativeSeparators(QFileInfo(system).absoluteFilePath())));
    return QString();
  }
  QString candidate;
  for (int attempt = 0; attempt < 20; ++attempt)
  {
    candidate = ExpandPath(QDir(system).filePath(QStringLiteral("Talvo-%1").arg(RandomText(8, 62).toLower())));
    const QByteArray encoded = QFile::encodeName(candidate);
    if (::mkdir(encoded.constData(), 0700) != 0)
    {
      if (errno == EEXIST)
        continue;
      break;
    }
    ::chmod(encoded.constData(), 0700);
    s_tempFolder = QFileInfo(candidate).canonicalFilePath();
    break;
  }
  if (s_tempFolder.isEmpty())
  {
    FatalError(TranslateInContext(kContext, "Can't create temporary folder: %1")
                   .arg(QDir::toNativeSeparators(candidate)));
    return QString();
  }
  return s_tempFolder;
}

cTempFolder& cTempFolder::Instance()
{
  static cTempFolder instance;
  return instance;
}

QString cTempFolder::JoinPath(const QString& name)
{
  const QString path = ::JoinPath(GetTempFolder(), name);
  if (!QFileInfo(path).exists())
    MakePrivateFolder(path);
  return path;
}

bool cTempFolder::IsUsableFolder(const QString& path) const
{
  return !path.isEmpty() && QFileInfo(path).isDir() && !IsRootFolder(path);
}

bool cTempFolder::IsInTempFolder(const QString& path)
{
  if (path.isEmpty() || path.at(0) == QChar(1))
    return false;
  const QString folder = GetTempFolder();
  const QString canonical = QFileInfo(ExpandPath(path)).canonicalFilePath();
  if (canonical.isEmpty())
    return false;
  return canonical.startsWith(folder + QLatin1Char('/'));
}

void cTempFolder::ClearDirectoryContents(const QString& name)
{
  if (name.isEmpty())
    return;
  const QString folder = JoinPath(name);
  if (!IsUsableFolder(folder))
    return;
  QDir dir(folder);
  // Hidden entries are not listed and stay.
  for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
  {
    if (entry.isDir() && !entry.isSymLink())
      QDir(entry.absoluteFilePath()).removeRecursively();
    else
      QFile::remove(entry.absoluteFilePath());
  }
}

void cTempFolder::RemoveTempFolder()
{
  if (s_tempFolder.isEmpty())
    return;
  if (QFileInfo(s_tempFolder).isDir() && !IsRootFolder(s_tempFolder))
    QDir(s_tempFolder).removeRecursively();
  s_tempFolder.clear();
}

void RemoveTempFolder()
{
  cTempFolder::Instance().RemoveTempFolder();
}
