// Setting up and running the real vigilplay for the end-to-end tests.
#include "VigilplayRun.h"

#include <dlfcn.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "qv/QVModule.h"
#include "qvtest/registrations.h"

namespace fs = std::filesystem;

namespace vptest {

json DefaultBoards() {
    return json::array({{{"name", "KX460 #0"},
                         {"engines", json::array({{{"name", "Program"},
                                                    {"live_inputs", json::array({{{"name", "SDI 1"},
                                                                                  {"flags", 1 | 4},
                                                                                  {"z", 100}}})}}})}}});
}

void VigilplayRun::SetUp() {
    boards = DefaultBoards();
    work = dir.Path() + "/work";
    video = work + "/video";
    // The program's one registrations directory (see ProgramScratch): the
    // module registered in this process reads the configuration once.
    reg = qvtest::ProgramScratch() + "/reg";
    fs::remove_all(reg);
    engineJournal = dir.Path() + "/engine.jsonl";
    readerJournal = dir.Path() + "/reader.jsonl";
    fs::create_directories(video);
    fs::create_directories(reg);
    // The sandbox gives this case an /etc of its own.
    fs::create_directories("/etc/quovant");
    qvtest::WriteFile("/etc/quovant/qvcom.conf", "ComRegDir=" + reg + "\n");
}

void VigilplayRun::TearDown() {
    if (program) {
        // SIGTERM first: the log is only flushed by a normal exit.
        auto result = program->Stop(SIGTERM, std::chrono::seconds(10));
        if (HasFailure()) std::printf("vigilplay output:\n%s\n%s\n", result.out.c_str(), result.err.c_str());
    }
}

void VigilplayRun::AddMovie(const std::string& name, const json& descriptor) {
    qvtest::WriteFile(video + "/" + name, descriptor.dump());
}

void VigilplayRun::Start(bool ready) {
    if (registerModules) {
        // As an installation registers it: the module's own export writes
        // its links into the directory the configuration names.
        void* module = dlopen(VP_KXEXT_MODULE, RTLD_NOW);
        ASSERT_NE(module, nullptr) << dlerror();
        auto registerServer = reinterpret_cast<qv::DllRegisterServerFn*>(dlsym(module, "DllRegisterServer"));
        ASSERT_NE(registerServer, nullptr);
        ASSERT_EQ(registerServer(), S_OK);
    }
    // A run's journals are its own: an earlier run of the same case ended.
    fs::remove(engineJournal);
    fs::remove(readerJournal);
    qvtest::WriteFile(dir.Path() + "/kxext.json", json{{"journal", engineJournal}, {"boards", boards}}.dump());
    qvtest::WriteFile(dir.Path() + "/filmx.json", json{{"journal", readerJournal}}.dump());
    if (config) qvtest::WriteFile(work + "/config.json", config->dump());

    qvtest::RunOptions options;
    options.workingDirectory = work;
    options.env = {"QV_SIM_KXEXT_SETUP=" + dir.Path() + "/kxext.json",
                   "QV_SIM_QVFILMX_SETUP=" + dir.Path() + "/filmx.json"};
    std::vector<std::string> argv{VIGILPLAY_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    program = std::make_unique<qvtest::Child>(argv, options);
    if (ready) {
        // Any answer will do: with authorization on, it is a refusal.
        auto answers = [&] { return Get("/state").status != 0; };
        ASSERT_TRUE(qvtest::WaitFor([&] { return answers() || program->Wait(std::chrono::milliseconds(0)); },
                                    std::chrono::seconds(20)))
            << "vigilplay did not answer";
        ASSERT_TRUE(answers()) << program->Stdout();
    }
}

namespace {

// True once the process catches `sig`, as /proc shows it.
bool Catches(pid_t pid, int sig) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, 7, "SigCgt:") != 0) continue;
        unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
        return (mask >> (sig - 1)) & 1;
    }
    return false;
}

}  // namespace

qvtest::RunResult VigilplayRun::Stop(int sig) {
    // The handlers go in only once the server has started; a signal before
    // that ends the program the ordinary way, which is not what is tested.
    if (sig == SIGINT || sig == SIGTERM)
        qvtest::WaitFor([&] { return Catches(program->Pid(), sig); }, std::chrono::seconds(10));
    auto result = program->Stop(sig, std::chrono::seconds(20));
    program.reset();
    return result;
}

std::optional<qvtest::RunResult> VigilplayRun::WaitExit(std::chrono::milliseconds bound) {
    auto result = program->Wait(bound);
    if (result) program.reset();
    return result;
}

int VigilplayRun::State(const std::string& headers) {
    HttpReply r = Get("/state", headers);
    if (r.status != 200) return -1;
    return std::atoi(r.body.c_str());
}

bool VigilplayRun::WaitState(int want, std::chrono::milliseconds bound) {
    return qvtest::WaitFor([&] { return State() == want; }, bound);
}

namespace {

std::vector<json> ReadJournal(const std::string& path, const std::string& ev,
                              const std::function<bool(const json&)>& where) {
    std::vector<json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // The last line may still be being written.
        json l = json::parse(line, nullptr, false);
        if (l.is_discarded()) continue;
        if (!ev.empty() && l.value("ev", "") != ev) continue;
        if (where && !where(l)) continue;
        lines.push_back(std::move(l));
    }
    return lines;
}

}  // namespace

std::vector<json> VigilplayRun::EngineLines(const std::string& ev, const std::function<bool(const json&)>& where) {
    return ReadJournal(engineJournal, ev, where);
}

std::vector<json> VigilplayRun::ReaderLines(const std::string& ev) { return ReadJournal(readerJournal, ev, {}); }

json VigilplayRun::OnAir() {
    auto lines = EngineLines("on_air");
    return lines.empty() ? json() : lines.back()["name"];
}

bool VigilplayRun::WaitOnAir(const json& name, std::chrono::milliseconds bound) {
    return qvtest::WaitFor([&] { return OnAir() == name; }, bound);
}

}  // namespace vptest
