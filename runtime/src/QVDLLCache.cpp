// Loading modules once per process and remembering their exports.
#include "qv/QVDLLCache.h"

#include <dlfcn.h>

namespace qv {

template <class Dummy>
typename QVDLLCache<Dummy>::State& QVDLLCache<Dummy>::GetState() {
    // Never destroyed: creation may still run while statics are torn down.
    static State* state = new State;
    return *state;
}

template <class Dummy>
void* QVDLLCache<Dummy>::QVDLLEntry::GetCachedAddress(const char* name) {
    for (const QVDLLFuncEntry& function : m_Functions)
        if (function.m_FuncName == name) return function.m_FuncPtr;
    void* address = m_h ? dlsym(m_h, name) : nullptr;
    m_Functions.push_back(QVDLLFuncEntry{name, address});
    return address;
}

template <class Dummy>
void* QVDLLCache<Dummy>::GetProcAddress(const char* dllName, const char* funcName) {
    if (!dllName || !funcName) return nullptr;
    State& state = GetState();
    std::lock_guard<std::mutex> lock(state.m_guard);
    QVDLLEntry* entry = nullptr;
    for (QVDLLEntry& loaded : state.m_LoadedDLLs)
        if (loaded.m_DLLName == dllName) {
            entry = &loaded;
            break;
        }
    if (!entry) {
        HModule h = dlopen(dllName, RTLD_NOW);
        if (!h) return nullptr;
        try {
            entry = &state.m_LoadedDLLs.emplace_back(QVDLLEntry{dllName, h, {}});
        } catch (...) {
            dlclose(h);
            throw;
        }
    }
    return entry->GetCachedAddress(funcName);
}

template <class Dummy>
void QVDLLCache<Dummy>::Clear() {
    State& state = GetState();
    std::lock_guard<std::mutex> lock(state.m_guard);
    state.m_LoadedDLLs.clear();
}

template class QVDLLCache<void>;

}  // namespace qv
