// Stands in for the zone-alert generator: records how it was started and
// which signals reached it, one JSON line each, in the file that
// VP_FAKE_LOG names. SIGINT is noted and survived, SIGTERM noted and obeyed
// (as the real generator does); with VP_FAKE_MODE=stubborn both are noted
// and survived.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

int g_log = -1;
bool g_stubborn = false;

void Note(const char* line) {
    if (g_log >= 0) (void)!::write(g_log, line, std::strlen(line));
}

void OnSignal(int sig) {
    if (sig == SIGINT) Note("{\"ev\":\"signal\",\"sig\":\"INT\"}\n");
    if (sig == SIGTERM) {
        Note("{\"ev\":\"signal\",\"sig\":\"TERM\"}\n");
        if (!g_stubborn) ::_exit(0);
    }
}

// A hexadecimal signal set of /proc/self/status ("SigBlk", "SigIgn").
std::string StatusField(const std::string& key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + ":", 0) == 0) return line.substr(line.find_first_not_of(" \t", key.size() + 1));
    return "";
}

std::vector<int> OpenDescriptors() {
    std::vector<int> fds;
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) return fds;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        int fd = std::atoi(e->d_name);
        if (fd != ::dirfd(dir) && fd != g_log) fds.push_back(fd);
    }
    ::closedir(dir);
    return fds;
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = std::getenv("VP_FAKE_LOG");
    const char* mode = std::getenv("VP_FAKE_MODE");
    g_stubborn = mode != nullptr && std::strcmp(mode, "stubborn") == 0;
    if (path != nullptr) g_log = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);

    // What it inherited is read before it changes anything itself.
    nlohmann::json start{{"ev", "start"},
                         {"pid", ::getpid()},
                         {"argv", std::vector<std::string>(argv, argv + argc)},
                         {"blocked", StatusField("SigBlk")},
                         {"ignored", StatusField("SigIgn")},
                         {"fds", OpenDescriptors()}};
    std::string line = start.dump() + "\n";
    Note(line.c_str());

    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    Note("{\"ev\":\"ready\"}\n");
    for (;;) ::pause();
}
