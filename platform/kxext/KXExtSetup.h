// The set-up of the simulated board manager: boards with their firmware,
// title engines and live inputs, the server's start-up, failure switches.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineConfig.h"
#include "qv/status.h"

namespace kxsim {

// The environment variable that names the set-up file.
inline constexpr char kSetupEnv[] = "QV_SIM_KXEXT_SETUP";

struct FirmwareConfig {
    int state = 0;      // CFirmwareState before any write
    int writePolls = 3; // progress polls that answer "writing"
    int finalState = 4; // where a write ends
};

struct BoardConfig {
    std::string name; // m_BoardName, and the board object's display name
    std::string type; // m_BoardType, the model
    std::string regName;
    FirmwareConfig firmware;
    nlohmann::json fail = nlohmann::json::object();
    std::vector<EngineConfig> engines;
};

struct StartConfig {
    int polls = 0;               // GetStartState answers 1 this many times, then 2
    bool never = false;          // answers 1 for ever
    bool nullObject = false;     // creation answers S_OK with no object
    HRESULT createStatus = S_OK; // creation fails with this status
    std::string report;          // file that receives the pid and QV_PROCESS_BASE_PRI
};

struct KXExtSetup {
    std::string journal;
    StartConfig start;
    std::vector<BoardConfig> boards;
    nlohmann::json fail = nlohmann::json::object(); // manager calls
};

// Without "boards" the set-up has one KX460 board with one engine and one
// live input. Throws qvsim::SetupError.
KXExtSetup ParseKXExtSetup(const nlohmann::json& setup);
KXExtSetup LoadKXExtSetup();

} // namespace kxsim
