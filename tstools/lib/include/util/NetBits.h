// A bit cursor over a positioned byte buffer, most significant bit first.
#pragma once

#include "util/Panic.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace util {

// Writes and reads bit fields of network-order structures (sections, packet
// headers) in a buffer of type T, a class derived from VBuffRW. The cursor
// does not own the buffer.
//
// State: the bit position; the bit end (for a writer the bits written so
// far, for a reader the bits available); and the pending byte. A writer keeps
// its last, incomplete byte pending and appends it to the buffer when its
// eighth bit is written, so the buffer always holds GetEnd() / 8 whole bytes.
// A reader keeps the pending byte at 0 and reads it past the end of the data,
// so reading beyond what arrived yields zeros and never fails; callers catch
// short input with their own length checks.
//
// The buffer's byte position follows the cursor: after a read or a move it is
// the bit position / 8, after a write it stands just after the last byte that
// entered or changed.
//
// One thread at a time; no lock.
template <class T>
class NetBits {
public:
    explicit NetBits(T& buffer) : m_buf(&buffer) {}

    // Starts a new writer: bit position, bit end and pending byte 0. The
    // caller empties the buffer.
    void Reset() {
        m_pos = 0;
        m_end = 0;
        m_pending = 0;
    }

    // Starts reading the whole buffer from bit 0.
    void BeginRead() {
        m_pos = 0;
        m_end = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{m_buf->Bytes()} * 8, 0xFFFFFFF8u));
        m_pending = 0;
        m_buf->SetPos(0);
    }

    // Writes the low `bits` bits of value (1 to the width of V) at the bit
    // position, most significant first, and advances by `bits`. At the bit end
    // this appends; before it, it overwrites only those bits.
    template <class V>
    void Pack(unsigned bits, const V& value) {
        CheckWidth<V>(bits);
        uint64_t v = static_cast<std::make_unsigned_t<V>>(value);
        if (bits < 64) v &= (uint64_t{1} << bits) - 1;
        uint32_t p = m_pos;
        unsigned left = bits;
        while (left > 0) {
            const unsigned r = p % 8;
            const unsigned take = std::min(8u - r, left);
            const unsigned shift = 8 - r - take;
            const auto mask = static_cast<unsigned char>(((1u << take) - 1) << shift);
            const auto part = static_cast<unsigned char>(((v >> (left - take)) << shift) & mask);
            Merge(p / 8, mask, part, r + take == 8);
            p += take;
            left -= take;
        }
        m_pos = p;
        m_end = std::max(m_end, p);
    }

    // Replaces the bits selected by mask in the byte at the buffer's byte
    // position with the same bits of `bits`. When that position is the end of
    // the data the byte is still pending, and the pending byte changes.
    void Patch(unsigned char mask, unsigned char bits) {
        const auto merge = [&](unsigned char old) {
            return static_cast<unsigned char>((old & ~mask) | (bits & mask));
        };
        if (m_buf->GetPos() >= m_buf->Bytes()) {
            m_pending = merge(m_pending);
            return;
        }
        unsigned char b = 0;
        m_buf->Read(&b, 1);
        m_buf->SetPos(m_buf->GetPos() - 1);
        b = merge(b);
        m_buf->Write(&b, 1);
    }

    // Moves to bit min(bit, bit end); the buffer's byte position follows.
    void SetPos(uint32_t bit) {
        m_pos = std::min(bit, m_end);
        m_buf->SetPos(m_pos / 8);
    }

    // The byte that holds the bit position; the position does not move.
    unsigned char Peek() const {
        const uint32_t at = m_buf->GetPos();
        return at < m_buf->Bytes() ? (*m_buf)[at] : m_pending;
    }

    // Reads `bits` bits (1 to the width of V) into out, zero-extended, and
    // advances by `bits`.
    template <class V>
    void Scan(unsigned bits, V& out) {
        CheckWidth<V>(bits);
        const uint32_t size = m_buf->Bytes();
        uint64_t v = 0;
        uint32_t p = m_pos;
        unsigned left = bits;
        while (left > 0) {
            const unsigned r = p % 8;
            const unsigned take = std::min(8u - r, left);
            const unsigned char byte = p / 8 < size ? (*m_buf)[p / 8] : m_pending;
            v = (v << take) | ((byte >> (8 - r - take)) & ((1u << take) - 1));
            p += take;
            left -= take;
        }
        m_pos = p;
        m_buf->SetPos(p / 8);
        out = static_cast<V>(v);
    }

    // Reads a field that must hold `expected`; another value throws Panic
    // "Scan check".
    template <class V>
    void ScanCheck(unsigned bits, V expected) {
        V got{};
        Scan(bits, got);
        if (got != expected) Panic::Fatal("Scan check");
    }

    // Skips whole bytes, stopping at the bit end. Off a byte boundary it
    // throws Panic "Scan skip".
    void ScanSkip(uint32_t bytes) {
        if (m_pos % 8 != 0) Panic::Fatal("Scan skip");
        m_pos = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{m_pos} + uint64_t{bytes} * 8, m_end));
        m_buf->SetPos(m_pos / 8);
    }

    uint32_t GetPos() const { return m_pos; }
    uint32_t GetEnd() const { return m_end; }
    void SetEnd(uint32_t bits) { m_end = bits; }
    unsigned char Pending() const { return m_pending; }

private:
    template <class V>
    static void CheckWidth(unsigned bits) {
        static_assert(std::is_integral_v<V> && !std::is_same_v<V, bool> && sizeof(V) <= 8,
                      "bit fields are integers of up to 64 bits");
        if (bits == 0 || bits > sizeof(V) * 8) Panic::Fatal("bit field width");
    }

    // One byte's share of a field: byte `index` of the data, or the pending
    // byte, which is appended once its last bit is written.
    void Merge(uint32_t index, unsigned char mask, unsigned char part, bool byteDone) {
        if (index < m_buf->Bytes()) {
            m_buf->SetPos(index);
            Patch(mask, part);
            return;
        }
        m_pending = static_cast<unsigned char>((m_pending & ~mask) | (part & mask));
        if (byteDone) {
            m_buf->SetPos(m_buf->Bytes());
            m_buf->Write(&m_pending, 1);
            m_pending = 0;
        }
    }

    T* m_buf;
    uint32_t m_pos = 0;
    uint32_t m_end = 0;
    unsigned char m_pending = 0;
};

}  // namespace util
