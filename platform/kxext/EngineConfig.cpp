// Parsing an engine's set-up.
#include "EngineConfig.h"

#include "Setup.h"

namespace kxsim {

using qvsim::GetArray;
using qvsim::GetBool;
using qvsim::GetDouble;
using qvsim::GetInt;
using qvsim::GetString;
using qvsim::SetupError;

namespace {

// Turns one JSON engine entry into a checked EngineConfig. ParseEngineConfig reads the keys in
// turn, fills in defaults and throws SetupError at the first value out of range, so a caller gets
// a complete configuration or none. NameSet serves the two lists of withheld interfaces;
// duplicates in a list collapse, and the names themselves are not compared with known interfaces.
std::set<std::string> NameSet(const nlohmann::json& spec, const char* key)
{
    std::set<std::string> names;
    for (const auto& n : GetArray(spec, key)) {
        if (!n.is_string())
            throw SetupError(std::string("\"") + key + "\" must list interface names");
        names.insert(n.get<std::string>());
    }
    return names;
}

} // namespace

EngineConfig ParseEngineConfig(const nlohmann::json& spec, int board, int index)
{
    if (!spec.is_object())
        throw SetupError("each engine must be a JSON object");
    EngineConfig c;
    // Board 0 with index 1 gives "Title Engine 0.1" and "KXTitleTarget_0_1", so the defaults
    // differ between engines as long as the index pairs do.
    c.name = GetString(spec, "name", "Title Engine " + std::to_string(board) + "." + std::to_string(index));
    c.regName = GetString(spec, "reg_name", "KXTitleTarget_" + std::to_string(board) + "_" + std::to_string(index));
    c.fps = GetDouble(spec, "fps", 25.0);
    // The negated form also rejects NaN. Zero must be kept out because the model divides by fps
    // for its clock period and its sound size.
    if (!(c.fps > 0.0 && c.fps <= 1000.0))
        throw SetupError("engine \"fps\" must lie in (0, 1000]");
    // Follows fps unless given, so a different sound rate has to be asked for explicitly.
    c.soundFps = GetDouble(spec, "sound_fps", c.fps);
    std::string order = GetString(spec, "field_order", "progressive");
    if (order == "progressive")
        c.fieldOrder = FieldOrder::Progressive;
    else if (order == "upper")
        c.fieldOrder = FieldOrder::UpperFirst;
    else if (order == "lower")
        c.fieldOrder = FieldOrder::LowerFirst;
    else
        throw SetupError("engine \"field_order\" must be progressive, upper or lower");
    c.languages = GetInt(spec, "languages", 2);
    if (c.languages < 0 || c.languages > 64)
        throw SetupError("engine \"languages\" must lie in 0..64");
    for (const auto& z : GetArray(spec, "taken_z")) {
        if (!z.is_number_integer())
            throw SetupError("\"taken_z\" must list integers");
        c.takenZ.push_back(z.get<int>());
    }
    for (const auto& in : GetArray(spec, "live_inputs")) {
        if (!in.is_object())
            throw SetupError("each live input must be a JSON object");
        LiveInputConfig l;
        l.name = GetString(in, "name", "");
        if (l.name.empty())
            throw SetupError("a live input needs a \"name\"");
        // The default of 5 combines hardware (1) and video (4). It is read as a signed int so that
        // a negative entry is caught before the cast to unsigned.
        int flags = GetInt(in, "flags", 1 | 4);
        if (flags < 0)
            throw SetupError("live input \"flags\" must not be negative");
        l.flags = static_cast<std::uint32_t>(flags);
        l.channel = GetInt(in, "channel", 0);
        // An absent or null z leaves the optional empty, and the model then makes no region for
        // the input; 0 is a real z-order.
        if (in.contains("z") && !in["z"].is_null())
            l.z = GetInt(in, "z", 0);
        l.alfa = GetInt(in, "alfa", 0);
        c.inputs.push_back(std::move(l));
    }
    c.missing = NameSet(spec, "missing");
    c.regionMissing = NameSet(spec, "region_missing");
    c.fail = qvsim::GetObject(spec, "fail");
    std::string clock = GetString(spec, "clock", "real");
    if (clock != "real" && clock != "manual")
        throw SetupError("engine \"clock\" must be real or manual");
    c.manualClock = clock == "manual";
    c.speed = GetDouble(spec, "speed", 1.0);
    // Speed multiplies fps in the divisor of the clock period, hence the exclusion of zero.
    if (!(c.speed > 0.0 && c.speed <= 100.0))
        throw SetupError("engine \"speed\" must lie in (0, 100]");
    c.startFrame = GetInt(spec, "start_frame", 0);
    c.latency = GetInt(spec, "latency", 2);
    // A negative latency would put the show frame ahead of the render frame.
    if (c.latency < 0)
        throw SetupError("engine \"latency\" must not be negative");
    return c;
}

} // namespace kxsim
