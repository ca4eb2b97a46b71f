// A program that knows the shared RAM and FIFO classes only by their
// identifiers and interfaces: it creates them through the registrations
// directory and uses them as a client of the module would.
#include <cstdio>
#include <cstring>
#include <string>

#include <fmt/format.h>

#include "qv/QVSmartPtr.h"
#include "qvtk/IQVClientSharedRAM.h"
#include "qvtk/IQVRAMClientFifo.h"
#include "qvtk/IQVRAMClientFifoMgr.h"
#include "qvtk/IQVRAMFifo.h"
#include "qvtk/IQVRAMServerFifo.h"
#include "qvtk/IQVRAMServerFifoMgr.h"
#include "qvtk/IQVServerSharedRAM.h"
#include "qvtk/QVToolkitIds.h"

using namespace qvtk;

namespace {

// Runs two client scenarios, one for shared RAM and one for the FIFO, and prints a line of status
// codes for each. Both follow the same path: create a server and a client manager, connect them,
// create the client end, then look up the server end by the client's GUID and compare what arrived
// there. Each step appends its HRESULT to the line, and a step that yields no object returns the
// line as it stands, so the text ends at the point of failure.
std::string Hex(HRESULT hr) { return fmt::format("0x{:08X}", static_cast<std::uint32_t>(hr)); }

template <class I>
bool Answers(qv::IQVUnknown* object) {
    qv::QVSmartPtr<I> view;
    return object->QueryInterface(I::__uuid, reinterpret_cast<void**>(&view)) == S_OK && view;
}

// A view written by the client, read back through the server-side block.
std::string SharedRam() {
    qv::QVSmartPtr<IQVServerSharedRAMMgr> servers;
    qv::QVSmartPtr<IQVClientSharedRAMMgr> clients;
    std::string line = "shared ram: managers " + Hex(servers.CoCreateInstance(CLINFO_QVServerSharedRAMMgr)) + " " +
                       Hex(clients.CoCreateInstance(CLINFO_QVClientSharedRAMMgr));
    if (!servers || !clients) return line;
    // Has to come before the view is created: a client manager without a connected server manager
    // refuses with E_INVALIDARG.
    line += " connect " + Hex(clients->ConnectPearMgr(servers));
    qv::QVSmartPtr<qv::IQVUnknown> view;
    line += " view " + Hex(clients->CreateClientSharedRAM(qv::GUID{}, 65536, &view));
    if (!view) return line;
    qv::QVSmartPtr<IQVClientSharedRAM> client;
    view->QueryInterface(IQVClientSharedRAM::__uuid, reinterpret_cast<void**>(&client));
    qv::GUID id{};
    std::uint8_t* mine = nullptr;
    int size = 0;
    // The view was requested with a zero GUID, so the one it was given has to be read back before
    // the server side can be searched.
    client->GetIdGuid(&id);
    client->GetParameters(&mine, &size);
    // The cast keeps the low byte: i = 20 gives 260, stored as 4.
    for (int i = 0; i < size; ++i) mine[i] = static_cast<std::uint8_t>(i * 13);

    qv::QVSmartPtr<qv::IQVUnknown> found;
    line += " find " + Hex(servers->GetSharedRAMByGUID(id, &found));
    qv::QVSmartPtr<IQVServerSharedRAM> block;
    if (found) found->QueryInterface(IQVServerSharedRAM::__uuid, reinterpret_cast<void**>(&block));
    std::uint8_t* theirs = nullptr;
    int theirSize = 0;
    if (block) block->GetParameters(&theirs, &theirSize);
    // Two different addresses with equal bytes mean two mappings of one memory, not one pointer
    // handed out twice. The null and size checks come first so that memcmp never reads through a
    // null pointer or past the smaller block.
    const bool same = theirs != nullptr && theirs != mine && theirSize == size && std::memcmp(theirs, mine, size) == 0;
    return line + " bytes " + (same ? "shared" : "not shared");
}

// One chunk from a client writer to its reading server FIFO.
std::string Fifo() {
    qv::QVSmartPtr<IQVRAMServerFifoMgrEx2> servers;
    qv::QVSmartPtr<IQVRAMClientFifoMgr2> clients;
    std::string line = "fifo: managers " + Hex(servers.CoCreateInstance(CLINFO_QVRAMServerFifoMgr)) + " " +
                       Hex(clients.CoCreateInstance(CLINFO_QVRAMClientFifoMgr));
    if (!servers || !clients) return line;
    // fmt prints a bool as a word, so four supported interfaces read "truetruetruetrue".
    line += fmt::format(" answer {}{}{}{}", Answers<IQVRAMServerFifoMgr>(servers),
                        Answers<IQVRAMServerFifoMgrEx>(servers), Answers<IQVRAMServerFifoMgr2>(servers),
                        Answers<IQVRAMClientFifoMgr>(clients));
    line += " connect " + Hex(clients->ConnectPearMgr(servers));
    qv::QVSmartPtr<qv::IQVUnknown> client;
    long ringSize = 0;
    line += " pair " + Hex(clients->CreateClientFifo(1, 0x100000, 0x100000, 0, &ringSize, &client));
    if (!client) return line;
    line += fmt::format(" ring {}", ringSize);

    qv::QVSmartPtr<IQVRAMWriteFifo> writer;
    client->QueryInterface(IQVRAMWriteFifo::__uuid, reinterpret_cast<void**>(&writer));
    std::uint8_t* data = nullptr;
    std::uint32_t room = 0;
    writer->GetChunksBuff(5, 5, &data, &room, 0);
    std::memcpy(data, "chunk", 5);
    CQVRAMFifoChunkClientInfo info{};
    info.Length = 3;
    std::memcpy(info.Data, "abc", 3);
    // Confirms the 5 bytes written above and attaches the 3 bytes of client info, which the reader
    // should get back with the chunk.
    line += " confirm " + Hex(writer->ConfirmChunkSize(0, 5, &info));

    qv::QVSmartPtr<IQVRAMClientFifo> clientId;
    client->QueryInterface(IQVRAMClientFifo::__uuid, reinterpret_cast<void**>(&clientId));
    qv::GUID id{};
    clientId->GetIdGuid(&id);
    qv::QVSmartPtr<qv::IQVUnknown> server;
    line += " find " + Hex(servers->GetFifoByGUID(id, &server));
    qv::QVSmartPtr<IQVRAMReadFifo> reader;
    if (server) server->QueryInterface(IQVRAMReadFifo::__uuid, reinterpret_cast<void**>(&reader));
    if (!reader) return line;
    CQVRAMFifoChunkInfo chunk{};
    int count = 0;
    reader->GetChunksInfo(1, &chunk, &count);
    // The count and size are tested first: chunk starts zeroed, so if nothing was read its null
    // pData never reaches memcmp.
    const bool same = count == 1 && chunk.Size == 5 && std::memcmp(chunk.pData, "chunk", 5) == 0 &&
                      chunk.ClientInfo.Length == 3 && std::memcmp(chunk.ClientInfo.Data, "abc", 3) == 0;
    return line + " read " + (same ? "the chunk" : "something else");
}

}  // namespace

int main() {
    // The exit code is 0 even when a step failed; only the printed text tells the outcome.
    std::printf("%s\n%s\n", SharedRam().c_str(), Fifo().c_str());
    return 0;
}
