#include "recentfiles.h"

#include "paths.h"
#include "talvorc.h"

namespace
{
QString Key(const QString& category, int n) { return RecentFilesKeyPattern(category).arg(n); }

void PushFile(const QString& category, const QString& file)
{
  cTalvoRc& rc = cTalvoRc::Instance();
  QString current = file;
  for (int n = 1; n <= RecentFilesMax && !current.isEmpty(); ++n)
  {
    const QString key = Key(category, n);
    const QString old = rc.Contains(key) ? rc.GetString(key) : QString();
    rc.SetString(key, current);
    if (!old.isEmpty() && ComparePaths(old, file) == 0)
      break;
    current = old;
  }
}
}  // namespace

QString RecentFilesKeyPattern(const QString& category)
{
  QString word = category.isEmpty() ? QStringLiteral(".txt") : category.toLower();
  if (word.size() > 1)
    word[1] = word.at(1).toUpper();
  return QStringLiteral("Recent") + word + QStringLiteral(".%1");
}

QStringList GetRecentFiles(const QString& category)
{
  cTalvoRc& rc = cTalvoRc::Instance();
  QStringList files;
  for (int n = 1; n <= RecentFilesMax; ++n)
  {
    const QString key = Key(category, n);
    const QString value = rc.Contains(key) ? rc.GetString(key) : QString();
    if (value.isEmpty())
      break;
    files.append(value);
  }
  return files;
}

void AddToRecentFiles(const QString& category, const QString& file)
{
  if (file.isEmpty() || cTempFolder::Instance().IsInTempFolder(file))
    return;
  PushFile(category, file);
  if (category.compare(QLatin1String(".brd"), Qt::CaseInsensitive) == 0 ||
      category.compare(QLatin1String(".sch"), Qt::CaseInsensitive) == 0)
  {
    PushFile(QStringLiteral(".dsn"), file);
    emit cLegacyObserverHelper::Instance()->RecentFilesChanged(QStringLiteral(".dsn"));
  }
  emit cLegacyObserverHelper::Instance()->RecentFilesChanged(category.toLower());
}

void RemoveFromRecentFiles(const QString& category, const QString& file)
{
  cTalvoRc& rc = cTalvoRc::Instance();
  auto value = [&](int n) {
    const QString key = Key(category, n);
    return rc.Contains(key) ? rc.GetString(key) : QString();
  };
  int found = 0;
  for (int n = 1; n <= RecentFilesMax && !found; ++n)
    if (value(n) == file)
      found = n;
  if (!found)
    return;
  for (int n = found; n <= RecentFilesMax; ++n)
  {
    const QString next = n < RecentFilesMax ? value(n + 1) : QString();
    rc.SetString(Key(category, n), next.isEmpty() ? QString() : next);
    if (next.isEmpty())
      break;
  }
}
