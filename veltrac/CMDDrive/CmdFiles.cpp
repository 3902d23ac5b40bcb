#include "CMDDrive/CmdFiles.h"

#include "strhelp.h"

#include <cstdio>
#include <sys/stat.h>

std::string NativePath(const std::wstring& path)
{
    std::string native = WStrToStr(path);
    for (char& c : native) {
        if (c == '\\')
            c = '/';
    }
    return native;
}

bool HasFolderSeparator(const std::wstring& path)
{
    return path.find_first_of(L"\\/") != std::wstring::npos;
}

std::wstring FolderOfPath(const std::wstring& path)
{
    const size_t last = path.find_last_of(L"\\/");
    return last == std::wstring::npos ? std::wstring() : path.substr(0, last + 1);
}

std::wstring JoinFolder(const std::wstring& folder, const std::wstring& name)
{
    if (folder.empty())
        return name;
    const wchar_t end = folder.back();
    if (end == L'\\' || end == L'/')
        return folder + name;
    return folder + L"/" + name;
}

bool FileIsReadable(const std::wstring& path)
{
    if (path.empty())
        return false;
    const std::string native = NativePath(path);
    struct stat info;
    if (stat(native.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    FILE* file = std::fopen(native.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}
