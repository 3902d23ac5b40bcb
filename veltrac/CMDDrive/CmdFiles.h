// Path helpers of the command driver.
//
// Command lines and scripts may write either "\" or "/" between folders; on
// this platform both are taken as the folder separator when a file is opened.
#pragma once

#include <string>

// The path as a file-system name: UTF-8, every "\" turned into "/".
std::string NativePath(const std::wstring& path);

// True when the path holds a "\" or a "/".
bool HasFolderSeparator(const std::wstring& path);

// Everything up to and including the last "\" or "/"; empty when there is
// none.
std::wstring FolderOfPath(const std::wstring& path);

// folder and name joined: the name alone when the folder is empty, directly
// when the folder ends with a separator, else with "/" between.
std::wstring JoinFolder(const std::wstring& folder, const std::wstring& name);

// True when the file opens for reading.
bool FileIsReadable(const std::wstring& path);
