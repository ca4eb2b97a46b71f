// Test helpers: an in-memory file with a path, and standard output captured into one.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace tstest {

// An anonymous in-memory file that can still be opened by name, so file
// targets are tested without touching any file system.
class MemFile {
public:
    MemFile() : fd_(memfd_create("tstest", MFD_CLOEXEC)) {
        if (fd_ < 0) throw std::runtime_error("memfd_create");
    }
    ~MemFile() { ::close(fd_); }
    MemFile(const MemFile&) = delete;
    MemFile& operator=(const MemFile&) = delete;

    int Fd() const { return fd_; }
    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }
    std::string Contents() const {
        std::string out;
        char buf[4096];
        off_t at = 0;
        for (;;) {
            ssize_t n = pread(fd_, buf, sizeof buf, at);
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
            at += n;
        }
        return out;
    }

private:
    int fd_;
};

// Sends file descriptor 1 into a MemFile until Take() or destruction.
class CaptureStdout {
public:
    CaptureStdout() {
        std::fflush(stdout);
        saved_ = dup(1);
        dup2(file_.Fd(), 1);
    }
    ~CaptureStdout() { Restore(); }
    CaptureStdout(const CaptureStdout&) = delete;
    CaptureStdout& operator=(const CaptureStdout&) = delete;

    std::string Take() {
        Restore();
        return file_.Contents();
    }

private:
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stdout);
        dup2(saved_, 1);
        ::close(saved_);
        saved_ = -1;
    }

    MemFile file_;
    int saved_ = -1;
};

}  // namespace tstest
