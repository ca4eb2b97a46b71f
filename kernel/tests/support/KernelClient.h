// Test client of the kx460ml core: loads it into the simulated shim, plugs
// and probes board models, opens nodes and makes calls through user memory
// the way the user-side board manager does.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Kx460Board.h"
#include "ShimSim.h"
#include "kx460ml_abi.h"

namespace kxtest {

// A firmware id whose type carries no known flash.
constexpr uint32_t kNoFlashFirmware = 0x60000001;
// The name a board gets while its soft number keeps the marker 0xBADBADBAD.
inline const std::string kMarkerPath = "kxext/kx460ml-50159344557";

// One case's world: a fresh shim with the core loaded. On destruction every
// board still probed is removed, and a failed case prints the journals.
class Bench {
public:
    Bench();
    ~Bench();
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    kx460sim::Board& add_board(const kx460sim::BoardSetup& setup = {kNoFlashFirmware, 0, 0});
    void* probe(kx460sim::Board& board);
    void remove(kx460sim::Board& board);

private:
    std::vector<std::unique_ptr<kx460sim::Board>> m_Boards;
    std::vector<kx460sim::Board*> m_Probed;
};

// Simulated user memory of the test process.
struct User {
    static qv_uaddr_t alloc(uint64_t bytes, qvshim::Perm perm = qvshim::Perm::ReadWrite)
    {
        return qvshim::shim().user_alloc(bytes, perm);
    }
    template <typename T>
    static T read(qv_uaddr_t address)
    {
        T v;
        qvshim::shim().user_read(address, &v, sizeof v);
        return v;
    }
    template <typename T>
    static void write(qv_uaddr_t address, const T& v)
    {
        qvshim::shim().user_write(address, &v, sizeof v);
    }
};

Call_Context make_context(int64_t function, std::initializer_list<uint64_t> slots = {},
                          uint64_t check = KX460ML_CALL_CHECK);

// An open file on a board's node.
class Node {
public:
    explicit Node(const std::string& path = kMarkerPath);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    bool is_open() const { return m_File != nullptr; }
    int open_status() const { return m_Status; }
    qv_file_t* file() const { return m_File; }

    // The context in fresh user memory, command 0x220003 unless told.
    int64_t call(const Call_Context& context, uint32_t command = KX460ML_IOCTL_CALL);
    int64_t call(int64_t function, std::initializer_list<uint64_t> slots = {});
    // The context already placed by the test.
    int64_t call_at(qv_uaddr_t context, uint32_t command = KX460ML_IOCTL_CALL);
    // The bytes at the context's address after the last call().
    Call_Context last_context() const;

private:
    qv_file_t* m_File = nullptr;
    int m_Status = 0;
    qv_uaddr_t m_LastContext = 0;
};

} // namespace kxtest
