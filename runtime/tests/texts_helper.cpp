// Runs one runtime utility in a process of its own, for the tests to watch
// its output, its environment and its loader.
//   texts_helper dbgtext <a|newline|empty|format|long|threads>
//   texts_helper loadraw <base directory> <library file name>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <thread>
#include <vector>

#include "qv/LoadLibRawName.h"
#include "qv/osutil.h"

namespace {

int DbgTextCase(const std::string& which) {
    if (which == "a") {
        DbgText("a");
    } else if (which == "newline") {
        DbgText("a\n");
    } else if (which == "empty") {
        DbgText("%s", "");
    } else if (which == "format") {
        DbgText("%d|%s|%05.1f", -42, "%s%n", 2.5);
    } else if (which == "long") {
        std::string text(2000, 'x');
        for (std::size_t i = 0; i < text.size(); i += 100) text[i] = 'y';
        DbgText("%s", text.c_str());
    } else if (which == "threads") {
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([t] {
                std::string text(900, static_cast<char>('a' + t));
                for (int i = 0; i < 200; ++i) DbgText("%s", text.c_str());
            });
        for (auto& thread : threads) thread.join();
    } else {
        return 2;
    }
    return 0;
}

int LoadRaw(const char* base, const char* dll) {
    qv::HModule h = qv::LoadLibRawName(base, dll);
    if (h == nullptr) {
        std::puts("null");
        return 0;
    }
    // The probe library names itself through the loader's own record.
    void* symbol = dlsym(h, "CreateProbe");
    Dl_info info{};
    if (symbol == nullptr || dladdr(symbol, &info) == 0 || info.dli_fname == nullptr) {
        std::puts("unknown");
        return 0;
    }
    std::puts(info.dli_fname);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "dbgtext") == 0) return DbgTextCase(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "loadraw") == 0) return LoadRaw(argv[2], argv[3]);
    std::fprintf(stderr, "usage: texts_helper dbgtext CASE | loadraw BASE DLL\n");
    return 2;
}
