// The process-wide record of the last failed socket step.
#include "util/Sockets.h"

#include <cerrno>
#include <cstring>

#include "util/Log.h"
#include "util/Socket.h"

namespace util {
namespace {

std::string ErrorText(int err) {
    if (err == 0) return "?";
    char text[256];
    // The GNU strerror_r returns its text, which need not be `text`.
    return std::string(strerror_r(err, text, sizeof text));
}

}  // namespace

Sockets& Sockets::impl() {
    static Sockets record;
    record.Init();
    return record;
}

void Sockets::Init() {
    std::lock_guard lock(mutex);
    record.initialised = true;
}

int Sockets::message(const char* step) {
    const int err = errno;
    std::string text = ErrorText(err);
    Log::out(LogError, "Sockets {}: {}", step, text);
    std::lock_guard lock(mutex);
    record.what = step;
    record.err = err;
    record.text = std::move(text);
    return err;
}

void Sockets::fatal(const char* step) {
    const int err = impl().message(step);
    throw Socket::Error(ErrorText(err));
}

void Sockets::warning(const char* step) { impl().message(step); }

Sockets::Record Sockets::last() const {
    std::lock_guard lock(mutex);
    return record;
}

}  // namespace util
