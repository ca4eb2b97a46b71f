// kxfwflash run as a program against the registered board manager
// simulation: the exact reports, what is written and the exit codes.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "ToolsSandbox.h"

namespace {

using nlohmann::json;

std::string State(const std::string& board, const std::string& text) {
    return "\nFirmware State for " + board + " is " + text + "\n";
}
std::string Start(const std::string& board) { return "\nStart Firmware Update for " + board + "\n"; }
std::string Progress(const std::string& board, const std::string& percentAndText) {
    return "\r   " + board + "  " + percentAndText + std::string(37, ' ');
}
const std::string kProblems = "\nSome Problems with Firmware Update. See above\n";

class FwFlash : public toolstest::ToolsSandbox {
protected:
    void SetUp() override {
        ToolsSandbox::SetUp();
        journal = dir.Path() + "/journal.jsonl";
        ASSERT_EQ(RunRegSvr({"-s", "--", KXEXT_MODULE}).exitCode, 0);
    }

    // One JSON array of boards; a braced single board would read as the board itself.
    qvtest::RunResult Flash(std::vector<json> boards, std::vector<std::string> args) {
        json setup = {{"journal", journal}, {"boards", json(boards)}};
        qvtest::WriteFile(dir.Path() + "/setup.json", setup.dump());
        args.insert(args.begin(), KXFWFLASH);
        qvtest::RunOptions options;
        options.env = {"QV_SIM_KXEXT_SETUP=" + dir.Path() + "/setup.json"};
        options.timeout = std::chrono::seconds(60);
        return qvtest::Run(args, options);
    }

    // The boards the simulation was asked to write, in order.
    std::vector<std::string> WritesStarted() const {
        std::vector<std::string> boards;
        std::ifstream in(journal);
        for (std::string line; std::getline(in, line);) {
            json l = json::parse(line);
            if (l["ev"] == "firmware_write_start") boards.push_back(l["board"]);
        }
        return boards;
    }

    std::string journal;
};

json Board(const std::string& type, int state, int writePolls = 0, int finalState = 4) {
    return {{"type", type}, {"firmware", {{"state", state}, {"write_polls", writePolls}, {"final_state", finalState}}}};
}

TEST_F(FwFlash, ShowsTheKnownModelsOnlyAndWritesNothingWithoutFlush) {
    const std::vector<json> boards = {
        Board("KX460", 1),
        Board("KX412", 0),
        Board("kx460", 1),  // models match in letter case too
        Board("KX999", 1),
        Board("KX530", 9),
        Board("KX412D2", 5),
    };
    const std::string report = State("KXBoard_0", "Need To Write Firmware") + State("KXBoard_1", "Good") +
                               State("KXBoard_4", "Unknown") +
                               State("KXBoard_5", "Need to Shutdown Computer, cold restart");
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"-v"}}) {
        auto r = Flash(boards, args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, report);
        EXPECT_EQ(r.err, "");
    }
    EXPECT_TRUE(WritesStarted().empty());

    auto r = Flash({Board("KX410", 2), Board("KX412R", 3), Board("KX512", 4)}, {"-F"});
    EXPECT_EQ(r.out, State("KXBoard_0", "Writing -- wait end of operation") + State("KXBoard_1", "Write Error") +
                         State("KXBoard_2", "Need To Restart Service"));
    EXPECT_TRUE(WritesStarted().empty()) << "only boards that need it are written";

    r = Flash({Board("KX999", 1)}, {"-F"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
}

TEST_F(FwFlash, WritesEachBoardThatNeedsItAndFollowsItsProgress) {
    auto r = Flash({Board("KX460", 1, 2, 4), Board("KX412", 0), Board("KX512", 1, 1, 5)}, {"--flush"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, State("KXBoard_0", "Need To Write Firmware") + State("KXBoard_1", "Good") +
                         State("KXBoard_2", "Need To Write Firmware") +
                         Start("KXBoard_0") + Progress("KXBoard_0", "33%  writing block 1 of 2") +
                         Progress("KXBoard_0", "66%  writing block 2 of 2") +
                         State("KXBoard_0", "Need To Restart Service") +
                         Start("KXBoard_2") + Progress("KXBoard_2", "50%  writing block 1 of 1") +
                         State("KXBoard_2", "Need to Shutdown Computer, cold restart"));
    EXPECT_EQ(WritesStarted(), (std::vector<std::string>{"KXBoard_0", "KXBoard_2"}));
}

TEST_F(FwFlash, WritesThatEndBadlyAreSummedUpAfterEveryBoard) {
    // A write that ends in the good state did not take, either.
    auto r = Flash({Board("KX460", 1, 0, 3), Board("KX412", 1, 0, 0), Board("KX530", 1, 0, 4)}, {"-F"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, State("KXBoard_0", "Need To Write Firmware") + State("KXBoard_1", "Need To Write Firmware") +
                         State("KXBoard_2", "Need To Write Firmware") +
                         Start("KXBoard_0") + State("KXBoard_0", "Write Error") +
                         Start("KXBoard_1") + State("KXBoard_1", "Good") +
                         Start("KXBoard_2") + State("KXBoard_2", "Need To Restart Service") + kProblems);
    EXPECT_EQ(WritesStarted().size(), 3u);
}

TEST_F(FwFlash, BoardsThatCannotBeReachedAreReportedAndPassedOver) {
    std::vector<json> boards = {Board("KX460", 1), Board("KX460", 1), Board("KX412", 0), Board("KX530", 1)};
    boards[0]["fail"] = {{"GetObjectByIndex", "0x80004005"}};
    boards[1]["fail"] = {{"GetFirmwareState", "0x80004005"}};
    boards[3]["fail"] = {{"StartFirmwareWrite", "0x80004005"}};
    const std::string listing = "\nCan not find/create Board KXBoard_0\n"
                                "\nCan not get Firmware State for KXBoard_1\n";
    auto r = Flash(boards, {"-F"});
    // A write that does not start is no write that ended badly.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, listing + State("KXBoard_2", "Good") + State("KXBoard_3", "Need To Write Firmware") + listing +
                         "\nError start Firmware Update for KXBoard_3\n");
    EXPECT_TRUE(WritesStarted().empty());
}

TEST_F(FwFlash, AProgressPollThatFailsIsTriedAgain) {
    std::vector<json> boards = {Board("KX460", 1, 1, 4)};
    boards[0]["fail"] = {{"GetWriteProgress", {{"status", "0x80004005"}, {"after", 1}, {"count", 1}}}};
    auto r = Flash(boards, {"-F"});
    EXPECT_EQ(r.exitCode, 0) << "the write itself went well";
    EXPECT_EQ(r.out, State("KXBoard_0", "Need To Write Firmware") + Start("KXBoard_0") +
                         Progress("KXBoard_0", "50%  writing block 1 of 1") +
                         "\nCan not get Write Firmware State for KXBoard_0\n" +
                         State("KXBoard_0", "Need To Restart Service"));
}

TEST_F(FwFlash, CommandLineErrorsAndHelpComeBeforeAnyBoard) {
    auto r = Flash({Board("KX460", 1)}, {"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, std::string("\nQuovant KXExt Firmware Flusher\n"
                                 "Usage: ") + KXFWFLASH + " [OPTIONS]\n"
                     "\n"
                     "Options:\n"
                     "  -h,--help                   Print this help message and exit\n"
                     "  -v,--verbose                Verbose Output\n"
                     "  -F,--flush                  Flush Firmware\n"
                     "\n");
    for (const std::string wrong : {"--bogus", "extra"}) {
        r = Flash({Board("KX460", 1)}, {"-F", wrong});
        EXPECT_EQ(r.exitCode, 109) << wrong;
        EXPECT_EQ(r.out, "") << wrong;
        EXPECT_NE(r.err.find("The following argument was not expected: " + wrong), std::string::npos) << r.err;
    }
    EXPECT_TRUE(WritesStarted().empty());
}

TEST_F(FwFlash, WithoutABoardManagerItSaysSoAndFails) {
    // A set-up the board manager refuses makes its creation fail.
    qvtest::WriteFile(dir.Path() + "/setup.json", "{\"boards\": 3}");
    qvtest::RunOptions options;
    options.env = {"QV_SIM_KXEXT_SETUP=" + dir.Path() + "/setup.json"};
    auto r = qvtest::Run({KXFWFLASH}, options);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "\nCan not create KXExtMgr\n");

    ASSERT_EQ(RunRegSvr({"-u", "-s", "--", KXEXT_MODULE}).exitCode, 0);
    r = Flash({Board("KX460", 1)}, {"-F"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "\nCan not create KXExtMgr\n");
}

}  // namespace
