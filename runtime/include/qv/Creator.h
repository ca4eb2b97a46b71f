// A process-wide loader of one plain library and one creator export in it.
#pragma once

#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

#include "qv/HModule.h"
#include "qv/LoadLibRawName.h"
#include "qv/QVModule.h"
#include "qv/QVSmartPtr.h"

namespace qv {

// Owns one library handle and closes it when destroyed.
struct HModuleHolder {
    HModule h = nullptr;

    HModuleHolder() = default;
    explicit HModuleHolder(HModule handle) : h(handle) {}
    HModuleHolder(const HModuleHolder&) = delete;
    HModuleHolder& operator=(const HModuleHolder&) = delete;
    ~HModuleHolder() {
        if (h != nullptr) FreeLib(h);
    }
};

// dllName and CreatorName are addresses of constants holding the library's
// base name ("lib" + name + ".so" is opened) and the export's name;
// creatorFunc is what the export must look like, and with static_build the
// creator itself: then no library is opened. The library is searched,
// opened and its export looked up once per process, on first use; a failed
// load is not tried again. The library stays open until the process ends or
// Release() is called.
template <class IUnk, auto dllName, auto CreatorName, auto creatorFunc, bool static_build>
class Creator {
public:
    using CreatorFunction = IUnk* (*)();
    using CreatorPtr = std::function<IUnk*()>;
    static_assert(std::is_convertible_v<decltype(creatorFunc), CreatorFunction>,
                  "the creator takes nothing and returns the base interface");

    // A new object from the creator, through TInterface, or an empty
    // pointer when there is no creator, it makes nothing or the object has
    // no TInterface. The creator's own reference is given back either way.
    // An empty thisPath searches from the directory of the module that
    // holds this code.
    template <class TInterface>
    static QVSmartPtr<TInterface> CreateInstance(const std::filesystem::path& thisPath) {
        CreatorPtr creator;
        {
            std::lock_guard<std::mutex> lock(guard);
            if (!instance) instance = GetInstance(thisPath);
            creator = instance->creator;
        }
        QVSmartPtr<TInterface> result;
        if (!creator) return result;
        IUnk* object = creator();
        if (object == nullptr) return result;
        TInterface* wanted = nullptr;
        if (object->QueryInterface(TInterface::__uuid, reinterpret_cast<void**>(&wanted)) == S_OK && wanted)
            result.Attach(wanted);
        object->Release();
        return result;
    }

    // Closes the library and forgets it, so the next use loads it again.
    // Every object made through it must be gone by then.
    static void Release() {
        std::unique_ptr<Creator> gone;
        std::lock_guard<std::mutex> lock(guard);
        gone = std::move(instance);
    }

    // The process's one Creator, made on first use; guard is held.
    static std::unique_ptr<Creator> GetInstance(const std::filesystem::path& thisPath) {
        std::unique_ptr<Creator> made(new Creator);
        if constexpr (static_build) {
            made->creator = static_cast<CreatorFunction>(creatorFunc);
        } else {
            const std::filesystem::path base =
                thisPath.empty() ? QVGetModuleFileName(nullptr).parent_path() : thisPath;
            made->LoadDll(base, std::string(std::string_view(*dllName)).c_str());
            made->GetCreator();
        }
        return made;
    }

    // Opens "lib" + name + ".so" near base.
    void LoadDll(const std::filesystem::path& base, const char* name) {
        const std::string file = "lib" + std::string(name) + ".so";
        hThisModule.h = LoadLibRawName(base, file.c_str());
    }

    // Looks up the creator export in the open library.
    void GetCreator() {
        if (hThisModule.h == nullptr) return;
        const std::string exportName{std::string_view(*CreatorName)};
        if (void* symbol = dlsym(hThisModule.h, exportName.c_str()))
            creator = reinterpret_cast<CreatorFunction>(symbol);
    }

    // Destroyed in reverse: the creator first, then the library closes.
    HModuleHolder hThisModule;
    CreatorPtr creator;

private:
    Creator() = default;

    static inline std::mutex guard;
    static inline std::unique_ptr<Creator> instance;
};

}  // namespace qv
