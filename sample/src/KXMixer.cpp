// The mixer: set-up on a title engine, command posting, and the worker that
// schedules each switch on the engine's frame clock.
#include "KXMixer.h"

#include <cctype>
#include <exception>
#include <optional>
#include <vector>

#include "qv/QVComBSTR.h"
#include "qv/osutil.h"

namespace {

constexpr const char* kFixedNames[] = {"KXSample_Black", "KXSample_Movie1", "KXSample_Movie2"};
constexpr int kBlackFirstZ = -999;
constexpr int kBlackZTries = 10;
constexpr std::uint32_t kBlackQueueFrames = 25;
constexpr std::int32_t kCommandTransitionFrames = 5;
constexpr int kMaxInputs = 64;

// Black in UYVY: chroma 0x80, luma 0x10.
constexpr std::uint8_t kBlackPair[2] = {0x80, 0x10};
constexpr std::size_t kBlackBufferBytes = 8192;

// Inputs named by an identifier's text form are internal to the board.
bool IsGuidText(const std::string& name) {
    // A zero in the pattern stands for any hex digit in either case; braces and hyphens must match
    // exactly. The text must be 38 characters long, so a shortened form such as "{6A1C0F3E}" is an
    // ordinary name.
    static constexpr char kPattern[] = "{00000000-0000-0000-0000-000000000000}";
    if (name.size() != sizeof(kPattern) - 1) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (kPattern[i] == '0') {
            // The cast matters because isxdigit is undefined for negative values, which a plain
            // char can hold for bytes above 0x7F.
            if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
        } else if (name[i] != kPattern[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Destroying a std::thread that is still joinable ends the program, so the worker is joined here;
// stop() may have run before, and a second call does no harm.
KXMixer::~KXMixer() { stop(); }

// ---- set-up ----------------------------------------------------------------

bool KXMixer::Init(qv::QVSmartPtr<qv::IQVUnknown> object) {
    // A worker of an earlier set-up would otherwise run against released
    // interfaces.
    if (m_thWorker.joinable()) stop();

    // Held to the end of the set-up, including the 50 ms pause in ShowPicture, so State and the
    // commands block meanwhile.
    std::lock_guard<std::mutex> lock(m_mxCommands);
    m_bWorking = false;
    ReleaseAll();
    // m_vRegNames and m_vRegZ run in parallel: one index gives a region's name and its layer. The
    // three fixed regions come first and live inputs are appended to both, so a change to one must
    // be made to the other.
    m_vRegNames.assign(std::begin(kFixedNames), std::end(kFixedNames));
    m_vRegZ.assign(3, 0);
    m_eState = eMixerNone;
    m_eCurCommandType = eNoCommand;
    m_bInTransition = false;
    if (!object) return false;

    qv::QVSmartPtr<qvth::IQVTitleSurfaceBackground> background;
    // The order counts: CreateTimelines stacks its regions above the layer that CreateBlackRegion
    // found. A failure part way releases what the earlier steps obtained.
    if (!QueryEngine(object, background) || !CreateBlackRegion(background) || !CreateTimelines(background)) {
        ReleaseAll();
        return false;
    }
    // Live inputs are optional: when none can be read, the list stays empty and the set-up still
    // succeeds.
    FindLiveInputs(object);
    SilenceLiveInputs();

    // After an earlier set-up the black region could still be recorded as current, and Activate
    // would return without showing the new one. Layer 0 with an empty name means that nothing is
    // on air.
    m_szCurRegName.clear();
    m_nCurRegZ = 0;
    DrawPicture();
    ShowPicture();
    Activate(m_vRegNames[eBlackName], m_vRegZ[eBlackName], 0, 0);
    return true;
}

bool KXMixer::QueryEngine(const qv::QVSmartPtr<qv::IQVUnknown>& object,
                          qv::QVSmartPtr<qvth::IQVTitleSurfaceBackground>& background) {
    // A success code with a null pointer counts as a failure as well, here and in the queries
    // below, since later code uses the pointers without a further check.
    HRESULT hr = object->QueryInterface(&m_pEngine);
    if (FAILED(hr) || !m_pEngine) {
        DbgText("KXMixer::Init #1 QueryInterface(&IQVTitleNamedRegions6) ERROR = 0x%X/%d.\n", hr, hr);
        return false;
    }
    hr = object->QueryInterface(&m_pTimes);
    if (FAILED(hr) || !m_pTimes) {
        DbgText("KXMixer::Init #1 QueryInterface(&IQVTitleTargetTimesEx) ERROR = 0x%X/%d.\n", hr, hr);
        return false;
    }
    hr = object->QueryInterface(&background);
    if (FAILED(hr) || !background) {
        DbgText("KXMixer::Init #2 QueryInterface(&IQVTitleSurfaceBackground) ERROR = 0x%X/%d.\n", hr, hr);
        return false;
    }
    return true;
}

bool KXMixer::CreateBlackRegion(const qv::QVSmartPtr<qvth::IQVTitleSurfaceBackground>& background) {
    qv::QVSmartPtr<qv::IQVUnknown> black;
    HRESULT hr = E_FAIL;
    {
        const qv::QVComBSTR name(m_vRegNames[eBlackName]);
        // Tries the layers from -999 up to -990 and keeps the first at which the engine makes the
        // region. The layer is recorded because Activate compares layers to choose the kind of
        // fade.
        for (int i = 0; i < kBlackZTries; ++i) {
            hr = background->CreateTitleBackgroundRegion(name, kBlackFirstZ + i, 0, kBlackQueueFrames, &black);
            if (hr == S_OK && black) {
                m_vRegZ[eBlackName] = kBlackFirstZ + i;
                break;
            }
            // Empties the pointer before the next try hands out its address again.
            black.Release();
            // S_OK without a region becomes an error here; otherwise the check after the loop
            // would pass and the null pointer would be used.
            if (hr == S_OK) hr = E_POINTER;
        }
    }
    if (hr != S_OK) {
        DbgText("KXMixer::Init #3 CreateTitleBackgroundRegion ERROR = 0x%X/%d.\n", hr, hr);
        return false;
    }
    hr = black->QueryInterface(&m_pRegion);
    if (FAILED(hr) || !m_pRegion) {
        DbgText("KXMixer::Init #4 QueryInterface(&IQVTitleRegionEx2) ERROR = 0x%X/%d.\n", hr, hr);
        return false;
    }
    return true;
}

bool KXMixer::CreateTimelines(const qv::QVSmartPtr<qvth::IQVTitleSurfaceBackground>& background) {
    // Movies lie directly above black: with black at -999 the first timeline asks for -998. The
    // layer is stored only after Init has succeeded.
    std::int32_t z = m_vRegZ[eBlackName];
    for (int t = 0; t < 2; ++t) {
        m_pTimeline[t] = std::make_unique<KXTimeline>();
        ++z;
        if (!m_pTimeline[t]->Init(background, m_vRegNames[ePlay1Name + t], 1.0, z)) return false;
        m_vRegZ[ePlay1Name + t] = z;
    }
    return true;
}

void KXMixer::FindLiveInputs(const qv::QVSmartPtr<qv::IQVUnknown>& object) {
    qv::QVSmartPtr<qvth::IQVTitleIOSettings> settings;
    HRESULT hr = object->QueryInterface(&settings);
    if (FAILED(hr) || !settings) {
        DbgText("KXMixer::Init #6 QueryInterface(&IQVTitleIOSettings) ERROR = 0x%X/%d.\n", hr, hr);
        return;
    }
    // Zeroed first, so that slots the engine leaves alone are attached as null handles.
    qv::QVBSTR raw[kMaxInputs] = {};
    std::int32_t count = 0;
    hr = settings->GetInputNames(kMaxInputs, raw, &count);
    // Own every handle the engine may have filled, whatever it answered.
    std::vector<qv::QVComBSTR> names(kMaxInputs);
    for (int i = 0; i < kMaxInputs; ++i) names[i].Attach(raw[i]);
    if (hr != S_OK) return;
    // The engine's count may exceed the array it was given, so it is cut to 64; a zero or negative
    // count adds nothing.
    if (count > kMaxInputs) count = kMaxInputs;
    for (int i = 0; i < count; ++i) {
        const std::string name(names[i].c_str(), names[i].Length());
        if (IsGuidText(name)) continue;
        std::uint32_t flags = 0;
        std::int32_t channel = 0;
        if (settings->GetInputOptions(names[i], &flags, &channel) != S_OK) continue;
        // An input is listed only if it is hardware or persistent, and carries video too. One that
        // fails a query is skipped and the others are still listed.
        const bool source = (flags & (qvth::QVTitleInput_Hardware | qvth::QVTitleInput_Persistent)) != 0;
        if (!source || (flags & qvth::QVTitleInput_Video) == 0) continue;
        std::int32_t inputZ = 0;
        if (m_pEngine->GetRegionZ(names[i], &inputZ) != S_OK) continue;
        // Name and layer are added together, after the last check that can skip the input, which
        // keeps the two lists in step.
        m_vRegNames.push_back(name);
        m_vRegZ.push_back(inputZ);
    }
}

void KXMixer::SilenceLiveInputs() {
    for (std::size_t i = eLive1Name; i < m_vRegNames.size(); ++i) {
        DbgText("KXMixer::Init Live[%d]='%s'\n", static_cast<int>(i), m_vRegNames[i].c_str());
        const qv::QVComBSTR name(m_vRegNames[i]);
        // Inputs start transparent and mute, so none is seen or heard until Activate ramps it up.
        m_pEngine->SetRegionAlfa(name, 0);
        m_pEngine->SetRegionVolume(name, 0.0);
        m_pEngine->SetRegionShowLastHalfShot(name, 0);
    }
}

bool KXMixer::DrawPicture() {
    if (!m_pRegion) return false;
    m_pRegion->ClearShots();
    // The engine is handed the whole buffer, so all of it is black.
    std::vector<std::uint8_t> buffer(kBlackBufferBytes);
    // Steps by chroma and luma pairs, giving 80 10 80 10 and so on; the even buffer size keeps i +
    // 1 inside.
    for (std::size_t i = 0; i < buffer.size(); i += 2) {
        buffer[i] = kBlackPair[0];
        buffer[i + 1] = kBlackPair[1];
    }
    const qvth::CTitleShotInfoEx info{0, qvth::TitleShotDataType_UYVY_HD, 0, 1920, 1080, 255, 1};
    HRESULT hr = m_pRegion->AddShot(qvth::TitleShotDataType_UYVY_HD, buffer.data(),
                                    static_cast<std::uint32_t>(buffer.size()), 0, &info, 0);
    if (hr != S_OK) {
        DbgText("KXMixer::DrawPicture #1 AddShot ERROR = 0x%X/%d.\n", hr, hr);
        return false;
    }
    return true;
}

bool KXMixer::ShowPicture() {
    if (!m_pRegion) return false;
    qvth::CRegionInfo info{};
    info.alfa = 255;
    std::int32_t counter = qvth::QVTRG_Alfa;
    HRESULT hr = m_pRegion->SetParameters(qvth::QVTRG_Alfa, &counter, &info);
    if (hr != S_OK) {
        DbgText("KXMixer::ShowPicture #1 SetParameters(Alpha) ERROR = 0x%X/%d.\n", hr, hr);
        return false;
    }
    hr = m_pRegion->SetActive(1, 1, 0);
    if (hr != S_OK) {
        DbgText("KXMixer::ShowPicture #2 SetActive(TRUE) ERROR = 0x%X/%d.\n", hr, hr);
        return false;
    }
    m_pRegion->HoldOutput(1, 0);
    qv::Sleep(50);
    m_pRegion->HoldOutput(0, 0);
    return true;
}

// Copes with a set-up that is half done or absent, as each part is tested or simply emptied. The
// worker uses these objects without the command lock, so it must have been joined before this
// runs.
void KXMixer::ReleaseAll() {
    for (auto& timeline : m_pTimeline) {
        if (!timeline) continue;
        timeline->Release();
        timeline.reset();
    }
    if (m_pRegion) {
        m_pRegion->SetActive(0, 0, 0);
        m_pRegion.Release();
    }
    m_pEngine.Release();
    m_pTimes.Release();
}

// ---- life cycle ------------------------------------------------------------

bool KXMixer::start() {
    std::lock_guard<std::mutex> lock(m_mxCommands);
    if (m_thWorker.joinable()) return true;
    // Set before the thread exists, because Work tests it first and would otherwise return at
    // once. It is taken back if the thread cannot be created.
    m_bWorking = true;
    try {
        m_thWorker = std::thread(&KXMixer::Work, this);
    } catch (const std::exception& e) {
        DbgText("KXMixer::start ERROR - can't start the worker: %s\n", e.what());
        m_bWorking = false;
        return false;
    }
    return true;
}

void KXMixer::stop() {
    // The worker may wait up to a second for a movie; it takes the command
    // lock itself, so it is joined before the lock is taken here.
    m_bWorking = false;
    if (m_thWorker.joinable()) m_thWorker.join();
    std::lock_guard<std::mutex> lock(m_mxCommands);
    ReleaseAll();
    // Drops a command that was posted but not finished. With the region and timelines released,
    // new commands are refused until the next Init.
    m_bInTransition = false;
    m_eCurCommandType = eNoCommand;
}

EMixerState KXMixer::State() {
    std::lock_guard<std::mutex> lock(m_mxCommands);
    // m_eState already names the target when a command is posted, so the transition flag hides it
    // until the worker is done.
    return m_bInTransition ? eMixerInTransition : m_eState;
}

std::vector<std::string> KXMixer::GetLiveNames() {
    std::lock_guard<std::mutex> lock(m_mxCommands);
    // Before a set-up the list may be shorter than the fixed part, and an iterator past its end
    // would be undefined. The order returned is the one ShowLive's index counts in.
    if (m_vRegNames.size() <= eLive1Name) return {};
    return {m_vRegNames.begin() + eLive1Name, m_vRegNames.end()};
}

std::int64_t KXMixer::GetRenderFrame() {
    // The answer 0 also stands for a missing or failing frame clock. In Work it keeps a running
    // transition waiting, since 0 is not past the end frame.
    if (!m_pTimes) return 0;
    std::int64_t render = 0, show = 0;
    if (m_pTimes->GetCounters(&render, &show) != S_OK) return 0;
    return render;
}

// ---- commands --------------------------------------------------------------

bool KXMixer::ShowBlack() {
    // The three commands share one slot of fields and no queue: a command fills it and sets
    // m_bInTransition, and others are refused until the worker clears that flag. The engine is not
    // touched here; the worker polls the slot every 10 ms.
    std::lock_guard<std::mutex> lock(m_mxCommands);
    if (m_bInTransition) {
        DbgText("KXMixer::ShowBlack ERROR - continue execution of the previous command !!!\n");
        return false;
    }
    if (!m_pRegion) return false;
    m_eState = eMixerShowBlack;
    m_eCurCommandType = eShowBlack;
    m_szCommandParam = m_vRegNames[eBlackName];
    m_nCommandZ = m_vRegZ[eBlackName];
    m_nTransitionInFrames = kCommandTransitionFrames;
    m_bInTransition = true;
    return true;
}

bool KXMixer::ShowLive(int index) {
    std::lock_guard<std::mutex> lock(m_mxCommands);
    if (m_bInTransition) {
        DbgText("KXMixer::ShowLive ERROR - continue execution of the previous command !!!\n");
        return false;
    }
    if (!m_pRegion) return false;
    // Any negative index selects the empty name, for which Activate hides the current region and
    // shows no other.
    if (index < 0) {
        m_eState = eMixerShowLive0;
        m_szCommandParam.clear();
        m_nCommandZ = 0;
    } else {
        // The size is made signed before the subtraction, so the comparison with index stays
        // signed. With two inputs found, 0 and 1 are accepted and 2 is refused, before any command
        // field has changed.
        const int liveCount = static_cast<int>(m_vRegNames.size()) - eLive1Name;
        if (index >= liveCount) {
            DbgText("KXMixer::ShowLive ERROR - index=%d >= live_cnt=%d.\n", index, liveCount);
            return false;
        }
        // Past the tenth input the number runs beyond the named states, as
        // the control API reports it.
        m_eState = static_cast<EMixerState>(eMixerShowLive1 + index);
        m_szCommandParam = m_vRegNames[eLive1Name + index];
        m_nCommandZ = m_vRegZ[eLive1Name + index];
    }
    m_eCurCommandType = eShowLive;
    m_nTransitionInFrames = kCommandTransitionFrames;
    m_bInTransition = true;
    return true;
}

bool KXMixer::PlayFile(const char* path) {
    std::lock_guard<std::mutex> lock(m_mxCommands);
    if (m_bInTransition) {
        DbgText("KXMixer::PlayFile ERROR - continue execution of the previous command !!!\n");
        return false;
    }
    if (path == nullptr) return false;
    // The timeline that is not on air takes the movie.
    const int target = m_eState == eMixerPlayMovie1 ? 1 : 0;
    KXTimeline* timeline = m_pTimeline[target].get();
    if (timeline == nullptr) return false;
    // Clears what an earlier movie left, including one that failed to start. If AddFile then
    // fails, state and command stay unchanged and the picture on air goes on.
    timeline->Reset();
    std::int64_t total = 0;
    if (!timeline->AddFile(path, total)) return false;
    if (target == 1) {
        m_eState = eMixerPlayMovie2;
        m_eCurCommandType = ePlay2;
    } else {
        m_eState = eMixerPlayMovie1;
        m_eCurCommandType = ePlay1;
    }
    // The file itself is already with the timeline; the worker gets only the region's name and
    // layer, and waits for the movie to be prepared.
    m_szCommandParam = m_vRegNames[ePlay1Name + target];
    m_nCommandZ = m_vRegZ[ePlay1Name + target];
    m_nTransitionInFrames = kCommandTransitionFrames;
    m_bInTransition = true;
    return true;
}

// ---- worker ----------------------------------------------------------------

void KXMixer::Worker_FinishTransition() {
    std::lock_guard<std::mutex> lock(m_mxCommands);
    m_eCurCommandType = eNoCommand;
    m_bInTransition = false;
}

void KXMixer::Work() {
    std::optional<std::int64_t> endFrame;  // set while a transition runs
    EMixerState previous = eMixerNone;     // where the last finished command led
    EMixerState current = eMixerNone;      // where the running one leads

    // Each pass is in one of two phases: without endFrame it looks for a posted command and starts
    // it, with endFrame it waits for the engine's clock to pass that frame.
    while (m_bWorking) {
        qv::Sleep(10);
        if (!endFrame) {
            ECommandType command;
            std::string name;
            std::int32_t z, length;
            {
                // The command is copied under the lock and run without it, so State() is not held
                // up while a movie prepares. The flag stays set, so no other command can overwrite
                // the slot meanwhile.
                std::lock_guard<std::mutex> lock(m_mxCommands);
                if (!m_bInTransition) continue;
                command = m_eCurCommandType;
                name = m_szCommandParam;
                z = m_nCommandZ;
                length = m_nTransitionInFrames;
                current = m_eState;
            }
            switch (command) {
            case eShowBlack:
            case eShowLive:
                endFrame = Activate(name, z, 0, length);
                break;
            case ePlay1:
            case ePlay2: {
                const int index = command == ePlay1 ? 0 : 1;
                std::int64_t end = Worker_PlayMovie(index, length);
                // Worker_PlayMovie returns 0 for a stop as well as for a failure; a stop must
                // leave here and not switch to black.
                if (!m_bWorking) return;
                if (end == 0) {
                    DbgText("KXMixer::PlayMovie - show BLACK on play ERROR.\n");
                    // Cuts to black without a fade. Both m_eState and current are corrected, since
                    // current later becomes previous and would otherwise name a movie that did not
                    // go on air.
                    end = Activate(m_vRegNames[eBlackName], m_vRegZ[eBlackName], 0, 0);
                    std::lock_guard<std::mutex> lock(m_mxCommands);
                    m_eState = eMixerShowBlack;
                    current = eMixerShowBlack;
                } else {
                    DbgText("KXMixer::StartTransition for timeline[%d].\n", index);
                }
                endFrame = end;
                break;
            }
            default:
                // A raised flag without a known command is simply cleared; otherwise further
                // commands would be refused for good.
                Worker_FinishTransition();
                break;
            }
            continue;
        }

        // The end frame itself still belongs to the transition: with an end of 1007, it finishes
        // once frame 1008 is rendered.
        if (GetRenderFrame() <= *endFrame) continue;
        // The movie that was on air before this command has left it now.
        if (previous == eMixerPlayMovie1) {
            DbgText("KXMixer::EndTransition - reset timeline[0].\n");
            if (m_pTimeline[0]) m_pTimeline[0]->Reset();
        } else if (previous == eMixerPlayMovie2) {
            DbgText("KXMixer::EndTransition - reset timeline[1].\n");
            if (m_pTimeline[1]) m_pTimeline[1]->Reset();
        }
        // Must follow the resets above. Once the flag is cleared, PlayFile may load a movie into
        // the timeline that just left the air, and a later reset would wipe it.
        Worker_FinishTransition();
        previous = current;
        endFrame.reset();
    }
}

std::int64_t KXMixer::Worker_PlayMovie(int index, std::int32_t nTransition) {
    KXTimeline* timeline = m_pTimeline[index].get();
    if (timeline == nullptr) return 0;
    // Waits up to 100 passes of 10 ms, about a second, and checks m_bWorking on each so that
    // stop() is not held up. If the movie is still preparing after the last pass, the answer of
    // Play decides.
    for (int pass = 1; pass <= 100; ++pass) {
        if (!m_bWorking) return 0;
        qv::Sleep(10);
        const ETimelineState state = timeline->State();
        if (state == tfs_Prepared) {
            DbgText("KXMixer::PlayFile #1 - movie prepared at n=%d*10ms\n", pass);
            break;
        }
        if (state == tfs_Preparing) continue;
        DbgText("KXMixer::PlayFile #2 ERROR on movie preparing !!!\n");
        return 0;
    }
    // Play and Activate get the same start, ten frames ahead, so the fade begins with the movie.
    // At render frame 500 it starts at 510, and a five-frame fade ends at 515.
    const std::int64_t start = GetRenderFrame() + 10;
    if (!timeline->Play(start)) {
        DbgText("KXMixer::PlayFile #3 ERROR on movie start\n");
        return 0;
    }
    return Activate(m_vRegNames[ePlay1Name + index], m_vRegZ[ePlay1Name + index], start, nTransition);
}

std::int64_t KXMixer::Activate(std::string szRegName, std::int32_t nRegZ, std::int64_t nAtFrame,
                               std::int32_t nTransition) {
    const std::int64_t render = GetRenderFrame();
    // Showing the region already on air must do nothing: the ramps below would bring it up and
    // then hide it as the old one. The current frame is returned, so the caller's transition ends
    // soon after.
    if (szRegName == m_szCurRegName || !m_pEngine) return render;
    // A start of 0 means as soon as possible, two frames ahead. At render frame 1000 with a length
    // of 5, the ramps run from 1002 to 1007; a length of 0 makes a cut.
    const std::int64_t start = nAtFrame > 0 ? nAtFrame : render + 2;
    const std::int64_t end = start + (nTransition < 0 ? 0 : nTransition);
    const qv::QVComBSTR current(m_szCurRegName);
    const qv::QVComBSTR next(szRegName);

    // The higher layer is the one whose opacity is ramped. Layer 0 is kept out because it goes
    // with an empty name: after Init's reset, 0 > -999 would otherwise take this branch for black
    // with nothing on top to fade out.
    if (m_nCurRegZ != 0 && m_nCurRegZ > nRegZ) {
        // Going down: the region on top fades out over what is already there.
        if (!m_szCurRegName.empty()) {
            DbgText("KXMixer::Hide[%s/%d] in %lld..%lld.\n", m_szCurRegName.c_str(), m_nCurRegZ,
                    static_cast<long long>(start), static_cast<long long>(end));
            m_pEngine->AlphaRamp(current, 0, start, end);
            m_pEngine->VolumeRamp(current, start, end, 0.0);
        }
        if (!szRegName.empty()) {
            DbgText("KXMixer::Show[%s/%d] at %lld.\n", szRegName.c_str(), nRegZ, static_cast<long long>(start));
            // Made opaque at once, which is not seen while the region above still covers it; only
            // the sound is ramped over the whole transition.
            m_pEngine->AlphaRamp(next, 255, start, start);
            m_pEngine->VolumeRamp(next, start, end, 1.0);
        }
    } else {
        // Going up: the new region fades in, the old one goes once covered.
        if (!m_szCurRegName.empty()) {
            DbgText("KXMixer::Hide[%s/%d] at %lld.\n", m_szCurRegName.c_str(), m_nCurRegZ,
                    static_cast<long long>(end));
            // The old picture stays opaque until the last frame, so nothing beneath shows through
            // while the new one is still partly transparent.
            m_pEngine->AlphaRamp(current, 0, end, end);
            m_pEngine->VolumeRamp(current, start, end, 0.0);
        }
        if (!szRegName.empty()) {
            DbgText("KXMixer::Show[%s/%d] in %lld..%lld.\n", szRegName.c_str(), nRegZ, static_cast<long long>(start),
                    static_cast<long long>(end));
            m_pEngine->AlphaRamp(next, 255, start, end);
            m_pEngine->VolumeRamp(next, start, end, 1.0);
        }
    }
    // Moved only now, after the last use of the name. The pair must change together, since the
    // next call fades this region out by name and compares its layer.
    m_szCurRegName = std::move(szRegName);
    m_nCurRegZ = nRegZ;
    return end;
}
