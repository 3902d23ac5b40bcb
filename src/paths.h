// Paths and file names: path variables, search lists, name splitting,
// program data files, default folders and the program's private temporary
// folder. Paths are texts with "/" as the separator; native separators are
// used only in messages.
#pragma once

#include <QChar>
#include <QString>

// "$HOME" and "$TALVODIR" expanded, made absolute against the current folder
// and cleaned.
QString ExpandPath(const QString& path);
// Every entry of a ";" list expanded; empty entries dropped.
QString ExpandPathList(const QString& list);
bool IsExplicitPath(const QString& path);
bool IsPathSeparator(QChar c);
// Joins a name with the first folder of a ";" list (an explicit path is kept
// unless forced).
QString MakeFullPath(const QString& name, const QString& folderList, bool force = false);
bool PathListContains(const QString& list, const QString& folder, bool expand = false);
QString FileNameOf(const QString& path);
QString FileExtensionOf(const QString& path);
QString StripExtension(const QString& path);
QString ReplaceExtension(const QString& path, const QString& extension);
QString AddExtensionIfMissing(const QString& path, const QString& extension);
QString DirectoryOf(const QString& path, bool keepSeparator = false);
int ComparePaths(const QString& a, const QString& b);
// Whether two paths name the same file as the file system compares names:
// exactly where letter case tells files apart (everywhere but Windows); on
// Windows ignoring case and the kind of separator.
bool SameFilePath(const QString& a, const QString& b);
QString PathRelativeTo(const QString& path, const QString& folder);
QString ResolveSymLink(const QString& path);
// folder + "/" + name.
QString JoinPath(const QString& folder, const QString& name);
// An output file name from a source file and a pattern (".ext", "name.ext"
// or a path).
QString DeriveFileName(const QString& sourcePath, const QString& pattern);
bool IsUsablePath(const QString& path);
bool HasWildcards(const QString& text);
QString SanitizeFileName(const QString& text, QChar replacement = QChar('_'));
QString SpaceBeforeDots(const QString& text);
bool ContainsDottedName(const QString& name, const QString& text);
QString UrnToFileName(const QString& urn);
bool DirectoryExists(const QString& path);
// The user may write the file: permitted, and not write-protected by its mode
// (a file without any write bit counts as read-only for every user, the
// super-user too).
bool IsWritablePath(const QString& path);
bool EnsureDirectory(const QString& path);
bool IsInProgramDir(const QString& path);
// Inside the installation folder or inside the program's temporary folder.
bool IsProgramOrTempPath(const QString& path);
// First entry of a ";" list outside the installation folder that is writable,
// unexpanded; a null text when none.
QString FirstWritableDirectory(const QString& list);
QString DefaultDirectoryForExtension(const QString& path);
QString FindProgramDataFile(const QString& name);
void ShowInFileManager(const QString& path);

// The installation folder (symbolic links resolved), the program name and the
// user's home folder of the program as the path helpers see them. They come
// from the application object; until it has set them, the running executable
// and TALVO_HOME (else HOME) are used.
QString ProgramDirForPaths();
QString ProgramNameForPaths();
QString HomeDirForPaths();
void SetPathVariables(const QString& programDir, const QString& programName, const QString& homeDir);

// The program's private temporary folder ("Talvo-" and 8 random characters,
// mode 0700) inside the system's temporary folder.
QString GetTempFolder();

class cTempFolder
{
public:
  static cTempFolder& Instance();

  QString JoinPath(const QString& name);
  bool IsUsableFolder(const QString& path) const;
  bool IsInTempFolder(const QString& path);
  void ClearDirectoryContents(const QString& name);
  // Removes the temporary folder of this run (if one was made). Call at
  // shut-down in every run mode.
  void RemoveTempFolder();

private:
  cTempFolder() = default;
};

// Convenience for the shut-down: cTempFolder::Instance().RemoveTempFolder().
void RemoveTempFolder();
