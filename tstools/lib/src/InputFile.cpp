// File input: a path read in whole buffers on the buffer thread.
#include "InputFile.h"

#include "util/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <unistd.h>

namespace util::io {

InputFile::InputFile(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock)
    : Input(url, bag, clock), Buff(true, bag, "buffs_in") {}

InputFile::~InputFile() { close(); }

bool InputFile::Fits(unsigned size) const {
    if (size >= 188) return true;
    Log::out(LogError, "InputFile.{} buf_size {} holds no packet", index, size);
    return false;
}

bool InputFile::open() {
    const std::string path(url != nullptr ? url->address : std::string_view{});
    if (fd >= 0) return false;
    if (path.empty()) {
        Log::out(LogError, "InputFile.{}: no path", index);
        return false;
    }
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Log::out(LogError, "InputFile.{}: cannot open {} ({})", index, path, std::strerror(errno));
        return false;
    }
    wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_fd < 0 || !Buff::Open(url, 2, 24064)) {
        close();
        return false;
    }
    return true;
}

bool InputFile::readf(Buffer* buffer) {
    unsigned got = 0;
    // A pipe hands out what it has; loop to a full buffer so that every
    // buffer but the last holds whole packets.
    while (got < buf_size && running) {
        pollfd watch[2] = {{fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
        if (poll(watch, 2, -1) < 0) {
            if (errno == EINTR) continue;
            Log::out(LogError, "InputFile.{}: poll failed ({})", index, std::strerror(errno));
            break;
        }
        if (watch[1].revents != 0) break;
        const ssize_t n = ::read(fd, buffer->data.get() + got, buf_size - got);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            Log::out(LogError, "InputFile.{}: read failed ({})", index, std::strerror(errno));
            break;
        }
        if (n == 0) break;
        got += static_cast<unsigned>(n);
    }
    buffer->length = got;
    buffer->stamp = std::chrono::nanoseconds{0};
    // A full buffer means more may follow; anything short is the end.
    return got == buf_size;
}

unsigned InputFile::read(void* buffer, unsigned n) {
    const unsigned k = Buff::Read(buffer, n);
    byte_count.fetch_add(k, std::memory_order_relaxed);
    return k;
}

void InputFile::cancel() {
    Buff::Cancel();
    std::lock_guard lock(device_mutex);
    if (wake_fd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t ignored = ::write(wake_fd, &one, sizeof one);
    }
}

void InputFile::close() {
    // The thread may wait on a pipe: wake it, or the join below never returns.
    cancel();
    Buff::Close();
    std::lock_guard lock(device_mutex);
    if (fd >= 0) ::close(fd);
    if (wake_fd >= 0) ::close(wake_fd);
    fd = wake_fd = -1;
}

}  // namespace util::io
