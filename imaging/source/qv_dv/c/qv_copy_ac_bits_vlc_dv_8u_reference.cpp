// Row 0 of qv_copy_ac_bits_vlc_dv_8u: as many of a donor's overflow bits
// as the recipient has room for, most significant first.
#include "qv_dv/qv_dv_encode_rows.h"

using namespace QuovantSoftware;

namespace {

// n (at most 16) of the donor's next bits.
inline uint32_t take(DV_STREAM_ENC_CONTEXT* d, uint32_t n)
{
    if (d->numReadyBits < n) {
        d->readyBits = (d->readyBits << 16) | (uint32_t{d->pbDestination[0]} << 8) | d->pbDestination[1];
        d->pbDestination += 2;
        d->numReadyBits = static_cast<uint8_t>(d->numReadyBits + 16);
    }
    d->numReadyBits = static_cast<uint8_t>(d->numReadyBits - n);
    d->numAvailableBits = static_cast<int16_t>(d->numAvailableBits - static_cast<int32_t>(n));
    return (d->readyBits >> d->numReadyBits) & ((1u << n) - 1);
}

} // namespace

eDVEncodeStatus qv_copy_ac_bits_vlc_dv_8u_reference(DV_STREAM_ENC_CONTEXT* r, DV_STREAM_ENC_CONTEXT* d)
{
    const int32_t room = r->numAvailableBits, bits = d->numAvailableBits;
    uint32_t k = static_cast<uint32_t>(room < bits ? room : bits);
    for (; k >= 16; k -= 16)
        PutBits(r, take(d, 16), 16);
    if (k != 0)
        PutBits(r, take(d, k), k);
    if (r->numAvailableBits == 0)
        qvStoreReadyBits_DV(r);
    return bits < room ? DV_ENCODE_STREAM_NOT_FULL : bits > room ? DV_ENCODE_STREAM_FULL : DV_ENCODE_STREAM_FULL_STREAM_EMPTY;
}
