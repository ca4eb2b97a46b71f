// Region calls, checked and handed to the engine model.
#include "CTitleRegion.h"

#include "Strings.h"

namespace kxsim {

// Made only by its engine, so it needs no class identifier of its own.
const qv::CLINFO CLINFO_TitleRegion = {qv::CLSID{}, "KXExtSim", "TitleRegion"};

// Has to run before a query or region call, since those use m_model. The id is the key under which
// the model stores this region, and it stays the same when SetName changes the label.
void CTitleRegion::Init(qv::IQVUnknown* engine, std::shared_ptr<TitleEngineModel> model, int id)
{
    m_engine = engine;
    m_model = std::move(model);
    m_id = id;
}

// The id is given back first, while the model is still at hand; a null model means Init never ran.
void CTitleRegion::FinalRelease()
{
    if (m_model)
        m_model->ReleaseRegion(m_id);
    m_model.reset();
    // The engine goes last because this may be its final reference, in which case its own
    // FinalRelease runs and joins the clock thread.
    m_engine.Release();
}

HRESULT CTitleRegion::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    // Regions have their own set of withheld interfaces, separate from the engine's. A withheld
    // one falls through to the QVUnknown base like an unknown identifier.
    const auto& missing = m_model->Config().regionMissing;
    auto offered = [&](const char* name) { return missing.count(name) == 0; };
    if (iid == qvth::IQVTitleRegionEx2::__uuid && offered("IQVTitleRegionEx2"))
        return ReturnInterface(static_cast<qvth::IQVTitleRegionEx2*>(this), out);
    if (iid == qvth::IQVTitleRegionSound::__uuid && offered("IQVTitleRegionSound"))
        return ReturnInterface(static_cast<qvth::IQVTitleRegionSound*>(this), out);
    if (iid == qvth::IQVTitleRegionSoundLng::__uuid && offered("IQVTitleRegionSoundLng"))
        return ReturnInterface(static_cast<qvth::IQVTitleRegionSoundLng*>(this), out);
    if (iid == qvth::IQVTitleRegionName::__uuid && offered("IQVTitleRegionName"))
        return ReturnInterface(static_cast<qvth::IQVTitleRegionName*>(this), out);
    return QVUnknown::NonDelegatingQueryInterface(iid, out);
}

// Both pointers are required whatever the mask says, because the model receives them as a value
// and a reference.
HRESULT CTitleRegion::SetParameters(std::uint32_t mask, std::int32_t* value, const qvth::CRegionInfo* info)
{
    if (value == nullptr || info == nullptr)
        return E_POINTER;
    return m_model->SetParameters(m_id, mask, *value, *info);
}

HRESULT CTitleRegion::SetActive(std::int32_t on, std::int32_t atFrame, std::int64_t frame)
{
    return m_model->SetActive(m_id, on, atFrame, frame);
}

HRESULT CTitleRegion::GetRegionInfo(qvth::CRegionInfo* info)
{
    if (info == nullptr)
        return E_POINTER;
    return m_model->GetRegionInfo(m_id, info);
}

HRESULT CTitleRegion::CanTakeShot(qvth::CTitleShotDataType layout, std::int32_t* canTake)
{
    if (canTake == nullptr)
        return E_POINTER;
    return m_model->CanTakeShot(m_id, layout, canTake);
}

// Only the pointers are checked here; layout, size, stride and the reserved argument are judged by
// the model, which can also answer S_FALSE when the queue is full.
HRESULT CTitleRegion::AddShot(qvth::CTitleShotDataType layout, const void* data, std::uint32_t bytes,
                              std::int32_t stride, const qvth::CTitleShotInfoEx* info, std::int32_t reserved)
{
    if (data == nullptr || info == nullptr)
        return E_POINTER;
    return m_model->AddShot(m_id, layout, data, bytes, stride, *info, reserved);
}

HRESULT CTitleRegion::ClearShots() { return m_model->ClearShots(m_id); }

HRESULT CTitleRegion::HoldOutput(std::int32_t hold, std::int32_t reserved)
{
    return m_model->HoldOutput(m_id, hold, reserved);
}

// The three set-up calls share one model entry that journals the call name and value. InitSound
// has no argument, so it passes 0.
HRESULT CTitleRegion::InitSound() { return m_model->SoundCall(m_id, "InitSound", 0); }
HRESULT CTitleRegion::SetSoundDelay(std::int32_t frames) { return m_model->SoundCall(m_id, "SetSoundDelay", frames); }
HRESULT CTitleRegion::SetSoundMute(std::int32_t mute) { return m_model->SoundCall(m_id, "SetSoundMute", mute); }

HRESULT CTitleRegion::GetLanguageCount(std::int32_t* count)
{
    if (count == nullptr)
        return E_POINTER;
    return m_model->GetLanguageCount(m_id, count);
}

HRESULT CTitleRegion::SetupLanguage(std::int32_t index, std::uint32_t queueFrames)
{
    return m_model->SetupLanguage(m_id, index, queueFrames);
}

HRESULT CTitleRegion::ResetLanguage(std::int32_t index, std::int32_t reserved)
{
    return m_model->ResetLanguage(m_id, index, reserved);
}

HRESULT CTitleRegion::GetFreeSpace(std::int32_t index, std::uint32_t* bytes)
{
    if (bytes == nullptr)
        return E_POINTER;
    return m_model->GetFreeSpace(m_id, index, bytes);
}

// No pointer check at this level: the model accepts null data when `bytes` is 0 and skips a null
// `queued`.
HRESULT CTitleRegion::AddSound(std::int32_t index, std::uint32_t bytes, const void* data, std::uint32_t* queued,
                               std::int32_t reserved)
{
    return m_model->AddSound(m_id, index, bytes, data, queued, reserved);
}

HRESULT CTitleRegion::GetName(qv::QVBSTR* name)
{
    if (name == nullptr)
        return E_POINTER;
    std::string text;
    // On failure the caller gets a null string along with the status, so *name is written on both
    // paths. On success it is a new string holding the region's label.
    HRESULT hr = m_model->GetName(m_id, &text);
    *name = SUCCEEDED(hr) ? qvsim::MakeString(text) : nullptr;
    return hr;
}

// A string that cannot be read is journalled as a violation before E_INVALIDARG, as the engine
// does for its own name arguments. A readable one changes the label, not the name that engine
// calls use for lookup.
HRESULT CTitleRegion::SetName(qv::QVBSTR name)
{
    std::string text;
    if (!qvsim::ReadString(name, &text)) {
        m_model->Violation("untagged runtime string", {{"call", "SetName"}});
        return E_INVALIDARG;
    }
    return m_model->SetName(m_id, text);
}

} // namespace kxsim
