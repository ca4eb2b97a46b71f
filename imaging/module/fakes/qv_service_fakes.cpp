// The recorder behind every fake service.
#include "qv_service_fakes.h"

#include <utility>

namespace qvfakes {

FakeServices& FakeServices::Get()
{
    static FakeServices instance;
    return instance;
}

void FakeServices::Reset()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_calls.clear();
    m_statuses.clear();
    m_actions.clear();
}

void FakeServices::SetStatus(const std::string& service, int32_t status)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& entry : m_statuses)
        if (entry.first == service) {
            entry.second = status;
            return;
        }
    m_statuses.emplace_back(service, status);
}

void FakeServices::SetAction(const std::string& service, Action action)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& entry : m_actions)
        if (entry.first == service) {
            entry.second = std::move(action);
            return;
        }
    m_actions.emplace_back(service, std::move(action));
}

bool FakeServices::HasAction(const std::string& service) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (const auto& entry : m_actions)
        if (entry.first == service)
            return true;
    return false;
}

std::vector<Call> FakeServices::Calls() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_calls;
}

std::vector<Call> FakeServices::Calls(const std::string& service) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<Call> found;
    for (const Call& call : m_calls)
        if (call.service == service)
            found.push_back(call);
    return found;
}

size_t FakeServices::Count(const std::string& service) const
{
    return Calls(service).size();
}

Call FakeServices::Last(const std::string& service) const
{
    std::vector<Call> found = Calls(service);
    return found.empty() ? Call{} : found.back();
}

int FakeServices::LiveObjects() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_liveObjects;
}

void FakeServices::ObjectCreated()
{
    std::lock_guard<std::mutex> hold(m_lock);
    ++m_liveObjects;
}

void FakeServices::ObjectDestroyed()
{
    std::lock_guard<std::mutex> hold(m_lock);
    --m_liveObjects;
}

int32_t FakeServices::Answer(Call call)
{
    Action action;
    int32_t status = 0;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (const auto& entry : m_actions)
            if (entry.first == call.service)
                action = entry.second;
        for (const auto& entry : m_statuses)
            if (entry.first == call.service)
                status = entry.second;
    }
    // The action runs unlocked: it may call other fakes or query the recorder.
    if (action)
        status = action(call);
    call.liveImages.clear();
    call.liveDestination = nullptr;
    call.liveSource = nullptr;
    std::lock_guard<std::mutex> hold(m_lock);
    m_calls.push_back(std::move(call));
    return status;
}

SampleRecord Record(QuovantSoftware::IMediaSample* sample)
{
    SampleRecord record;
    if (!sample)
        return record;
    record.present = true;
    record.buffer = sample->GetBufferPointer();
    record.bufferSize = sample->GetBufferSize();
    record.data = sample->GetDataPointer();
    record.dataSize = sample->GetDataSize();
    record.time = sample->GetTime();
    void* video = nullptr;
    if (sample->QueryInterface(QuovantSoftware::IVideoSample_GUID, &video) == QV_STATUS_OK && video) {
        auto* v = static_cast<QuovantSoftware::IVideoSample*>(video);
        record.video = true;
        record.image = v->GetImage();
        record.picStructure = v->GetPictureStructure();
        record.aspectRatio = v->GetAspectRatio();
    }
    return record;
}

}  // namespace qvfakes
