// A test case with a registrations directory of its own, named by the
// runtime configuration. The configuration lives in /etc, so only cases run
// in the sandbox may use it.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "qvtest/process.h"

namespace qvtest {

class RegistrationsSandbox : public ::testing::Test {
protected:
    void SetUp() override {
        reg = dir.Path() + "/reg";
        std::filesystem::create_directories(reg);
        std::filesystem::create_directories("/etc/quovant");
        WriteFile("/etc/quovant/qvcom.conf", "ComRegDir=" + reg + "\n");
    }

    TempDir dir;
    std::string reg;
};

}  // namespace qvtest
