// Journal lines: appended with O_APPEND, one write(2) each.
#include "Journal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace qvsim {

// Appends JSON lines to one file per path. Open gives everyone who names a path the same Journal,
// so they share one lock and one line counter, and Write does the numbering and appending. The map
// holds weak pointers: when the last holder lets go the file closes, and a later Open appends with
// seq from 0 again.
std::shared_ptr<Journal> Journal::Open(const std::string& path)
{
    static std::mutex guard;
    static std::map<std::string, std::weak_ptr<Journal>> open;
    std::lock_guard<std::mutex> lock(guard);
    if (auto existing = open[path].lock())
        return existing;
    auto journal = std::make_shared<Journal>(path);
    open[path] = journal;
    return journal;
}

Journal::Journal(const std::string& path) : m_path(path)
{
    if (path.empty())
        return;
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (m_fd < 0)
        std::fprintf(stderr, "qvsim: cannot open journal %s: %s\n", path.c_str(), std::strerror(errno));
}

Journal::~Journal()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void Journal::Write(nlohmann::json line)
{
    std::lock_guard<std::mutex> lock(m_guard);
    // Numbered under the lock that also covers the write, so seq order is the order of this
    // journal's lines in the file.
    line["seq"] = m_seq++;
    line["pid"] = static_cast<long long>(::getpid());
    if (m_fd < 0)
        return;
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    const char* p = text.data();
    std::size_t left = text.size();
    // After a short write the loop goes on with the rest; an error other than EINTR drops what is
    // left.
    while (left > 0) {
        ssize_t n = ::write(m_fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

} // namespace qvsim
