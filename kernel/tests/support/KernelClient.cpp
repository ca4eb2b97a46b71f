// Test client of the kx460ml core.
#include "KernelClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "kx460ml.h"

namespace kxtest {

Bench::Bench()
{
    qvshim::shim().reset();
    qvshim::shim().load(
        qvshim::DriverEntries{&qv_driver_init, &qv_driver_exit, &qv_device_probe, &qv_device_remove, &qv_device_size});
}

Bench::~Bench()
{
    if (testing::Test::HasFailure()) {
        fprintf(stderr, "%s", qvshim::shim().journal().c_str());
        for (auto& b : m_Boards)
            fprintf(stderr, "%s", b->journal_text().c_str());
    }
    for (auto& b : m_Boards)
        b->set_threaded(false);
    while (!m_Probed.empty())
        remove(*m_Probed.back());
    qvshim::shim().unload();
}

kx460sim::Board& Bench::add_board(const kx460sim::BoardSetup& setup)
{
    m_Boards.push_back(std::make_unique<kx460sim::Board>(setup));
    m_Boards.back()->plug();
    return *m_Boards.back();
}

void* Bench::probe(kx460sim::Board& board)
{
    void* memory = qvshim::shim().probe(board.dev());
    m_Probed.push_back(&board);
    return memory;
}

void Bench::remove(kx460sim::Board& board)
{
    qvshim::shim().remove(board.dev());
    m_Probed.erase(std::find(m_Probed.begin(), m_Probed.end(), &board));
}

Call_Context make_context(int64_t function, std::initializer_list<uint64_t> slots, uint64_t check)
{
    Call_Context c{};
    c.m_Check = check;
    c.m_Function = function;
    int i = 0;
    for (uint64_t s : slots)
        c.m_Args[i++] = s;
    return c;
}

Node::Node(const std::string& path) { m_File = qvshim::shim().open(path, &m_Status); }

Node::~Node()
{
    if (m_File)
        qvshim::shim().close(m_File);
}

int64_t Node::call(const Call_Context& context, uint32_t command)
{
    m_LastContext = User::alloc(sizeof(Call_Context));
    User::write(m_LastContext, context);
    return call_at(m_LastContext, command);
}

int64_t Node::call(int64_t function, std::initializer_list<uint64_t> slots)
{
    return call(make_context(function, slots));
}

int64_t Node::call_at(qv_uaddr_t context, uint32_t command) { return qvshim::shim().ioctl(m_File, command, context); }

Call_Context Node::last_context() const { return User::read<Call_Context>(m_LastContext); }

} // namespace kxtest
