// The state of one simulated title engine: its regions, their picture and
// sound queues, ramps, the frame clock and what is on air. The component
// objects of the engine and its regions are thin views onto this.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "EngineConfig.h"
#include "Journal.h"
#include "Setup.h"
#include "qvth/QVTitle.h"

namespace kxsim {

inline constexpr int kFrameWidth = 1920;
inline constexpr int kFrameHeight = 1080;
inline constexpr int kSoundRate = 48000;
inline constexpr int kSoundFrameBytes = 8; // stereo 32-bit float

class TitleEngineModel {
public:
    TitleEngineModel(EngineConfig config, std::shared_ptr<qvsim::Journal> journal);
    ~TitleEngineModel();
    TitleEngineModel(const TitleEngineModel&) = delete;
    TitleEngineModel& operator=(const TitleEngineModel&) = delete;

    const EngineConfig& Config() const { return m_config; }

    // The real clock runs on a thread of its own between these two; a
    // manual clock moves only through Step.
    void StartClock();
    void StopClock();
    void Step(int frames);

    // S_OK, or the status a failure switch gives this call.
    HRESULT Fail(std::string_view call);
    // Records a broken rule of the interface contract.
    void Violation(const std::string& what, nlohmann::json detail = nlohmann::json::object());
    int ViolationCount() const { return m_violations.load(); }

    std::int64_t RenderFrame() const;
    std::int64_t ShowFrame() const;

    // Engine calls by region name.
    HRESULT CreateRegion(const std::string& name, int z, int reserved, std::uint32_t queueFrames, int* id);
    HRESULT GetRegionZ(const std::string& name, std::int32_t* z);
    HRESULT AlphaRamp(const std::string& name, int alfa, std::int64_t from, std::int64_t to);
    HRESULT VolumeRamp(const std::string& name, std::int64_t from, std::int64_t to, double volume);
    HRESULT SetAlfa(const std::string& name, int alfa);
    HRESULT SetVolume(const std::string& name, double volume);
    HRESULT SetShowLastHalfShot(const std::string& name, int on);
    HRESULT DeleteRegion(const std::string& name, int how);

    // Region calls by the id CreateRegion gave. A region that was deleted
    // answers E_NOT_VALID_STATE and the call is journalled as a violation.
    HRESULT SetParameters(int id, std::uint32_t mask, std::int32_t value, const qvth::CRegionInfo& info);
    HRESULT SetActive(int id, int on, int atFrame, std::int64_t frame);
    HRESULT GetRegionInfo(int id, qvth::CRegionInfo* info);
    HRESULT CanTakeShot(int id, qvth::CTitleShotDataType layout, std::int32_t* canTake);
    HRESULT AddShot(int id, qvth::CTitleShotDataType layout, const void* data, std::uint32_t bytes, std::int32_t stride,
                    const qvth::CTitleShotInfoEx& info, std::int32_t reserved);
    HRESULT ClearShots(int id);
    HRESULT HoldOutput(int id, int hold, int reserved);
    HRESULT SoundCall(int id, const char* call, std::int32_t value);
    HRESULT GetLanguageCount(int id, std::int32_t* count);
    HRESULT SetupLanguage(int id, int index, std::uint32_t queueFrames);
    HRESULT ResetLanguage(int id, int index, int reserved);
    HRESULT GetFreeSpace(int id, int index, std::uint32_t* bytes);
    HRESULT AddSound(int id, int index, std::uint32_t bytes, const void* data, std::uint32_t* queued, int reserved);
    HRESULT GetName(int id, std::string* name);
    HRESULT SetName(int id, const std::string& name);
    // The last reference to a region object went away: a region that was
    // not deleted leaves the engine with it.
    void ReleaseRegion(int id);

    // What tests look at.
    std::optional<std::string> OnAir() const;
    std::size_t QueuedShots(const std::string& name) const;
    std::uint64_t SoundQueued(const std::string& name, int index) const;
    bool HasRegion(const std::string& name) const;

    // Frame of `frame` bytes of sound at the sound target's rate.
    std::uint32_t SoundBytesPerFrame() const;

private:
    struct Ramp {
        double start = 0, target = 0;
        std::int64_t from = INT64_MIN, to = INT64_MIN;
        double At(std::int64_t frame) const;
        void Set(double value, std::int64_t fromFrame, std::int64_t toFrame);
    };
    struct Shot {
        std::int32_t number = 0;
        std::optional<std::uint32_t> stamp;
        std::uint64_t digest = 0;
    };
    struct Lang {
        bool setUp = false;
        std::uint32_t capacity = 0;
        std::uint32_t used = 0;
        std::uint64_t total = 0;
    };
    struct Region {
        int id = 0;
        std::string name;  // the engine's name of the region, fixed at creation
        std::string label; // what GetName answers
        int z = 0;
        bool live = false;
        bool deleted = false;
        std::uint32_t capacity = 0;
        std::deque<Shot> queue;
        std::optional<Shot> current;
        bool active = false;
        std::int64_t activeFrom = 0;
        bool hold = false;
        Ramp alfa, volume;
        int showLastHalfShot = 0;
        std::int32_t changeCounter = 0;
        qvth::CRegionInfo placement{0, 0, kFrameWidth, kFrameHeight, 0, 0, 0, 0, 0, 0, 0, 0};
        std::vector<Lang> langs;
    };

    Region* ByName(const std::string& name);
    const Region* ByName(const std::string& name) const;
    // Null, with the violation journalled, for a deleted or unknown region.
    Region* Live(int id, const char* call);
    bool ZTaken(int z) const;
    void TickLocked();
    void UpdateOnAirLocked();
    void Log(nlohmann::json line);
    void ClockThread();

    EngineConfig m_config;
    std::shared_ptr<qvsim::Journal> m_journal;
    qvsim::FailSwitches m_fail;
    std::atomic<int> m_violations{0};

    mutable std::mutex m_guard;
    std::int64_t m_render;
    std::map<int, Region> m_regions;
    std::map<std::string, int> m_names;
    int m_nextId = 1;
    std::optional<std::string> m_onAir;

    std::mutex m_clockGuard;
    std::condition_variable m_clockWake;
    bool m_clockStop = false;
    std::thread m_clock;
};

} // namespace kxsim
