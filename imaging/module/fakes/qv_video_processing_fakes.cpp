// Recording fakes of the deinterlacing filter and the alpha combining.
#include <new>

#include "qv_fake_call.h"
#include "qv_services/qv_video_processing.h"

using namespace QuovantSoftware;
using qvfakes::AnswerStatus;
using qvfakes::Call;
using qvfakes::FakeServices;
using qvfakes::MakeCall;

namespace {

class FakeDeinterlacer final : public IBasicInterface, public IVideoDeinterlacer {
public:
    FakeDeinterlacer() { FakeServices::Get().ObjectCreated(); }
    virtual ~FakeDeinterlacer() { FakeServices::Get().ObjectDestroyed(); }

    eQvStatus QueryInterface(const qvGuid& guid, void** ppInterface) override
    {
        if (!ppInterface)
            return QV_ERROR_NULL_POINTER;
        *ppInterface = nullptr;
        if (!(guid == IVideoDeinterlacer_GUID))
            return QV_ERROR_NOT_IMPLEMENTED;
        const eQvStatus status = AnswerStatus(MakeCall("qvCreateVideoDeinterlacerYADIF.QueryInterface", {}));
        if (status != QV_STATUS_OK)
            return status;
        *ppInterface = static_cast<IVideoDeinterlacer*>(this);
        return QV_STATUS_OK;
    }

    void Destroy() override
    {
        AnswerStatus(MakeCall("qvCreateVideoDeinterlacerYADIF.Destroy", {}));
        delete this;
    }

    eQvStatus Initialize(const VIDEO_DEINTERLACER_PARAMETERS* p) override
    {
        Call call = MakeCall("qvCreateVideoDeinterlacerYADIF.Initialize", {});
        if (p)
            call.deinterlacerParameters = *p;
        return AnswerStatus(std::move(call));
    }

    eQvStatus SetSourceFrame(const IMAGE& source, ePictureStructure s) override
    {
        return AnswerStatus(MakeCall("qvCreateVideoDeinterlacerYADIF.SetSourceFrame", {&source}, {s}));
    }

    eQvStatus SetSourceFields(const IMAGE& first, const IMAGE& second, ePictureStructure s) override
    {
        return AnswerStatus(MakeCall("qvCreateVideoDeinterlacerYADIF.SetSourceFields", {&first, &second}, {s}));
    }

    eQvStatus GetFrame(IMAGE& destination, eFieldPosition parity) override
    {
        return AnswerStatus(MakeCall("qvCreateVideoDeinterlacerYADIF.GetFrame", {&destination}, {parity}));
    }

    eQvStatus GetFrame(IMAGE& destination, eFieldPosition parity, const qvRegion& roi) const override
    {
        return AnswerStatus(MakeCall("qvCreateVideoDeinterlacerYADIF.GetFrame", {&destination},
                                     {parity, roi.x, roi.y, roi.width, roi.height}));
    }
};

}  // namespace

IBasicInterface* qvCreateVideoDeinterlacerYADIF()
{
    if (AnswerStatus(MakeCall("qvCreateVideoDeinterlacerYADIF", {})) != QV_STATUS_OK)
        return nullptr;
    return new (std::nothrow) FakeDeinterlacer();
}

eQvStatus qvCombineImagesAlpha(const IMAGE* d, const IMAGE* f, const IMAGE* b, uint32_t alpha)
{
    return AnswerStatus(MakeCall("qvCombineImagesAlpha", {d, f, b}, {alpha}));
}
