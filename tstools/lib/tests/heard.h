// Test helper: the texts of the log lines written while it lives.
#pragma once

#include "util/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace tstest {

// Listens to the log from any thread, with the flood limit off and,
// when asked, a threshold that shows more.
class Heard {
public:
    explicit Heard(int threshold = 0) : saved_level_(util::Log::level()), saved_rate_(util::Log::maxrate().load()) {
        if (threshold != 0) util::Log::level(threshold);
        util::Log::maxrate() = 0;
        util::Log::listen([this](const char* line, std::uint32_t n) {
            std::string text(line, n);
            // "[   ms  thread]<level> <text>"
            const auto close = text.find(']');
            if (close != std::string::npos) {
                const auto blank = text.find(' ', close);
                if (blank != std::string::npos) text.erase(0, blank + 1);
            }
            std::lock_guard lock(mutex_);
            texts_.push_back(std::move(text));
        });
    }
    ~Heard() {
        util::Log::listen({});
        util::Log::level(static_cast<int>(saved_level_));
        util::Log::maxrate() = saved_rate_;
    }
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;

    std::vector<std::string> Texts() const {
        std::lock_guard lock(mutex_);
        return texts_;
    }
    // How many lines contain `part`.
    size_t Count(const std::string& part) const {
        std::lock_guard lock(mutex_);
        size_t n = 0;
        for (const auto& t : texts_) n += t.find(part) != std::string::npos;
        return n;
    }

private:
    util::Log::Level saved_level_;
    std::uint32_t saved_rate_;
    mutable std::mutex mutex_;
    std::vector<std::string> texts_;
};

}  // namespace tstest
