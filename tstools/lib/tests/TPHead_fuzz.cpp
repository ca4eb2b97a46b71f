// Fuzz target: any 188 bytes through the header parser, and any sequence of
// builder operations on any packet, never touching a byte outside it.
#include "util/Panic.h"
#include "util/TPBuild.h"
#include "util/TPClock.h"
#include "util/TPHead.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckHeader(const unsigned char* packet) {
    util::TPHead head;
    if (!head.parse(packet)) return;
    Require(packet[0] == 0x47);
    Require(head.payload_offset <= 188);
    // As on the wire: a 33-bit base at 300 ticks and a 9-bit extension,
    // which may exceed 299 in a bad stream.
    Require(head.pcr.count() >= 0 && head.pcr.count() <= ((int64_t{1} << 33) - 1) * 300 + 511);
    if (head.PID == 0x1FFF) {
        Require(head.payload_offset == 188);
        return;
    }
    Require(head.adaptation_field_control != 0);
    if (head.adaptation_field_control == 1) Require(head.payload_offset == 4);
    else Require(head.payload_offset == 5u + head.adaptation_field_length);
    if (head.adaptation_field_control == 2) Require(head.adaptation_field_length == 183);
    if (head.PCR_flag) Require(head.adaptation_field_length > 5);
}

// The rest of the input drives a builder started from the packet's bytes.
void DriveBuilder(const unsigned char* packet, const std::uint8_t* ops, std::size_t n) {
    // On the heap at its exact size, so that ASan sees any write past it.
    auto tp = std::make_unique<util::TPBuild>();
    std::memcpy(tp->data, packet, 188);
    for (std::size_t i = 0; i + 1 < n; i += 2) {
        const std::uint8_t op = ops[i];
        const std::uint8_t arg = ops[i + 1];
        try {
            switch (op % 11) {
                case 0: tp->Open(); break;
                case 1: tp->Put(arg); break;
                case 2: {
                    const std::size_t left = n - i - 2;
                    unsigned size = static_cast<unsigned>(left < arg ? left : arg);
                    const unsigned char* at = ops + i + 2;
                    const unsigned before = tp->count();
                    tp->Put(at, size);
                    Require(tp->count() >= before && at == ops + i + 2 + (tp->count() - before));
                    break;
                }
                case 3: tp->Set(arg, static_cast<unsigned char>(ops[i] ^ arg)); break;
                case 4: tp->Insert(arg); break;
                case 5: tp->Inject(util::PCR(int64_t{arg} * 1'000'003)); break;
                case 6: tp->Close(); break;
                case 7: tp->set_discont(); break;
                case 8: tp->set_PCR(util::PCR(int64_t{arg} << 30)); break;
                case 9: tp->set_no_data(); break;
                default: tp->set_NULL(); break;
            }
        } catch (const util::Panic&) {
        }
        Require(tp->PayloadStart() <= 188);
        Require(tp->PayloadStart() + tp->count() <= 188 || tp->FreeRoom() == 0);
    }
    tp->Close();
    if (tp->FreeRoom() == 0 && (tp->data[3] & 0x20) && tp->PayloadStart() + tp->count() == 188) {
        tp->data[0] = 0x47;
        CheckHeader(tp->data);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 188) return 0;
    // A copy of exactly 188 bytes, so that reading past the packet is caught.
    auto packet = std::make_unique<unsigned char[]>(188);
    std::memcpy(packet.get(), data, 188);
    CheckHeader(packet.get());
    DriveBuilder(packet.get(), data + 188, size - 188);
    return 0;
}
