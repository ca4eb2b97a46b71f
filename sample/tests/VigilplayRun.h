// The real vigilplay in a private world: registered simulated modules, a
// working directory with config.json and movies, journals to read back.
// Each test case runs in its own sandbox (private /etc, /tmp and loopback).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HttpClient.h"
#include "qvtest/process.h"

namespace vptest {

using nlohmann::json;

class VigilplayRun : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The world before Start: the board manager's set-up (its "boards"),
    // config.json (null: no file), the movie folder.
    json boards;
    std::optional<json> config = json::object();
    void AddMovie(const std::string& name, const json& descriptor);
    bool registerModules = true;
    // Command-line arguments after the program's name.
    std::vector<std::string> args;

    // Starts vigilplay in the working directory; with `ready`, waits until
    // GET /state answers.
    void Start(bool ready = true);
    // Ends it with `sig` and collects its output.
    qvtest::RunResult Stop(int sig = SIGINT);
    // For a program expected to end by itself.
    std::optional<qvtest::RunResult> WaitExit(std::chrono::milliseconds bound);

    // GET /state as a number; -1 when it does not answer 200.
    int State(const std::string& headers = "");
    // Polls /state until it is `want`, within the bound.
    bool WaitState(int want, std::chrono::milliseconds bound = std::chrono::seconds(10));

    std::vector<json> EngineLines(const std::string& ev = "", const std::function<bool(const json&)>& where = {});
    std::vector<json> ReaderLines(const std::string& ev = "");
    // The last on-air change: the region's name, or null for nothing.
    json OnAir();
    bool WaitOnAir(const json& name, std::chrono::milliseconds bound = std::chrono::seconds(10));

    // Directories and files of this world.
    qvtest::TempDir dir;
    std::string work, video, reg, engineJournal, readerJournal;
    std::unique_ptr<qvtest::Child> program;
};

// One engine with a live input, at the real clock's pace.
json DefaultBoards();

inline auto Named(const std::string& name) {
    return [name](const json& l) { return l.contains("name") && l["name"] == name; };
}

}  // namespace vptest
