// The process-wide cache of modules loaded by the creation path.
#pragma once

#include <list>
#include <mutex>
#include <string>

#include "qv/HModule.h"

namespace qv {

// Modules enter on their first successful load and stay loaded until the
// process ends. Entries are keyed by the exact file name text given to the
// loader, so two spellings of one file make two entries (one loaded image).
// A failed load is not remembered and is tried again; a missing export is
// remembered, so it costs one lookup per process.
//
// The guard is held while a module loads, so a module's static
// initialisation must not create objects through the cache.
template <class Dummy = void>
class QVDLLCache {
public:
    struct QVDLLEntry {
        struct QVDLLFuncEntry {
            std::string m_FuncName;
            void* m_FuncPtr;  // null: the module has no such export
        };

        std::string m_DLLName;
        HModule m_h;
        std::list<QVDLLFuncEntry> m_Functions;

        // The export, looked up once; the caller holds the cache's guard.
        template <class FunctionType>
        FunctionType* GetCachedFunction(const char* name) {
            return reinterpret_cast<FunctionType*>(GetCachedAddress(name));
        }
        void* GetCachedAddress(const char* name);
    };

    // The export funcName of the module dllName, loading the module with
    // immediate binding on first use; null when it cannot be loaded or has
    // no such export.
    template <class FunctionType>
    static FunctionType* GetProcAddressFullDLLName(const char* dllName, const char* funcName) {
        return reinterpret_cast<FunctionType*>(GetProcAddress(dllName, funcName));
    }
    static void* GetProcAddress(const char* dllName, const char* funcName);

    // Forgets every entry. The modules stay loaded: objects of theirs may
    // still be alive anywhere in the process.
    static void Clear();

private:
    struct State {
        std::mutex m_guard;
        std::list<QVDLLEntry> m_LoadedDLLs;
    };
    static State& GetState();
};

extern template class QVDLLCache<void>;

}  // namespace qv
