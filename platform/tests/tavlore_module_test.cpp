// The simulated Tavlore server module, registered beside the toolkit and
// created by class identifier through the runtime, as its callers create it.
// Every case runs in a sandbox of its own: it writes the runtime's
// configuration and its own registrations directory.
#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "ModuleFixture.h"
#include "qv/QVModule.h"
#include "qv/QVSmartPtr.h"
#include "qvtest/process.h"
#include "qvtest/registrations.h"
#include "qvtk/IQVResourcesOwnersInfoCollection.h"
#include "qvtk/QVToolkitIds.h"
#include "qvtv/Tavlore.h"

namespace {

using platformtest::Lines;
using platformtest::WriteJson;
using namespace qv::guid_parse::literals;

// The status these tests expect when a call comes before a successful ConnectLocal. The cast is
// needed because the literal does not fit a positive signed 32-bit value.
constexpr HRESULT kOutOfOrder = static_cast<HRESULT>(0x8000FFFFu);

// Takes the length stored with the string, so embedded NULs survive, and shows a null handle as
// "(null)" to tell it from an empty text. The string is not freed here; that stays with the
// caller.
std::string Text(qv::QVBSTR s)
{
    return s ? std::string(reinterpret_cast<const char*>(s), qv::qvbstrdet::GetQVBSTRLength(s)) : "(null)";
}

// Gives each case a set-up file, journal, state file and event log in its own directory. A case
// calls Setup, creates objects, and then reads the files to see what the module did.
class Tavlore : public qvtest::RegistrationsSandbox {
protected:
    void SetUp() override
    {
        RegistrationsSandbox::SetUp();
        setupPath = dir.Path() + "/setup.json";
        journal = dir.Path() + "/journal.jsonl";
        stateFile = dir.Path() + "/tavlore.running";
        eventLog = dir.Path() + "/events.log";
        ::setenv("QV_SIM_TAVLORE_SETUP", setupPath.c_str(), 1);
        // The variable and a valid file are in place before the module is loaded, so no object can
        // be created without a set-up.
        Setup(nlohmann::json::object());
        Register(QV_TAVLORE_MODULE);
    }
    void TearDown() override { ::unsetenv("QV_SIM_TAVLORE_SETUP"); }

    // Loads the module and lets it register its classes. The handle is not closed, so the module
    // stays loaded for the rest of the process. A failed ASSERT only leaves this function, not the
    // calling test.
    static void Register(const char* file)
    {
        // RTLD_NOW resolves the symbols at loading, so a missing one fails here with the text of
        // dlerror and not in some later call.
        void* module = dlopen(file, RTLD_NOW);
        ASSERT_NE(module, nullptr) << dlerror();
        auto registerServer = reinterpret_cast<qv::DllRegisterServerFn*>(dlsym(module, "DllRegisterServer"));
        ASSERT_NE(registerServer, nullptr);
        ASSERT_EQ(registerServer(), S_OK) << file;
    }

    // Replaces the whole set-up file; switches from an earlier call do not carry over. The cases
    // create their objects anew after calling it, since a changed set-up is looked for in new
    // objects. The paths are filled in only where the case gave none.
    void Setup(nlohmann::json setup)
    {
        if (!setup.contains("journal"))
            setup["journal"] = journal;
        if (!setup.contains("state_file"))
            setup["state_file"] = stateFile;
        if (!setup.contains("event_log"))
            setup["event_log"] = eventLog;
        WriteJson(setupPath, setup);
    }

    // A client connected to a server that runs in this process.
    qv::QVSmartPtr<qvtv::ITavloreServer> Connected()
    {
        // The server is made once and held by the fixture, so later calls in the same case get a
        // new client but the same server.
        if (!running) {
            // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile
            // in a function that returns one.
            EXPECT_EQ(running.CoCreateInstance(qvtv::CLSID_TavloreServerInternal), S_OK);
        }
        qv::QVSmartPtr<qvtv::ITavloreServer> client;
        EXPECT_EQ(client.CoCreateInstance(qvtv::CLSID_TavloreServer), S_OK);
        EXPECT_EQ(client->ConnectLocal(), S_OK);
        return client;
    }

    std::vector<std::string> Violations()
    {
        // Reads the journal from its start each time, so the list grows through a case and an
        // expected list must include the earlier violations.
        std::vector<std::string> v;
        // An entry without a "call" keeps its slash, as in "leaked object at unload/".
        for (const auto& line : Lines(journal, "violation"))
            v.push_back(line["what"].get<std::string>() + "/" + line.value("call", ""));
        return v;
    }

    std::string setupPath, journal, stateFile, eventLog;
    // Null until Connected or a case fills it. While it holds its reference the state file exists
    // and ConnectLocal can find a server.
    qv::QVSmartPtr<qvtv::ITavloreServerStartUp> running;
};

TEST_F(Tavlore, ClassesAreCreatedByClassIdentifierUnlessSwitchedOff)
{
    const std::pair<const char*, qv::CLSID> classes[] = {
        {"TavloreServerInternal", qvtv::CLSID_TavloreServerInternal},
        {"TavloreServer", qvtv::CLSID_TavloreServer},
        {"TavloreInfo", qvtv::CLSID_TavloreInfo},
        {"TavloreEventLogger", qvtv::CLSID_TavloreEventLogger},
    };
    for (const auto& [name, clsid] : classes) {
        // A registration is a symbolic link in the registrations directory, named by the class
        // identifier.
        EXPECT_TRUE(std::filesystem::is_symlink(reg + "/" + qv::guid_to_string(clsid))) << name;
        qv::QVSmartPtr<qv::IQVUnknown> object;
        // Clears the "create" switch left by the previous class before the plain creation is
        // tried.
        Setup(nlohmann::json::object());
        EXPECT_EQ(object.CoCreateInstance(clsid), S_OK) << name;
        EXPECT_TRUE(object) << name;
        // The smart pointer still holds the object created just before, so finding it empty
        // afterwards shows that the null really was passed on.
        Setup({{"create", {{name, "null"}}}});
        EXPECT_EQ(object.CoCreateInstance(clsid), S_OK) << name;
        EXPECT_FALSE(object) << name << ": S_OK with no object";
        Setup({{"create", {{name, "0x80070005"}}}});
        EXPECT_EQ(object.CoCreateInstance(clsid), E_ACCESSDENIED) << name;
        EXPECT_FALSE(object) << name;
    }
    // A broken set-up fails creation rather than guessing.
    qvtest::WriteFile(setupPath, R"({"storages": [{"id": "not a guid"}]})");
    qv::QVSmartPtr<qvtv::ITavloreServer> client;
    // The bad identifier belongs to a storage, yet creating a mere client fails too: the set-up is
    // checked as a whole at creation.
    EXPECT_EQ(client.CoCreateInstance(qvtv::CLSID_TavloreServer), E_INVALIDARG);
    EXPECT_FALSE(std::filesystem::exists(stateFile)) << "no server was made";
}

TEST_F(Tavlore, InitEndAfterItsCallsAndTheStateFileLivesWithTheServer)
{
    struct Case {
        const char* start;
        std::vector<std::string> want; // per call: the flag, or "fail"
    };
    // With "polls" 2 the first two calls give 0 and later ones 1. In the last row the switch
    // passes one call, fails one, then passes again.
    const Case cases[] = {
        {R"({})", {"1", "1"}},
        {R"({"polls": 2})", {"0", "0", "1", "1"}},
        {R"({"never": true})", {"0", "0", "0", "0"}},
        {R"({"status": {"status": "0x80004005", "after": 1, "count": 1}})", {"1", "fail", "1"}},
    };
    for (const auto& c : cases) {
        Setup({{"start", nlohmann::json::parse(c.start)}});
        qv::QVSmartPtr<qvtv::ITavloreServerStartUp> server;
        ASSERT_EQ(server.CoCreateInstance(qvtv::CLSID_TavloreServerInternal), S_OK) << c.start;
        // The file is there as soon as creation returns and holds the process id in decimal with a
        // line end.
        EXPECT_EQ(qvtest::ReadFile(stateFile), std::to_string(::getpid()) + "\n");
        std::vector<std::string> got;
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            // 7 is neither flag value, so a failing call that still wrote to the flag is caught
            // and reported as such.
            std::int32_t flag = 7;
            HRESULT hr = server->GetInitEnd(&flag);
            got.push_back(hr == S_OK ? std::to_string(flag) : (flag == 7 ? "fail" : "fail, flag written"));
        }
        EXPECT_EQ(got, c.want) << c.start;
        // Dropping the only reference here ends this server before the next round creates its own
        // on the same state file.
        server = nullptr;
        EXPECT_FALSE(std::filesystem::exists(stateFile)) << "the last release removes it";
    }
    auto created = Lines(journal, "server_created");
    // The journal is not cleared between rounds, so it holds one creation and one release for each
    // of the four cases.
    ASSERT_EQ(created.size(), std::size(cases));
    EXPECT_EQ(created[0]["pid"], ::getpid());
    EXPECT_EQ(Lines(journal, "server_released").size(), std::size(cases));

    // A file left behind by a later server is that server's to remove.
    Setup(nlohmann::json::object());
    qv::QVSmartPtr<qvtv::ITavloreServerStartUp> server;
    ASSERT_EQ(server.CoCreateInstance(qvtv::CLSID_TavloreServerInternal), S_OK);
    qvtest::WriteFile(stateFile, "999999\n");
    server = nullptr;
    // The path is the same as before, so only the contents can tell the releasing server that the
    // file is no longer its own.
    EXPECT_EQ(qvtest::ReadFile(stateFile), "999999\n");
}

TEST_F(Tavlore, ConnectLocalFindsAServerOfAnotherProcessOnlyWhileItRuns)
{
    qv::QVSmartPtr<qvtv::ITavloreServer> client;
    // Created while no server runs, and used again further down: a client can be made first and
    // connect once a server appears.
    ASSERT_EQ(client.CoCreateInstance(qvtv::CLSID_TavloreServer), S_OK);
    EXPECT_NE(client->ConnectLocal(), S_OK) << "no server runs";
    std::int32_t count = 0;
    EXPECT_EQ(client->GetStoragesCount(&count), kOutOfOrder) << "not connected";
    // The failed ConnectLocal is not a violation, as a caller may try at any time. Only the call
    // made without a connection is recorded.
    EXPECT_EQ(Violations(), std::vector<std::string>{"call before ConnectLocal/GetStoragesCount"});

    // The server in a child, as its daemon host keeps it; the child holds it
    // until the pipe closes.
    int ready[2], stop[2];
    // Two pipes order the processes: the child sends one byte on the first when its server is
    // made, and the parent closes the second to let it end.
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(stop), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child first closes its own copy of the write end of stop. With that open, its read would
    // not see the end of the pipe and would wait forever.
    if (pid == 0) {
        ::close(ready[0]);
        ::close(stop[1]);
        {
            // The inner block releases the server before _exit, which runs no destructors; without
            // it the state file would stay behind.
            qv::QVSmartPtr<qvtv::ITavloreServerStartUp> server;
            char ok = server.CoCreateInstance(qvtv::CLSID_TavloreServerInternal) == S_OK ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            (void)!::read(stop[0], &ok, 1);
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(stop[0]);
    char ok = 0;
    // Blocks until the child has tried to create its server, so the checks below do not race it.
    // The parent has closed its write end, so a child that died gives 0 bytes here and not a hang.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    // The id is the child's and not this process's: the file names the process that holds the
    // server.
    EXPECT_EQ(qvtest::ReadFile(stateFile), std::to_string(pid) + "\n");
    EXPECT_EQ(client->ConnectLocal(), S_OK);
    EXPECT_EQ(client->GetStoragesCount(&count), S_OK);
    ::close(stop[1]);
    int status = 0;
    // Waiting also reaps the child. Until then its process id would still exist, and the check
    // with a leftover file below would not test a dead process.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_FALSE(std::filesystem::exists(stateFile));
    qv::QVSmartPtr<qvtv::ITavloreServer> late;
    ASSERT_EQ(late.CoCreateInstance(qvtv::CLSID_TavloreServer), S_OK);
    EXPECT_NE(late->ConnectLocal(), S_OK) << "the server is gone";

    // A file whose process died without removing it is no running server.
    qvtest::WriteFile(stateFile, std::to_string(pid) + "\n");
    EXPECT_NE(late->ConnectLocal(), S_OK);
    Setup({{"fail", {{"ConnectLocal", "0x80004005"}}}});
    // A live server is needed here, or ConnectLocal would fail for want of one and the switch
    // would prove nothing.
    ASSERT_EQ(running.CoCreateInstance(qvtv::CLSID_TavloreServerInternal), S_OK);
    // The client is created again so that it works with the set-up that holds the switch.
    ASSERT_EQ(late.CoCreateInstance(qvtv::CLSID_TavloreServer), S_OK);
    EXPECT_EQ(late->ConnectLocal(), E_FAIL) << "by its switch, with a server running";
}

TEST_F(Tavlore, EventLoggerAppendsLinesAndLeavesTheStringToTheCaller)
{
    qv::QVSmartPtr<qvtv::ITavloreEventLogger> logger;
    ASSERT_EQ(logger.CoCreateInstance(qvtv::CLSID_TavloreEventLogger), S_OK);
    // Written after the logger was created, so the first event shows that lines go after whatever
    // the file holds by then.
    qvtest::WriteFile(eventLog, "earlier\n");
    // The length is given apart from the text and leaves out the terminator: 39 characters here
    // and 20 in the next string.
    qv::QVBSTR first = qv::qvbstrdet::AllocQVBSTR("            ---------------------------", 39);
    qv::QVBSTR second = qv::qvbstrdet::AllocQVBSTR("Waiting for Init End", 20);
    EXPECT_EQ(logger->LogEvent(first), S_OK);
    EXPECT_EQ(qvtest::ReadFile(eventLog), "earlier\n            ---------------------------\n") << "flushed per line";
    EXPECT_EQ(logger->LogEvent(second), S_OK);
    EXPECT_EQ(logger->LogEvent(nullptr), S_OK) << "null is the empty text";
    // Still the caller's: reading and freeing them is sound (ASan watches).
    EXPECT_EQ(Text(second), "Waiting for Init End");
    qv::QVSysFreeString(first);
    qv::QVSysFreeString(second);
    // The last two line ends are the one closing the second event and the empty line made by the
    // null event.
    EXPECT_EQ(qvtest::ReadFile(eventLog), "earlier\n            ---------------------------\nWaiting for Init End\n\n");

    alignas(8) char plain[32] = "not a runtime string";
    EXPECT_EQ(logger->LogEvent(reinterpret_cast<qv::QVBSTR>(plain + 12)), E_INVALIDARG);
    EXPECT_EQ(Violations(), std::vector<std::string>{"untagged runtime string/LogEvent"});

    // Without a file the lines go to standard error.
    Setup({{"event_log", ""}});
    // A new logger is needed to pick up the changed event log setting.
    ASSERT_EQ(logger.CoCreateInstance(qvtv::CLSID_TavloreEventLogger), S_OK);
    const std::string captured = dir.Path() + "/stderr";
    // Keeps a copy of standard error, which dup2 puts back right after the one call. The result is
    // held in a variable and checked only then, so no test output lands in the captured file.
    int saved = ::dup(STDERR_FILENO);
    int fd = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
    qv::QVBSTR line = qv::qvbstrdet::AllocQVBSTR("to stderr", 9);
    HRESULT hr = logger->LogEvent(line);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    qv::QVSysFreeString(line);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(qvtest::ReadFile(captured), "to stderr\n");
}

// The records are read back by Python from their raw bytes: GUIDs in their
// little-endian layout, names as UTF-16 up to the first NUL of the field.
TEST_F(Tavlore, ListsFillTheirRecordsByteForByte)
{
    // The four storages cover a full record, a name that is not valid UTF-16, missing id and name,
    // and, added below, a name filling its whole field.
    auto setup = nlohmann::json::parse(R"({"storages": [
        {"id": "{11111111-2222-3333-4455-66778899AABB}", "name": "Ünï 🎬",
         "streams": [{"id": "{A0000000-0000-0000-0000-000000000001}", "name": "Cam 1", "audio_channels": 8},
                     {"name": "Cam 2"}]},
        {"invalid_utf16": true, "name": "Bad"},
        {"streams": [{"name": "Other"}]}]})");
    // 300 characters exceed the field of 256 units, so the name must come back cut to 255 with
    // room left for the NUL.
    setup["storages"][1]["streams"] = nlohmann::json::array({{{"name", std::string(300, 'x')}}});
    // 256 units leave no room for a terminator, so a reader of this field has to stop at its end
    // and not look for a NUL.
    setup["storages"].push_back({{"name_units", std::vector<int>(256, 'Z')}});
    Setup(setup);
    auto client = Connected();
    std::int32_t count = -1;
    ASSERT_EQ(client->GetStoragesCount(&count), S_OK);
    ASSERT_EQ(count, 4);
    // Past what is filled the caller's bytes stay as they were.
    std::vector<qvtv::CTavloreStorageInfo> storages(6);
    // A known byte in each place makes stray writes visible. There is room for six records, the
    // call is told five and four exist, so one spare lies inside the capacity and one beyond it.
    std::memset(storages.data(), 0xEE, storages.size() * sizeof storages[0]);
    std::int32_t got = -1;
    ASSERT_EQ(client->GetStoragesList(storages.data(), 5, &got), S_OK);
    ASSERT_EQ(got, 4);
    const auto* raw = reinterpret_cast<const unsigned char*>(storages.data());
    // Checks the two spare records, bytes 2112 to 3167 with records of 528 bytes.
    for (std::size_t i = 4 * sizeof storages[0]; i < storages.size() * sizeof storages[0]; ++i)
        ASSERT_EQ(raw[i], 0xEE) << "byte " << i;
    std::int32_t few = -1;
    ASSERT_EQ(client->GetStoragesList(storages.data(), 2, &few), S_OK);
    EXPECT_EQ(few, 2) << "never above the capacity";
    // A null array is allowed when the capacity is 0; the call succeeds and reports no records.
    EXPECT_EQ(client->GetStoragesList(nullptr, 0, &few), S_OK);
    EXPECT_EQ(few, 0);

    // The null identifier stands for all storages: 2 + 1 + 1 streams, and the fourth storage has
    // none.
    ASSERT_EQ(client->GetStreamsCount(qv::GUID_NULL, &count), S_OK);
    ASSERT_EQ(count, 4) << "every storage's streams";
    std::vector<qvtv::CTavloreStreamInfo> streams(4);
    std::memset(streams.data(), 0xEE, streams.size() * sizeof streams[0]);
    ASSERT_EQ(client->GetStreamsList(qv::GUID_NULL, streams.data(), 4, &got), S_OK);
    ASSERT_EQ(got, 4);
    const qv::GUID first = "{11111111-2222-3333-4455-66778899AABB}"_guid;
    ASSERT_EQ(client->GetStreamsCount(first, &count), S_OK);
    EXPECT_EQ(count, 2);
    std::vector<qvtv::CTavloreStreamInfo> one(2);
    ASSERT_EQ(client->GetStreamsList(first, one.data(), 2, &got), S_OK);
    EXPECT_EQ(got, 2);
    // The streams of one storage match the head of the full list byte for byte. The two arrays
    // started with different contents, so unused name units must have been filled as well.
    EXPECT_EQ(std::memcmp(one.data(), streams.data(), 2 * sizeof one[0]), 0);

    const std::string bytes = dir.Path() + "/records";
    {
        // The block closes the stream, and so flushes it, before Python opens the file.
        std::ofstream out(bytes, std::ios::binary);
        out.write(reinterpret_cast<const char*>(storages.data()), 4 * sizeof storages[0]);
        out.write(reinterpret_cast<const char*>(streams.data()), 4 * sizeof streams[0]);
    }
    // A storage record is 16 bytes of GUID and 512 of name, 528 in all. A stream record is two
    // such pairs and a 32-bit channel count, 1060 bytes.
    const char* script = R"(
import struct, sys, uuid
data = open(sys.argv[1], 'rb').read()
def name(field):
    units = [u for (u,) in struct.iter_unpack('<H', field)]
    units = units[:units.index(0)] if 0 in units else units
    return b''.join(struct.pack('<H', u) for u in units).decode('utf-16-le', 'replace')
def guid(b): return '{' + str(uuid.UUID(bytes_le=b)).upper() + '}'
for i in range(4):
    r = data[528 * i: 528 * (i + 1)]
    print('S', guid(r[:16]), name(r[16:528]))
for i in range(4):
    r = data[4 * 528 + 1060 * i: 4 * 528 + 1060 * (i + 1)]
    print('T', guid(r[:16]), name(r[16:528]), guid(r[528:544]), name(r[544:1056]), struct.unpack('<i', r[1056:])[0])
)";
    qvtest::RunOptions utf8;
    // Python would otherwise choose its output encoding by the locale, and the names outside ASCII
    // might not compare equal.
    utf8.env = {"PYTHONIOENCODING=utf-8"};
    auto py = qvtest::Run({"/usr/bin/python3", "-c", script, bytes}, utf8);
    ASSERT_EQ(py.exitCode, 0) << py.err;
    const std::string cut(255, 'x');
    // Shows the defaults too: a storage without an id gets its number in the first group, and a
    // stream adds its own in the second, so the second stream of storage 1 is 00000001-0002.
    // Channels default to 2.
    EXPECT_EQ(
        py.out,
        "S {11111111-2222-3333-4455-66778899AABB} Ünï 🎬\n"
        "S {00000002-0000-0000-0000-000000000000} Bad\uFFFD\n"
        "S {00000003-0000-0000-0000-000000000000} Storage 3\n"
        "S {00000004-0000-0000-0000-000000000000} " +
            std::string(256, 'Z') +
            "\n"
            "T {11111111-2222-3333-4455-66778899AABB} Ünï 🎬 {A0000000-0000-0000-0000-000000000001} Cam 1 8\n"
            "T {11111111-2222-3333-4455-66778899AABB} Ünï 🎬 {00000001-0002-0000-0000-000000000000} Cam 2 2\n"
            "T {00000002-0000-0000-0000-000000000000} Bad\uFFFD {00000002-0001-0000-0000-000000000000} " +
            cut +
            " 2\n"
            "T {00000003-0000-0000-0000-000000000000} Storage 3 {00000003-0001-0000-0000-000000000000} Other 2\n");
    // Small capacities and the null array with capacity 0 are within the contract, so none of the
    // calls above left a violation.
    EXPECT_TRUE(Violations().empty());

    EXPECT_EQ(client->GetStreamsCount("{99999999-0000-0000-0000-000000000000}"_guid, &count), E_INVALIDARG);
    EXPECT_EQ(Violations(), std::vector<std::string>{"call on an unknown storage/GetStreamsCount"});
}

TEST_F(Tavlore, ListingSwitchesFailOrMisreportTheCounts)
{
    struct Case {
        const char* setup;
        const char* call;
        HRESULT want;
        std::int32_t count; // what a count call gives, when it succeeds
    };
    // The "fail" rows make a call fail, while the "counts" rows let it succeed with a false
    // number, even a negative one.
    const Case cases[] = {
        {R"({"fail": {"GetStoragesCount": "0x80004005"}})", "GetStoragesCount", E_FAIL, 0},
        {R"({"counts": {"storages": -1}})", "GetStoragesCount", S_OK, -1},
        {R"({"counts": {"storages": 5}})", "GetStoragesCount", S_OK, 5},
        {R"({"fail": {"GetStoragesList": "0x8007000E"}})", "GetStoragesList", E_OUTOFMEMORY, 0},
        {R"({"fail": {"GetStreamsCount": "0x80004005"}})", "GetStreamsCount", E_FAIL, 0},
        {R"({"counts": {"streams": -2}})", "GetStreamsCount", S_OK, -2},
        {R"({"fail": {"GetStreamsList": "0x80004005"}})", "GetStreamsList", E_FAIL, 0},
    };
    for (const auto& c : cases) {
        auto setup = nlohmann::json::parse(c.setup);
        // One storage with one stream is really there, so the counts of 5, -1 and -2 can only come
        // from the switches.
        setup["storages"] = nlohmann::json::parse(R"([{"streams": [{}]}])");
        Setup(setup);
        // The server stays the one from the first round, so the new switches have to take effect
        // through the client made here.
        auto client = Connected();
        std::int32_t count = 99, got = 99;
        qvtv::CTavloreStorageInfo storage{};
        qvtv::CTavloreStreamInfo stream{};
        // Copied to std::string so that the comparisons below go by text and not by pointer.
        const std::string call = c.call;
        HRESULT hr = call == "GetStoragesCount"  ? client->GetStoragesCount(&count)
                     : call == "GetStoragesList" ? client->GetStoragesList(&storage, 1, &got)
                     : call == "GetStreamsCount" ? client->GetStreamsCount(qv::GUID_NULL, &count)
                                                 : client->GetStreamsList(qv::GUID_NULL, &stream, 1, &got);
        EXPECT_EQ(hr, c.want) << c.setup;
        if (hr == S_OK && call.find("Count") != std::string::npos) {
            EXPECT_EQ(count, c.count) << c.setup;
        }
        if (hr != S_OK) {
            // 99 was set before the call. Only the two list rows pass this variable, so they are
            // the ones this check tests.
            EXPECT_EQ(got, 99) << c.setup << ": nothing written on failure";
        }
    }
}

TEST_F(Tavlore, StorageClientsAreRealToolkitCollections)
{
    // The collections handed out are objects of the toolkit, so its module must be registered
    // beside the server's.
    Register(QV_TOOLKIT_MODULE);
    auto setup = nlohmann::json::parse(R"({"storages": [
        {"id": "{C0000000-0000-0000-0000-000000000001}",
         "clients": [{"name": "/usr/bin/player", "pid": 4242, "info": "playing",
                      "holder": "{D0000000-0000-0000-0000-000000000001}"},
                     {"name": "/usr/bin/remote", "pid": 7, "host": "beta-Linux"},
                     {"name": "plain", "pid": 8, "host": ""}],
         "writers": [{"name": "/usr/bin/recorder", "pid": 99}]},
        {"id": "{C0000000-0000-0000-0000-000000000002}", "null": ["writers"],
         "readers": [{"name": "/usr/bin/reader", "pid": 1}]},
        {"id": "{C0000000-0000-0000-0000-000000000003}", "fail": {"GetStorageClients": "0x80004005"}}]})");
    // More than a new collection takes: every one is kept.
    for (int i = 0; i < 12; ++i)
        setup["storages"][1]["readers"].push_back({{"name", "/r"}, {"pid", 100 + i}});
    Setup(setup);
    auto client = Connected();
    qv::QVSmartPtr<qvtv::ITavloreServerClientsInfo> info;
    // This interface comes from the connected client itself, not from a class of its own.
    ASSERT_EQ(client->QueryInterface(&info), S_OK);

    char host[256] = {};
    // One byte less than the array is offered and the array starts as zeros, so the name ends in a
    // NUL even if it was cut.
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const std::string prefix = std::string("[\\\\") + host + "-Linux] ";
    // Each collection as "name:pid:info:holder" records, and the names as stored.
    auto read = [](qv::IQVUnknown* object, std::vector<std::string>* original) {
        // Reads each record twice: GetEntry leaves out the prefix of the local host,
        // GetOriginalEntry gives the name as stored. The strings belong to the caller and are
        // freed after each call, before the same variables are filled again.
        std::vector<std::string> records;
        qv::QVSmartPtr<qvtk::IQVResourcesOwnersInfoCollection2> c;
        EXPECT_EQ(object->QueryInterface(&c), S_OK);
        std::uint32_t n = 0;
        EXPECT_EQ(c->GetRecordsCount(&n), S_OK);
        for (std::uint32_t i = 0; i < n; ++i) {
            qv::GUID holder{};
            qv::QVBSTR name = nullptr, text = nullptr;
            std::uint32_t pid = 0;
            EXPECT_EQ(c->GetEntry(i, &holder, &name, &pid, &text), S_OK);
            // substr(1, 8) skips the opening brace and keeps the first group of the GUID, enough
            // to tell the holders apart.
            records.push_back(Text(name) + ":" + std::to_string(pid) + ":" + Text(text) + ":" +
                              qv::guid_to_string(holder).substr(1, 8));
            qv::QVSysFreeString(name);
            qv::QVSysFreeString(text);
            EXPECT_EQ(c->GetOriginalEntry(i, &holder, &name, &pid, &text), S_OK);
            if (original)
                original->push_back(Text(name));
            qv::QVSysFreeString(name);
            qv::QVSysFreeString(text);
        }
        return records;
    };

    // Raw pointers, each with a reference that the test must release itself after a successful
    // call.
    qv::IQVUnknown *clients = nullptr, *readers = nullptr, *writers = nullptr;
    ASSERT_EQ(info->GetStorageClients("{C0000000-0000-0000-0000-000000000001}"_guid, &clients, &readers, &writers),
              S_OK);
    ASSERT_TRUE(clients && readers && writers);
    std::vector<std::string> stored;
    // The player has no host and counts as local, so its prefix is gone here but present in the
    // stored name below. The prefix of beta-Linux names another host and shows in both.
    EXPECT_EQ(read(clients, &stored), (std::vector<std::string>{"/usr/bin/player:4242:playing:D0000000",
                                                                "[\\\\beta-Linux] /usr/bin/remote:7:(null):00000000",
                                                                "plain:8:(null):00000000"}));
    EXPECT_EQ(stored,
              (std::vector<std::string>{prefix + "/usr/bin/player", "[\\\\beta-Linux] /usr/bin/remote", "plain"}));
    // A storage that lists no readers still gives a collection, an empty one; null comes only from
    // the "null" switch used below.
    EXPECT_TRUE(read(readers, nullptr).empty());
    EXPECT_EQ(read(writers, nullptr), std::vector<std::string>{"/usr/bin/recorder:99:(null):00000000"});
    EXPECT_NE(clients, writers) << "three collections";
    clients->Release();
    readers->Release();
    writers->Release();

    ASSERT_EQ(info->GetStorageClients("{C0000000-0000-0000-0000-000000000002}"_guid, &clients, &readers, &writers),
              S_OK);
    EXPECT_NE(clients, nullptr);
    ASSERT_NE(readers, nullptr);
    // One reader from the text and twelve from the loop.
    EXPECT_EQ(read(readers, nullptr).size(), 13u);
    // The variable still held the pointer released above, so the null was written by this call.
    // There is no writers collection to release this time.
    EXPECT_EQ(writers, nullptr) << "the null switch";
    clients->Release();
    readers->Release();

    EXPECT_EQ(info->GetStorageClients("{C0000000-0000-0000-0000-000000000003}"_guid, &clients, &readers, &writers),
              E_FAIL);
    // Two of the pointers were left over from the previous call, so a failing call must clear all
    // three outputs.
    EXPECT_TRUE(!clients && !readers && !writers);
    // Unlike in the stream listings, the null identifier does not stand for all storages here; it
    // is refused as unknown.
    EXPECT_EQ(info->GetStorageClients(qv::GUID_NULL, &clients, &readers, &writers), E_INVALIDARG);
    EXPECT_EQ(Violations(), std::vector<std::string>{"call on an unknown storage/GetStorageClients"});
}

TEST_F(Tavlore, StorageClientsNeedTheToolkitRegistered)
{
    Setup(nlohmann::json::parse(R"({"storages": [{"clients": [{"name": "x"}]}]})"));
    auto client = Connected();
    qv::QVSmartPtr<qvtv::ITavloreServerClientsInfo> info;
    ASSERT_EQ(client->QueryInterface(&info), S_OK);
    qv::IQVUnknown *clients = nullptr, *readers = nullptr, *writers = nullptr;
    // The identifier is the one given to a first storage without an id, so the storage is found
    // and the failure is about the missing toolkit class.
    EXPECT_EQ(info->GetStorageClients("{00000001-0000-0000-0000-000000000000}"_guid, &clients, &readers, &writers),
              E_CLASSNOTREGISTERED);
    EXPECT_TRUE(!clients && !readers && !writers);
}

TEST_F(Tavlore, InformationTextsAreJoinedWithTheSeparator)
{
    // Texts may be given as an array or as a single string. The switch lets three GetObjectInfo
    // calls pass, so the order of the object calls below matters.
    Setup(nlohmann::json::parse(R"({"server_info": {"general": ["Version 1", "Up"], "disks": "sda"},
        "fail": {"GetObjectInfo": {"status": "0x80004005", "after": 3}},
        "storages": [{"info": ["Store", "2 TB"],
                      "streams": [{"id": "{E0000000-0000-0000-0000-000000000001}", "info": "Cam",
                                   "audio_info": ["L", "R"]}]},
                     {}]})"));
    auto client = Connected();
    qv::QVSmartPtr<qvtv::ITavloreInfo> info;
    ASSERT_EQ(info.CoCreateInstance(qvtv::CLSID_TavloreInfo), S_OK);
    qv::QVBSTR sep = qv::qvbstrdet::AllocQVBSTR("\n", 1);
    // Copies the text before freeing it and turns a failure into "fail", so each check below is
    // one comparison.
    auto server = [&](std::int32_t kind) {
        qv::QVBSTR text = nullptr;
        HRESULT hr = info->GetServerInfo(client, kind, sep, &text);
        std::string s = hr == S_OK ? Text(text) : "fail";
        qv::QVSysFreeString(text);
        return s;
    };
    auto object = [&](const qv::GUID& id, std::int32_t kind) {
        qv::QVBSTR text = nullptr;
        HRESULT hr = info->GetObjectInfo(client, id, kind, sep, &text);
        std::string s = hr == S_OK ? Text(text) : "fail";
        qv::QVSysFreeString(text);
        return s;
    };
    const qv::GUID stream = "{E0000000-0000-0000-0000-000000000001}"_guid;
    EXPECT_EQ(server(qvtv::TavloreInfo_General), "Version 1\nUp");
    EXPECT_EQ(server(qvtv::TavloreInfo_Disks), "sda");
    // An unknown kind is refused but is not recorded as a violation, as the empty list further
    // down shows.
    EXPECT_EQ(server(7), "fail");
    EXPECT_EQ(object("{00000001-0000-0000-0000-000000000000}"_guid, qvtv::TavloreInfo_General), "Store\n2 TB");
    EXPECT_EQ(object(stream, qvtv::TavloreInfo_General), "Cam");
    EXPECT_EQ(object(stream, qvtv::TavloreInfo_Audio), "L\nR");
    EXPECT_EQ(object("{00000002-0000-0000-0000-000000000000}"_guid, qvtv::TavloreInfo_General), "fail")
        << "the fourth call fails by its switch";
    // A new object starts its count of calls afresh, so the switch lets the next three pass.
    ASSERT_EQ(info.CoCreateInstance(qvtv::CLSID_TavloreInfo), S_OK);
    EXPECT_EQ(object("{00000002-0000-0000-0000-000000000000}"_guid, qvtv::TavloreInfo_General), "(null)")
        << "no texts: a null text";
    EXPECT_TRUE(Violations().empty());

    // Contract checks.
    EXPECT_EQ(object("{0000000F-0000-0000-0000-000000000000}"_guid, qvtv::TavloreInfo_General), "fail");
    qv::QVSmartPtr<qvtv::ITavloreServer> unconnected;
    ASSERT_EQ(unconnected.CoCreateInstance(qvtv::CLSID_TavloreServer), S_OK);
    qv::QVBSTR text = nullptr;
    EXPECT_EQ(info->GetServerInfo(unconnected, 1, sep, &text), kOutOfOrder);
    EXPECT_EQ(info->GetServerInfo(nullptr, 1, sep, &text), E_INVALIDARG);
    alignas(8) char plain[32] = "not a runtime string";
    EXPECT_EQ(info->GetServerInfo(client, 1, reinterpret_cast<qv::QVBSTR>(plain + 12), &text), E_INVALIDARG);
    // None of the three refused calls wrote to the output.
    EXPECT_EQ(text, nullptr);
    qv::QVSysFreeString(sep);
    // The entries stand in the order of the calls. The failures by switch and by unknown kind are
    // absent, as they break no rule of the contract.
    EXPECT_EQ(Violations(), (std::vector<std::string>{"call on an unknown object/GetObjectInfo",
                                                      "call before ConnectLocal/GetServerInfo",
                                                      "not a server object of this module/GetServerInfo",
                                                      "untagged runtime string/GetServerInfo"}));
}

// The unload check runs in a child, which ends as a host would.
TEST_F(Tavlore, UnloadReportsObjectsStillAlive)
{
    // The journal is removed before each round, so the single "unload" line found afterwards comes
    // from that round's child.
    for (bool leak : {false, true}) {
        ::unlink(journal.c_str());
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            qv::QVSmartPtr<qvtv::ITavloreEventLogger> logger;
            qv::QVSmartPtr<qvtv::ITavloreServer> client;
            bool made = logger.CoCreateInstance(qvtv::CLSID_TavloreEventLogger) == S_OK &&
                        client.CoCreateInstance(qvtv::CLSID_TavloreServer) == S_OK;
            // Kept reachable, so the leak checker of the sanitizers stays quiet.
            static qvtv::ITavloreServer* kept;
            // Detach hands over the reference without releasing it, so in the leaking round the
            // client is still alive when the process ends.
            kept = client.Detach();
            if (!leak)
                kept->Release();
            // std::exit does not destroy local variables, so the logger has to be released by hand
            // or it would count as leaked too.
            logger = nullptr;
            // std::exit, unlike _exit, runs the exit handlers and static destructors, which the
            // report at unload needs. The status carries whether both objects were made.
            std::exit(made ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        auto unload = Lines(journal, "unload");
        ASSERT_EQ(unload.size(), 1u) << leak;
        // The live counts are kept by class name: one client in the leaking round, and no logger
        // in either.
        EXPECT_EQ(unload[0]["live"]["TavloreServer"], leak ? 1 : 0);
        EXPECT_EQ(unload[0]["live"]["TavloreEventLogger"], 0);
        if (leak) {
            EXPECT_EQ(Violations(), std::vector<std::string>{"leaked object at unload/"});
            EXPECT_EQ(Lines(journal, "violation").at(0)["class"], "TavloreServer");
        } else {
            EXPECT_TRUE(Violations().empty());
        }
    }
}

} // namespace
