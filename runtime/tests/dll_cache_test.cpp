// The module cache: one load per file name text, one lookup per export, and
// retries only for loads that failed. The loader calls of this program's
// runtime copy are counted through the linker's --wrap.
#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "qv/QVDLLCache.h"
#include "qv/QVSmartPtr.h"
#include "registry_helpers.h"

namespace {

// Counts the dlopen and dlsym calls by name and compares the counts with what the module cache
// should need. The tests register classes as symbolic links to module files and create objects, or
// ask the cache for an export directly. The counters are shared by the whole process and never
// reset, so each test returns at once unless AloneInThisProcess holds. The mutex guards both maps.
std::mutex g_CallsGuard;
std::map<std::string, int> g_Opens;    // by file name text
std::map<std::string, int> g_Lookups;  // by export name

// A name never opened reads as 0, since the map adds a zero entry for it.
int Opens(const std::string& file) {
    std::lock_guard<std::mutex> lock(g_CallsGuard);
    return g_Opens[file];
}
int Lookups(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_CallsGuard);
    return g_Lookups[name];
}

}  // namespace

// With --wrap the linker sends calls of dlopen to __wrap_dlopen, and __real_dlopen names the
// original function. The same holds for dlsym.
extern "C" void* __real_dlopen(const char* file, int mode);
extern "C" void* __real_dlsym(void* handle, const char* name);

extern "C" void* __wrap_dlopen(const char* file, int mode) {
    {
        // The lock ends before the real call. Loading runs the library's initializers, and one
        // that came back to a wrapper on this thread would deadlock on the held mutex.
        std::lock_guard<std::mutex> lock(g_CallsGuard);
        // Counted before the call, so failed loads count too. A null name is legal for dlopen but
        // cannot become a std::string, so it is counted under "".
        ++g_Opens[file ? file : ""];
    }
    return __real_dlopen(file, mode);
}

extern "C" void* __wrap_dlsym(void* handle, const char* name) {
    {
        std::lock_guard<std::mutex> lock(g_CallsGuard);
        ++g_Lookups[name ? name : ""];
    }
    return __real_dlsym(handle, name);
}

namespace {

namespace fs = std::filesystem;
using namespace qvtest_com;
using qv::QVSmartPtr;

using ModuleCache = SandboxedRegistry;

// The object is released on return, so a later call that opens nothing shows that the cache kept
// the module.
HRESULT CreateOnce(const qv::CLSID& clsid) {
    QVSmartPtr<IQVTestObject> object;
    return object.CoCreateInstance(clsid);
}

TEST_F(ModuleCache, OneLoadPerTargetText) {
    if (!AloneInThisProcess()) return;
    fs::create_directories(Registrations());
    const std::string module = At("m/liba.so");
    // Names the same file by another text, which the cache treats as a different module.
    const std::string sameFile = At("m/./liba.so");
    fs::create_directories(At("m"));
    fs::copy_file(QVTEST_MODULE_A, module);
    fs::create_symlink(module, LinkOf(CLSID_TwoFaces));
    fs::create_symlink(module, LinkOf(CLSID_SelfRefRelease));
    fs::create_symlink(sameFile, LinkOf(CLSID_ProbeA));

    EXPECT_EQ(CreateOnce(CLSID_TwoFaces), S_OK);
    EXPECT_EQ(CreateOnce(CLSID_SelfRefRelease), S_OK);
    EXPECT_EQ(CreateOnce(CLSID_TwoFaces), S_OK);
    EXPECT_EQ(Opens(module), 1) << "two classes, one target text: one load";
    // The export found for the first class serves the second one as well.
    EXPECT_EQ(Lookups("DllGetClassObject"), 1);

    EXPECT_EQ(CreateOnce(CLSID_ProbeA), S_OK);
    EXPECT_EQ(Opens(sameFile), 1) << "another text for the same file is another entry";
    // The new entry looks up the export for itself: one lookup for each text makes two.
    EXPECT_EQ(Lookups("DllGetClassObject"), 2);
}

TEST_F(ModuleCache, MissingExportIsLookedUpOnce) {
    if (!AloneInThisProcess()) return;
    fs::create_directories(Registrations());
    // This library loads but has no DllGetClassObject, so the load succeeds and only the lookup
    // fails.
    fs::create_symlink(QVTEST_PLAIN_LIBRARY, LinkOf(CLSID_TwoFaces));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(CreateOnce(CLSID_TwoFaces), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(Opens(QVTEST_PLAIN_LIBRARY), 1);
    // Three creations and one lookup: a missing export is remembered just as a found one is.
    EXPECT_EQ(Lookups("DllGetClassObject"), 1);

    // The same through the cache's own entry point, with another export.
    using Answer = int();
    auto* answer =
        qv::QVDLLCache<void>::GetProcAddressFullDLLName<Answer>(QVTEST_PLAIN_LIBRARY, "qvtest_plain_library_answer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(qv::QVDLLCache<void>::GetProcAddressFullDLLName<Answer>(QVTEST_PLAIN_LIBRARY,
                                                                      "qvtest_plain_library_answer"),
              answer);
    EXPECT_EQ(Lookups("qvtest_plain_library_answer"), 1);
    // Still one load: the direct call finds the entry that the creations made.
    EXPECT_EQ(Opens(QVTEST_PLAIN_LIBRARY), 1);
}

TEST_F(ModuleCache, FailedLoadIsTriedAgain) {
    if (!AloneInThisProcess()) return;
    fs::create_directories(Registrations());
    const std::string later = At("m/later.so");
    fs::create_directories(At("m"));
    // The link may point to a file that does not exist yet, so the class is registered while its
    // module is missing.
    fs::create_symlink(later, LinkOf(CLSID_TwoFaces));
    EXPECT_EQ(CreateOnce(CLSID_TwoFaces), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(CreateOnce(CLSID_TwoFaces), CLASS_E_CLASSNOTAVAILABLE);
    // Each creation tried the load again, so a failed load is not remembered, unlike a missing
    // export.
    EXPECT_EQ(Opens(later), 2);

    // Once the file is there the next creation loads it.
    fs::copy_file(QVTEST_MODULE_A, later);
    EXPECT_EQ(CreateOnce(CLSID_TwoFaces), S_OK);
    EXPECT_EQ(Opens(later), 3);
    EXPECT_EQ(CreateOnce(CLSID_TwoFaces), S_OK);
    // The third attempt succeeded, and from then on the count stays at 3.
    EXPECT_EQ(Opens(later), 3);
}

TEST_F(ModuleCache, UnknownModuleOrExportGivesNull) {
    if (!AloneInThisProcess()) return;
    // Here the load itself fails; in the next two calls the module loads and only the export is
    // missing.
    EXPECT_EQ(qv::QVDLLCache<void>::GetProcAddressFullDLLName<void()>(At("none.so").c_str(), "f"), nullptr);
    EXPECT_EQ(qv::QVDLLCache<void>::GetProcAddressFullDLLName<void()>(QVTEST_MODULE_A, "no_such_export"), nullptr);
    EXPECT_EQ(qv::QVDLLCache<void>::GetProcAddressFullDLLName<void()>(QVTEST_MODULE_A, "no_such_export"), nullptr);
    EXPECT_EQ(Lookups("no_such_export"), 1);
    // A null file name gives null as well.
    EXPECT_EQ(qv::QVDLLCache<void>::GetProcAddressFullDLLName<void()>(nullptr, "f"), nullptr);
}

}  // namespace
