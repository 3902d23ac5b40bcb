#include "filesearch.h"

#include "paths.h"

#include <QDir>

bool cFileSearch::FindFirst(const QString& folders, const QString& pattern, bool firstFolderOnly)
{
  m_folders = folders.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  if (m_folders.isEmpty())
    m_folders << QStringLiteral(".");
  m_pattern = FileNameOf(pattern);
  const QString folderPart = pattern.left(pattern.size() - m_pattern.size());
  if (!folderPart.isEmpty())
    for (QString& folder : m_folders)
      folder = MakeFullPath(folderPart, folder);
  m_firstFolderOnly = firstFolderOnly ? 1 : 0;
  m_visitedFolders.clear();
  m_files.clear();
  m_currentFolder = 0;
  m_currentFile = 0;
  return SearchFolders();
}

bool cFileSearch::FindNext()
{
  if (m_currentFolder >= m_folders.size())
    return false;
  if (++m_currentFile < m_files.size())
    return true;
  if (m_firstFolderOnly)
    return false;
  ++m_currentFolder;
  return SearchFolders();
}

bool cFileSearch::SearchFolders()
{
  for (; m_currentFolder < m_folders.size(); ++m_currentFolder) {
    m_files.clear();
    m_currentFile = 0;
    const QString expanded = ExpandPath(m_folders.at(m_currentFolder));
    if (m_visitedFolders.contains(expanded))
      continue;
    m_visitedFolders << expanded;
    QDir folder(expanded);
    folder.setNameFilters(m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    folder.setFilter(QDir::Files);
    folder.setSorting(QDir::Name);
    m_files = folder.entryList();
    if (!m_files.isEmpty())
      return true;
    if (m_firstFolderOnly) {
      m_currentFolder = m_folders.size();
      return false;
    }
  }
  return false;
}

QString cFileSearch::GetPath() const
{
  if (m_currentFolder >= m_folders.size() || m_currentFile >= m_files.size())
    return QString();
  return MakeFullPath(m_files.at(m_currentFile), m_folders.at(m_currentFolder));
}
