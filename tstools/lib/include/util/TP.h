// One 188-byte transport packet and the operations that set its special forms.
#pragma once

#include "util/TPClock.h"

#include <cstddef>
#include <cstdint>

namespace util {

// The packet as plain bytes and nothing else, handled in place. Byte 3 holds
// adaptation_field_control in its bits 0x30: 0x10 payload, 0x20 adaptation
// field. Operations that add an adaptation field write it over the bytes
// after the header without moving anything, so they belong before the
// payload is put (TPBuild::Inject is the form that moves a payload).
struct TP {
    static constexpr size_t kSize = 188;

    unsigned char data[kSize];

    // A null packet: PID 0x1FFF, no flags, payload only, counter 0, stuffing
    // 0xFF after the header. The sync byte is not touched.
    void set_NULL();
    // Adaptation field only (length 183, no flags, 0xFF after the flags); the
    // scrambling bits and the counter stay.
    void set_no_data();
    // Sets discontinuity_indicator, adding a one-byte adaptation field when
    // there is none. An adaptation field of length 0 has no room for the
    // flags: Panic "Fatal error!".
    void set_discont();
    // Writes the PCR (wrapped into the clock's range), adding an adaptation
    // field or raising its length to 7 as needed, and sets PCR_flag.
    void set_PCR(const PCR& pcr);
    // Reads bytes 6-11 as a PCR whatever PCR_flag says; the caller checks it.
    void get_PCR(PCR& out) const;
};

static_assert(sizeof(TP) == TP::kSize);

}  // namespace util
