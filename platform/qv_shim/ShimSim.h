// The simulated kernel shim: the qv_ services over ledgers, a virtual clock,
// a reserved user-address window and a node table, so the kx460ml core runs
// and is judged as a user-space library. Misuse a kernel would not survive
// (sleeping under a spin lock, touching user memory directly, leaving
// anything behind at remove) aborts the process with the journal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "qv_shim.h"

namespace qvshim {

// A PCI function behind the simulated bus: the board model implements it.
// Reads and writes arrive with BAR-relative, 4-byte aligned offsets.
class PciFunction {
public:
    virtual ~PciFunction() = default;
    virtual uint32_t bar_length(int bar) const = 0; // 0: absent
    virtual uint32_t read32(int bar, uint32_t offset) = 0;
    virtual void write32(int bar, uint32_t offset, uint32_t value) = 0;
};

// The core's exports, handed over rather than linked so that the shim's own
// tests can load a stand-in driver.
struct DriverEntries {
    int (*init)();
    void (*exit)();
    int (*probe)(qv_pci_dev_t* dev, void* memory);
    void (*remove)(void* device);
    const uint32_t* device_size;
};

// Services that a test can make fail.
enum class Fail {
    EnableDevice,
    MapBars,
    RequestInterrupt,
    DmaMapPage,
    DmaAllocCoherent,
    LockPages,
    MapUser,
    Vmalloc,
    CdevRegister,
    Count_
};

// What the calling thread is running as.
enum class Context { Task, Irq, Deferred, Timer };
const char* context_name(Context c);

// Page permissions of simulated user memory.
enum class Perm : uint8_t { None = 0, Read = 1, ReadWrite = 3 };

// One interrupt as the core's hard handler answered it.
struct IrqDelivery {
    int claimed;         // the hard handler's answer
    unsigned locksTaken; // spin locks the hard handler took
    bool deferredRan;
};

struct Ledgers {
    size_t pins = 0, userMaps = 0, dmaMappings = 0, coherentPages = 0, vmallocs = 0;
    size_t timersArmed = 0, interrupts = 0, barsMapped = 0, enabled = 0, masters = 0, nodes = 0;
    // Calls of the user copies so far, successful or not (not outstanding state).
    uint64_t copiesFromUser = 0, copiesToUser = 0;
    bool empty() const
    {
        return pins + userMaps + dmaMappings + coherentPages + vmallocs + timersArmed + interrupts + barsMapped +
                   enabled + masters + nodes ==
               0;
    }
};

class Shim {
public:
    static Shim& get();

    // Forgets every device, node, ledger entry, switch and credential and sets
    // the clocks back; only between cases, with nothing probed.
    void reset();

    // Driver and devices
    void load(const DriverEntries& driver);
    void unload();
    qv_pci_dev_t* add_function(PciFunction& function);
    void* probe(qv_pci_dev_t* dev); // the device memory the core built in
    void remove(qv_pci_dev_t* dev); // aborts on anything the device left behind
    void* device_memory(qv_pci_dev_t* dev) const;
    uint32_t device_size() const;

    // Failure switches: the service fails `count` times after `after` successes.
    void fail(Fail service, unsigned after = 0, unsigned count = 1);

    // Simulated user memory, as a test (not the core) sees it.
    qv_uaddr_t user_alloc(uint64_t bytes, Perm perm = Perm::ReadWrite);
    void user_protect(qv_uaddr_t address, uint64_t bytes, Perm perm);
    void user_write(qv_uaddr_t address, const void* data, uint64_t bytes);
    void user_read(qv_uaddr_t address, void* data, uint64_t bytes) const;
    // One aligned 32-bit word, read or written in one access: how a client
    // touches the words it shares with the core while the core runs.
    uint32_t user_load32(qv_uaddr_t address) const;
    void user_store32(qv_uaddr_t address, uint32_t value);
    // An address inside the window that belongs to no range.
    qv_uaddr_t user_unmapped() const;

    // Virtual time: 19.2 MHz ticks, 100-ns real time that a test may step.
    static constexpr uint64_t kTickRate = 19200000;
    uint64_t now_ns() const;
    void advance_ns(uint64_t ns);
    void step_real_time(int64_t delta100ns);
    // Runs fn at virtual time at_ns (in task context, interrupts on).
    void schedule(uint64_t at_ns, std::function<void()> fn);
    // A thread that advances the clock step by step, for runs under TSan.
    void start_clock_thread(uint64_t ns_per_step, unsigned real_us_per_step);
    void stop_clock_thread();

    // Interrupts: delivered now, or at the end of the caller's spin lock.
    void raise_interrupt(qv_pci_dev_t* dev);
    // Since the board's last probe, kept past its remove.
    std::vector<IrqDelivery> deliveries(qv_pci_dev_t* dev) const;
    // Like a kernel that checks shared lines: one interrupt right after a
    // successful request and one right before its release.
    void set_debug_shared_irq(bool on);

    // Nodes, opened by path name.
    bool node_exists(const std::string& path) const;
    std::vector<std::string> nodes() const;
    qv_file_t* open(const std::string& path, int* status = nullptr);
    int64_t ioctl(qv_file_t* file, uint32_t command, qv_uaddr_t argument);
    int64_t call_entry(qv_file_t* file, int entry); // callbacks 1-4
    int close(qv_file_t* file);
    size_t open_files() const;

    // Credentials of the calling thread.
    void set_capabilities(uint64_t mask);
    static constexpr uint64_t cap(uint32_t c) { return uint64_t{1} << c; }

    // Ledgers, the calling thread's context and the journal.
    Ledgers ledgers() const;
    Context context() const;
    std::string journal() const;
    // Host page behind a bus address, and the direction it was mapped for
    // (null when nothing is mapped there): the board's DMA engine uses this.
    void* bus_to_host(uint64_t bus, uint32_t* direction) const;

private:
    Shim() = default;
};

inline Shim& shim() { return Shim::get(); }

} // namespace qvshim
