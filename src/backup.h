// Numbered backup copies kept beside a file: board.brd -> board.b#1 (newest),
// board.b#2, ... up to the setting "Option.MaxBackupLevel" (0: none).
#pragma once

#include <QString>

// Name of backup number n of the file at path.
QString BackupFileName(const QString& path, int number);
// Moves the file into the backup series as number 1.
bool RotateBackups(const QString& path);
// Copies the file into the backup series as number 1; the file stays.
bool MakeBackupCopy(const QString& path);
// RotateBackups; on failure asks whether to go on without a backup.
bool BackupBeforeOverwrite(const QString& path);
