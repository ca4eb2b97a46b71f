// One region of a simulated title engine, as the component that callers hold.
#pragma once

#include <memory>

#include "LiveObjects.h"
#include "TitleEngineModel.h"
#include "qv/CLINFO.h"
#include "qv/QVComObject.h"
#include "qv/QVSmartPtr.h"
#include "qvth/QVTitle.h"

namespace kxsim {

// Gives callers an object for one region whose state lives in the shared TitleEngineModel; the
// object itself holds just an id, the model and a reference to the engine. Region calls pass that
// id to the model, which looks the region up under its own lock. Init follows creation and
// precedes other calls, and FinalRelease gives the region back before it lets go of the engine.
extern const qv::CLINFO CLINFO_TitleRegion;
inline constexpr char kTitleRegionClass[] = "TitleRegion";

class CTitleRegion : public qv::QVComObjectRoot<CTitleRegion, &CLINFO_TitleRegion>,
                     public qvth::IQVTitleRegionEx2,
                     public qvth::IQVTitleRegionSound,
                     public qvth::IQVTitleRegionSoundLng,
                     public qvth::IQVTitleRegionName,
                     private qvsim::Counted<kTitleRegionClass> {
public:
    // The second creation step: `engine` is held for the region's life, so
    // the engine and its clock outlive every region handed out.
    void Init(qv::IQVUnknown* engine, std::shared_ptr<TitleEngineModel> model, int id);
    void FinalRelease();

    // Can refuse interfaces that the class does implement, as the engine's set-up directs.
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    HRESULT SetParameters(std::uint32_t mask, std::int32_t* value, const qvth::CRegionInfo* info) override;
    HRESULT SetActive(std::int32_t on, std::int32_t atFrame, std::int64_t frame) override;
    HRESULT GetRegionInfo(qvth::CRegionInfo* info) override;
    HRESULT CanTakeShot(qvth::CTitleShotDataType layout, std::int32_t* canTake) override;
    HRESULT AddShot(qvth::CTitleShotDataType layout, const void* data, std::uint32_t bytes, std::int32_t stride,
                    const qvth::CTitleShotInfoEx* info, std::int32_t reserved) override;
    HRESULT ClearShots() override;
    HRESULT HoldOutput(std::int32_t hold, std::int32_t reserved) override;

    HRESULT InitSound() override;
    HRESULT SetSoundDelay(std::int32_t frames) override;
    HRESULT SetSoundMute(std::int32_t mute) override;

    HRESULT GetLanguageCount(std::int32_t* count) override;
    HRESULT SetupLanguage(std::int32_t index, std::uint32_t queueFrames) override;
    HRESULT ResetLanguage(std::int32_t index, std::int32_t reserved) override;
    HRESULT GetFreeSpace(std::int32_t index, std::uint32_t* bytes) override;
    HRESULT AddSound(std::int32_t index, std::uint32_t bytes, const void* data, std::uint32_t* queued,
                     std::int32_t reserved) override;

    HRESULT GetName(qv::QVBSTR* name) override;
    HRESULT SetName(qv::QVBSTR name) override;

private:
    // Declared as the plain base interface because the region needs the engine's lifetime, not its
    // calls.
    qv::QVSmartPtr<qv::IQVUnknown> m_engine;
    // Shared with the engine; it is set by Init and cleared by FinalRelease.
    std::shared_ptr<TitleEngineModel> m_model;
    // Key into the model's region table; 0 is just the value before Init.
    int m_id = 0;
};

} // namespace kxsim
