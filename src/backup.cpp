// Numbered backup copies beside a file.

#include "backup.h"

#include "cstools.h"
#include "files.h"
#include "messages.h"
#include "paths.h"
#include "talvorc.h"

#include <QFile>
#include <QFileInfo>

namespace
{
const char* const kContext = "backup";

int MaxBackupLevel()
{
  return cTalvoRc::Instance().GetInt(QStringLiteral("Option.MaxBackupLevel"), 9, true);
}

// Anything by that name counts, a dangling symbolic link too.
bool Exists(const QString& path)
{
  QFileInfo info(path);
  return info.exists() || info.isSymLink();
}
}  // namespace

QString BackupFileName(const QString& path, int number)
{
  const QString extension = FileExtensionOf(path);
  const QChar kind = extension.size() >= 2 ? extension.at(1) : QLatin1Char('#');
  return ReplaceExtension(path, QStringLiteral(".%1#%2").arg(kind).arg(number));
}

bool RotateBackups(const QString& path)
{
  const int maximum = MaxBackupLevel();
  if (maximum <= 0 || path.isEmpty() || !Exists(path))
    return true;
  int free = 0;
  for (int n = 1; n <= maximum; ++n)
  {
    if (!Exists(BackupFileName(path, n)))
    {
      free = n;
      break;
    }
  }
  if (free == 0)
  {
    if (!QFile::remove(BackupFileName(path, maximum)))
      return false;
    free = maximum;
  }
  for (int k = free; k >= 2; --k)
  {
    if (!MoveFileReplacing(BackupFileName(path, k - 1), BackupFileName(path, k)))
      return false;
  }
  return MoveFileReplacing(path, BackupFileName(path, 1));
}

bool MakeBackupCopy(const QString& path)
{
  if (path.isEmpty())
    return false;
  // Without backups there is nothing to copy (a copy would only be left
  // behind under the copy name and block the next one).
  if (MaxBackupLevel() <= 0)
    return true;
  const QString copy = path.left(path.size() - 2) + QLatin1String("##");
  if (Exists(copy) || !QFile::copy(path, copy))
    return false;
  if (RotateBackups(copy))
    return true;
  QFile::remove(copy);
  return false;
}

bool BackupBeforeOverwrite(const QString& path)
{
  if (RotateBackups(path))
    return true;
  const int answer = ShowMessage(MSG_ERROR | MSG_OK | MSG_CANCEL,
                                 TranslateInContext(kContext, "Can't create backup copy of file %1").arg(path));
  return answer == MSG_OK;
}
