// Showing and writing the firmware of the boards of known models.
#include "FirmwareFlasher.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "qv/QVBSTR.h"
#include "qv/QVSmartPtr.h"

namespace kxfwflash {

namespace {

constexpr std::array<std::string_view, 7> kKnownTypes = {
    "KX410", "KX412", "KX412D2", "KX412R", "KX460", "KX512", "KX530",
};

// The text of a fixed-size record field, which may lack its NUL.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// Frees a runtime string the firmware service handed over.
struct OwnedText {
    qv::QVBSTR text = nullptr;
    ~OwnedText() { qv::QVSysFreeString(text); }
    std::string_view View() const {
        return {reinterpret_cast<const char*>(text), qv::qvbstrdet::GetQVBSTRLength(text)};
    }
};

}  // namespace

const char* GetStateStr(kxex::CFirmwareState state) {
    switch (state) {
        case kxex::FirmwareState_Good: return "Good";
        case kxex::FirmwareState_NeedWrite: return "Need To Write Firmware";
        case kxex::FirmwareState_Writing: return "Writing -- wait end of operation";
        case kxex::FirmwareState_WriteError: return "Write Error";
        case kxex::FirmwareState_NeedRestartService: return "Need To Restart Service";
        case kxex::FirmwareState_NeedColdRestart: return "Need to Shutdown Computer, cold restart";
    }
    return "Unknown";
}

bool IsKnownType(std::string_view model) {
    return std::find(kKnownTypes.begin(), kKnownTypes.end(), model) != kKnownTypes.end();
}

void FirmwareFlasher::Message(std::string_view text) { m_out << '\n' << text << '\n' << std::flush; }

void FirmwareFlasher::Failure(std::string_view text) {
    m_failed = true;
    Message(text);
}

void FirmwareFlasher::Pause() const {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(m_pollInterval).count();
    if (ns <= 0) return;
    timespec left{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    // A signal that interrupts the pause does not shorten it.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void FirmwareFlasher::ForEachKnownBoard(kxex::IKXExtMgr* manager, const std::function<void(const Board&)>& visit) {
    kxex::CKXObjectInfo info;
    std::memset(&info, 0, sizeof info);
    int cursor = 0;
    for (;;) {
        int listed = cursor;
        if (manager->GetNextObjectInfo(&cursor, kxex::KXObjType_Board, &info) != S_OK) break;
        // A listing that does not move on would repeat one board for ever.
        if (cursor <= listed) break;
        if (!IsKnownType(FieldText(info.m_BoardType))) continue;
        Board board{FieldText(info.m_KXObjRegName), nullptr, kxex::FirmwareState_Good};

        qv::QVSmartPtr<qv::IQVUnknown> object;
        if (manager->GetObjectByIndex(cursor - 1, kxex::KXObjType_Board, &object) != S_OK || !object) {
            Failure("Can not find/create Board " + board.name);
            continue;
        }
        qv::QVSmartPtr<kxex::IKXBoardFirmwareSrv> firmware;
        if (object->QueryInterface(kxex::IKXBoardFirmwareSrv::__uuid, reinterpret_cast<void**>(&firmware)) != S_OK ||
            !firmware) {
            Failure("Can not find/create BoardFirmware interface for " + board.name);
            continue;
        }
        if (firmware->GetFirmwareState(&board.state) != S_OK) {
            Failure("Can not get Firmware State for " + board.name);
            continue;
        }
        board.firmware = firmware.get();
        visit(board);
    }
}

bool FirmwareFlasher::ShowFirmwareState(kxex::IKXExtMgr* manager) {
    bool needWrite = false;
    ForEachKnownBoard(manager, [&](const Board& board) {
        Message("Firmware State for " + board.name + " is " + GetStateStr(board.state));
        if (board.state == kxex::FirmwareState_NeedWrite) needWrite = true;
    });
    return needWrite;
}

bool FirmwareFlasher::WriteFirmware(kxex::IKXExtMgr* manager) {
    bool good = true;
    ForEachKnownBoard(manager, [&](const Board& board) {
        if (board.state != kxex::FirmwareState_NeedWrite) return;
        if (board.firmware->StartFirmwareWrite() != S_OK) {
            Failure("Error start Firmware Update for " + board.name);
            return;
        }
        if (!WriteBoard(board)) {
            m_failed = true;
            good = false;
        }
    });
    return good;
}

bool FirmwareFlasher::WriteBoard(const Board& board) {
    Message("Start Firmware Update for " + board.name);
    kxex::CFirmwareState state = board.state;
    int failedPolls = 0;
    for (;;) {
        std::uint32_t percent = 0;
        OwnedText text;
        if (board.firmware->GetWriteProgress(&state, &percent, &text.text) != S_OK) {
            Message("Can not get Write Firmware State for " + board.name);
            if (++failedPolls >= kMaxFailedPolls) return false;
            Pause();
            continue;
        }
        failedPolls = 0;
        if (state != kxex::FirmwareState_Writing) break;
        // The next poll overwrites this line; the blanks wipe a longer text.
        m_out << "\r   " << board.name << "  " << percent << "%  " << text.View() << std::string(37, ' ')
              << std::flush;
        Pause();
    }
    Message("Firmware State for " + board.name + " is " + GetStateStr(state));
    return state == kxex::FirmwareState_NeedRestartService || state == kxex::FirmwareState_NeedColdRestart;
}

}  // namespace kxfwflash
