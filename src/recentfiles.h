// Lists of the files used last, one per kind of file (category), kept in the
// settings store under numbered keys ("Recent.Brd.1" ... "Recent.Brd.9",
// most recent first). The category is a file suffix with its dot; an empty
// category stands for ".txt"; ".dsn" collects boards and schematics together.
// The menu that shows a list is cFileOpenRecentMenu (u_window.h).
#pragma once

#include <QString>
#include <QStringList>

constexpr int RecentFilesMax = 9;

// The key pattern of a category: "Recent" + the category in lower case with
// the character after the dot in upper case + ".%1" (".brd" -> "Recent.Brd.%1").
QString RecentFilesKeyPattern(const QString& category);

// The list, read key by key from 1 until a key is empty or 9 keys were read.
QStringList GetRecentFiles(const QString& category);
// Puts the file at the top of the list (".brd" and ".sch" also go to ".dsn")
// and announces the change through cLegacyObserverHelper::RecentFilesChanged.
// Files in the program's temporary folder are not recorded.
void AddToRecentFiles(const QString& category, const QString& file);
// Removes the first entry that equals the file exactly and closes the gap.
void RemoveFromRecentFiles(const QString& category, const QString& file);
