// Folder search lists taken from the settings ("Directories." keys): one text
// of folders separated by ";", in which $HOME and $TALVODIR may stand.
#pragma once

#include <QString>

// Request flags of the getters (combinable).
enum eDirectoryFlags
{
  dfRaw = 1,            // no expansion of path variables, no cleaning
  dfIgnoreSetting = 2,  // use the default instead of the stored setting
  dfNoEffect = 4,       // passed by some callers; changes nothing
  dfNoSetting = 8,      // leave out the setting-or-default part
  dfWithExamples = 16,  // always append the examples folder
  dfNoExamples = 32     // never append the examples folder (unless 16)
};

// The user folder default, "$HOME/TALVO", unexpanded.
QString UserFolderDefault();

// The list of one directory kind (settings key "Directories." + kind).
// A null default means UserFolderDefault() + "/" + kind in lower case; a
// null or empty examples folder means none.
QString GetDirectorySetting(int flags, const QString& kind, const QString& defaultValue,
                            const QString& examples);

QString GetLbrPath(int flags = 0);
QString GetDesignBlockPath(int flags = 0);
QString GetDesignRulesPath(int flags = 0);
QString GetUlpPath(int flags = 0);
QString GetScriptPath(int flags = 0);
QString GetCamPath(int flags = 0);
QString GetProjectsPath(int flags = 0);
QString GetSpicePath(int flags = 0);
QString GetSimulatorDir(int flags = 0);

// The folder of the current project ("Project.Dir"), or an empty text.
QString GetProjectDir();
