// The mixer of one title engine: a black background, two movie timelines
// and the engine's live inputs, switched with short transitions by a worker
// that runs on the engine's frame clock.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "KXTimeline.h"
#include "qv/IQVUnknown.h"
#include "qv/QVSmartPtr.h"
#include "qvth/QVTitle.h"

// The mixer's state as the control API reports it.
enum EMixerState {
    eMixerNone = 0,
    eMixerShowBlack = 1,
    eMixerPlayMovie1 = 2,
    eMixerPlayMovie2 = 3,
    eMixerInTransition = 5,
    eMixerShowLive0 = 10,  // nothing shown over black (live number 0)
    eMixerShowLive1 = 11,
    eMixerShowLive2 = 12,
    eMixerShowLive3 = 13,
    eMixerShowLive4 = 14,
    eMixerShowLive5 = 15,
    eMixerShowLive6 = 16,
    eMixerShowLive7 = 17,
    eMixerShowLive8 = 18,
    eMixerShowLive9 = 19,
    eMixerLastState = 20,
};

// Commands come from one caller thread (the web server's); the worker
// carries them out. One command is in flight at a time: a command posted
// while the previous one's transition runs is refused.
class KXMixer {
public:
    enum ENameIndex {
        eBlackName = 0,
        ePlay1Name = 1,
        ePlay2Name = 2,
        eLive1Name = 3,  // live inputs follow from here
    };
    enum ECommandType {
        eNoCommand = 0,
        eShowBlack = 1,
        eShowLive = 2,
        ePlay1 = 3,
        ePlay2 = 4,
    };

    KXMixer() = default;
    KXMixer(const KXMixer&) = delete;
    KXMixer& operator=(const KXMixer&) = delete;
    // Stops the worker and releases everything (stop).
    ~KXMixer();

    // Sets the mixer up on a title engine object of the board manager: the
    // black region, the two timelines and the live inputs, and puts black on
    // air. False, with the reason logged, when the engine lacks an interface
    // or has no room for the regions.
    bool Init(qv::QVSmartPtr<qv::IQVUnknown> object);
    // Runs the worker; always true.
    bool start();
    // Joins the worker, then releases the timelines, the black region and
    // the engine. Safe to call again; the destructor calls it.
    void stop();

    // eMixerInTransition while a command runs, else where the last accepted
    // command led.
    EMixerState State();
    // The live inputs offered, in the engine's order.
    std::vector<std::string> GetLiveNames();

    // Each posts a command and answers at once; false when refused (a
    // transition runs, no such input, the movie cannot be opened), with
    // nothing changed. ShowLive(-1) hides whatever is shown over black.
    bool ShowBlack();
    bool ShowLive(int index);
    bool PlayFile(const char* path);

    // The engine frame being composed now (0 without frame counters).
    std::int64_t GetRenderFrame();

private:
    // The steps of Init. Each failing one logs why; Init then lets go of
    // everything the steps took.
    bool QueryEngine(const qv::QVSmartPtr<qv::IQVUnknown>& object,
                     qv::QVSmartPtr<qvth::IQVTitleSurfaceBackground>& background);
    bool CreateBlackRegion(const qv::QVSmartPtr<qvth::IQVTitleSurfaceBackground>& background);
    bool CreateTimelines(const qv::QVSmartPtr<qvth::IQVTitleSurfaceBackground>& background);
    // The engine's own video sources, in its order; none when it cannot tell.
    void FindLiveInputs(const qv::QVSmartPtr<qv::IQVUnknown>& object);
    // Live inputs start hidden and mute.
    void SilenceLiveInputs();

    void Work();
    void Worker_FinishTransition();
    std::int64_t Worker_PlayMovie(int index, std::int32_t nTransition);
    std::int64_t Activate(std::string szRegName, std::int32_t nRegZ, std::int64_t nAtFrame, std::int32_t nTransition);
    bool DrawPicture();
    bool ShowPicture();
    // Lets go of every interface and timeline; the worker is not running.
    void ReleaseAll();

    qv::QVSmartPtr<qvth::IQVTitleNamedRegions6> m_pEngine;
    qv::QVSmartPtr<qvth::IQVTitleTargetTimesEx> m_pTimes;
    qv::QVSmartPtr<qvth::IQVTitleRegionEx2> m_pRegion;
    std::array<std::unique_ptr<KXTimeline>, 2> m_pTimeline;
    std::vector<std::string> m_vRegNames;
    std::vector<std::int32_t> m_vRegZ;
    std::string m_szCurRegName;   // worker only, after Init
    std::int32_t m_nCurRegZ = 0;  // worker only, after Init
    std::atomic<bool> m_bWorking{false};
    std::thread m_thWorker;
    std::mutex m_mxCommands;
    std::atomic<bool> m_bInTransition{false};
    EMixerState m_eState = eMixerNone;
    ECommandType m_eCurCommandType = eNoCommand;
    std::string m_szCommandParam;
    std::int32_t m_nCommandZ = 0;
    std::int32_t m_nTransitionInFrames = 0;
};
