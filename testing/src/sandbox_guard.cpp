// Linked into every test program that takes /etc, /lib and /tmp for its own:
// such a program only ever runs inside the sandbox. Started by hand, it starts
// itself again inside one instead of writing the host's configuration.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void EnterSandbox(int argc, char** argv, char** envp)
{
    if (std::getenv("QV_SANDBOXED") != nullptr)
        return;
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        std::perror("sandbox guard: /proc/self/exe");
        _exit(127);
    }
    self[n] = '\0';
    std::vector<char*> args;
    args.push_back(const_cast<char*>(QV_SANDBOX_PROGRAM));
    // The trees ctest's runs keep in reach, kept for a run by hand as well.
    static const char* const keeps[] = {QV_SANDBOX_KEEPS};
    for (const char* keep : keeps) {
        args.push_back(const_cast<char*>("--keep"));
        args.push_back(const_cast<char*>(keep));
    }
    args.push_back(const_cast<char*>("--"));
    args.push_back(self);
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    execve(QV_SANDBOX_PROGRAM, args.data(), envp);
    std::fprintf(stderr, "sandbox guard: %s: %s\n", QV_SANDBOX_PROGRAM, std::strerror(errno));
    _exit(127);
}

// Runs before any static constructor of the program's own that could touch
// the file system; the C library hands .init_array entries the program's
// arguments.
__attribute__((section(".init_array"), used)) void (*const kEnterSandbox)(int, char**, char**) = EnterSandbox;

}  // namespace
