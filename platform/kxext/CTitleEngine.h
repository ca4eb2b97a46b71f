// A simulated title engine: the title target object the board manager
// hands out, serving every engine interface over one TitleEngineModel.
#pragma once

#include <memory>

#include "EngineConfig.h"
#include "LiveObjects.h"
#include "TitleEngineModel.h"
#include "qv/CLINFO.h"
#include "qv/QVComObject.h"
#include "qvth/QVTitle.h"

namespace kxsim {

extern const qv::CLINFO CLINFO_TitleEngine;
inline constexpr char kTitleEngineClass[] = "TitleEngine";

class CTitleEngine : public qv::QVComObjectRoot<CTitleEngine, &CLINFO_TitleEngine>,
                     public qvth::IQVTitleTarget,
                     public qvth::IQVTitleSurfaceBackground,
                     public qvth::IQVTitleNamedRegions6,
                     public qvth::IQVTitleNamedRegions2,
                     public qvth::IQVTitleTargetTimesEx,
                     public qvth::IQVTitleSoundTarget,
                     public qvth::IQVTitleIOSettings,
                     private qvsim::Counted<kTitleEngineClass> {
public:
    // The second creation step; starts the engine's clock, which stops when
    // the last reference to the engine goes.
    void Init(EngineConfig config, std::shared_ptr<qvsim::Journal> journal);
    void FinalRelease();

    // For tests in the same process.
    TitleEngineModel& Model() { return *m_model; }

    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    HRESULT GetTargetParams(qvth::CTargetParams* params) override;

    HRESULT GetHardFrameParams(std::int32_t* width, std::int32_t* height, std::int32_t* aspectX, std::int32_t* aspectY,
                               qvth::CTitleShotDataType* layout) override;
    HRESULT CreateTitleBackgroundRegion(qv::QVBSTR name, std::int32_t z, std::int32_t reserved,
                                        std::uint32_t queueFrames, qv::IQVUnknown** region) override;

    HRESULT GetRegionZ(qv::QVBSTR name, std::int32_t* z) override;
    HRESULT AlphaRamp(qv::QVBSTR name, std::int32_t alfa, std::int64_t fromFrame, std::int64_t toFrame) override;
    HRESULT VolumeRamp(qv::QVBSTR name, std::int64_t fromFrame, std::int64_t toFrame, double volume) override;
    HRESULT SetRegionAlfa(qv::QVBSTR name, std::int32_t alfa) override;
    HRESULT SetRegionVolume(qv::QVBSTR name, double volume) override;
    HRESULT SetRegionShowLastHalfShot(qv::QVBSTR name, std::int32_t on) override;

    HRESULT DeleteRegion(qv::QVBSTR name, std::int32_t how) override;

    HRESULT GetCounters(std::int64_t* renderFrame, std::int64_t* showFrame) override;

    HRESULT GetSoundTargetParams(qvth::CSoundTargetParams* params) override;

    HRESULT GetInputNames(std::int32_t capacity, qv::QVBSTR* names, std::int32_t* count) override;
    HRESULT GetInputOptions(qv::QVBSTR name, std::uint32_t* flags, std::int32_t* channel) override;

private:
    // The caller's name, or false with the violation journalled.
    bool Name(qv::QVBSTR name, const char* call, std::string* text);

    std::shared_ptr<TitleEngineModel> m_model;
};

} // namespace kxsim
