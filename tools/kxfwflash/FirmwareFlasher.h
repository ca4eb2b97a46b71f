// Showing and writing the firmware of the boards of known models, through
// the board manager's listing and each board's firmware service.
#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "kxex/KXExt.h"

namespace kxfwflash {

// The text of a firmware state; "Unknown" for a value outside the states.
const char* GetStateStr(kxex::CFirmwareState state);

// True for the board models this tool handles; the comparison is exact,
// letter case included.
bool IsKnownType(std::string_view model);

// Reports go to one stream, each message flushed as it is written. Progress
// polls are pollInterval apart.
class FirmwareFlasher {
public:
    // Failed progress polls in a row after which a write is given up: a
    // firmware service that stopped answering must not keep the tool
    // polling for ever.
    static constexpr int kMaxFailedPolls = 30;

    explicit FirmwareFlasher(std::ostream& out, std::chrono::milliseconds pollInterval = std::chrono::seconds(1))
        : m_out(out), m_pollInterval(pollInterval) {}

    // Prints the state of every known board whose state can be read. True
    // when at least one of them needs its firmware written.
    bool ShowFirmwareState(kxex::IKXExtMgr* manager);

    // Writes every known board that needs it, one after the other, and
    // follows each write to its end. False when a write that started ended
    // in a state other than "restart the service" or "cold restart", or was
    // given up.
    bool WriteFirmware(kxex::IKXExtMgr* manager);

    // True once anything went wrong: a board that could not be reached or
    // read, a write that did not start, ended badly or was given up.
    bool HadFailure() const { return m_failed; }

private:
    struct Board {
        std::string name;  // the registered name, as every message shows it
        kxex::IKXBoardFirmwareSrv* firmware;
        kxex::CFirmwareState state;
    };

    // Lists the boards and calls visit for each known one whose state was
    // read; reports every board that could not be reached or read.
    void ForEachKnownBoard(kxex::IKXExtMgr* manager, const std::function<void(const Board&)>& visit);
    // False when the write ended badly or was given up.
    bool WriteBoard(const Board& board);
    // A message on a line of its own, with a line end before and after it.
    void Message(std::string_view text);
    void Failure(std::string_view text);
    void Pause() const;

    std::ostream& m_out;
    std::chrono::milliseconds m_pollInterval;
    bool m_failed = false;
};

}  // namespace kxfwflash
