// Test helper: the log's lines collected in memory while an object lives.
#pragma once

#include "util/Log.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tstest {

// Opens the log on /dev/null at level 5 with no flood limit and keeps every
// line; the destructor puts the usual threshold back.
class LogLines {
public:
    LogLines() {
        util::Log::open("/dev/null");
        util::Log::level(5);
        util::Log::maxrate() = 0;
        util::Log::listen([this](const char* line, std::uint32_t length) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line, length);
        });
    }
    ~LogLines() {
        util::Log::listen({});
        util::Log::level(3);
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // True when some line ends with "]<level> <text>".
    bool Has(unsigned level, std::string_view text) const {
        const std::string tail = "]" + std::to_string(level) + " " + std::string(text);
        std::lock_guard lock(mutex_);
        for (const auto& line : lines_)
            if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        return false;
    }
    // Lines holding `text` anywhere.
    std::size_t Count(std::string_view text) const {
        std::lock_guard lock(mutex_);
        std::size_t n = 0;
        for (const auto& line : lines_) n += line.find(text) != std::string::npos;
        return n;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace tstest
