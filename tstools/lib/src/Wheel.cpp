// The ring that hands fixed buffers between one producer and one consumer.
#include "util/Wheel.h"

#include "util/Panic.h"
#include "util/counters/FCounter.h"

#include <memory>

namespace util {
namespace {

[[noreturn]] void Misuse(std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    Panic::Fatal("Fatal error!");
}

}  // namespace

Wheel::Wheel(Bag<counters::iCounter>* bag, const char* name) {
    if (bag == nullptr || name == nullptr) return;
    bag->Add(std::make_unique<counters::FCounter<VRange<unsigned>>>(
        name, counters::kKindFill, [this](VRange<unsigned>& out) { out = TakeFill(); }));
}

unsigned Wheel::Occupancy() const {
    if (count == 0) return 0;
    // 64 bits: (N - empty) * 1000 overflows 32 bits for rings above 4 million buffers.
    return static_cast<unsigned>(static_cast<std::uint64_t>(count - empty) * 1000 / count);
}

void Wheel::Open(unsigned n) {
    std::lock_guard lock(mutex);
    count = n;
    closed = false;
    put_index = get_index = 0;
    empty = n;
    full = 0;
    producing = consuming = 0;
    fill.add(0);
    changed.notify_all();
}

void Wheel::Close() {
    {
        std::lock_guard lock(mutex);
        closed = true;
    }
    changed.notify_all();
}

bool Wheel::Closed() const {
    std::lock_guard lock(mutex);
    return closed;
}

unsigned Wheel::Last() const {
    std::lock_guard lock(mutex);
    if (full == 0) return kNone;
    return (put_index + count - 1) % count;
}

unsigned Wheel::GetEmpty() {
    std::unique_lock lock(mutex);
    // Checked before waiting: a second take would otherwise wait for a
    // buffer that only its own caller could free.
    if (producing != 0) Misuse(lock);
    changed.wait(lock, [this] { return empty > 0 || closed; });
    if (closed) return kNone;
    --empty;
    fill.add(Occupancy());
    producing = 1;
    return put_index;
}

void Wheel::PutFull() {
    {
        std::unique_lock lock(mutex);
        if (producing != 1) Misuse(lock);
        producing = 0;
        put_index = (put_index + 1) % count;
        ++full;
    }
    changed.notify_all();
}

unsigned Wheel::GetFull(unsigned k) {
    std::unique_lock lock(mutex);
    if (consuming != 0) Misuse(lock);
    changed.wait(lock, [this, k] { return full > k || closed; });
    if (full == 0) return kNone;
    --full;
    consuming = 1;
    return get_index;
}

unsigned Wheel::TryFull() {
    std::unique_lock lock(mutex);
    if (consuming != 0) Misuse(lock);
    if (full == 0) return kNone;
    --full;
    consuming = 1;
    return get_index;
}

void Wheel::PutEmpty() {
    {
        std::unique_lock lock(mutex);
        if (consuming != 1) Misuse(lock);
        consuming = 0;
        get_index = (get_index + 1) % count;
        ++empty;
        fill.add(Occupancy());
    }
    changed.notify_all();
}

unsigned Wheel::Full() const {
    std::lock_guard lock(mutex);
    return full;
}

void Wheel::Clear() {
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return closed || consuming == 0; });
        if (closed) return;
        // The full buffers run from get_index up to put_index, where the
        // producer's own buffer (if any) sits: skipping them keeps that one.
        get_index = put_index;
        empty += full;
        full = 0;
        fill.add(Occupancy());
    }
    changed.notify_all();
}

bool Wheel::Flush() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return empty == count || closed; });
    return empty == count;
}

VRange<unsigned> Wheel::TakeFill() {
    std::lock_guard lock(mutex);
    VRange<unsigned> out = fill;
    fill.clear();
    return out;
}

}  // namespace util
