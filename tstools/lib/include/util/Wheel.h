// The ring that hands fixed buffers between one producer and one consumer.
#pragma once

#include "util/Bag.h"
#include "util/VRange.h"
#include "util/counters/iCounter.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace util {

// Hands out indexes of N buffers in ring order: the producer takes an
// empty one (GetEmpty), fills it and hands it on (PutFull); the consumer
// takes the oldest full one (GetFull), uses it and gives it back
// (PutEmpty). Each side holds at most one buffer at a time; asking for a
// second, or putting one that was not taken, is a programming error and
// throws Panic "Fatal error!" (with the lock released).
//
// Closing is final until the next Open: no empty buffer is handed out any
// more, the full ones still are, and every waiter wakes. A ring that was
// never opened behaves as closed, so nobody can wait on it for ever.
//
// Thread-safe: one mutex and one condition variable per ring.
class Wheel {
public:
    static constexpr unsigned kNone = 0xFFFFFFFFu;

    // With both a bag and a name, a counter of that name is added to the
    // bag: the lowest and highest occupancy (per mille, a held buffer
    // counts as occupied) seen since it was last read.
    Wheel(Bag<counters::iCounter>* bag, const char* name);
    Wheel(const Wheel&) = delete;
    Wheel& operator=(const Wheel&) = delete;

    // Starts over with n free buffers, nobody holding one, not closed.
    void Open(unsigned n);
    void Close();
    bool Closed() const;

    // The index of the buffer handed over last while full ones wait; else kNone.
    unsigned Last() const;
    // Waits for a free buffer; kNone once closed, even when some are free.
    unsigned GetEmpty();
    void PutFull();
    // Waits until more than k buffers are full, or the ring is closed; a
    // closed ring still hands out what is full, then kNone.
    unsigned GetFull(unsigned k);
    // GetFull(0) without waiting: kNone when nothing is full.
    unsigned TryFull();
    void PutEmpty();
    // The number of full buffers waiting for the consumer.
    unsigned Full() const;
    // Drops every full buffer that the consumer has not taken. Waits while
    // the consumer holds one (it cannot be dropped under its feet); a buffer
    // the producer holds stays its own. Does nothing once closed.
    void Clear();
    // Waits until every buffer is free again (true) or the ring is closed
    // with some still in use (false).
    bool Flush();

    // The occupancy range since the last call, which empties it.
    VRange<unsigned> TakeFill();

private:
    unsigned Occupancy() const;  // under the lock

    bool closed = true;
    mutable std::mutex mutex;
    std::condition_variable changed;
    unsigned count = 0;
    unsigned put_index = 0;
    unsigned get_index = 0;
    unsigned empty = 0;
    unsigned full = 0;
    unsigned producing = 0;
    unsigned consuming = 0;
    VRange<unsigned> fill;
};

}  // namespace util
