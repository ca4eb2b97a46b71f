// Fills a transport packet's payload and completes the packet.
#pragma once

#include "util/TP.h"

#include <cstdint>

namespace util {

// A packet being built: the payload bytes put so far are counted. The
// payload start is taken from bytes 3 and 4 at every call (4, or 5 + the
// adaptation_field_length), so the count stays valid when an adaptation field
// is put in front of the payload. Nothing is ever written past byte 187:
// what does not fit is refused.
class TPBuild : public TP {
public:
    // Clears the flags and the PID's high bits, sets payload only with
    // counter 0 and forgets the payload. Bytes 0 and 2 (sync, PID low byte)
    // are the caller's.
    void Open();

    // Appends one payload byte; false (nothing changed) when the packet is full.
    bool Put(unsigned char b);
    // Appends as much of [data, data + size) as fits; data advances and size
    // drops by what was taken, so what did not fit stays with the caller.
    void Put(const unsigned char*& data, unsigned int& size);
    // Stores value at payload byte index; the count does not change. An index
    // beyond the packet is ignored.
    void Set(unsigned char value, unsigned char index);
    // Makes n bytes of room at the payload start, moving the payload back;
    // false (nothing changed) when they do not fit.
    bool Insert(unsigned int n);
    // Puts a PCR in front of the payload, moving it back: needs no adaptation
    // field and 8 free bytes, or a flags-only one (length 1) and 6 free bytes.
    // False (nothing changed) otherwise.
    bool Inject(const PCR& pcr);
    // Stuffs with the adaptation field so that the payload ends at byte 187.
    void Close();

    // Payload bytes put so far.
    unsigned count() const { return m_count; }
    // Index of the first payload byte (188 when the adaptation field fills the packet).
    unsigned PayloadStart() const;
    // Bytes still free after the payload.
    unsigned FreeRoom() const;

private:
    uint8_t m_count = 0;
};

}  // namespace util
