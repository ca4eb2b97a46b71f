// qvregsvr run as a program: the links it writes and removes, its texts and
// exit codes, and objects created through the links by another process.
#include <gtest/gtest.h>

#include <filesystem>

#include "ToolsSandbox.h"
#include "kxex/KXExt.h"
#include "qv/QVSmartPtr.h"
#include "qvtk/IQVResourceHolder.h"

namespace {

namespace fs = std::filesystem;

const std::string kToolkit = QVTOOLKIT_MODULE;
const std::string kKXExt = KXEXT_MODULE;
const std::string kPlainLibrary = QVFILMX_LIBRARY;  // a shared library with neither export

// The toolkit's seventeen creatable classes, written out independently of
// the module's class table.
const std::set<std::string> kToolkitClasses = {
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
using namespace qv::guid_parse::literals;
constexpr qv::CLSID kResourceHolder = "{D24014E7-AF25-4D11-8EFC-45F63B24B267}"_guid;

std::string Registered(const std::string& module) { return "Module " + module + " Registered Successfully\n"; }
std::string Unregistered(const std::string& module) { return "Module " + module + " Unregistered Successfully\n"; }

class RegSvr : public toolstest::ToolsSandbox {};

TEST_F(RegSvr, ToolkitGetsOneLinkPerClassAndAnotherProcessCreatesAHolderThroughThem) {
    const std::string moduleDir = fs::path(kToolkit).parent_path().string();
    auto r = RunRegSvr({fs::path(kToolkit).filename().string()}, moduleDir);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, Registered(kToolkit));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Entries(), kToolkitClasses);
    for (const std::string& name : Entries()) {
        ASSERT_TRUE(fs::is_symlink(reg + "/" + name)) << name;
        EXPECT_EQ(fs::read_symlink(reg + "/" + name), kToolkit) << name;
    }

    // This test is that other process: it finds the toolkit only through
    // the links, and the holder itself makes its internal object the same way.
    {
        qv::QVSmartPtr<qvtk::IQVResourceHolder> holder;
        ASSERT_EQ(holder.CoCreateInstance(kResourceHolder), S_OK);
        ASSERT_TRUE(holder);
        qv::QVSmartPtr<qvtk::IQVResourceHolderInfo> info;
        EXPECT_EQ(holder->QueryInterface(qvtk::IQVResourceHolderInfo::__uuid, reinterpret_cast<void**>(&info)), S_OK);
    }

    r = RunRegSvr({"-u", fs::path(kToolkit).filename().string()}, moduleDir);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, Unregistered(kToolkit));
    EXPECT_TRUE(Entries().empty());
    qv::QVSmartPtr<qvtk::IQVResourceHolder> holder;
    EXPECT_EQ(static_cast<std::uint32_t>(holder.CoCreateInstance(kResourceHolder)), 0x80070002u);
}

TEST_F(RegSvr, CommandLineForms) {
    // Copies under the test's own directory, reached by relative names.
    fs::create_directories(dir.Path() + "/lib");
    fs::create_directories(dir.Path() + "/sub");
    fs::copy_file(kToolkit, dir.Path() + "/lib/libQVToolKit.so");
    const std::string copy = dir.Path() + "/lib/libQVToolKit.so";
    const std::string help = std::string("\nQuovant Modules Registration\n"
                                         "Usage: ") + QVREGSVR + " [OPTIONS] [modules...]\n"
                             "\n"
                             "Positionals:\n"
                             "  modules TEXT:FILE ...       Modules List\n"
                             "\n"
                             "Options:\n"
                             "  -h,--help                   Print this help message and exit\n"
                             "  -u                          Uninstall Objects\n"
                             "  -s                          Silent Operation\n"
                             "\n";
    struct Case {
        std::vector<std::string> args;
        std::string out;
        int exitCode;
        std::string errPart;  // must appear on standard error
        bool registered;      // the toolkit's links are there afterwards
    };
    const Case cases[] = {
        {{}, "No Modules File Names found\n" + help, 1, "", false},
        {{"-s"}, "", 1, "", false},
        {{"/s"}, "", 1, "", false},
        {{"--help"}, help, 0, "", false},
        // A leading slash makes an option of the name.
        {{copy}, "", 109, "The following argument was not expected: " + copy, false},
        {{"--", copy}, Registered(copy), 0, "", true},
        {{"/s", "--", copy}, "", 0, "", true},
        {{"-s", "lib/libQVToolKit.so"}, "", 0, "", true},
        {{"./lib/libQVToolKit.so"}, Registered(dir.Path() + "/./lib/libQVToolKit.so"), 0, "", true},
        {{"sub/../lib//libQVToolKit.so"}, Registered(dir.Path() + "/sub/../lib/libQVToolKit.so"), 0, "", true},
        {{"nothere.so"}, "", 105, "File does not exist: " + dir.Path() + "/nothere.so", false},
        {{"lib"}, "", 105, "File is actually a directory: " + dir.Path() + "/lib", false},
        {{"-u", "-s", "lib/libQVToolKit.so"}, "", 1, "", false},
        // "/u" picks the unregistering export; with nothing registered it fails.
        {{"/u", "lib/libQVToolKit.so"}, "Module " + copy + " Unregistered With Error 80040201\n", 1, "", false},
    };
    for (const Case& c : cases) {
        std::string label = c.args.empty() ? "(none)" : c.args[0] + (c.args.size() > 1 ? " " + c.args.back() : "");
        auto r = RunRegSvr(c.args, dir.Path());
        EXPECT_EQ(r.exitCode, c.exitCode) << label;
        EXPECT_EQ(r.out, c.out) << label;
        if (c.errPart.empty())
            EXPECT_EQ(r.err, "") << label;
        else
            EXPECT_NE(r.err.find(c.errPart), std::string::npos) << label << ": " << r.err;
        EXPECT_EQ(Entries().size(), c.registered ? kToolkitClasses.size() : 0u) << label;
        for (const auto& e : fs::directory_iterator(reg)) fs::remove(e.path());
    }
}

TEST_F(RegSvr, NamesAFileThatIsNoModule) {
    qvtest::WriteFile(dir.Path() + "/notes.txt", "not a module\n");
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"notes.txt"}, "Can not load module " + dir.Path() + "/notes.txt or find export function DllRegisterServer\n"},
        {{"--", kPlainLibrary}, "Can not load module " + kPlainLibrary + " or find export function DllRegisterServer\n"},
        {{"-u", "--", kPlainLibrary},
         "Can not load module " + kPlainLibrary + " or find export function DllUnregisterServer\n"},
    };
    for (const Case& c : cases) {
        auto r = RunRegSvr(c.args, dir.Path());
        EXPECT_EQ(r.exitCode, 1) << c.args.back();
        EXPECT_EQ(r.out, c.out);
    }
}

TEST_F(RegSvr, StopsAtTheFirstFailingModuleAndKeepsWhatWasDone) {
    qvtest::WriteFile(dir.Path() + "/notes.txt", "not a module\n");
    auto r = RunRegSvr({"--", kToolkit, dir.Path() + "/notes.txt", kKXExt});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, Registered(kToolkit) + "Can not load module " + dir.Path() +
                         "/notes.txt or find export function DllRegisterServer\n");
    EXPECT_EQ(Entries(), kToolkitClasses) << "the toolkit stays registered, the board manager is never reached";

    // An entry of another kind where a link must go makes the export fail.
    const std::string blocker = qv::guid_to_string(kxex::CLSID_KXExtMgr);
    qvtest::WriteFile(reg + "/" + blocker, "");
    r = RunRegSvr({"--", kToolkit, kKXExt, dir.Path() + "/notes.txt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, Registered(kToolkit) + "Module " + kKXExt + " Registered With Error 80040201\n");
    EXPECT_TRUE(fs::is_regular_file(reg + "/" + blocker));
}

TEST_F(RegSvr, AModuleNamedTwiceIsCalledTwice) {
    ASSERT_EQ(RunRegSvr({"--", kToolkit}).exitCode, 0);
    // The second call finds the links gone.
    auto r = RunRegSvr({"-u", "--", kToolkit, kToolkit});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, Unregistered(kToolkit) + "Module " + kToolkit + " Unregistered With Error 80040201\n");
    EXPECT_TRUE(Entries().empty());
}

}  // namespace
