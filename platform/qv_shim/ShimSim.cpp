// The simulated kernel shim: state behind the qv_ services and the test API.
#include "ShimSim.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <thread>

namespace qvshim {
namespace {

constexpr uint64_t kPage = QV_PAGE_SIZE;
// This is 256 MiB of address space reserved at one go. It bounds the sum of all user ranges with
// their guard pages until the next reset, because user_alloc hands out addresses upward and does
// not reuse them before then.
constexpr uint64_t kWindowBytes = uint64_t{256} << 20;
constexpr uint32_t kLockMagic = 0x51AB10C4;
constexpr uint32_t kTimerMagic = 0x71AE4A11;
constexpr uint32_t kNodeMagic = 0x0DE5C0DE;
constexpr size_t kJournalKeep = 400;

// Rounds up to a multiple of to: round_up(100, 64) gives 163 / 64 * 64 = 128, while 64 stays 64
// and 0 stays 0. aligned_alloc in probe relies on it, since the size it is given should be a
// multiple of the alignment.
uint64_t round_up(uint64_t v, uint64_t to) { return (v + to - 1) / to * to; }

// Per thread: the simulated processor state of whatever runs on it.
struct Cpu {
    // Anything above zero keeps run_due and advance_to from dispatching events on this thread and
    // makes require_may_sleep stop the process. Only the owning thread changes it, so it needs no
    // lock.
    int irqsOff = 0; // nesting of held spin locks (and the hard handler)
    Context context = Context::Task;
    // Only ever goes up. deliver_interrupt takes the difference across the hard handler to learn
    // how many locks the handler took.
    unsigned locksTaken = 0;
    // Keeps events from nesting: while it is set, a delay inside a callback moves the clock but
    // starts no further event.
    bool inEvent = false; // running something the clock dispatched
    // Zero means that the thread has no number yet. cpu() hands out numbers from 1, which lets
    // SpinState::holder use 0 for a free lock.
    uint64_t serial = 0;
    uint64_t caps = 0;
};
std::atomic<uint64_t> g_threadSerial{0};
thread_local Cpu t_cpu;

Cpu& cpu()
{
    if (t_cpu.serial == 0)
        t_cpu.serial = ++g_threadSerial;
    return t_cpu;
}

// Lives inside the caller's qv_spinlock_t, so it must fit there; the assertion below guards that.
// A real mutex gives the exclusion between threads, and holder records the owner's serial so that
// recursion and foreign unlocks can be told apart from ordinary waiting.
struct SpinState {
    uint32_t magic;
    std::mutex mutex;
    std::atomic<uint64_t> holder{0};
};
static_assert(sizeof(SpinState) <= sizeof(qv_spinlock_t));

// Lives inside the caller's qv_timer_t. The state keeps raw pointers to these in its timers set,
// so an entry has to leave the set before the memory around it is freed, as remove does.
struct TimerState {
    uint32_t magic;
    uint32_t slot;
    qv_timer_routine_t routine;
    void* device;
    // The id of the queued event, which is what cancelling looks for. The event clears it before
    // it calls the routine.
    uint64_t event; // 0: not armed
};
static_assert(sizeof(TimerState) <= sizeof(qv_timer_t));

struct Event {
    uint64_t id;
    std::function<void()> fn;
    Context context;
};

// User memory exists twice: base is an address in the inaccessible window, and store holds the
// actual bytes. Services translate one into the other by offset, so a driver that dereferences the
// user address itself faults and lands in on_segv. pages holds one permission for each page of the
// range.
struct UserRange {
    qv_uaddr_t base;
    uint64_t bytes;
    std::vector<Perm> pages;
    std::unique_ptr<uint8_t[]> store;
};

// A pin can hold a single range pointer because guard pages separate the ranges, so a fully
// accessible stretch never spans two of them. maps counts the live kernel mappings and must be
// back at zero before the unpin.
struct Pin {
    qv_uaddr_t address;
    uint64_t bytes;
    UserRange* range;
    unsigned maps = 0;
};

struct DmaMapping {
    qv_pci_dev_t* dev;
    uint8_t* host;
    uint32_t direction;
    qv_pages_t* pin;
};

struct Coherent {
    qv_pci_dev_t* dev;
    void* page;
    uint32_t tag;
};

struct BarMapping {
    qv_pci_dev_t* dev;
    int bar;
    uint32_t length;
};

// fops and record are kept as pointers, not copies, so both must outlive the registration. open
// copies device and fops into the file, which therefore goes on working after its node is
// deregistered.
struct Node {
    uint32_t id;
    std::string shortName, path;
    qv_pci_dev_t* dev;
    void* device;
    const _qv_fops_t* fops;
    qv_cdev_record_t* record;
};

} // namespace
} // namespace qvshim

struct qv_pci_dev {
    qvshim::PciFunction* function;
    void* memory = nullptr;
    bool enabled = false, master = false;
    bool interrupt = false;
    int32_t cookie = -1;
    qv_hard_handler_t hard = nullptr;
    qv_deferred_handler_t deferred = nullptr;
    void* handlerDevice = nullptr;
    std::vector<qvshim::IrqDelivery> deliveries;
    unsigned index;
};
struct qv_task {
    uint64_t id;
};
struct qv_file {
    uint64_t id;
    uint32_t node;
    void* device;
    const _qv_fops_t* fops;
    std::string path;
};
struct qv_pages {
    uint64_t id;
};

namespace qvshim {
namespace {

// The mutex is not recursive, and the qv_ services take it themselves. Driver entries, handlers,
// timer routines and file callbacks are therefore called only after it has been released; calling
// one with it held would deadlock at the first service the driver uses.
struct State {
    mutable std::mutex mu;
    DriverEntries driver{};
    bool loaded = false;
    std::vector<std::unique_ptr<qv_pci_dev>> devs;
    std::map<std::string, Node> nodes;
    uint32_t nextNode = 1;
    std::map<qv_file_t*, std::unique_ptr<qv_file>> files;
    uint64_t nextFile = 1;

    // clocks
    uint64_t nowNs = 0;
    int64_t realBase = 0x01DC'0000'0000'0000; // some day in our century, 100-ns units
    // Keyed by due time in simulated nanoseconds. Events with equal keys keep their order of
    // insertion, so two things scheduled for the same moment run in the order they were scheduled.
    std::multimap<uint64_t, Event> events;
    uint64_t nextEvent = 1;

    // user memory
    uint8_t* window = nullptr;
    uint64_t windowUsed = kPage; // the first page stays unmapped
    std::map<qv_uaddr_t, std::unique_ptr<UserRange>> ranges;
    std::map<qv_pages_t*, std::unique_ptr<qv_pages>> pinHandles;
    std::map<qv_pages_t*, Pin> pins;
    uint64_t nextPin = 1;
    // Keyed by the kernel address that qv_map_user returned, since that address is all
    // qv_unmap_user receives.
    std::map<void*, qv_pages_t*> userMaps;

    // kernel memory, DMA, BARs
    std::map<void*, std::pair<uint64_t, uint32_t>> vmallocs;
    std::map<uint64_t, DmaMapping> dma;
    std::map<uint64_t, Coherent> coherent;
    // Page frames in use by both DMA mappings and coherent pages. Sharing one set keeps a bus
    // address from meaning two things in bus_to_host.
    std::set<uint64_t> frames;
    // The fixed seed makes the sequence of bus addresses repeat from one process run to the next.
    // reset does not seed it again, so a later case in the same process gets other addresses.
    std::mt19937_64 rng{20261217};
    std::map<uintptr_t, BarMapping> bars; // base address → mapping
    std::set<TimerState*> timers;

    unsigned failAfter[size_t(Fail::Count_)] = {};
    unsigned failCount[size_t(Fail::Count_)] = {};
    bool debugSharedIrq = false;

    std::deque<std::string> journal;
    uint64_t copiesFromUser = 0, copiesToUser = 0;

    std::thread clockThread;
    std::atomic<bool> clockRun{false};
};

State& st()
{
    static State* s = new State; // lives to the end, past static destructors
    return *s;
}

// The table is indexed by the value of Fail, so its order has to follow the enumeration and a new
// value needs its name at the same place.
const char* fail_name(Fail f)
{
    static const char* names[] = {"enable_device",      "map_bars",   "request_interrupt", "dma_map_page",
                                  "dma_alloc_coherent", "lock_pages", "map_user",          "vmalloc",
                                  "cdev_register"};
    return names[size_t(f)];
}

void note_locked(State& s, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// The caller holds the state mutex. The line carries the simulated time and the context of the
// calling thread, so 1500 ns prints as 1.500 us. Overlong text is cut by the buffers, and the
// oldest line goes once more than kJournalKeep are held.
void note_locked(State& s, const char* fmt, ...)
{
    char text[320];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    char line[400];
    snprintf(line, sizeof line, "%12.3f us %-8s %s", double(s.nowNs) / 1000.0, context_name(cpu().context), text);
    s.journal.emplace_back(line);
    if (s.journal.size() > kJournalKeep)
        s.journal.pop_front();
}

// For code that does not hold the state mutex. Under the mutex it would deadlock; call note_locked
// there.
#define NOTE(...)                                                                                                      \
    do {                                                                                                               \
        std::lock_guard<std::mutex> note_guard_(st().mu);                                                              \
        note_locked(st(), __VA_ARGS__);                                                                                \
    } while (0)

std::string journal_text(const State& s)
{
    std::string out = "--- shim journal (oldest first) ---\n";
    for (auto& l : s.journal)
        out += l + "\n";
    return out;
}

// For callers that already hold the state mutex. The journal goes out before the message, so the
// broken rule is the last thing printed before the abort.
[[noreturn]] void violation_locked(State& s, const std::string& what)
{
    std::string text = journal_text(s);
    fprintf(stderr, "%sqv shim violation: %s\n", text.c_str(), what.c_str());
    fflush(stderr);
    abort();
}

[[noreturn]] void violation(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats first and then takes the state mutex, so it must not be called by a thread that holds
// it; such code uses violation_locked. Taking the mutex keeps other threads from changing the
// journal while it is printed.
[[noreturn]] void violation(const char* fmt, ...)
{
    char text[400];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    State& s = st();
    s.mu.lock(); // never released: we abort
    violation_locked(s, text);
}

// Each call uses up one step of the switch, first the passes and then the failures. After
// fail(service, 2, 1), calls one and two succeed, the third fails and the fourth succeeds again.
// With a count of zero the switch is off and nothing is used up. The caller holds the state mutex.
bool should_fail(State& s, Fail f)
{
    size_t i = size_t(f);
    if (s.failCount[i] == 0)
        return false;
    if (s.failAfter[i] > 0) {
        --s.failAfter[i];
        return false;
    }
    --s.failCount[i];
    note_locked(s, "%s: failure switch fires", fail_name(f));
    return true;
}

// Where sleeping or touching user memory is forbidden.
void require_may_sleep(const char* what)
{
    Cpu& c = cpu();
    if (c.context == Context::Irq || c.context == Context::Timer)
        violation("%s in %s context", what, context_name(c.context));
    if (c.irqsOff > 0)
        violation("%s under a spin lock", what);
}

// The magic number is compared before anything else is used, so memory that was only filled with a
// pattern, as probe leaves it, is reported and not treated as a mutex.
SpinState* spin(qv_spinlock_t* lock)
{
    auto* s = reinterpret_cast<SpinState*>(lock);
    if (s->magic != kLockMagic)
        violation("spin lock %p used before qv_spin_lock_init", (void*)lock);
    return s;
}

TimerState* timer_state(qv_timer_t* timer)
{
    auto* t = reinterpret_cast<TimerState*>(timer);
    if (t->magic != kTimerMagic)
        violation("timer %p used before qv_timer_init", (void*)timer);
    return t;
}

// Looks the handle up in the list and does not follow it, so a handle left from before a reset
// stops the process with a message. It takes the state mutex, so callers fetch the device before
// they lock.
qv_pci_dev* dev_of(qv_pci_dev_t* dev)
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    for (auto& d : s.devs)
        if (d.get() == dev)
            return d.get();
    violation_locked(s, "unknown PCI device handle");
}

// Draws until it finds a frame that is not in use and marks it as taken. The unmap and free
// services give the frame back. As zero is never drawn, qv_pci_dma_map_page can return 0 to mean
// failure.
uint64_t fresh_frame(State& s)
{
    for (;;) {
        uint64_t f = (s.rng() % 0xFFFFEu) + 1; // frame numbers below 2^32 bytes, never 0
        if (s.frames.insert(f).second)
            return f;
    }
}

// Runs every due event the calling thread may take now.
void run_due()
{
    Cpu& c = cpu();
    if (c.irqsOff > 0 || c.inEvent || c.context != Context::Task)
        return;
    State& s = st();
    for (;;) {
        Event ev;
        {
            std::lock_guard<std::mutex> g(s.mu);
            auto it = s.events.begin();
            if (it == s.events.end() || it->first > s.nowNs)
                return;
            ev = std::move(it->second);
            s.events.erase(it);
        }
        c.inEvent = true;
        Context saved = c.context;
        c.context = ev.context;
        ev.fn();
        c.context = saved;
        c.inEvent = false;
    }
}

// Moves the clock from event to event up to target. With events at 300 and 700 and a target of
// 500, the first runs with the time at 300, then the time becomes 500 and the second stays queued.
// Events added by a callback run in the same call if they are due by then.
void advance_to(uint64_t target)
{
    State& s = st();
    Cpu& c = cpu();
    // A thread that holds a spin lock or is already inside an event or handler only moves the
    // time. The events it passes stay queued as overdue until run_due or a later advance takes
    // them.
    bool mayRun = c.irqsOff == 0 && !c.inEvent && c.context == Context::Task;
    for (;;) {
        Event ev;
        {
            std::lock_guard<std::mutex> g(s.mu);
            auto it = s.events.begin();
            if (!mayRun || it == s.events.end() || it->first > target) {
                s.nowNs = std::max(s.nowNs, target);
                return;
            }
            // Set before the callback runs, so that it reads its own due time. The maximum matters
            // for overdue events, whose key lies in the past: time must not run backwards.
            s.nowNs = std::max(s.nowNs, it->first);
            ev = std::move(it->second);
            s.events.erase(it);
        }
        c.inEvent = true;
        Context saved = c.context;
        c.context = ev.context;
        ev.fn();
        c.context = saved;
        c.inEvent = false;
    }
}

// The time is absolute, and one that has already passed is allowed: the event is then due at once
// but still waits for a thread that may run it. The caller holds the state mutex. Ids start at 1,
// so TimerState can use 0 for not armed.
uint64_t schedule_locked(State& s, uint64_t at, std::function<void()> fn, Context ctx)
{
    uint64_t id = s.nextEvent++;
    s.events.emplace(at, Event{id, std::move(fn), ctx});
    return id;
}

// A search by id, because the map is ordered by time. An id that has already been taken out for
// running is simply not found, and nothing happens.
void cancel_event_locked(State& s, uint64_t id)
{
    for (auto it = s.events.begin(); it != s.events.end(); ++it)
        if (it->second.id == id) {
            s.events.erase(it);
            return;
        }
}

// Plays both halves of an interrupt on the calling thread. The handlers are copied out under the
// mutex and called without it, since they use the services themselves. The hard half runs in irq
// context with interrupts counted off; the deferred half follows only if the hard one claimed the
// interrupt.
void deliver_interrupt(qv_pci_dev* d)
{
    qv_hard_handler_t hard;
    qv_deferred_handler_t deferred;
    void* device;
    {
        State& s = st();
        std::lock_guard<std::mutex> g(s.mu);
        if (!d->interrupt) {
            note_locked(s, "interrupt of board %u with no handler", d->index);
            return;
        }
        hard = d->hard;
        deferred = d->deferred;
        device = d->handlerDevice;
    }
    Cpu& c = cpu();
    Context saved = c.context;
    c.context = Context::Irq;
    // Counts like a held lock, so releasing a spin lock inside the hard handler does not bring the
    // nesting to zero and start queued events in the middle of it.
    ++c.irqsOff;
    unsigned taken = c.locksTaken;
    int claimed = hard(0, device);
    taken = c.locksTaken - taken;
    --c.irqsOff;
    bool ran = false;
    if (claimed) {
        c.context = Context::Deferred;
        deferred(0, device);
        ran = true;
    }
    c.context = saved;
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    d->deliveries.push_back({claimed, taken, ran});
    note_locked(s, "interrupt of board %u: claimed %d, %u lock(s) in the hard handler", d->index, claimed, taken);
}

// Finds the last range that starts at or before the address, then checks its end. The end is the
// requested byte count, not the page end, so the rest of the last page counts as outside. A range
// of zero bytes is never found. The caller holds the state mutex.
UserRange* range_of_locked(State& s, qv_uaddr_t a)
{
    auto it = s.ranges.upper_bound(a);
    if (it == s.ranges.begin())
        return nullptr;
    --it;
    UserRange* r = it->second.get();
    return a < r->base + r->bytes ? r : nullptr;
}

// Bytes from a that the core may read (write) before the first fault.
uint64_t accessible_locked(State& s, qv_uaddr_t a, uint64_t n, bool write)
{
    uint64_t done = 0;
    while (done < n) {
        UserRange* r = range_of_locked(s, a + done);
        if (!r)
            break;
        uint64_t off = a + done - r->base;
        Perm p = r->pages[off / kPage];
        if (p == Perm::None || (write && p != Perm::ReadWrite))
            break;
        uint64_t pageEnd = std::min<uint64_t>((off / kPage + 1) * kPage, r->bytes);
        done += std::min<uint64_t>(pageEnd - off, n - done);
    }
    return done;
}

// A direct dereference of a user address or a BAR faults: say what it was,
// with the journal, before dying. Other faults go to whoever handled them.
struct sigaction g_previousSegv;
uintptr_t g_windowBase = 0;

bool in_bar_locked_free(uintptr_t a)
{
    // Read without the state mutex: the faulting thread may hold it.
    for (auto& b : st().bars)
        if (a >= b.first && a < b.first + b.second.length)
            return true;
    return false;
}

void on_segv(int sig, siginfo_t* info, void* context)
{
    auto a = reinterpret_cast<uintptr_t>(info->si_addr);
    const char* what = nullptr;
    if (g_windowBase && a >= g_windowBase && a < g_windowBase + kWindowBytes)
        what = "qv shim violation: direct access to user memory\n";
    else if (in_bar_locked_free(a))
        what = "qv shim violation: direct access to a BAR, not through qv_mmio_*\n";
    if (!what) {
        // Keeps the process's earlier handling for faults that are not the shim's own. After this
        // the shim's handler is no longer installed.
        sigaction(SIGSEGV, &g_previousSegv, nullptr); // the fault repeats under the old handler
        return;
    }
    // The journal is read without the mutex for the same reason as the BAR table: the thread that
    // faulted may be holding it, and waiting here would hang the process.
    std::string text = journal_text(st());
    (void)!write(2, text.data(), text.size());
    (void)!write(2, what, strlen(what));
    abort();
}

// Reserves the window once for the whole process; reset keeps it. The early return also keeps the
// signal handler from being installed twice, which would store on_segv as its own predecessor and
// make a foreign fault repeat forever. The caller holds the state mutex.
void reserve_window_locked(State& s)
{
    if (s.window)
        return;
    void* w = mmap(nullptr, kWindowBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (w == MAP_FAILED)
        violation_locked(s, "cannot reserve the user window");
    s.window = static_cast<uint8_t*>(w);
    g_windowBase = reinterpret_cast<uintptr_t>(w);
    struct sigaction sa = {};
    sa.sa_sigaction = on_segv;
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGSEGV, &sa, &g_previousSegv);
}

} // namespace

const char* context_name(Context c)
{
    switch (c) {
    case Context::Task: return "task";
    case Context::Irq: return "irq";
    case Context::Deferred: return "deferred";
    case Context::Timer: return "timer";
    }
    return "?";
}

Shim& Shim::get()
{
    static Shim s;
    return s;
}

// Returns devices, memory, mappings, clocks, switches and the journal to their starting state. The
// driver entries and the loaded flag stay as they are. Every handle and user address given out
// before is void afterwards, and the window is handed out again from its second page.
void Shim::reset()
{
    // Must come before the lock below: the clock thread needs the state mutex to finish its step,
    // so joining it with the mutex held could wait forever.
    stop_clock_thread();
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    // A case that died halfway (a death test's parent) may leave devices.
    for (auto& d : s.devs)
        free(d->memory);
    s.devs.clear();
    s.nodes.clear();
    s.files.clear();
    s.events.clear();
    s.nowNs = 0;
    s.realBase = 0x01DC'0000'0000'0000;
    s.ranges.clear();
    s.windowUsed = kPage;
    s.pins.clear();
    s.pinHandles.clear();
    s.userMaps.clear();
    for (auto& v : s.vmallocs)
        free(v.first);
    s.vmallocs.clear();
    s.dma.clear();
    for (auto& c : s.coherent)
        free(c.second.page);
    s.coherent.clear();
    s.frames.clear();
    s.timers.clear();
    for (auto& b : s.bars)
        munmap(reinterpret_cast<void*>(b.first), b.second.length);
    s.bars.clear();
    std::fill(std::begin(s.failAfter), std::end(s.failAfter), 0u);
    std::fill(std::begin(s.failCount), std::end(s.failCount), 0u);
    s.debugSharedIrq = false;
    s.journal.clear();
    s.copiesFromUser = s.copiesToUser = 0;
    // Capabilities belong to a thread, so this clears them for the calling thread only.
    cpu().caps = 0;
}

// The entries are stored before init runs, and init is called without the mutex because it may use
// the services. Its result goes to the journal and is not returned.
void Shim::load(const DriverEntries& driver)
{
    {
        State& s = st();
        std::lock_guard<std::mutex> g(s.mu);
        s.driver = driver;
        s.loaded = true;
        note_locked(s, "driver loaded, device size %u", *driver.device_size);
    }
    int r = driver.init();
    NOTE("driver init: %d", r);
}

// Every board has to be removed first, since exit leaves no driver behind to release what a probed
// device holds. A null exit entry is skipped.
void Shim::unload()
{
    DriverEntries d;
    {
        State& s = st();
        std::lock_guard<std::mutex> g(s.mu);
        for (auto& dev : s.devs)
            if (dev->memory)
                violation_locked(s, "driver unloaded with a device still probed");
        d = s.driver;
        s.loaded = false;
    }
    if (d.exit)
        d.exit();
    NOTE("driver exit");
}

// Only the address of the function is stored, so the object must outlive the device entry. The
// entry is held through a pointer, which keeps the returned handle valid when the list grows.
qv_pci_dev_t* Shim::add_function(PciFunction& function)
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    auto d = std::make_unique<qv_pci_dev>();
    d->function = &function;
    d->index = unsigned(s.devs.size());
    s.devs.push_back(std::move(d));
    return s.devs.back().get();
}

uint32_t Shim::device_size() const
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    return s.loaded ? *s.driver.device_size : 0;
}

// Gives the board its device memory and calls the driver's probe with it. The driver's result goes
// only to the journal: the memory stays in place and is returned either way, and it marks the
// board as probed until remove or reset.
void* Shim::probe(qv_pci_dev_t* dev)
{
    qv_pci_dev* d = dev_of(dev);
    State& s = st();
    DriverEntries drv;
    uint32_t size;
    {
        std::lock_guard<std::mutex> g(s.mu);
        if (!s.loaded)
            violation_locked(s, "probe with no driver loaded");
        if (d->memory)
            violation_locked(s, "board probed twice");
        drv = s.driver;
        // Read through the pointer at each probe, so the value the driver holds at that moment
        // counts.
        size = *drv.device_size;
        // The core must not count on zeroed memory: fill it with a pattern.
        d->memory = aligned_alloc(64, round_up(size, 64));
        memset(d->memory, 0xA5, size);
        d->deliveries.clear();
        note_locked(s, "probe board %u (%u bytes at %p)", d->index, size, d->memory);
    }
    int r = drv.probe(dev, d->memory);
    NOTE("probe board %u: %d", d->index, r);
    return d->memory;
}

// Calls the driver's remove and then demands that nothing of the board is left. Everything still
// held is collected into one message before the process stops, so a single run shows all the leaks
// and not just the first. Files must be closed before the driver is called.
void Shim::remove(qv_pci_dev_t* dev)
{
    qv_pci_dev* d = dev_of(dev);
    State& s = st();
    DriverEntries drv;
    void* memory;
    {
        std::lock_guard<std::mutex> g(s.mu);
        if (!d->memory)
            violation_locked(s, "remove of a board not probed");
        for (auto& f : s.files)
            if (f.second->device == d->memory)
                violation_locked(s, "remove with a file still open");
        drv = s.driver;
        memory = d->memory;
        note_locked(s, "remove board %u", d->index);
    }
    drv.remove(memory);
    std::lock_guard<std::mutex> g(s.mu);
    std::string left;
    auto add = [&](const std::string& what) { left += (left.empty() ? "" : ", ") + what; };
    if (d->interrupt)
        add("interrupt");
    if (d->enabled)
        add("device enabled");
    if (d->master)
        add("bus master on");
    for (auto& b : s.bars)
        if (b.second.dev == dev)
            add("BAR " + std::to_string(b.second.bar) + " mapped");
    for (auto& m : s.dma)
        if (m.second.dev == dev)
            add("DMA mapping");
    for (auto& c : s.coherent)
        if (c.second.dev == dev)
            add("coherent page");
    for (auto& n : s.nodes)
        if (n.second.dev == dev)
            add("node " + n.first);
    uint32_t size = *drv.device_size;
    // A timer carries no device handle that could be compared, so it is attributed by address: it
    // belongs to this board if its structure lies inside the board's device memory.
    for (TimerState* t : s.timers) {
        auto* p = reinterpret_cast<uint8_t*>(t);
        if (p >= static_cast<uint8_t*>(memory) && p < static_cast<uint8_t*>(memory) + size && t->event)
            add("timer armed");
    }
    // Pins, user mappings and vmalloc blocks do not record which board they serve. They can be
    // called leaks only when no other board is still probed.
    bool last = true;
    for (auto& other : s.devs)
        if (other.get() != d && other->memory)
            last = false;
    if (last) {
        if (!s.pins.empty())
            add(std::to_string(s.pins.size()) + " pin(s)");
        if (!s.userMaps.empty())
            add(std::to_string(s.userMaps.size()) + " user map(s)");
        if (!s.vmallocs.empty()) {
            std::string tags;
            for (auto& v : s.vmallocs) {
                char t[16];
                snprintf(t, sizeof t, " %08x", v.second.second);
                tags += t;
            }
            add(std::to_string(s.vmallocs.size()) + " vmalloc(s), tags" + tags);
        }
    }
    if (!left.empty())
        violation_locked(s, "outstanding at qv_device_remove: " + left);
    // Timers inside the freed memory go with it.
    for (auto it = s.timers.begin(); it != s.timers.end();) {
        auto* p = reinterpret_cast<uint8_t*>(*it);
        if (p >= static_cast<uint8_t*>(memory) && p < static_cast<uint8_t*>(memory) + size)
            it = s.timers.erase(it);
        else
            ++it;
    }
    free(memory);
    d->memory = nullptr;
}

void* Shim::device_memory(qv_pci_dev_t* dev) const { return dev_of(dev)->memory; }

// Arms the switch of one service and replaces its earlier setting: the next after calls pass, then
// count calls fail. A count of zero turns it off.
void Shim::fail(Fail service, unsigned after, unsigned count)
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    s.failAfter[size_t(service)] = after;
    s.failCount[size_t(service)] = count;
}

// Gives out whole pages followed by a guard page, with zeroed contents. If the first request is
// one byte longer than a page, it takes pages 1 and 2, page 3 is its guard and the next range
// starts at page 4. A request for zero bytes uses up a page of addresses but cannot be accessed.
qv_uaddr_t Shim::user_alloc(uint64_t bytes, Perm perm)
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    reserve_window_locked(s);
    uint64_t span = round_up(std::max<uint64_t>(bytes, 1), kPage);
    // One unmapped guard page after every range.
    if (s.windowUsed + span + kPage > kWindowBytes)
        violation_locked(s, "user window exhausted");
    auto r = std::make_unique<UserRange>();
    r->base = reinterpret_cast<uintptr_t>(s.window) + s.windowUsed;
    r->bytes = bytes;
    r->pages.assign(span / kPage, perm);
    r->store = std::make_unique<uint8_t[]>(span);
    memset(r->store.get(), 0, span);
    s.windowUsed += span + kPage;
    qv_uaddr_t a = r->base;
    s.ranges[a] = std::move(r);
    return a;
}

// Works on whole pages: every page the bytes touch gets the new permission. One page's length that
// starts 100 bytes into page 0 changes pages 0 and 1. Unlike the data accessors, it accepts
// addresses up to the end of the last page as the end of the stretch.
void Shim::user_protect(qv_uaddr_t address, uint64_t bytes, Perm perm)
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    UserRange* r = range_of_locked(s, address);
    if (!r || address + bytes > r->base + r->pages.size() * kPage)
        violation_locked(s, "user_protect outside a range");
    for (uint64_t p = (address - r->base) / kPage; p < (address + bytes - r->base + kPage - 1) / kPage; ++p)
        r->pages[p] = perm;
}

// Acts as the user program and checks only the range, not the page permissions, so a test can fill
// a page that the driver may merely read. The other user_ accessors do the same.
void Shim::user_write(qv_uaddr_t address, const void* data, uint64_t bytes)
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    UserRange* r = range_of_locked(s, address);
    if (!r || address + bytes > r->base + r->bytes)
        violation_locked(s, "user_write outside a range");
    memcpy(r->store.get() + (address - r->base), data, bytes);
}

uint32_t Shim::user_load32(qv_uaddr_t address) const
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    UserRange* r = range_of_locked(s, address);
    if (!r || address % 4 != 0 || address + 4 > r->base + r->bytes)
        violation_locked(s, "user_load32 outside a range or unaligned");
    // Pairs with the release store in user_store32. The driver can reach the same bytes through a
    // mapping without taking the state mutex, so the mutex alone would not order these accesses.
    return __atomic_load_n(reinterpret_cast<uint32_t*>(r->store.get() + (address - r->base)), __ATOMIC_ACQUIRE);
}

void Shim::user_store32(qv_uaddr_t address, uint32_t value)
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    UserRange* r = range_of_locked(s, address);
    if (!r || address % 4 != 0 || address + 4 > r->base + r->bytes)
        violation_locked(s, "user_store32 outside a range or unaligned");
    __atomic_store_n(reinterpret_cast<uint32_t*>(r->store.get() + (address - r->base)), value, __ATOMIC_RELEASE);
}

void Shim::user_read(qv_uaddr_t address, void* data, uint64_t bytes) const
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    UserRange* r = range_of_locked(s, address);
    if (!r || address + bytes > r->base + r->bytes)
        violation_locked(s, "user_read outside a range");
    memcpy(data, r->store.get() + (address - r->base), bytes);
}

qv_uaddr_t Shim::user_unmapped() const
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    reserve_window_locked(s);
    return reinterpret_cast<uintptr_t>(s.window) + 16; // inside the never-mapped first page
}

uint64_t Shim::now_ns() const
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    return s.nowNs;
}

void Shim::advance_ns(uint64_t ns)
{
    uint64_t target = now_ns() + ns;
    advance_to(target);
}

// Moves only the real-time base. The monotonic clock and the queued events stay put, so a timer
// that is already armed keeps its due moment.
void Shim::step_real_time(int64_t delta100ns)
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    s.realBase += delta100ns;
    note_locked(s, "real time stepped by %lld x 100 ns", (long long)delta100ns);
}

void Shim::schedule(uint64_t at_ns, std::function<void()> fn)
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    schedule_locked(s, at_ns, std::move(fn), Context::Task);
}

// Events due in a step run on this new thread, with its own simulated processor state. A second
// start while the thread is running does nothing, and its arguments are ignored.
void Shim::start_clock_thread(uint64_t ns_per_step, unsigned real_us_per_step)
{
    State& s = st();
    if (s.clockRun.exchange(true))
        return;
    s.clockThread = std::thread([ns_per_step, real_us_per_step] {
        while (st().clockRun.load()) {
            Shim::get().advance_ns(ns_per_step);
            std::this_thread::sleep_for(std::chrono::microseconds(real_us_per_step));
        }
    });
}

// Does nothing if no clock thread was started. It returns only after the current step with its
// callbacks has ended, so it must not be called from a callback on the clock thread, which cannot
// join itself.
void Shim::stop_clock_thread()
{
    State& s = st();
    if (!s.clockRun.exchange(false))
        return;
    s.clockThread.join();
}

// Delivers on the calling thread before it returns, unless that thread has interrupts off. In
// deferred context with no lock held it is delivered at once, so an interrupt can nest inside a
// deferred handler.
void Shim::raise_interrupt(qv_pci_dev_t* dev)
{
    qv_pci_dev* d = dev_of(dev);
    Cpu& c = cpu();
    if (c.irqsOff > 0 || c.context == Context::Irq || c.context == Context::Timer) {
        // Local interrupts are off here: the line waits until they come back on.
        State& s = st();
        std::lock_guard<std::mutex> g(s.mu);
        // Queued for the present moment, so the spin unlock that brings the nesting back to zero
        // in task context delivers it through run_due.
        schedule_locked(
            s, s.nowNs, [d] { deliver_interrupt(d); }, Context::Task);
        return;
    }
    deliver_interrupt(d);
}

std::vector<IrqDelivery> Shim::deliveries(qv_pci_dev_t* dev) const
{
    qv_pci_dev* d = dev_of(dev);
    std::lock_guard<std::mutex> g(st().mu);
    return d->deliveries;
}

void Shim::set_debug_shared_irq(bool on)
{
    std::lock_guard<std::mutex> g(st().mu);
    st().debugSharedIrq = on;
}

bool Shim::node_exists(const std::string& path) const
{
    std::lock_guard<std::mutex> g(st().mu);
    return st().nodes.count(path) != 0;
}

std::vector<std::string> Shim::nodes() const
{
    std::lock_guard<std::mutex> g(st().mu);
    std::vector<std::string> out;
    for (auto& n : st().nodes)
        out.push_back(n.first);
    return out;
}

// The file enters the table before the driver's open runs, so the handle is already a known one
// during the callback. If the driver answers anything but 0, the file is dropped again, null is
// returned and its release entry is not called.
qv_file_t* Shim::open(const std::string& path, int* status)
{
    State& s = st();
    qv_file* f;
    {
        std::lock_guard<std::mutex> g(s.mu);
        auto it = s.nodes.find(path);
        if (it == s.nodes.end()) {
            note_locked(s, "open %s: no such node", path.c_str());
            if (status)
                *status = -2;
            return nullptr;
        }
        auto file = std::make_unique<qv_file>();
        file->id = s.nextFile++;
        file->node = it->second.id;
        file->device = it->second.device;
        file->fops = it->second.fops;
        file->path = path;
        f = file.get();
        s.files[f] = std::move(file);
        note_locked(s, "open %s: file %llu", path.c_str(), (unsigned long long)f->id);
    }
    int r = f->fops->open(f->device, f);
    if (status)
        *status = r;
    if (r != 0) {
        std::lock_guard<std::mutex> g(s.mu);
        s.files.erase(f);
        return nullptr;
    }
    return f;
}

int64_t Shim::ioctl(qv_file_t* file, uint32_t command, qv_uaddr_t argument)
{
    {
        std::lock_guard<std::mutex> g(st().mu);
        if (!st().files.count(file))
            violation_locked(st(), "ioctl on a file that is not open");
    }
    return file->fops->ioctl(file->device, file, command, argument);
}

// Reaches the callbacks that have no method of their own here, with fixed arguments. Any number
// outside the cases stops the process.
int64_t Shim::call_entry(qv_file_t* file, int entry)
{
    {
        std::lock_guard<std::mutex> g(st().mu);
        if (!st().files.count(file))
            violation_locked(st(), "call on a file that is not open");
    }
    const _qv_fops_t* f = file->fops;
    switch (entry) {
    case 1: return f->seek(file->device, file, 0, 0);
    case 2: return f->mmap(file->device, file, nullptr);
    case 3: return f->fasync(file->device, file, 1);
    case 4: return f->flush(file->device, file);
    }
    violation("no callback entry %d", entry);
}

// The driver's release runs while the handle is still in the table. The file is dropped whatever
// release returns, so the handle is void afterwards even when the result is an error.
int Shim::close(qv_file_t* file)
{
    {
        std::lock_guard<std::mutex> g(st().mu);
        if (!st().files.count(file))
            violation_locked(st(), "close of a file that is not open");
    }
    int r = file->fops->release(file->device, file);
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    note_locked(s, "close file %llu: %d", (unsigned long long)file->id, r);
    s.files.erase(file);
    return r;
}

size_t Shim::open_files() const
{
    std::lock_guard<std::mutex> g(st().mu);
    return st().files.size();
}

void Shim::set_capabilities(uint64_t mask) { cpu().caps = mask; }

Ledgers Shim::ledgers() const
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    Ledgers l;
    l.pins = s.pins.size();
    l.userMaps = s.userMaps.size();
    l.dmaMappings = s.dma.size();
    l.coherentPages = s.coherent.size();
    l.vmallocs = s.vmallocs.size();
    for (TimerState* t : s.timers)
        l.timersArmed += t->event != 0;
    for (auto& d : s.devs) {
        l.interrupts += d->interrupt;
        l.enabled += d->enabled;
        l.masters += d->master;
    }
    l.barsMapped = s.bars.size();
    l.nodes = s.nodes.size();
    l.copiesFromUser = s.copiesFromUser;
    l.copiesToUser = s.copiesToUser;
    return l;
}

Context Shim::context() const { return cpu().context; }

std::string Shim::journal() const
{
    std::lock_guard<std::mutex> g(st().mu);
    return journal_text(st());
}

// The board's view of a bus address: the page part selects the mapping and the low bits are added
// to the host pointer. The pointer holds for the rest of that page only, since the next page has
// an unrelated bus address. Null means that nothing is mapped there.
void* Shim::bus_to_host(uint64_t bus, uint32_t* direction) const
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    auto it = s.dma.find(bus & ~(kPage - 1));
    if (it != s.dma.end()) {
        if (direction)
            *direction = it->second.direction;
        return it->second.host + (bus & (kPage - 1));
    }
    auto c = s.coherent.find(bus & ~(kPage - 1));
    if (c != s.coherent.end()) {
        if (direction)
            *direction = QV_DMA_TO_DEVICE | QV_DMA_FROM_DEVICE;
        return static_cast<uint8_t*>(c->second.page) + (bus & (kPage - 1));
    }
    return nullptr;
}

} // namespace qvshim

// ---- The services ---------------------------------------------------------

using namespace qvshim;

namespace {

// The function and register behind a mapped address; anything but an aligned
// register inside a BAR stops the process with the journal.
struct Register {
    PciFunction* function;
    int bar;
    uint32_t offset;
};

// Finds the BAR that starts at or before the address. The length check uses the full difference,
// because the 32-bit offset could wrap for a distant address. Offset 6 inside a BAR is stopped as
// unaligned, offset 8 passes.
Register register_at(const volatile void* address, const char* access)
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    auto a = reinterpret_cast<uintptr_t>(address);
    auto it = s.bars.upper_bound(a);
    if (it == s.bars.begin())
        violation_locked(s, std::string("register ") + access + " outside every BAR");
    --it;
    const auto off = uint32_t(a - it->first);
    if (a - it->first >= it->second.length)
        violation_locked(s, std::string("register ") + access + " outside every BAR");
    if (off % 4)
        violation_locked(s, std::string("unaligned register ") + access);
    return {it->second.dev->function, it->second.bar, off};
}

} // namespace

extern "C" {

int qv_pci_enable_device(qv_pci_dev_t* dev)
{
    qv_pci_dev* d = dev_of(dev);
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    if (should_fail(s, Fail::EnableDevice))
        return -5;
    d->enabled = true;
    note_locked(s, "board %u enabled", d->index);
    return 0;
}

void qv_pci_disable_device(qv_pci_dev_t* dev)
{
    qv_pci_dev* d = dev_of(dev);
    std::lock_guard<std::mutex> g(st().mu);
    d->enabled = false;
    note_locked(st(), "board %u disabled", d->index);
}

void qv_pci_toggle_master(qv_pci_dev_t* dev, int on)
{
    qv_pci_dev* d = dev_of(dev);
    std::lock_guard<std::mutex> g(st().mu);
    d->master = on != 0;
    note_locked(st(), "board %u bus master %d", d->index, on != 0);
}

// All entries are cleared first, so on failure, and for BARs the board lacks, the caller sees null
// addresses that qv_pci_unmap_bars skips. bar_length is called with the state mutex held and must
// not call back into the shim.
int qv_pci_map_bars(qv_pci_dev_t* dev, qv_bar_t bars[QV_BAR_COUNT])
{
    qv_pci_dev* d = dev_of(dev);
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    for (int i = 0; i < QV_BAR_COUNT; ++i)
        bars[i] = qv_bar_t{nullptr, 0};
    if (should_fail(s, Fail::MapBars))
        return -12;
    // Wanted here for its fault handler: without it a driver that reads a BAR directly would die
    // with no explanation if no user memory had been allocated yet.
    reserve_window_locked(s);
    for (int i = 0; i < QV_BAR_COUNT; ++i) {
        uint32_t len = d->function->bar_length(i);
        if (!len)
            continue;
        // The BAR's address range is real but inaccessible: only qv_mmio_* reach the board.
        void* p = mmap(nullptr, len, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED)
            violation_locked(s, "cannot reserve a BAR");
        s.bars[reinterpret_cast<uintptr_t>(p)] = BarMapping{dev, i, len};
        bars[i] = qv_bar_t{p, len};
        note_locked(s, "board %u BAR %d mapped, %u bytes", d->index, i, len);
    }
    return 0;
}

void qv_pci_unmap_bars(qv_pci_dev_t* dev, qv_bar_t bars[QV_BAR_COUNT])
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    for (int i = 0; i < QV_BAR_COUNT; ++i) {
        if (!bars[i].address)
            continue;
        auto it = s.bars.find(reinterpret_cast<uintptr_t>(bars[i].address));
        if (it == s.bars.end() || it->second.dev != dev || it->second.bar != i)
            violation_locked(s, "unmap of a BAR that is not mapped");
        munmap(const_cast<void*>(bars[i].address), it->second.length);
        s.bars.erase(it);
        bars[i] = qv_bar_t{nullptr, 0};
    }
    note_locked(s, "BARs unmapped");
}

// With the shared-interrupt switch on, the handlers run once before this returns. The driver must
// have everything they touch ready by then, and cannot count on having stored the cookie yet.
int32_t qv_pci_request_interrupt(qv_pci_dev_t* dev, qv_hard_handler_t hard, qv_deferred_handler_t deferred,
                                 const char* name, void* device)
{
    qv_pci_dev* d = dev_of(dev);
    bool fire;
    {
        State& s = st();
        std::lock_guard<std::mutex> g(s.mu);
        if (should_fail(s, Fail::RequestInterrupt))
            return -16;
        if (d->interrupt)
            violation_locked(s, "interrupt requested twice");
        d->interrupt = true;
        d->cookie = int32_t(d->index + 10);
        d->hard = hard;
        d->deferred = deferred;
        d->handlerDevice = device;
        note_locked(s, "board %u interrupt \"%s\" requested, cookie %d", d->index, name, d->cookie);
        fire = s.debugSharedIrq;
    }
    if (fire)
        deliver_interrupt(d);
    return d->cookie;
}

// A negative cookie, such as a failed request returns, is only journalled. Otherwise cookie and
// device must match the request. With the shared-interrupt switch on, the handlers run one last
// time before they are detached, so what they use must still be intact.
void qv_pci_release_interrupt(qv_pci_dev_t* dev, int32_t cookie, void* device)
{
    qv_pci_dev* d = dev_of(dev);
    if (cookie < 0) {
        NOTE("board %u interrupt release with cookie %d: nothing held", d->index, cookie);
        return;
    }
    bool fire;
    {
        State& s = st();
        std::lock_guard<std::mutex> g(s.mu);
        if (!d->interrupt || cookie != d->cookie || device != d->handlerDevice)
            violation_locked(s, "release of an interrupt that is not held");
        fire = s.debugSharedIrq;
    }
    if (fire)
        deliver_interrupt(d);
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    d->interrupt = false;
    d->cookie = -1;
    note_locked(s, "board %u interrupt released", d->index);
}

uint32_t qv_mmio_read32(const volatile void* address)
{
    const Register r = register_at(address, "read");
    return r.function->read32(r.bar, r.offset);
}

// register_at has released the state mutex by the time the board is called, so a board may raise
// an interrupt or look up bus addresses from inside a register access.
void qv_mmio_write32(volatile void* address, uint32_t value)
{
    const Register r = register_at(address, "write");
    r.function->write32(r.bar, r.offset, value);
}

// Maps one page of a pin at a page-aligned offset and returns a random bus address for it.
// Neighbouring pages do not get neighbouring addresses, so the driver has to keep one for each
// page. Misuse is checked before the failure switch, so an injected failure cannot cover it up.
uint64_t qv_pci_dma_map_page(qv_pci_dev_t* dev, qv_pages_t* pages, void* kernel_base, uint64_t offset,
                             uint32_t direction)
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    auto p = s.pins.find(pages);
    if (p == s.pins.end())
        violation_locked(s, "DMA mapping of pages that are not pinned");
    if (offset % kPage || offset >= round_up(p->second.bytes, kPage))
        violation_locked(s, "DMA mapping outside the pinned range");
    if (direction != QV_DMA_TO_DEVICE && direction != QV_DMA_FROM_DEVICE)
        violation_locked(s, "DMA mapping with a bad direction");
    if (should_fail(s, Fail::DmaMapPage))
        return 0;
    UserRange* r = p->second.range;
    uint8_t* host = r->store.get() + (p->second.address - r->base) + offset;
    uint64_t bus = fresh_frame(s) * kPage;
    s.dma[bus] = DmaMapping{dev, host, direction, pages};
    return bus;
}

// Takes exactly the address, device and direction of the mapping. The frame goes back to the pool,
// and the pin can be released only when all of its mappings have gone.
void qv_pci_dma_unmap_page(qv_pci_dev_t* dev, uint64_t bus, uint32_t direction)
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    auto it = s.dma.find(bus);
    if (it == s.dma.end() || it->second.dev != dev)
        violation_locked(s, "DMA unmap of a bus address that is not mapped");
    if (it->second.direction != direction)
        violation_locked(s, "DMA unmap with another direction than the mapping");
    s.dma.erase(it);
    s.frames.erase(bus / kPage);
}

// Accepts exactly one page. The page is zeroed, and its frame comes from the same pool as the DMA
// mappings. On an injected failure the result is null and the bus variable is left untouched.
void* qv_dma_alloc_coherent(qv_pci_dev_t* dev, uint32_t bytes, uint64_t* bus, uint32_t tag)
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    if (bytes != kPage)
        violation_locked(s, "coherent allocation of other than one page");
    if (should_fail(s, Fail::DmaAllocCoherent))
        return nullptr;
    void* page = aligned_alloc(kPage, kPage);
    memset(page, 0, kPage);
    uint64_t b = fresh_frame(s) * kPage;
    s.coherent[b] = Coherent{dev, page, tag};
    *bus = b;
    return page;
}

void qv_dma_free_coherent(qv_pci_dev_t* dev, uint32_t bytes, void* kernel_address, uint64_t bus)
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    auto it = s.coherent.find(bus);
    if (it == s.coherent.end() || it->second.page != kernel_address || it->second.dev != dev || bytes != kPage)
        violation_locked(s, "free of a coherent page that was not allocated so");
    free(it->second.page);
    s.coherent.erase(it);
    s.frames.erase(bus / kPage);
}

// Returns 1 on success and 0 on failure, with a null handle in that case. All the pages must be
// writable, so a stretch with even one read-only page is refused as a whole. A length of zero is
// refused too.
int qv_lock_pages(qv_pages_t** pages, qv_uaddr_t address, uint64_t bytes)
{
    require_may_sleep("pinning user pages");
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    *pages = nullptr;
    if (should_fail(s, Fail::LockPages))
        return 0;
    UserRange* r = range_of_locked(s, address);
    if (!r || bytes == 0 || accessible_locked(s, address, bytes, true) != bytes) {
        note_locked(s, "pin of %llu bytes at %#llx refused", (unsigned long long)bytes, (unsigned long long)address);
        return 0;
    }
    auto h = std::make_unique<qv_pages>();
    h->id = s.nextPin++;
    qv_pages_t* handle = h.get();
    s.pinHandles[handle] = std::move(h);
    s.pins[handle] = Pin{address, bytes, r};
    *pages = handle;
    note_locked(s, "pinned %llu bytes at %#llx", (unsigned long long)bytes, (unsigned long long)address);
    return 1;
}

// Comes last in the teardown: kernel mappings and DMA mappings of the pages must be gone, and the
// size must equal that of the pin. Anything else stops the process.
void qv_unlock_pages(qv_pages_t* pages, uint64_t bytes)
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    auto it = s.pins.find(pages);
    if (it == s.pins.end())
        violation_locked(s, "unpin of pages that are not pinned");
    if (it->second.bytes != bytes)
        violation_locked(s, "unpin with another size than the pin");
    if (it->second.maps)
        violation_locked(s, "unpin while the pages are still mapped");
    for (auto& m : s.dma)
        if (m.second.pin == pages)
            violation_locked(s, "unpin with DMA mappings still live");
    s.pins.erase(it);
    s.pinHandles.erase(pages);
    note_locked(s, "unpinned %llu bytes", (unsigned long long)bytes);
}

// The result points into the backing store, not into the window, so the driver may read and write
// through it directly and the user side sees the same bytes. It stays valid until qv_unmap_user.
void* qv_map_user(qv_pages_t* pages, uint64_t bytes)
{
    require_may_sleep("mapping user pages");
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    auto it = s.pins.find(pages);
    if (it == s.pins.end())
        violation_locked(s, "map of pages that are not pinned");
    if (it->second.bytes != bytes)
        violation_locked(s, "map with another size than the pin");
    if (should_fail(s, Fail::MapUser))
        return nullptr;
    UserRange* r = it->second.range;
    void* k = r->store.get() + (it->second.address - r->base);
    // Two separate pins can start at the same address and would then share a key; the second entry
    // would overwrite the first and spoil the map counts.
    if (s.userMaps.count(k))
        violation_locked(s, "the same pinned range mapped twice");
    s.userMaps[k] = pages;
    ++it->second.maps;
    return k;
}

void qv_unmap_user(void* kernel_address)
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    auto it = s.userMaps.find(kernel_address);
    if (it == s.userMaps.end())
        violation_locked(s, "unmap of a user mapping that does not exist");
    --s.pins.at(it->second).maps;
    s.userMaps.erase(it);
}

// Returns the number of bytes not copied, so 0 is success. The part before the first inaccessible
// byte is still copied: of 100 bytes with 60 reachable, 60 arrive and the result is 40. The count
// of copies goes up in either case.
uint64_t qv_copy_from_user(void* destination, qv_uaddr_t source, uint64_t bytes)
{
    require_may_sleep("user copy");
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    ++s.copiesFromUser;
    uint64_t ok = accessible_locked(s, source, bytes, false);
    for (uint64_t done = 0; done < ok;) {
        UserRange* r = range_of_locked(s, source + done);
        uint64_t n = std::min<uint64_t>(ok - done, r->base + r->bytes - (source + done));
        memcpy(static_cast<uint8_t*>(destination) + done, r->store.get() + (source + done - r->base), n);
        done += n;
    }
    if (ok != bytes)
        note_locked(s, "copy from user %#llx: %llu of %llu bytes not copied", (unsigned long long)source,
                    (unsigned long long)(bytes - ok), (unsigned long long)bytes);
    return bytes - ok;
}

// The same rules as for copying in, but each page must be writable. A partial copy leaves its
// first bytes changed in user memory.
uint64_t qv_copy_to_user(qv_uaddr_t destination, const void* source, uint64_t bytes)
{
    require_may_sleep("user copy");
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    ++s.copiesToUser;
    uint64_t ok = accessible_locked(s, destination, bytes, true);
    for (uint64_t done = 0; done < ok;) {
        UserRange* r = range_of_locked(s, destination + done);
        uint64_t n = std::min<uint64_t>(ok - done, r->base + r->bytes - (destination + done));
        memcpy(r->store.get() + (destination + done - r->base), static_cast<const uint8_t*>(source) + done, n);
        done += n;
    }
    if (ok != bytes)
        note_locked(s, "copy to user %#llx: %llu of %llu bytes not copied", (unsigned long long)destination,
                    (unsigned long long)(bytes - ok), (unsigned long long)bytes);
    return bytes - ok;
}

// Sleeping must be allowed. The tag is kept for the journal and for the leak message in
// Shim::remove. A request for zero bytes still yields a distinct block that has to be freed.
void* qv_vmalloc(uint64_t bytes, uint32_t tag)
{
    require_may_sleep("vmalloc");
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    if (should_fail(s, Fail::Vmalloc))
        return nullptr;
    void* p = malloc(std::max<uint64_t>(bytes, 1));
    if (!p)
        return nullptr;
    memset(p, 0x5A, bytes); // like the kernel's: never zeroed
    s.vmallocs[p] = {bytes, tag};
    note_locked(s, "vmalloc %llu bytes, tag %08x", (unsigned long long)bytes, tag);
    return p;
}

void qv_vfree(void* memory)
{
    if (!memory)
        return;
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    auto it = s.vmallocs.find(memory);
    if (it == s.vmallocs.end())
        violation_locked(s, "vfree of memory not from qv_vmalloc");
    note_locked(s, "vfree tag %08x", it->second.second);
    s.vmallocs.erase(it);
    free(memory);
}

void* qv_memcpy(void* destination, const void* source, size_t bytes) { return memcpy(destination, source, bytes); }

// Builds the state in place, over whatever the memory held. Nothing ever destroys it; the lock
// simply goes away with the memory around it.
void qv_spin_lock_init(qv_spinlock_t* lock)
{
    auto* s = new (lock) SpinState;
    s->magic = kLockMagic;
}

// The holder is checked before locking, because a thread that locks its own mutex again would hang
// or worse. Only this thread can store its own serial, so the comparison cannot be fooled by
// another one.
void qv_spin_lock(qv_spinlock_t* lock)
{
    SpinState* s = spin(lock);
    Cpu& c = cpu();
    if (s->holder.load() == c.serial)
        violation("recursive spin lock %p", (void*)lock);
    s->mutex.lock();
    s->holder.store(c.serial);
    ++c.irqsOff;
    ++c.locksTaken;
}

void qv_spin_unlock(qv_spinlock_t* lock)
{
    SpinState* s = spin(lock);
    Cpu& c = cpu();
    if (s->holder.load() != c.serial)
        violation("spin unlock %p by a thread not holding it", (void*)lock);
    // Cleared while the mutex is still held. After the unlock another thread could already have
    // stored its serial, and this store would wipe it out.
    s->holder.store(0);
    s->mutex.unlock();
    --c.irqsOff;
    // Comes last, since events can run only once the nesting has dropped. A deferred interrupt or
    // an overdue timer may therefore run inside any unlock that brings it to zero in task context.
    run_due();
}

int qv_spin_is_locked(qv_spinlock_t* lock) { return spin(lock)->holder.load() != 0; }

// The save words hold the nesting depth after locking and the address of the lock, not processor
// flags. Locking A and then B gives depths 1 and 2; releasing A first finds depth 2 against the
// saved 1 and stops the process, so locks must be released in reverse order.
void qv_spin_lock_irqsave(qv_spinlock_t* lock, uint64_t* save0, uint64_t* save1)
{
    qv_spin_lock(lock);
    *save0 = uint64_t(cpu().irqsOff);
    *save1 = reinterpret_cast<uintptr_t>(lock);
}

void qv_spin_unlock_irqrestore(qv_spinlock_t* lock, uint64_t save0, uint64_t save1)
{
    if (save1 != reinterpret_cast<uintptr_t>(lock) || save0 != uint64_t(cpu().irqsOff))
        violation("irqrestore with save words of another lock or nesting");
    qv_spin_unlock(lock);
}

// Turns simulated nanoseconds into ticks. Whole blocks of 1250 ns and the remainder are scaled
// apart, so the product does not overflow for large times as ns * 24 would earlier. For 2000 ns: 1
// * 24 + 750 * 24 / 1250 = 24 + 14 = 38 ticks.
uint64_t qv_time_get(uint64_t* rate)
{
    if (rate)
        *rate = Shim::kTickRate;
    uint64_t ns = Shim::get().now_ns();
    // 19.2 MHz: 24 ticks every 1250 ns
    return ns / 1250 * 24 + ns % 1250 * 24 / 1250;
}

// The base that step_real_time moves, plus the simulated time in 100 ns units rounded down: 250 ns
// adds 2.
int64_t qv_time_get_real(void)
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    return s.realBase + int64_t(s.nowNs / 100);
}

// Permitted under a spin lock and in any context. There it moves the time without running events,
// whereas qv_sleep_us refuses such callers outright.
void qv_delay_us(uint32_t microseconds) { advance_to(Shim::get().now_ns() + uint64_t(microseconds) * 1000); }

void qv_sleep_us(uint32_t microseconds)
{
    require_may_sleep("sleep");
    advance_to(Shim::get().now_ns() + uint64_t(microseconds) * 1000);
}

// Builds the state in place, unarmed, and registers it for the leak check. It must not be used on
// an armed timer: the event id would be lost, and the queued event could no longer be cancelled.
void qv_timer_init(qv_timer_t* timer, uint32_t slot, qv_timer_routine_t routine, void* device)
{
    auto* t = new (timer) TimerState{kTimerMagic, slot, routine, device, 0};
    std::lock_guard<std::mutex> g(st().mu);
    st().timers.insert(t);
}

// Arms the timer, replacing any earlier setting. A negative due time is relative in 100 ns units:
// -50 fires 5000 ns from now. Zero or a positive one is absolute real time, converted to the
// monotonic clock once, here; if it has passed, the timer is due immediately but runs only when
// events are next dispatched.
void qv_timer_set(qv_timer_t* timer, int64_t due, uint32_t slot)
{
    TimerState* t = timer_state(timer);
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    uint64_t at;
    if (due < 0) {
        at = s.nowNs + uint64_t(-due) * 100;
    } else {
        int64_t real = s.realBase + int64_t(s.nowNs / 100);
        at = s.nowNs + (due > real ? uint64_t(due - real) * 100 : 0);
    }
    if (t->event)
        cancel_event_locked(s, t->event);
    t->slot = slot;
    t->event = schedule_locked(
        s, at,
        [t, timer] {
            qv_timer_routine_t routine;
            {
                std::lock_guard<std::mutex> g2(st().mu);
                // Cleared before the routine is called, so that the routine may arm the timer
                // again. Clearing it afterwards would erase the new event's id.
                t->event = 0;
                note_locked(st(), "timer %p fires", (void*)timer);
                routine = t->routine;
            }
            routine(timer);
        },
        Context::Timer);
    note_locked(s, "timer %p set for %.3f us", (void*)timer, double(at) / 1000.0);
}

// Harmless on a timer that is not armed. It takes the event out of the queue but does not wait for
// a routine that has already started on another thread.
void qv_timer_cancel(qv_timer_t* timer)
{
    TimerState* t = timer_state(timer);
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    if (t->event) {
        cancel_event_locked(s, t->event);
        t->event = 0;
        note_locked(s, "timer %p cancelled", (void*)timer);
    }
}

// The path is the key and must be free; the short name is only kept and journalled. On failure the
// record is left unwritten. From the moment the mutex is released the node can be opened, so
// device and fops must be ready before this call.
int qv_cdev_register(qv_cdev_record_t* record, qv_pci_dev_t* dev, void* device, const _qv_fops_t* fops,
                     const char* short_name, const char* path_name)
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    if (should_fail(s, Fail::CdevRegister))
        return -12;
    if (s.nodes.count(path_name)) {
        note_locked(s, "node %s exists: registration refused", path_name);
        return -17;
    }
    Node n{s.nextNode++, short_name, path_name, dev, device, fops, record};
    record->words[14] = n.id;
    record->words[15] = kNodeMagic;
    s.nodes[path_name] = n;
    note_locked(s, "node %s (%s) registered, mode 0660", path_name, short_name);
    return 0;
}

// Matches the record's address as well as the id and the magic number written at registration. A
// copied record, an overwritten one or a second call therefore stops the process, since success
// clears both words.
void qv_cdev_deregister(qv_cdev_record_t* record)
{
    State& s = st();
    std::lock_guard<std::mutex> g(s.mu);
    for (auto it = s.nodes.begin(); it != s.nodes.end(); ++it)
        if (it->second.record == record && record->words[14] == it->second.id && record->words[15] == kNodeMagic) {
            note_locked(s, "node %s deregistered", it->first.c_str());
            s.nodes.erase(it);
            record->words[14] = record->words[15] = 0;
            return;
        }
    violation_locked(s, "deregister of a record that is not registered");
}

qv_task_t* qv_current(void)
{
    // One per thread; like a task's, the handle may be reused once it ends.
    thread_local qv_task task{cpu().serial};
    return &task;
}

// Asks for the capabilities of the calling thread. Numbers from 64 up answer 0, as shifting a
// 64-bit mask that far is undefined. With mask 4, capability 2 gives 1 and capability 1 gives 0.
int qv_capable(uint32_t capability)
{
    int r = capability < 64 && (cpu().caps >> capability & 1);
    NOTE("capable(%u): %d", capability, r);
    return r;
}

const char* qv_module_name(void) { return "kx460ml"; }

// Returns the length the whole text would have had, so a result of size or more means that it was
// cut.
int qv_snprintf(char* buffer, size_t size, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int r = vsnprintf(buffer, size, format, ap);
    va_end(ap);
    return r;
}

// Changes the letters A to Z only and leaves every other value alone, whatever the locale of the
// process.
int qv_tolower(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

} // extern "C"
