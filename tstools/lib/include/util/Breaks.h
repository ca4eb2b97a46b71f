// Break signals: SIGINT runs the registered break callbacks.
#pragma once

#include <cstdint>
#include <functional>

namespace util {

// SIGINT becomes a call of every registered callback, in id order, on one
// dedicated signal thread; nothing runs inside a signal handler. The first
// and second SIGINT of the process run the callbacks (which must therefore
// tolerate a second call); the third logs "Aborted!" and aborts the process.
//
// While a callback is registered, SIGINT is blocked in the thread that
// registered it and in every thread that thread creates afterwards, so that
// only the signal thread takes it. A thread that still has SIGINT open
// passes it on to the signal thread. When the last callback goes, the
// disposition that was in force before the first one is put back and a
// SIGINT that arrives is handed to it.
//
// The blocked mask is inherited across fork and exec: a program started from
// such a thread must unblock SIGINT in the child before it execs.
class Breaks {
public:
    using Callback = std::function<void()>;

    Breaks() = delete;

    // Registers `callback`; its id is its index in the list (0, 1, 2, ...;
    // an id freed at the end of the list is given again).
    static std::uint64_t Add(Callback callback);
    // Removes the callback `id`; throws Panic "Fatal error!" when `id` is
    // not inside the list. Once it returns, the callback is not running and
    // will not run again, so its captures may be destroyed.
    static void Sub(std::uint64_t id);
};

}  // namespace util
