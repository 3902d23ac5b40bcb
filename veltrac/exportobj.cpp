#include "exportobj.h"

#include "CMDDrive/CmdDrive.h"
#include "CMDDrive/EngineServices.h"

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
    const CEngineServices& services = GetEngineServices();
    auto release = [](void (*fn)()) {
        if (fn)
            fn();
    };
    release(services.ReleaseSelection);
    release(services.ReleaseRouteControler);
    release(services.ReleaseRouter);
    release(services.ReleaseDesignDatabase);
    ShutdownCommandDriver();
    release(services.ClearNetsPrepared);
    release(services.ReleaseRouter);
    release(services.ReleaseRouteControler);
    release(services.ReleaseRegionEdgeIndex);
    release(services.ReleaseClearanceChecker);
    release(services.ReleaseDesignDatabase);
    release(services.ReleaseNetPatternMatcher);
    release(services.ReleaseCellRegistry);
}

void CVeltracHostAPI::RunCommandFile(const wchar_t* path)
{
    GetCommandDriver()->PostCommand(std::wstring(L"openfile ") + (path ? path : L""),
                                    kCommandLocal);
}

void CVeltracHostAPI::RunDefaultCommandFile()
{
    FILE* file = std::fopen("veltrac.scmd", "r");
    if (file) {
        std::fclose(file);
        GetCommandDriver()->PostCommand(L"openfile veltrac.scmd", kCommandLocal);
    } else {
        GetCommandDriver()->PostCommand(L"openfile QLX.scmd", kCommandLocal);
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
