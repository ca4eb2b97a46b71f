// A movie layer: its regions on the engine and its queue of movies. The
// thread that decodes them into the regions is in KXTimelineDecode.cpp.
#include "KXTimeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>

#include "qv/Exception.h"
#include "qv/QVComBSTR.h"
#include "qv/osutil.h"

// Adding 0.499 before the cast cuts off the fraction rounds to the nearest sample for frames from
// 0 up, with an exact half going down. Frame 1 at 29.97 fps gives 1601.60 + 0.499, so 1602; frame
// 10 at 25 fps gives 19200. `fps` must not be zero, which InitLocal makes sure of before it stores
// m_fps.
std::int64_t Frame2Sample(std::int64_t frame, double fps) {
    return static_cast<std::int64_t>(static_cast<double>(frame) * 48000.0 / fps + 0.499);
}

// ---- set-up and release ----------------------------------------------------

KXTimeline::~KXTimeline() { Release(); }

// Releases whatever an earlier set-up left, then lets InitLocal do the work and turns every error
// code or exception into false. `step` is shared by reference so that the log can name the point
// reached even after a throw. The log uses the parameter `szName`, as m_szName is set only at the
// end of a successful set-up.
bool KXTimeline::Init(qv::QVSmartPtr<qvth::IQVTitleSurfaceBackground> pITitleEngine, std::string szName,
                      double duration, std::int32_t& nZ) {
    Release();
    volatile int step = 0;
    try {
        HRESULT hr = InitLocal(std::move(pITitleEngine), szName, duration, nZ, step);
        if (hr != S_OK) {
            DbgText("KXTimeline[%s]::Init() ERROR on step=%d, hres=0x%X/%d !!!!!\n", szName.c_str(), step, hr, hr);
            return false;
        }
        return true;
    } catch (const qv::Exception& e) {
        DbgText("KXTimeline[%s]::Init() - qv::exception on step %d : %s\n", szName.c_str(), step, e.what());
    } catch (const std::exception& e) {
        DbgText("KXTimeline[%s]::Init() - C++ exception on step %d : %s\n", szName.c_str(), step, e.what());
    } catch (...) {
        DbgText("KXTimeline[%s]::Init() - common exception on step %d\n", szName.c_str(), step);
    }
    return false;
}

HRESULT KXTimeline::InitLocal(qv::QVSmartPtr<qvth::IQVTitleSurfaceBackground> pIBackground,
                              const std::string& szName, double duration, std::int32_t& nZ, volatile int& nStep) {
    nStep = 1;
    if (!pIBackground) return E_POINTER;
    qv::QVSmartPtr<qvth::IQVTitleSoundTarget> soundTarget;
    if (FAILED(pIBackground->QueryInterface(&soundTarget)) || !soundTarget) return E_NOINTERFACE;
    // This interface is optional, unlike the sound target above: without it Release skips
    // DeleteRegion.
    if (FAILED(pIBackground->QueryInterface(&m_pIDelName))) m_pIDelName.Release();

    nStep = 2;
    HRESULT hr = pIBackground->GetHardFrameParams(&m_nWidth, &m_nHeight, &m_nAspectX, &m_nAspectY, &m_nFifoDataType);
    if (hr != S_OK) return hr;

    nStep = 3;
    qvth::CSoundTargetParams sound{};
    hr = soundTarget->GetSoundTargetParams(&sound);
    if (hr != S_OK) return hr;
    // Every sound position is a frame count divided by this rate.
    if (!(sound.m_FrameRate > 0.0) || !std::isfinite(sound.m_FrameRate)) return E_INVALIDARG;
    m_fps = sound.m_FrameRate;

    nStep = 4;
    constexpr std::int64_t kMaxQueueFrames = 1 << 20;
    // The queue length in frames: 2 seconds at 25 fps make 50, while 0.1 seconds is raised to 4.
    // The upper bound of 1048576 keeps a huge duration within the 32-bit count.
    const auto nFrameCnt = static_cast<std::uint32_t>(std::clamp<std::int64_t>(RoundFrames(m_fps * duration), 4,
                                                                                kMaxQueueFrames));
    m_nFifoSize = nFrameCnt;
    qv::QVSmartPtr<qv::IQVUnknown> region;
    {
        const qv::QVComBSTR name(szName);
        hr = E_FAIL;
        // Up to ten z-orders are tried, so a start of 5 covers 5 to 14. The counter is 64 bits
        // wide because a start near the 32-bit maximum would otherwise overflow.
        for (std::int64_t z = nZ; z < std::int64_t{nZ} + 10 && z <= std::numeric_limits<std::int32_t>::max(); ++z) {
            hr = pIBackground->CreateTitleBackgroundRegion(name, static_cast<std::int32_t>(z), 0, nFrameCnt, &region);
            if (hr == S_OK && region) {
                nZ = static_cast<std::int32_t>(z);
                break;
            }
            region.Release();
            // S_OK without a region counts as a failure; otherwise the check after the loop would
            // pass and the next step would use an empty pointer.
            if (hr == S_OK) hr = E_POINTER;
        }
        if (hr != S_OK) return hr;
    }

    nStep = 5;
    if (FAILED(region->QueryInterface(&m_pIRegionV)) || !m_pIRegionV) return E_FAIL;
    if (FAILED(region->QueryInterface(&m_pIRegionA)) || !m_pIRegionA) return E_FAIL;
    if (FAILED(region->QueryInterface(&m_pIRegionALng)) || !m_pIRegionALng) return E_FAIL;

    nStep = 6;
    std::int32_t languages = 0;
    hr = m_pIRegionALng->GetLanguageCount(&languages);
    if (hr != S_OK) return hr;
    // With fewer than two languages the single queue uses index 0. Otherwise index 0 is left out:
    // 9 languages give 8 queues with indexes 1 to 8, and 20 languages are cut from 19 queues to
    // 16, the size of m_nLngIndex.
    if (languages < 2) {
        m_nLngCount = 1;
        m_nLngIndex[0] = 0;
    } else {
        m_nLngCount = languages - 1;
        if (m_nLngCount > kMaxLanguages) {
            DbgText("KXTimeline::Init() WARNING - board has %d languages > %d !!!\n", m_nLngCount, kMaxLanguages);
            m_nLngCount = kMaxLanguages;
        }
        for (int i = 0; i < m_nLngCount; ++i) m_nLngIndex[i] = i + 1;
    }
    // Sound queues hold at least one second even when the picture queue is shorter: at 25 fps a
    // duration of 0.5 seconds still gives 25 frames of sound.
    const std::uint32_t soundFrames =
        duration < 1.0 ? static_cast<std::uint32_t>(std::clamp<std::int64_t>(RoundFrames(m_fps), 1, kMaxQueueFrames))
                       : nFrameCnt;

    for (int i = 0; i < m_nLngCount; ++i) {
        nStep = 11 + i;
        hr = m_pIRegionALng->SetupLanguage(m_nLngIndex[i], soundFrames);
        if (hr != S_OK) return hr;
    }

    nStep = 8;
    if ((hr = m_pIRegionA->InitSound()) != S_OK) return hr;
    if ((hr = m_pIRegionA->SetSoundDelay(0)) != S_OK) return hr;
    if ((hr = m_pIRegionA->SetSoundMute(0)) != S_OK) return hr;

    nStep = 9;
    // The state leaves tfs_None only here, after every call has succeeded, so AddFile keeps
    // refusing movies on a timeline that is only partly set up.
    m_szName = szName;
    std::lock_guard<std::mutex> lock(m_mxFiles);
    m_eState = tfs_Stopped;
    return S_OK;
}

// Clear m_bWorking first, or Work never returns, and do not hold m_mxFiles, which Work takes
// itself. After the join the thread is no longer joinable, which is how AddFile knows that it must
// start a new one.
void KXTimeline::JoinWorker() {
    if (m_thWorker.joinable()) m_thWorker.join();
}

void KXTimeline::Reset() {
    {
        std::lock_guard<std::mutex> lock(m_mxFiles);
        if (m_eState == tfs_None) return;
    }
    // The thread is stopped before the lock is taken again, since joining under m_mxFiles could
    // deadlock with Work. Once it is gone, nothing adds shots behind the clearing below.
    m_bWorking = false;
    JoinWorker();
    std::lock_guard<std::mutex> lock(m_mxFiles);
    m_lFiles.clear();
    if (m_pIRegionV) {
        m_pIRegionV->SetActive(0, 0, 0);
        m_pIRegionV->ClearShots();
        std::int32_t counter = 0;
        const qvth::CRegionInfo zero{};
        m_pIRegionV->SetParameters(qvth::QVTRG_CurrShot, &counter, &zero);
    }
    m_eState = tfs_Stopped;
    // The next movie is numbered from 0 again, and AddFile's total starts afresh.
    m_nGlobalFrame4Start = 0;
    m_nTotalDuration = 0;
    m_nNextTotalFrame = 0;
}

void KXTimeline::Release() {
    Reset();
    // A timeline whose set-up failed part way has no state but may hold a
    // region, and a decoding thread is never left behind.
    m_bWorking = false;
    JoinWorker();
    {
        std::lock_guard<std::mutex> lock(m_mxFiles);
        m_lFiles.clear();
        m_eState = tfs_None;
    }
    if (m_pIRegionV) {
        qv::QVSmartPtr<qvth::IQVTitleRegionName> named;
        if (SUCCEEDED(m_pIRegionV->QueryInterface(&named)) && named) {
            qv::QVComBSTR name;
            // The name is fetched before SetName replaces it, because DeleteRegion is given the
            // old one.
            if (named->GetName(&name) == S_OK && name.Length() != 0) {
                named->SetName(qv::QVComBSTR(""));
                if (m_pIDelName) m_pIDelName->DeleteRegion(name, 1);
            }
        }
    }
    // The interfaces go last, as the deletion above still needs them.
    m_pIRegionV.Release();
    m_pIRegionA.Release();
    m_pIRegionALng.Release();
    m_pIDelName.Release();
    m_pITimes.Release();
    m_nLngCount = 0;
}

// ---- queueing and playing --------------------------------------------------

bool KXTimeline::InitMovie(MovieNode* node, const char* fname) {
    volatile int step = 0;
    try {
        HRESULT hr = node->Init(fname, 0.0, 0.0, m_fps, step);
        if (hr == S_OK) return true;
        DbgText("KXTimeline[%s]::InitMovie(%s) ERROR on step=%d, hres=0x%X/%d !!!!!\n", m_szName.c_str(), fname, step,
                hr, hr);
    } catch (const qv::Exception& e) {
        DbgText("KXTimeline[%s]::InitMovie(%s) - qv::exception on step %d : %s\n", m_szName.c_str(), fname, step,
                e.what());
    } catch (const std::exception& e) {
        DbgText("KXTimeline[%s]::InitMovie(%s) - C++ exception on step %d : %s\n", m_szName.c_str(), fname, step,
                e.what());
    } catch (...) {
        DbgText("KXTimeline[%s]::InitMovie(%s) - common exception on step %d\n", m_szName.c_str(), fname, step);
    }
    return false;
}

// The movie is opened without the lock, so the decoder and callers of State are not held up
// meanwhile. Queueing, starting the thread and adding to the total then happen under one lock.
bool KXTimeline::AddFile(const char* fname, std::int64_t& total) {
    {
        std::lock_guard<std::mutex> lock(m_mxFiles);
        if (m_eState == tfs_None) {
            DbgText("KXTimeline[%s]::AddFile() ERROR - timeline not initialized !!!\n", m_szName.c_str());
            return false;
        }
    }
    if (fname == nullptr) return false;
    auto node = std::make_unique<MovieNode>();
    if (!InitMovie(node.get(), fname)) return false;

    // A thread told to stop is joined before another takes its place.
    if (!m_bWorking) JoinWorker();

    std::lock_guard<std::mutex> lock(m_mxFiles);
    // Read before the move, which leaves `node` empty.
    const std::int32_t frames = node->m_nFrameCnt;
    m_lFiles.push_back(std::move(node));
    if (!m_thWorker.joinable()) {
        // Set before the thread exists, or Work could find it false and return at once. The new
        // thread then waits for m_mxFiles until this method has also updated the total.
        m_bWorking = true;
        m_nGlobalFrame4Start = 0;
        m_eState = tfs_Preparing;
        try {
            m_thWorker = std::thread(&KXTimeline::Work, this);
        } catch (const std::exception& e) {
            DbgText("KXTimeline[%s]::AddFile(%s) ERROR - can't start decoding: %s\n", m_szName.c_str(), fname,
                    e.what());
            // Undoes the queueing; the total has not been raised yet.
            m_bWorking = false;
            m_lFiles.pop_back();
            m_eState = tfs_Stopped;
            return false;
        }
    } else if (m_eState == tfs_Stopped) {
        // The thread is still running, but an earlier movie gave no picture and Work set
        // tfs_Stopped; the new movie makes Play possible again.
        m_eState = tfs_Preparing;
    }
    total = m_nTotalDuration += frames;
    return true;
}

// Also accepted while still preparing, so a caller that wants a filled queue waits for
// tfs_Prepared first. If the engine refuses, the state stays as it was and Play can be tried
// again.
bool KXTimeline::Play(std::int64_t frame) {
    std::lock_guard<std::mutex> lock(m_mxFiles);
    if (m_eState != tfs_Preparing && m_eState != tfs_Prepared) return false;
    if (!m_pIRegionV) return false;
    HRESULT hr = m_pIRegionV->SetActive(1, 1, frame);
    if (hr != S_OK) {
        DbgText("KXTimeline[%s]::Play() ERROR - can't activate region, hres=0x%X/%d !!!!!\n", m_szName.c_str(), hr,
                hr);
        return false;
    }
    DbgText("KXTimeline[%s]::Play() OK at frame %lld\n", m_szName.c_str(), static_cast<long long>(frame));
    m_nGlobalFrame4Start = frame;
    m_eState = tfs_Starting;
    return true;
}

// The state moves on only when someone asks, here or in RestFrames.
ETimelineState KXTimeline::State() {
    std::lock_guard<std::mutex> lock(m_mxFiles);
    if (m_eState == tfs_Starting) {
        qvth::CRegionInfo info{};
        if (m_pIRegionV && m_pIRegionV->GetRegionInfo(&info) == S_OK && info.GlobalShot >= m_nGlobalFrame4Start)
            m_eState = tfs_Playing;
    } else if (m_eState == tfs_Preparing) {
        const std::int64_t queued = m_nNextTotalFrame;
        // Prepared means that all queued movies are handed over or the queue is within two frames
        // of full. With a queue of 50 that is 48 pictures, but a single movie of 30 frames is
        // ready at 30.
        if (queued >= m_nTotalDuration || queued >= static_cast<std::int64_t>(m_nFifoSize) - 2)
            m_eState = tfs_Prepared;
    }
    return m_eState;
}

std::int64_t KXTimeline::RestFrames(std::int64_t& endFrame) {
    qvth::CRegionInfo info{};
    if (!m_pIRegionV || m_pIRegionV->GetRegionInfo(&info) != S_OK) {
        endFrame = 0;
        return 0;
    }
    const std::int64_t now = info.GlobalShot;
    std::lock_guard<std::mutex> lock(m_mxFiles);
    // The same step as in State, so the result does not depend on State having been called first.
    if (m_eState == tfs_Starting && now >= m_nGlobalFrame4Start) m_eState = tfs_Playing;
    switch (m_eState) {
    case tfs_Playing:
        // With start 1000, total 250 and the engine at 1100, the end is 1250 and 150 frames
        // remain; past the end the rest stays 0.
        endFrame = m_nGlobalFrame4Start + m_nTotalDuration;
        return std::max<std::int64_t>(0, endFrame - now);
    case tfs_None:
    case tfs_Stopped:
        endFrame = now + 1;
        return 0;
    default:
        // Not yet showing, so the end is reckoned as if showing began on the next frame: at 1100
        // with 250 frames queued it is 1351.
        endFrame = now + 1 + m_nTotalDuration;
        return m_nTotalDuration;
    }
}

std::int64_t KXTimeline::LocalFrame(std::int64_t& nLocalShowFrame) {
    nLocalShowFrame = 0;
    // The counters are atomic, so this takes no lock and can run while the decoder is busy.
    const std::int64_t start = m_nGlobalFrame4Start;
    if (start > 0 && m_pITimes) {
        std::int64_t render = 0, show = 0;
        if (m_pITimes->GetCounters(&render, &show) == S_OK) nLocalShowFrame = show - start;
    }
    return m_nNextTotalFrame;
}
