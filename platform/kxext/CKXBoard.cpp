// The scripted firmware write of a simulated board.
#include "CKXBoard.h"

#include "Strings.h"

namespace kxsim {

// Plays a firmware write whose progress is driven by the caller's polls, not by time.
// StartFirmwareWrite resets the poll counter, GetWriteProgress moves it on, and the poll after the
// configured number stores the final state. GetFirmwareState only reads the stored state, so
// watching it alone never brings a write to its end. Init has to run first, because it supplies
// the journal that the write methods use without a check.
const qv::CLINFO CLINFO_Board = {qv::CLSID{}, "KXExtSim", "Board"};

void CKXBoard::Init(const BoardConfig& config, std::shared_ptr<qvsim::Journal> journal)
{
    m_name = config.regName;
    m_firmware = config.firmware;
    m_fail = qvsim::FailSwitches(config.fail);
    m_journal = std::move(journal);
    m_state = config.firmware.state;
}

HRESULT CKXBoard::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    return QueryInterfaceMap<kxex::IKXBoardFirmwareSrv>(iid, out);
}

HRESULT CKXBoard::GetFirmwareState(kxex::CFirmwareState* state)
{
    if (state == nullptr)
        return E_POINTER;
    if (HRESULT hr = m_fail.Check("GetFirmwareState"))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    *state = static_cast<kxex::CFirmwareState>(m_state);
    return S_OK;
}

HRESULT CKXBoard::StartFirmwareWrite()
{
    std::lock_guard<std::mutex> lock(m_guard);
    if (HRESULT hr = m_fail.Check("StartFirmwareWrite")) {
        m_journal->Write({{"ev", "firmware_write_refused"}, {"board", m_name}, {"status", hr}});
        return hr;
    }
    // A second start during a write is turned away here, before the poll count could be reset.
    if (m_writing)
        return E_NOT_VALID_STATE;
    m_writing = true;
    m_polls = 0;
    m_state = kxex::FirmwareState_Writing;
    m_journal->Write({{"ev", "firmware_write_start"}, {"board", m_name}});
    return S_OK;
}

HRESULT CKXBoard::GetWriteProgress(kxex::CFirmwareState* state, std::uint32_t* percent, qv::QVBSTR* text)
{
    if (state == nullptr || percent == nullptr || text == nullptr)
        return E_POINTER;
    *text = nullptr;
    // A refused poll returns before the counter moves, so it does not bring the end nearer.
    if (HRESULT hr = m_fail.Check("GetWriteProgress"))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    // Also answers for a board with no write started yet; the text stays null on this path.
    if (!m_writing) {
        *state = static_cast<kxex::CFirmwareState>(m_state);
        *percent = m_state == kxex::FirmwareState_Writing ? 0 : 100;
        return S_OK;
    }
    ++m_polls;
    // With writePolls 3 the polls give 25, 50 and 75 percent and the fourth ends the write; with 0
    // the first poll already does.
    if (m_polls <= m_firmware.writePolls) {
        *state = kxex::FirmwareState_Writing;
        *percent = static_cast<std::uint32_t>(m_polls * 100 / (m_firmware.writePolls + 1));
        *text = qvsim::MakeString("writing block " + std::to_string(m_polls) + " of " +
                                  std::to_string(m_firmware.writePolls));
        m_journal->Write({{"ev", "firmware_progress"}, {"board", m_name}, {"percent", *percent}});
        return S_OK;
    }
    m_writing = false;
    m_state = m_firmware.finalState;
    *state = static_cast<kxex::CFirmwareState>(m_state);
    *percent = 100;
    *text = qvsim::MakeString("done");
    m_journal->Write({{"ev", "firmware_write_end"}, {"board", m_name}, {"state", m_state}});
    return S_OK;
}

} // namespace kxsim
