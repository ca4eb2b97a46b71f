// The 27 MHz program clock and the 90 kHz time stamps of transport streams.
#pragma once

#include <chrono>
#include <cstdint>
#include <ratio>

namespace util {

// A program clock reference: signed ticks at 27 MHz. On the wire it is a
// 33-bit base at 90 kHz and a 9-bit extension, so it wraps at 2^33 x 300.
using PCR = std::chrono::duration<int64_t, std::ratio<1, 27'000'000>>;
// A presentation or decoding time stamp: signed ticks at 90 kHz; wraps at 2^33.
using PTS = std::chrono::duration<int64_t, std::ratio<1, 90'000>>;

inline constexpr int64_t kPcrWrap = (int64_t{1} << 33) * 300;  // 0x25800000000
inline constexpr int64_t kPtsWrap = int64_t{1} << 33;

// The value brought into [0, kPcrWrap).
PCR pcr_norm(PCR pcr);
// b - a folded into [-kPcrWrap / 2, kPcrWrap / 2): the short way round the clock.
PCR pcr_diff(PCR a, PCR b);
// b - a folded into [-2^32, 2^32) for 90 kHz values.
PTS ts_diff(PTS a, PTS b);

}  // namespace util
