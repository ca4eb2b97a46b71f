// What one simulated title engine is, as its set-up describes it.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kxsim {

struct LiveInputConfig {
    std::string name;
    std::uint32_t flags = 0; // hardware 1, video 4, persistent 512
    int channel = 0;
    std::optional<int> z; // no z: the input has no region
    int alfa = 0;
};

enum class FieldOrder { Progressive, UpperFirst, LowerFirst };

struct EngineConfig {
    std::string name;    // display name (GetObjectName)
    std::string regName; // registered name, unique in the manager
    double fps = 25.0;
    double soundFps = 25.0; // frame rate the sound target reports
    FieldOrder fieldOrder = FieldOrder::Progressive;
    int languages = 2;
    std::vector<int> takenZ; // z-orders already used by regions of others
    std::vector<LiveInputConfig> inputs;
    std::set<std::string> missing;                  // engine interfaces not answered
    std::set<std::string> regionMissing;            // region interfaces not answered
    nlohmann::json fail = nlohmann::json::object(); // failure switches of its calls
    bool manualClock = false;                       // frames advance only through Step()
    double speed = 1.0;                             // real clock: frames per second = fps x speed
    std::int64_t startFrame = 0;
    int latency = 2; // show frame = render frame - latency
};

// Reads one entry of a board's "engines"; `board` and `index` make the
// default names. Throws qvsim::SetupError.
EngineConfig ParseEngineConfig(const nlohmann::json& spec, int board, int index);

} // namespace kxsim
