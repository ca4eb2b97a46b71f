// The journal of a simulation: one JSON object per line, appended and
// flushed as each state change happens, for tests to read back.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace qvsim {

class Journal {
public:
    // One journal per path and process, shared by every object that names
    // it. An empty path gives a journal that drops its lines.
    static std::shared_ptr<Journal> Open(const std::string& path);

    explicit Journal(const std::string& path);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Adds "seq" (per journal, from 0) and "pid", then appends the line with
    // one write, so lines of several processes never interleave. Texts that
    // are not UTF-8 are written with replacement characters.
    void Write(nlohmann::json line);

    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    int m_fd = -1;
    std::mutex m_guard;
    long long m_seq = 0;
};

} // namespace qvsim
