// The parsed header of a received transport packet.
#pragma once

#include "util/TPClock.h"

#include <cstdint>

namespace util {

// All members are zero until parse fills them; every parse starts afresh.
struct TPHead {
    bool transport_error_indicator = false;
    bool payload_unit_start_indicator = false;
    bool transport_priority = false;
    uint16_t PID = 0;
    uint8_t transport_scrambling_control = 0;
    uint8_t adaptation_field_control = 0;
    uint8_t continuity_counter = 0;
    uint8_t adaptation_field_length = 0;
    bool discontinuity_indicator = false;
    bool random_access_indicator = false;
    bool elementary_stream_priority_indicator = false;
    bool PCR_flag = false;
    bool OPCR_flag = false;
    bool splicing_point_flag = false;
    bool transport_private_data_flag = false;
    bool adaptation_field_extension_flag = false;
    // Index of the first payload byte; 188 when there is none.
    uint32_t payload_offset = 0;
    PCR pcr{0};

    // Parses the 188 bytes at packet. False for a header that cannot be
    // used: no 0x47 sync, adaptation_field_control 0, an adaptation-only
    // field whose length is not 183, a length above 183, or a PCR_flag with
    // no room for the PCR. A null packet (PID 0x1FFF) is read no further and
    // has no payload. transport_error_indicator is recorded, not acted on.
    bool parse(const void* packet);
};

}  // namespace util
