// A movie timeline against the simulated title engine and movie reader: what
// reaches the engine, in which order, and what the timeline reports.
#include <gtest/gtest.h>

#include <map>

#include "KXTimeline.h"
#include "SimEngine.h"
#include "qv/QVComBSTR.h"

namespace {

using vptest::json;
using vptest::Named;

// Init gets this name, and the log filters below match on it, so lines logged for other regions
// stay out of the counts.
constexpr char kRegion[] = "KXSample_Movie1";

// The tests drive a KXTimeline directly and judge it by its return values, its State() and the log
// lines of the simulated engine and reader. Decoding runs on a thread of its own, so results that
// need it are polled with Eventually or WaitState before exact counts are compared.
class Timeline : public vptest::SimEngine {
protected:
    // The engine's background surface, with the engine object kept alive.
    qv::QVSmartPtr<qvth::IQVTitleSurfaceBackground> Surface(json engine = json::object()) {
        // Detach hands the reference over to the fixture's pointer, so the engine outlives this
        // call and RenderFrame can ask it for its clock.
        engineObject.Attach(Engine(std::move(engine)).Detach());
        qv::QVSmartPtr<qvth::IQVTitleSurfaceBackground> bg;
        if (engineObject) {
            // EXPECT rather than ASSERT, because ASSERT returns void and cannot stand in a
            // function with a result. On failure the caller gets an empty pointer.
            EXPECT_EQ(engineObject->QueryInterface(&bg), S_OK);
        }
        return bg;
    }

    // The engine's current render frame, or 0 without an engine or its times interface. Tests add
    // a lead to it to get a start frame that is still ahead.
    std::int64_t RenderFrame() {
        qv::QVSmartPtr<qvth::IQVTitleTargetTimesEx> times;
        std::int64_t render = 0, show = 0;
        if (engineObject && engineObject->QueryInterface(&times) == S_OK) times->GetCounters(&render, &show);
        return render;
    }

    std::vector<json> Shots() { return EngineLines("shot", Named(kRegion)); }

    // The last running total of sound bytes per language queue.
    std::map<int, std::uint64_t> SoundTotals() {
        std::map<int, std::uint64_t> totals;
        // Later lines overwrite earlier ones, so the last total per queue remains. A queue that
        // logged no sound has no entry, which is why an empty map means silence.
        for (const auto& l : EngineLines("sound", Named(kRegion))) totals[l["lng"]] = l["total"];
        return totals;
    }

    bool WaitState(KXTimeline& t, ETimelineState want) {
        return Eventually([&] { return t.State() == want; });
    }

    // Tests that build an engine per case release this at the end of each round, after the
    // timeline has let go of its region.
    qv::QVSmartPtr<qv::IQVUnknown> engineObject;
};

TEST_F(Timeline, PlaysAMovieFrameByFrameWithAllItsSound) {
    auto bg = Surface();
    KXTimeline timeline;
    std::int32_t z = -998;
    // z goes in as the wanted z-order and comes back as the one taken; with nothing in the way it
    // stays -998.
    ASSERT_TRUE(timeline.Init(bg, kRegion, 1.0, z));
    EXPECT_EQ(z, -998);
    EXPECT_EQ(timeline.FifoSize(), 25) << "one second at 25 frames per second";
    EXPECT_EQ(timeline.State(), tfs_Stopped);

    // Every third read answers Pending first: the decoder must ask again,
    // not skip or stop.
    const std::string clip = Movie("clip.vmov", {{"frames", 60}, {"fps", 25}, {"width", 320}, {"height", 180},
                                                 {"audio", {2}}, {"pending_every", 3}});
    std::int64_t total = 0;
    ASSERT_TRUE(timeline.AddFile(clip.c_str(), total));
    EXPECT_EQ(total, 60);
    ASSERT_TRUE(WaitState(timeline, tfs_Prepared));
    // Prepared two pictures before the queue is full, and not before.
    EXPECT_GE(Shots().size(), 23u);

    // The mixer fades regions in; here the region is simply made opaque.
    qv::QVSmartPtr<qvth::IQVTitleNamedRegions6> named;
    ASSERT_EQ(engineObject->QueryInterface(&named), S_OK);
    ASSERT_EQ(named->SetRegionAlfa(qv::QVComBSTR(kRegion), 255), S_OK);
    // Ten frames of lead keep the start in the future while Play is called; the on_air check below
    // compares against this same number.
    const std::int64_t start = RenderFrame() + 10;
    ASSERT_TRUE(timeline.Play(start));
    EXPECT_FALSE(timeline.Play(start)) << "only a preparing or prepared timeline starts";
    ASSERT_TRUE(WaitState(timeline, tfs_Playing));
    // The queue holds 25 of the 60 pictures, so the other 35 can enter only as the running clock
    // uses up earlier ones. A missing queue 1 reads as 0 here and just keeps the wait going.
    ASSERT_TRUE(Eventually([&] { return Shots().size() == 60 && SoundTotals()[1] == 921600; }));

    auto shots = Shots();
    // Index, shot number and stamp must all agree, so a picture dropped or repeated around a
    // Pending answer shows up at its position.
    for (std::size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i]["shot"], i) << "shot numbers count on";
        EXPECT_EQ(shots[i]["stamp"], i) << "the pictures in the movie's order";
    }
    // Stereo 32-bit float at 48 kHz for 60 frames of 1/25 s: 60 x 1920 x 8.
    EXPECT_EQ(SoundTotals(), (std::map<int, std::uint64_t>{{1, 921600}}))
        << "two languages on the board: the movie's stream goes to queue 1 only";
    auto onAir = EngineLines("on_air", Named(kRegion));
    ASSERT_FALSE(onAir.empty());
    EXPECT_GE(onAir[0]["frame"].get<std::int64_t>(), start) << "not on air before its start frame";

    timeline.Reset();
    EXPECT_EQ(timeline.State(), tfs_Stopped);
    auto off = EngineLines("set_active", Named(kRegion));
    ASSERT_FALSE(off.empty());
    EXPECT_EQ(off.back()["on"], 0);
    // One clear in the whole run: setting up, adding the movie and playing must not log another
    // for this region.
    EXPECT_EQ(EngineLines("clear", Named(kRegion)).size(), 1u);
    // Checked without waiting, so the reader has to be gone by the time Reset returns.
    EXPECT_EQ(LiveReaders(), 0) << "the reader goes with its movie";

    timeline.Release();
    EXPECT_EQ(timeline.State(), tfs_None);
    EXPECT_EQ(EngineLines("region_deleted", Named(kRegion)).size(), 1u);
    // The text after << is evaluated only when the check fails, so indexing [0] never touches an
    // empty list.
    EXPECT_TRUE(EngineLines("violation").empty()) << EngineLines("violation")[0].dump();
}

// Each case pairs a number of board languages with a movie's audio streams. With one language the
// sound goes to index 0; with more, index 0 is passed over, so 4 languages give queues 1 to 3 and
// two stereo streams fill 1 and 2.
TEST_F(Timeline, AudioStreamsGoToTheBoardsLanguageQueues) {
    struct Case {
        int languages;
        std::vector<int> audio;
        std::map<int, std::uint64_t> totals;  // language index: bytes
        const char* why;
    };
    // 10 frames at 25 fps: 19200 samples, 153600 bytes a stream.
    const Case cases[] = {
        {1, {2}, {{0, 153600}}, "one queue: index 0"},
        {2, {2, 2}, {{1, 153600}}, "one queue past the main mix; the second stream is left out"},
        {4, {2, 2}, {{1, 153600}, {2, 153600}}, "three queues, two streams"},
        {3, {1, 2}, {}, "a mono first stream ends the list: no sound, the picture still plays"},
        {2, {}, {}, "a movie without sound"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The counts below are absolute, 10 shots and exact byte totals, so no case may see the
        // lines of the one before.
        Fresh();
        auto bg = Surface({{"languages", c.languages}});
        KXTimeline timeline;
        std::int32_t z = -998;
        ASSERT_TRUE(timeline.Init(bg, kRegion, 1.0, z));
        EXPECT_EQ(timeline.LanguageCount(), c.languages < 2 ? 1 : c.languages - 1);
        const std::string clip = Movie("clip.vmov", {{"frames", 10}, {"width", 64}, {"height", 36}, {"audio", c.audio}});
        std::int64_t total = 0;
        ASSERT_TRUE(timeline.AddFile(clip.c_str(), total));
        // Ten frames fit both queues: decoding ends without the clock.
        ASSERT_TRUE(Eventually([&] { return Shots().size() == 10 && SoundTotals() == c.totals; }));
        // Ten pictures are far short of the 23 that prepare a long movie, so here reaching the
        // movie's end must do it.
        EXPECT_EQ(timeline.State(), tfs_Prepared) << "all its frames queued";
        timeline.Release();
        engineObject.Release();
    }
}

// One timeline goes through all the refusals without a Reset in between, so each failed AddFile
// must leave it ready for the next call.
TEST_F(Timeline, MoviesThatCannotOpenAreRefusedAndLeaveNoReader) {
    auto bg = Surface();
    KXTimeline timeline;
    std::int32_t z = -998;
    ASSERT_TRUE(timeline.Init(bg, kRegion, 1.0, z));
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"open.vmov", R"({"fail_open": true})"},
        {"novideo.vmov", R"({"no_video": true})"},
        {"growing.vmov", R"({"growing": true})"},
        {"empty.vmov", R"({"frames": 0})"},
        {"text.vmov", "not a movie"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.Path() + "/" + c.name;
        qvtest::WriteFile(path, c.text);
        // A marker no movie length can match: a refused file must leave the caller's total
        // untouched.
        std::int64_t total = -1;
        EXPECT_FALSE(timeline.AddFile(path.c_str(), total)) << c.name;
        EXPECT_EQ(total, -1) << c.name;
        EXPECT_EQ(timeline.State(), tfs_Stopped) << c.name;
    }
    std::int64_t total = 0;
    EXPECT_FALSE(timeline.AddFile((dir.Path() + "/missing.vmov").c_str(), total));
    EXPECT_EQ(LiveReaders(), 0);
    EXPECT_TRUE(Shots().empty());
    timeline.Release();

    std::int64_t after = 0;
    EXPECT_FALSE(timeline.AddFile(Movie("fine.vmov", {{"frames", 5}}).c_str(), after))
        << "a released timeline takes no movie";
}

// These movies open, so AddFile succeeds and the fault appears only once decoding begins. What
// counts then is whether a picture was already queued: with none the timeline falls back to
// Stopped, with some it keeps them.
TEST_F(Timeline, AMovieThatFailsBeforeItsFirstPictureStopsTheTimeline) {
    struct Case {
        json spec;
        std::size_t shots;
        bool stopped;
        const char* why;
    };
    const Case cases[] = {
        {{{"format", 1}}, 0, true, "the reader cannot deliver UYVY"},
        {{{"swap_fields", true}}, 0, true, "the fields would have to be swapped"},
        {{{"video_error_at", 0}}, 0, true, "the first picture cannot be decoded"},
        {{{"video_error_at", 5}}, 5, false, "a later failure keeps what was queued"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Fresh();
        auto bg = Surface();
        KXTimeline timeline;
        std::int32_t z = -998;
        ASSERT_TRUE(timeline.Init(bg, kRegion, 1.0, z));
        json spec = c.spec;
        // Fifty frames are more than the queue holds, so the five pictures (0 to 4) queued before
        // the error at 5 reach neither the prepared mark nor the movie's end, and the state stays
        // Preparing.
        spec["frames"] = 50;
        spec["width"] = 64;
        spec["height"] = 36;
        std::int64_t total = 0;
        ASSERT_TRUE(timeline.AddFile(Movie("clip.vmov", spec).c_str(), total)) << "it opens";
        // The decoder's end shows as its reader going away.
        ASSERT_TRUE(Eventually([&] { return !ReaderLines("reader_released").empty(); }));
        EXPECT_EQ(Shots().size(), c.shots);
        if (c.stopped) {
            EXPECT_EQ(timeline.State(), tfs_Stopped);
            EXPECT_FALSE(timeline.Play(RenderFrame() + 10)) << "nothing to start";
        } else {
            EXPECT_EQ(timeline.State(), tfs_Preparing) << "short of the queue and of the movie";
        }
        timeline.Release();
        engineObject.Release();
    }
}

TEST_F(Timeline, ResetStopsDecodingAndTheTimelineTakesTheNextMovie) {
    auto bg = Surface();
    KXTimeline timeline;
    std::int32_t z = -998;
    ASSERT_TRUE(timeline.Init(bg, kRegion, 1.0, z));
    // Far longer than the queue: the decoder waits on a full queue.
    const std::string longClip = Movie("long.vmov", {{"frames", 5000}, {"width", 64}, {"height", 36}});
    std::int64_t total = 0;
    ASSERT_TRUE(timeline.AddFile(longClip.c_str(), total));
    ASSERT_TRUE(WaitState(timeline, tfs_Prepared));
    // Play was never called, so nothing leaves the queue and the count settles at exactly its 25
    // places.
    ASSERT_TRUE(Eventually([&] { return Shots().size() == 25; }));

    // The decoder is waiting for room at this point, so Reset has to wake it and see it end, or
    // this call would hang.
    timeline.Reset();
    EXPECT_EQ(timeline.State(), tfs_Stopped);
    EXPECT_EQ(LiveReaders(), 0);
    auto cleared = EngineLines("set_parameters", Named(kRegion));
    ASSERT_FALSE(cleared.empty());
    EXPECT_EQ(cleared.back()["mask"], qvth::QVTRG_CurrShot) << "the shot count starts again";
    // The log keeps the long movie's shots. Taken after Reset, when no decoder is left to add
    // more, this count is also the index of the next movie's first shot.
    const std::size_t before = Shots().size();

    // A new decoding thread in place of the joined one; its shots count
    // from 0 again.
    ASSERT_TRUE(timeline.AddFile(Movie("short.vmov", {{"frames", 3}, {"width", 64}, {"height", 36}}).c_str(), total));
    // total still held 5000 from the first movie, so 3 shows that it was set anew and not added up
    // to 5003.
    EXPECT_EQ(total, 3) << "the reset forgot the long movie";
    ASSERT_TRUE(WaitState(timeline, tfs_Prepared));
    ASSERT_TRUE(Eventually([&] { return Shots().size() == before + 3; }));
    EXPECT_EQ(Shots()[before]["shot"], 0);
    timeline.Release();
    EXPECT_TRUE(EngineLines("violation").empty());
}

TEST_F(Timeline, SetUpFailsWhereTheEngineCannotCarryAMovie) {
    json taken = json::array();
    // Fills -998 to -989, ten z-orders in a row starting at the one asked for.
    for (int z = -998; z < -988; ++z) taken.push_back(z);
    struct Case {
        json engine;
        bool ok;
        std::int32_t z;
        const char* why;
    };
    const Case cases[] = {
        {{{"taken_z", {-998, -997}}}, true, -996, "the next free z-order"},
        {{{"taken_z", taken}}, false, -998, "ten z-orders taken"},
        {{{"sound_fps", 0}}, false, -998, "no sound frame rate to count samples by"},
        {{{"missing", {"IQVTitleSoundTarget"}}}, false, -998, "no sound target"},
        {{{"region_missing", {"IQVTitleRegionSoundLng"}}}, false, -998, "a region without language queues"},
        {{{"fail", {{"SetupLanguage", "0x80004005"}}}}, false, -998, "a queue that cannot be set up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Fresh();
        auto bg = Surface(c.engine);
        // The faults are meant to surface in Init, so the engine itself must still come up with
        // its background surface.
        ASSERT_TRUE(bg);
        KXTimeline timeline;
        std::int32_t z = -998;
        EXPECT_EQ(timeline.Init(bg, kRegion, 1.0, z), c.ok);
        // On failure z must keep the value passed in, even after a search through taken z-orders.
        EXPECT_EQ(z, c.z);
        EXPECT_EQ(timeline.State(), c.ok ? tfs_Stopped : tfs_None);
        timeline.Release();
        // Init may fail before or after it creates the region. Either way each one created must be
        // matched by a deletion or a release; with none created, 0 > 0 is false and the check
        // holds.
        EXPECT_FALSE(EngineLines("region_created", Named(kRegion)).size() >
                     EngineLines("region_deleted", Named(kRegion)).size() +
                         EngineLines("region_released", Named(kRegion)).size())
            << "no region is left behind";
        engineObject.Release();
    }
}

// Samples are frames x 48000 / rate, so 250 frames at 25 give 480000. At 30000/1001 three frames
// make 4805, while three single frames rounded on their own would add up to 4806; positions
// therefore have to come from the whole frame count.
TEST(Frame2Sample, CountsSamplesAt48kHzRoundedHalfUp) {
    EXPECT_EQ(Frame2Sample(250, 25.0), 480000);
    EXPECT_EQ(Frame2Sample(1, 30000.0 / 1001.0), 1602);  // 1601.6
    EXPECT_EQ(Frame2Sample(3, 30000.0 / 1001.0), 4805);  // 4804.8
    EXPECT_EQ(Frame2Sample(0, 50.0), 0);
}

}  // namespace
