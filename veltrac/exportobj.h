// The engine library's outward surface: two exported functions and the
// interface object they create and destroy.
//
// The host creates the object, hands it the path of a command script, polls
// IsIdle until every queued line has run, reads the files the script wrote,
// and destroys the object. Only the two functions below are exported.
#pragma once

#ifndef VELTRAC_EXPORT
#define VELTRAC_EXPORT __attribute__((visibility("default")))
#endif

class CVeltracAPI
{
public:
    virtual ~CVeltracAPI() {}
    // Queues "openfile " + path; returns at once.
    virtual void RunCommandFile(const wchar_t* path) = 0;
    // Queues "openfile veltrac.scmd" when that file is in the current
    // folder, else "openfile QLX.scmd".
    virtual void RunDefaultCommandFile() = 0;
    // True exactly when the command queue holds no line.
    virtual bool IsIdle() = 0;
    // Keeps the pointer; the engine never calls it.
    virtual void SetHostCallback(void* callback) = 0;
};

class CVeltracHostAPI : public CVeltracAPI
{
public:
    CVeltracHostAPI();
    ~CVeltracHostAPI() override;
    void RunCommandFile(const wchar_t* path) override;
    void RunDefaultCommandFile() override;
    bool IsIdle() override;
    void SetHostCallback(void* callback) override;

    void* m_pHostCallback = nullptr;
};

extern "C" {
// Export 1: a new interface object (null only when allocation fails).
VELTRAC_EXPORT CVeltracAPI* CreateExportObj();
// Export 2: waits (in 500 ms steps) until the engine is idle, then deletes
// the object.
VELTRAC_EXPORT void DestroyExportObj(CVeltracAPI* object);
}

// The exported functions' types, for hosts that look them up by name.
typedef CVeltracAPI* (*CreateExportObjFn)();
typedef void (*DestroyExportObjFn)(CVeltracAPI*);
