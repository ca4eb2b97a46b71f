// The single-instance lock of a daemon: an exclusive flock on its pid file,
// held by an open descriptor for as long as the process lives.
#pragma once

#include <string>

namespace kxextserver {

class PidFileLock {
public:
    enum class Result {
        Locked,         // ours now; the file holds our pid
        OpenFailed,     // see Error()
        HeldElsewhere,  // another process holds the lock; its file is left alone
    };

    explicit PidFileLock(std::string path) : m_path(std::move(path)) {}
    ~PidFileLock();
    PidFileLock(const PidFileLock&) = delete;
    PidFileLock& operator=(const PidFileLock&) = delete;

    // Opens the file, creating it with mode 0644 when missing, and takes
    // the lock without waiting. The path may lie in a directory others can
    // write to, so only a regular file with one link owned by our
    // effective user is taken; a symbolic link in its place is refused
    // (ELOOP), so is anything else (EACCES, or the error of the open).
    Result Take();

    // The errno of the failed open, for OpenFailed.
    int Error() const { return m_error; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    int m_fd = -1;
    int m_error = 0;
};

}  // namespace kxextserver
