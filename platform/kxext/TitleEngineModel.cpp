// Regions, queues, ramps, clock and on-air rule of a simulated engine.
#include "TitleEngineModel.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Stamp.h"

namespace kxsim {

using nlohmann::json;

// Models one engine as regions with shot queues, sound queues and ramps, moved on frame by frame
// by a clock thread or by Step. m_guard protects the regions, the name index and the frame
// counter, and methods ending in Locked expect it to be held; m_clockGuard protects the stop flag.
// Engine calls find regions by name, region calls by id. A tick moves queued shots into view, then
// the on-air rule picks the visible region with the highest z and journals a change. A deleted
// region stays in the table until ReleaseRegion, so late calls on it can be reported.
double TitleEngineModel::Ramp::At(std::int64_t frame) const
{
    // Testing the end first covers ramps with from == to, which act as a step and would otherwise
    // divide by zero below.
    if (frame >= to)
        return target;
    if (frame < from)
        return start;
    // Linear between the ends: from 0 to 200 over frames 100 to 200, frame 150 gives 0 + 200 * 50
    // / 100 = 100.
    return start + (target - start) * static_cast<double>(frame - from) / static_cast<double>(to - from);
}

// A new ramp starts from the value the old one has at `fromFrame`. If 0 to 200 over frames 100 to
// 200 is replaced at 150, the new start is 100 and the level does not jump there.
void TitleEngineModel::Ramp::Set(double value, std::int64_t fromFrame, std::int64_t toFrame)
{
    // Must come first, because At reads the old target, from and to.
    start = At(fromFrame);
    target = value;
    from = fromFrame;
    to = toFrame;
}

// Live inputs that have a z become regions at once, active and without a component object; they
// are reachable by name only.
TitleEngineModel::TitleEngineModel(EngineConfig config, std::shared_ptr<qvsim::Journal> journal)
    : m_config(std::move(config)), m_journal(std::move(journal)), m_fail(m_config.fail), m_render(m_config.startFrame)
{
    for (const auto& in : m_config.inputs) {
        if (!in.z)
            continue;
        Region r;
        r.id = m_nextId++;
        r.name = r.label = in.name;
        r.z = *in.z;
        r.live = true;
        r.active = true;
        r.activeFrom = INT64_MIN;
        // Both ends at INT64_MIN put every frame at or past the end of the ramp, so the value
        // holds immediately. The setters below use the same trick.
        r.alfa.Set(in.alfa, INT64_MIN, INT64_MIN);
        r.volume.Set(0.0, INT64_MIN, INT64_MIN);
        m_names[r.name] = r.id;
        m_regions.emplace(r.id, std::move(r));
    }
}

// Destroying a std::thread that is still joinable would terminate the process.
TitleEngineModel::~TitleEngineModel() { StopClock(); }

// Adds the engine's registered name to the line; without a journal the line is dropped.
void TitleEngineModel::Log(json line)
{
    line["engine"] = m_config.regName;
    if (m_journal)
        m_journal->Write(std::move(line));
}

// Callers test the result for non-zero, so a configured status ends the call early. In the calls
// below this happens before the lock is taken and before arguments or region are examined.
HRESULT TitleEngineModel::Fail(std::string_view call) { return m_fail.Check(call); }

void TitleEngineModel::Violation(const std::string& what, json detail)
{
    ++m_violations;
    detail["ev"] = "violation";
    detail["what"] = what;
    Log(std::move(detail));
}

// Rounds to whole samples before multiplying, so the result is a multiple of kSoundFrameBytes. It
// is based on fps, not on the soundFps that the engine reports.
std::uint32_t TitleEngineModel::SoundBytesPerFrame() const
{
    return static_cast<std::uint32_t>(std::lround(kSoundRate / m_config.fps)) * kSoundFrameBytes;
}

// ---- clock ---------------------------------------------------------------

void TitleEngineModel::StartClock()
{
    // A joinable thread means the clock is already running, so a second start does nothing.
    if (m_config.manualClock || m_clock.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_clockGuard);
        m_clockStop = false;
    }
    m_clock = std::thread([this] { ClockThread(); });
}

// May be called repeatedly: after the join the thread is no longer joinable. Do not call it with
// m_guard held, since the clock thread may need that lock to finish its tick and the join would
// never return.
void TitleEngineModel::StopClock()
{
    if (!m_clock.joinable())
        return;
    {
        // Setting the flag under the mutex keeps the clock thread from missing the wake-up between
        // testing the flag and going to sleep.
        std::lock_guard<std::mutex> lock(m_clockGuard);
        m_clockStop = true;
    }
    m_clockWake.notify_all();
    m_clock.join();
}

void TitleEngineModel::ClockThread()
{
    using clock = std::chrono::steady_clock;
    // At 25 fps and speed 2 the period is 1 / 50 s, or 20 ms.
    const auto period = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(1.0 / (m_config.fps * m_config.speed)));
    auto next = clock::now() + period;
    std::unique_lock<std::mutex> lock(m_clockGuard);
    while (!m_clockStop) {
        // True means a stop was requested; false means the deadline passed and a frame is due.
        if (m_clockWake.wait_until(lock, next, [this] { return m_clockStop; }))
            break;
        // Dropped during the tick so that StopClock can set its flag meanwhile and the two mutexes
        // are never held together here.
        lock.unlock();
        {
            std::lock_guard<std::mutex> engine(m_guard);
            TickLocked();
        }
        lock.lock();
        // Counting from the previous deadline rather than from now keeps the tick's own running
        // time from adding up as drift.
        next += period;
        // After a stall (a debugger, a loaded machine) carry on from now
        // rather than racing through the missed frames.
        if (clock::now() > next + 10 * period)
            next = clock::now() + period;
    }
}

// Runs the same tick as the clock thread, with the lock held over all frames, so other calls see
// the state before or after the whole step. Zero or a negative count does nothing.
void TitleEngineModel::Step(int frames)
{
    std::lock_guard<std::mutex> lock(m_guard);
    for (int i = 0; i < frames; ++i)
        TickLocked();
}

std::int64_t TitleEngineModel::RenderFrame() const
{
    std::lock_guard<std::mutex> lock(m_guard);
    return m_render;
}

// Never falls below the start frame. With start 0 and latency 2, render frame 1 shows 0 and render
// frame 5 shows 3.
std::int64_t TitleEngineModel::ShowFrame() const
{
    std::lock_guard<std::mutex> lock(m_guard);
    return std::max<std::int64_t>(m_config.startFrame, m_render - m_config.latency);
}

void TitleEngineModel::TickLocked()
{
    // The counter moves first, so activation frames and ramps below are judged against the new
    // frame.
    ++m_render;
    const std::uint32_t drain = SoundBytesPerFrame();
    for (auto& [id, r] : m_regions) {
        // A held or not yet active region keeps its shots and its sound; nothing drains until it
        // runs again.
        if (r.deleted || !r.active || m_render < r.activeFrom || r.hold)
            continue;
        // One shot is taken per frame. When the queue is empty the current shot stays, so the last
        // picture remains in view.
        if (!r.queue.empty()) {
            r.current = r.queue.front();
            r.queue.pop_front();
        }
        // The minimum keeps the unsigned count from wrapping when less than a frame of sound is
        // left.
        for (auto& l : r.langs)
            l.used -= std::min(l.used, drain);
    }
    UpdateOnAirLocked();
}

// Also run directly by calls that can change visibility at once, such as SetActive and
// DeleteRegion. Ramp and alfa calls by name do not run it, so their effect on the on-air state
// appears with the next tick.
void TitleEngineModel::UpdateOnAirLocked()
{
    const Region* best = nullptr;
    for (const auto& [id, r] : m_regions) {
        if (r.deleted || !r.active || m_render < r.activeFrom)
            continue;
        // A live input needs no shot to be visible, whereas another region needs a current
        // picture.
        if (!(r.current || r.live))
            continue;
        // Rounded as GetRegionInfo reports it: an alfa of 0.4 counts as 0 and hides the region,
        // 0.5 counts as 1 and shows it.
        if (std::lround(r.alfa.At(m_render)) <= 0)
            continue;
        if (best == nullptr || r.z > best->z)
            best = &r;
    }
    std::optional<std::string> now;
    if (best != nullptr)
        now = best->name;
    // The comparison is by name, so a new picture in the same region writes no line.
    if (now == m_onAir)
        return;
    m_onAir = now;
    json line{{"ev", "on_air"}, {"frame", m_render}};
    if (best != nullptr) {
        line["name"] = best->name;
        line["z"] = best->z;
        if (best->current && best->current->stamp)
            line["stamp"] = *best->current->stamp;
    } else {
        line["name"] = nullptr;
    }
    Log(std::move(line));
}

// ---- lookup --------------------------------------------------------------

TitleEngineModel::Region* TitleEngineModel::ByName(const std::string& name)
{
    // The index lists regions that are not deleted, so a hit always has an entry in m_regions. The
    // pointer is good only while m_guard is held.
    auto it = m_names.find(name);
    return it == m_names.end() ? nullptr : &m_regions.at(it->second);
}

const TitleEngineModel::Region* TitleEngineModel::ByName(const std::string& name) const
{
    auto it = m_names.find(name);
    return it == m_names.end() ? nullptr : &m_regions.at(it->second);
}

// Finds a region for a call by id, with m_guard held by the caller. Null means it was deleted or
// released, and the attempt is counted and journalled; the name can be added only while the
// deleted entry still exists.
TitleEngineModel::Region* TitleEngineModel::Live(int id, const char* call)
{
    auto it = m_regions.find(id);
    if (it == m_regions.end() || it->second.deleted) {
        ++m_violations;
        json line{{"ev", "violation"}, {"what", "call on a deleted region"}, {"call", call}};
        if (it != m_regions.end())
            line["name"] = it->second.name;
        Log(std::move(line));
        return nullptr;
    }
    return &it->second;
}

// Counts both the configured z-orders of others and the regions here. A deleted region frees its z
// even before its component is released.
bool TitleEngineModel::ZTaken(int z) const
{
    if (std::find(m_config.takenZ.begin(), m_config.takenZ.end(), z) != m_config.takenZ.end())
        return true;
    for (const auto& [id, r] : m_regions)
        if (!r.deleted && r.z == z)
            return true;
    return false;
}

// ---- engine calls --------------------------------------------------------

HRESULT TitleEngineModel::CreateRegion(const std::string& name, int z, int reserved, std::uint32_t queueFrames, int* id)
{
    if (HRESULT hr = Fail("CreateTitleBackgroundRegion"))
        return hr;
    if (name.empty() || reserved != 0 || queueFrames == 0 || queueFrames > 10000)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_guard);
    // Name and z must both be free, live inputs included: an input at z 100 makes a new region at
    // 100 fail with E_ACCESSDENIED.
    if (ZTaken(z) || m_names.count(name))
        return E_ACCESSDENIED;
    Region r;
    r.id = m_nextId++;
    r.name = r.label = name;
    r.z = z;
    r.capacity = queueFrames;
    // At least one sound queue exists even when the set-up says 0 languages, while
    // GetLanguageCount still reports 0.
    int languages = std::max(1, m_config.languages);
    r.langs.resize(static_cast<std::size_t>(languages));
    m_names[name] = r.id;
    *id = r.id;
    Log({{"ev", "region_created"}, {"name", name}, {"z", z}, {"frames", queueFrames}, {"frame", m_render}});
    m_regions.emplace(r.id, std::move(r));
    return S_OK;
}

HRESULT TitleEngineModel::GetRegionZ(const std::string& name, std::int32_t* z)
{
    if (HRESULT hr = Fail("GetRegionZ"))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    const Region* r = ByName(name);
    if (r == nullptr)
        return E_INVALIDARG;
    *z = r->z;
    return S_OK;
}

HRESULT TitleEngineModel::AlphaRamp(const std::string& name, int alfa, std::int64_t from, std::int64_t to)
{
    if (HRESULT hr = Fail("AlphaRamp"))
        return hr;
    // Equal frames are allowed and make the change a step at that frame.
    if (alfa < 0 || alfa > 255 || to < from)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = ByName(name);
    if (r == nullptr)
        return E_INVALIDARG;
    r->alfa.Set(alfa, from, to);
    Log({{"ev", "alpha_ramp"}, {"name", name}, {"alfa", alfa}, {"from", from}, {"to", to}, {"frame", m_render}});
    return S_OK;
}

HRESULT TitleEngineModel::VolumeRamp(const std::string& name, std::int64_t from, std::int64_t to, double volume)
{
    if (HRESULT hr = Fail("VolumeRamp"))
        return hr;
    // Written as a negated range so that NaN is refused too.
    if (!(volume >= 0.0 && volume <= 1.0) || to < from)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = ByName(name);
    if (r == nullptr)
        return E_INVALIDARG;
    r->volume.Set(volume, from, to);
    Log({{"ev", "volume_ramp"}, {"name", name}, {"volume", volume}, {"from", from}, {"to", to}, {"frame", m_render}});
    return S_OK;
}

HRESULT TitleEngineModel::SetAlfa(const std::string& name, int alfa)
{
    if (HRESULT hr = Fail("SetRegionAlfa"))
        return hr;
    if (alfa < 0 || alfa > 255)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = ByName(name);
    if (r == nullptr)
        return E_INVALIDARG;
    r->alfa.Set(alfa, INT64_MIN, INT64_MIN);
    Log({{"ev", "set_alfa"}, {"name", name}, {"alfa", alfa}, {"frame", m_render}});
    return S_OK;
}

HRESULT TitleEngineModel::SetVolume(const std::string& name, double volume)
{
    if (HRESULT hr = Fail("SetRegionVolume"))
        return hr;
    if (!(volume >= 0.0 && volume <= 1.0))
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = ByName(name);
    if (r == nullptr)
        return E_INVALIDARG;
    r->volume.Set(volume, INT64_MIN, INT64_MIN);
    Log({{"ev", "set_volume"}, {"name", name}, {"volume", volume}, {"frame", m_render}});
    return S_OK;
}

// The value is stored and reported by GetRegionInfo; the tick and the on-air rule do not use it.
HRESULT TitleEngineModel::SetShowLastHalfShot(const std::string& name, int on)
{
    if (HRESULT hr = Fail("SetRegionShowLastHalfShot"))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = ByName(name);
    if (r == nullptr)
        return E_INVALIDARG;
    r->showLastHalfShot = on;
    Log({{"ev", "set_show_last_half_shot"}, {"name", name}, {"on", on}, {"frame", m_render}});
    return S_OK;
}

HRESULT TitleEngineModel::DeleteRegion(const std::string& name, int how)
{
    if (HRESULT hr = Fail("DeleteRegion"))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = ByName(name);
    if (r == nullptr)
        return E_INVALIDARG;
    // Live inputs belong to the configuration and cannot be deleted by a client.
    if (r->live)
        return E_ACCESSDENIED;
    // Marked rather than erased, because a component may still hold the id. Erasing the name lets
    // a new region use it straight away.
    r->deleted = true;
    r->queue.clear();
    m_names.erase(name);
    Log({{"ev", "region_deleted"}, {"name", name}, {"how", how}, {"frame", m_render}});
    UpdateOnAirLocked();
    return S_OK;
}

// ---- region calls --------------------------------------------------------

HRESULT TitleEngineModel::SetParameters(int id, std::uint32_t mask, std::int32_t value, const qvth::CRegionInfo& info)
{
    if (HRESULT hr = Fail("SetParameters"))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = Live(id, "SetParameters");
    if (r == nullptr)
        return E_NOT_VALID_STATE;
    // Bits above the lowest five are refused. The checks for mask, alfa and z come before the
    // first change, so a rejected call leaves the region as it was.
    if (mask & ~std::uint32_t{31})
        return E_INVALIDARG;
    if ((mask & qvth::QVTRG_Alfa) && (info.alfa < 0 || info.alfa > 255))
        return E_INVALIDARG;
    // Keeping the same z skips the check, which would otherwise find the region itself and refuse.
    if ((mask & qvth::QVTRG_Z) && info.z != r->z) {
        if (ZTaken(info.z))
            return E_ACCESSDENIED;
        r->z = info.z;
    }
    if (mask & qvth::QVTRG_Position) {
        r->placement.x0 = info.x0;
        r->placement.y0 = info.y0;
        r->placement.x1 = info.x1;
        r->placement.y1 = info.y1;
    }
    if (mask & qvth::QVTRG_Alfa)
        r->alfa.Set(info.alfa, INT64_MIN, INT64_MIN);
    if (mask & qvth::QVTRG_ShowLastHalfShot)
        r->showLastHalfShot = info.ShowLastHalfShot;
    if (mask & qvth::QVTRG_CurrShot) {
        // Starting the shot count again drops the picture on show.
        r->current.reset();
    }
    // Stored whatever the mask holds, even when it is 0.
    r->changeCounter = value;
    Log({{"ev", "set_parameters"},
         {"name", r->name},
         {"mask", mask},
         {"value", value},
         {"alfa", info.alfa},
         {"curr_shot", info.CurrShot},
         {"frame", m_render}});
    UpdateOnAirLocked();
    return S_OK;
}

HRESULT TitleEngineModel::SetActive(int id, int on, int atFrame, std::int64_t frame)
{
    if (HRESULT hr = Fail("SetActive"))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = Live(id, "SetActive");
    if (r == nullptr)
        return E_NOT_VALID_STATE;
    r->active = on != 0;
    // With render frame 480, on and atFrame set and frame 500, shots start to be taken at 500. A
    // frame of 0 or less, or no atFrame, makes the region active from the current frame.
    r->activeFrom = (on != 0 && atFrame != 0 && frame > 0) ? frame : m_render;
    Log({{"ev", "set_active"},
         {"name", r->name},
         {"on", on},
         {"at_frame", atFrame},
         {"from", frame},
         {"frame", m_render}});
    UpdateOnAirLocked();
    return S_OK;
}

HRESULT TitleEngineModel::GetRegionInfo(int id, qvth::CRegionInfo* info)
{
    if (HRESULT hr = Fail("GetRegionInfo"))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = Live(id, "GetRegionInfo");
    if (r == nullptr)
        return E_NOT_VALID_STATE;
    *info = r->placement;
    info->z = r->z;
    // This is the level at the current render frame, part way through a ramp if one is running;
    // ToAlfa below is where it ends.
    info->alfa = static_cast<std::int32_t>(std::lround(r->alfa.At(m_render)));
    info->ShowLastHalfShot = r->showLastHalfShot;
    // -1 stands for no picture, as before the first shot is taken or after the shot count was
    // reset.
    info->CurrShot = r->current ? r->current->number : -1;
    info->ToAlfa = static_cast<std::int32_t>(std::lround(r->alfa.target));
    // An immediate alfa has INT64_MIN as both frames, which would not survive a plain cast; the
    // clamp reports INT32_MIN.
    info->FromAlfaShot = static_cast<std::int32_t>(std::clamp<std::int64_t>(r->alfa.from, INT32_MIN, INT32_MAX));
    info->ToAlfaShot = static_cast<std::int32_t>(std::clamp<std::int64_t>(r->alfa.to, INT32_MIN, INT32_MAX));
    info->GlobalShot = static_cast<std::int32_t>(m_render);
    return S_OK;
}

namespace {
bool PictureLayout(qvth::CTitleShotDataType layout)
{
    return layout == qvth::TitleShotDataType_UYVY || layout == qvth::TitleShotDataType_UYVY_HD;
}
} // namespace

// An unsupported layout gives the answer 0 with S_OK, whereas AddShot rejects it with
// E_INVALID_DATATYPE.
HRESULT TitleEngineModel::CanTakeShot(int id, qvth::CTitleShotDataType layout, std::int32_t* canTake)
{
    if (HRESULT hr = Fail("CanTakeShot"))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = Live(id, "CanTakeShot");
    if (r == nullptr)
        return E_NOT_VALID_STATE;
    *canTake = (PictureLayout(layout) && r->queue.size() < r->capacity) ? 1 : 0;
    return S_OK;
}

HRESULT TitleEngineModel::AddShot(int id, qvth::CTitleShotDataType layout, const void* data, std::uint32_t bytes,
                                  std::int32_t stride, const qvth::CTitleShotInfoEx& info, std::int32_t reserved)
{
    if (HRESULT hr = Fail("AddShot"))
        return hr;
    if (!PictureLayout(layout))
        return E_INVALID_DATATYPE;
    if (reserved != 0)
        return E_INVALIDARG;
    if (info.dx <= 0 || info.dy <= 0 || info.dx > kFrameWidth || info.dy > kFrameHeight)
        return E_INVALIDARG;
    // UYVY takes two bytes per pixel.
    const std::size_t lineBytes = static_cast<std::size_t>(info.dx) * 2;
    // The picture is read here, so a buffer shorter than claimed shows up
    // under the address sanitizer as well as in the journal.
    std::size_t need;
    // For this layout a single line is checked and read, whatever dy is, and a stride of 0 is
    // accepted.
    if (layout == qvth::TitleShotDataType_UYVY_HD) {
        need = lineBytes;
        if (stride != 0 && static_cast<std::size_t>(stride) < lineBytes)
            need = SIZE_MAX;
    } else {
        // SIZE_MAX marks an unusable stride. For dx 100, dy 10 and stride 256 a line has 200 bytes
        // and 2560 are required, the padding after the last line included.
        need = stride < 0 || static_cast<std::size_t>(stride) < lineBytes
                   ? SIZE_MAX
                   : static_cast<std::size_t>(stride) * static_cast<std::size_t>(info.dy);
    }
    if (need == SIZE_MAX || bytes < need) {
        ++m_violations;
        Log({{"ev", "violation"},
             {"what", "buffer smaller than stride x height"},
             {"call", "AddShot"},
             {"bytes", bytes},
             {"stride", stride},
             {"dx", info.dx},
             {"dy", info.dy},
             {"type", layout}});
        return E_INVALIDARG;
    }
    Shot shot;
    shot.number = info.ShotNumber;
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        int lines = layout == qvth::TitleShotDataType_UYVY_HD ? 1 : info.dy;
        // The digest is carried from line to line over picture bytes only, so the same picture
        // gives the same digest with a different stride. It is computed before the lock is taken,
        // which keeps a large picture from delaying the clock.
        std::uint64_t h = qvsim::Digest(nullptr, 0);
        for (int y = 0; y < lines; ++y)
            h = qvsim::Digest(p + static_cast<std::size_t>(y) * stride, lineBytes, h);
        shot.digest = h;
        shot.stamp = qvsim::ReadStamp(p, lineBytes);
    }
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = Live(id, "AddShot");
    if (r == nullptr)
        return E_NOT_VALID_STATE;
    // A full queue is not an error: S_FALSE tells the caller that the shot was not taken and can
    // be offered again after a tick.
    if (r->queue.size() >= r->capacity)
        return S_FALSE;
    // Only the number, digest and stamp are queued, so the caller's buffer is not needed after the
    // return.
    r->queue.push_back(shot);
    json line{{"ev", "shot"},   {"name", r->name},           {"shot", shot.number},
              {"type", layout}, {"queued", r->queue.size()}, {"frame", m_render}};
    line["stamp"] = shot.stamp ? json(*shot.stamp) : json(nullptr);
    Log(std::move(line));
    return S_OK;
}

// Drops waiting shots but not the current one, so the picture in view stays.
HRESULT TitleEngineModel::ClearShots(int id)
{
    if (HRESULT hr = Fail("ClearShots"))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = Live(id, "ClearShots");
    if (r == nullptr)
        return E_NOT_VALID_STATE;
    std::size_t dropped = r->queue.size();
    r->queue.clear();
    Log({{"ev", "clear"}, {"name", r->name}, {"dropped", dropped}, {"frame", m_render}});
    return S_OK;
}

// Holding stops the tick from taking shots and sound, yet the region can stay on air with its
// current picture. New shots are accepted until the queue is full.
HRESULT TitleEngineModel::HoldOutput(int id, int hold, int reserved)
{
    if (HRESULT hr = Fail("HoldOutput"))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = Live(id, "HoldOutput");
    if (r == nullptr)
        return E_NOT_VALID_STATE;
    r->hold = hold != 0;
    Log({{"ev", "hold"}, {"name", r->name}, {"hold", hold}, {"reserved", reserved}, {"frame", m_render}});
    return S_OK;
}

HRESULT TitleEngineModel::SoundCall(int id, const char* call, std::int32_t value)
{
    if (HRESULT hr = Fail(call))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = Live(id, call);
    if (r == nullptr)
        return E_NOT_VALID_STATE;
    Log({{"ev", "sound_setup"}, {"name", r->name}, {"call", call}, {"value", value}});
    return S_OK;
}

HRESULT TitleEngineModel::GetLanguageCount(int id, std::int32_t* count)
{
    if (HRESULT hr = Fail("GetLanguageCount"))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = Live(id, "GetLanguageCount");
    if (r == nullptr)
        return E_NOT_VALID_STATE;
    *count = m_config.languages;
    return S_OK;
}

HRESULT TitleEngineModel::SetupLanguage(int id, int index, std::uint32_t queueFrames)
{
    if (HRESULT hr = Fail("SetupLanguage"))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = Live(id, "SetupLanguage");
    if (r == nullptr)
        return E_NOT_VALID_STATE;
    if (index < 0 || static_cast<std::size_t>(index) >= r->langs.size() || queueFrames == 0 || queueFrames > 10000)
        return E_INVALIDARG;
    Lang& l = r->langs[static_cast<std::size_t>(index)];
    // Setting up a queue again empties it and may change its size, but the running total is kept.
    l.setUp = true;
    l.capacity = queueFrames * SoundBytesPerFrame();
    l.used = 0;
    Log({{"ev", "sound_queue"}, {"name", r->name}, {"lng", index}, {"frames", queueFrames}, {"bytes", l.capacity}});
    return S_OK;
}

HRESULT TitleEngineModel::ResetLanguage(int id, int index, int reserved)
{
    if (HRESULT hr = Fail("ResetLanguage"))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = Live(id, "ResetLanguage");
    if (r == nullptr)
        return E_NOT_VALID_STATE;
    if (index < 0 || static_cast<std::size_t>(index) >= r->langs.size())
        return E_INVALIDARG;
    Lang& l = r->langs[static_cast<std::size_t>(index)];
    if (!l.setUp)
        return E_NOT_VALID_STATE;
    // Empties the queue while its capacity and total stay. A language that was never set up has no
    // queue to reset and is refused above.
    l.used = 0;
    Log({{"ev", "sound_reset"}, {"name", r->name}, {"lng", index}, {"total", l.total}});
    return S_OK;
}

HRESULT TitleEngineModel::GetFreeSpace(int id, int index, std::uint32_t* bytes)
{
    if (HRESULT hr = Fail("GetFreeSpace"))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = Live(id, "GetFreeSpace");
    if (r == nullptr)
        return E_NOT_VALID_STATE;
    if (index < 0 || static_cast<std::size_t>(index) >= r->langs.size())
        return E_INVALIDARG;
    const Lang& l = r->langs[static_cast<std::size_t>(index)];
    if (!l.setUp)
        return E_NOT_VALID_STATE;
    *bytes = l.capacity - l.used;
    return S_OK;
}

// Takes a block whole or not at all. The data is read before the lock and before the region is
// looked up.
HRESULT TitleEngineModel::AddSound(int id, int index, std::uint32_t bytes, const void* data, std::uint32_t* queued,
                                   int reserved)
{
    if (HRESULT hr = Fail("AddSound"))
        return hr;
    if (reserved != 0 || (bytes > 0 && data == nullptr))
        return E_INVALIDARG;
    // Read what was handed over, as a copy would.
    volatile std::uint64_t sink = qvsim::Digest(data, bytes);
    (void)sink;
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = Live(id, "AddSound");
    if (r == nullptr)
        return E_NOT_VALID_STATE;
    if (index < 0 || static_cast<std::size_t>(index) >= r->langs.size())
        return E_INVALIDARG;
    Lang& l = r->langs[static_cast<std::size_t>(index)];
    if (!l.setUp)
        return E_NOT_VALID_STATE;
    // Whole samples only; as capacity and drain are multiples of the same size, the fill level
    // stays one as well.
    if (bytes % kSoundFrameBytes != 0) {
        ++m_violations;
        Log({{"ev", "violation"},
             {"what", "sound bytes not whole stereo float samples"},
             {"call", "AddSound"},
             {"bytes", bytes}});
        return E_INVALIDARG;
    }
    // The subtraction cannot wrap because `used` never exceeds `capacity`. With capacity 800 and
    // 600 used, 200 bytes fit and 240 give S_FALSE with nothing queued.
    if (bytes > l.capacity - l.used)
        return S_FALSE;
    l.used += bytes;
    l.total += bytes;
    // Reports the fill level with this block included, and is left unwritten on the failing and
    // full paths.
    if (queued != nullptr)
        *queued = l.used;
    Log({{"ev", "sound"},
         {"name", r->name},
         {"lng", index},
         {"bytes", bytes},
         {"total", l.total},
         {"frame", m_render}});
    return S_OK;
}

HRESULT TitleEngineModel::GetName(int id, std::string* name)
{
    if (HRESULT hr = Fail("GetName"))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = Live(id, "GetName");
    if (r == nullptr)
        return E_NOT_VALID_STATE;
    *name = r->label;
    return S_OK;
}

HRESULT TitleEngineModel::SetName(int id, const std::string& name)
{
    if (HRESULT hr = Fail("SetName"))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    Region* r = Live(id, "SetName");
    if (r == nullptr)
        return E_NOT_VALID_STATE;
    Log({{"ev", "region_renamed"}, {"name", r->name}, {"from", r->label}, {"to", name}});
    // Only the label changes; the name index and journal lines keep the name from creation, so
    // engine calls must go on using that.
    r->label = name;
    return S_OK;
}

// Called when a region's component goes or could not be created. An unknown id is ignored and live
// inputs are kept.
void TitleEngineModel::ReleaseRegion(int id)
{
    std::lock_guard<std::mutex> lock(m_guard);
    auto it = m_regions.find(id);
    if (it == m_regions.end() || it->second.live)
        return;
    // After DeleteRegion the name may already belong to a newer region. If "A" was deleted and
    // created again, releasing the old one must not remove the new entry.
    if (!it->second.deleted) {
        m_names.erase(it->second.name);
        Log({{"ev", "region_released"}, {"name", it->second.name}, {"frame", m_render}});
    }
    m_regions.erase(it);
    UpdateOnAirLocked();
}

// ---- inspection ----------------------------------------------------------

std::optional<std::string> TitleEngineModel::OnAir() const
{
    std::lock_guard<std::mutex> lock(m_guard);
    return m_onAir;
}

// Counts waiting shots without the current one; an unknown name gives 0 and no violation.
std::size_t TitleEngineModel::QueuedShots(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_guard);
    const Region* r = ByName(name);
    return r == nullptr ? 0 : r->queue.size();
}

std::uint64_t TitleEngineModel::SoundQueued(const std::string& name, int index) const
{
    std::lock_guard<std::mutex> lock(m_guard);
    const Region* r = ByName(name);
    if (r == nullptr || index < 0 || static_cast<std::size_t>(index) >= r->langs.size())
        return 0;
    return r->langs[static_cast<std::size_t>(index)].used;
}

// False as soon as a region is deleted, even while a client still holds its component.
bool TitleEngineModel::HasRegion(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_guard);
    return ByName(name) != nullptr;
}

} // namespace kxsim
