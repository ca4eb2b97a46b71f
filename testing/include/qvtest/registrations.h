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

class RegistrationsSandbox : public ::testing::Test {
protected:
    // Every copy of the runtime in this process reads the configuration
    // once, on its first use, so all cases of a program share one
    // directory, named the same to each of them; each case finds it empty.
    void SetUp() override {
        // Only the process that made it removes it: a child forked from a
        // case may end through exit().
        struct Shared {
            TempDir* dir = new TempDir;
            pid_t owner = ::getpid();
            ~Shared() {
                if (::getpid() == owner) delete dir;
            }
        };
        static const Shared shared;
        reg = shared.dir->Path() + "/reg";
        std::filesystem::remove_all(reg);
        std::filesystem::create_directories(reg);
        std::filesystem::create_directories("/etc/quovant");
        WriteFile("/etc/quovant/qvcom.conf", "ComRegDir=" + reg + "\n");
    }

    TempDir dir;
    std::string reg;
};

}  // namespace qvtest
