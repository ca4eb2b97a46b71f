// Parsing the Tavlore server's set-up.
//
// The file that QV_SIM_TAVLORE_SETUP names holds one JSON object; every key
// is optional. A status is a number or a text such as "0x80004005".
//
// {
//   "journal":    path of the JSON-lines journal (none: no journal),
//   "state_file": path of the file the server writes while it runs and that
//                 ConnectLocal looks for (default /tmp/qvtavloresim.running),
//   "event_log":  path the event logger appends to (none or "": stderr),
//   "start": {
//     "polls":  GetInitEnd answers 0 this many times, then 1 (default 0),
//     "never":  true: GetInitEnd answers 0 for ever,
//     "status": GetInitEnd fails with this status (the same as
//               "fail": {"GetInitEnd": status})
//   },
//   "create": { class name: a status, creation fails with it; or "null",
//               creation answers S_OK with no object }
//             class names: "TavloreServerInternal", "TavloreServer",
//             "TavloreInfo", "TavloreEventLogger",
//   "fail": { call name: status, or {"status": s, "after": n, "count": m}:
//             the first n calls succeed, then m calls fail (all later ones
//             without "count"); counted per object }
//           call names: "GetInitEnd", "LogEvent", "ConnectLocal",
//           "GetStoragesCount", "GetStoragesList", "GetStreamsCount",
//           "GetStreamsList", "GetStorageClients", "GetServerInfo",
//           "GetObjectInfo",
//   "counts": { "storages": n, "streams": n }: what the two count calls
//             answer (S_OK) whatever the lists hold; negative values allowed,
//   "server_info": { "general": texts, "disks": texts },
//   "storages": [ {
//     "id":   GUID text (default {0000000N-0000-0000-0000-000000000000},
//             N = position + 1),
//     "name": UTF-8 text, written as UTF-16 and cut to 255 units and a NUL,
//     "name_units": [UTF-16 code units] instead of "name", at most 256; 256
//             units leave no NUL in the field,
//     "invalid_utf16": true: a lone low surrogate U+DC00 follows the name,
//     "info": texts (GetObjectInfo kind 1),
//     "streams": [ { "id": GUID text (default {0000000N-000M-0000-0000-
//             000000000000}, M = position + 1), "name", "name_units" as for a
//             storage, "audio_channels" (default 2), "info": texts (kind 1),
//             "audio_info": texts (kind 7) } ],
//     "clients", "readers", "writers": [ {
//             "name": text, stored behind the host prefix,
//             "host": computer name of the prefix "[\\{host}] " (default this
//                     host's name and "-Linux"; "": no prefix),
//             "pid": process id (default 0),
//             "info": text (none: a null runtime string),
//             "holder": GUID text (default GUID_NULL) } ],
//     "null": ["clients" | "readers" | "writers"]: GetStorageClients hands
//             out a null object in that place,
//     "fail": { "GetStorageClients": status as in "fail" above }
//   } ]
// }
//
// "texts" is one text or an array of texts; the information object joins an
// array with the caller's separator, and no texts give a null text.
#include "TavloreSetup.h"

#include <cstdio>
#include <set>
#include <stdexcept>
#include <unistd.h>

#include "LiveObjects.h"
#include "Setup.h"
#include "qv/utf.h"

namespace tvsim {

using qvsim::GetArray;
using qvsim::GetBool;
using qvsim::GetInt;
using qvsim::GetObject;
using qvsim::GetString;
using qvsim::SetupError;

namespace {

qv::GUID ParseGuid(const nlohmann::json& object, const char* key, const qv::GUID& fallback)
{
    std::string text = GetString(object, key, "");
    if (text.empty())
        return fallback;
    try {
        return qv::guid_parse::details::make_guid(text);
    } catch (const std::invalid_argument&) {
        throw SetupError(std::string("set-up key \"") + key + "\" must be a GUID text: \"" + text + "\"");
    }
}

std::vector<std::string> ParseTexts(const nlohmann::json& object, const char* key)
{
    std::vector<std::string> texts;
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return texts;
    if (it->is_string()) {
        texts.push_back(it->get<std::string>());
        return texts;
    }
    if (!it->is_array())
        throw SetupError(std::string("set-up key \"") + key + "\" must be a text or texts");
    for (const auto& t : *it) {
        if (!t.is_string())
            throw SetupError(std::string("set-up key \"") + key + "\" must hold texts only");
        texts.push_back(t.get<std::string>());
    }
    return texts;
}

// The name field of a record: "name_units" as given, or "name" in UTF-16
// cut to 255 units without splitting a surrogate pair.
std::u16string ParseName(const nlohmann::json& spec, const std::string& fallback)
{
    std::u16string units;
    if (spec.contains("name_units")) {
        const nlohmann::json& list = GetArray(spec, "name_units");
        if (list.size() > 256)
            throw SetupError("\"name_units\" holds at most 256 code units");
        for (const auto& u : list) {
            if (!u.is_number_integer() || u.get<long long>() < 0 || u.get<long long>() > 0xFFFF)
                throw SetupError("\"name_units\" must hold code units 0..65535");
            units.push_back(static_cast<char16_t>(u.get<int>()));
        }
        return units;
    }
    std::string name = GetString(spec, "name", fallback);
    try {
        units = qv::utfImpl::utf8_to_utf16(name);
    } catch (const std::range_error&) {
        throw SetupError("\"name\" is not UTF-8: " + name);
    }
    if (units.size() > 255) {
        units.resize(255);
        if (units.back() >= 0xD800 && units.back() <= 0xDBFF)
            units.pop_back();
    }
    return units;
}

OwnerConfig ParseOwner(const nlohmann::json& spec, const std::string& localHost)
{
    if (!spec.is_object())
        throw SetupError("each client, reader and writer must be a JSON object");
    OwnerConfig o;
    std::string host = GetString(spec, "host", localHost);
    o.name = host.empty() ? "" : "[\\\\" + host + "] ";
    o.name += GetString(spec, "name", "");
    auto pid = spec.find("pid");
    if (pid != spec.end() && !pid->is_null()) {
        if (!pid->is_number_integer() || pid->get<long long>() < 0 || pid->get<long long>() > UINT32_MAX)
            throw SetupError("\"pid\" must be a 32-bit unsigned number");
        o.pid = pid->get<std::uint32_t>();
    }
    o.hasInfo = spec.contains("info") && !spec["info"].is_null();
    o.info = GetString(spec, "info", "");
    o.holder = ParseGuid(spec, "holder", qv::GUID{});
    return o;
}

std::string LocalComputerName()
{
    char name[257] = {};
    if (::gethostname(name, 256) != 0)
        return "-Linux";
    return std::string(name) + "-Linux";
}

} // namespace

std::string LocalHolderPrefix() { return "[\\\\" + LocalComputerName() + "] "; }

TavloreSetup ParseTavloreSetup(const nlohmann::json& setup)
{
    TavloreSetup s;
    s.journal = GetString(setup, "journal", "");
    s.stateFile = GetString(setup, "state_file", kDefaultStateFile);
    if (s.stateFile.empty())
        throw SetupError("\"state_file\" must name a file");
    s.eventLog = GetString(setup, "event_log", "");
    s.fail = GetObject(setup, "fail");

    const nlohmann::json& start = GetObject(setup, "start");
    s.initPolls = GetInt(start, "polls", 0);
    if (s.initPolls < 0)
        throw SetupError("start \"polls\" must not be negative");
    s.neverInit = GetBool(start, "never", false);
    if (start.contains("status"))
        s.fail["GetInitEnd"] = start["status"];
    // Checked here, so that a wrong switch shows at creation.
    qvsim::FailSwitches check(s.fail);

    const nlohmann::json& create = GetObject(setup, "create");
    for (auto it = create.begin(); it != create.end(); ++it) {
        const std::string& cls = it.key();
        if (cls != kServerInternalClass && cls != kServerClass && cls != kInfoClass && cls != kEventLoggerClass)
            throw SetupError("\"create\" names no class of this module: " + cls);
        CreateSwitch c;
        if (it->is_string() && it->get<std::string>() == "null")
            c.nullObject = true;
        else
            c.status = qvsim::ParseStatus(*it);
        if (!c.nullObject && c.status == S_OK)
            throw SetupError("\"create\" of " + cls + " must be a failing status or \"null\"");
        s.create[cls] = c;
    }

    const nlohmann::json& counts = GetObject(setup, "counts");
    s.hasStoragesCount = counts.contains("storages");
    s.storagesCount = GetInt(counts, "storages", 0);
    s.hasStreamsCount = counts.contains("streams");
    s.streamsCount = GetInt(counts, "streams", 0);

    const nlohmann::json& info = GetObject(setup, "server_info");
    s.generalInfo = ParseTexts(info, "general");
    s.disksInfo = ParseTexts(info, "disks");

    const std::string localHost = LocalComputerName();
    std::set<std::string> ids;
    auto unique = [&](const qv::GUID& id) {
        if (!ids.insert(qv::guid_to_string(id)).second)
            throw SetupError("storage and stream identifiers must differ: " + qv::guid_to_string(id));
    };
    std::uint32_t n = 0;
    for (const auto& spec : GetArray(setup, "storages")) {
        if (!spec.is_object())
            throw SetupError("each storage must be a JSON object");
        StorageConfig st;
        ++n;
        qv::GUID id{};
        id.Data1 = n;
        st.id = ParseGuid(spec, "id", id);
        unique(st.id);
        st.name = ParseName(spec, "Storage " + std::to_string(n));
        if (GetBool(spec, "invalid_utf16", false)) {
            if (st.name.size() >= 255)
                st.name.resize(254);
            st.name.push_back(u'\xDC00');
        }
        st.info = ParseTexts(spec, "info");
        for (int k = 0; k < 3; ++k)
            for (const auto& owner : GetArray(spec, kOwnerKinds[k]))
                st.owners[k].push_back(ParseOwner(owner, localHost));
        for (const auto& which : GetArray(spec, "null")) {
            bool known = false;
            for (int k = 0; k < 3; ++k)
                if (which == kOwnerKinds[k])
                    st.nullObject[k] = known = true;
            if (!known)
                throw SetupError("\"null\" names \"clients\", \"readers\" or \"writers\": " + which.dump());
        }
        st.fail = GetObject(spec, "fail");
        qvsim::FailSwitches storageCheck(st.fail);
        std::uint16_t m = 0;
        for (const auto& streamSpec : GetArray(spec, "streams")) {
            if (!streamSpec.is_object())
                throw SetupError("each stream must be a JSON object");
            StreamConfig stream;
            ++m;
            qv::GUID sid{};
            sid.Data1 = n;
            sid.Data2 = m;
            stream.id = ParseGuid(streamSpec, "id", sid);
            unique(stream.id);
            stream.name = ParseName(streamSpec, "Stream " + std::to_string(m));
            stream.audioChannels = GetInt(streamSpec, "audio_channels", 2);
            stream.info = ParseTexts(streamSpec, "info");
            stream.audioInfo = ParseTexts(streamSpec, "audio_info");
            st.streams.push_back(std::move(stream));
        }
        s.storages.push_back(std::move(st));
    }
    return s;
}

TavloreSetup LoadTavloreSetup() { return ParseTavloreSetup(qvsim::LoadSetup(kSetupEnv)); }

HRESULT StartFromSetup(TavloreSetup* setup, qvsim::FailSwitches* fail, std::shared_ptr<qvsim::Journal>* journal,
                       const std::function<void(const TavloreSetup&)>& more)
{
    try {
        *setup = LoadTavloreSetup();
        *fail = qvsim::FailSwitches(setup->fail);
        if (more)
            more(*setup);
    } catch (const qvsim::SetupError& e) {
        std::fprintf(stderr, "TavloreSim: %s\n", e.what());
        return E_INVALIDARG;
    }
    *journal = qvsim::Journal::Open(setup->journal);
    qvsim::LiveObjects::Instance().UseJournal(*journal);
    return S_OK;
}

} // namespace tvsim
