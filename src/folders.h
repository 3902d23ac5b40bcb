// The user's folders and the process environment.
#pragma once

#include <QString>

#include <cstdint>

// Per-user application-data folder of the program (created when missing).
QString GetAppDataDir();

// Per-user download folder (created when missing).
QString GetDownloadDir();

// The user's home folder for the program: $TALVO_HOME, else the documents
// folder, else the fallback; always with forward slashes.
QString GetUserHomeDir(const QString& fallback);

// Application-data folder of older releases (created when known), or an empty
// text.
QString LegacyAppDataDir();

// A well-known user folder by its name ("Personal": documents, "AppData":
// roaming application data, "Local AppData", "Desktop", "My Pictures",
// "My Music", "My Video", "Cache"), or an empty text.
QString GetShellFolder(const QString& name);

// Environment variables. An unset or empty variable gives the default.
QString GetEnv(const QString& name, const QString& defaultValue = QString());
QString GetEnv(const char* name, const char* defaultValue = "");
QString GetEnv(const char* name, const QString& defaultValue);

// The variable read as a decimal integer; the default when it is not one.
int GetEnvInt(const QString& name, int defaultValue);
int GetEnvInt(const char* name, int defaultValue);

// Sets a variable for this process and the processes it starts.
void SetEnv(const QString& name, const QString& value);
void SetEnv(const char* name, const char* value);
void SetEnv(const char* name, const QString& value);

QString ToBackslashes(const QString& path);
QString ToForwardSlashes(const QString& path);

// True when a graphical application object exists (QGuiApplication, or the
// QApplication of the programs); false under a QCoreApplication or none.
bool HaveGui();

void SleepSeconds(unsigned seconds);

// Milliseconds since the system started, wrapping at 2^32.
uint32_t TickCountMs();
