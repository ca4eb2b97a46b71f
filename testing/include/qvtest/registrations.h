// A test case with a registrations directory of its own, named by the
// runtime configuration. The configuration lives in /etc, so only cases run
// in the sandbox may use it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "qvtest/process.h"

namespace qvtest {

// A folder for the whole run of this program, made on the first call. Every
// copy of the runtime in a process reads the configuration once, on its
// first use, so a registrations directory that the configuration names
// must be the same for every case of a program. Removed at exit by the
// process that made it only: a child forked from a case may end through
// exit().
inline const std::string& ProgramScratch() {
    struct Shared {
        TempDir* dir = new TempDir;
        pid_t owner = ::getpid();
        ~Shared() {
            if (::getpid() == owner) delete dir;
        }
    };
    static const Shared shared;
    return shared.dir->Path();
}

// Each case finds the program's registrations directory empty.
class RegistrationsSandbox : public ::testing::Test {
protected:
    void SetUp() override {
        reg = ProgramScratch() + "/reg";
        std::filesystem::remove_all(reg);
        std::filesystem::create_directories(reg);
        std::filesystem::create_directories("/etc/quovant");
        WriteFile("/etc/quovant/qvcom.conf", "ComRegDir=" + reg + "\n");
    }

    TempDir dir;
    std::string reg;
};

}  // namespace qvtest
