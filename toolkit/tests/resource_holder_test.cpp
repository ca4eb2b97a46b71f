// The internal resource holder and its callbacks, against servers that
// drop the holder's locks at once, late or never.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "qv/QVComBSTR.h"
#include "qv/QVComObject.h"
#include "CQVResourceHolderInternalFrThr.h"
#include "CQVResourceServer.h"
#include "QVToolkitPlatform.h"
#include "resource_test_doubles.h"

using namespace qvtk;
using namespace resource_test;
using namespace std::chrono_literals;

namespace {

// A server that keeps the callbacks it is given and, asked to unlock
// everything, lets them go at once, after a delay, or never.
class FakeServer : public TDouble<FakeServer, IQVResourceServerCallBack> {
public:
    // AtOnce drops the callbacks inside the unlock request, Late does so on a thread after
    // m_Delay, and Never leaves them until the test calls DropAll.
    enum class Drops { AtOnce, Late, Never };

    explicit FakeServer(Drops drops) : m_Drops(drops) {}
    ~FakeServer() override {
        // The callbacks hold the server, so its last reference may go on the
        // late thread itself, as it drops them: that thread cannot join itself.
        if (m_Late.joinable()) {
            // Joining the own thread would fail with an exception, and one thrown from a
            // destructor ends the program. Detaching avoids that; here the thread has nothing left
            // to do but return.
            if (m_Late.get_id() == std::this_thread::get_id())
                m_Late.detach();
            else
                m_Late.join();
        }
        DropAll();
    }

    HRESULT QVUnlockAllResources(qv::IQVUnknown* holder) override {
        qv::QVSmartPtr<IQVResourceHolder> h;
        EXPECT_EQ(holder->QueryInterface(&h), S_OK) << "the holder passes itself";
        ++m_nUnlockAll;
        if (m_Drops == Drops::AtOnce) DropAll();
        // The holder sends one request per lock, so several can arrive. Only the first starts the
        // thread: assigning to a std::thread that is still joinable calls std::terminate.
        if (m_Drops == Drops::Late && !m_Late.joinable())
            m_Late = std::thread([this] {
                std::this_thread::sleep_for(m_Delay);
                DropAll();
            });
        return S_OK;
    }

    // A new lock of holder: a callback bound to this server, kept here.
    void Grant(IQVResourceHolder* holder) {
        // The callback arrives with a reference that m_Kept takes over and DropAll releases. As
        // the callback also holds this server, the two keep each other alive until one side lets
        // go.
        qv::IQVUnknown* callback = nullptr;
        ASSERT_EQ(holder->GetResourceCallBack(Identity(), &callback), S_OK);
        ASSERT_NE(callback, nullptr);
        std::lock_guard lock(m_Mutex);
        m_Kept.push_back(callback);
    }
    void DropAll() {
        // The list is swapped out under the mutex and released outside it. The last Release may
        // end this server, whose destructor calls DropAll again; that would lock the mutex a
        // second time. The loop uses only the local list, so it can finish even then.
        std::vector<qv::IQVUnknown*> kept;
        {
            std::lock_guard lock(m_Mutex);
            kept.swap(m_Kept);
        }
        for (qv::IQVUnknown* callback : kept) callback->Release();
    }
    // Returns a borrowed pointer, valid until DropAll. An index past the end throws.
    qv::IQVUnknown* Kept(std::size_t i) {
        std::lock_guard lock(m_Mutex);
        return m_Kept.at(i);
    }

    Drops m_Drops;
    // Long enough for the holder to notice a delay, and well below the 200 ms or so after which
    // FreeAllResources gives up.
    std::chrono::milliseconds m_Delay{50};
    std::atomic<int> m_nUnlockAll{0};
    std::thread m_Late;
    std::mutex m_Mutex;
    std::vector<qv::IQVUnknown*> m_Kept;
};

// Holds one internal holder through all the interfaces that the tests use, and checks after each
// test that no object is left over.
class ResourceHolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_Baseline = qv::g_QVModule;
        // The raw class pointer serves for CallBackCount only. It holds no reference to be
        // released, so it must not be used once the smart pointers below are cleared.
        ASSERT_EQ(qv::QVComObject<CQVResourceHolderInternalFrThr>::CreateInstance(&m_pHolder), S_OK);
        ASSERT_EQ(m_pHolder->NonDelegatingQueryInterface(IQVResourceHolder::__uuid, reinterpret_cast<void**>(&holder)),
                  S_OK);
        ASSERT_EQ(holder->QueryInterface(&info), S_OK);
        ASSERT_EQ(holder->QueryInterface(&info3), S_OK);
        ASSERT_EQ(holder->QueryInterface(&ex), S_OK);
        ASSERT_EQ(holder->QueryInterface(&internal), S_OK);
    }
    void TearDown() override {
        // All five pointers refer to the same object, so every one has to be cleared before the
        // count can return to the baseline.
        holder = nullptr;
        info = nullptr;
        info3 = nullptr;
        ex = nullptr;
        internal = nullptr;
        EXPECT_EQ(qv::g_QVModule, m_Baseline) << "the holder and its callbacks are gone";
    }

    struct Info {
        qv::GUID guid;
        std::string name;
        bool nameIsNull;
        std::uint32_t pid;
        std::string addInfo;
        bool addInfoIsNull;
    };
    Info Describe() {
        Info d{};
        qv::QVBSTR name = nullptr, addInfo = nullptr;
        EXPECT_EQ(info->GetResourceHolderInfo(&d.guid, &name, &d.pid, &addInfo), S_OK);
        // Taken before the strings are freed, and needed because the text alone would not tell a
        // null string from an empty one.
        d.nameIsNull = name == nullptr;
        d.addInfoIsNull = addInfo == nullptr;
        d.name = qv::QVComBSTR(name).to_string();
        d.addInfo = qv::QVComBSTR(addInfo).to_string();
        qv::QVSysFreeString(name);
        qv::QVSysFreeString(addInfo);
        return d;
    }

    int m_Baseline = 0;
    qv::QVComObject<CQVResourceHolderInternalFrThr>* m_pHolder = nullptr;
    qv::QVSmartPtr<IQVResourceHolder> holder;
    qv::QVSmartPtr<IQVResourceHolderInfo2> info;
    qv::QVSmartPtr<IQVResourceHolderInfo3> info3;
    qv::QVSmartPtr<IQVResourceHolderEx> ex;
    qv::QVSmartPtr<IQVResourceHolderInternalFrThr> internal;
};

TEST_F(ResourceHolder, TellsItsOwnCallbacksFromOthers) {
    auto other = Create<CQVResourceHolderInternalFrThr, IQVResourceHolder>();
    ASSERT_TRUE(other);
    Owned<FakeServer> server(new FakeServer(FakeServer::Drops::AtOnce));
    server->Grant(holder);
    server->Grant(other);
    EXPECT_EQ(holder->IsYourResourceCallBack(server->Kept(0)), S_OK);
    EXPECT_EQ(holder->IsYourResourceCallBack(server->Kept(1)), S_FALSE);
    EXPECT_EQ(other->IsYourResourceCallBack(server->Kept(1)), S_OK);
    EXPECT_EQ(holder->IsYourResourceCallBack(nullptr), E_POINTER);
    // The fake server is a valid object but no callback. That is an error of its own, not the
    // S_FALSE given for another holder's callback.
    EXPECT_EQ(holder->IsYourResourceCallBack(server.unk()), E_NOINTERFACE);

    qv::QVSmartPtr<IQVResourceHolderInfo2> otherInfo;
    ASSERT_EQ(other->QueryInterface(&otherInfo), S_OK);
    qv::GUID otherGuid;
    qv::QVBSTR n = nullptr, i = nullptr;
    std::uint32_t pid;
    ASSERT_EQ(otherInfo->GetResourceHolderInfo(&otherGuid, &n, &pid, &i), S_OK);
    qv::QVSysFreeString(n);
    qv::QVSysFreeString(i);
    EXPECT_NE(otherGuid, Describe().guid);
    // Needed before the test ends: callbacks and server hold each other, so releasing the server
    // alone would free neither, and the count in TearDown would be off.
    server->DropAll();
}

TEST_F(ResourceHolder, DescribesItsProgramAndProcess) {
    const Info d = Describe();
    EXPECT_EQ(d.name, GetComputerNameForResourceHolder() + QVGetCurrentProcessPath());
    // The literal stands for an opening bracket and two backslashes, so the name has to begin with
    // the bracketed computer name.
    EXPECT_EQ(d.name.rfind("[\\\\", 0), 0u);
    EXPECT_EQ(d.pid, QVGetCurrentProcessID());
    EXPECT_TRUE(d.addInfoIsNull);

    // The callback describes its holder.
    Owned<FakeServer> server(new FakeServer(FakeServer::Drops::AtOnce));
    server->Grant(holder);
    qv::QVSmartPtr<IQVResourceCallBackInfo> callbackInfo;
    ASSERT_EQ(server->Kept(0)->QueryInterface(&callbackInfo), S_OK);
    qv::GUID guid;
    qv::QVBSTR name = nullptr, addInfo = nullptr;
    std::uint32_t pid = 0;
    ASSERT_EQ(callbackInfo->GetResourceCallBackInfo(&guid, &name, &pid, &addInfo), S_OK);
    // The callback gives the GUID and name of its holder, which is how a server can tell who has a
    // lock.
    EXPECT_EQ(guid, d.guid);
    EXPECT_EQ(qv::QVComBSTR(name).to_string(), d.name);
    qv::QVSysFreeString(name);
    qv::QVSysFreeString(addInfo);
    qv::QVSmartPtr<IQVResourceCallBack> callback;
    ASSERT_EQ(server->Kept(0)->QueryInterface(&callback), S_OK);
    EXPECT_EQ(callback->GetResourceHolderGuid(nullptr), E_POINTER);
    EXPECT_EQ(callback->TestIfAlive(), S_OK);
    server->DropAll();
}

TEST_F(ResourceHolder, TakesANewDescriptionButKeepsItsGuidForGuidNull) {
    const qv::GUID original = Describe().guid;
    qv::QVComBSTR name("renamed"), addInfo("extra");
    // GUID_NULL means "keep the present GUID"; the name, process id and text are replaced all the
    // same.
    ASSERT_EQ(info3->SetResourceHolderInfo(qv::GUID_NULL, name, 4242, addInfo), S_OK);
    Info d = Describe();
    EXPECT_EQ(d.guid, original);
    EXPECT_EQ(d.pid, 4242u);
    EXPECT_EQ(d.name, "renamed");
    EXPECT_EQ(d.addInfo, "extra");

    const qv::GUID fresh = QVCreateGuid();
    // Null strings are stored as null and clear the earlier values, so the description afterwards
    // has no name and no text.
    ASSERT_EQ(info3->SetResourceHolderInfo(fresh, nullptr, 1, nullptr), S_OK);
    d = Describe();
    EXPECT_EQ(d.guid, fresh);
    EXPECT_TRUE(d.nameIsNull);
    EXPECT_TRUE(d.addInfoIsNull);

    qv::QVSmartPtr<IQVResourceHolderInfo> setter;
    ASSERT_EQ(holder->QueryInterface(&setter), S_OK);
    ASSERT_EQ(setter->SetAddInfo(addInfo), S_OK);
    EXPECT_EQ(Describe().addInfo, "extra");
    ASSERT_EQ(setter->SetAddInfo(nullptr), S_OK);
    EXPECT_TRUE(Describe().addInfoIsNull);

    qv::GUID g;
    qv::QVBSTR s;
    std::uint32_t p;
    EXPECT_EQ(info->GetResourceHolderInfo(nullptr, &s, &p, &s), E_POINTER);
    EXPECT_EQ(info->GetResourceHolderInfo(&g, nullptr, &p, &s), E_POINTER);
    EXPECT_EQ(info->GetResourceHolderInfo(&g, &s, nullptr, &s), E_POINTER);
    EXPECT_EQ(info->GetResourceHolderInfo(&g, &s, &p, nullptr), E_POINTER);
}

TEST_F(ResourceHolder, MakesCallbacksOnlyForResourceServers) {
    // A non-null start value, so that the check below shows the output being cleared on failure.
    qv::IQVUnknown* callback = reinterpret_cast<qv::IQVUnknown*>(1);
    EXPECT_EQ(holder->GetResourceCallBack(nullptr, &callback), E_POINTER);
    EXPECT_EQ(callback, nullptr);
    EXPECT_EQ(holder->GetResourceCallBack(holder, nullptr), E_POINTER);
    // The holder passes itself as the server. It is a valid object without the server's callback
    // interface, so no callback is made and the count stays 0.
    EXPECT_EQ(holder->GetResourceCallBack(holder, &callback), E_NOINTERFACE);
    EXPECT_EQ(callback, nullptr);
    EXPECT_EQ(m_pHolder->CallBackCount(), 0u);
}

TEST_F(ResourceHolder, PassesUnlockRequestsToTheApplicationWithItsLockFree) {
    Owned<FakeServer> server(new FakeServer(FakeServer::Drops::AtOnce));
    server->Grant(holder);
    qv::QVSmartPtr<IQVResourceCallBack> callback;
    ASSERT_EQ(server->Kept(0)->QueryInterface(&callback), S_OK);
    // Without an application callback the request still succeeds; the server gets no sign that
    // nobody was asked.
    EXPECT_EQ(callback->TryUnlockResource(5), S_OK) << "no application callback: nothing happens";

    Owned<ClientCallBack> client(new ClientCallBack);
    std::vector<std::uint32_t> asked;
    client->m_OnTryUnlock = [&](std::uint32_t number) {
        asked.push_back(number);
        // An application may well call back into the holder while it handles the request, so the
        // holder must have let go of its lock by then. Describe is such a call.
        ExpectNotBlocked("the holder's lock is held during the call", [&] { Describe(); });
    };
    ASSERT_EQ(ex->SetClientCallBack(client.unk()), S_OK);
    EXPECT_EQ(callback->TryUnlockResource(5), S_OK);
    EXPECT_EQ(asked, std::vector<std::uint32_t>{5});
    callback = nullptr;
    server->DropAll();
}

TEST_F(ResourceHolder, KeepsOneApplicationCallbackAndLetsTheOldOneGo) {
    Owned<ClientCallBack> first(new ClientCallBack);
    Owned<ClientCallBack> second(new ClientCallBack);
    Owned<FakeCallBack> notAClient(new FakeCallBack(qv::GUID_NULL));
    EXPECT_EQ(ex->SetClientCallBack(nullptr), E_POINTER);
    ASSERT_EQ(ex->SetClientCallBack(first.unk()), S_OK);
    // One reference is the test's, the other the holder's. Setting the second callback below moves
    // the holder's reference: first falls to 1 and second rises to 2.
    EXPECT_EQ(first->Refs(), 2u);
    EXPECT_EQ(ex->SetClientCallBack(notAClient.unk()), E_NOINTERFACE);
    EXPECT_EQ(first->Refs(), 2u) << "a refused object changes nothing";
    ASSERT_EQ(ex->SetClientCallBack(second.unk()), S_OK);
    EXPECT_EQ(first->Refs(), 1u);
    EXPECT_EQ(second->Refs(), 2u);
    // All five pointers are cleared here, ahead of TearDown, because the check below needs the
    // holder to be gone already.
    holder = nullptr;
    info = nullptr;
    info3 = nullptr;
    ex = nullptr;
    internal = nullptr;
    EXPECT_EQ(second->Refs(), 1u) << "the holder's final release lets it go";
}

// What FreeAllResources wrote, and the number in it.
struct Report {
    HRESULT hr = S_OK;
    std::string text;
};

Report FreeAll(IQVResourceHolder* holder) {
    // Capturing starts before the call and ends after it, so the text is only what this one call
    // wrote to stderr.
    testing::internal::CaptureStderr();
    const HRESULT hr = holder->FreeAllResources();
    return {hr, testing::internal::GetCapturedStderr()};
}

TEST_F(ResourceHolder, FreesAtOnceWhenItHasNoLocksOrTheServersDropThemAtOnce) {
    const Report none = FreeAll(holder);
    EXPECT_EQ(none.hr, S_OK);
    EXPECT_EQ(none.text, "");

    Owned<FakeServer> server(new FakeServer(FakeServer::Drops::AtOnce));
    server->Grant(holder);
    server->Grant(holder);
    const Report dropped = FreeAll(holder);
    EXPECT_EQ(dropped.hr, S_OK);
    EXPECT_EQ(dropped.text, "");
    // Both locks are on the same server, and it is still asked twice: the holder goes by callback
    // and does not group them by server.
    EXPECT_EQ(server->m_nUnlockAll, 2) << "one request per lock";
    EXPECT_EQ(m_pHolder->CallBackCount(), 0u);
    EXPECT_EQ(server->Refs(), 1u) << "the callbacks let the server go";
}

TEST_F(ResourceHolder, SaysWhenTheServersTookTheirTime) {
    // The holder times the servers from after its last request. A thread
    // held off the processor for longer than the server's delay sees the
    // locks already gone and rightly says nothing; only that silence is
    // tried again, never a wrong text.
    Report late;
    for (int attempt = 0; attempt < 5; ++attempt) {
        Owned<FakeServer> server(new FakeServer(FakeServer::Drops::Late));
        server->Grant(holder);
        late = FreeAll(holder);
        ASSERT_EQ(late.hr, S_OK);
        // Any text ends the loop and is then checked strictly, so a wrong one fails the test; only
        // an empty one leads to another try, up to five in all.
        if (!late.text.empty()) break;
    }
    std::smatch number;
    ASSERT_TRUE(std::regex_match(late.text, number,
                                 std::regex("\n!!! Warning\\. CQVResourceHolder::FreeAllResources\\(\\) -- Server Does "
                                            "Unlock Resources after: ([0-9]+) milliseconds !!!\n\n")))
        << late.text;
    // The server waits 50 ms, but the holder starts its clock after the request is out, so it may
    // measure slightly less. Hence the bound of 40.
    EXPECT_GT(std::stoi(number[1]), 40);
}

TEST_F(ResourceHolder, ForgetsTheServersThatNeverDropItsLocks) {
    Owned<FakeServer> server(new FakeServer(FakeServer::Drops::Never));
    server->Grant(holder);
    server->Grant(holder);
    const Report never = FreeAll(holder);
    // S_FALSE and not an error code: the call has done its work, but without the servers' help.
    EXPECT_EQ(never.hr, S_FALSE);
    std::smatch number;
    ASSERT_TRUE(std::regex_match(never.text, number,
                                 std::regex("\n!!! Error\\. CQVResourceHolder::FreeAllResources\\(\\) -- Server Does not "
                                            "Unlock Resources during: ([0-9]+) milliseconds !!!\n\n")))
        << never.text;
    // The holder waits about 200 ms before it gives up, four times the delay of a late server.
    EXPECT_GE(std::stoi(number[1]), 199);
    EXPECT_EQ(m_pHolder->CallBackCount(), 0u);
    EXPECT_EQ(server->Refs(), 1u) << "the forgotten callbacks no longer keep the server";

    // The server still owns the callbacks, and they still answer for the
    // holder.
    EXPECT_EQ(holder->IsYourResourceCallBack(server->Kept(1)), S_OK);
    // The forgotten callbacks end only now. Their end must not upset the holder's count, which is
    // already 0: the next free finds no locks and writes nothing.
    server->DropAll();
    EXPECT_EQ(FreeAll(holder).text, "");
}

TEST_F(ResourceHolder, TheFinalFreeWaitsFourTimes20msThenFreesWhatIsLeft) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(internal->FreeAllResourcesFinal(), S_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no locks: no text, no wait";

    Owned<FakeServer> server(new FakeServer(FakeServer::Drops::AtOnce));
    server->Grant(holder);
    server->Grant(holder);
    testing::internal::CaptureStderr();
    // The fake server drops locks only when asked, and the final free first waits without asking.
    // After 4 times 20 ms both locks are still there, so the text says 2; only then do the two
    // requests go out.
    EXPECT_EQ(internal->FreeAllResourcesFinal(), S_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n!!! Error. CQVResourceHolder::FreeAllResourcesFinal() -- 2 Resources are still Locked !!!\n\n");
    EXPECT_EQ(m_pHolder->CallBackCount(), 0u);
    EXPECT_EQ(server->m_nUnlockAll, 2);
}

TEST_F(ResourceHolder, TheFinalFreeSaysHowLongLocksTookToGo) {
    Owned<FakeServer> server(new FakeServer(FakeServer::Drops::Never));
    server->Grant(holder);
    // The locks go while the holder waits: how many of its 20 ms steps
    // that took depends on the scheduler, so any step but the last-chance
    // error will do; what matters is the warning and its step count.
    std::atomic<bool> waiting{false};
    std::thread dropper([&] {
        while (!waiting.load()) std::this_thread::yield();
        std::this_thread::sleep_for(30ms);
        server->DropAll();
    });
    testing::internal::CaptureStderr();
    // Set after capturing has started and right before the call, so that the other thread's 30 ms
    // run alongside the holder's wait. On a quiet machine the locks then go during the second
    // step.
    waiting = true;
    EXPECT_EQ(internal->FreeAllResourcesFinal(), S_OK);
    const std::string text = testing::internal::GetCapturedStderr();
    // Joined before the end of the scope, since the thread uses waiting and server by reference.
    dropper.join();
    EXPECT_TRUE(std::regex_match(text, std::regex("\n!!! Warning\\. CQVResourceHolder::FreeAllResourcesFinal\\(\\) -- "
                                                  "Resources unlocked after: (20|40|60|80) milliseconds !!!\n\n")))
        << text;
    // The server never received a request: the locks went while the holder was only waiting.
    EXPECT_EQ(server->m_nUnlockAll, 0) << "nothing was left to free";
}

TEST_F(ResourceHolder, GivesItsCookieOnlyIntoAnEmptyVariable) {
    std::uint32_t cookie = 0;
    ASSERT_EQ(internal->GetSelfCookie(&cookie), S_OK);
    EXPECT_NE(cookie, 0u);
    std::uint32_t taken = cookie;
    // The variable already holds a cookie, and overwriting it would lose the one value by which
    // its entry can be deleted.
    EXPECT_EQ(internal->GetSelfCookie(&taken), E_INVALIDARG);
    EXPECT_EQ(internal->GetSelfCookie(nullptr), E_POINTER);
    CGITWrapper git;
    qv::QVSmartPtr<IQVResourceHolderInfo2> resolved;
    ASSERT_EQ(git.GetInterfaceFromGlobal(cookie, IQVResourceHolderInfo2::__uuid, reinterpret_cast<void**>(&resolved)),
              S_OK);
    // Compares the objects and not the pointers, which may differ between two interfaces of the
    // same holder.
    EXPECT_TRUE(resolved.IsEqualObject(holder));
    resolved = nullptr;
    // The test that took the cookie also deletes its entry, before TearDown checks that the holder
    // is gone.
    git.DeleteGITEntry(cookie);
}

TEST_F(ResourceHolder, WorksWithTheRealServer) {
    auto server = Create<CQVResourceServer, IQVResourceServer>();
    auto other = Create<CQVResourceHolderInternalFrThr, IQVResourceHolder>();
    std::int32_t locked = 0;
    ASSERT_EQ(server->QVLockResource(3, &locked, holder), S_OK);
    ASSERT_EQ(locked, 1);
    ASSERT_EQ(server->QVLockResourceRO(4, &locked, holder), S_OK);
    // A lock that somebody else holds is no error: the call returns S_OK and reports the refusal
    // through locked. Only the holder's own two locks, 3 and read-only 4, show in its count.
    ASSERT_EQ(server->QVLockResource(3, &locked, other), S_OK);
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(m_pHolder->CallBackCount(), 2u);
    // The test's reference goes, but the callbacks keep the server alive, so that FreeAllResources
    // can still reach it. It drops both locks within the call, which is why no text is written.
    server = nullptr;
    EXPECT_EQ(m_pHolder->CallBackCount(), 2u) << "the locks keep the server";

    const Report freed = FreeAll(holder);
    EXPECT_EQ(freed.hr, S_OK);
    EXPECT_EQ(freed.text, "");
    EXPECT_EQ(m_pHolder->CallBackCount(), 0u);
}

}  // namespace
