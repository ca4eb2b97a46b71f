// The simulated engine's own rules: queues that answer full, the on-air
// rule, ramps, z-orders, sound queues, contract violations, the clock.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "Stamp.h"
#include "TitleEngineModel.h"
#include "qvtest/process.h"

namespace {

using kxsim::EngineConfig;
using kxsim::TitleEngineModel;

std::vector<nlohmann::json> Lines(const std::string& path)
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::vector<nlohmann::json> Events(const std::string& path, const std::string& ev)
{
    std::vector<nlohmann::json> out;
    for (auto& l : Lines(path))
        if (l["ev"] == ev)
            out.push_back(l);
    return out;
}

class EngineModel : public ::testing::Test {
protected:
    EngineModel()
    {
        journalPath = dir.Path() + "/journal.jsonl";
        EngineConfig c = kxsim::ParseEngineConfig(nlohmann::json::parse(R"({
            "clock": "manual", "fps": 25, "languages": 3, "taken_z": [-999],
            "live_inputs": [{"name": "SDI 1", "flags": 5, "z": 100}, {"name": "NoRegion", "flags": 1}]})"),
                                                  0, 0);
        model = std::make_unique<TitleEngineModel>(c, qvsim::Journal::Open(journalPath));
        picture.assign(1920 * 2 * 1080, 0);
    }

    int Region(const std::string& name, int z, std::uint32_t frames = 4)
    {
        int id = 0;
        EXPECT_EQ(model->CreateRegion(name, z, 0, frames, &id), S_OK) << name;
        return id;
    }

    HRESULT Shot(int id, std::uint32_t stamp)
    {
        qvsim::WriteStamp(picture.data(), stamp);
        qvth::CTitleShotInfoEx info{0, qvth::TitleShotDataType_UYVY, static_cast<std::int32_t>(stamp), 1920, 1080, 255,
                                    0};
        return model->AddShot(id, qvth::TitleShotDataType_UYVY, picture.data(),
                              static_cast<std::uint32_t>(picture.size()), 3840, info, 0);
    }

    qvtest::TempDir dir;
    std::string journalPath;
    std::unique_ptr<TitleEngineModel> model;
    std::vector<std::uint8_t> picture;
};

TEST_F(EngineModel, PictureQueueAnswersFullAndDrainsOnlyOnceShown)
{
    int id = Region("Movie", 1, 4);
    std::int32_t can = 0;
    for (std::uint32_t i = 0; i < 4; ++i) {
        ASSERT_EQ(model->CanTakeShot(id, qvth::TitleShotDataType_UYVY, &can), S_OK);
        EXPECT_EQ(can, 1);
        EXPECT_EQ(Shot(id, i), S_OK);
    }
    EXPECT_EQ(model->CanTakeShot(id, qvth::TitleShotDataType_UYVY, &can), S_OK);
    EXPECT_EQ(can, 0);
    EXPECT_EQ(Shot(id, 4), S_FALSE) << "a full queue answers 1 at once";
    model->Step(5);
    EXPECT_EQ(Shot(id, 4), S_FALSE) << "an inactive region shows nothing, so its queue stays full";

    const std::int64_t start = model->RenderFrame() + 3;
    ASSERT_EQ(model->SetActive(id, 1, 1, start), S_OK);
    model->Step(2);
    EXPECT_EQ(model->QueuedShots("Movie"), 4u) << "not before its start frame";
    model->Step(1);
    EXPECT_EQ(model->QueuedShots("Movie"), 3u);
    EXPECT_EQ(Shot(id, 4), S_OK);
    qvth::CRegionInfo info{};
    ASSERT_EQ(model->GetRegionInfo(id, &info), S_OK);
    EXPECT_EQ(info.CurrShot, 0);
    EXPECT_EQ(info.GlobalShot, start);

    auto shots = Events(journalPath, "shot");
    ASSERT_EQ(shots.size(), 5u);
    for (std::size_t i = 0; i < shots.size(); ++i)
        EXPECT_EQ(shots[i]["stamp"], i);
}

TEST_F(EngineModel, OnAirIsTheHighestRegionWithAlphaAndAPicture)
{
    int low = Region("Low", 1);
    int high = Region("High", 2);
    ASSERT_EQ(Shot(low, 7), S_OK);
    ASSERT_EQ(model->SetActive(low, 1, 1, 0), S_OK);
    ASSERT_EQ(model->SetActive(high, 1, 1, 0), S_OK);
    ASSERT_EQ(model->SetAlfa("Low", 255), S_OK);
    ASSERT_EQ(model->SetAlfa("High", 255), S_OK);
    model->Step(1);
    EXPECT_EQ(model->OnAir(), "Low") << "High has alpha but no picture yet";
    ASSERT_EQ(Shot(high, 8), S_OK);
    model->Step(1);
    EXPECT_EQ(model->OnAir(), "High");

    // Fading High out over frames f..f+4 keeps it on air until alpha is 0.
    const std::int64_t f = model->RenderFrame();
    ASSERT_EQ(model->AlphaRamp("High", 0, f, f + 4), S_OK);
    model->Step(2);
    qvth::CRegionInfo info{};
    ASSERT_EQ(model->GetRegionInfo(high, &info), S_OK);
    EXPECT_EQ(info.alfa, 128) << "half way down the ramp";
    EXPECT_EQ(model->OnAir(), "High");
    model->Step(2);
    EXPECT_EQ(model->OnAir(), "Low");

    // A live input has a picture of its own; alpha alone puts it on air.
    ASSERT_EQ(model->SetAlfa("SDI 1", 255), S_OK);
    model->Step(1);
    EXPECT_EQ(model->OnAir(), "SDI 1");
    ASSERT_EQ(model->SetAlfa("SDI 1", 0), S_OK);
    ASSERT_EQ(model->SetActive(low, 0, 0, 0), S_OK);
    model->Step(1);
    EXPECT_EQ(model->OnAir(), std::nullopt);

    std::vector<nlohmann::json> names;
    for (auto& l : Events(journalPath, "on_air"))
        names.push_back(l["name"]);
    EXPECT_EQ(names, (std::vector<nlohmann::json>{"Low", "High", "Low", "SDI 1", nullptr}));
}

TEST_F(EngineModel, TakenZOrdersAndNamesAreRefused)
{
    int id = 0;
    EXPECT_NE(model->CreateRegion("Black", -999, 0, 25, &id), S_OK) << "taken by the set-up";
    EXPECT_NE(model->CreateRegion("Black", 100, 0, 25, &id), S_OK) << "taken by a live input";
    EXPECT_EQ(model->CreateRegion("Black", -998, 0, 25, &id), S_OK);
    EXPECT_NE(model->CreateRegion("Black", -997, 0, 25, &id), S_OK) << "name in use";
    EXPECT_NE(model->CreateRegion("Other", -998, 0, 25, &id), S_OK) << "z in use";
    EXPECT_EQ(model->CreateRegion("Other", -997, 1, 25, &id), E_INVALIDARG) << "reserved must be 0";
    std::int32_t z = 0;
    EXPECT_EQ(model->GetRegionZ("SDI 1", &z), S_OK);
    EXPECT_EQ(z, 100);
    EXPECT_NE(model->GetRegionZ("NoRegion", &z), S_OK);
}

TEST_F(EngineModel, CallsOnADeletedRegionAreViolations)
{
    int id = Region("Gone", 5);
    ASSERT_EQ(model->SetName(id, ""), S_OK);
    ASSERT_EQ(model->DeleteRegion("Gone", 1), S_OK) << "deleted by its creation name after the rename";
    EXPECT_EQ(model->SetActive(id, 1, 1, 0), E_NOT_VALID_STATE);
    EXPECT_EQ(Shot(id, 0), E_NOT_VALID_STATE);
    EXPECT_EQ(model->ViolationCount(), 2);
    EXPECT_EQ(model->DeleteRegion("SDI 1", 1), E_ACCESSDENIED) << "live inputs stay";
    auto v = Events(journalPath, "violation");
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0]["what"], "call on a deleted region");
    EXPECT_EQ(v[0]["call"], "SetActive");
    // Its z-order is free again.
    int again = 0;
    EXPECT_EQ(model->CreateRegion("Again", 5, 0, 4, &again), S_OK);
}

TEST_F(EngineModel, ShortBuffersAreViolations)
{
    int id = Region("Movie", 1);
    qvth::CTitleShotInfoEx info{0, qvth::TitleShotDataType_UYVY, 0, 1920, 1080, 255, 0};
    struct Case {
        qvth::CTitleShotDataType type;
        std::uint32_t bytes;
        std::int32_t stride;
        HRESULT want;
    };
    const Case cases[] = {
        {qvth::TitleShotDataType_UYVY, 3840 * 1080 - 1, 3840, E_INVALIDARG}, // one byte short
        {qvth::TitleShotDataType_UYVY, 3840 * 1080, 3838, E_INVALIDARG},     // stride below a line
        {qvth::TitleShotDataType_UYVY, 3840 * 1080, 3840, S_OK},
        {qvth::TitleShotDataType_UYVY_HD, 8192, 0, S_OK}, // one line repeated
        {qvth::TitleShotDataType_UYVY_HD, 3839, 0, E_INVALIDARG},
        {qvth::TitleShotDataType_BGRA, 3840 * 1080, 3840, E_INVALID_DATATYPE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model->AddShot(id, c.type, picture.data(), c.bytes, c.stride, info, 0), c.want)
            << c.type << " " << c.bytes << " " << c.stride;
    EXPECT_EQ(model->ViolationCount(), 3);
}

TEST_F(EngineModel, SoundQueuesHoldTheirFramesAndDrainPerFrame)
{
    int id = Region("Movie", 1);
    const std::uint32_t frame = model->SoundBytesPerFrame();
    EXPECT_EQ(frame, 1920u * 8) << "48000 Hz / 25 fps, stereo float";
    std::int32_t n = 0;
    ASSERT_EQ(model->GetLanguageCount(id, &n), S_OK);
    EXPECT_EQ(n, 3);
    ASSERT_EQ(model->SetupLanguage(id, 1, 2), S_OK);
    std::vector<std::uint8_t> block(frame);
    std::uint32_t queued = 0, free = 0;
    EXPECT_EQ(model->AddSound(id, 1, frame, block.data(), &queued, 0), S_OK);
    EXPECT_EQ(model->AddSound(id, 1, frame, block.data(), &queued, 0), S_OK);
    EXPECT_EQ(queued, 2 * frame);
    EXPECT_EQ(model->AddSound(id, 1, 8, block.data(), &queued, 0), S_FALSE);
    ASSERT_EQ(model->GetFreeSpace(id, 1, &free), S_OK);
    EXPECT_EQ(free, 0u);
    EXPECT_EQ(model->AddSound(id, 2, 8, block.data(), &queued, 0), E_NOT_VALID_STATE) << "queue 2 not set up";
    EXPECT_EQ(model->AddSound(id, 1, 7, block.data(), &queued, 0), E_INVALIDARG) << "not whole samples";

    ASSERT_EQ(model->SetActive(id, 1, 1, 0), S_OK);
    model->Step(1);
    ASSERT_EQ(model->GetFreeSpace(id, 1, &free), S_OK);
    EXPECT_EQ(free, frame);
    ASSERT_EQ(model->ResetLanguage(id, 1, 0), S_OK);
    EXPECT_EQ(model->SoundQueued("Movie", 1), 0u);
    auto sound = Events(journalPath, "sound");
    ASSERT_EQ(sound.size(), 2u);
    EXPECT_EQ(sound[1]["total"], 2 * frame);
}

TEST(EngineClock, RealClockAdvancesAndStops)
{
    EngineConfig c = kxsim::ParseEngineConfig(nlohmann::json::parse(R"({"fps": 50, "speed": 4})"), 0, 0);
    TitleEngineModel model(c, qvsim::Journal::Open(""));
    model.StartClock();
    EXPECT_TRUE(qvtest::WaitFor([&] { return model.RenderFrame() >= 10; }, std::chrono::seconds(10)));
    model.StopClock();
    const std::int64_t stopped = model.RenderFrame();
    EXPECT_GE(model.RenderFrame() - model.ShowFrame(), 0);
    ::usleep(20000);
    EXPECT_EQ(model.RenderFrame(), stopped) << "no tick after the stop";
}

TEST(EngineConfig, RefusesBadSetUps)
{
    const char* bad[] = {
        R"({"fps": 0})",           R"({"field_order": "diagonal"})",
        R"({"languages": -1})",    R"({"live_inputs": [{"flags": 5}]})",
        R"({"clock": "sundial"})", R"({"taken_z": ["a"]})",
        R"({"missing": [1]})",
    };
    for (const char* text : bad)
        EXPECT_THROW(kxsim::ParseEngineConfig(nlohmann::json::parse(text), 0, 0), qvsim::SetupError) << text;
}

} // namespace
