// One movie layer of a title engine: a picture region with its sound queues,
// fed by a decoding thread that reads queued movies through the movie reader.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "MovieNode.h"
#include "QVFilmX/QVFilmX.h"
#include "qv/QVSmartPtr.h"
#include "qvth/QVTitle.h"

enum ETimelineState {
    tfs_None = 0,       // no region
    tfs_Stopped = 1,    // region made, nothing queued
    tfs_Preparing = 2,  // decoding, not enough queued yet
    tfs_Prepared = 3,   // enough queued to start
    tfs_Starting = 4,   // region switched on for a future frame
    tfs_Playing = 5,    // the engine has reached that frame
    tfs_LastState = 6,
};

// The sample position of `frame` at 48000 Hz for a frame rate of `fps`.
std::int64_t Frame2Sample(std::int64_t frame, double fps);

class KXTimeline {
public:
    KXTimeline() = default;
    KXTimeline(const KXTimeline&) = delete;
    KXTimeline& operator=(const KXTimeline&) = delete;
    // Releases the timeline; no thread of it outlives the object.
    ~KXTimeline();

    // Makes the picture and sound regions of `szName` on the engine's
    // background surface with a picture queue of `duration` seconds (at
    // least 4 frames). `nZ` is the first z-order to try and comes back as
    // the one used. False, with the failing step logged, when the engine
    // lacks an interface, refuses a call, or offers no sound frame rate.
    bool Init(qv::QVSmartPtr<qvth::IQVTitleSurfaceBackground> pITitleEngine, std::string szName, double duration,
              std::int32_t& nZ);
    // Stops and empties the timeline, deletes its region from the engine and
    // lets go of every interface: state tfs_None. Safe to call again.
    void Release();
    // Stops the decoding thread, empties the queue and switches the region
    // off and clears it: state tfs_Stopped. Nothing in tfs_None.
    void Reset();
    // Opens and queues a movie; starts decoding when idle. `total` comes back
    // as the frames of all queued movies. False when the timeline is not set
    // up or the movie cannot be opened; nothing is queued then.
    bool AddFile(const char* fname, std::int64_t& total);
    // Switches the region on from engine frame `frame`; only in
    // tfs_Preparing or tfs_Prepared.
    bool Play(std::int64_t frame);
    // The state, advanced where the engine or the decoder has moved on. A
    // movie that ends before handing over its first picture leaves the
    // timeline tfs_Stopped.
    ETimelineState State();
    // Frames still to show and the engine frame at which showing ends.
    std::int64_t RestFrames(std::int64_t& endFrame);
    // Pictures handed over so far; nLocalShowFrame the frame on show counted
    // from the start frame (0 without frame counters).
    std::int64_t LocalFrame(std::int64_t& nLocalShowFrame);

    const std::string& Name() const { return m_szName; }
    std::int32_t FifoSize() const { return static_cast<std::int32_t>(m_nFifoSize); }
    std::int32_t LanguageCount() const { return m_nLngCount; }

private:
    HRESULT InitLocal(qv::QVSmartPtr<qvth::IQVTitleSurfaceBackground> pIBackground, const std::string& szName,
                      double duration, std::int32_t& nZ, volatile int& nStep);
    bool InitMovie(MovieNode* node, const char* fname);
    void Work();
    bool DecodeMovie(MovieNode* node);
    HRESULT DecodeMovieLocal(QVFilmX::IQVMovieReader* reader, const char* name, volatile int& step);

    // One sound stream of the movie being decoded: the block read and not
    // yet queued, and the bytes queued so far.
    struct SoundPump {
        bool complete = true;
        bool holding = false;
        QVFilmX::QVAudioFrame frame{};
        std::uint64_t delivered = 0;
    };
    // The pictures of the movie being decoded: the one read and not yet
    // handed over, how many were handed over, and where they ended.
    struct PicturePump {
        std::int64_t handed = 0;
        std::int64_t endedAt = -1;
        bool ended = false;
        bool holding = false;
        QVFilmX::QVFrame picture{};
    };
    // Chooses the sound streams (`taken` of them, stereo only, one per
    // language) and prepares the reader for UYVY pictures.
    HRESULT PrepareMovie(QVFilmX::IQVMovieReader* reader, const char* name, const QVFilmX::QVMovieInfo& info,
                         int& taken, volatile int& step);
    // One turn of one pump: reads a block or picture when none is held and
    // queues the one held where there is room. True when something moved.
    bool PumpSound(QVFilmX::IQVMovieReader* reader, int stream, SoundPump& sound, std::uint64_t limit,
                   volatile int& step);
    bool PumpPicture(QVFilmX::IQVMovieReader* reader, PicturePump& pictures, std::int64_t frameCount,
                     std::int64_t baseFrame, volatile int& step);
    // Joins a decoding thread that has been told to stop.
    void JoinWorker();

    static constexpr int kMaxLanguages = 16;

    std::string m_szName;
    std::int32_t m_nWidth = 1920;
    std::int32_t m_nHeight = 1080;
    std::int32_t m_nAspectX = 16;
    std::int32_t m_nAspectY = 9;
    std::uint32_t m_nFifoSize = 1;
    qvth::CTitleShotDataType m_nFifoDataType = qvth::TitleShotDataType_UYVY;
    double m_fps = 0;
    qv::QVSmartPtr<qvth::IQVTitleTargetTimesEx> m_pITimes;
    qv::QVSmartPtr<qvth::IQVTitleNamedRegions2> m_pIDelName;
    qv::QVSmartPtr<qvth::IQVTitleRegionEx2> m_pIRegionV;
    qv::QVSmartPtr<qvth::IQVTitleRegionSound> m_pIRegionA;
    qv::QVSmartPtr<qvth::IQVTitleRegionSoundLng> m_pIRegionALng;
    std::int32_t m_nLngCount = 0;
    std::int32_t m_nLngIndex[kMaxLanguages] = {};
    ETimelineState m_eState = tfs_None;  // guarded by m_mxFiles
    std::atomic<bool> m_bWorking{false};
    std::thread m_thWorker;
    std::mutex m_mxFiles;
    std::list<std::unique_ptr<MovieNode>> m_lFiles;
    std::atomic<std::int64_t> m_nGlobalFrame4Start{0};
    std::atomic<std::int64_t> m_nTotalDuration{0};
    std::atomic<std::int64_t> m_nNextTotalFrame{0};
};
