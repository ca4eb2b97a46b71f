// Engine calls, checked and handed to the engine model.
#include "CTitleEngine.h"

#include "CTitleRegion.h"
#include "Strings.h"

namespace kxsim {

// Puts the engine's interfaces in front of a shared TitleEngineModel: calls check their pointers,
// turn runtime strings into std::string through Name and let the model decide the rest. Init
// builds the model and has to run before a query or call, because those dereference m_model.
// Regions created here hold a reference to the engine and share its model, so name-based calls on
// the engine and id-based calls on a region act on the same state. FinalRelease stops the clock
// before the engine lets go of the model.
const qv::CLINFO CLINFO_TitleEngine = {qv::CLSID{}, "KXExtSim", "TitleEngine"};

// Model and clock start here because the engine object is created before its configuration is
// handed over. With a manual clock StartClock returns without starting a thread.
void CTitleEngine::Init(EngineConfig config, std::shared_ptr<qvsim::Journal> journal)
{
    m_model = std::make_shared<TitleEngineModel>(std::move(config), std::move(journal));
    m_model->StartClock();
}

void CTitleEngine::FinalRelease()
{
    // The model is null when Init never ran. Stopping the clock explicitly joins its thread now,
    // even if another holder of the shared pointer keeps the model alive.
    if (m_model)
        m_model->StopClock();
    m_model.reset();
}

HRESULT CTitleEngine::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    // Interfaces named in the "missing" set are treated as not implemented: with
    // "IQVTitleSoundTarget" listed, that query skips its branch and ends in the QVUnknown
    // fallback. The names must match the strings below exactly.
    const auto& missing = m_model->Config().missing;
    auto offered = [&](const char* name) { return missing.count(name) == 0; };
    if (iid == qvth::IQVTitleTarget::__uuid && offered("IQVTitleTarget"))
        return ReturnInterface(static_cast<qvth::IQVTitleTarget*>(this), out);
    if (iid == qvth::IQVTitleSurfaceBackground::__uuid && offered("IQVTitleSurfaceBackground"))
        return ReturnInterface(static_cast<qvth::IQVTitleSurfaceBackground*>(this), out);
    if (iid == qvth::IQVTitleNamedRegions6::__uuid && offered("IQVTitleNamedRegions6"))
        return ReturnInterface(static_cast<qvth::IQVTitleNamedRegions6*>(this), out);
    if (iid == qvth::IQVTitleNamedRegions2::__uuid && offered("IQVTitleNamedRegions2"))
        return ReturnInterface(static_cast<qvth::IQVTitleNamedRegions2*>(this), out);
    if (iid == qvth::IQVTitleTargetTimesEx::__uuid && offered("IQVTitleTargetTimesEx"))
        return ReturnInterface(static_cast<qvth::IQVTitleTargetTimesEx*>(this), out);
    if (iid == qvth::IQVTitleSoundTarget::__uuid && offered("IQVTitleSoundTarget"))
        return ReturnInterface(static_cast<qvth::IQVTitleSoundTarget*>(this), out);
    if (iid == qvth::IQVTitleIOSettings::__uuid && offered("IQVTitleIOSettings"))
        return ReturnInterface(static_cast<qvth::IQVTitleIOSettings*>(this), out);
    return QVUnknown::NonDelegatingQueryInterface(iid, out);
}

// Callers turn false into E_INVALIDARG. The name of the call serves only to tell in the journal
// which entry point received the bad string.
bool CTitleEngine::Name(qv::QVBSTR name, const char* call, std::string* text)
{
    if (qvsim::ReadString(name, text))
        return true;
    m_model->Violation("untagged runtime string", {{"call", call}});
    return false;
}

HRESULT CTitleEngine::GetTargetParams(qvth::CTargetParams* params)
{
    if (params == nullptr)
        return E_POINTER;
    // A non-zero status from Fail ends the call before *params is written, and this holds for
    // success codes other than S_OK too.
    if (HRESULT hr = m_model->Fail("GetTargetParams"))
        return hr;
    const EngineConfig& c = m_model->Config();
    *params = qvth::CTargetParams{kFrameWidth, kFrameHeight, c.fps, 0.0, 0.0, 0};
    // The field shown second is shifted by half a frame.
    if (c.fieldOrder == FieldOrder::UpperFirst) {
        // Upper first gives a lower shift of 0.5 and m_UpperFirst 1. Lower first gives an upper
        // shift of 0.5 and leaves the flag 0, as progressive does, so a caller needs the shifts to
        // tell those two apart.
        params->m_LowerFieldTimerShift = 0.5;
        params->m_UpperFirst = 1;
    } else if (c.fieldOrder == FieldOrder::LowerFirst) {
        params->m_UpperFieldTimerShift = 0.5;
    }
    return S_OK;
}

// The answer is the same fixed 16:9 UYVY frame for every configuration; all five pointers are
// required and nothing is written on failure.
HRESULT CTitleEngine::GetHardFrameParams(std::int32_t* width, std::int32_t* height, std::int32_t* aspectX,
                                         std::int32_t* aspectY, qvth::CTitleShotDataType* layout)
{
    if (!width || !height || !aspectX || !aspectY || !layout)
        return E_POINTER;
    if (HRESULT hr = m_model->Fail("GetHardFrameParams"))
        return hr;
    *width = kFrameWidth;
    *height = kFrameHeight;
    *aspectX = 16;
    *aspectY = 9;
    *layout = qvth::TitleShotDataType_UYVY;
    return S_OK;
}

// Creation has two halves: the model reserves name, z and id first, then a CTitleRegion is made to
// represent that id. *region is null on the failures that follow the pointer check.
HRESULT CTitleEngine::CreateTitleBackgroundRegion(qv::QVBSTR name, std::int32_t z, std::int32_t reserved,
                                                  std::uint32_t queueFrames, qv::IQVUnknown** region)
{
    if (region == nullptr)
        return E_POINTER;
    *region = nullptr;
    std::string text;
    if (!Name(name, "CreateTitleBackgroundRegion", &text))
        return E_INVALIDARG;
    int id = 0;
    if (HRESULT hr = m_model->CreateRegion(text, z, reserved, queueFrames, &id))
        return hr;
    qv::QVComObject<CTitleRegion>* object = nullptr;
    HRESULT hr = qv::QVComObject<CTitleRegion>::CreateInstance(&object);
    if (FAILED(hr)) {
        // The model already holds the region, so it is taken out again; otherwise its name and z
        // would stay occupied with no object to free them.
        m_model->ReleaseRegion(id);
        return hr;
    }
    // Init must come before the query below, which reads the region's model to learn the missing
    // interfaces. The cast picks one interface base to stand for the engine's identity.
    object->Init(static_cast<qvth::IQVTitleTarget*>(this), m_model, id);
    hr = object->NonDelegatingQueryInterface(qv::IID_IQVUnknown, reinterpret_cast<void**>(region));
    if (FAILED(hr))
        delete object;
    return hr;
}

HRESULT CTitleEngine::GetRegionZ(qv::QVBSTR name, std::int32_t* z)
{
    if (z == nullptr)
        return E_POINTER;
    std::string text;
    if (!Name(name, "GetRegionZ", &text))
        return E_INVALIDARG;
    return m_model->GetRegionZ(text, z);
}

// Mind the argument order: the target value comes before the frames here, but after them in
// VolumeRamp.
HRESULT CTitleEngine::AlphaRamp(qv::QVBSTR name, std::int32_t alfa, std::int64_t fromFrame, std::int64_t toFrame)
{
    std::string text;
    if (!Name(name, "AlphaRamp", &text))
        return E_INVALIDARG;
    return m_model->AlphaRamp(text, alfa, fromFrame, toFrame);
}

HRESULT CTitleEngine::VolumeRamp(qv::QVBSTR name, std::int64_t fromFrame, std::int64_t toFrame, double volume)
{
    std::string text;
    if (!Name(name, "VolumeRamp", &text))
        return E_INVALIDARG;
    return m_model->VolumeRamp(text, fromFrame, toFrame, volume);
}

HRESULT CTitleEngine::SetRegionAlfa(qv::QVBSTR name, std::int32_t alfa)
{
    std::string text;
    if (!Name(name, "SetRegionAlfa", &text))
        return E_INVALIDARG;
    return m_model->SetAlfa(text, alfa);
}

HRESULT CTitleEngine::SetRegionVolume(qv::QVBSTR name, double volume)
{
    std::string text;
    if (!Name(name, "SetRegionVolume", &text))
        return E_INVALIDARG;
    return m_model->SetVolume(text, volume);
}

HRESULT CTitleEngine::SetRegionShowLastHalfShot(qv::QVBSTR name, std::int32_t on)
{
    std::string text;
    if (!Name(name, "SetRegionShowLastHalfShot", &text))
        return E_INVALIDARG;
    return m_model->SetShowLastHalfShot(text, on);
}

HRESULT CTitleEngine::DeleteRegion(qv::QVBSTR name, std::int32_t how)
{
    std::string text;
    if (!Name(name, "DeleteRegion", &text))
        return E_INVALIDARG;
    return m_model->DeleteRegion(text, how);
}

HRESULT CTitleEngine::GetCounters(std::int64_t* renderFrame, std::int64_t* showFrame)
{
    if (renderFrame == nullptr || showFrame == nullptr)
        return E_POINTER;
    if (HRESULT hr = m_model->Fail("GetCounters"))
        return hr;
    *renderFrame = m_model->RenderFrame();
    *showFrame = m_model->ShowFrame();
    return S_OK;
}

// The frame rate reported here is soundFps, which the set-up can make differ from the fps that
// GetTargetParams reports.
HRESULT CTitleEngine::GetSoundTargetParams(qvth::CSoundTargetParams* params)
{
    if (params == nullptr)
        return E_POINTER;
    if (HRESULT hr = m_model->Fail("GetSoundTargetParams"))
        return hr;
    *params = qvth::CSoundTargetParams{1, kSoundRate, 4, 2, 1, m_model->Config().soundFps};
    return S_OK;
}

// Fills at most `capacity` entries and reports how many were written, not how many exist: three
// inputs with capacity 2 give two names, a count of 2 and S_OK. A capacity of 0 permits a null
// `names`.
HRESULT CTitleEngine::GetInputNames(std::int32_t capacity, qv::QVBSTR* names, std::int32_t* count)
{
    if (count == nullptr || (capacity > 0 && names == nullptr))
        return E_POINTER;
    if (capacity < 0)
        return E_INVALIDARG;
    *count = 0;
    if (HRESULT hr = m_model->Fail("GetInputNames"))
        return hr;
    // The list comes from the configuration, so inputs without a z, which have no region in the
    // model, are named as well.
    const auto& inputs = m_model->Config().inputs;
    int n = 0;
    for (const auto& in : inputs) {
        if (n == capacity)
            break;
        names[n++] = qvsim::MakeString(in.name);
    }
    *count = n;
    return S_OK;
}

// Names are compared exactly and the first match wins. An unknown name gives E_INVALIDARG and
// leaves both outputs untouched.
HRESULT CTitleEngine::GetInputOptions(qv::QVBSTR name, std::uint32_t* flags, std::int32_t* channel)
{
    if (flags == nullptr || channel == nullptr)
        return E_POINTER;
    std::string text;
    if (!Name(name, "GetInputOptions", &text))
        return E_INVALIDARG;
    if (HRESULT hr = m_model->Fail("GetInputOptions"))
        return hr;
    for (const auto& in : m_model->Config().inputs) {
        if (in.name != text)
            continue;
        *flags = in.flags;
        *channel = in.channel;
        return S_OK;
    }
    return E_INVALIDARG;
}

} // namespace kxsim
