// File output: whole buffers written to a path on the buffer thread.
#include "OutputFile.h"

#include "util/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace util::io {

OutputFile::OutputFile(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock)
    : Output(url, bag, clock), Buff(false, bag, "buffs_out") {}

OutputFile::~OutputFile() { close(); }

bool OutputFile::Fits(unsigned size) const {
    if (size >= 188) return true;
    Log::out(LogError, "OutputFile.{} buf_size {} holds no packet", index, size);
    return false;
}

bool OutputFile::open() {
    const std::string path(url != nullptr ? url->address : std::string_view{});
    if (fd >= 0) return false;
    if (path.empty()) {
        Log::out(LogError, "OutputFile.{}: no path", index);
        return false;
    }
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        Log::out(LogError, "OutputFile.{}: cannot open {} ({})", index, path, std::strerror(errno));
        return false;
    }
    position = 0;
    if (!Buff::Open(url, 2, 24064)) {
        close();
        return false;
    }
    return true;
}

void OutputFile::write(const void* buffer, unsigned n) {
    Buff::Write(buffer, n);
    byte_count.fetch_add(n, std::memory_order_relaxed);
}

bool OutputFile::writef(Buffer* buffer) {
    const unsigned char* p = buffer->data.get();
    std::uint32_t left = buffer->length;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The thread stops and closes the ring: nothing waits for it then.
            Log::out(LogError, "OutputFile.{}: write failed ({})", index, std::strerror(errno));
            return false;
        }
        p += n;
        left -= static_cast<std::uint32_t>(n);
        position.fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
    }
    return true;
}

void OutputFile::close() {
    Buff::Close();
    if (fd >= 0 && ::close(fd) != 0)
        Log::out(LogError, "OutputFile.{}: close failed ({})", index, std::strerror(errno));
    fd = -1;
}

}  // namespace util::io
