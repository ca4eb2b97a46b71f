// --isa=plain|sse2|ssse3|sse41|sse42|avx|avx2|avx512bw (or --isa=0x<mask>)
// for the benchmarks that race libyuv: our rows of that processor level, as
// qvSetCpuType selects them, against libyuv's code paths of the same level
// (MaskCpuFlags, with AVX-512 and GFNI off below AVX-512BW), so that a
// machine with AVX-512 measures what an AVX2 machine gets. A module's own
// copy of the library follows by FollowCpuType (QVModuleCpuType.h).
#pragma once

#include <libyuv/cpu_id.h>

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "QVModuleCpuType.h"
#include "qv_cpu_features/qv_cpu_type.h"

namespace qvcvitest {

// The libyuv flags of the levels above our mask's.
inline int libyuv_flags_above(uint32_t mask)
{
    auto has = [mask](uint32_t level) { return (mask & level) == level; };
    int off = 0;
    if (!has(eCpu_avx512bw))
        off |= libyuv::kCpuHasAVX512BW | libyuv::kCpuHasAVX512VL | libyuv::kCpuHasAVX512VNNI |
               libyuv::kCpuHasAVX512VBMI | libyuv::kCpuHasAVX512VBMI2 | libyuv::kCpuHasAVX512VBITALG |
               libyuv::kCpuHasAVX512VPOPCNTDQ | libyuv::kCpuHasGFNI;
    if (!has(eCpu_avx2))
        off |= libyuv::kCpuHasAVX2 | libyuv::kCpuHasFMA3 | libyuv::kCpuHasF16C;
    if (!has(eCpu_avx))
        off |= libyuv::kCpuHasAVX;
    if (!has(eCpu_sse41))
        off |= libyuv::kCpuHasSSE41 | libyuv::kCpuHasSSE42;
    if (!has(eCpu_sse3s))
        off |= libyuv::kCpuHasSSSE3;
    if (!has(eCpu_sse2))
        off |= libyuv::kCpuHasSSE2;
    return off;
}

// Takes --isa=... out of argv and applies it before any family is called.
inline bool apply_isa(int& argc, char** argv)
{
    int kept = 1;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (!a.starts_with("--isa=")) {
            argv[kept++] = argv[i];
            continue;
        }
        const uint32_t detected = qvGetCpuType();
        if (!set_isa(a.substr(6))) {
            ok = false;
            continue;
        }
        const uint32_t mask = qvGetCpuType();
        const int peer = libyuv::MaskCpuFlags(~libyuv_flags_above(mask));
        std::printf("rows of processor mask 0x%X (detected 0x%X); libyuv flags 0x%X\n", mask, detected,
                    static_cast<unsigned>(peer));
    }
    argc = kept;
    argv[argc] = nullptr;
    return ok;
}

} // namespace qvcvitest
