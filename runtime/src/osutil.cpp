// Identifiers, clock, sleeping and diagnostic lines.
#include "qv/osutil.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <uuid/uuid.h>

#include "qv/QVComBSTR.h"
#include "qv/guid.h"

namespace qv {

std::string GenerateGUID() {
    uuid_t bytes;
    uuid_generate(bytes);
    // The bytes are the identifier's memory image, Data1..Data3 in host
    // order, so the text shows libuuid's version digit third in group three.
    GUID guid;
    static_assert(sizeof bytes == sizeof guid);
    std::memcpy(&guid, bytes, sizeof guid);
    return QVComBSTR(guid).to_string();
}

std::int64_t GetSysTime() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * static_cast<std::int64_t>(cOneSecond) + now.tv_nsec / 100;
}

void Sleep(int ms) {
    if (ms <= 0) return;
    timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

std::string GetSysErrorInfo(HRESULT hres) {
    char text[32];
    std::snprintf(text, sizeof text, "err=0x%X/%d.", static_cast<unsigned>(hres), static_cast<int>(hres));
    return text;
}

}  // namespace qv

namespace {
constexpr std::size_t kDbgTextLimit = 1009;
constexpr std::size_t kDbgPrefixLength = 14;  // "HH:MM:SS.mmm: "
}  // namespace

void DbgText(const char* format, ...) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    tm local;
    localtime_r(&now.tv_sec, &local);

    // Prefix, text, newline and the terminating NUL of vsnprintf.
    char line[kDbgPrefixLength + kDbgTextLimit + 2];
    int prefix = std::snprintf(line, sizeof line, "%02d:%02d:%02d.%03d: ", local.tm_hour, local.tm_min,
                               local.tm_sec, static_cast<int>(now.tv_nsec / 1000000));
    std::size_t at = prefix > 0 ? static_cast<std::size_t>(prefix) : 0;

    std::size_t text = 0;
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        int n = std::vsnprintf(line + at, kDbgTextLimit + 1, format, args);
        va_end(args);
        if (n > 0) text = std::min(static_cast<std::size_t>(n), kDbgTextLimit);
    }
    at += text;
    if (text == 0 || line[at - 1] != '\n') line[at++] = '\n';
    std::fwrite(line, 1, at, stdout);
}
