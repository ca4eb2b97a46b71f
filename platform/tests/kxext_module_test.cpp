// The simulated board manager module, driven through its exports as a
// caller's runtime drives it.
#include <gtest/gtest.h>

#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include "ModuleFixture.h"
#include "Stamp.h"
#include "kxex/KXExt.h"
#include "qvtest/process.h"
#include "qvth/QVTitle.h"

namespace {

using platformtest::Create;
using platformtest::Lines;
using platformtest::WriteJson;

class KXExtModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        setupPath = dir.Path() + "/setup.json";
        journal = dir.Path() + "/journal.jsonl";
        ::setenv("QV_SIM_KXEXT_SETUP", setupPath.c_str(), 1);
        module = dlopen(QV_KXEXT_MODULE, RTLD_NOW);
        ASSERT_NE(module, nullptr) << dlerror();
    }
    void TearDown() override { ::unsetenv("QV_SIM_KXEXT_SETUP"); }

    void Setup(nlohmann::json setup)
    {
        setup["journal"] = journal;
        WriteJson(setupPath, setup);
    }

    kxex::IKXExtMgr* Manager()
    {
        kxex::IKXExtMgr* mgr = nullptr;
        EXPECT_EQ(Create(module, kxex::CLSID_KXExtMgr, &mgr), S_OK);
        return mgr;
    }

    qvtest::TempDir dir;
    std::string setupPath, journal;
    void* module = nullptr;
};

TEST_F(KXExtModule, CursorListsEachTypeInOrderAndStopsAtTheEnd)
{
    auto setup = nlohmann::json::parse(R"({"boards": [
        {"name": "Board A", "type": "KX460", "engines": [{"name": "E1"}, {"name": "E2"}]},
        {"type": "KX512", "engines": [{"name": "E3"}]}]})");
    // Longer than a record's field: cut to 127 characters and a NUL.
    setup["boards"][1]["name"] = std::string(200, 'B');
    Setup(setup);
    kxex::IKXExtMgr* mgr = Manager();
    ASSERT_NE(mgr, nullptr);
    struct Case {
        kxex::CKXObjType type;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {kxex::KXObjType_TitleTarget, {"E1", "E2", "E3"}},
        {kxex::KXObjType_Board, {"Board A", "long"}},
        {kxex::KXObjType_Any, {"Board A", "E1", "E2", "long", "E3"}},
        {kxex::KXObjType_VideoOut, {}},
    };
    for (const auto& c : cases) {
        int cursor = 0;
        kxex::CKXObjectInfo info{};
        std::vector<std::string> names;
        while (mgr->GetNextObjectInfo(&cursor, c.type, &info) == S_OK) {
            ASSERT_EQ(cursor, static_cast<int>(names.size()) + 1) << "the cursor moves past the object returned";
            EXPECT_EQ(info.m_Valid, 1);
            EXPECT_EQ(info.m_BoardName[127], '\0');
            qv::QVBSTR name = nullptr;
            ASSERT_EQ(mgr->GetObjectName(&info, &name), S_OK);
            std::string text(reinterpret_cast<const char*>(name));
            qv::QVSysFreeString(name);
            names.push_back(text.size() == 200 ? "long" : text);
            if (info.m_BoardIndex == 1) {
                EXPECT_EQ(std::strlen(info.m_BoardName), 127u) << "cut inside its field";
            }
        }
        EXPECT_EQ(names, c.names) << c.type;
        int end = cursor;
        EXPECT_EQ(mgr->GetNextObjectInfo(&cursor, c.type, &info), S_FALSE) << "still at the end";
        EXPECT_EQ(cursor, end);
    }
    // One index, one object.
    qv::IQVUnknown *a = nullptr, *b = nullptr;
    ASSERT_EQ(mgr->GetObjectByIndex(2, kxex::KXObjType_TitleTarget, &a), S_OK);
    ASSERT_EQ(mgr->GetObjectByIndex(2, kxex::KXObjType_TitleTarget, &b), S_OK);
    EXPECT_EQ(a, b);
    a->Release();
    b->Release();
    EXPECT_EQ(mgr->GetObjectByIndex(3, kxex::KXObjType_TitleTarget, &a), E_INVALIDARG);
    EXPECT_EQ(a, nullptr);
    mgr->Release();
}

TEST_F(KXExtModule, EngineServesItsInterfacesAndOutlivesTheManager)
{
    Setup(nlohmann::json::parse(R"({"boards": [{"engines": [
        {"fps": 50, "speed": 4, "field_order": "upper", "taken_z": [-999],
         "live_inputs": [{"name": "SDI 1", "z": 10}]},
        {"field_order": "lower", "missing": ["IQVTitleIOSettings"]}]}]})"));
    kxex::IKXExtMgr* mgr = Manager();
    qv::IQVUnknown *engine = nullptr, *second = nullptr;
    ASSERT_EQ(mgr->GetObjectByIndex(0, kxex::KXObjType_TitleTarget, &engine), S_OK);
    ASSERT_EQ(mgr->GetObjectByIndex(1, kxex::KXObjType_TitleTarget, &second), S_OK);
    mgr->Release();

    qvth::IQVTitleTarget* target = nullptr;
    ASSERT_EQ(engine->QueryInterface(&target), S_OK);
    qvth::CTargetParams params{};
    ASSERT_EQ(target->GetTargetParams(&params), S_OK);
    EXPECT_EQ(params.m_FrameRate, 50.0);
    EXPECT_GT(params.m_LowerFieldTimerShift, 0.001) << "upper field first";
    target->Release();
    ASSERT_EQ(second->QueryInterface(&target), S_OK);
    ASSERT_EQ(target->GetTargetParams(&params), S_OK);
    EXPECT_LE(params.m_LowerFieldTimerShift, 0.001);
    EXPECT_GT(params.m_UpperFieldTimerShift, 0.001) << "lower field first";
    target->Release();
    qvth::IQVTitleIOSettings* io = nullptr;
    EXPECT_EQ(second->QueryInterface(&io), E_NOINTERFACE);
    second->Release();

    qvth::IQVTitleSurfaceBackground* bg = nullptr;
    ASSERT_EQ(engine->QueryInterface(&bg), S_OK);
    std::int32_t w, h, ax, ay;
    qvth::CTitleShotDataType layout;
    ASSERT_EQ(bg->GetHardFrameParams(&w, &h, &ax, &ay, &layout), S_OK);
    EXPECT_EQ(std::vector<int>({w, h, ax, ay, layout}), std::vector<int>({1920, 1080, 16, 9, 2}));

    qv::QVBSTR name = qv::qvbstrdet::AllocQVBSTR("Black", 5);
    qv::IQVUnknown* region = nullptr;
    EXPECT_NE(bg->CreateTitleBackgroundRegion(name, -999, 0, 25, &region), S_OK) << "z taken";
    ASSERT_EQ(bg->CreateTitleBackgroundRegion(name, -998, 0, 25, &region), S_OK);
    qv::QVSysFreeString(name);
    bg->Release();

    qvth::IQVTitleRegionEx2* pic = nullptr;
    ASSERT_EQ(region->QueryInterface(&pic), S_OK);
    region->Release();
    std::vector<std::uint8_t> black(8192);
    for (std::size_t i = 0; i < black.size(); i += 2)
        black[i] = 0x80, black[i + 1] = 0x10;
    qvth::CTitleShotInfoEx info{0, qvth::TitleShotDataType_UYVY_HD, 0, 1920, 1080, 255, 1};
    ASSERT_EQ(pic->AddShot(qvth::TitleShotDataType_UYVY_HD, black.data(), 8192, 0, &info, 0), S_OK);
    std::int32_t counter = 4;
    qvth::CRegionInfo alpha{};
    alpha.alfa = 255;
    ASSERT_EQ(pic->SetParameters(qvth::QVTRG_Alfa, &counter, &alpha), S_OK);
    ASSERT_EQ(pic->SetActive(1, 1, 0), S_OK);

    // The clock runs on without the manager; the black picture goes on air.
    qvth::IQVTitleTargetTimesEx* times = nullptr;
    ASSERT_EQ(engine->QueryInterface(&times), S_OK);
    std::int64_t render0 = 0, show = 0;
    ASSERT_EQ(times->GetCounters(&render0, &show), S_OK);
    EXPECT_TRUE(qvtest::WaitFor(
        [&] {
            std::int64_t r = 0, s = 0;
            times->GetCounters(&r, &s);
            return r > render0 + 3;
        },
        std::chrono::seconds(10)));
    times->Release();
    engine->Release();

    // An untagged name is a contract violation, not a crash.
    qvth::IQVTitleRegionName* rn = nullptr;
    ASSERT_EQ(pic->QueryInterface(&rn), S_OK);
    alignas(8) char plain[32] = "not a runtime string";
    EXPECT_EQ(rn->SetName(reinterpret_cast<qv::QVBSTR>(plain + 12)), E_INVALIDARG);
    rn->Release();
    pic->Release();

    auto onAir = Lines(journal, "on_air");
    ASSERT_FALSE(onAir.empty());
    EXPECT_EQ(onAir[0]["name"], "Black");
    auto v = Lines(journal, "violation");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0]["what"], "untagged runtime string");
    EXPECT_EQ(Lines(journal, "region_released").size(), 1u) << "the last reference took the region away";
}

TEST_F(KXExtModule, FailureSwitchesReachEveryListingCall)
{
    Setup(nlohmann::json::parse(R"({"fail": {"GetNextObjectInfo": {"status": "0x80004005", "after": 3}},
        "boards": [{"engines": [{"name": "NoName", "fail": {"GetObjectName": "0x80004005"}},
                                {"name": "NoObject", "fail": {"GetObjectByIndex": "0x8007000E"}},
                                {"name": "Fine"}]}]})"));
    kxex::IKXExtMgr* mgr = Manager();
    int cursor = 0;
    kxex::CKXObjectInfo info{};
    std::vector<std::string> got;
    HRESULT hr;
    while ((hr = mgr->GetNextObjectInfo(&cursor, kxex::KXObjType_TitleTarget, &info)) == S_OK) {
        qv::QVBSTR name = nullptr;
        HRESULT nameHr = mgr->GetObjectName(&info, &name);
        qv::IQVUnknown* object = nullptr;
        HRESULT objHr = mgr->GetObjectByIndex(cursor - 1, kxex::KXObjType_TitleTarget, &object);
        got.push_back(std::string(info.m_KXObjName) + ":" + (nameHr == S_OK ? "name" : "-") + "," +
                      (objHr == S_OK ? "object" : "-"));
        qv::QVSysFreeString(name);
        if (object)
            object->Release();
    }
    EXPECT_EQ(got, (std::vector<std::string>{"NoName:-,object", "NoObject:name,-", "Fine:name,object"}));
    EXPECT_EQ(hr, E_FAIL) << "the fourth listing call fails by its switch";
    mgr->Release();

    std::ofstream(setupPath, std::ios::trunc) << "{ not json";
    kxex::IKXExtMgr* none = nullptr;
    EXPECT_EQ(Create(module, kxex::CLSID_KXExtMgr, &none), E_INVALIDARG);
    EXPECT_EQ(none, nullptr);
}

TEST_F(KXExtModule, FirmwareWriteRisesToItsScriptedEnd)
{
    Setup(nlohmann::json::parse(R"({"boards": [
        {"type": "KX460", "firmware": {"state": 1, "write_polls": 3, "final_state": 4},
         "fail": {"GetWriteProgress": {"status": "0x80004005", "after": 1, "count": 2}}},
        {"type": "KX412", "firmware": {"state": 1}, "fail": {"StartFirmwareWrite": "0x80004005"}}]})"));
    kxex::IKXExtMgr* mgr = Manager();
    auto firmware = [&](int index) {
        qv::IQVUnknown* board = nullptr;
        EXPECT_EQ(mgr->GetObjectByIndex(index, kxex::KXObjType_Board, &board), S_OK);
        kxex::IKXBoardFirmwareSrv* fw = nullptr;
        EXPECT_EQ(board->QueryInterface(&fw), S_OK);
        board->Release();
        return fw;
    };
    kxex::IKXBoardFirmwareSrv* fw = firmware(0);
    kxex::CFirmwareState state{};
    ASSERT_EQ(fw->GetFirmwareState(&state), S_OK);
    EXPECT_EQ(state, kxex::FirmwareState_NeedWrite);
    ASSERT_EQ(fw->StartFirmwareWrite(), S_OK);
    std::vector<std::string> polls;
    for (int i = 0; i < 10; ++i) {
        std::uint32_t pct = 0;
        qv::QVBSTR text = nullptr;
        HRESULT hr = fw->GetWriteProgress(&state, &pct, &text);
        if (hr != S_OK) {
            polls.push_back("fail");
            continue;
        }
        polls.push_back(std::to_string(state) + "/" + std::to_string(pct));
        EXPECT_NE(text, nullptr);
        qv::QVSysFreeString(text);
        if (state != kxex::FirmwareState_Writing)
            break;
    }
    EXPECT_EQ(polls, (std::vector<std::string>{"2/25", "fail", "fail", "2/50", "2/75", "4/100"}));
    ASSERT_EQ(fw->GetFirmwareState(&state), S_OK);
    EXPECT_EQ(state, kxex::FirmwareState_NeedRestartService);
    fw->Release();

    fw = firmware(1);
    EXPECT_EQ(fw->StartFirmwareWrite(), E_FAIL);
    ASSERT_EQ(fw->GetFirmwareState(&state), S_OK);
    EXPECT_EQ(state, kxex::FirmwareState_NeedWrite) << "a refused write changes nothing";
    fw->Release();
    mgr->Release();
    EXPECT_EQ(Lines(journal, "firmware_write_start").size(), 1u);
    EXPECT_EQ(Lines(journal, "firmware_write_end").at(0)["state"], 4);
}

TEST_F(KXExtModule, StartStateKnobs)
{
    struct Case {
        const char* start;
        std::vector<std::string> want; // per poll: state, or "fail"
        HRESULT create = S_OK;
        bool object = true;
    };
    const Case cases[] = {
        {R"({"polls": 2})", {"1", "1", "2", "2"}},
        {R"({"never": true})", {"1", "1", "1", "1"}},
        {R"({"status": "0x80004005"})", {"fail", "fail", "fail", "fail"}},
        {R"({"null_object": true})", {}, S_OK, false},
        {R"({"create_status": "0x80070005"})", {}, E_ACCESSDENIED, false},
    };
    for (const auto& c : cases) {
        const std::string report = dir.Path() + "/report.json";
        ::unlink(report.c_str());
        auto start = nlohmann::json::parse(c.start);
        start["report"] = report;
        Setup({{"start", start}});
        ::setenv("QV_PROCESS_BASE_PRI", "1:50", 1);
        kxex::IKXExtMgrInternal* server = nullptr;
        EXPECT_EQ(Create(module, kxex::CLSID_KXExtMgrInternal, &server), c.create) << c.start;
        ::unsetenv("QV_PROCESS_BASE_PRI");
        if (!c.object) {
            EXPECT_EQ(server, nullptr) << c.start;
            continue;
        }
        ASSERT_NE(server, nullptr);
        std::vector<std::string> got;
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            std::int32_t state = 0;
            got.push_back(server->GetStartState(&state) == S_OK ? std::to_string(state) : "fail");
        }
        EXPECT_EQ(got, c.want) << c.start;
        auto written = nlohmann::json::parse(qvtest::ReadFile(report));
        EXPECT_EQ(written["pid"], ::getpid());
        EXPECT_EQ(written["QV_PROCESS_BASE_PRI"], "1:50");
        server->Release();
    }
}

// The unload check runs in a child, which ends as a host would.
TEST_F(KXExtModule, UnloadReportsLeakedObjects)
{
    for (bool leak : {false, true}) {
        ::unlink(journal.c_str());
        Setup(nlohmann::json::object());
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            kxex::IKXExtMgr* mgr = Manager();
            qv::IQVUnknown* engine = nullptr;
            mgr->GetObjectByIndex(0, kxex::KXObjType_TitleTarget, &engine);
            mgr->Release();
            // Kept reachable, so the leak checker of the sanitizers stays quiet.
            static qv::IQVUnknown* kept;
            kept = engine;
            if (!leak)
                kept->Release();
            std::exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        auto unload = Lines(journal, "unload");
        ASSERT_EQ(unload.size(), 1u) << leak;
        EXPECT_EQ(unload[0]["live"]["TitleEngine"], leak ? 1 : 0);
        EXPECT_EQ(unload[0]["live"]["KXExtMgr"], 0);
        auto v = Lines(journal, "violation");
        if (leak) {
            ASSERT_EQ(v.size(), 1u);
            EXPECT_EQ(v[0]["what"], "leaked object at unload");
            EXPECT_EQ(v[0]["class"], "TitleEngine");
        } else {
            EXPECT_TRUE(v.empty());
        }
    }
}

} // namespace
