// Building the record of one fake call.
#pragma once

#include <initializer_list>

#include "qv_service_fakes.h"

namespace qvfakes {

inline Call MakeCall(const char* service, std::initializer_list<const IMAGE*> images,
                     std::initializer_list<int64_t> values = {})
{
    Call call;
    call.service = service;
    for (const IMAGE* image : images) {
        call.imagePointers.push_back(image);
        call.images.push_back(image ? *image : IMAGE{});
        call.liveImages.push_back(const_cast<IMAGE*>(image));
    }
    call.values.assign(values.begin(), values.end());
    return call;
}

inline eQvStatus AnswerStatus(Call call)
{
    return static_cast<eQvStatus>(FakeServices::Get().Answer(std::move(call)));
}

}  // namespace qvfakes
