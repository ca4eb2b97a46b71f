// Recording fakes of the services the module's component classes call, for
// the components' tests. Every call is recorded with copies of the records
// it was given and answers a scripted status (0 unless scripted). Linked in
// place of the subsystems and codec libraries; meant for the module's tests
// only.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "qv_basic/IMediaSample.h"
#include "qv_basic/IVideoSample.h"
#include "qv_basic/qv_image_types.h"
#include "qv_basic/qv_stream_types.h"
#include "qv_services/qv_video_processing.h"

namespace qvfakes {

// A sample as a fake codec saw it when called.
struct SampleRecord {
    bool present = false;
    uint8_t* buffer = nullptr;
    size_t bufferSize = 0;
    uint8_t* data = nullptr;
    size_t dataSize = 0;
    qvTimePeriod time = {0.0, 0.0};
    bool video = false;  // the fields below are valid
    IMAGE image = {};
    ePictureStructure picStructure = QV_PIC_PROGRESSIVE;
    qvAspectRatio aspectRatio = {0, 0};
};

// One call of a fake. Services are named by their function ("qvConvertImage",
// "qvCreateDVDecoder"); the operations of a fake object by its creator and
// the operation ("qvCreateDVDecoder.Decode", "qvCreateImageConverter.ConvertImage",
// "qvCreateVideoDeinterlacerYADIF.GetFrame", "<creator>.Destroy").
struct Call {
    std::string service;
    // The image arguments in order, as passed and as they were at the call
    // (all zero for a null pointer).
    std::vector<const IMAGE*> imagePointers;
    std::vector<IMAGE> images;
    // The scalar arguments in order (alphas, structures, field positions,
    // qualities, a conversion function's address).
    std::vector<int64_t> values;
    std::optional<QV_VIDEO_STREAM_INFO> stream;
    std::optional<QuovantSoftware::VIDEO_ENCODER_PARAMETERS> encoderParameters;
    std::optional<QuovantSoftware::VIDEO_DECODER_PARAMETERS> decoderParameters;
    std::optional<QuovantSoftware::VIDEO_DEINTERLACER_PARAMETERS> deinterlacerParameters;
    SampleRecord destination;
    SampleRecord source;

    // The live arguments, valid only while an action runs: an action may
    // write the destination's pixels, grow its data, and so on.
    std::vector<IMAGE*> liveImages;
    QuovantSoftware::IMediaSample* liveDestination = nullptr;
    QuovantSoftware::IMediaSample* liveSource = nullptr;
};

// Runs in place of the scripted status; its result is the call's result.
using Action = std::function<int32_t(Call&)>;

class FakeServices {
public:
    static FakeServices& Get();

    // Forgets calls, statuses and actions. Fake objects still alive keep
    // working and record into the fresh state.
    void Reset();

    // The status a service answers from now on. For a creator, non-zero
    // means it returns null; for "<creator>.QueryInterface", non-zero means
    // the object refuses its codec or filter interface with that status.
    void SetStatus(const std::string& service, int32_t status);
    void SetAction(const std::string& service, Action action);
    bool HasAction(const std::string& service) const;

    std::vector<Call> Calls() const;
    std::vector<Call> Calls(const std::string& service) const;
    size_t Count(const std::string& service) const;
    // The last call of the service; a call with an empty name when none.
    Call Last(const std::string& service) const;

    // Fake objects created and not yet destroyed.
    int LiveObjects() const;

    // For the fakes: records the call, then runs its action or answers its status.
    int32_t Answer(Call call);
    void ObjectCreated();
    void ObjectDestroyed();

private:
    FakeServices() = default;

    mutable std::mutex m_lock;
    std::vector<Call> m_calls;
    std::vector<std::pair<std::string, int32_t>> m_statuses;
    std::vector<std::pair<std::string, Action>> m_actions;
    int m_liveObjects = 0;
};

// Fills a record of a sample (video samples with their image).
SampleRecord Record(QuovantSoftware::IMediaSample* sample);

}  // namespace qvfakes
