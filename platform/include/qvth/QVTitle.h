// Title engine interfaces: regions on a board output, their pictures and
// sound, and the engine's frame clock.
//
// Every call answers S_OK on success. Names passed in are runtime strings
// made and freed by the caller: the engine copies what it keeps. Names
// handed out are new runtime strings that the caller frees.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"
#include "qv/QVBSTR.h"
#include "qv/guid.h"
#include "qv/status.h"

namespace qvth {

using namespace qv::guid_parse::literals;

enum CTitleShotDataType : std::int32_t {
    TitleShotDataType_None = 0,
    TitleShotDataType_BGRA = 1,
    TitleShotDataType_UYVY = 2,
    TitleShotDataType_YUY2 = 3,
    // One UYVY line of the full HD width, repeated down the whole picture.
    TitleShotDataType_UYVY_HD = 4,
};

// Field mask of IQVTitleRegionEx2::SetParameters: which CRegionInfo fields
// to apply.
enum CQVTitleRegionPlacementFlds : std::uint32_t {
    QVTRG_Position = 1, // x0, y0, x1, y1
    QVTRG_Z = 2,
    QVTRG_Alfa = 4,
    QVTRG_ShowLastHalfShot = 8,
    QVTRG_CurrShot = 16,
};

// Input option flags of IQVTitleIOSettings::GetInputOptions.
enum : std::uint32_t {
    QVTitleInput_Hardware = 1,
    QVTitleInput_Audio = 2,
    QVTitleInput_Video = 4,
    QVTitleInput_Persistent = 512,
};

struct CTargetParams {
    std::int32_t m_DX;
    std::int32_t m_DY;
    double m_FrameRate;
    double m_UpperFieldTimerShift; // in frames; > 0.001 when that field comes second
    double m_LowerFieldTimerShift;
    std::int32_t m_UpperFirst;
};

struct CRegionInfo {
    std::int32_t x0, y0, x1, y1;
    std::int32_t z;
    std::int32_t alfa;
    std::int32_t ShowLastHalfShot;
    std::int32_t CurrShot; // ShotNumber of the picture on show, -1 before the first
    std::int32_t ToAlfa;   // the running alpha ramp
    std::int32_t FromAlfaShot;
    std::int32_t ToAlfaShot;
    std::int32_t GlobalShot; // the engine's render frame
};
static_assert(sizeof(CRegionInfo) == 48);

struct CTitleShotInfoEx {
    std::int32_t SequenceNumber;
    std::int32_t DataType; // CTitleShotDataType
    std::int32_t ShotNumber;
    std::int32_t dx;
    std::int32_t dy;
    std::int32_t alfa;
    std::int32_t ShowLastFullShot;
};
static_assert(sizeof(CTitleShotInfoEx) == 28);

struct CSoundTargetParams {
    std::int32_t m_Valid;
    std::int32_t m_SampleRate;
    std::int32_t m_SampleSize; // bytes of one sample of one channel
    std::int32_t m_Channels;
    std::int32_t m_Type; // 1: float samples
    double m_FrameRate;
};

struct IQVTitleTarget : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{73495DE1-DB58-46A4-955B-8BC17DF64001}"_guid;
    virtual HRESULT GetTargetParams(CTargetParams* params) = 0;

protected:
    ~IQVTitleTarget() = default;
};

struct IQVTitleSurfaceBackground : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{7EA30B86-31DA-499C-A2DC-ED9A1439D365}"_guid;
    virtual HRESULT GetHardFrameParams(std::int32_t* width, std::int32_t* height, std::int32_t* aspectX,
                                       std::int32_t* aspectY, CTitleShotDataType* layout) = 0;
    // A new region of `name` at z-order `z` with a picture queue of
    // `queueFrames`. A z-order already in use, or a name already in use,
    // fails (the caller may try another z-order); `reserved` must be 0.
    virtual HRESULT CreateTitleBackgroundRegion(qv::QVBSTR name, std::int32_t z, std::int32_t reserved,
                                                std::uint32_t queueFrames, qv::IQVUnknown** region) = 0;

protected:
    ~IQVTitleSurfaceBackground() = default;
};

// Regions by name. Frames are the engine's render frames; a ramp moves the
// value linearly from what it is at `fromFrame` to its target at `toFrame`
// (from == to: a step at that frame).
struct IQVTitleNamedRegions6 : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{49AC48A8-0621-4CAA-8113-E6738A82972B}"_guid;
    virtual HRESULT GetRegionZ(qv::QVBSTR name, std::int32_t* z) = 0;
    virtual HRESULT AlphaRamp(qv::QVBSTR name, std::int32_t alfa, std::int64_t fromFrame, std::int64_t toFrame) = 0;
    virtual HRESULT VolumeRamp(qv::QVBSTR name, std::int64_t fromFrame, std::int64_t toFrame, double volume) = 0;
    // Immediate settings, cancelling any ramp of the same value.
    virtual HRESULT SetRegionAlfa(qv::QVBSTR name, std::int32_t alfa) = 0;
    virtual HRESULT SetRegionVolume(qv::QVBSTR name, double volume) = 0;
    virtual HRESULT SetRegionShowLastHalfShot(qv::QVBSTR name, std::int32_t on) = 0;

protected:
    ~IQVTitleNamedRegions6() = default;
};

struct IQVTitleNamedRegions2 : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{1970C884-C1F2-4B30-9E46-38D9A5E75829}"_guid;
    // `how` 1: at once. Region objects still held afterwards are dead: every
    // call on them fails with E_NOT_VALID_STATE.
    virtual HRESULT DeleteRegion(qv::QVBSTR name, std::int32_t how) = 0;

protected:
    ~IQVTitleNamedRegions2() = default;
};

struct IQVTitleTargetTimesEx : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{23EC331F-5829-424D-8EC1-71830884811C}"_guid;
    // The frame being composed and the frame leaving the output now.
    virtual HRESULT GetCounters(std::int64_t* renderFrame, std::int64_t* showFrame) = 0;

protected:
    ~IQVTitleTargetTimesEx() = default;
};

struct IQVTitleRegionEx2 : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{7C27A213-CFDD-4FC6-9168-B973E9A250B8}"_guid;
    // Applies the fields of *info named by `mask`; *value is the caller's
    // change counter, stored with the region.
    virtual HRESULT SetParameters(std::uint32_t mask, std::int32_t* value, const CRegionInfo* info) = 0;
    // on 1 with atFrame 1: shown from render frame `frame` (0 or less: now);
    // on 0: hidden at once.
    virtual HRESULT SetActive(std::int32_t on, std::int32_t atFrame, std::int64_t frame) = 0;
    virtual HRESULT GetRegionInfo(CRegionInfo* info) = 0;
    // *canTake 1 when AddShot would take a picture of `layout` now.
    virtual HRESULT CanTakeShot(CTitleShotDataType layout, std::int32_t* canTake) = 0;
    // Copies one picture into the queue: S_OK taken, S_FALSE queue full
    // (never blocks). `bytes` must cover stride x info->dy (one line for
    // TitleShotDataType_UYVY_HD, where stride may be 0); `reserved` 0.
    virtual HRESULT AddShot(CTitleShotDataType layout, const void* data, std::uint32_t bytes, std::int32_t stride,
                            const CTitleShotInfoEx* info, std::int32_t reserved) = 0;
    // Empties the picture queue; the picture on show stays.
    virtual HRESULT ClearShots() = 0;
    // Holds the output on the region's current picture while `hold` is 1.
    virtual HRESULT HoldOutput(std::int32_t hold, std::int32_t reserved) = 0;

protected:
    ~IQVTitleRegionEx2() = default;
};

struct IQVTitleRegionSound : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{702C2E21-E040-42B4-A093-29C415F48BB4}"_guid;
    virtual HRESULT InitSound() = 0;
    virtual HRESULT SetSoundDelay(std::int32_t frames) = 0;
    virtual HRESULT SetSoundMute(std::int32_t mute) = 0;

protected:
    ~IQVTitleRegionSound() = default;
};

// Per-language sound queues of a region, in bytes of stereo 32-bit float
// samples at the sound target's rate.
struct IQVTitleRegionSoundLng : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{3D5FB79A-3CBF-4FE6-9846-B1452BB517C8}"_guid;
    virtual HRESULT GetLanguageCount(std::int32_t* count) = 0;
    virtual HRESULT SetupLanguage(std::int32_t index, std::uint32_t queueFrames) = 0;
    virtual HRESULT ResetLanguage(std::int32_t index, std::int32_t reserved) = 0;
    virtual HRESULT GetFreeSpace(std::int32_t index, std::uint32_t* bytes) = 0;
    // S_OK taken (copied; *queued is the queue's fill afterwards), S_FALSE
    // full (never blocks).
    virtual HRESULT AddSound(std::int32_t index, std::uint32_t bytes, const void* data, std::uint32_t* queued,
                             std::int32_t reserved) = 0;

protected:
    ~IQVTitleRegionSoundLng() = default;
};

struct IQVTitleSoundTarget : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{059C220C-F083-4292-9A1F-86E279F3593B}"_guid;
    virtual HRESULT GetSoundTargetParams(CSoundTargetParams* params) = 0;

protected:
    ~IQVTitleSoundTarget() = default;
};

struct IQVTitleRegionName : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{AEE4D60E-57D8-44AD-AFDB-E92CA7160C15}"_guid;
    virtual HRESULT GetName(qv::QVBSTR* name) = 0;
    virtual HRESULT SetName(qv::QVBSTR name) = 0;

protected:
    ~IQVTitleRegionName() = default;
};

struct IQVTitleIOSettings : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{0F5AEB3B-4E0A-46C1-96F1-54BE1D161C70}"_guid;
    // Fills up to `capacity` names (new runtime strings the caller frees).
    virtual HRESULT GetInputNames(std::int32_t capacity, qv::QVBSTR* names, std::int32_t* count) = 0;
    virtual HRESULT GetInputOptions(qv::QVBSTR name, std::uint32_t* flags, std::int32_t* channel) = 0;

protected:
    ~IQVTitleIOSettings() = default;
};

} // namespace qvth
