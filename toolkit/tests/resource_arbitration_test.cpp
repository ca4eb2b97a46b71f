// Arbitration as a client of the registered module sees it: holders made
// by CLSID, a lock taken away by request, and holders released with locks.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "qv/QVComBSTR.h"
#include "qv/QVModule.h"
#include "qv/QVSmartPtr.h"
#include "qvtest/process.h"
#include "qvtest/registrations.h"
#include "qvtk/IQVResourceHolder.h"
#include "qvtk/IQVResourceServer.h"
#include "qvtk/QVToolkitIds.h"
#include "resource_test_doubles.h"

namespace fs = std::filesystem;
using namespace qvtk;
using namespace resource_test;

namespace {

class Arbitration : public ::testing::Test {
protected:
    void SetUp() override {
        // Inside the sandbox /etc is ours. The directory is the program's
        // one (see ProgramScratch), found empty.
        m_RegDir = qvtest::ProgramScratch() + "/registrations";
        fs::remove_all(m_RegDir);
        fs::create_directories("/etc/quovant");
        qvtest::WriteFile("/etc/quovant/qvcom.conf", "ComRegDir = " + m_RegDir + "\n");
        void* module = dlopen(QVTOOLKIT_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        auto* registerServer = reinterpret_cast<qv::DllRegisterServerFn*>(dlsym(module, "DllRegisterServer"));
        ASSERT_EQ(registerServer(), S_OK);

        ASSERT_EQ(server.CoCreateInstance(CLSID_QVResourceServer), S_OK);
        ASSERT_EQ(a.CoCreateInstance(CLSID_QVResourceHolder), S_OK);
        ASSERT_EQ(b.CoCreateInstance(CLSID_QVResourceHolder), S_OK);
    }

    std::int32_t Lock(std::int32_t number, IQVResourceHolder* holder) {
        std::int32_t locked = -1;
        EXPECT_EQ(server->QVLockResource(number, &locked, holder), S_OK);
        return locked;
    }

    std::string m_RegDir;
    qv::QVSmartPtr<IQVResourceServer> server;
    qv::QVSmartPtr<IQVResourceHolder> a;
    qv::QVSmartPtr<IQVResourceHolder> b;
};

TEST_F(Arbitration, ARequestedLockIsGivenUpFromInsideTheCallAndGrantedOnRetry) {
    Owned<ClientCallBack> application(new ClientCallBack);
    qv::QVSmartPtr<IQVResourceHolderEx> ex;
    ASSERT_EQ(a->QueryInterface(&ex), S_OK);
    ASSERT_EQ(ex->SetClientCallBack(application.unk()), S_OK);

    ASSERT_EQ(Lock(3, a), 1);
    EXPECT_EQ(Lock(3, b), 0);

    std::uint32_t asked = 99;
    application->m_OnTryUnlock = [&](std::uint32_t number) {
        asked = number;
        ExpectNotBlocked("the server's lock is held during the call", [&] {
            std::int32_t mine, others, free;
            EXPECT_EQ(server->QVGetLockedResource(3, &mine, &others, &free, b), S_OK);
            EXPECT_EQ(others, 1);
        });
        ExpectNotBlocked("a holder's lock is held during the call", [&] {
            qv::QVSmartPtr<IQVResourceHolderInfo2> info;
            ASSERT_EQ(a->QueryInterface(&info), S_OK);
            qv::GUID guid;
            qv::QVBSTR name = nullptr, addInfo = nullptr;
            std::uint32_t pid;
            EXPECT_EQ(info->GetResourceHolderInfo(&guid, &name, &pid, &addInfo), S_OK);
            qv::QVSysFreeString(name);
            qv::QVSysFreeString(addInfo);
        });
        EXPECT_EQ(server->QVUnlockResource(3, a), S_OK);
    };
    EXPECT_EQ(server->QVTryUnlockResource(3), S_OK);
    EXPECT_EQ(application->m_nCalls, 1);
    EXPECT_EQ(asked, 3u);
    EXPECT_EQ(Lock(3, b), 1);
    application->m_OnTryUnlock = nullptr;
}

TEST_F(Arbitration, AHolderReleasedWithLocksSaysSoAndFreesThem) {
    ASSERT_EQ(Lock(3, a), 1);
    std::int32_t locked = 0;
    ASSERT_EQ(server->QVLockResourceRO(40, &locked, a), S_OK);
    ASSERT_EQ(locked, 1);

    testing::internal::CaptureStderr();
    a = nullptr;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n!!! Error. CQVResourceHolder::FreeAllResourcesFinal() -- 2 Resources are still Locked !!!\n\n");
    EXPECT_EQ(Lock(3, b), 1);
    EXPECT_EQ(Lock(40, b), 1) << "the reader went too";

    testing::internal::CaptureStderr();
    ASSERT_EQ(server->QVUnlockAllResources(b), S_OK);
    b = nullptr;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a holder without locks goes quietly";
}

TEST_F(Arbitration, TheFacadeIsTheInternalHoldersFrontOnly) {
    ASSERT_EQ(Lock(5, a), 1);
    qv::QVSmartPtr<qv::IQVUnknown> internal;
    EXPECT_EQ(a->QueryInterface(IID_IQVResourceHolderInternalFrThr, reinterpret_cast<void**>(&internal)),
              E_NOINTERFACE);

    qv::QVSmartPtr<IQVResourceHolderInfo> info;
    qv::QVSmartPtr<IQVResourceHolderInfo2> info2;
    qv::QVSmartPtr<IQVResourceHolderInfo2> otherInfo2;
    ASSERT_EQ(a->QueryInterface(&info), S_OK);
    ASSERT_EQ(a->QueryInterface(&info2), S_OK);
    ASSERT_EQ(b->QueryInterface(&otherInfo2), S_OK);
    ASSERT_EQ(info->SetAddInfo(qv::QVComBSTR("player 1")), S_OK);
    qv::GUID guid, otherGuid;
    qv::QVBSTR name = nullptr, addInfo = nullptr;
    std::uint32_t pid = 0;
    ASSERT_EQ(info2->GetResourceHolderInfo(&guid, &name, &pid, &addInfo), S_OK);
    EXPECT_EQ(qv::QVComBSTR(addInfo).to_string(), "player 1");
    EXPECT_EQ(pid, static_cast<std::uint32_t>(getpid()));
    EXPECT_NE(qv::QVComBSTR(name).to_string().find("] " + fs::read_symlink("/proc/self/exe").string()),
              std::string::npos);
    qv::QVSysFreeString(name);
    qv::QVSysFreeString(addInfo);
    ASSERT_EQ(otherInfo2->GetResourceHolderInfo(&otherGuid, &name, &pid, &addInfo), S_OK);
    qv::QVSysFreeString(name);
    qv::QVSysFreeString(addInfo);
    EXPECT_NE(guid, otherGuid);
}

TEST_F(Arbitration, AHolderCannotBeMadeWithoutTheInternalHoldersRegistration) {
    fs::remove(m_RegDir + "/" + qv::guid_to_string(CLSID_QVResourceHolderInternalFrThr));
    qv::QVSmartPtr<IQVResourceHolder> holder;
    EXPECT_EQ(holder.CoCreateInstance(CLSID_QVResourceHolder), E_CLASSNOTREGISTERED);
    EXPECT_FALSE(holder);
}

}  // namespace
