// Reading and writing the server's state file.
#include "StateFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace tvsim {

namespace {

// The process id in the file, or 0 when there is no readable one.
pid_t ReadPid(const std::string& path, bool* exists)
{
    std::ifstream in(path);
    *exists = static_cast<bool>(in);
    if (!in)
        return 0;
    std::string text;
    std::getline(in, text);
    char* end = nullptr;
    long pid = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || pid <= 0 || pid > 0x7FFFFFFF)
        return 0;
    return static_cast<pid_t>(pid);
}

} // namespace

int WriteStateFile(const std::string& path)
{
    // Not through a link someone else left in our place.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return errno;
    std::string text = std::to_string(::getpid()) + "\n";
    ssize_t n = ::write(fd, text.data(), text.size());
    int err = n == static_cast<ssize_t>(text.size()) ? 0 : (n < 0 ? errno : EIO);
    ::close(fd);
    return err;
}

void RemoveStateFile(const std::string& path)
{
    bool exists = false;
    if (ReadPid(path, &exists) == ::getpid())
        ::unlink(path.c_str());
}

bool ServerRunning(const std::string& path, std::string* why)
{
    bool exists = false;
    pid_t pid = ReadPid(path, &exists);
    if (!exists) {
        *why = "no state file";
        return false;
    }
    if (pid == 0) {
        *why = "no process id in the state file";
        return false;
    }
    if (::kill(pid, 0) != 0 && errno == ESRCH) {
        *why = "the server's process is gone";
        return false;
    }
    return true;
}

} // namespace tvsim
