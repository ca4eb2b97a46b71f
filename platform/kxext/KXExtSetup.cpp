// Parsing the board manager's set-up.
#include "KXExtSetup.h"

#include "Setup.h"

namespace kxsim {

using qvsim::GetArray;
using qvsim::GetBool;
using qvsim::GetInt;
using qvsim::GetObject;
using qvsim::GetString;
using qvsim::SetupError;

// Builds the board manager's set-up from one JSON document: start-up behaviour, failure switches,
// then boards in list order with their firmware and engines. Checks throw SetupError at once, so
// no partly filled set-up is returned. LoadKXExtSetup runs the same parse on what the loader finds
// through kSetupEnv.
KXExtSetup ParseKXExtSetup(const nlohmann::json& setup)
{
    KXExtSetup s;
    s.journal = GetString(setup, "journal", "");
    s.fail = GetObject(setup, "fail");

    const nlohmann::json& start = GetObject(setup, "start");
    s.start.polls = GetInt(start, "polls", 0);
    if (s.start.polls < 0)
        throw SetupError("start \"polls\" must not be negative");
    s.start.never = GetBool(start, "never", false);
    s.start.nullObject = GetBool(start, "null_object", false);
    if (start.contains("create_status"))
        s.start.createStatus = qvsim::ParseStatus(start["create_status"]);
    s.start.report = GetString(start, "report", "");
    // This replaces a "GetStartState" entry that "fail" may already hold, so "status" wins when
    // both are given.
    if (start.contains("status")) {
        // A failing GetStartState is a failure switch like any other.
        s.fail["GetStartState"] = start["status"];
    }

    // A copy, because the default below may replace it. That default applies only when the key is
    // absent: an explicit empty list yields no boards.
    nlohmann::json boards = GetArray(setup, "boards");
    if (!setup.contains("boards")) {
        boards = nlohmann::json::array(
            {{{"engines",
               nlohmann::json::array(
                   {{{"live_inputs", nlohmann::json::array({{{"name", "SDI 1"}, {"flags", 1 | 4}, {"z", 100}}})}}})}}});
    }
    // The position numbers the default names: the first board becomes "KX460 #0" with registered
    // name "KXBoard_0".
    int b = 0;
    for (const auto& spec : boards) {
        if (!spec.is_object())
            throw SetupError("each board must be a JSON object");
        BoardConfig c;
        c.type = GetString(spec, "type", "KX460");
        c.name = GetString(spec, "name", c.type + " #" + std::to_string(b));
        c.regName = GetString(spec, "reg_name", "KXBoard_" + std::to_string(b));
        c.fail = GetObject(spec, "fail");
        const nlohmann::json& fw = GetObject(spec, "firmware");
        c.firmware.state = GetInt(fw, "state", 0);
        c.firmware.writePolls = GetInt(fw, "write_polls", 3);
        if (c.firmware.writePolls < 0 || c.firmware.writePolls > 1000)
            throw SetupError("firmware \"write_polls\" must lie in 0..1000");
        c.firmware.finalState = GetInt(fw, "final_state", 4);
        // State 2 means a write in progress, so ending there could not be told from still writing.
        if (c.firmware.finalState == 2)
            throw SetupError("firmware \"final_state\" cannot be the writing state 2");
        // Restarts for each board, so an engine's default names need the board number as well to
        // be distinct.
        int e = 0;
        for (const auto& engine : GetArray(spec, "engines"))
            c.engines.push_back(ParseEngineConfig(engine, b, e++));
        s.boards.push_back(std::move(c));
        ++b;
    }
    return s;
}

KXExtSetup LoadKXExtSetup() { return ParseKXExtSetup(qvsim::LoadSetup(kSetupEnv)); }

} // namespace kxsim
