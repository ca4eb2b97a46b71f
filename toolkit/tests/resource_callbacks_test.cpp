// The resource callbacks manager: its wrappers, the clean-ups and the
// validation passes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#include "qv/QVComBSTR.h"
#include "qv/QVComObject.h"
#include "qvtest/process.h"
#include "CQVResourceCallbacksMgr.h"
#include "CQVResourceHolderInternalFrThr.h"
#include "CQVResourceServer.h"
#include "CResourcesOwnersInfoCollection.h"
#include "QVToolkitPlatform.h"
#include "resource_test_doubles.h"

using namespace qvtk;
using namespace resource_test;
using namespace std::chrono_literals;

namespace {

// A callback whose liveness the test decides, and whose test can be held
// up until the test lets it go.
class ProbedCallBack : public IQVResourceCallBack, public IQVResourceCallBackInfo {
public:
    // The count starts at 1 for whoever called new. g_LiveDoubles goes up here and down in the
    // destructor, so a reference that is never released shows up in the fixture's TearDown, which
    // waits for that counter to reach 0.
    explicit ProbedCallBack(const qv::GUID& holder) : m_Holder(holder) { ++g_LiveDoubles; }
    virtual ~ProbedCallBack() { --g_LiveDoubles; }

    HRESULT QueryInterface(const qv::IID& iid, void** out) override {
        *out = nullptr;
        if (iid == qv::IID_IQVUnknown || iid == IQVResourceCallBack::__uuid)
            *out = static_cast<IQVResourceCallBack*>(this);
        else if (iid == IQVResourceCallBackInfo::__uuid)
            *out = static_cast<IQVResourceCallBackInfo*>(this);
        else
            return E_NOINTERFACE;
        // Both interfaces share the one count, so a reference taken through either keeps the whole
        // object.
        AddRef();
        return S_OK;
    }
    std::uint32_t AddRef() override { return ++m_Refs; }
    std::uint32_t Release() override {
        // The new count is copied to a local because m_Refs is gone once delete this has run.
        const std::uint32_t left = --m_Refs;
        if (left == 0) delete this;
        return left;
    }

    HRESULT GetResourceHolderGuid(qv::GUID* guid) override {
        *guid = m_Holder;
        return S_OK;
    }
    HRESULT TestIfAlive() override {
        // Counted before the wait, so a test can see that a pass has reached this callback while
        // it is still held. m_bTested below is set only after the wait, so the two together tell
        // "entered" from "finished".
        ++m_nTests;
        std::unique_lock lock(m_Mutex);
        // When nothing holds the callback the predicate is true at once and there is no wait. The
        // 10 s limit means that a test which fails before it calls Let cannot block the validation
        // thread for good.
        m_Released.wait_for(lock, 10s, [this] { return !m_bHold; });
        m_bTested = true;
        // Liveness is read after the wait, so a change to m_bAlive made while the callback is held
        // still decides the result.
        return m_bAlive ? S_OK : E_FAIL;
    }
    HRESULT TryUnlockResource(std::int32_t) override { return S_OK; }
    // Both strings pass to the caller, who frees them; Detach gives up the temporary's ownership
    // so that its destructor does not free the name first. The fixed name "probed" lets a test see
    // that a wrapper took its description from the callback.
    HRESULT GetResourceCallBackInfo(qv::GUID* guid, qv::QVBSTR* name, std::uint32_t* processId,
                                    qv::QVBSTR* addInfo) override {
        *guid = m_Holder;
        *name = qv::QVComBSTR("probed").Detach();
        *processId = 7;
        *addInfo = nullptr;
        return S_OK;
    }

    void Hold() {
        std::lock_guard lock(m_Mutex);
        m_bHold = true;
    }
    void Let() {
        {
            // The flag changes under the mutex that the waiter checks it with; otherwise the
            // change could fall between its check and its sleep, and the wake-up would be lost.
            std::lock_guard lock(m_Mutex);
            m_bHold = false;
        }
        m_Released.notify_all();
    }

    qv::GUID m_Holder;
    std::atomic<std::uint32_t> m_Refs{1};
    std::atomic<bool> m_bAlive{true};
    std::atomic<int> m_nTests{0};
    std::atomic<bool> m_bTested{false};
    std::mutex m_Mutex;
    std::condition_variable m_Released;
    // Guarded by m_Mutex, unlike the atomics above, which tests read directly while a pass runs on
    // another thread.
    bool m_bHold = false;
};

// A holder that hands out probed callbacks and keeps a pointer to the last.
class ProbedHolder : public TDouble<ProbedHolder, IQVResourceHolder> {
public:
    HRESULT GetResourceCallBack(qv::IQVUnknown* server, qv::IQVUnknown** callback) override {
        // The initial count of 1 becomes the caller's reference. m_pLast takes none of its own, so
        // it is good only while a wrapper or the test keeps the callback, and the next call
        // overwrites it.
        m_pLast = new ProbedCallBack(m_Guid);
        *callback = static_cast<IQVResourceCallBack*>(m_pLast);
        return S_OK;
    }
    HRESULT IsYourResourceCallBack(qv::IQVUnknown*) override { return S_FALSE; }
    HRESULT FreeAllResources() override { return S_OK; }

    qv::GUID m_Guid = QVCreateGuid();
    ProbedCallBack* m_pLast = nullptr;
};

// Whether thread sits in a futex wait: a condition variable or a mutex.
bool WaitsOnAFutex(pid_t thread) {
    // Linux starts this file with the number of the system call the thread is blocked in. The
    // space after the number makes the match exact: where SYS_futex is 202, a line starting "202 "
    // matches and one starting "2020 " does not. rfind with position 0 looks at the start of the
    // text only.
    const std::string call = qvtest::ReadFile("/proc/self/task/" + std::to_string(thread) + "/syscall");
    return call.rfind(std::to_string(SYS_futex) + " ", 0) == 0;
}

// Sets up a manager, a server and an internal holder for each test. Server and holder come from
// member initialisers, which run in order of declaration: the baseline count is read first, and
// m_pHolder exists before holder queries it. The manager follows in SetUp without a server
// callback, because one test needs it in that state; the others call SetResourceServerCallback
// themselves.
class CallbacksManager : public ::testing::Test {
protected:
    void SetUp() override {
        // The class pointer is kept only to reach WrapperCount, which is called on the class and
        // not through the interface. The fixture does not release it: the smart pointer filled by
        // the next call holds the reference that counts.
        ASSERT_EQ(qv::QVComObject<CQVResourceCallbacksMgr>::CreateInstance(&m_pManager), S_OK);
        ASSERT_EQ(
            m_pManager->NonDelegatingQueryInterface(IQVResourceCallbacksMgr::__uuid, reinterpret_cast<void**>(&manager)),
            S_OK);
        // Both were made by member initialisers, where a failure cannot stop the test, so they are
        // checked here before the body uses them.
        ASSERT_TRUE(server);
        ASSERT_TRUE(holder);
    }
    void TearDown() override {
        // The fixture's own references have to go before the wait below, or the module count could
        // not return to the baseline. The locals of the test body are already destroyed at this
        // point.
        manager = nullptr;
        holder = nullptr;
        server = nullptr;
        // A pass that has woken its callers still holds the manager until
        // its thread ends.
        EXPECT_TRUE(qvtest::WaitFor([&] { return qv::g_QVModule == m_Baseline && g_LiveDoubles == 0; }, 10s))
            << qv::g_QVModule << " objects and " << g_LiveDoubles << " stand-ins left";
    }

    // Asks the manager for a callback wrapper and returns the caller's reference to it. A caller
    // that ignores the result leaves the wrapper to the manager alone, which is how a test makes
    // an unused one. EXPECT is used because the ASSERT macros need a function that returns void.
    qv::QVSmartPtr<IQVResourceCallbackWrapper> Wrap(qv::IQVUnknown* of, const char* text = nullptr) {
        qv::QVSmartPtr<IQVResourceCallbackWrapper> wrapper;
        qv::QVComBSTR own(text);
        EXPECT_EQ(manager->GetCallbackWrapper(of, &wrapper, text ? static_cast<qv::QVBSTR>(own) : nullptr), S_OK);
        return wrapper;
    }

    struct Info {
        qv::GUID guid;
        std::string name;
        std::uint32_t pid;
        std::string addInfo;
        bool addInfoIsNull;
    };
    // Accepts callback wrappers too, since their interface derives from the holder wrapper's. The
    // strings belong to the caller and are freed here once their text is in d.
    static Info Describe(IQVResourceHolderWrapper* wrapper) {
        Info d{};
        qv::QVBSTR name = nullptr, addInfo = nullptr;
        EXPECT_EQ(wrapper->GetResourceHolderInfo(&d.guid, &name, &d.pid, &addInfo), S_OK);
        d.name = qv::QVComBSTR(name).to_string();
        d.addInfo = qv::QVComBSTR(addInfo).to_string();
        // Recorded apart from the text, so that a test can tell a null string from an empty one.
        d.addInfoIsNull = addInfo == nullptr;
        qv::QVSysFreeString(name);
        qv::QVSysFreeString(addInfo);
        return d;
    }

    // Each callback wrapper of the fixture's holder keeps one of its callbacks, so the number of
    // live callbacks is the number of locks. Wrappers of other holders do not count here.
    std::size_t HolderLocks() { return m_pHolder->CallBackCount(); }

    // Taken before the fixture makes anything.
    int m_Baseline = qv::g_QVModule;
    qv::QVComObject<CQVResourceCallbacksMgr>* m_pManager = nullptr;
    qv::QVSmartPtr<IQVResourceCallbacksMgr> manager;
    qv::QVSmartPtr<IQVResourceServer> server = Create<CQVResourceServer, IQVResourceServer>();
    qv::QVComObject<CQVResourceHolderInternalFrThr>* m_pHolder = [] {
        qv::QVComObject<CQVResourceHolderInternalFrThr>* made = nullptr;
        qv::QVComObject<CQVResourceHolderInternalFrThr>::CreateInstance(&made);
        return made;
    }();
    // Declared after m_pHolder because the lambda uses it. This is the counted reference that
    // keeps the holder; m_pHolder stays usable only as long as it does.
    qv::QVSmartPtr<IQVResourceHolder> holder = [this] {
        qv::QVSmartPtr<IQVResourceHolder> h;
        m_pHolder->NonDelegatingQueryInterface(IQVResourceHolder::__uuid, reinterpret_cast<void**>(&h));
        return h;
    }();
};

TEST_F(CallbacksManager, WantsAServerCallbackBeforeItMakesCallbackWrappers) {
    // Starts as a non-null value, so the null check below proves that the failed call cleared the
    // output.
    IQVResourceCallbackWrapper* wrapper = reinterpret_cast<IQVResourceCallbackWrapper*>(1);
    EXPECT_EQ(manager->GetCallbackWrapper(holder, &wrapper, nullptr), E_POINTER);
    EXPECT_EQ(wrapper, nullptr);
    EXPECT_EQ(HolderLocks(), 0u);
    EXPECT_EQ(manager->SetResourceServerCallback(nullptr), E_INVALIDARG);
    ASSERT_EQ(manager->SetResourceServerCallback(server), S_OK);
    // The pointer checks come after a server is set because a missing server is also answered with
    // E_POINTER, as above; earlier, the two causes could not be told apart.
    EXPECT_EQ(manager->GetCallbackWrapper(nullptr, &wrapper, nullptr), E_POINTER);
    EXPECT_EQ(manager->GetCallbackWrapper(holder, nullptr, nullptr), E_POINTER);
    EXPECT_EQ(manager->ValidateCallbacks(), S_OK) << "no wrappers: nothing to validate";
}

TEST_F(CallbacksManager, ACallbackWrapperCountsAsALockOfItsHolder) {
    ASSERT_EQ(manager->SetResourceServerCallback(server), S_OK);
    qv::QVSmartPtr<IQVResourceHolderInfo> setter;
    ASSERT_EQ(holder->QueryInterface(&setter), S_OK);
    ASSERT_EQ(setter->SetAddInfo(qv::QVComBSTR("holder's")), S_OK);

    auto wrapper = Wrap(holder, "own");
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(HolderLocks(), 1u);
    EXPECT_EQ(m_pManager->WrapperCount(), 1u);
    const Info d = Describe(wrapper);
    EXPECT_EQ(d.name, GetComputerNameForResourceHolder() + QVGetCurrentProcessPath());
    EXPECT_EQ(d.pid, QVGetCurrentProcessID());
    // The text is the holder's, then " -- ", then the wrapper's own. SetAddInfo2 below replaces
    // only the last part, so "own" becomes "changed" and "holder's" stays.
    EXPECT_EQ(d.addInfo, "holder's -- own");
    EXPECT_EQ(wrapper->IsValid(), S_OK);

    ASSERT_EQ(wrapper->SetAddInfo2(qv::QVComBSTR("changed")), S_OK);
    EXPECT_EQ(Describe(wrapper).addInfo, "holder's -- changed");
    ASSERT_EQ(setter->SetAddInfo(nullptr), S_OK);
    EXPECT_EQ(Describe(wrapper).addInfo, "holder's -- changed") << "a snapshot of the holder";

    qv::QVSmartPtr<IQVResourceHolderWrapper> plain;
    ASSERT_EQ(wrapper->QueryInterface(&plain), S_OK);
    EXPECT_EQ(static_cast<IQVResourceHolderWrapper*>(wrapper.get()), plain.get());

    // Both variables refer to the same wrapper, so both must go before the manager counts it as
    // unused. Even then it stays in the manager's list, and keeps its lock, until a clean-up runs.
    wrapper = nullptr;
    plain = nullptr;
    EXPECT_EQ(HolderLocks(), 1u) << "the manager still keeps it";
    EXPECT_EQ(manager->CleanUpNotUsedCallbacks(), S_OK);
    EXPECT_EQ(m_pManager->WrapperCount(), 0u);
    EXPECT_EQ(HolderLocks(), 0u) << "its end let the holder's callback go";
}

TEST_F(CallbacksManager, AddsTheSeparatorEvenBetweenTwoEmptyTexts) {
    ASSERT_EQ(manager->SetResourceServerCallback(server), S_OK);
    // Neither the holder nor the wrapper has a text, and the result is still the separator alone,
    // not null.
    auto wrapper = Wrap(holder);
    const Info d = Describe(wrapper);
    EXPECT_EQ(d.addInfo, " -- ");
    EXPECT_FALSE(d.addInfoIsNull);
}

TEST_F(CallbacksManager, WrappersOfOneHolderKnowEachOther) {
    ASSERT_EQ(manager->SetResourceServerCallback(server), S_OK);
    auto other = Create<CQVResourceHolderInternalFrThr, IQVResourceHolder>();
    auto first = Wrap(holder);
    auto second = Wrap(holder);
    // Comes from a second holder, so it must not be recognised by the other wrappers, and its lock
    // is not in HolderLocks.
    auto foreign = Wrap(other);
    qv::QVSmartPtr<IQVResourceHolderWrapper> plain;
    ASSERT_EQ(manager->GetHolderWrapper(holder, &plain, nullptr), S_OK);

    EXPECT_EQ(first->IsYourResourceCallBack(second), S_OK);
    EXPECT_EQ(second->IsYourResourceCallBack(first), S_OK);
    EXPECT_EQ(first->IsYourResourceCallBack(first), S_OK);
    // The match works in both directions between a callback wrapper and a plain holder wrapper,
    // since each can tell which holder it stands for.
    EXPECT_EQ(first->IsYourResourceCallBack(plain), S_OK);
    EXPECT_EQ(plain->IsYourResourceCallBack(second), S_OK);
    EXPECT_EQ(first->IsYourResourceCallBack(foreign), S_FALSE);
    EXPECT_EQ(plain->IsYourResourceCallBack(foreign), S_FALSE);
    EXPECT_EQ(first->IsYourResourceCallBack(nullptr), E_POINTER);
    EXPECT_EQ(plain->IsYourResourceCallBack(nullptr), E_POINTER);
    qv::GUID guid;
    ASSERT_EQ(first->GetResourceHolderGuid(&guid), S_OK);
    EXPECT_EQ(guid, Describe(plain).guid);
    EXPECT_EQ(first->GetResourceHolderGuid(nullptr), E_POINTER);
    // Four wrappers exist but only first and second count: foreign locks the other holder, and
    // plain takes no callback at all.
    EXPECT_EQ(HolderLocks(), 2u);
    // Unlike CleanUpNotUsedCallbacks, this empties the manager's list even of wrappers in use. It
    // drops the manager's references only, so the locks last until the users release theirs.
    EXPECT_EQ(manager->ForceCleanUpAllCallbacks(), S_OK);
    EXPECT_EQ(m_pManager->WrapperCount(), 0u);
    EXPECT_EQ(HolderLocks(), 2u) << "the users still hold their wrappers";
    first = nullptr;
    second = nullptr;
    EXPECT_EQ(HolderLocks(), 0u);
}

TEST_F(CallbacksManager, AHolderWrapperKeepsOnlyTheHoldersDescription) {
    qv::QVSmartPtr<IQVResourceHolderInfo> setter;
    ASSERT_EQ(holder->QueryInterface(&setter), S_OK);
    ASSERT_EQ(setter->SetAddInfo(qv::QVComBSTR("holder's")), S_OK);
    qv::QVSmartPtr<IQVResourceHolderWrapper> plain;
    // The text "own" is accepted but does not appear in the description below: only callback
    // wrappers join a text of their own to the holder's.
    ASSERT_EQ(manager->GetHolderWrapper(holder, &plain, qv::QVComBSTR("own")), S_OK) << "no server callback needed";
    EXPECT_EQ(Describe(plain).addInfo, "holder's");
    EXPECT_EQ(m_pManager->WrapperCount(), 0u);
    EXPECT_EQ(HolderLocks(), 0u);
    qv::QVSmartPtr<IQVResourceCallbackWrapper> notOne;
    EXPECT_EQ(plain->QueryInterface(&notOne), E_NOINTERFACE);

    // This double does not offer the holder description that a wrapper is filled from, hence
    // E_NOINTERFACE and not a wrapper with empty fields.
    Owned<FakeHolder> noInfo(new FakeHolder(QVCreateGuid()));
    EXPECT_EQ(manager->GetHolderWrapper(noInfo.unk(), &plain, nullptr), E_NOINTERFACE);
    EXPECT_EQ(manager->GetHolderWrapper(nullptr, &plain, nullptr), E_POINTER);
    EXPECT_EQ(manager->GetHolderWrapper(holder, nullptr, nullptr), E_POINTER);
}

TEST_F(CallbacksManager, AWrapperInUseSurvivesTheCleanUp) {
    ASSERT_EQ(manager->SetResourceServerCallback(server), S_OK);
    auto kept = Wrap(holder);
    // The returned reference is dropped at once, so only the manager keeps this second wrapper and
    // the clean-up may remove it. The lock count falls from 2 to 1 with it.
    Wrap(holder);
    EXPECT_EQ(kept->IsUsed(), S_OK);
    EXPECT_EQ(HolderLocks(), 2u);
    ASSERT_EQ(manager->CleanUpNotUsedCallbacks(), S_OK);
    EXPECT_EQ(m_pManager->WrapperCount(), 1u);
    EXPECT_EQ(HolderLocks(), 1u);
    EXPECT_EQ(kept->IsValid(), S_OK);
}

TEST_F(CallbacksManager, AHalfMadeWrapperLetsItsCallbackGo) {
    ASSERT_EQ(manager->SetResourceServerCallback(server), S_OK);
    // Its callbacks do not describe their holder.
    Owned<FakeHolder> mute(new FakeHolder(QVCreateGuid()));
    qv::QVSmartPtr<IQVResourceCallbackWrapper> wrapper;
    // The failure comes after the holder has already handed out a callback, so the manager has to
    // undo a wrapper that holds one. The one double left alive is mute itself.
    EXPECT_EQ(manager->GetCallbackWrapper(mute.unk(), &wrapper, nullptr), E_NOINTERFACE);
    EXPECT_FALSE(wrapper);
    EXPECT_EQ(m_pManager->WrapperCount(), 0u);
    EXPECT_EQ(g_LiveDoubles, 1) << "the callback went with the wrapper";
    mute->m_Made.clear();
}

TEST_F(CallbacksManager, ValidationDropsDeadCallbacks) {
    ASSERT_EQ(manager->SetResourceServerCallback(server), S_OK);
    Owned<ProbedHolder> probed(new ProbedHolder);
    auto alive = Wrap(probed.unk());
    // Read straight after Wrap, because the next Wrap makes m_pLast point to the newer callback.
    ProbedCallBack* aliveCallBack = probed->m_pLast;
    auto dying = Wrap(probed.unk());
    ProbedCallBack* dyingCallBack = probed->m_pLast;
    dyingCallBack->m_bAlive = false;
    EXPECT_EQ(Describe(dying).name, "probed");

    ASSERT_EQ(manager->ValidateCallbacks(), S_OK);
    EXPECT_EQ(alive->IsValid(), S_OK);
    EXPECT_EQ(dying->IsValid(), S_FALSE);
    EXPECT_EQ(aliveCallBack->m_nTests, 1);
    // Three doubles were alive before the pass: the holder and two callbacks. The pass released
    // the one that failed its test, so its pointer must not be used from here on.
    EXPECT_EQ(g_LiveDoubles, 2) << "the dead callback was let go";
    // With its callback gone the wrapper has nothing left to test, and it stays invalid even for a
    // pass number far ahead of those used so far.
    EXPECT_EQ(dying->ValidateCallback(1000), S_FALSE);

    // A later pass tests again; an older pass number is skipped.
    ASSERT_EQ(manager->ValidateCallbacks(), S_OK);
    EXPECT_EQ(aliveCallBack->m_nTests, 2);
    // Two passes have run, so number 1 is in the past: the wrapper answers from its last result
    // and the test count stays at 2.
    EXPECT_EQ(alive->ValidateCallback(1), S_OK);
    EXPECT_EQ(aliveCallBack->m_nTests, 2);
}

TEST_F(CallbacksManager, CallersAtTheSameTimeShareOnePass) {
    ASSERT_EQ(manager->SetResourceServerCallback(server), S_OK);
    Owned<ProbedHolder> probed(new ProbedHolder);
    auto wrapper = Wrap(probed.unk());
    ProbedCallBack* callback = probed->m_pLast;
    callback->Hold();

    std::thread first([&] { EXPECT_EQ(manager->ValidateCallbacks(), S_OK); });
    // Once the count is 1 the first pass is inside TestIfAlive and stuck there, so the second
    // thread cannot start before a pass is under way.
    ASSERT_TRUE(qvtest::WaitFor([&] { return callback->m_nTests == 1; }, 10s));
    // The pass cannot end while the callback is held: the second caller
    // finds it running and waits for it.
    std::atomic<pid_t> secondThread{0};
    std::thread second([&] {
        // The kernel's thread id is needed, as that is the name of the thread's directory under
        // /proc/self/task; std::thread::id would not do.
        secondThread = static_cast<pid_t>(::syscall(SYS_gettid));
        EXPECT_EQ(manager->ValidateCallbacks(), S_OK);
    });
    // Let is called only when the second thread is seen blocked. Were the callback let go earlier,
    // that thread might arrive after the first pass had ended and rightly start its own, and the
    // count would be 2.
    ASSERT_TRUE(qvtest::WaitFor([&] { return secondThread != 0 && WaitsOnAFutex(secondThread); }, 10s));
    callback->Let();
    first.join();
    second.join();
    EXPECT_EQ(callback->m_nTests, 1) << "one pass for both";
}

TEST_F(CallbacksManager, APassThatOutlastsASecondGoesOnAfterTheCallerReturns) {
    ASSERT_EQ(manager->SetResourceServerCallback(server), S_OK);
    Owned<ProbedHolder> probed(new ProbedHolder);
    auto wrapper = Wrap(probed.unk());
    ProbedCallBack* callback = probed->m_pLast;
    // Without this extra reference the callback would end with its wrapper, and the m_bTested
    // check near the end would read a deleted object. The Release on the last line balances it.
    callback->AddRef();  // looked at after the manager let it go
    callback->Hold();
    // Returns after its deadline of about a second, although the held callback would wait up to 10
    // s. m_bTested is still false then, which shows that the pass has not finished.
    EXPECT_EQ(manager->ValidateCallbacks(), S_OK);
    EXPECT_FALSE(callback->m_bTested) << "the caller gave up at the deadline";
    EXPECT_EQ(manager->ValidateCallbacks(), S_OK) << "a call past the deadline does not wait";
    EXPECT_EQ(callback->m_nTests, 1) << "and starts no second pass";

    // The pass keeps the manager: releasing it now is safe.
    wrapper = nullptr;
    manager = nullptr;
    // The four are the fixture's server and holder, plus the manager and wrapper that only the
    // running pass still keeps. Once it ends, the count drops to the fixture's two.
    EXPECT_EQ(qv::g_QVModule, m_Baseline + 4) << "the manager and its wrapper live on";
    callback->Let();
    EXPECT_TRUE(qvtest::WaitFor([&] { return qv::g_QVModule == m_Baseline + 2; }, 10s))
        << "the pass ended and the manager with it";
    EXPECT_TRUE(callback->m_bTested);
    callback->Release();
}

TEST_F(CallbacksManager, ItsValidWrappersNameTheOwnersOfAResource) {
    ASSERT_EQ(manager->SetResourceServerCallback(server), S_OK);
    auto owners = Create<CResourcesOwnersInfoCollection, IQVResourcesOwnersInfoCollection2>();
    auto first = Wrap(holder, "reads");
    auto second = Wrap(holder, "writes");
    Owned<ProbedHolder> probed(new ProbedHolder);
    auto gone = Wrap(probed.unk());
    probed->m_pLast->m_bAlive = false;
    // Setting m_bAlive alone changes nothing in the wrapper; it takes a pass to make it invalid,
    // and only then does GetResourcesOwner leave it out.
    ASSERT_EQ(manager->ValidateCallbacks(), S_OK);

    for (IQVResourceCallbackWrapper* w : {first.get(), second.get(), gone.get()}) GetResourcesOwner(w, owners);
    std::uint32_t count = 0;
    ASSERT_EQ(owners->GetRecordsCount(&count), S_OK);
    ASSERT_EQ(count, 1u) << "one holder, one process: one record; the invalid wrapper adds none";

    qv::GUID guid;
    qv::QVBSTR name = nullptr, addInfo = nullptr;
    std::uint32_t pid = 0;
    ASSERT_EQ(owners->GetEntry(0, &guid, &name, &pid, &addInfo), S_OK);
    EXPECT_EQ(guid, Describe(first).guid);
    EXPECT_EQ(qv::QVComBSTR(name).to_string(), QVGetCurrentProcessPath());
    EXPECT_EQ(pid, QVGetCurrentProcessID());
    // The record keeps the text of the wrapper added first; "writes" from the second one, with the
    // same holder and process, does not replace it.
    EXPECT_EQ(qv::QVComBSTR(addInfo).to_string(), " -- reads");
    // Freed before the variables are used again, since the next call overwrites the pointers and
    // the first strings would leak.
    qv::QVSysFreeString(name);
    qv::QVSysFreeString(addInfo);
    ASSERT_EQ(owners->GetOriginalEntry(0, &guid, &name, &pid, &addInfo), S_OK);
    // GetOriginalEntry gives the name with the computer name in front, as the holder reported it,
    // while GetEntry gave the bare process path.
    EXPECT_EQ(qv::QVComBSTR(name).to_string(), GetComputerNameForResourceHolder() + QVGetCurrentProcessPath());
    qv::QVSysFreeString(name);
    qv::QVSysFreeString(addInfo);
}

TEST(CallbacksManagerAtExit, AProcessEndsOnlyAfterItsValidationPass) {
    // The helper prints its first line at the end of main and the second from the validation
    // thread. If the process ended without waiting for that thread, the second line would be
    // missing.
    const qvtest::RunResult run = qvtest::Run({RESOURCE_EXIT_HELPER});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "main returned\npass ended\n");
}

}  // namespace
