// Walking the files that match a file-name pattern in a list of folders
// separated by ";" (the form of the folder settings).
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class cFileSearch
{
public:
  // Starts a search and moves to the first match; true when there is one.
  // An empty folder list searches the current folder. A folder part of the
  // pattern is looked for inside every folder of the list (an absolute one
  // replaces them). With firstFolderOnly the search ends with the first
  // folder that is searched.
  bool FindFirst(const QString& folders, const QString& pattern, bool firstFolderOnly = false);
  // Moves to the next match; true when there is one.
  bool FindNext();
  // The full path of the current match.
  QString GetPath() const;

private:
  // Searches the folders from the current one on until one holds a match.
  bool SearchFolders();

  QString m_pattern;
  QStringList m_visitedFolders;
  QStringList m_folders;
  QStringList m_files;
  int m_currentFolder = 0;
  int m_currentFile = 0;
  int32_t m_firstFolderOnly = 0;
};
