// A movie layer: its regions on the engine, its queue of movies and the
// thread that decodes them into the regions.
#include "KXTimeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>

#include "qv/Creator.h"
#include "qv/Exception.h"
#include "qv/QVComBSTR.h"
#include "qv/ThrowError.h"
#include "qv/osutil.h"

namespace {

// The movie reader library, loaded once per process from the program's own
// neighbourhood. It is a plain library, never linked: the creator is found
// by name, so no function of ours stands for it.
using FilmXCreator = qv::Creator<qv::IQVUnknown, &QVFilmX::dllName, &QVFilmX::CreateMCReaderName,
                                 QVFilmX::CreateMCReaderFunc{nullptr}, false>;

constexpr HRESULT kBadMovieFile = qv::status_detail::Code(0x8007000Du);
constexpr HRESULT kMovieNotPlayable = qv::status_detail::Code(0x800710D2u);

// Stereo 32-bit float: the only sound layout the engine's queues take.
constexpr std::uint32_t kSoundFrameBytes = 8;

// Calls one reader operation with an error object of its own. A failure the
// reader reports through the object is thrown as qv::Exception when the
// object goes out of scope; a failing status without a report is answered.
template <class Call>
HRESULT ReaderCall(Call&& call) {
    HRESULT hr;
    {
        qv::ThrowError error;
        hr = call(static_cast<const qv::IError&>(error));
    }
    return hr;
}

// Seconds times a rate, rounded the way the engine counts frames, kept
// inside what the callers can store.
std::int64_t RoundFrames(double value) {
    double v = value + 0.499;
    if (!(v > 0)) return 0;
    if (v >= 9.0e15) return static_cast<std::int64_t>(9.0e15);
    return static_cast<std::int64_t>(v);
}

}  // namespace

std::int64_t Frame2Sample(std::int64_t frame, double fps) {
    return static_cast<std::int64_t>(static_cast<double>(frame) * 48000.0 / fps + 0.499);
}

// ---- MovieNode -------------------------------------------------------------

MovieNode::~MovieNode() { m_pIReader.Release(); }

HRESULT MovieNode::Init(const char* fname, double fMarkIn, double fDuration, double fps, volatile int& step) {
    step = 1;
    qv::QVSmartPtr<QVFilmX::IQVMovieReader> reader = FilmXCreator::CreateInstance<QVFilmX::IQVMovieReader>({});
    if (!reader) return E_NOINTERFACE;

    step = 2;
    QVFilmX::QVReaderInitParams params{};
    params.targetFrameRate = {static_cast<std::int32_t>(std::min<std::int64_t>(RoundFrames(fps * 1000.0),
                                                                               std::numeric_limits<std::int32_t>::max())),
                              1000};
    params.defaultDurationForImage = 10000000;
    params.markIn = RoundFrames(fMarkIn * fps);
    params.markOut = fDuration < 0.001 ? 0 : RoundFrames((fMarkIn + fDuration) * fps);
    params.groupAudio = 2;
    params.demuxerType = QVFilmX::FFMpeg;
    params.createIndexForGrowingFile = false;
    params.useExternalIO = QVFilmX::ExtIO_None;

    step = 3;
    QVFilmX::QVMovieInfo info{};
    try {
        HRESULT hr = ReaderCall([&](const qv::IError& e) { return reader->Open(fname, std::strlen(fname), &params, e); });
        if (FAILED(hr)) {
            DbgText("Movie::Init ERROR on step %d with file '%s' : Open answered 0x%X/%d\n", step, fname, hr, hr);
            return kBadMovieFile;
        }
        hr = ReaderCall([&](const qv::IError& e) { return reader->GetMovieInfo(&info, e); });
        if (FAILED(hr)) {
            DbgText("Movie::Init ERROR on step %d with file '%s' : GetMovieInfo answered 0x%X/%d\n", step, fname, hr,
                    hr);
            return kBadMovieFile;
        }
    } catch (const qv::Exception& e) {
        DbgText("Movie::Init ERROR on step %d with file '%s' : %s\n", step, fname, e.what());
        return kBadMovieFile;
    }

    if (info.videoPresent == 0 || info.isGrowing || info.durationShots <= 0 ||
        info.durationShots > std::numeric_limits<std::int32_t>::max())
        return kMovieNotPlayable;

    step = 9;
    m_nFrameCnt = static_cast<std::int32_t>(info.durationShots);
    m_pIReader.Attach(reader.Detach());
    m_szName = fname;
    return S_OK;
}

// ---- set-up and release ----------------------------------------------------

KXTimeline::~KXTimeline() { Release(); }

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
    const auto nFrameCnt = static_cast<std::uint32_t>(std::clamp<std::int64_t>(RoundFrames(m_fps * duration), 4,
                                                                                kMaxQueueFrames));
    m_nFifoSize = nFrameCnt;
    qv::QVSmartPtr<qv::IQVUnknown> region;
    {
        const qv::QVComBSTR name(szName);
        hr = E_FAIL;
        for (std::int64_t z = nZ; z < std::int64_t{nZ} + 10 && z <= std::numeric_limits<std::int32_t>::max(); ++z) {
            hr = pIBackground->CreateTitleBackgroundRegion(name, static_cast<std::int32_t>(z), 0, nFrameCnt, &region);
            if (hr == S_OK && region) {
                nZ = static_cast<std::int32_t>(z);
                break;
            }
            region.Release();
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
    m_szName = szName;
    std::lock_guard<std::mutex> lock(m_mxFiles);
    m_eState = tfs_Stopped;
    return S_OK;
}

void KXTimeline::JoinWorker() {
    if (m_thWorker.joinable()) m_thWorker.join();
}

void KXTimeline::Reset() {
    {
        std::lock_guard<std::mutex> lock(m_mxFiles);
        if (m_eState == tfs_None) return;
    }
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
            if (named->GetName(&name) == S_OK && name.Length() != 0) {
                named->SetName(qv::QVComBSTR(""));
                if (m_pIDelName) m_pIDelName->DeleteRegion(name, 1);
            }
        }
    }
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
    const std::int32_t frames = node->m_nFrameCnt;
    m_lFiles.push_back(std::move(node));
    if (!m_thWorker.joinable()) {
        m_bWorking = true;
        m_nGlobalFrame4Start = 0;
        m_eState = tfs_Preparing;
        try {
            m_thWorker = std::thread(&KXTimeline::Work, this);
        } catch (const std::exception& e) {
            DbgText("KXTimeline[%s]::AddFile(%s) ERROR - can't start decoding: %s\n", m_szName.c_str(), fname,
                    e.what());
            m_bWorking = false;
            m_lFiles.pop_back();
            m_eState = tfs_Stopped;
            return false;
        }
    } else if (m_eState == tfs_Stopped) {
        m_eState = tfs_Preparing;
    }
    total = m_nTotalDuration += frames;
    return true;
}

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

ETimelineState KXTimeline::State() {
    std::lock_guard<std::mutex> lock(m_mxFiles);
    if (m_eState == tfs_Starting) {
        qvth::CRegionInfo info{};
        if (m_pIRegionV && m_pIRegionV->GetRegionInfo(&info) == S_OK && info.GlobalShot >= m_nGlobalFrame4Start)
            m_eState = tfs_Playing;
    } else if (m_eState == tfs_Preparing) {
        const std::int64_t queued = m_nNextTotalFrame;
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
    if (m_eState == tfs_Starting && now >= m_nGlobalFrame4Start) m_eState = tfs_Playing;
    switch (m_eState) {
    case tfs_Playing:
        endFrame = m_nGlobalFrame4Start + m_nTotalDuration;
        return std::max<std::int64_t>(0, endFrame - now);
    case tfs_None:
    case tfs_Stopped:
        endFrame = now + 1;
        return 0;
    default:
        endFrame = now + 1 + m_nTotalDuration;
        return m_nTotalDuration;
    }
}

std::int64_t KXTimeline::LocalFrame(std::int64_t& nLocalShowFrame) {
    nLocalShowFrame = 0;
    const std::int64_t start = m_nGlobalFrame4Start;
    if (start > 0 && m_pITimes) {
        std::int64_t render = 0, show = 0;
        if (m_pITimes->GetCounters(&render, &show) == S_OK) nLocalShowFrame = show - start;
    }
    return m_nNextTotalFrame;
}

// ---- decoding --------------------------------------------------------------

void KXTimeline::Work() {
    while (m_bWorking) {
        std::unique_ptr<MovieNode> node;
        {
            std::lock_guard<std::mutex> lock(m_mxFiles);
            if (!m_lFiles.empty()) {
                node = std::move(m_lFiles.front());
                m_lFiles.pop_front();
            }
        }
        if (!node) {
            qv::Sleep(50);
            continue;
        }
        DecodeMovie(node.get());
        // A movie that gave nothing to show must not count as playing: the
        // mixer's wait for the movie then takes its error path. Decided
        // before the reader goes, so whoever sees the reader gone also sees
        // the state that the movie left.
        if (m_bWorking && m_nNextTotalFrame == 0) {
            std::lock_guard<std::mutex> lock(m_mxFiles);
            if (m_eState == tfs_Preparing || m_eState == tfs_Prepared) {
                DbgText("KXTimeline[%s]::DecodeMovie(%s) - no picture delivered, timeline stopped.\n",
                        m_szName.c_str(), node->m_szName.c_str());
                m_eState = tfs_Stopped;
            }
        }
        node.reset();
    }
}

bool KXTimeline::DecodeMovie(MovieNode* node) {
    volatile int step = 0;
    const char* name = node->m_szName.c_str();
    try {
        HRESULT hr = DecodeMovieLocal(node->m_pIReader.get(), name, step);
        if (hr == S_OK) return true;
        DbgText("KXTimeline[%s]::DecodeMovie(%s) ERROR on step=%d, hres=0x%X/%d !!!!!\n", m_szName.c_str(), name, step,
                hr, hr);
    } catch (const qv::Exception& e) {
        DbgText("KXTimeline[%s]::DecodeMovie(%s) - qv::exception on step %d : %s\n", m_szName.c_str(), name, step,
                e.what());
    } catch (const std::exception& e) {
        DbgText("KXTimeline[%s]::DecodeMovie(%s) - C++ exception on step %d : %s\n", m_szName.c_str(), name, step,
                e.what());
    } catch (...) {
        DbgText("KXTimeline[%s]::DecodeMovie(%s) - common exception on step %d\n", m_szName.c_str(), name, step);
    }
    return false;
}

HRESULT KXTimeline::DecodeMovieLocal(QVFilmX::IQVMovieReader* reader, const char* name, volatile int& step) {
    if (reader == nullptr) return E_POINTER;
    try {
        step = 1;
        const std::int64_t baseFrame = m_nNextTotalFrame;
        QVFilmX::QVMovieInfo info{};
        HRESULT hr = ReaderCall([&](const qv::IError& e) { return reader->GetMovieInfo(&info, e); });
        if (FAILED(hr)) return hr;

        QVFilmX::PrepareInfo prepare{};
        prepare._sampleRate = 48000;
        prepare._sampleType = QVFilmX::aff_pcm_f32;
        int taken = 0;
        const int streams = std::clamp(info.audioPresent, 0, 32);
        for (int i = 0; i < streams; ++i) {
            step = 11 + i;
            QVFilmX::QVAudioStreamInfo stream{};
            hr = ReaderCall([&](const qv::IError& e) { return reader->GetAudioStreamInfo(i, &stream, e); });
            if (FAILED(hr)) return hr;
            if (i >= m_nLngCount) {
                DbgText("KXTimeline::PrepareMovie(%s) - SKIP audio channels: use %d streams with %d channels only.\n",
                        name, taken, 2 * i);
                break;
            }
            if (stream.format.channels != 2) {
                DbgText("KXTimeline::PrepareMovie(%s) ERROR - audio stream[%d].channel_cnt=%d != 2 !!!\n", name, i,
                        stream.format.channels);
                break;
            }
            prepare._audioStreamsInfo[taken] = {2, stream.format.layout, i};
            ++taken;
        }
        prepare._useAudioStreamsCount = taken;
        prepare._targetPictureStructure = info.videoFormat.pict_struct;
        for (auto& f : prepare._requestedFormatsOrder) f = QVFilmX::FORMAT_UYVY;
        prepare._useNativeVideoFormat = false;
        prepare._useQVIni = false;
        prepare._pSwapFields = false;

        step = 21;
        hr = ReaderCall([&](const qv::IError& e) { return reader->Prepare(&prepare, e); });
        if (FAILED(hr)) return hr;
        if (prepare._resultFormat != QVFilmX::FORMAT_UYVY) {
            step = 22;
            DbgText("KXTimeline::PrepareMovie(%s) - ERROR #1 on Prepare - video_format=%d != %d\n", name,
                    prepare._resultFormat, QVFilmX::FORMAT_UYVY);
            return E_INVALID_DATATYPE;
        }
        if (prepare._pSwapFields) {
            step = 23;
            DbgText("KXTimeline::PrepareMovie(%s) - ERROR #2 on Prepare, need swap fields !!!.\n", name);
            return E_INVALID_DATATYPE;
        }

        struct Sound {
            bool complete = true;
            bool holding = false;
            QVFilmX::QVAudioFrame frame{};
            std::uint64_t delivered = 0;
        };
        Sound sound[kMaxLanguages];
        for (int i = 0; i < m_nLngCount; ++i) {
            m_pIRegionALng->ResetLanguage(m_nLngIndex[i], 0);
            sound[i].complete = i >= taken;
        }
        const std::int64_t frameCount = info.durationShots;
        const std::uint64_t soundLimit =
            kSoundFrameBytes * static_cast<std::uint64_t>(std::max<std::int64_t>(0, Frame2Sample(frameCount, m_fps)));

        std::int64_t handed = 0;
        std::int64_t endedAt = -1;
        bool videoEnded = frameCount <= 0;
        bool holdingPicture = false;
        QVFilmX::QVFrame picture{};

        while (m_bWorking) {
            bool idle = true;

            for (int i = 0; i < taken; ++i) {
                Sound& s = sound[i];
                if (s.complete) continue;
                if (s.delivered >= soundLimit) {
                    s.complete = true;
                    continue;
                }
                const std::int32_t lng = m_nLngIndex[i];
                if (!s.holding) {
                    step = 101 + i;
                    s.frame = {};
                    ReaderCall([&](const qv::IError& e) { return reader->ReadAudioFrame(i, &s.frame, e); });
                    if (s.frame.status == QVFilmX::Ok) {
                        // One block must fit a queue and its byte count.
                        if (s.frame.nb_samples < 0 || s.frame.nb_samples > (1 << 24) ||
                            (s.frame.nb_samples > 0 && s.frame.data[0] == nullptr)) {
                            DbgText("KXTimeline::PlayFile - bad audio block of %d samples for audio steam [%d]. !!!\n",
                                    s.frame.nb_samples, i);
                            s.complete = true;
                            continue;
                        }
                        s.holding = true;
                        idle = false;
                    } else if (s.frame.status != QVFilmX::Pending) {
                        DbgText("KXTimeline::PlayFile - No more data for stereo audio steam [%d], state=%d, pos=%lld. "
                                "!!!\n",
                                i, s.frame.status, static_cast<long long>(s.delivered));
                        s.complete = true;
                        continue;
                    }
                }
                if (s.holding) {
                    step = 121 + i;
                    const std::uint32_t bytes = static_cast<std::uint32_t>(s.frame.nb_samples) * kSoundFrameBytes;
                    std::uint32_t freeBytes = 0;
                    if (m_pIRegionALng->GetFreeSpace(lng, &freeBytes) == S_OK && freeBytes >= bytes) {
                        step = 141 + i;
                        std::uint32_t queued = 0;
                        hr = m_pIRegionALng->AddSound(lng, bytes, s.frame.data[0], &queued, 0);
                        if (hr == S_OK) {
                            s.delivered += bytes;
                            s.holding = false;
                            idle = false;
                        } else if (hr != S_FALSE) {
                            DbgText("KXTimeline::PlayFile - ERROR on m_pIRegionALng->AddSound(%u bytes) for audio "
                                    "steam [%d], hr=0x%X/%d. !!!\n",
                                    bytes, i, hr, hr);
                            s.complete = true;
                        }
                    }
                }
            }

            if (!videoEnded && handed < frameCount) {
                if (!holdingPicture) {
                    step = 51;
                    picture = {};
                    ReaderCall([&](const qv::IError& e) { return reader->ReadVideoFrame(&picture, e); });
                    if (picture.status == QVFilmX::Ok) {
                        holdingPicture = true;
                        idle = false;
                    } else if (picture.status != QVFilmX::Pending) {
                        DbgText("KXTimeline::PlayFile - No more data for video, state=%d, frame=%lld. !!!\n",
                                picture.status, static_cast<long long>(handed));
                        videoEnded = true;
                        endedAt = handed;
                    }
                }
                if (holdingPicture) {
                    const std::int32_t stride = picture.linesizes[0];
                    const std::int32_t width = picture.format.size.cx;
                    const std::int32_t height = picture.format.size.cy;
                    const std::uint64_t bytes = static_cast<std::uint64_t>(std::max(stride, 0)) *
                                                static_cast<std::uint64_t>(std::max(height, 0));
                    if (picture.data[0] == nullptr || width <= 0 || height <= 0 ||
                        static_cast<std::int64_t>(stride) < std::int64_t{width} * 2 ||
                        bytes > std::numeric_limits<std::uint32_t>::max()) {
                        DbgText("KXTimeline::PlayFile - bad picture %dx%d, stride %d at frame=%lld. !!!\n", width,
                                height, stride, static_cast<long long>(handed));
                        holdingPicture = false;
                        videoEnded = true;
                        endedAt = handed;
                    } else {
                        step = 51;
                        std::int32_t canTake = 0;
                        if (m_pIRegionV->CanTakeShot(qvth::TitleShotDataType_UYVY, &canTake) == S_OK && canTake) {
                            step = 52;
                            const qvth::CTitleShotInfoEx shot{
                                0,      qvth::TitleShotDataType_UYVY,
                                static_cast<std::int32_t>(baseFrame + handed),
                                width,  height,
                                255,    0};
                            hr = m_pIRegionV->AddShot(qvth::TitleShotDataType_UYVY, picture.data[0],
                                                      static_cast<std::uint32_t>(bytes), stride, &shot, 0);
                            if (hr == S_OK) {
                                ++m_nNextTotalFrame;
                                ++handed;
                                holdingPicture = false;
                                idle = false;
                            } else if (hr != S_FALSE) {
                                DbgText("KXTimeline::PlayFile - ERROR on m_pIRegionV->AddShot(%lld), hr=0x%X/%d. !!!\n",
                                        static_cast<long long>(handed), hr, hr);
                                holdingPicture = false;
                                videoEnded = true;
                                endedAt = handed;
                            }
                        }
                    }
                }
            } else {
                videoEnded = true;
            }

            if (videoEnded && std::all_of(sound, sound + taken, [](const Sound& s) { return s.complete; })) {
                step = 99;
                DbgText("KXTimeline::PlayFile - FINISH at frame=%lld(%lld)  .\n", static_cast<long long>(handed),
                        static_cast<long long>(endedAt));
                return S_OK;
            }
            if (idle) qv::Sleep(10);
        }
        return S_OK;
    } catch (const qv::Exception& e) {
        DbgText("KXTimeline::PrepareMovie(%s) ERROR on step %d : %s\n", name, step, e.what());
        return E_FAIL;
    }
}
