// The firmware flasher in process, where polls need not wait: giving a
// silent board up, and board managers that misbehave.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <sstream>

#include <nlohmann/json.hpp>

#include "FirmwareFlasher.h"
#include "qv/QVModule.h"
#include "qv/QVSmartPtr.h"
#include "qvtest/process.h"

namespace {

using kxfwflash::FirmwareFlasher;
using nlohmann::json;

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class SimulatedBoards : public ::testing::Test {
protected:
    void SetUp() override {
        setupPath = dir.Path() + "/setup.json";
        ::setenv("QV_SIM_KXEXT_SETUP", setupPath.c_str(), 1);
        module = dlopen(KXEXT_MODULE, RTLD_NOW);
        ASSERT_NE(module, nullptr) << dlerror();
    }
    void TearDown() override { ::unsetenv("QV_SIM_KXEXT_SETUP"); }

    qv::QVSmartPtr<kxex::IKXExtMgr> Manager(const json& boards) {
        qvtest::WriteFile(setupPath, json{{"boards", boards}}.dump());
        auto get = reinterpret_cast<qv::DllGetClassObjectFn*>(dlsym(module, "DllGetClassObject"));
        qv::QVSmartPtr<qv::IQVClassFactory> factory;
        qv::QVSmartPtr<kxex::IKXExtMgr> manager;
        EXPECT_EQ(get(kxex::CLSID_KXExtMgr, qv::IID_IQVClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        if (factory) {
            EXPECT_EQ(factory->CreateInstance(nullptr, kxex::IKXExtMgr::__uuid, reinterpret_cast<void**>(&manager)),
                      S_OK);
        }
        return manager;
    }

    qvtest::TempDir dir;
    std::string setupPath;
    void* module = nullptr;
};

TEST_F(SimulatedBoards, AWriteIsGivenUpAfterThirtyFailedPollsInARow) {
    const std::string failedPoll = "\nCan not get Write Firmware State for KXBoard_0\n";
    for (int failures : {29, 30}) {
        json silent = {{"type", "KX460"}, {"firmware", {{"state", 1}, {"write_polls", 0}}}};
        silent["fail"] = {{"GetWriteProgress", {{"status", "0x80004005"}, {"count", failures}}}};
        json next = {{"type", "KX512"}, {"firmware", {{"state", 1}, {"write_polls", 0}}}};
        auto manager = Manager(json::array({silent, next}));
        ASSERT_TRUE(manager);

        std::ostringstream out;
        FirmwareFlasher flasher(out, std::chrono::milliseconds(0));
        bool good = flasher.WriteFirmware(manager);
        const bool givenUp = failures == 30;
        EXPECT_EQ(good, !givenUp) << failures;
        EXPECT_EQ(flasher.HadFailure(), givenUp) << failures;
        EXPECT_EQ(Count(out.str(), failedPoll), static_cast<std::size_t>(failures));
        EXPECT_EQ(Count(out.str(), "Firmware State for KXBoard_0 is"), givenUp ? 0u : 1u) << failures;
        EXPECT_NE(out.str().find("\nFirmware State for KXBoard_1 is Need To Restart Service\n"), std::string::npos)
            << "the next board is written all the same";
    }
}

// A board manager of hand-made records and objects, for what a
// well-behaved one never does. Nothing here is reference counted: every
// object outlives the test's use of it.
struct StaticObject : kxex::IKXBoardFirmwareSrv {
    explicit StaticObject(bool firmware) : m_firmware(firmware) {}
    HRESULT QueryInterface(const qv::IID& iid, void** out) override {
        *out = nullptr;
        if (iid != qv::IID_IQVUnknown && !(m_firmware && iid == kxex::IKXBoardFirmwareSrv::__uuid))
            return E_NOINTERFACE;
        *out = static_cast<kxex::IKXBoardFirmwareSrv*>(this);
        return S_OK;
    }
    std::uint32_t AddRef() override { return 2; }
    std::uint32_t Release() override { return 1; }
    HRESULT GetFirmwareState(kxex::CFirmwareState* state) override {
        *state = kxex::FirmwareState_Good;
        return S_OK;
    }
    HRESULT StartFirmwareWrite() override { return E_NOTIMPL; }
    HRESULT GetWriteProgress(kxex::CFirmwareState*, std::uint32_t*, qv::QVBSTR*) override { return E_NOTIMPL; }
    bool m_firmware;
};

struct HandMadeManager : kxex::IKXExtMgr {
    HRESULT QueryInterface(const qv::IID&, void** out) override { return *out = nullptr, E_NOINTERFACE; }
    std::uint32_t AddRef() override { return 2; }
    std::uint32_t Release() override { return 1; }
    HRESULT GetNextObjectInfo(int* cursor, kxex::CKXObjType, kxex::CKXObjectInfo* info) override {
        if (*cursor >= static_cast<int>(records.size())) return S_FALSE;
        *info = records[static_cast<std::size_t>(*cursor)];
        if (advance) ++*cursor;
        return S_OK;
    }
    HRESULT GetObjectName(const kxex::CKXObjectInfo*, qv::QVBSTR*) override { return E_NOTIMPL; }
    HRESULT GetObjectByIndex(int index, kxex::CKXObjType, qv::IQVUnknown** object) override {
        *object = objects.at(static_cast<std::size_t>(index));
        return S_OK;
    }
    std::vector<kxex::CKXObjectInfo> records;
    std::vector<qv::IQVUnknown*> objects;
    bool advance = true;
};

// Fills a fixed field the way the board manager does: no NUL when the text
// takes the whole field.
template <std::size_t N>
void Fill(char (&field)[N], const std::string& text) {
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

kxex::CKXObjectInfo Record(const std::string& regName, const std::string& type = "KX460") {
    kxex::CKXObjectInfo info;
    std::memset(&info, 0, sizeof info);
    info.m_Valid = 1;
    info.m_KXObjType = kxex::KXObjType_Board;
    Fill(info.m_KXObjRegName, regName);
    Fill(info.m_KXObjName, "name");
    Fill(info.m_BoardType, type);
    return info;
}

TEST(HandMadeBoards, ObjectsWithoutTheirFirmwareServiceAreReportedAndPassedOver) {
    StaticObject plain(false), board(true);
    HandMadeManager manager;
    // A name that fills its field leaves no room for the NUL.
    const std::string full(sizeof kxex::CKXObjectInfo{}.m_KXObjRegName, 'A');
    manager.records = {Record("plain"), Record("missing"), Record(full)};
    manager.objects = {&plain, nullptr, &board};

    std::ostringstream out;
    FirmwareFlasher flasher(out, std::chrono::milliseconds(0));
    EXPECT_FALSE(flasher.ShowFirmwareState(&manager));
    EXPECT_EQ(out.str(), "\nCan not find/create BoardFirmware interface for plain\n"
                         "\nCan not find/create Board missing\n"
                         "\nFirmware State for " + full + " is Good\n");
    EXPECT_TRUE(flasher.HadFailure());
}

TEST(HandMadeBoards, AListingThatDoesNotMoveOnEnds) {
    StaticObject board(true);
    HandMadeManager manager;
    manager.records = {Record("stuck")};
    manager.objects = {&board};
    manager.advance = false;

    std::ostringstream out;
    FirmwareFlasher flasher(out, std::chrono::milliseconds(0));
    EXPECT_FALSE(flasher.ShowFirmwareState(&manager));
    EXPECT_EQ(out.str(), "");
}

}  // namespace
