// Sockets: what the last failed socket step was, for the whole process.
#pragma once

#include <mutex>
#include <string>

namespace util {

// The process-wide record of the last failed socket step.
class Sockets {
public:
    static Sockets& impl();

    void Init();
    // Records `step`, errno and its text; logs "Sockets <step>: <text>" at
    // level 2; returns that errno.
    int message(const char* step);
    // message on the process-wide record, then throws Socket::Error with the
    // system's text.
    [[noreturn]] static void fatal(const char* step);
    // message on the process-wide record, without result.
    static void warning(const char* step);

    // A consistent copy of the record.
    struct Record {
        bool initialised = false;
        std::string what;
        int err = 0;
        std::string text;
    };
    Record last() const;

private:
    Sockets() = default;
    mutable std::mutex mutex;
    Record record;
};

}  // namespace util
