// qvtavloreserver run as a program against the registered Tavlore server
// simulation: the daemon's event log and notifications, and the reports of
// a second process about the daemon that runs.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "FakeServiceManager.h"
#include "ToolsSandbox.h"
#include "qv/guid.h"
#include "qvtest/process.h"
#include "qvtv/Tavlore.h"

namespace {

using nlohmann::json;
using servicetest::FakeServiceManager;
using namespace std::chrono_literals;

// Tests compare the event log as a whole string, so the blanks and line ends of these texts count.
// The separator opens the log at the start of a daemon run, before the server is even created.
const std::string kSeparator = "            ---------------------------\n";
// One such line is logged for a poll that finds the server not yet started, so their number in the
// log is the number of unsuccessful polls.
const std::string kWaiting = "Waiting for Init End\n";
const std::string kStarted = "The qvtavloreserver daemon has successfully started up.\n";
const std::string kShutDown = "The qvtavloreserver daemon has been successfully shut down.\n";

// The daemon and the simulation live in other processes, so a test reaches them through files and
// the service manager's messages. setup.json carries the switches in; the state file, the event
// log and the journal carry the results out. Tests write the set-up before they start a process.
class TavloreServer : public toolstest::ToolsSandbox {
protected:
    // A failed registration ends SetUp by a fatal assertion, and the test body is then not run.
    // Setup({}) has to come last because it copies the three paths into the file.
    void SetUp() override {
        ToolsSandbox::SetUp();
        ASSERT_EQ(RunRegSvr({"-s", "--", QVTOOLKIT_MODULE, TAVLORE_MODULE}).exitCode, 0);
        stateFile = dir.Path() + "/running";
        eventLog = dir.Path() + "/events.log";
        journal = dir.Path() + "/journal.jsonl";
        Setup({});
    }

    // The simulation's set-up, with this case's files added.
    void Setup(json setup) {
        // An empty argument arrives as a JSON null, which becomes an object at this first
        // assignment by key. Nothing is merged from an earlier call, so a test passes all its
        // switches at once.
        setup["state_file"] = stateFile;
        setup["event_log"] = eventLog;
        setup["journal"] = journal;
        qvtest::WriteFile(dir.Path() + "/setup.json", setup.dump());
    }

    qvtest::RunOptions Options() const {
        qvtest::RunOptions options;
        options.env = {"QV_SIM_TAVLORE_SETUP=" + dir.Path() + "/setup.json", manager.Environment()};
        options.timeout = 30s;
        return options;
    }

    qvtest::RunResult Run(std::vector<std::string> args, const std::string& program = QVTAVLORESERVER) {
        // The program goes in front as the first element: Run({"usage"}) starts {QVTAVLORESERVER,
        // "usage"}.
        args.insert(args.begin(), program);
        return qvtest::Run(args, Options());
    }

    // A daemon that has said it is ready.
    std::unique_ptr<qvtest::Child> StartDaemon() {
        auto daemon = std::make_unique<qvtest::Child>(std::vector<std::string>{QVTAVLORESERVER, "-D"}, Options());
        auto ready = manager.WaitFor("READY=1", 20s);
        // ASSERT is not possible in a function that returns a value, so the check goes on after a
        // failure and the next one is guarded against an empty result.
        EXPECT_TRUE(ready) << EventLog();
        if (ready) {
            EXPECT_EQ(ready->pid, daemon->Pid());
        }
        // The start message follows the notification.
        EXPECT_TRUE(qvtest::WaitFor([&] { return EventLog().find(kStarted) != std::string::npos; }, 10s));
        return daemon;
    }

    // A log that was never written reads as "", so tests can compare it without asking first
    // whether the file exists.
    std::string EventLog() const { return std::filesystem::exists(eventLog) ? qvtest::ReadFile(eventLog) : ""; }
    bool ServerAlive() const { return std::filesystem::exists(stateFile); }

    // What the simulation saw go wrong.
    std::vector<json> Violations() const {
        std::vector<json> found;
        // A missing journal yields no lines and so no violations.
        std::ifstream in(journal);
        for (std::string line; std::getline(in, line);) {
            json l = json::parse(line);
            // The object is not const, so looking up an absent "ev" gives null, which simply does
            // not match.
            if (l["ev"] == "violation") found.push_back(l);
        }
        return found;
    }

    void UnregisterClass(const qv::CLSID& clsid) {
        // A registered class is a file named after its id. remove() returns false when there is
        // none, so unregistering a class twice in one test fails here.
        ASSERT_TRUE(std::filesystem::remove(reg + "/" + qv::guid_to_string(clsid)));
    }

    std::string stateFile, eventLog, journal;
    FakeServiceManager manager;
};

// This takes the branch of main that is not the daemon. Exit code 0 means that UsageSucceeded()
// holds when no report was asked for.
TEST_F(TavloreServer, WithoutArgumentsItDoesNothing) {
    auto r = Run({});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(EventLog(), "");
    EXPECT_FALSE(ServerAlive());
    EXPECT_TRUE(manager.Received().empty());
}

TEST_F(TavloreServer, RunsTheServerFromStartToStopSignal) {
    // With two polls before the server is up, the log holds exactly two waiting lines.
    Setup({{"start", {{"polls", 2}}}});
    auto daemon = StartDaemon();
    EXPECT_TRUE(ServerAlive());
    EXPECT_EQ(EventLog(), kSeparator + kWaiting + kWaiting + kStarted);
    auto r = daemon->Stop(SIGTERM);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    auto stopping = manager.WaitFor("STOPPING=1", 5s);
    ASSERT_TRUE(stopping);
    EXPECT_EQ(stopping->pid, daemon->Pid());
    EXPECT_EQ(EventLog(), kSeparator + kWaiting + kWaiting + kStarted + kShutDown);
    EXPECT_FALSE(ServerAlive()) << "the server is released before the end";
    EXPECT_TRUE(Violations().empty());
}

TEST_F(TavloreServer, EveryStopSignalEndsItInOrderRightAfterReady) {
    // Each start adds to the log behind its own separator.
    std::string log;
    // Runs 0, 2 and 4 end by SIGTERM, runs 1, 3 and 5 by SIGINT. The default set-up needs no poll,
    // so the expected log has no waiting lines.
    for (int i = 0; i < 6; ++i) {
        const int sig = i % 2 ? SIGINT : SIGTERM;
        auto daemon = StartDaemon();
        // The daemon blocks the stop signals early, so one that comes before it waits stays
        // pending. Without that the process would die by the signal instead of exiting with 0.
        auto r = daemon->Stop(sig);
        EXPECT_EQ(r.exitCode, 0) << "run " << i << " signal " << r.signal;
        EXPECT_TRUE(manager.WaitFor("STOPPING=1", 5s)) << "run " << i;
        log += kSeparator + kStarted + kShutDown;
    }
    EXPECT_EQ(EventLog(), log);
}

TEST_F(TavloreServer, AStopSignalDuringStartUpEndsItCleanly) {
    Setup({{"start", {{"never", true}}}});
    qvtest::Child daemon({QVTAVLORESERVER, "-D"}, Options());
    // StartDaemon() would wait for a readiness that never comes. The first waiting line shows that
    // the daemon is inside its start loop, where the signal has to land.
    ASSERT_TRUE(qvtest::WaitFor([&] { return EventLog().find(kWaiting) != std::string::npos; }, 20s));
    auto r = daemon.Stop(SIGTERM);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(manager.WaitFor("STOPPING=1", 5s));
    // The process has already ended, so there is nothing left to wait for.
    EXPECT_FALSE(manager.WaitFor("READY=1", 0ms)) << "it never was ready";
    const std::string log = EventLog();
    // How many polls happen before the signal depends on timing, so only the end of the log is
    // compared.
    EXPECT_EQ(log.substr(log.size() - kShutDown.size()), kShutDown);
    EXPECT_EQ(log.find("Timeout"), std::string::npos);
    EXPECT_FALSE(ServerAlive());
}

TEST_F(TavloreServer, AStartThatNeverComesEndsAfterAHundredAttempts) {
    // The build whose poll waits 10 ms instead of a second.
    Setup({{"start", {{"never", true}}}});
    // A hundred polls of 10 ms take about a second, well inside the 30 s limit of Options(); with
    // one-second polls the run would be cut off. The logged text still speaks of 100s.
    auto r = Run({"-D"}, QVTAVLORESERVER_POLLSEAM);
    EXPECT_EQ(r.exitCode, 1) << "signal " << r.signal;
    EXPECT_EQ(r.out, "");
    std::string expected = kSeparator;
    for (int i = 0; i < 100; ++i) expected += kWaiting;
    EXPECT_EQ(EventLog(), expected + "Can not Start Server, Timeout after 100s\n");
    // A daemon that never became ready sends neither READY nor STOPPING.
    EXPECT_TRUE(manager.Received().empty());
    EXPECT_FALSE(ServerAlive()) << "the server is released";
    EXPECT_TRUE(Violations().empty()) << "released while its module still stands";
}

TEST_F(TavloreServer, AServerThatCannotBeCreatedIsLogged) {
    struct Case {
        const char* what;
        json create;  // the simulation's switch, or null: the class is not registered
        std::string log;
    };
    // The string "null" is a value for the simulation's switch, while nullptr makes a JSON null
    // and selects unregistering. That case must stay last, because the class remains unregistered
    // for the rest of the test.
    const Case cases[] = {
        {"failing", "0x80004005", "Can not create Server, hres = 0X80004005\n"},
        {"no object", "null", "Can not create Server, Unexpected\n"},
        {"not registered", nullptr, "Can not create Server, hres = 0X80070002\n"},
    };
    for (const Case& c : cases) {
        // The log and the journal are removed for each case, so that both hold the traces of one
        // run only.
        std::filesystem::remove(eventLog);
        json setup = json::object();
        if (c.create.is_null()) {
            UnregisterClass(qvtv::CLSID_TavloreServerInternal);
        } else {
            setup["create"] = {{"TavloreServerInternal", c.create}};
        }
        Setup(setup);
        std::filesystem::remove(journal);
        auto r = Run({"-D"});
        EXPECT_EQ(r.exitCode, 1) << c.what << " signal " << r.signal;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(EventLog(), kSeparator + c.log) << c.what;
        EXPECT_TRUE(manager.Received().empty()) << c.what;
        EXPECT_TRUE(Violations().empty()) << c.what << ": the logger is given back before the end";
    }

    // Without a logger the messages are dropped and the end is the same.
    UnregisterClass(qvtv::CLSID_TavloreEventLogger);
    std::filesystem::remove(eventLog);
    // The server class is still unregistered from the last case, so there is a failure to report
    // but nowhere to log it.
    auto r = Run({"-D"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(EventLog(), "");
}

// Two storages with users on this host and on another one, and a stream.
json SimulatedStorages() {
    // The second storage has no id and no info: the reports show it with the id {00000002-...} and
    // an empty information text. The process id 4294967295 is the largest 32-bit value and would
    // come out as -1 if printed signed.
    return {
        {"server_info", {{"general", {"Tavlore 1.0", "up"}}, {"disks", "/media/disk0"}}},
        {"storages",
         {{{"id", "{5D7D3A2E-8C1B-4F6A-9E0D-2B4C6A8E0F11}"},
           {"name", "Студия A"},
           {"info", "2 TB"},
           {"clients",
            {{{"name", "/usr/bin/tavplayer"}, {"pid", 4242}, {"info", "channel 1"}},
             {{"name", "/usr/bin/tavrec"}, {"pid", 77}, {"host", "editbox"}}}},
           {"readers", {{{"name", "/usr/bin/tavplayer"}, {"pid", 4242}, {"info", "clip 7"}}}},
           {"writers", {{{"name", "/usr/bin/ingest"}, {"pid", 4294967295u}, {"info", ""}}}},
           {"streams", {{{"id", "{00000001-0001-0000-0000-0000000000AB}"}, {"info", "clip"}, {"audio_info", "4 ch"}}}}},
          {{"name", "Bad"}, {"invalid_utf16", true}}}},
    };
}

// The column after the first tab is blank for all users, R for readers and W for writers. The
// bytes EF BF BD are U+FFFD in UTF-8, put in place of the invalid unit, and the empty line closes
// the report.
const std::string kUsage =
    "Storage Clients for: Студия A -- {5D7D3A2E-8C1B-4F6A-9E0D-2B4C6A8E0F11}\n"
    "\t  \t/usr/bin/tavplayer:4242  channel 1\n"
    "\t  \t[\\\\editbox] /usr/bin/tavrec:77  \n"
    "\tR \t/usr/bin/tavplayer:4242  clip 7\n"
    "\tW \t/usr/bin/ingest:4294967295  \n"
    "Storage Clients for: Bad\xEF\xBF\xBD -- {00000002-0000-0000-0000-000000000000}\n"
    "\n";

TEST_F(TavloreServer, UsageReportsWhoUsesTheStoragesOfTheRunningDaemon) {
    Setup(SimulatedStorages());
    auto daemon = StartDaemon();
    // The subcommand is matched without regard to case.
    for (const char* name : {"usage", "USAGE", "Usage"}) {
        auto r = Run({name});
        EXPECT_EQ(r.exitCode, 0) << name;
        EXPECT_EQ(r.out, kUsage) << name;
        EXPECT_EQ(r.err, "") << name;
    }
    auto r = Run({"usage", "--stream"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "\n\n");

    // The two "general" entries are joined by a line end, which puts "up" on a line of its own.
    const std::string dump = "General TavloreServer Info: Tavlore 1.0\nup\n"
                             "Disks TavloreServer Info: /media/disk0\n"
                             "\n"
                             "General Storage Info: 2 TB\n"
                             "General Storage Info: \n"
                             "\n"
                             "General Stream Info: clip\n"
                             "Audio Stream Info: 4 ch\n"
                             "\n";
    r = Run({"-v"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, dump);
    // The report runs while Parse() is still at work and the dump only after it, so the order
    // holds although "-v" comes first.
    r = Run({"-v", "usage"});
    EXPECT_EQ(r.out, kUsage + dump) << "the dump follows the report";

    EXPECT_EQ(daemon->Stop(SIGTERM).exitCode, 0);
    EXPECT_TRUE(Violations().empty());
    EXPECT_EQ(EventLog(), kSeparator + kStarted + kShutDown) << "reports write no events";
}

TEST_F(TavloreServer, UsageWithoutADaemonSaysSoAndFails) {
    // Connecting comes before the choice between storages and streams, so both forms fail with the
    // same text.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"usage"}, {"usage", "--stream"}}) {
        auto r = Run(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "Can not connect local Server Object\n");
    }
    auto r = Run({"-v"});
    EXPECT_EQ(r.exitCode, 0) << "the dump fails silently";
    EXPECT_EQ(r.out, "");

    // This is the class the reports create, not the one the daemon creates, so the failure moves
    // from connecting to creating.
    UnregisterClass(qvtv::CLSID_TavloreServer);
    r = Run({"usage"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "Can not create Server Object\n");
    EXPECT_EQ(EventLog(), "");
}

TEST_F(TavloreServer, UsageAndDaemonExcludeEachOther) {
    // The exclusion must hold in either order, for the long option name and for any case of the
    // subcommand.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"usage", "-D"}, {"-D", "usage"}, {"--daemon", "USAGE", "--stream"}}) {
        auto r = Run(args);
        EXPECT_NE(r.exitCode, 0) << args[0];
        // A daemon started by mistake would run on until the time limit, and this would show it.
        EXPECT_FALSE(r.timedOut);
        EXPECT_NE(r.err, "") << "the command-line library says why";
        EXPECT_EQ(r.out.find("Can not"), std::string::npos) << "no report ran";
    }
    EXPECT_EQ(EventLog(), "");
    EXPECT_TRUE(manager.Received().empty());
}

}  // namespace
