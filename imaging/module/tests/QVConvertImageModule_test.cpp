// The module as its clients meet it: loaded by path, registered into a
// registrations directory, every class created by class identifier.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "qv/IQVUnknown.h"
#include "qv/QVModule.h"
#include "qv/QVSmartPtr.h"
#include "qvcvi/ICopyMemory.h"
#include "qvcvi/IDeinterlaceMaker.h"
#include "qvcvi/IVideoInterpolation.h"
#include "qvcvi/IY16ARLECompressor.h"
#include "qvcvi/QVConvertImage.h"
#include "qvtest/process.h"

namespace {

using namespace qv::guid_parse::literals;

// Loads the built module by path and checks it through its exported functions and the objects they
// hand out. The cases loop over one table of classes, so each class gets the same checks: the
// exported names, then the factories, the objects' interfaces and reference counts, and the
// registration links. The fixture opens the module anew for each of its cases and resolves the
// factory entry point. The last case stands outside the fixture and creates objects through the
// runtime, which needs the links registered first.
struct ClassRow {
    const char* name;
    qv::CLSID clsid;
    // The interfaces the class answers besides IID_IQVUnknown.
    std::vector<qv::IID> interfaces;
};

// Built on the first call and shared by the cases. Each row needs at least one interface, because
// two cases take interfaces.front() without looking at the size. A class added to the module needs
// a row here and a higher count in the registration case.
const std::vector<ClassRow>& Rows()
{
    static const std::vector<ClassRow> rows = {
        {"ConvertImage", qvcvi::CLSID_ConvertImage,
         {"{7F399F71-B8E5-4AAC-97D2-92991D677866}"_guid, "{6B67CD22-6EEF-4CD7-9F56-1E766762D3D1}"_guid,
          "{EBC3AE44-0A7C-4BA5-AF5D-9EA475C2DC11}"_guid, "{D3A57963-280A-4BCA-881E-DDCBF832EF61}"_guid,
          "{B2038496-09EA-4DCD-B18F-55FDB181F492}"_guid, "{15E63D33-F1AA-40CE-AD19-A8E87F4BD1A6}"_guid}},
        {"CopyMemory", qvcvi::CLSID_CopyMemory, {qvcvi::ICopyMemory::__uuid}},
        {"StretchImage", qvcvi::CLSID_StretchImage,
         {"{076F9D3D-D665-41EC-8DAE-71D679F9E118}"_guid, "{FDCD0A0D-95B5-44E3-A153-F6EC06F4C162}"_guid}},
        {"TitleMixer", qvcvi::CLSID_TitleMixer, {"{9A0ABE85-062D-432A-97C4-080E38CA558B}"_guid}},
        {"TitleMixer2", qvcvi::CLSID_TitleMixer2, {"{765250E8-39F2-473D-B0E2-89A823A8FC2A}"_guid}},
        {"TitleMixer3", qvcvi::CLSID_TitleMixer3,
         {"{765250E8-39F2-473D-B0E2-89A823A8FC2A}"_guid, "{47AEE8E0-8BC8-4AE1-B48D-89E4D41EAA5D}"_guid,
          "{1E439B6C-9634-4714-8A1D-888FAD20A083}"_guid, "{CFEFBAFF-484A-47FE-AF0E-750E6D6C73F3}"_guid}},
        {"VideoCodec", qvcvi::CLSID_VideoCodec,
         {"{802705BE-AE52-42D5-8FDD-5A88FBB22297}"_guid, "{98E14A9E-2340-4DE8-92BE-4AB033F826D4}"_guid,
          "{292E7CEE-412B-4EC2-AE5D-7CE49B80829D}"_guid}},
        {"VideoDeinterlacer", qvcvi::CLSID_VideoDeinterlacer,
         {"{90463ED7-6A5D-4480-8968-7DD1D9589EF3}"_guid, "{52DC7BE5-D0EF-41EC-BF35-C651113605DA}"_guid}},
        {"VideoInterpolation", qvcvi::CLSID_VideoInterpolation,
         {qvcvi::IVideoInterpolation::__uuid, qvcvi::IVideoInterpolation2::__uuid}},
        {"Y16ARLECompressor", qvcvi::CLSID_Y16ARLECompressor, {qvcvi::IY16ARLECompressor::__uuid}},
        {"DeinterlaceMaker", qvcvi::CLSID_DeinterlaceMaker, {qvcvi::IDeinterlaceMaker::__uuid}},
    };
    return rows;
}

// Identifiers no class of the module answers.
const qv::IID kForeignIids[] = {
    "{00000000-0000-0000-0000-000000000001}"_guid,
    qv::IID_IQVClassFactory,
    qv::IID_IQVMarshal,
};

class QVConvertImageModule : public ::testing::Test {
protected:
    // A fatal assertion here keeps the case's body from running, so the bodies use both members
    // without testing them.
    void SetUp() override
    {
        // RTLD_NOW resolves every undefined function at load, so a module linked without one of
        // its dependencies fails here, with dlerror naming the symbol, and not at some later call.
        m_handle = dlopen(QV_CONVERT_IMAGE_MODULE, RTLD_NOW);
        ASSERT_NE(m_handle, nullptr) << dlerror();
        m_getClassObject = reinterpret_cast<qv::DllGetClassObjectFn*>(dlsym(m_handle, "DllGetClassObject"));
        ASSERT_NE(m_getClassObject, nullptr);
    }

    // The row's factory, or null with the status in hr.
    qv::IQVClassFactory* Factory(const qv::CLSID& clsid, HRESULT& hr)
    {
        // Starts null so that a refusal that leaves the pointer unwritten still returns null. On
        // success the caller owns one reference and must release it.
        qv::IQVClassFactory* factory = nullptr;
        hr = m_getClassObject(clsid, qv::IID_IQVClassFactory, reinterpret_cast<void**>(&factory));
        return factory;
    }

    void* m_handle = nullptr;
    qv::DllGetClassObjectFn* m_getClassObject = nullptr;
};

// Registration links live in the directory that the runtime configuration
// names. Every copy of the runtime, the module's as well as this program's,
// reads that configuration once per process, so all cases of the program
// share one directory, named before the first of them runs; each starts
// with it gone.
std::string UseRegistrationsDirectory()
{
    // Must stay above dir, whose initialiser reads the path. Both are set up once in the process,
    // so later calls only empty the directory.
    static const qvtest::TempDir scratch;
    static const std::string dir = [] {
        // The process needs the right to write under /etc. A directory that already exists is
        // accepted, while one that cannot be made throws and fails the case.
        std::filesystem::create_directories("/etc/quovant");
        qvtest::WriteFile("/etc/quovant/qvcom.conf", "ComRegDir=" + scratch.Path() + "/registrations\n");
        return scratch.Path() + "/registrations";
    }();
    // An absent directory is no error here. It is not made again, so registration has to create
    // it.
    std::filesystem::remove_all(dir);
    return dir;
}

TEST_F(QVConvertImageModule, ShowsTheLoaderOnlyItsFourEntryPoints)
{
    const qvtest::RunResult nm = qvtest::Run({"nm", "-D", "--defined-only", QV_CONVERT_IMAGE_MODULE});
    ASSERT_EQ(nm.exitCode, 0) << nm.err;
    std::set<std::string> names;
    std::istringstream lines(nm.out);
    // The symbol name is the last field of an nm line, so "0000000000001139 T DllCanUnloadNow"
    // gives "DllCanUnloadNow".
    for (std::string line; std::getline(lines, line);)
        names.insert(line.substr(line.rfind(' ') + 1));
    // Comparing whole sets fails on a missing entry point and equally on an extra symbol that the
    // module lets out.
    EXPECT_EQ(names, (std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                            "DllUnregisterServer"}));
    auto canUnload = reinterpret_cast<HRESULT (*)()>(dlsym(m_handle, "DllCanUnloadNow"));
    ASSERT_NE(canUnload, nullptr);
    // This case holds no object, yet the expected answer is S_FALSE, which tells a host to keep
    // the module loaded.
    EXPECT_EQ(canUnload(), S_FALSE);
}

TEST_F(QVConvertImageModule, ServesAFactoryForEveryClassItBuilds)
{
    for (const ClassRow& row : Rows()) {
        HRESULT hr;
        qv::IQVClassFactory* factory = Factory(row.clsid, hr);
        ASSERT_EQ(hr, S_OK) << row.name;
        ASSERT_NE(factory, nullptr) << row.name;
        // The factory serves IID_IQVUnknown too, and is counted until released.
        qv::IQVUnknown* unknown = nullptr;
        EXPECT_EQ(m_getClassObject(row.clsid, qv::IID_IQVUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
        ASSERT_NE(unknown, nullptr);
        unknown->Release();
        // Points at itself to be non-null, so the null check below proves that the refusal cleared
        // it.
        void* out = &out;
        // ICopyMemory belongs to objects, not to factories, so even the CopyMemory row's factory
        // has to refuse it.
        EXPECT_EQ(m_getClassObject(row.clsid, qvcvi::ICopyMemory::__uuid, &out), E_NOINTERFACE) << row.name;
        EXPECT_EQ(out, nullptr);
        factory->Release();
    }
    // The end row is never matched: its all-zero identifier is no class.
    void* out = &out;
    EXPECT_EQ(m_getClassObject(qv::GUID_NULL, qv::IID_IQVClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
    // An interface identifier passed as a class identifier matches no class either.
    EXPECT_EQ(m_getClassObject(qvcvi::ICopyMemory::__uuid, qv::IID_IQVClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
}

TEST_F(QVConvertImageModule, EveryObjectAnswersItsInterfacesAndNothingElse)
{
    for (const ClassRow& row : Rows()) {
        HRESULT hr;
        qv::IQVClassFactory* factory = Factory(row.clsid, hr);
        ASSERT_NE(factory, nullptr) << row.name;
        qv::IQVUnknown* object = nullptr;
        hr = factory->CreateInstance(nullptr, qv::IID_IQVUnknown, reinterpret_cast<void**>(&object));
        ASSERT_EQ(hr, S_OK) << row.name;
        ASSERT_NE(object, nullptr);

        // Aggregation asks for IID_IQVUnknown only.
        void* refused = &refused;
        EXPECT_EQ(factory->CreateInstance(object, row.interfaces.front(), &refused), CLASS_E_NOAGGREGATION)
            << row.name;
        EXPECT_EQ(refused, nullptr);
        // The object is used on without its factory, so it must not depend on the factory staying
        // alive.
        factory->Release();

        for (const qv::IID& iid : row.interfaces) {
            qv::IQVUnknown* view = nullptr;
            // The view is held as IQVUnknown whatever was asked for, which works because every
            // interface starts with those three methods.
            ASSERT_EQ(object->QueryInterface(iid, reinterpret_cast<void**>(&view)), S_OK)
                << row.name << " " << qv::guid_to_string(iid);
            ASSERT_NE(view, nullptr);
            // Every view leads back to the object's identity.
            qv::IQVUnknown* identity = nullptr;
            ASSERT_EQ(view->QueryInterface(qv::IID_IQVUnknown, reinterpret_cast<void**>(&identity)), S_OK);
            EXPECT_EQ(identity, object) << row.name;
            identity->Release();
            view->Release();
        }

        // A refused query keeps the count where it was.
        const std::uint32_t before = object->AddRef();
        for (const qv::IID& iid : kForeignIids) {
            void* out = &out;
            EXPECT_EQ(object->QueryInterface(iid, &out), E_NOINTERFACE) << row.name << " " << qv::guid_to_string(iid);
            EXPECT_EQ(out, nullptr);
        }
        // If the views above were all released, AddRef gave 2, this Release gives 1 and the next
        // gives 0. A reference leaked by a refused query shows here, one leaked earlier only in
        // the last Release.
        EXPECT_EQ(object->Release(), before - 1) << row.name;
        EXPECT_EQ(object->Release(), 0u) << row.name;
    }
}

TEST_F(QVConvertImageModule, RegistersOneLinkPerClassAndUnregistersThemAll)
{
    const std::string dir = UseRegistrationsDirectory();
    auto registerServer = reinterpret_cast<qv::DllRegisterServerFn*>(dlsym(m_handle, "DllRegisterServer"));
    auto unregisterServer = reinterpret_cast<qv::DllRegisterServerFn*>(dlsym(m_handle, "DllUnregisterServer"));
    ASSERT_NE(registerServer, nullptr);
    ASSERT_NE(unregisterServer, nullptr);

    ASSERT_EQ(registerServer(), S_OK);
    std::set<std::string> links;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        ASSERT_TRUE(entry.is_symlink()) << entry.path();
        // Compares the files themselves, so another spelling of the path still matches. A relative
        // target would be resolved against the working directory, not the link's.
        EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::read_symlink(entry.path()), QV_CONVERT_IMAGE_MODULE))
            << entry.path();
        links.insert(entry.path().filename().string());
    }
    std::set<std::string> expected;
    for (const ClassRow& row : Rows())
        expected.insert(qv::guid_to_string(row.clsid));
    EXPECT_EQ(links, expected);
    // The sets would still be equal if a class vanished from the module and from Rows() together;
    // the fixed count would not.
    EXPECT_EQ(links.size(), 11u);

    ASSERT_EQ(unregisterServer(), S_OK);
    // Throws if the directory is gone, so unregistering must remove the links and leave the
    // directory.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(QVConvertImageByClassIdentifier, EveryBuiltClassIsCreatedThroughItsRegistration)
{
    UseRegistrationsDirectory();
    void* handle = dlopen(QV_CONVERT_IMAGE_MODULE, RTLD_NOW);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto registerServer = reinterpret_cast<qv::DllRegisterServerFn*>(dlsym(handle, "DllRegisterServer"));
    ASSERT_NE(registerServer, nullptr);
    // Registers for itself, since the directory was just emptied; no other case has to run first.
    ASSERT_EQ(registerServer(), S_OK);

    for (const ClassRow& row : Rows()) {
        qv::QVSmartPtr<qv::IQVUnknown> object;
        // Unlike Factory(), this passes only the class identifier, and the runtime has to find the
        // module through its link.
        const HRESULT hr = object.CoCreateInstance(row.clsid);
        ASSERT_EQ(hr, S_OK) << row.name;
        ASSERT_TRUE(object.get() != nullptr) << row.name;
        void* view = nullptr;
        ASSERT_EQ(object->QueryInterface(row.interfaces.front(), &view), S_OK) << row.name;
        // The query added a reference that the smart pointer knows nothing of, so it is released
        // by hand.
        static_cast<qv::IQVUnknown*>(view)->Release();
    }
}

}  // namespace
