// A ring of buffers with a thread of its own that moves them to or from a device.
#include "util/io/Buff.h"

#include "Param.h"
#include "util/Log.h"
#include "util/Panic.h"
#include "util/Priorities.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>

namespace util::io {

Buff::Buff(bool is_input, Bag<counters::iCounter>* bag, const char* name) : input(is_input), wheel(bag, name) {}

Buff::~Buff() { Close(); }

bool Buff::Open(URL* url, unsigned count, unsigned size) {
    buf_count = count;
    buf_size = size;
    detail::TakeUnsigned(url, "buf_count", buf_count);
    detail::TakeUnsigned(url, "buf_size", buf_size);
    Log::out(LogInfo, " iobuffers count: {}, size: {}", buf_count, buf_size);
    if (!buffers.empty()) {
        Log::out(LogError, "iobuffers already open");
        return false;
    }
    if (buf_count == 0 || buf_size == 0) {
        Log::out(LogError, "iobuffers: buf_count and buf_size must not be 0");
        return false;
    }
    if (std::uint64_t{buf_count} * buf_size > kMaxRingBytes) {
        Log::out(LogError, "iobuffers: {} x {} bytes is more than {} bytes", buf_count, buf_size, kMaxRingBytes);
        return false;
    }
    if (!Fits(buf_size)) return false;
    try {
        buffers.reserve(buf_count);
        for (unsigned i = 0; i < buf_count; ++i) {
            auto buffer = std::make_unique<Buffer>();
            buffer->data = std::make_unique_for_overwrite<unsigned char[]>(buf_size);
            buffers.push_back(std::move(buffer));
        }
    } catch (const std::bad_alloc&) {
        Log::out(LogError, "iobuffers: out of memory for {} x {} bytes", buf_count, buf_size);
        buffers.clear();
        return false;
    }
    current = nullptr;
    following = nullptr;
    start = cursor = end = 0;
    wheel.Open(buf_count);
    running = true;
    try {
        thread = std::thread(&Buff::Loop, this);
    } catch (const std::system_error& e) {
        Log::out(LogError, "iobuffers: no thread ({})", e.what());
        running = false;
        wheel.Close();
        buffers.clear();
        return false;
    }
    return true;
}

void Buff::Loop() {
    Priorities::BoostThread(1);
    try {
        if (input) {
            while (running) {
                const unsigned i = wheel.GetEmpty();
                if (i == Wheel::kNone) break;
                Buffer* buffer = buffers[i].get();
                bool more = false;
                try {
                    more = readf(buffer);
                } catch (const std::exception& e) {
                    // A device error ends this input, not the process.
                    Log::out(LogError, "iobuffers: input ended by {}", e.what());
                    buffer->length = 0;
                }
                if (!more) {
                    // The reader gets this buffer (usually empty) as its last.
                    // Handed over before the close: a reader woken by the
                    // close must find it there, or it would take the end for
                    // granted and lose the last bytes.
                    wheel.PutFull();
                    wheel.Close();
                    break;
                }
                wheel.PutFull();
            }
        } else {
            while (running) {
                if (!writer()) break;
            }
        }
    } catch (const std::exception& e) {
        Log::out(LogError, "iobuffers: thread stopped by {}", e.what());
    }
    running = false;
    // Nobody moves the ring on once this thread is gone: writers must not
    // wait for room, nor Flush for a sender, that will never come.
    wheel.Close();
}

bool Buff::writer() {
    const unsigned i = wheel.GetFull(0);
    if (i == Wheel::kNone) return false;
    bool sent = false;
    try {
        sent = writef(buffers[i].get());
    } catch (const std::exception& e) {
        Log::out(LogError, "iobuffers: output ended by {}", e.what());
    }
    wheel.PutEmpty();
    return sent;
}

void Buff::Write(const void* data, unsigned n) {
    if (n > buf_size) Panic::Fatal("Fatal error!");
    if (n == 0) return;
    if (current != nullptr && buf_size - cursor < n) Hand();
    if (current == nullptr) {
        const unsigned i = wheel.GetEmpty();
        if (i == Wheel::kNone) return;
        current = buffers[i].get();
        cursor = 0;
    }
    std::memcpy(current->data.get() + cursor, data, n);
    cursor += n;
    if (cursor == buf_size) Hand();
}

void Buff::Hand() {
    if (current == nullptr) return;
    current->length = cursor;
    current = nullptr;
    wheel.PutFull();
}

bool Buff::Flush() {
    if (!input) Hand();
    return wheel.Flush();
}

unsigned Buff::Read(void* out, unsigned n) {
    if (current == nullptr) {
        // The one after it is awaited so that its stamp is known; a ring of
        // one buffer has no second to wait for.
        const unsigned i = wheel.GetFull(buf_count > 1 ? 1 : 0);
        if (i == Wheel::kNone) return 0;
        current_index = i;
        current = buffers[i].get();
        start = cursor = 0;
        end = current->length;
        stamp = current->stamp;
        following = nullptr;
        // Only a buffer that holds data is looked at: the last one of an
        // input that ended is empty, and a never-filled one is garbage.
        if (buf_count > 1 && wheel.Full() > 0) {
            const Buffer* next = buffers[(i + 1) % buf_count].get();
            if (next->length > 0) following = next;
        }
        duration = following ? following->stamp - stamp : std::chrono::nanoseconds{0};
    }
    const unsigned left = end - cursor;
    const unsigned k = std::min(n, left);
    std::memcpy(out, current->data.get() + cursor, k);
    cursor += k;
    if (n >= left) {
        current = nullptr;
        following = nullptr;
        wheel.PutEmpty();
    }
    return k;
}

const Buff::Buffer* Buff::Newest() const {
    const unsigned i = wheel.Last();
    return i == Wheel::kNone ? nullptr : buffers[i].get();
}

void Buff::Clear() {
    if (current != nullptr) {
        if (input) {
            current = nullptr;
            following = nullptr;
            wheel.PutEmpty();
        } else {
            // An empty buffer is not sent; Clear below drops it anyway
            // unless the sender already holds it.
            cursor = 0;
            Hand();
        }
    }
    wheel.Clear();
}

void Buff::Cancel() {
    running = false;
    wheel.Close();
}

void Buff::Close() {
    running = false;
    wheel.Close();
    if (thread.joinable()) thread.join();
    current = nullptr;
    following = nullptr;
    buffers.clear();
    // Forget the full buffers too: they are gone.
    wheel.Open(0);
    wheel.Close();
}

}  // namespace util::io
