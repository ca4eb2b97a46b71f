// The set-up of the simulated Tavlore server: its start-up, event log,
// storages with their streams and users, information texts and failure
// switches. The keys are described in TavloreSetup.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Journal.h"
#include "Setup.h"
#include "qv/guid.h"
#include "qv/status.h"

namespace tvsim {

// The environment variable that names the set-up file.
inline constexpr char kSetupEnv[] = "QV_SIM_TAVLORE_SETUP";
// Where the running server says so when the set-up names no file.
inline constexpr char kDefaultStateFile[] = "/tmp/qvtavloresim.running";

// Class names, as the "create" switches, the journal and the leak check name them.
inline constexpr char kServerInternalClass[] = "TavloreServerInternal";
inline constexpr char kServerClass[] = "TavloreServer";
inline constexpr char kInfoClass[] = "TavloreInfo";
inline constexpr char kEventLoggerClass[] = "TavloreEventLogger";

// One record of an owners collection. `name` is the stored text, host
// prefix included.
struct OwnerConfig {
    qv::GUID holder{};
    std::string name;
    std::uint32_t pid = 0;
    std::string info;
    bool hasInfo = false;
};

struct StreamConfig {
    qv::GUID id{};
    std::u16string name; // the record's field: at most 256 units
    std::int32_t audioChannels = 2;
    std::vector<std::string> info;      // kind 1
    std::vector<std::string> audioInfo; // kind 7
};

// The three kinds of use of a storage, in the order GetStorageClients hands
// them out.
inline constexpr const char* kOwnerKinds[3] = {"clients", "readers", "writers"};

struct StorageConfig {
    qv::GUID id{};
    std::u16string name;           // the record's field: at most 256 units
    std::vector<std::string> info; // kind 1
    std::vector<OwnerConfig> owners[3];
    bool nullObject[3] = {false, false, false};
    nlohmann::json fail = nlohmann::json::object();
    std::vector<StreamConfig> streams;
};

// What creating a class does instead of making its object.
struct CreateSwitch {
    HRESULT status = S_OK;   // non-zero: creation fails with it
    bool nullObject = false; // S_OK with no object
};

struct TavloreSetup {
    std::string journal;
    std::string stateFile = kDefaultStateFile;
    std::string eventLog; // empty: standard error
    int initPolls = 0;    // GetInitEnd answers 0 this many times, then 1
    bool neverInit = false;
    std::map<std::string, CreateSwitch> create; // by class name
    nlohmann::json fail = nlohmann::json::object();
    bool hasStoragesCount = false, hasStreamsCount = false;
    std::int32_t storagesCount = 0, streamsCount = 0;
    std::vector<std::string> generalInfo, disksInfo;
    std::vector<StorageConfig> storages;
};

// Throws qvsim::SetupError.
TavloreSetup ParseTavloreSetup(const nlohmann::json& setup);
TavloreSetup LoadTavloreSetup();

// What each object of the module starts from: the set-up, its failure
// switches and the journal, which the leak check then writes to as well.
// `more` derives whatever else the object needs from the set-up; its set-up
// errors count like the set-up's own. A set-up error goes to standard error
// and is answered E_INVALIDARG, before any journal is opened.
HRESULT StartFromSetup(TavloreSetup* setup, qvsim::FailSwitches* fail, std::shared_ptr<qvsim::Journal>* journal,
                       const std::function<void(const TavloreSetup&)>& more = {});

// This host's prefix of holder names, as the owners collections strip it.
std::string LocalHolderPrefix();

} // namespace tvsim
