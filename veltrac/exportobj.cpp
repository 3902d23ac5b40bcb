#include "exportobj.h"

#include "CMDDrive/CmdDrive.h"

#include <chrono>
#include <cstdio>
#include <new>
#include <thread>

CVeltracHostAPI::CVeltracHostAPI()
{
    GetCommandDriver()->m_bHostDriven = true;
}

CVeltracHostAPI::~CVeltracHostAPI()
{
    ShutdownCommandDriver();
}

void CVeltracHostAPI::RunCommandFile(const wchar_t* path)
{
    GetCommandDriver()->PostCommand(std::wstring(L"openfile ") + (path ? path : L""));
}

void CVeltracHostAPI::RunDefaultCommandFile()
{
    FILE* file = std::fopen("veltrac.scmd", "r");
    if (file) {
        std::fclose(file);
        GetCommandDriver()->PostCommand(L"openfile veltrac.scmd");
    } else {
        GetCommandDriver()->PostCommand(L"openfile QLX.scmd");
    }
}

bool CVeltracHostAPI::IsIdle()
{
    CCmdDrive* drive = PeekCommandDriver();
    return !drive || drive->IsIdle();
}

void CVeltracHostAPI::SetHostCallback(void* callback)
{
    m_pHostCallback = callback;
}

extern "C" VELTRAC_EXPORT CVeltracAPI* CreateExportObj()
{
    return new (std::nothrow) CVeltracHostAPI();
}

extern "C" VELTRAC_EXPORT void DestroyExportObj(CVeltracAPI* object)
{
    if (!object)
        return;
    while (!object->IsIdle())
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    delete object;
}
