#include "PidFileLock.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace kxextserver {

PidFileLock::~PidFileLock() {
    if (m_fd >= 0) ::close(m_fd);
}

PidFileLock::Result PidFileLock::Take() {
    // No O_TRUNC: the file may be a running instance's. O_NONBLOCK keeps a
    // FIFO planted at the path from holding the open up.
    int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        m_error = errno;
        return Result::OpenFailed;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        m_error = errno;
        ::close(fd);
        return Result::OpenFailed;
    }
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid()) {
        m_error = EACCES;
        ::close(fd);
        return Result::OpenFailed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Result::HeldElsewhere;
        m_error = error;
        return Result::OpenFailed;
    }
    // A file left writable by others would let anyone put another pid in it.
    if (st.st_mode & (S_IWGRP | S_IWOTH)) (void)::fchmod(fd, st.st_mode & 0755);
    // Whatever an earlier instance or anyone else left there goes; a write
    // that fails changes nothing about the lock, which is what counts.
    const std::string text = fmt::format("{}\n", static_cast<std::int64_t>(::getpid()));
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, text.data(), text.size(), 0);
    m_fd = fd;
    return Result::Locked;
}

}  // namespace kxextserver
