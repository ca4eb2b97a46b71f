// The mixer on the simulated title engine: what goes on air after each
// command, the states it reports on the way, and what it leaves behind.
#include <gtest/gtest.h>

#include <map>

#include "KXMixer.h"
#include "SimEngine.h"

namespace {

using vptest::json;
using vptest::Named;

constexpr char kBlack[] = "KXSample_Black";
constexpr char kMovie1[] = "KXSample_Movie1";
constexpr char kMovie2[] = "KXSample_Movie2";

// Inputs of every kind an engine may list; two of them are live inputs a
// client may show.
const json kInputs = json::parse(R"([
    {"name": "SDI 1", "z": 100},
    {"name": "{0A1B2C3D-4E5F-6a7b-8C9D-0E1F2A3B4C5D}", "z": 101},
    {"name": "Sound only", "flags": 3, "z": 102},
    {"name": "Persistent", "flags": 516, "z": 90},
    {"name": "No region"}
])");

class Mixer : public vptest::SimEngine {
protected:
    // A started mixer on a fresh engine.
    bool Start(json engine = json::object()) {
        if (!engine.contains("live_inputs")) engine["live_inputs"] = kInputs;
        mixer = std::make_unique<KXMixer>();
        if (!mixer->Init(Engine(std::move(engine)))) return false;
        return mixer->start();
    }

    std::string Clip(const std::string& name = "clip.vmov", json spec = json::object()) {
        if (!spec.contains("frames")) spec["frames"] = 40;
        spec["width"] = 64;
        spec["height"] = 36;
        return Movie(name, spec);
    }

    // Waits through the transition; answers where the command led.
    EMixerState Settled() {
        EMixerState s = eMixerInTransition;
        Eventually([&] { return (s = mixer->State()) != eMixerInTransition; });
        return s;
    }

    bool OnAirIs(const json& name) {
        return Eventually([&] { return OnAir() == name; });
    }

    std::unique_ptr<KXMixer> mixer;
};

TEST_F(Mixer, SetUpPutsBlackOnAirAndOffersTheLiveInputs) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(mixer->State(), eMixerNone) << "nothing asked for yet";
    EXPECT_EQ(mixer->GetLiveNames(), (std::vector<std::string>{"SDI 1", "Persistent"}))
        << "no identifier-named input, no input without video, none without a region";
    EXPECT_TRUE(OnAirIs(kBlack));

    std::map<std::string, int> z;
    for (const auto& l : EngineLines("region_created")) z[l["name"]] = l["z"];
    EXPECT_EQ(z, (std::map<std::string, int>{{kBlack, -999}, {kMovie1, -998}, {kMovie2, -997}}));
    // The black picture covers the whole buffer it hands over.
    auto shots = EngineLines("shot", Named(kBlack));
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]["type"], qvth::TitleShotDataType_UYVY_HD);
}

TEST_F(Mixer, RegionsMoveUpPastTakenZOrders) {
    json full = json::array();
    for (int z = -999; z <= -990; ++z) full.push_back(z);
    struct Case {
        json taken;
        bool ok;
        std::map<std::string, int> z;
    };
    const Case cases[] = {
        {{-999}, true, {{kBlack, -998}, {kMovie1, -997}, {kMovie2, -996}}},
        {{-998}, true, {{kBlack, -999}, {kMovie1, -997}, {kMovie2, -996}}},
        {full, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taken.dump());
        Fresh();
        EXPECT_EQ(Start({{"taken_z", c.taken}}), c.ok);
        std::map<std::string, int> z;
        for (const auto& l : EngineLines("region_created")) z[l["name"]] = l["z"];
        EXPECT_EQ(z, c.z);
        mixer.reset();
    }
}

TEST_F(Mixer, PlaysMoviesOnAlternateTimelines) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(OnAirIs(kBlack));
    ASSERT_TRUE(mixer->PlayFile(Clip().c_str()));
    EXPECT_EQ(mixer->State(), eMixerInTransition);
    EXPECT_FALSE(mixer->PlayFile(Clip().c_str())) << "one command at a time";
    EXPECT_FALSE(mixer->ShowBlack());
    EXPECT_EQ(Settled(), eMixerPlayMovie1);
    ASSERT_TRUE(OnAirIs(kMovie1));
    ASSERT_TRUE(Eventually([&] { return EngineLines("shot", Named(kMovie1)).size() == 40; }));
    auto stamps = EngineLines("shot", Named(kMovie1));
    for (std::size_t i = 0; i < stamps.size(); ++i) EXPECT_EQ(stamps[i]["stamp"], i);

    ASSERT_TRUE(mixer->PlayFile(Clip("second.vmov").c_str()));
    EXPECT_EQ(Settled(), eMixerPlayMovie2);
    ASSERT_TRUE(OnAirIs(kMovie2));
    // Once the second movie is up, the first timeline is switched off and
    // emptied.
    ASSERT_TRUE(Eventually([&] { return !EngineLines("clear", Named(kMovie1)).empty(); }));
    EXPECT_EQ(EngineLines("set_active", Named(kMovie1)).back()["on"], 0);

    ASSERT_TRUE(mixer->PlayFile(Clip("third.vmov").c_str()));
    EXPECT_EQ(Settled(), eMixerPlayMovie1) << "back to the first timeline";
    ASSERT_TRUE(OnAirIs(kMovie1));
    EXPECT_TRUE(EngineLines("violation").empty());
}

TEST_F(Mixer, ShowsLiveInputsBlackAndNothing) {
    ASSERT_TRUE(Start());
    struct Step {
        int live;  // -2: black
        EMixerState state;
        json onAir;
    };
    const Step steps[] = {
        {0, eMixerShowLive1, "SDI 1"},
        {1, eMixerShowLive2, "Persistent"},  // below the input on air
        {-2, eMixerShowBlack, kBlack},
        {1, eMixerShowLive2, "Persistent"},
        {-1, eMixerShowLive0, nullptr},      // live number 0: the input goes, nothing comes
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.live);
        ASSERT_TRUE(s.live == -2 ? mixer->ShowBlack() : mixer->ShowLive(s.live));
        EXPECT_EQ(Settled(), s.state);
        EXPECT_TRUE(OnAirIs(s.onAir));
    }
    EXPECT_FALSE(mixer->ShowLive(2)) << "two live inputs";
    EXPECT_EQ(mixer->State(), eMixerShowLive0) << "a refused command changes nothing";
}

TEST_F(Mixer, BlackAfterAMovieClearsTheMovieAndAgainIsHarmless) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(mixer->PlayFile(Clip().c_str()));
    ASSERT_EQ(Settled(), eMixerPlayMovie1);
    ASSERT_TRUE(OnAirIs(kMovie1));
    ASSERT_TRUE(mixer->ShowBlack());
    EXPECT_EQ(Settled(), eMixerShowBlack);
    EXPECT_TRUE(OnAirIs(kBlack));
    EXPECT_TRUE(Eventually([&] { return !EngineLines("clear", Named(kMovie1)).empty(); }));
    ASSERT_TRUE(mixer->ShowBlack()) << "black while black";
    EXPECT_EQ(Settled(), eMixerShowBlack);
    EXPECT_EQ(OnAir(), kBlack);
}

TEST_F(Mixer, MoviesThatCannotPlayLeaveBlackOnAir) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(mixer->PlayFile(Clip().c_str()));
    ASSERT_EQ(Settled(), eMixerPlayMovie1);
    ASSERT_TRUE(OnAirIs(kMovie1));

    // Refused at once: nothing posted, the movie stays on air.
    EXPECT_FALSE(mixer->PlayFile(Clip("bad.vmov", {{"fail_open", true}}).c_str()));
    EXPECT_FALSE(mixer->PlayFile((dir.Path() + "/missing.vmov").c_str()));
    EXPECT_EQ(mixer->State(), eMixerPlayMovie1);
    EXPECT_EQ(OnAir(), kMovie1);

    // Opens, but gives no picture: black, not an empty movie region.
    ASSERT_TRUE(mixer->PlayFile(Clip("yuy2.vmov", {{"format", 1}}).c_str()));
    EXPECT_EQ(Settled(), eMixerShowBlack);
    EXPECT_TRUE(OnAirIs(kBlack));
    EXPECT_TRUE(EngineLines("on_air", Named(kMovie2)).empty());

    // And the next movie plays as usual, on the first timeline.
    ASSERT_TRUE(mixer->PlayFile(Clip("next.vmov").c_str()));
    EXPECT_EQ(Settled(), eMixerPlayMovie1);
    EXPECT_TRUE(OnAirIs(kMovie1));
}

TEST_F(Mixer, StopLeavesNothingBehind) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(mixer->PlayFile(Clip("long.vmov", {{"frames", 5000}}).c_str()));
    ASSERT_EQ(Settled(), eMixerPlayMovie1);
    ASSERT_TRUE(mixer->PlayFile(Clip("second.vmov", {{"frames", 5000}}).c_str()));
    // Stopped in the middle of the transition, with two decoders busy.
    mixer->stop();
    EXPECT_EQ(LiveReaders(), 0);
    for (const char* name : {kMovie1, kMovie2})
        EXPECT_EQ(EngineLines("region_deleted", Named(name)).size(), 1u) << name;
    EXPECT_EQ(EngineLines("region_released", Named(kBlack)).size(), 1u);
    EXPECT_FALSE(mixer->PlayFile(Clip().c_str())) << "a stopped mixer plays nothing";
    mixer.reset();
    EXPECT_TRUE(EngineLines("violation").empty());
}

}  // namespace
