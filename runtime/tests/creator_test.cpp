// The per-process loader of a plain library's creator export.
#include <atomic>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "probe/IProbe.h"
#include "qv/Creator.h"
#include "qvtest/process.h"

namespace {

namespace fs = std::filesystem;

// Creates probe objects through qv::Creator and checks which copy of the library serves them, what
// happens after a failed load and whether objects leak. The fixture lays out bin and lib in a
// temporary directory, and LiveIn asks the loaded copy how many probes are alive. IOther is an
// interface the probes do not have, used to check that a refused object is released. The last test
// replaces the library with Builtin, a creator linked into the program.
struct IOther : qv::IQVUnknown {
    static constexpr qv::IID __uuid = {0x0D3F58A1, 0x7E62, 0x4B90, {0x8C, 0x15, 0xE4, 0x2A, 0x97, 0x30, 0x6B, 0xD1}};

protected:
    ~IOther() = default;
};

// Returns null, so an object in the library tests can only have come from the library's own
// export.
qv::IQVUnknown* NoCreator() { return nullptr; }

// Each test has a Creator of its own: every instantiation keeps its own
// process-wide state.
constexpr const char* kProbe = "qvrawprobe";
constexpr const char* kCreate = "CreateProbe";
constexpr const char* kMissing = "NoSuchExport";
// The text is the same as kProbe's, but the template takes the variable's address, so each
// constant gives another Creator type. With one shared constant, the failed load of one test would
// also decide the others.
constexpr const char* kProbe2 = "qvrawprobe";
constexpr const char* kProbe3 = "qvrawprobe";
constexpr const char* kProbe4 = "qvrawprobe";
constexpr const char* kProbe5 = "qvrawprobe";

// Live probes in the copy of the library that file names.
int LiveIn(const std::string& file) {
    // RTLD_NOLOAD finds the library only if it is already loaded, so asking does not load it. The
    // result -1 therefore differs from 0, which means loaded with no live probes.
    void* h = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h == nullptr) return -1;
    auto live = reinterpret_cast<ProbeLiveFn>(dlsym(h, "ProbeLive"));
    int n = live ? live() : -1;
    // Gives back the reference that the dlopen above took, even though it loaded nothing.
    dlclose(h);
    return n;
}

class CreatorTest : public testing::Test {
protected:
    void SetUp() override {
        root = tmp.Path();
        fs::create_directories(root / "bin");
        fs::create_directories(root / "lib");
        fs::copy_file(QV_RAW_PROBE, root / "lib/libqvrawprobe.so");
    }

    // Keeps the ".." unresolved, because Where is compared as text with the path built from the
    // base directory.
    std::string Placed() const { return (root / "bin/../lib/libqvrawprobe.so").generic_string(); }

    qvtest::TempDir tmp;
    fs::path root;
};

TEST_F(CreatorTest, CreatesThroughTheInterfaceAndLeaksNothing) {
    using Loader = qv::Creator<qv::IQVUnknown, &kProbe, &kCreate, &NoCreator, false>;
    qv::QVSmartPtr<IProbe> probe = Loader::CreateInstance<IProbe>(root / "bin");
    ASSERT_TRUE(probe);
    EXPECT_EQ(std::string(probe->Where()), Placed());
    EXPECT_EQ(LiveIn(Placed()), 1);
    probe = nullptr;  // the one reference left was ours
    // 0 and not -1: the library stays loaded after its last object is gone.
    EXPECT_EQ(LiveIn(Placed()), 0);

    // An object without the interface is given back, not kept.
    EXPECT_FALSE(Loader::CreateInstance<IOther>(root / "bin"));
    EXPECT_EQ(LiveIn(Placed()), 0);
}

TEST_F(CreatorTest, LoadsOncePerProcess) {
    using Loader = qv::Creator<qv::IQVUnknown, &kProbe2, &kCreate, &NoCreator, false>;
    auto first = Loader::CreateInstance<IProbe>(root / "bin");
    ASSERT_TRUE(first);
    // Another base later changes nothing: the library in use stays.
    fs::create_directories(root / "other/lib");
    fs::copy_file(QV_RAW_PROBE, root / "other/lib/libqvrawprobe.so");
    auto second = Loader::CreateInstance<IProbe>(root / "other");
    ASSERT_TRUE(second);
    EXPECT_EQ(std::string(second->Where()), Placed());
    // Both probes are still held and are counted by the one copy in use.
    EXPECT_EQ(LiveIn(Placed()), 2);
}

TEST_F(CreatorTest, AFailedLoadIsFinal) {
    using Loader = qv::Creator<qv::IQVUnknown, &kProbe3, &kCreate, &NoCreator, false>;
    fs::create_directories(root / "empty/bin");
    // There is no lib beside this bin yet, so the load fails.
    EXPECT_FALSE(Loader::CreateInstance<IProbe>(root / "empty/bin"));
    fs::create_directories(root / "empty/lib");
    fs::copy_file(QV_RAW_PROBE, root / "empty/lib/libqvrawprobe.so");
    // The library is in place by now, yet the same call still gives nothing: the first failure is
    // remembered for the rest of the process.
    EXPECT_FALSE(Loader::CreateInstance<IProbe>(root / "empty/bin"));
}

TEST_F(CreatorTest, MissingExportGivesNothing) {
    using Loader = qv::Creator<qv::IQVUnknown, &kProbe4, &kMissing, &NoCreator, false>;
    EXPECT_FALSE(Loader::CreateInstance<IProbe>(root / "bin"));
}

TEST(CreatorOwnDirectory, EmptyBaseStartsBesideTheProgram) {
    // The probe is built into the tree's lib/, beside the tests' bin/.
    using Loader = qv::Creator<qv::IQVUnknown, &kProbe5, &kCreate, &NoCreator, false>;
    auto probe = Loader::CreateInstance<IProbe>({});
    ASSERT_TRUE(probe);
    const fs::path program = qv::QVGetModuleFileName(nullptr);
    EXPECT_EQ(std::string(probe->Where()), (program.parent_path() / "../lib/libqvrawprobe.so").generic_string());
}

// A creator linked into the program: no library is opened.
std::atomic<int> g_builtinLive{0};

// Counts its references from 1, the one that belongs to whoever created it. The private destructor
// leaves Release as the only way to destroy it.
class Builtin final : public IProbe {
public:
    Builtin() { ++g_builtinLive; }
    HRESULT QueryInterface(const qv::IID& iid, void** out) override {
        if (iid == qv::IID_IQVUnknown || iid == IProbe::__uuid) {
            // The pointer handed out carries its own reference, which the caller has to release.
            AddRef();
            *out = static_cast<IProbe*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return ++m_count; }
    std::uint32_t Release() override {
        // The count is copied first because m_count no longer exists after delete this.
        std::uint32_t left = --m_count;
        if (left == 0) delete this;
        return left;
    }
    const char* Where() override { return "builtin"; }

private:
    ~Builtin() { --g_builtinLive; }
    std::atomic<std::uint32_t> m_count{1};
};

qv::IQVUnknown* MakeBuiltin() { return new Builtin; }

constexpr const char* kNoLibrary = "qvnosuchlibrary";

TEST(CreatorStaticBuild, CallsTheLinkedCreator) {
    using Loader = qv::Creator<qv::IQVUnknown, &kNoLibrary, &kCreate, &MakeBuiltin, true>;
    auto probe = Loader::CreateInstance<IProbe>({});
    ASSERT_TRUE(probe);
    EXPECT_STREQ(probe->Where(), "builtin");
    // The object starts at 1 and QueryInterface makes it 2. The creator's reference has to be
    // dropped again, or setting probe to null would leave 1 and the object would live on.
    EXPECT_EQ(g_builtinLive, 1);
    probe = nullptr;
    EXPECT_EQ(g_builtinLive, 0);
    // QueryInterface refuses and adds no reference, so the first one must be released for the live
    // count to return to 0.
    EXPECT_FALSE(Loader::CreateInstance<IOther>({}));
    EXPECT_EQ(g_builtinLive, 0);
    // Called here with no library ever opened.
    Loader::Release();
}

}  // namespace
