#include "directories.h"

#include "paths.h"
#include "talvorc.h"

#include <QStringList>

QString UserFolderDefault()
{
  return QStringLiteral("$HOME/TALVO");
}

QString GetDirectorySetting(int flags, const QString& kind, const QString& defaultValue,
                            const QString& examples)
{
  QString result;
  if (!(flags & dfNoSetting))
  {
    QString value;
    if (!(flags & dfIgnoreSetting))
      value = cTalvoRc::Instance().GetString(QStringLiteral("Directories.") + kind, QString());
    if (value.isNull())
      value = defaultValue;
    if (value.isNull())
      value = UserFolderDefault() + QLatin1Char('/') + kind.toLower();
    result = value;
  }

  if (flags & dfWithExamples)
  {
    if (!examples.isEmpty())
      result += QLatin1Char(';') + examples;
  }
  else if (!(flags & dfNoExamples))
  {
    if (cTalvoRc::Instance().GetInt(QStringLiteral("Directories.UseSystemDirs"), 1, true) != 0 &&
        !examples.isEmpty())
      result += QLatin1Char(';') + examples;
  }

  while (result.endsWith(QLatin1Char(':')))
    result.chop(1);
  while (result.startsWith(QLatin1Char(':')))
    result.remove(0, 1);

  if (!(flags & dfRaw))
  {
    QStringList parts = result.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& part : parts)
      part = ExpandPath(part);
    result = parts.join(QLatin1Char(';'));
  }
  return result;
}

namespace
{
QString UserDefault(const char* sub)
{
  return UserFolderDefault() + QLatin1Char('/') + QLatin1String(sub);
}

QString Examples(const char* sub)
{
  return QStringLiteral("$TALVODIR/examples/") + QLatin1String(sub) + QStringLiteral("/examples");
}
}  // namespace

QString GetLbrPath(int flags)
{
  return GetDirectorySetting(flags, QStringLiteral("Lbr"), UserDefault("libraries"), QString());
}

QString GetDesignBlockPath(int flags)
{
  return GetDirectorySetting(flags, QStringLiteral("Dbl"), UserDefault("design blocks"),
                             Examples("design blocks"));
}

QString GetDesignRulesPath(int flags)
{
  return GetDirectorySetting(flags, QStringLiteral("Dru"), UserDefault("design rules"),
                             Examples("design rules"));
}

QString GetUlpPath(int flags)
{
  return GetDirectorySetting(flags, QStringLiteral("Ulp"), UserDefault("ulps"), Examples("ulps"));
}

QString GetScriptPath(int flags)
{
  return GetDirectorySetting(flags, QStringLiteral("Scr"), UserDefault("scripts"), Examples("scripts"));
}

QString GetCamPath(int flags)
{
  return GetDirectorySetting(flags, QStringLiteral("Cam"), UserDefault("cam"), Examples("cam"));
}

QString GetProjectsPath(int flags)
{
  return GetDirectorySetting(flags, QStringLiteral("Tpj"), UserDefault("projects"), Examples("projects"));
}

QString GetSpicePath(int flags)
{
  return GetDirectorySetting(flags, QStringLiteral("SimModels"), UserDefault("spice"), Examples("spice"));
}

QString GetSimulatorDir(int flags)
{
  return GetDirectorySetting(flags, QStringLiteral("Sim"), QStringLiteral("$TALVODIR/ngspice/bin"), QString());
}

QString GetProjectDir()
{
  return cTalvoRc::Instance().GetString(QStringLiteral("Project.Dir"), QString());
}
