// veltrac-run SCRIPT [--timeout SECONDS]
//
// Loads the engine library the way the programs do (through its two exported
// functions only), hands it the command script, waits until the engine is
// idle, destroys the engine object and exits 0. When the engine is still busy
// after the timeout the tool exits 3 without waiting further. Wrong arguments
// or a library that cannot be loaded exit 2.
//
// The library is taken from $VELTRAC_LIBRARY, else from libveltrac.so next to
// this program or in ../veltrac beside it, else from the path it was built
// with.
#include "exportobj.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <thread>
#include <unistd.h>

#ifndef VELTRAC_LIBRARY_PATH
#define VELTRAC_LIBRARY_PATH "libveltrac.so"
#endif

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: veltrac-run SCRIPT [--timeout SECONDS]\n");
    return 2;
}

// UTF-8 bytes to wide characters; a broken sequence becomes U+FFFD.
std::wstring Widen(const std::string& text)
{
    std::wstring out;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int extra;
        unsigned long code;
        if (c < 0x80) {
            extra = 0;
            code = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            extra = -1;
            code = 0;
        }
        bool ok = extra >= 0 && i + size_t(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + size_t(k)]);
            ok = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!ok) {
            out += wchar_t(0xFFFD);
            ++i;
            continue;
        }
        out += wchar_t(code);
        i += size_t(extra) + 1;
    }
    return out;
}

std::string ProgramFolder()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return std::string();
    std::string path(buffer, size_t(length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void* LoadLibrary(std::string& tried)
{
    std::string candidates[4];
    int count = 0;
    if (const char* env = std::getenv("VELTRAC_LIBRARY")) {
        if (*env)
            candidates[count++] = env;
    }
    const std::string folder = ProgramFolder();
    if (!folder.empty()) {
        candidates[count++] = folder + "libveltrac.so";
        candidates[count++] = folder + "../veltrac/libveltrac.so";
    }
    candidates[count++] = VELTRAC_LIBRARY_PATH;
    for (int i = 0; i < count; ++i) {
        if (access(candidates[i].c_str(), R_OK) != 0)
            continue;
        if (void* handle = dlopen(candidates[i].c_str(), RTLD_NOW | RTLD_LOCAL))
            return handle;
        tried += candidates[i] + ": " + dlerror() + "\n";
    }
    if (tried.empty())
        tried = "no engine library found\n";
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    std::string script;
    double timeout = 0;   // 0: wait without limit
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--timeout") == 0) {
            if (i + 1 >= argc)
                return Usage();
            char* end = nullptr;
            timeout = std::strtod(argv[++i], &end);
            if (!end || *end || timeout <= 0)
                return Usage();
        } else if (script.empty() && argv[i][0] != '\0') {
            script = argv[i];
        } else {
            return Usage();
        }
    }
    if (script.empty())
        return Usage();
    if (script[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof(cwd)))
            script = std::string(cwd) + "/" + script;
    }

    std::string failure;
    void* library = LoadLibrary(failure);
    if (!library) {
        std::fprintf(stderr, "veltrac-run: cannot load the engine library\n%s", failure.c_str());
        return 2;
    }
    auto create = reinterpret_cast<CreateExportObjFn>(dlsym(library, "CreateExportObj"));
    auto destroy = reinterpret_cast<DestroyExportObjFn>(dlsym(library, "DestroyExportObj"));
    if (!create || !destroy) {
        std::fprintf(stderr, "veltrac-run: the engine library lacks its exported functions\n");
        return 2;
    }
    CVeltracAPI* engine = create();
    if (!engine) {
        std::fprintf(stderr, "veltrac-run: the engine object could not be created\n");
        return 2;
    }

    engine->RunCommandFile(Widen(script).c_str());
    const auto start = std::chrono::steady_clock::now();
    while (!engine->IsIdle()) {
        if (timeout > 0) {
            const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
            if (waited.count() >= timeout) {
                std::fprintf(stderr, "veltrac-run: the engine is still busy after %g s\n", timeout);
                std::fflush(nullptr);
                // The engine's threads still run: leave without tearing it down.
                std::_Exit(3);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    destroy(engine);
    return 0;
}
