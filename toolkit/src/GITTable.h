// The process-wide state behind CGITWrapper.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include "CGITWrapper.h"

// Never destroyed: objects still registered at exit are left to the
// process's end rather than released after the section server and the
// pinned-memory registry have gone.
class CGITWrapper::CGITWrapperOsContext {
public:
    static constexpr std::uint32_t kFirstCookie = 100001;

    static std::map<std::uint32_t, qv::IQVUnknown*>& Table();
    static std::recursive_mutex& Mutex();
    // The next cookie to try; under Mutex().
    static std::uint32_t& NextID();
};
