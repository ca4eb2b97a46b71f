// Clock arithmetic across the wrap of the 33-bit counters.
#include "util/TPClock.h"

namespace util {

namespace {
// b - a without signed overflow for any pair of inputs.
int64_t Minus(int64_t b, int64_t a) {
    return static_cast<int64_t>(static_cast<uint64_t>(b) - static_cast<uint64_t>(a));
}
}  // namespace

PCR pcr_norm(PCR pcr) {
    int64_t v = pcr.count() % kPcrWrap;
    if (v < 0) v += kPcrWrap;
    return PCR(v);
}

PCR pcr_diff(PCR a, PCR b) {
    int64_t d = Minus(b.count(), a.count());
    if (d < -kPcrWrap / 2)
        d += kPcrWrap;
    else if (d >= kPcrWrap / 2)
        d -= kPcrWrap;
    return PCR(d);
}

PTS ts_diff(PTS a, PTS b) {
    int64_t d = Minus(b.count(), a.count());
    if (d < -(kPtsWrap / 2))
        d += kPtsWrap;
    else if (d > kPtsWrap / 2 - 1)
        d -= kPtsWrap;
    return PTS(d);
}

}  // namespace util
