// What the tools' tests share: a registrations directory of their own, and
// qvregsvr to fill it.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qvtest/process.h"
#include "qvtest/registrations.h"

namespace toolstest {

class ToolsSandbox : public qvtest::RegistrationsSandbox {
protected:
    // Runs qvregsvr in cwd (the test's working directory when empty).
    qvtest::RunResult RunRegSvr(std::vector<std::string> args, const std::string& cwd = "") {
        args.insert(args.begin(), QVREGSVR);
        qvtest::RunOptions options;
        options.workingDirectory = cwd;
        options.timeout = std::chrono::seconds(30);
        return qvtest::Run(args, options);
    }

    // The entries of the registrations directory, by name.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(reg)) names.insert(e.path().filename().string());
        return names;
    }
};

}  // namespace toolstest
