// Registration into a registrations directory and creation by class
// identifier, with real modules, each case in a sandbox of its own.
#include <dlfcn.h>
#include <unistd.h>

#include <barrier>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "qv/QVComHelper.h"
#include "qv/QVModule.h"
#include "qv/QVSmartPtr.h"
#include "registry_helpers.h"

namespace {

namespace fs = std::filesystem;
using namespace qvtest_com;
using qv::QVSmartPtr;

// A wrong result is recorded with the class identifier but does not stop the test, so callers must
// check the returned pointer before they use it. Rows that are meant to fail pass the expected
// code.
template <class T>
QVSmartPtr<T> Create(const qv::CLSID& clsid, HRESULT expected = S_OK) {
    QVSmartPtr<T> object;
    EXPECT_EQ(object.CoCreateInstance(clsid), expected) << qv::guid_to_string(clsid);
    return object;
}

// A snapshot of the four counters a module keeps for one class tag. Tests take one before and one
// after and compare the difference, so earlier objects of the same class do not disturb them.
struct Life {
    std::int64_t constructed, destroyed, finalConstructs, finalReleases;
    bool operator==(const Life&) const = default;
};
// GoogleTest finds this operator and uses it to print a mismatch with named counters instead of
// raw bytes.
std::ostream& operator<<(std::ostream& os, const Life& l) {
    return os << "{constructed " << l.constructed << ", destroyed " << l.destroyed << ", FinalConstruct "
              << l.finalConstructs << ", FinalRelease " << l.finalReleases << "}";
}
// The numbers come from the module that made the probe. Objects of module B must therefore be
// counted through a probe of module B.
Life LifeOf(IQVTestProbe* probe, std::int32_t tag) {
    return {probe->Count(tag, kConstructed), probe->Count(tag, kDestroyed), probe->Count(tag, kFinalConstructRuns),
            probe->Count(tag, kFinalReleaseRuns)};
}
Life operator-(const Life& a, const Life& b) {
    return {a.constructed - b.constructed, a.destroyed - b.destroyed, a.finalConstructs - b.finalConstructs,
            a.finalReleases - b.finalReleases};
}

using ModulePath = SandboxedRegistry;

TEST_F(ModulePath, RegistrationLeavesOneAbsoluteLinkPerClass) {
    ASSERT_EQ(Register(QVTEST_MODULE_A), "00000000\n");
    // Only upper-case digits in braces match. As each directory entry is tested, a leftover
    // temporary name would fail here as well.
    const std::regex name(R"(^\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}$)");
    // Compares whole sets, so a class without a link and a link without a class both fail. It is
    // called again after each further registration.
    auto linksPointAt = [&](const std::string& module) {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(Registrations())) {
            std::string file = entry.path().filename().string();
            EXPECT_TRUE(std::regex_match(file, name)) << file;
            EXPECT_TRUE(entry.is_symlink()) << file;
            // read_symlink returns the stored target without resolving it, so a relative target
            // would not equal the absolute path.
            EXPECT_EQ(fs::read_symlink(entry.path()).string(), module) << file;
            names.insert(file);
        }
        std::set<std::string> expected;
        for (const qv::CLSID& clsid : ClassesOfA()) expected.insert(qv::guid_to_string(clsid));
        EXPECT_EQ(names, expected);
    };
    linksPointAt(QVTEST_MODULE_A);

    // Registering again from a copy repoints every link and leaves nothing else.
    fs::create_directories(At("p2"));
    const std::string copy = At("p2/libqvtest_module_a.so");
    fs::copy_file(QVTEST_MODULE_A, copy);
    ASSERT_EQ(Register(copy), "00000000\n");
    linksPointAt(copy);

    // A module loaded by a relative name still writes an absolute target.
    qvtest::RunOptions inP2;
    // The child process starts in p2, so "./" names the copy there, and the stored target must
    // again be the full path of that copy.
    inP2.workingDirectory = At("p2");
    EXPECT_EQ(Tool({"register", "./libqvtest_module_a.so"}, inP2), "00000000\n");
    linksPointAt(copy);
}

TEST_F(ModulePath, FreshProcessCreatesAndCallsEveryClass) {
    // Nothing below runs in this process when the helper answers false. The totals at the end of
    // the test are absolute, so they hold only where no other test has created these classes.
    if (!AloneInThisProcess()) return;
    ASSERT_EQ(Register(QVTEST_MODULE_A), "00000000\n");
    ASSERT_EQ(Register(QVTEST_MODULE_B), "00000000\n");
    auto probe = Create<IQVTestProbe>(CLSID_ProbeA);
    ASSERT_TRUE(probe);
    // Each row must bring the module's count back to this number, which shows that neither an
    // object nor a factory was left behind.
    const std::int32_t baseline = probe->ModuleCount();
    EXPECT_EQ(baseline, 1) << "the probe alone; its factory is gone";

    struct Case {
        const char* name;
        qv::CLSID clsid;
        bool askMissingInterface;
        HRESULT expected;
        std::int32_t tag;
        Life delta;  // once the object, if any, is released
    };
    // The four numbers are constructed, destroyed, FinalConstruct and FinalRelease. A throwing
    // constructor gives 1, 1, 0, 0, because neither final step is reached. A FinalConstruct that
    // fails or throws is still followed by FinalRelease and destruction. S_FALSE from
    // FinalConstruct yields no object, although it is a success code by COM's usual test.
    const Case cases[] = {
        {"two interfaces", CLSID_TwoFaces, false, S_OK, kTwoFaces, {1, 1, 1, 1}},
        {"an interface the class lacks", CLSID_TwoFaces, true, E_NOINTERFACE, kTwoFaces, {1, 1, 1, 1}},
        {"FinalConstruct answers 1", CLSID_FinalConstructFails, false, S_FALSE, kFinalConstructFails, {1, 1, 1, 1}},
        {"constructor throws", CLSID_ConstructorThrows, false, E_OUTOFMEMORY, kConstructorThrows, {1, 1, 0, 0}},
        {"FinalConstruct throws", CLSID_FinalConstructThrows, false, E_OUTOFMEMORY, kFinalConstructThrows, {1, 1, 1, 1}},
        {"self reference in FinalRelease", CLSID_SelfRefRelease, false, S_OK, kSelfRefRelease, {1, 1, 0, 1}},
        {"creates a sibling in FinalConstruct", CLSID_NestedCreator, false, S_OK, kNestedCreator, {1, 1, 1, 1}},
        {"nested twice in this module's copy", CLSID_NestedOuter, false, S_OK, kNestedOuter, {1, 1, 1, 1}},
        {"aggregates module B", CLSID_Outer, false, S_OK, kOuter, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Life before = LifeOf(probe, c.tag);
        // The object is built before the interface is asked for, so this path still expects one
        // full life even though the caller gets nothing.
        if (c.askMissingInterface) {
            auto object = Create<IQVTestInner>(c.clsid, c.expected);
            EXPECT_FALSE(object);
        } else {
            // The pointer lives in this branch alone, so the object is released at its closing
            // brace, before the counters are read again.
            auto object = Create<IQVTestObject>(c.clsid, c.expected);
            EXPECT_EQ(static_cast<bool>(object), c.expected == S_OK);
            if (object) {
                EXPECT_EQ(object->ModuleTag(), kModuleA);
                EXPECT_EQ(object->ClassTag(), c.tag);
                // One reference, the caller's: creation has already given back those it took on
                // the way.
                EXPECT_EQ(object->OwnRefCount(), 1);
                EXPECT_GT(probe->ModuleCount(), baseline);
                QVSmartPtr<IQVTestGreeter> greeter;
                // Not all the classes have this interface, so a refusal is simply passed over. The
                // pointer is declared inside the block and gives its reference back there.
                if (object->QueryInterface(&greeter) == S_OK) {
                    EXPECT_EQ(greeter->Twice(-21), -42);
                }
            }
        }
        EXPECT_EQ(LifeOf(probe, c.tag) - before, c.delta);
        EXPECT_EQ(probe->ModuleCount(), baseline);
    }
    // Two nested creations made two siblings, and both are gone.
    EXPECT_EQ(LifeOf(probe, kTwoFaces), (Life{4, 4, 4, 4}));
    // One comes from the class's own row and one from the row that nests twice. In the same way
    // the four of kTwoFaces are its two rows plus one sibling from each of the two nested
    // creations.
    EXPECT_EQ(LifeOf(probe, kNestedCreator), (Life{2, 2, 2, 2}));
}

TEST_F(ModulePath, AggregationAcrossModulesShowsOneObject) {
    if (!AloneInThisProcess()) return;
    ASSERT_EQ(Register(QVTEST_MODULE_A), "00000000\n");
    ASSERT_EQ(Register(QVTEST_MODULE_B), "00000000\n");
    auto probeB = Create<IQVTestProbe>(CLSID_ProbeB);
    ASSERT_TRUE(probeB);
    // Taken before the outer object exists, so the differences below describe the single inner
    // object it brings along.
    const Life innerBefore = LifeOf(probeB, kInner);

    auto outer = Create<IQVTestObject>(CLSID_Outer);
    ASSERT_TRUE(outer);
    // Constructed and finished, but neither released nor destroyed: the inner object is alive.
    EXPECT_EQ(LifeOf(probeB, kInner) - innerBefore, (Life{1, 0, 1, 0}));
    QVSmartPtr<IQVTestInner> inner;
    ASSERT_EQ(outer->QueryInterface(&inner), S_OK);
    EXPECT_EQ(inner->InnerValue(), 0x1B);
    // One reference from the creation and one from the query for the inner interface, which is
    // passed on to the outer object.
    EXPECT_EQ(outer->OwnRefCount(), 2) << "the inner interface counts on the outer object";
    EXPECT_EQ(inner->InnerOwnRefCount(), 1) << "only the outer object's own reference";

    // One identity, whichever module's interface is asked.
    void* fromOuter = nullptr;
    void* fromInner = nullptr;
    ASSERT_EQ(outer->QueryInterface(qv::IID_IQVUnknown, &fromOuter), S_OK);
    ASSERT_EQ(inner->QueryInterface(qv::IID_IQVUnknown, &fromInner), S_OK);
    // COM promises equal pointers for one object only when both were asked for as the base
    // interface; other interface pointers of the same object may differ.
    EXPECT_EQ(fromInner, fromOuter);
    // These are raw pointers, so their references must be given back by hand. Otherwise the counts
    // checked below would be two too high.
    static_cast<qv::IQVUnknown*>(fromInner)->Release();
    static_cast<qv::IQVUnknown*>(fromOuter)->Release();
    QVSmartPtr<IQVTestObject> backToOuter;
    ASSERT_EQ(inner->QueryInterface(&backToOuter), S_OK);
    EXPECT_EQ(backToOuter->ModuleTag(), kModuleA) << "the outer object answers the inner's queries";
    // Released here to bring the outer count back to 2, which the next AddRef raises to 3.
    backToOuter.Release();

    EXPECT_EQ(inner->AddRef(), 3u);
    EXPECT_EQ(outer->OwnRefCount(), 3);
    EXPECT_EQ(inner->InnerOwnRefCount(), 1);
    EXPECT_EQ(inner->Release(), 2u);

    // An outer object that asks for anything but IQVUnknown is refused.
    QVSmartPtr<IQVTestInner> refused;
    // With an outer object given, the caller must ask for the base interface: that is the one
    // through which the outer object controls the inner one's own life. The refusal must also
    // leave no reference on the outer object and build no second inner one, as the next checks
    // show.
    EXPECT_EQ(refused.CoCreateInstance(CLSID_Inner, outer), CLASS_E_NOAGGREGATION);
    EXPECT_FALSE(refused);
    EXPECT_EQ(outer->OwnRefCount(), 2);
    EXPECT_EQ(LifeOf(probeB, kInner) - innerBefore, (Life{1, 0, 1, 0}));

    // Only the outer object's count falls, from 2 to 1. The inner object stays alive, since the
    // outer one still holds it.
    inner.Release();
    EXPECT_EQ(LifeOf(probeB, kInner) - innerBefore, (Life{1, 0, 1, 0}));
    EXPECT_EQ(outer->OwnRefCount(), 1);
    outer.Release();
    EXPECT_EQ(LifeOf(probeB, kInner) - innerBefore, (Life{1, 1, 1, 1})) << "one Release ends both objects";
    // What remains is the probe itself, so neither the inner object nor its factory still counts.
    EXPECT_EQ(probeB->ModuleCount(), 1);
}

TEST_F(ModulePath, CreationFailures) {
    if (!AloneInThisProcess()) return;
    ASSERT_EQ(Register(QVTEST_MODULE_A), "00000000\n");
    auto probe = Create<IQVTestProbe>(CLSID_ProbeA);
    ASSERT_TRUE(probe);
    const std::string other = At("other");
    fs::create_directories(other);
    qvtest::WriteFile(other + "/not-a-module.so", "plain text\n");

    // The place where each row puts a different thing, under the name of a class that module A
    // does not serve.
    const std::string entry = LinkOf(CLSID_NotServed);
    struct Case {
        const char* name;
        // Lambdas without captures turn into function pointers, which is why both paths are passed
        // in as arguments.
        void (*make)(const std::string& entry, const std::string& other);
        HRESULT expected;
        // Tells whether the smart pointer still owns its earlier object after the failed call.
        bool keepsHeld;
    };
    // The rows fall into two groups. Where the name is not a symbolic link, the class counts as
    // not registered and the pointer is left as it was; a regular file is refused even when it
    // contains the path of a real module. Once there is a link, failure at any later step gives
    // CLASS_E_CLASSNOTAVAILABLE, and by then the pointer has let go of its object.
    const Case cases[] = {
        {"no entry", [](const std::string&, const std::string&) {}, E_CLASSNOTREGISTERED, true},
        {"a regular file", [](const std::string& e, const std::string&) { qvtest::WriteFile(e, QVTEST_MODULE_A); },
         E_CLASSNOTREGISTERED, true},
        {"a directory", [](const std::string& e, const std::string&) { fs::create_directory(e); },
         E_CLASSNOTREGISTERED, true},
        {"a dangling link", [](const std::string& e, const std::string& o) { fs::create_symlink(o + "/gone.so", e); },
         CLASS_E_CLASSNOTAVAILABLE, false},
        {"a file that is no library",
         [](const std::string& e, const std::string& o) { fs::create_symlink(o + "/not-a-module.so", e); },
         CLASS_E_CLASSNOTAVAILABLE, false},
        {"a library without the exports",
         [](const std::string& e, const std::string&) { fs::create_symlink(QVTEST_PLAIN_LIBRARY, e); },
         CLASS_E_CLASSNOTAVAILABLE, false},
        {"a module that does not serve the class",
         [](const std::string& e, const std::string&) { fs::create_symlink(QVTEST_MODULE_A, e); },
         CLASS_E_CLASSNOTAVAILABLE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copes with a missing entry, a file and a directory alike. It removes a link itself and
        // does not follow it, so the real module the last row points at survives.
        fs::remove_all(entry);
        c.make(entry, other);
        auto held = Create<IQVTestObject>(CLSID_TwoFaces);
        ASSERT_TRUE(held);
        // An address without a reference of its own. It is compared but never followed, because in
        // the later rows the object is gone.
        IQVTestObject* old = held;
        // Read after the held object was made, so its construction is not in the difference: a
        // release shows as 0, 1, 0, 1.
        const Life before = LifeOf(probe, kTwoFaces);
        EXPECT_EQ(held.CoCreateInstance(CLSID_NotServed), c.expected);
        if (c.keepsHeld) {
            EXPECT_EQ(held.get(), old);
            EXPECT_EQ(LifeOf(probe, kTwoFaces) - before, (Life{0, 0, 0, 0}));
        } else {
            EXPECT_FALSE(held);
            EXPECT_EQ(LifeOf(probe, kTwoFaces) - before, (Life{0, 1, 0, 1})) << "the held object was released";
        }
    }
}

TEST_F(ModulePath, RelativeTargetIsTakenAgainstTheLinkDirectory) {
    if (!AloneInThisProcess()) return;
    fs::create_directories(Registrations());
    fs::create_directories(At("r/modules"));
    fs::copy_file(QVTEST_MODULE_A, At("r/modules/liba.so"));
    // The target is stored as written. Seen from the link's directory r/s it leads to r/modules,
    // where the copy lies.
    fs::create_symlink("../modules/liba.so", LinkOf(CLSID_TwoFaces));
    // The working directory must not matter.
    fs::create_directories(At("elsewhere/modules"));
    // This changes the directory of the whole process. Resolved from here, the same target would
    // lead to a directory that does not exist.
    fs::current_path(At("elsewhere"));
    // The link's directory and the target are joined as text and the ".." stays in the result, so
    // the comparison is with the unshortened path.
    EXPECT_EQ(qv::GetServerFileName(qv::guid_to_string(CLSID_TwoFaces).c_str()), At("r/s/../modules/liba.so"));
    auto object = Create<IQVTestObject>(CLSID_TwoFaces);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->ModuleTag(), kModuleA);
}

TEST_F(ModulePath, LinkNamesAreSingleEntries) {
    if (!AloneInThisProcess()) return;
    // Both links made below are real and lead to a working module. An empty answer can thus only
    // come from refusing the name, not from finding nothing: r/x is what "../x" and the absolute
    // name would reach.
    fs::create_directories(At("r/s/sub"));
    fs::create_symlink(QVTEST_MODULE_A, At("r/s/sub/x"));
    fs::create_symlink(QVTEST_MODULE_A, At("r/x"));
    for (const std::string& name : {std::string("sub/x"), std::string("../x"), std::string(".."), std::string("."),
                                    std::string(), At("r/x")})
        EXPECT_EQ(qv::GetServerFileName(name.c_str()), "") << '"' << name << '"';
    // A null name gets the same empty answer as an unusable one.
    EXPECT_EQ(qv::GetServerFileName(nullptr), "");
}

// With UseUserHome and no home directory the registrations directory is
// unknown; neither creation nor registration falls back on the working
// directory.
TEST(EmptyRegistrationsDirectory, NeverMeansTheWorkingDirectory) {
    if (!InSandbox()) GTEST_SKIP() << "writes /etc/quovant: runs only inside qvsandbox (ctest)";
    if (!AloneInThisProcess()) return;
    qvtest::TempDir base;
    const std::string registrations = base.Path() + "/r/s";
    const std::string cwd = base.Path() + "/cwd";
    // The configuration names a directory as well, and it must not be used in place of the unknown
    // home; the last check confirms that it was never made.
    WriteConfig("UseUserHome = 1\nComRegDir = " + registrations + "\n");
    fs::create_directories(cwd);
    fs::current_path(cwd);
    // A bait: under this name a lookup in the working directory would find a module that does
    // serve the class, and the creation would succeed.
    fs::create_symlink(QVTEST_MODULE_A, cwd + "/" + qv::guid_to_string(CLSID_TwoFaces));
    // Must come before the first creation, because the directory is chosen once per process. An
    // empty HOME counts as none.
    setenv("HOME", "", 1);
    QVSmartPtr<IQVTestObject> object;
    EXPECT_EQ(object.CoCreateInstance(CLSID_TwoFaces), E_CLASSNOTREGISTERED);

    // The bait is taken away so that an empty directory afterwards proves that registration wrote
    // nothing there.
    fs::remove(cwd + "/" + qv::guid_to_string(CLSID_TwoFaces));
    qvtest::RunOptions options;
    options.workingDirectory = cwd;
    options.env = {"HOME="};
    EXPECT_EQ(Tool({"register", QVTEST_MODULE_A}, options), "80040201\n");
    EXPECT_EQ(Tool({"unregister", QVTEST_MODULE_A}, options), "80040201\n");
    EXPECT_TRUE(fs::is_empty(cwd));
    EXPECT_FALSE(fs::exists(registrations));
}

TEST_F(ModulePath, RegistrationStopsAtTheFirstRowItCannotLink) {
    // Another kind of entry under row 3's name: earlier rows linked, it and
    // later rows not, the entry untouched.
    fs::create_directories(Registrations());
    // A regular file holds the name that row 3 needs. Registration may replace a link of that name
    // but not this.
    qvtest::WriteFile(LinkOf(ClassesOfA()[3]), "someone else's\n");
    EXPECT_EQ(Register(QVTEST_MODULE_A), "80040201\n");
    EXPECT_EQ(qvtest::ReadFile(LinkOf(ClassesOfA()[3])), "someone else's\n");
    for (std::size_t row = 0; row < ClassesOfA().size(); ++row) {
        if (row == 3) continue;
        // Rows 0, 1 and 2 must be links, and those from 4 on must not be.
        EXPECT_EQ(fs::is_symlink(LinkOf(ClassesOfA()[row])), row < 3) << "row " << row;
    }
    // Three finished links and the foreign file make four.
    EXPECT_EQ(std::distance(fs::directory_iterator(Registrations()), fs::directory_iterator()), 4)
        << "no temporary link is left behind";

    fs::remove_all(Registrations());
    // Also makes the registrations directory again, which was just removed. This time a directory
    // blocks the very first row.
    fs::create_directories(LinkOf(ClassesOfA()[0]));
    EXPECT_EQ(Register(QVTEST_MODULE_A), "80040201\n");
    EXPECT_TRUE(fs::is_directory(LinkOf(ClassesOfA()[0])));

    // A directory that cannot be made because a file stands in its path.
    qvtest::WriteFile(At("file"), "");
    WriteConfig("ComRegDir = " + At("file/sub") + "\n");
    EXPECT_EQ(Register(QVTEST_MODULE_A), "80040201\n");
    // The file in the way must still be a file and still be empty.
    EXPECT_EQ(qvtest::ReadFile(At("file")), "");
}

TEST_F(ModulePath, UnregistrationRemovesLinksWhateverTheyPointAt) {
    ASSERT_EQ(Register(QVTEST_MODULE_A), "00000000\n");
    // The link is replaced by one to a path that has nothing to do with the module. Removal goes
    // by the class name alone, so this one has to disappear too.
    fs::remove(LinkOf(ClassesOfA()[2]));
    fs::create_symlink("/somewhere/else.so", LinkOf(ClassesOfA()[2]));
    EXPECT_EQ(Unregister(QVTEST_MODULE_A), "00000000\n");
    EXPECT_TRUE(fs::is_empty(Registrations()));

    // A missing first row stops at once and removes nothing.
    ASSERT_EQ(Register(QVTEST_MODULE_A), "00000000\n");
    // The previous run left the directory empty and the new registration filled it again, so the
    // missing first row is the only difference.
    fs::remove(LinkOf(ClassesOfA()[0]));
    EXPECT_EQ(Unregister(QVTEST_MODULE_A), "80040201\n");
    for (std::size_t row = 1; row < ClassesOfA().size(); ++row)
        EXPECT_TRUE(fs::is_symlink(LinkOf(ClassesOfA()[row]))) << "row " << row;

    // An entry of another kind stops there; earlier rows are gone, later stay.
    ASSERT_EQ(Register(QVTEST_MODULE_A), "00000000\n");
    // The registration just before this has put back the first row's link, so the rows up to this
    // one are complete when the run starts.
    fs::remove(LinkOf(ClassesOfA()[4]));
    qvtest::WriteFile(LinkOf(ClassesOfA()[4]), "x");
    EXPECT_EQ(Unregister(QVTEST_MODULE_A), "80040201\n");
    for (std::size_t row = 0; row < ClassesOfA().size(); ++row)
        if (row != 4) {
            // Rows 0 to 3 were removed before the stop, and rows after 4 were not reached.
            EXPECT_EQ(fs::is_symlink(LinkOf(ClassesOfA()[row])), row > 4) << "row " << row;
        }
    EXPECT_EQ(qvtest::ReadFile(LinkOf(ClassesOfA()[4])), "x");
}

TEST_F(ModulePath, NestedCreationInAFreshProcessEnds) {
    ASSERT_EQ(Register(QVTEST_MODULE_A), "00000000\n");
    qvtest::RunOptions options;
    options.timeout = std::chrono::seconds(60);
    // Run in a child with a time limit, so that a creation waiting for itself ends as a failed
    // test and does not block the whole run.
    qvtest::RunResult result = qvtest::Run({QVTEST_COMTOOL, "nested"}, options);
    EXPECT_EQ(result.signal, 0) << "SIGALRM means the nested creation hung";
    EXPECT_EQ(result.out, "00000000 10\n");
}

TEST_F(ModulePath, ExportsServeTheClassTable) {
    if (!AloneInThisProcess()) return;
    void* module = dlopen(QVTEST_MODULE_A, RTLD_NOW);
    ASSERT_NE(module, nullptr) << dlerror();
    auto* getClassObject = reinterpret_cast<qv::DllGetClassObjectFn*>(dlsym(module, "DllGetClassObject"));
    auto* canUnloadNow = reinterpret_cast<qv::DllRegisterServerFn*>(dlsym(module, "DllCanUnloadNow"));
    ASSERT_NE(getClassObject, nullptr);
    ASSERT_NE(canUnloadNow, nullptr);
    EXPECT_EQ(canUnloadNow(), S_FALSE);

    int sentinel = 0;
    // Starts at a known address that is not null, so a pointer left alone can be told from one
    // that was cleared. It is compared but never read through.
    void* out = &sentinel;
    EXPECT_EQ(getClassObject(CLSID_NotServed, qv::IID_IQVClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, &sentinel) << "a class the module does not serve leaves the out pointer alone";
    // Here the class is served but its factory lacks the interface asked for, and now the out
    // pointer must be cleared, unlike in the call above.
    EXPECT_EQ(getClassObject(CLSID_TwoFaces, IQVTestObject::__uuid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(getClassObject(CLSID_TwoFaces, qv::IID_IQVClassFactory, nullptr), E_POINTER);

    for (const qv::IID& iid : {qv::IID_IQVClassFactory, qv::IID_IQVUnknown}) {
        ASSERT_EQ(getClassObject(CLSID_TwoFaces, iid, &out), S_OK);
        auto* factory = static_cast<qv::IQVUnknown*>(out);
        // A result of 2 shows that the caller held exactly one reference. Two releases then take
        // the count to 0, which ends the use of the factory pointer.
        EXPECT_EQ(factory->AddRef(), 2u);
        EXPECT_EQ(factory->Release(), 1u);
        EXPECT_EQ(factory->Release(), 0u) << "one reference, handed to the caller";
    }
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "also with nothing alive";
}

std::set<std::string> DefinedDynamicSymbols(const std::string& file) {
    qvtest::RunResult result = qvtest::Run({"readelf", "--dyn-syms", "-W", file});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::set<std::string> names;
    std::istringstream lines(result.out);
    std::string line;
    // A row of readelf holds number, value, size, type, binding, visibility, section and name; the
    // two groups catch the last two. A section of UND marks a symbol the file only imports, so it
    // is left out. The wide option keeps each symbol on one line.
    const std::regex row(R"(^\s*\d+:\s+[0-9a-f]+\s+\d+\s+\S+\s+\S+\s+\S+\s+(\S+)\s+(\S+))");
    std::smatch m;
    while (std::getline(lines, line))
        if (std::regex_search(line, m, row) && m[1] != "UND") names.insert(m[2]);
    return names;
}

TEST(ModuleSymbols, OnlyTheFourEntryPoints) {
    const std::set<std::string> entryPoints = {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer",
                                               "DllUnregisterServer"};
    // An exact comparison of sets, so one extra exported symbol fails just as a missing entry
    // point does.
    EXPECT_EQ(DefinedDynamicSymbols(QVTEST_MODULE_A), entryPoints);
    EXPECT_EQ(DefinedDynamicSymbols(QVTEST_MODULE_B), entryPoints);
    // The host below must really export a table of its own for its case to mean anything.
    std::set<std::string> host = DefinedDynamicSymbols(QVTEST_EXPORTING_HOST);
    EXPECT_TRUE(host.count("DllGetClassObject"));
    // The mangled form of qv::g_QVComObjectEntries.
    EXPECT_TRUE(host.count("_ZN2qv20g_QVComObjectEntriesE"));
}

// ELF lookup normally prefers the program's definition of an exported symbol over a library's. A
// module that found its class table through such a symbol would be handed the host's table; this
// test has a host that exports one of the same name.
TEST_F(ModulePath, ExportingProgramStillReachesTheModulesClass) {
    ASSERT_EQ(Register(QVTEST_MODULE_A), "00000000\n");
    qvtest::RunResult result = qvtest::Run({QVTEST_EXPORTING_HOST});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "local 00000000 14\nremote 00000000 10\n");
}

// First use of the creation path from eight threads at once: one module
// load, exact counts, one destruction per object.
TEST_F(ModulePath, FirstUseFromEightThreads) {
    if (!AloneInThisProcess()) return;
    ASSERT_EQ(Register(QVTEST_MODULE_A), "00000000\n");
    constexpr int kThreads = 8;
    constexpr int kRounds = 25;
    // Holds each thread until all eight have arrived, so that their first creations meet in time.
    std::barrier start(kThreads);
    // Atomic because several threads may add to it at once; the threads do no GoogleTest checks
    // themselves.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            start.arrive_and_wait();
            for (int i = 0; i < kRounds; ++i) {
                QVSmartPtr<IQVTestObject> object;
                // The tag is asked for only after S_OK, since the right side of the || is not
                // evaluated when creation failed and there may be no object.
                if (object.CoCreateInstance(CLSID_TwoFaces) != S_OK || object->ModuleTag() != kModuleA) ++failures;
                // The copy takes over the object when the first pointer lets go, so the last
                // reference falls at the end of the round. A reference lost or counted twice would
                // show in the totals.
                QVSmartPtr<IQVTestObject> copy = object;
                object.Release();
            }
        });
    // The lambdas refer to locals of this function, so the threads must end before it goes on.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    // Made only after the threads are done; a probe made earlier would have loaded the module
    // already and spoiled the first use.
    auto probe = Create<IQVTestProbe>(CLSID_ProbeA);
    ASSERT_TRUE(probe);
    // Eight threads with 25 rounds each make 200 for each counter.
    EXPECT_EQ(LifeOf(probe, kTwoFaces), (Life{kThreads * kRounds, kThreads * kRounds, kThreads * kRounds,
                                               kThreads * kRounds}));
    EXPECT_EQ(probe->ModuleCount(), 1);
}

// The directory is chosen from the configuration, once per process; each
// row runs in a process of its own.
TEST(RegistrationsDirectory, ChosenOncePerProcess) {
    if (!InSandbox()) GTEST_SKIP() << "writes /etc/quovant: runs only inside qvsandbox (ctest)";
    struct Case {
        const char* config;  // null: no file
        const char* home;    // null: HOME unset
        const char* expected;
    };
    // The home setting wins over ComRegDir, but only for values such as 1, yes and True; "on" does
    // not count. Without a home the answer is empty and not the default. Keys below a section
    // header are ignored, quotes are removed and a final slash is kept. One line that cannot be
    // read throws away the whole file, so the valid lines before it have no effect and the default
    // applies.
    const Case cases[] = {
        {nullptr, "/home/u", "/lib/quovant/QVComRegistrations"},
        {"", "/home/u", "/lib/quovant/QVComRegistrations"},
        {"ComRegDir = /x/y", "/home/u", "/x/y"},
        {"ComRegDir = /x/y/", "/home/u", "/x/y/"},
        {"ComRegDir = '/with space'", "/home/u", "/with space"},
        {"UseUserHome = 1", "/home/u", "/home/u/.config/QVComRegistrations"},
        {"UseUserHome = yes\nComRegDir = /x", "/home/u", "/home/u/.config/QVComRegistrations"},
        {"UseUserHome = True", "/home/u", "/home/u/.config/QVComRegistrations"},
        {"UseUserHome = on\nComRegDir = /x", "/home/u", "/x"},
        {"UseUserHome = on", "/home/u", "/lib/quovant/QVComRegistrations"},
        {"UseUserHome = 0\nComRegDir = /x", "/home/u", "/x"},
        {"UseUserHome = 1", nullptr, ""},
        {"UseUserHome = 1", "", ""},
        {"[named]\nComRegDir = /x\nUseUserHome = 1", "/home/u", "/lib/quovant/QVComRegistrations"},
        {"ComRegDir = /x\n[named]\nComRegDir = /y", "/home/u", "/x"},
        {"ComRegDir = /x\nUseUserHome = 1\nbroken line", "/home/u", "/lib/quovant/QVComRegistrations"},
    };
    for (const Case& c : cases) {
        std::string label = c.config ? c.config : "(no file)";
        // Clears away the previous row's file, so a row without a configuration really runs
        // without one.
        std::filesystem::remove(kConfigFile);
        if (c.config) WriteConfig(std::string(c.config) + "\n");
        std::vector<std::string> argv;
        qvtest::RunOptions options;
        if (c.home) {
            argv = {QVTEST_COMTOOL, "dir"};
            options.env = {std::string("HOME=") + c.home};
        } else {
            // Starts the tool with the variable absent, which is a different case from the empty
            // value in the row after it.
            argv = {"/usr/bin/env", "-u", "HOME", QVTEST_COMTOOL, "dir"};
        }
        qvtest::RunResult result = qvtest::Run(argv, options);
        // The brackets make an empty directory visible in the output.
        EXPECT_EQ(result.out, std::string("[") + c.expected + "]\n") << label;
        // A file that does not parse is reported once; a missing one is not.
        bool broken = c.config && std::string(c.config).find("broken") != std::string::npos;
        // The message counts lines from zero: the unreadable line is the third in its file and is
        // reported as 2.
        EXPECT_EQ(result.err, broken ? "Error during processing config file: \"Bad value format\", Line: \"broken "
                                       "line(2)\", fn: \"/etc/quovant/qvcom.conf\"\n"
                                     : "")
            << label;
    }

    WriteConfig("ComRegDir = /first\n");
    // The tool prints the directory, rewrites the file and prints again, both times with the first
    // choice. The file keeps the new text, so the fresh process started next must answer with the
    // second.
    EXPECT_EQ(Tool({"dir-edit", kConfigFile, "ComRegDir = /second\n"}), "[/first]\n[/first]\n")
        << "the file is read once per process";
    EXPECT_EQ(Tool({"dir"}), "[/second]\n");
}

}  // namespace
