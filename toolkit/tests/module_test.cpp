// The toolkit as a module: its exports, its registration links and the
// creation of its classes by CLSID in a fresh process.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <set>
#include <string>

#include "qv/IQVUnknown.h"
#include "qv/QVModule.h"
#include "qvtest/process.h"
#include "qvtest/registrations.h"
#include "qvtk/QVToolkitIds.h"

namespace fs = std::filesystem;
using namespace qvtk;

namespace {

// The class table's identifiers as text, transcribed separately from the
// header they check.
const std::set<std::string> kLinkNames = {
    "{7C381ACF-2123-4B20-B597-7565B906124C}", "{53E67170-25CA-4B3C-8EEB-345B31C03818}",
    "{BEEDFDFD-161C-4124-9A65-FC27C4CEE5EC}", "{D24014E7-AF25-4D11-8EFC-45F63B24B267}",
    "{DAC34320-A791-4053-9FD4-7683B1784AE0}", "{6D696271-1578-4661-B961-AEB516C5DB26}",
    "{A05AD4A9-9251-44F3-9BC7-941103F63972}", "{BA4054B4-2CB7-44BB-80D3-A81124979A92}",
    "{1A1ED2B9-0CEF-4EB4-B3EE-64972F873D15}", "{57341779-33AC-417B-94F7-9C4BF3349F97}",
    "{DE799068-4874-40EB-B597-00459126B86B}", "{35380537-157E-429B-8C00-E2CC5E0D9238}",
    "{D2AA93C7-E6B8-490F-9F85-F449CFDAFED8}", "{593071CC-C0BB-4678-87F8-95DDB38A1355}",
    "{3EBF238C-98D1-443B-A9A4-72D915841B51}", "{475689BE-973D-4762-8AD3-2F52B04723E0}",
    "{B1E193F1-EE61-43DE-9FB5-539F6D0C1E16}",
};

// Gives each test an empty registration directory, a configuration file that names it, and the
// module loaded into the test process. Links must not carry over, because the tests compare the
// complete set of names.
class ToolkitModule : public ::testing::Test {
protected:
    void SetUp() override {
        // Inside the sandbox /etc is ours. The directory is the program's
        // one (see ProgramScratch) and does not exist yet.
        m_RegDir = qvtest::ProgramScratch() + "/registrations/toolkit";
        // The path is the same for every test of the fixture, so links left by an earlier one are
        // removed here.
        fs::remove_all(m_RegDir);
        fs::create_directories("/etc/quovant");
        // Written before the module is loaded and before any registration call, so that the links
        // go to the scratch directory.
        qvtest::WriteFile("/etc/quovant/qvcom.conf", "ComRegDir = " + m_RegDir + "\n");
        // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test.
        // RTLD_LOCAL keeps the module's symbols out of the lookups of other libraries, so the
        // tests reach them through dlsym.
        m_Module = dlopen(QVTOOLKIT_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_Module, nullptr) << dlerror();
    }

    template <class F>
    F* Export(const char* name) {
        // dlsym gives null for a name that isn't exported, and the tests call the result directly,
        // so the name has to be one of the module's entry points.
        return reinterpret_cast<F*>(dlsym(m_Module, name));
    }

    // A directory that doesn't exist counts as holding no links, so the result is the same whether
    // unregistering leaves an empty directory or none.
    std::set<std::string> Links() const {
        std::set<std::string> names;
        if (!fs::exists(m_RegDir)) return names;
        for (const auto& entry : fs::directory_iterator(m_RegDir)) {
            EXPECT_TRUE(entry.is_symlink()) << entry.path();
            // Compares the path stored in the link, without resolving it, so a link that reaches
            // the module by another spelling fails.
            EXPECT_EQ(fs::read_symlink(entry.path()), fs::path(QVTOOLKIT_MODULE)) << entry.path();
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    std::string m_RegDir;
    void* m_Module = nullptr;
};

// Reads the dynamic symbol table as readelf prints it, where -W keeps each symbol on one line.
TEST_F(ToolkitModule, ShowsTheLoaderOnlyItsFourEntryPoints) {
    const qvtest::RunResult symbols = qvtest::Run({"readelf", "--dyn-syms", "-W", QVTOOLKIT_MODULE});
    ASSERT_EQ(symbols.exitCode, 0);
    std::set<std::string> defined;
    std::istringstream lines(symbols.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string num, value, size, type, bind, visibility, index, name;
        // Eight fields must be present, which drops titles and symbols without a name. A row like
        // "12: 0000000000001130 42 FUNC GLOBAL DEFAULT 14 DllGetClassObject" is kept, one with UND
        // in the seventh field is an import, and Ndx marks the heading row.
        if (fields >> num >> value >> size >> type >> bind >> visibility >> index >> name && index != "UND" &&
            index != "Ndx")
            defined.insert(name);
    }
    EXPECT_EQ(defined, (std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                              "DllUnregisterServer"}));
}

TEST_F(ToolkitModule, RegistersOneLinkPerTableRow) {
    // The links are compared as a whole set with kLinkNames, so a missing link and an extra one
    // both fail. Links also checks that each one is a symlink to this module.
    ASSERT_EQ(Export<qv::DllRegisterServerFn>("DllRegisterServer")(), S_OK);
    EXPECT_EQ(Links(), kLinkNames);
    // Again: every link is replaced, none added.
    ASSERT_EQ(Export<qv::DllRegisterServerFn>("DllRegisterServer")(), S_OK);
    EXPECT_EQ(Links(), kLinkNames);

    // The unregister function is called through the register function's type, as both are used
    // here without arguments and for their HRESULT.
    ASSERT_EQ(Export<qv::DllRegisterServerFn>("DllUnregisterServer")(), S_OK);
    EXPECT_TRUE(Links().empty());
}

// Asks the module for class factories directly, without registration. A refusal must leave the
// factory pointer null, and a factory that is handed out is released at once.
TEST_F(ToolkitModule, ServesFactoriesOnlyForBuiltClasses) {
    auto* getClassObject = Export<qv::DllGetClassObjectFn>("DllGetClassObject");
    struct Case {
        const char* what;
        // A reference, so the identifiers must outlive the table; those used below are named
        // constants.
        const qv::CLSID& clsid;
        HRESULT expected;
    };
    const Case cases[] = {
        {"a class in the table", CLSID_QVLockedMemory, S_OK},
        {"another class in the table", CLSID_QVToolkitDriver, S_OK},
        {"the internal holder, served by its row", CLSID_QVResourceHolderInternalFrThr, S_OK},
        {"an internal class", CLSID_QVRAMServerFifo, CLASS_E_CLASSNOTAVAILABLE},
        {"a record with no class", CLSID_QVRAMCacheSrv, CLASS_E_CLASSNOTAVAILABLE},
        {"an identifier of no toolkit class", qv::IID_IQVClassFactory, CLASS_E_CLASSNOTAVAILABLE},
    };
    for (const Case& c : cases) {
        qv::IQVClassFactory* factory = nullptr;
        EXPECT_EQ(getClassObject(c.clsid, qv::IID_IQVClassFactory, reinterpret_cast<void**>(&factory)), c.expected)
            << c.what;
        EXPECT_EQ(factory != nullptr, c.expected == S_OK) << c.what;
        if (factory != nullptr) factory->Release();
    }
    // The factories from the loop have been released by now, and the module still answers that it
    // can't be unloaded.
    EXPECT_EQ(Export<HRESULT()>("DllCanUnloadNow")(), S_FALSE);
}

// Registration has to come first, since the client is another process and shares nothing with this
// one but the file system. It prints one line for each of the 17 classes, as many as kLinkNames
// has entries, and the order of the lines is compared too.
TEST_F(ToolkitModule, AFreshProcessCreatesEveryBuiltClassByCLSID) {
    ASSERT_EQ(Export<qv::DllRegisterServerFn>("DllRegisterServer")(), S_OK);
    const qvtest::RunResult client = qvtest::Run({TOOLKIT_MODULE_CLIENT});
    ASSERT_EQ(client.exitCode, 0) << client.err;
    EXPECT_EQ(client.out,
              "QVResourceCallbacksMgr 0x00000000\n"
              "QVResourcesOwnersInfoCollection 0x00000000\n"
              "QVResourceHolderInternalFrThr 0x00000000\n"
              "QVResourceHolder 0x00000000\n"
              "QVToolkitDriver 0x00000000 opened 0x00000000 stats 0x00000000 zero\n"
              "QVResourceClient 0x00000000\n"
              "QVRWPriorityHolder 0x00000000\n"
              "QVResourceServer 0x00000000\n"
              "DiagCounters 0x00000000\n"
              "QVClientSharedRAM 0x00000000\n"
              "QVClientSharedRAMMgr 0x00000000\n"
              "QVRAMClientFifoMgr 0x00000000\n"
              "QVServerSharedRAM 0x00000000\n"
              "QVServerSharedRAMMgr 0x00000000\n"
              "QVCPUPriorityHolder 0x00000000\n"
              "QVLockedMemory 0x00000000 allocate 0x00000000 size 1048576\n"
              "QVRAMServerFifoMgr 0x00000000\n");

    ASSERT_EQ(Export<qv::DllRegisterServerFn>("DllUnregisterServer")(), S_OK);
    // The same client runs again without the links. Two sample classes must now report an error,
    // which shows that the first run depended on the registration. The exit code is left unchecked
    // because failures are expected here.
    const qvtest::RunResult after = qvtest::Run({TOOLKIT_MODULE_CLIENT});
    EXPECT_NE(after.out.find("QVLockedMemory 0x80070002\n"), std::string::npos) << after.out;
    EXPECT_NE(after.out.find("QVResourceHolder 0x80070002\n"), std::string::npos) << after.out;
}

}  // namespace
