#include "folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <time.h>

namespace
{
QString MakeFolder(const QString& path)
{
  if (!path.isEmpty())
    QDir().mkpath(path);
  return path;
}

// An existing user folder of the given kind, or an empty text.
QString ExistingLocation(QStandardPaths::StandardLocation location)
{
  const QString path = QStandardPaths::writableLocation(location);
  if (path.isEmpty() || !QFileInfo(path).isDir())
    return QString();
  return path;
}
}  // namespace

QString GetAppDataDir()
{
  static const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return MakeFolder(dir);
}

QString GetDownloadDir()
{
  static const QString dir = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  return MakeFolder(dir);
}

QString GetUserHomeDir(const QString& fallback)
{
  QString dir = GetEnv("TALVO_HOME");
  if (dir.isEmpty())
    dir = GetShellFolder(QStringLiteral("Personal"));
  if (dir.isEmpty())
    dir = fallback;
  return ToForwardSlashes(dir);
}

QString LegacyAppDataDir()
{
  QString dir = GetShellFolder(QStringLiteral("AppData"));
  if (!dir.isEmpty())
  {
    dir += QStringLiteral("/Ribelon/TALVO");
    QDir().mkpath(dir);
  }
  return ToForwardSlashes(dir);
}

QString GetShellFolder(const QString& name)
{
  // The user's own folders count only when they exist; the data and cache
  // folders are always known (they are created on demand).
  struct tFolder
  {
    const char* name;
    QStandardPaths::StandardLocation location;
    bool mustExist;
  };
  static const tFolder folders[] = {
    {"Personal", QStandardPaths::DocumentsLocation, true},
    {"AppData", QStandardPaths::GenericDataLocation, false},
    {"Local AppData", QStandardPaths::GenericDataLocation, false},
    {"Cache", QStandardPaths::GenericCacheLocation, false},
    {"Desktop", QStandardPaths::DesktopLocation, true},
    {"My Pictures", QStandardPaths::PicturesLocation, true},
    {"My Music", QStandardPaths::MusicLocation, true},
    {"My Video", QStandardPaths::MoviesLocation, true},
  };
  for (const tFolder& f : folders)
  {
    if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) != 0)
      continue;
    return f.mustExist ? ExistingLocation(f.location) : QStandardPaths::writableLocation(f.location);
  }
  return QString();
}

QString GetEnv(const QString& name, const QString& defaultValue)
{
  if (name.isEmpty())
    return defaultValue;
  const QByteArray key = name.toLocal8Bit();
  const char* value = std::getenv(key.constData());
  if (!value || !*value)
    return defaultValue;
  return QString::fromLocal8Bit(value);
}

QString GetEnv(const char* name, const char* defaultValue)
{
  return GetEnv(QString::fromLocal8Bit(name ? name : ""), QString::fromLocal8Bit(defaultValue ? defaultValue : ""));
}

QString GetEnv(const char* name, const QString& defaultValue)
{
  return GetEnv(QString::fromLocal8Bit(name ? name : ""), defaultValue);
}

int GetEnvInt(const QString& name, int defaultValue)
{
  const QString text = GetEnv(name, QString::number(defaultValue));
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  return ok ? value : defaultValue;
}

int GetEnvInt(const char* name, int defaultValue)
{
  return GetEnvInt(QString::fromLocal8Bit(name ? name : ""), defaultValue);
}

void SetEnv(const QString& name, const QString& value)
{
  if (name.isEmpty() || name.contains(QLatin1Char('=')))
    return;
  ::setenv(name.toLocal8Bit().constData(), value.toLocal8Bit().constData(), 1);
}

void SetEnv(const char* name, const char* value)
{
  SetEnv(QString::fromLocal8Bit(name ? name : ""), QString::fromLocal8Bit(value ? value : ""));
}

void SetEnv(const char* name, const QString& value)
{
  SetEnv(QString::fromLocal8Bit(name ? name : ""), value);
}

QString ToBackslashes(const QString& path)
{
  QString result = path;
  return result.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QString ToForwardSlashes(const QString& path)
{
  QString result = path;
  return result.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool HaveGui()
{
  return qobject_cast<const QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

void SleepSeconds(unsigned seconds)
{
  std::this_thread::sleep_for(std::chrono::milliseconds(uint64_t(seconds) * 1000));
}

uint32_t TickCountMs()
{
  timespec ts{};
#ifdef CLOCK_BOOTTIME
  if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
#endif
    clock_gettime(CLOCK_MONOTONIC, &ts);
  const uint64_t ms = uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
  return uint32_t(ms);
}
