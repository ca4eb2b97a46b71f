// A simulated board: its firmware service.
#pragma once

#include <memory>
#include <mutex>

#include "Journal.h"
#include "KXExtSetup.h"
#include "LiveObjects.h"
#include "Setup.h"
#include "kxex/KXExt.h"
#include "qv/CLINFO.h"
#include "qv/QVComObject.h"

namespace kxsim {

extern const qv::CLINFO CLINFO_Board;
inline constexpr char kBoardClass[] = "Board";

// A write runs over the progress polls: the first `writePolls` answer
// writing with a rising percentage below 100, the next one the final state
// at 100 %, and so does every later poll.
class CKXBoard : public qv::QVComObjectRoot<CKXBoard, &CLINFO_Board>,
                 public kxex::IKXBoardFirmwareSrv,
                 private qvsim::Counted<kBoardClass> {
public:
    void Init(const BoardConfig& config, std::shared_ptr<qvsim::Journal> journal);

    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    HRESULT GetFirmwareState(kxex::CFirmwareState* state) override;
    HRESULT StartFirmwareWrite() override;
    HRESULT GetWriteProgress(kxex::CFirmwareState* state, std::uint32_t* percent, qv::QVBSTR* text) override;

private:
    std::mutex m_guard;
    std::string m_name;
    FirmwareConfig m_firmware;
    qvsim::FailSwitches m_fail;
    std::shared_ptr<qvsim::Journal> m_journal;
    int m_state = 0;
    bool m_writing = false;
    int m_polls = 0;
};

} // namespace kxsim
