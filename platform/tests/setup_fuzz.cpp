// Fuzz target: any text as one of the simulated modules' JSON files, read as
// the module reads it: the board manager's and the Tavlore server's set-ups,
// a movie descriptor, failure switches. A bad file must end in the reader's
// own error, whose text names what was wrong; nothing else may escape, and
// what is read back holds the numbers the file gave.
//
// Input: one byte choosing the reader (its value modulo 4), then the text.
#include "EngineConfig.h"
#include "KXExtSetup.h"
#include "MovieDescriptor.h"
#include "Setup.h"
#include "TavloreSetup.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

using nlohmann::json;

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

const json* Member(const json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key) || object.at(key).is_null())
        return nullptr;
    return &object.at(key);
}

// A key the reader took as a 32-bit integer holds exactly that value. The
// texts are compared: json's own == takes 2^64 - 1 and -1 as equal.
void RequireRead(const json& object, const char* key, int got)
{
    if (const json* given = Member(object, key))
        Require(given->dump() == std::to_string(got));
}

void BoardManager(std::string_view text)
{
    const json setup = qvsim::ParseSetup(text, "QV_SIM_KXEXT_SETUP=fuzz");
    const kxsim::KXExtSetup s = kxsim::ParseKXExtSetup(setup);
    // The manager makes the switches of every object it lists.
    qvsim::FailSwitches manager(s.fail);
    for (const kxsim::BoardConfig& board : s.boards) {
        qvsim::FailSwitches switches(board.fail);
        for (const kxsim::EngineConfig& engine : board.engines)
            qvsim::FailSwitches of(engine.fail);
    }
    if (const json* start = Member(setup, "start"))
        RequireRead(*start, "polls", s.start.polls);
    if (const json* boards = Member(setup, "boards")) {
        Require(boards->size() == s.boards.size());
        for (std::size_t b = 0; b < s.boards.size(); ++b) {
            const json* fw = Member(boards->at(b), "firmware");
            if (!fw)
                continue;
            RequireRead(*fw, "state", s.boards[b].firmware.state);
            RequireRead(*fw, "write_polls", s.boards[b].firmware.writePolls);
            RequireRead(*fw, "final_state", s.boards[b].firmware.finalState);
        }
    }
}

void TavloreServer(std::string_view text)
{
    const json setup = qvsim::ParseSetup(text, "QV_SIM_TAVLORE_SETUP=fuzz");
    const tvsim::TavloreSetup s = tvsim::ParseTavloreSetup(setup);
    qvsim::FailSwitches server(s.fail);
    for (const tvsim::StorageConfig& storage : s.storages) {
        qvsim::FailSwitches switches(storage.fail);
        Require(storage.name.size() <= 256);
        for (const tvsim::StreamConfig& stream : storage.streams)
            Require(stream.name.size() <= 256);
    }
    if (const json* start = Member(setup, "start"))
        RequireRead(*start, "polls", s.initPolls);
    if (const json* counts = Member(setup, "counts")) {
        RequireRead(*counts, "storages", s.storagesCount);
        RequireRead(*counts, "streams", s.streamsCount);
    }
}

void Movie(std::string_view text)
{
    json spec;
    try {
        spec = json::parse(text);
    } catch (const json::exception&) {
        return; // the reader refuses the file as it refuses a bad descriptor
    }
    try {
        const filmxsim::MovieDescriptor d = filmxsim::ParseMovieDescriptor(spec);
        Require(d.frames >= 0 && d.fps >= 1.0 && d.fps <= 300.0 && d.width % 2 == 0 && d.audio.size() <= 32);
        RequireRead(spec, "frames", d.frames);
        RequireRead(spec, "width", d.width);
        RequireRead(spec, "height", d.height);
        RequireRead(spec, "format", d.format);
        RequireRead(spec, "pending_every", d.pendingEvery);
        RequireRead(spec, "video_error_at", d.videoErrorAt);
        RequireRead(spec, "audio_error_at", d.audioErrorAt);
    } catch (const std::invalid_argument& e) {
        Require(std::string_view(e.what()).starts_with("movie descriptor: "));
    }
}

// Each switch lets its first "after" calls through, fails the next "count"
// (all of them without a count), then lets every call through again.
void Switches(std::string_view text)
{
    const json spec = qvsim::ParseSetup(text, "fail");
    qvsim::FailSwitches switches(spec);
    for (auto it = spec.begin(); it != spec.end(); ++it) {
        Require(switches.Has(it.key()));
        const HRESULT status = qvsim::ParseStatus(it->is_object() ? it->at("status") : *it);
        long long after = 0;
        long long count = -1;
        if (it->is_object()) {
            after = qvsim::GetInt(*it, "after", 0);
            count = qvsim::GetInt(*it, "count", -1);
        }
        for (long long n = 0; n < 8; ++n) {
            const bool fails = n >= after && (count < 0 || n < after + count);
            Require(switches.Check(it.key()) == (fails ? status : S_OK));
        }
    }
    Require(switches.Check(std::string(1, '\0') + "not a switch") == S_OK);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 4) {
        case 0: BoardManager(text); break;
        case 1: TavloreServer(text); break;
        case 2: Movie(text); break;
        default: Switches(text); break;
        }
    } catch (const qvsim::SetupError& e) {
        Require(e.what()[0] != '\0');
    }
    return 0;
}
