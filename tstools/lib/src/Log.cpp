// The one log of a tool process: levels, targets, line layout and flood limit.
#include "util/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <utility>
#include <pthread.h>
#include <syslog.h>

#include "util/Environment.h"

namespace util {
namespace {

using SystemTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;

constexpr Log::Level kCounted = 5;       // levels 0..5 have a counter
constexpr Log::Level kLimited = 3;       // levels 0..3 are limited per second
constexpr Log::Level kMaxThreshold = 8;
constexpr char kFloodNotice[] = "***logging temporary blocked***\n";

// One opened target. Lines in flight keep it alive through their own
// reference, so a re-open never closes a file under a writer.
struct Target {
    std::FILE* file = nullptr;  // null: syslog
    bool owned = false;
    std::string ident;          // syslog keeps a pointer to it while open
    SystemTime t0;
    std::chrono::steady_clock::time_point start;

    Target() = default;
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    ~Target() {
        if (owned && file) std::fclose(file);
    }
};

struct State {
    std::atomic<Log::Level> clevel{3};
    std::atomic<std::uint32_t> max_per_second{10};
    std::atomic<std::uint32_t> counts[kCounted + 1] = {};
    std::atomic<std::uint32_t> scratch{0};
    // The second of the last limited message (high half, signed) and the
    // number of further limited messages seen in it (low half), updated as
    // one word so that concurrent writers agree on who gets the notice.
    std::atomic<std::uint64_t> flood{0};
    std::atomic<std::shared_ptr<Target>> target;
    std::atomic<bool> ready{false};  // a target is open; cheaper to test than `target`
    // The listener runs under listener_mutex, so that whoever replaces or
    // drops it gets control back only once no call of the old one is in
    // flight, and may then free what that one captured. Lines of other
    // threads wait for the call in flight rather than go unheard: a listener
    // is told every line.
    std::mutex listener_mutex;
    Log::Listener listener;                // guarded by listener_mutex
    std::atomic<bool> has_listener{false};  // spares lines the guard when there is none
    std::atomic<bool> first{true};

    std::mutex open_mutex;          // open, close, ident and the lazy opening
    std::string logid = "DBGLOGGER";  // guarded by open_mutex
};

// Never destroyed: threads may still log while the process exits.
State& state() {
    static State* s = new State;
    return *s;
}

int SyslogPriority(Log::Level lvl) {
    switch (lvl) {
    case 1: return LOG_CRIT;
    case 3: return LOG_WARNING;
    case 4: return LOG_INFO;
    case 5:
    case 6: return LOG_DEBUG;
    default: return LOG_ERR;
    }
}

bool Shown(const State& s, Log::Level lvl) {
    return lvl == LogAlways || lvl <= s.clevel.load(std::memory_order_relaxed);
}

// The UTC date and time with nanoseconds and the zone name, as in
// "2024-05-01 12:00:00.123456789UTC". The formatting library at hand
// cannot print sub-second UTC times, so the fields are built here.
std::string FormatStart(SystemTime t) {
    auto since = t.time_since_epoch().count();
    std::time_t secs = static_cast<std::time_t>(since / 1'000'000'000);
    long nanos = static_cast<long>(since % 1'000'000'000);
    if (nanos < 0) {
        nanos += 1'000'000'000;
        --secs;
    }
    std::tm tm{};
    gmtime_r(&secs, &tm);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:09}UTC", tm.tm_year + 1900,
                       tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, nanos);
}

// The leading decimal digits of `text`, 0 without any; saturates so that a
// huge number never wraps into the valid range.
std::uint32_t LeadingNumber(const std::string& text) {
    std::uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        n = std::min<std::uint64_t>(n * 10 + static_cast<unsigned>(c - '0'), UINT32_MAX);
    }
    return static_cast<std::uint32_t>(n);
}

// Returns the previous listener for the caller to destroy outside the lock.
Log::Listener ReplaceListener(State& s, Log::Listener listener) {
    std::lock_guard lock(s.listener_mutex);
    s.has_listener.store(static_cast<bool>(listener), std::memory_order_relaxed);
    return std::exchange(s.listener, std::move(listener));
}

// Returns the dropped listener, to be destroyed once open_mutex is released:
// whatever it captured may log.
[[nodiscard]] Log::Listener CloseLocked(State& s) {
    // The listener goes first: a call in flight that logs must still find
    // the target open, or it would wait for open_mutex, which we hold.
    Log::Listener dropped = ReplaceListener(s, {});
    s.ready.store(false);
    std::shared_ptr<Target> old = s.target.exchange(nullptr);
    if (old && !old->file) closelog();
    return dropped;
}

// Returns the listener dropped by closing an open log, as CloseLocked.
[[nodiscard]] Log::Listener OpenLocked(State& s, std::string_view where) {
    Log::Listener dropped;
    if (s.target.load()) dropped = CloseLocked(s);

    auto t = std::make_shared<Target>();
    t->t0 = std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
    t->start = std::chrono::steady_clock::now();
    if (where.empty() || where == "SYS") {
        t->ident = s.logid;
        openlog(t->ident.c_str(), 0, LOG_USER);
    } else if (where == "TERM") {
        t->file = stdout;
    } else {
        std::string path(where);
        t->file = std::fopen(path.c_str(), "ae");
        if (t->file) {
            t->owned = true;
        } else {
            t->file = stdout;
        }
    }
    SystemTime t0 = t->t0;
    s.target.store(std::move(t));
    s.ready.store(true);

    if (s.first.exchange(false)) {
        std::string value = Environment::GetVar("DBGLOGGER");
        if (value.empty()) value = Environment::GetVar("LOGGER");
        if (!value.empty()) {
            std::uint32_t n = LeadingNumber(value);
            if (n >= 1 && n <= kMaxThreshold) s.clevel.store(n);
            Log::out(LogAlways, "Logger level setup from environment {}", n);
        }
        Log::out(LogAlways, "Started at {}", FormatStart(t0));
    }
    return dropped;
}

std::shared_ptr<Target> OpenTarget(State& s) {
    std::shared_ptr<Target> t = s.target.load();
    if (t) return t;
    std::lock_guard lock(s.open_mutex);
    if (!s.target.load()) (void)OpenLocked(s, {});  // nothing to drop: the log was closed
    return s.target.load();
}

// Decides, for a message of a limited level, whether it is shown (1), is
// replaced by the flood notice (0) or is dropped (-1).
int FloodVerdict(State& s, std::chrono::nanoseconds since) {
    std::uint32_t limit = s.max_per_second.load(std::memory_order_relaxed);
    if (limit == 0) return 1;
    auto second = static_cast<std::uint32_t>(static_cast<std::int32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(since).count()));
    std::uint64_t old = s.flood.load(std::memory_order_relaxed);
    for (;;) {
        auto last = static_cast<std::uint32_t>(old >> 32);
        auto seen = static_cast<std::uint32_t>(old);
        std::uint64_t next;
        int verdict;
        if (last != second) {
            next = std::uint64_t{second} << 32;
            verdict = 1;
        } else {
            // Saturate one past the limit so the count cannot wrap back.
            std::uint32_t now = seen > limit ? seen : seen + 1;
            next = (std::uint64_t{second} << 32) | now;
            verdict = now < limit ? 1 : now == limit ? 0 : -1;
        }
        if (s.flood.compare_exchange_weak(old, next, std::memory_order_relaxed)) return verdict;
    }
}

void Emit(const Target& t, int priority, const char* bytes, std::size_t size) {
    if (t.file) {
        std::fwrite(bytes, 1, size, t.file);
        std::fflush(t.file);
    } else {
        syslog(priority, "%s", bytes);
    }
}

}  // namespace

Log::Level Log::level() { return state().clevel.load(); }

bool Log::level(int value) {
    if (value < 1 || value > static_cast<int>(kMaxThreshold)) return false;
    state().clevel.store(static_cast<Level>(value));
    return true;
}

bool Log::enabled(Level lvl) {
    State& s = state();
    // The threshold may come from the environment, which is read when the
    // log opens: open before judging the first message.
    if (!s.ready.load(std::memory_order_acquire)) OpenTarget(s);
    if (lvl <= kCounted) s.counts[lvl].fetch_add(1, std::memory_order_relaxed);
    return Shown(s, lvl);
}

std::atomic<std::uint32_t>& Log::count(Level lvl) {
    State& s = state();
    return lvl <= kCounted ? s.counts[lvl] : s.scratch;
}

std::uint32_t Log::counta(Level lvl) {
    State& s = state();
    std::uint32_t sum = 0;
    for (Level l = 1; l <= std::min(lvl, kCounted); ++l) sum += s.counts[l].load();
    return sum;
}

std::atomic<std::uint32_t>& Log::maxrate() { return state().max_per_second; }

void Log::ident(std::string_view id) {
    State& s = state();
    std::lock_guard lock(s.open_mutex);
    s.logid = std::string(id);
}

bool Log::open(std::string_view target) {
    State& s = state();
    Listener dropped;  // destroyed after the lock is released
    std::lock_guard lock(s.open_mutex);
    dropped = OpenLocked(s, target);
    return true;
}

void Log::close() {
    State& s = state();
    Listener dropped;
    std::lock_guard lock(s.open_mutex);
    dropped = CloseLocked(s);
}

void Log::listen(Listener listener) {
    Listener previous = ReplaceListener(state(), std::move(listener));
}

void Log::write(Level lvl, std::string_view text) {
    if (enabled(lvl)) emit(lvl, text);
}

void Log::emit(Level lvl, std::string_view text) noexcept {
    State& s = state();
    std::shared_ptr<Target> t = OpenTarget(s);
    auto since = std::chrono::steady_clock::now() - t->start;

    if (lvl <= kLimited) {
        int verdict = FloodVerdict(s, since);
        if (verdict < 0) return;
        if (verdict == 0) {
            Emit(*t, LOG_ERR, kFloodNotice, sizeof kFloodNotice - 1);
            return;
        }
    }

    char line[kLineBytes];
    double ms = static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(since).count()) / 1000.0;
    auto thread = static_cast<std::uint32_t>(pthread_self());
    std::size_t size;
    try {
        auto result = fmt::format_to_n(line, kLineBytes - 1, "[{:10.2f} {:6}]{} {}\n", ms, thread, lvl, text);
        size = std::min(result.size, kLineBytes - 1);
    } catch (...) {
        return;  // logging never throws to its caller
    }
    line[size] = '\0';
    Emit(*t, SyslogPriority(lvl), line, size);

    // A line the listener itself logs is written but not heard: telling it
    // would recurse into the lock its own call holds.
    thread_local bool in_listener = false;
    if (s.has_listener.load(std::memory_order_relaxed) && !in_listener) {
        in_listener = true;
        {
            std::lock_guard lock(s.listener_mutex);
            try {
                if (s.listener) s.listener(line, static_cast<std::uint32_t>(size - 1));
            } catch (...) {
            }
        }
        in_listener = false;
    }
}

}  // namespace util
