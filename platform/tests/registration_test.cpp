// The simulated board manager registers like any module and is then created
// by class identifier through the runtime, as its callers create it.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>

#include "kxex/KXExt.h"
#include "qv/QVModule.h"
#include "qv/QVSmartPtr.h"
#include "qvtest/process.h"

namespace {

TEST(Registration, ModuleRegistersAndIsCreatedByClassIdentifier)
{
    // A directory of the case's own, so the first lookup finds it empty.
    const qvtest::TempDir scratch;
    const std::string reg = scratch.Path() + "/reg";
    std::filesystem::create_directories("/etc/quovant");
    qvtest::WriteFile("/etc/quovant/qvcom.conf", "ComRegDir=" + reg + "\n");

    qv::QVSmartPtr<kxex::IKXExtMgr> mgr;
    EXPECT_EQ(mgr.CoCreateInstance(kxex::CLSID_KXExtMgr), E_CLASSNOTREGISTERED) << "nothing registered yet";

    void* module = dlopen(QV_KXEXT_MODULE, RTLD_NOW);
    ASSERT_NE(module, nullptr) << dlerror();
    auto registerServer = reinterpret_cast<qv::DllRegisterServerFn*>(dlsym(module, "DllRegisterServer"));
    ASSERT_NE(registerServer, nullptr);
    ASSERT_EQ(registerServer(), S_OK);
    for (const qv::CLSID& clsid : {kxex::CLSID_KXExtMgr, kxex::CLSID_KXExtMgrInternal})
        EXPECT_TRUE(std::filesystem::is_symlink(reg + "/" + qv::guid_to_string(clsid))) << qv::guid_to_string(clsid);

    ASSERT_EQ(mgr.CoCreateInstance(kxex::CLSID_KXExtMgr), S_OK);
    int cursor = 0;
    kxex::CKXObjectInfo info{};
    EXPECT_EQ(mgr->GetNextObjectInfo(&cursor, kxex::KXObjType_TitleTarget, &info), S_OK);
    qv::QVSmartPtr<kxex::IKXExtMgrInternal> server;
    ASSERT_EQ(server.CoCreateInstance(kxex::CLSID_KXExtMgrInternal), S_OK);
    std::int32_t state = 0;
    EXPECT_EQ(server->GetStartState(&state), S_OK);
    EXPECT_EQ(state, 2) << "no set-up: started at once";
}

} // namespace
