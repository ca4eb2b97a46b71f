// The transport packet header parser.
#include "util/TPHead.h"

#include "util/BitScan.h"
#include "util/NetBits.h"
#include "util/TP.h"

#include <cstring>

namespace util {

// Decodes one packet's header and adaptation-field flags into this object, after wiping earlier
// results. Bits are taken in stream order, so the Scan and flag calls must keep their sequence. On
// false, the fields read so far stay set. The packet must supply TP::kSize readable bytes, as all
// are copied before the sync byte is checked.
bool TPHead::parse(const void* packet) {
    *this = TPHead{};

    BitScan buffer;
    buffer.Write(packet, TP::kSize);
    NetBits<BitScan> bits(buffer);
    bits.BeginRead();

    uint8_t sync = 0;
    bits.Scan(8, sync);
    if (sync != 0x47) return false;

    const auto flag = [&bits] {
        uint8_t bit = 0;
        bits.Scan(1, bit);
        return bit != 0;
    };
    transport_error_indicator = flag();
    payload_unit_start_indicator = flag();
    transport_priority = flag();
    bits.Scan(13, PID);
    bits.Scan(2, transport_scrambling_control);
    bits.Scan(2, adaptation_field_control);
    bits.Scan(4, continuity_counter);

    // Null packets are accepted before the adaptation control is judged, with the offset at the
    // packet's end to mean no payload.
    if (PID == 0x1FFF) {
        payload_offset = TP::kSize;
        return true;
    }
    switch (adaptation_field_control) {
        case 0: return false;
        case 1: payload_offset = 4; return true;
        default: break;
    }

    bits.Scan(8, adaptation_field_length);
    payload_offset = 5u + adaptation_field_length;
    // Control 2 means no payload, so the field must fill the packet: 5 + 183 = 188.
    if (adaptation_field_control == 2 && adaptation_field_length != 183) return false;
    if (adaptation_field_length > 183) return false;
    // With length 0 there is no flags byte; the next bits are already payload.
    if (adaptation_field_length == 0) return true;

    discontinuity_indicator = flag();
    random_access_indicator = flag();
    elementary_stream_priority_indicator = flag();
    PCR_flag = flag();
    OPCR_flag = flag();
    splicing_point_flag = flag();
    transport_private_data_flag = flag();
    adaptation_field_extension_flag = flag();

    if (!PCR_flag) return true;
    if (adaptation_field_length <= 5) return false;
    TP copy;
    std::memcpy(copy.data, buffer.data(), TP::kSize);
    copy.get_PCR(pcr);
    return true;
}

}  // namespace util
