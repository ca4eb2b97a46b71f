// The one log of a tool process: levels, targets, line layout and flood limit.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace util {

// Process-wide log; never instantiated. Every line reads
//   "[<ms since open, 10.2f> <thread, 6>]<level> <text>\n"
// and goes to syslog (the default), standard output ("TERM") or a file.
// The threshold starts at 3 and is taken from DBGLOGGER, else LOGGER, when
// the log opens for the first time. Levels 0 to 3 are limited per second.
//
// Any thread may log. open, close, ident and listen are meant for start-up
// and shut-down; they are safe against concurrent logging but a line racing
// a re-open may still land on the old target.
class Log {
public:
    using Level = std::uint32_t;
    // Called with the start of each written line and its length without the
    // final line feed, one call at a time whatever thread logs; the lines it
    // logs itself are written but not passed to it. It must not call
    // listen(), open() or close().
    using Listener = std::function<void(const char* line, std::uint32_t length)>;

    Log() = delete;

    static Level level();
    // Sets the threshold when `value` is 1 to 8; otherwise changes nothing.
    static bool level(int value);
    // True when a message of `lvl` would be shown; counts it for levels 0-5.
    static bool enabled(Level lvl);
    // The counter of messages offered at `lvl` (0-5); callers may reset it.
    // Levels above 5 have no counter: they get a scratch one that nothing reads.
    static std::atomic<std::uint32_t>& count(Level lvl);
    // Sum of the counters of levels 1 up to min(lvl, 5); 0 for level 0.
    static std::uint32_t counta(Level lvl);
    // Messages of levels 0-3 shown per second; 0 switches the limit off.
    static std::atomic<std::uint32_t>& maxrate();
    // The syslog identity used from the next opening on.
    static void ident(std::string_view id);
    // "" or "SYS": syslog; "TERM": standard output; else a file opened for
    // appending, standard output when it cannot be opened. Re-opens an open
    // log and drops the listener. Returns true.
    static bool open(std::string_view target);
    // Closes the target and drops the listener; the next line re-opens on syslog.
    static void close();
    // Replaces the listener; an empty one removes it. Like open() and
    // close(), returns only once no call of the previous listener is in
    // flight, so its owner may then free what it captured.
    static void listen(Listener listener);
    // Offers one message (text without line feed).
    static void write(Level lvl, std::string_view text);

    // Formats and writes only when the level is shown, so hidden messages
    // cost no formatting. The format string is checked at compile time.
    template <typename... Args>
    static void out(Level lvl, fmt::format_string<Args...> format, Args&&... args) {
        if (!enabled(lvl)) return;
        char text[kLineBytes];
        std::size_t size = 0;
        try {
            size = fmt::format_to_n(text, sizeof text, format, std::forward<Args>(args)...).size;
        } catch (...) {
            return;  // logging never throws to its caller
        }
        emit(lvl, std::string_view(text, size < sizeof text ? size : sizeof text));
    }

    // A line holds at most this many bytes less one (the terminating zero).
    static constexpr std::size_t kLineBytes = 512;

private:
    // Writes a message whose level has already been checked and counted.
    static void emit(Level lvl, std::string_view text) noexcept;
};

inline constexpr Log::Level LogCritical = 1;
inline constexpr Log::Level LogError = 2;
inline constexpr Log::Level LogWarning = 3;
inline constexpr Log::Level LogInfo = 4;
inline constexpr Log::Level LogDebug = 5;
inline constexpr Log::Level LogAlways = 6;

}  // namespace util
