// The client of the section "Running it by hand" in docs/monitor.md,
// compiled from the document's own text as it says (cc -Wall, no warning) and run against
// the monitor on the sample memory: the answers the document shows, results
// of megabytes read whole, and one line and a failing status, never a hang,
// when the task is not there, does not answer or the command line is wrong.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "child_process.h"
#include "files.h"
#include "program_fixture.h"
#include "recipe_text.h"

namespace {

const double kAnswerLimit = 10;  // the client's own wait for an answer, as the document gives it
const double kRunLimit = 60;     // for one run of the client, or its build

// The client built once for the test process, in a folder of its own that
// goes with it: its path, or why it could not be built.
struct Built {
    std::string folder;
    std::string path;
    std::string error;
    ~Built() {
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
};

Built Build() {
    const Recipe recipe = ReadRecipe();
    if (!recipe.error.empty()) return Built{"", "", recipe.error};
    std::string folder = TempFolder() + "/tell.XXXXXX";
    if (!mkdtemp(folder.data())) return Built{"", "", "no folder for the client"};
    std::ofstream(folder + "/tell.c") << recipe.program;
    ChildProcess::Result cc = RunProcess(
        {"/usr/bin/cc", "-Wall", "-o", folder + "/tell", folder + "/tell.c", "-lpvm3"}, "", kRunLimit);
    if (cc.status != 0 || !cc.err.empty())
        return Built{folder, "", "cc -Wall: status " + std::to_string(cc.status) + "\n" + cc.err};
    return Built{folder, folder + "/tell", ""};
}

const Built& TellBinary() {
    static const Built built = Build();
    return built;
}

struct Told {
    ChildProcess::Result run;
    double seconds;
};

Told Tell(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {TellBinary().path};
    argv.insert(argv.end(), args.begin(), args.end());
    const auto start = std::chrono::steady_clock::now();
    ChildProcess::Result run = RunProcess(argv, "", kRunLimit);
    return {run, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

// One line on standard error, nothing on standard output, status 1.
void ExpectFailedWithALine(const Told& told, const std::string& line_part) {
    EXPECT_FALSE(told.run.timed_out);
    EXPECT_EQ(told.run.status, 1) << told.run.err;
    EXPECT_EQ(told.run.out, "");
    EXPECT_EQ(std::count(told.run.err.begin(), told.run.err.end(), '\n'), 1) << told.run.err;
    EXPECT_TRUE(!told.run.err.empty() && told.run.err.back() == '\n') << told.run.err;
    EXPECT_NE(told.run.err.find(line_part), std::string::npos) << told.run.err;
}

class TellMonitor : public Program {
protected:
    void SetUp() override {
        ASSERT_EQ(TellBinary().error, "");
        Start({"-evals", kNames, "-cmd", "set agent_pause 0.5"});
        if (HasFatalFailure()) return;
        LearnTaskId();
    }
    std::string Tid() const { return std::to_string(tid_); }
};

// The lines of the section, in their order: a pause and a resume between
// two answers, then the end.
TEST_F(TellMonitor, AnswersAsTheDocumentShowsAndEndsTheMonitor) {
    const struct {
        std::vector<std::string> args;  // after the task id
        std::string out;
    } lines[] = {{{"29", "set agent_pause"}, "0 0.5\n"},
                 {{"29", "no_such"}, "1 invalid command name \"no_such\"\n"},
                 {{"27"}, ""},
                 {{"28"}, ""},
                 {{"29", "set agent_pause"}, "0 0.5\n"},
                 {{"22"}, ""}};
    for (const auto& line : lines) {
        std::vector<std::string> args = {Tid()};
        args.insert(args.end(), line.args.begin(), line.args.end());
        SCOPED_TRACE("tell " + ::testing::PrintToString(args));
        Told told = Tell(args);
        EXPECT_FALSE(told.run.timed_out);
        EXPECT_EQ(told.run.status, 0) << told.run.err;
        EXPECT_EQ(told.run.out, line.out);
        EXPECT_EQ(told.run.err, "");
    }
    EXPECT_EQ(End().status, 0) << monitor_->Errors();
}

// Results far beyond any fixed buffer, of a script that completes and of
// one that fails, compared whole.
TEST_F(TellMonitor, ReadsResultsOfMegabytesWhole) {
    const struct {
        std::string script;
        std::string out;
    } cases[] = {{"string repeat x 3000000", "0 " + std::string(3000000, 'x') + "\n"},
                 {"error [string repeat y 2000000]", "1 " + std::string(2000000, 'y') + "\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Told told = Tell({Tid(), "29", c.script});
        EXPECT_FALSE(told.run.timed_out);
        EXPECT_EQ(told.run.status, 0) << told.run.err;
        EXPECT_TRUE(told.run.out == c.out) << told.run.out.size() << " bytes instead of " << c.out.size() << ": "
                                           << told.run.out.substr(0, 80);
        EXPECT_EQ(told.run.err, "");
    }
}

// A monitor that has ended, an id no task has, and one that is no id: the
// client says so at once, without waiting for an answer.
TEST_F(TellMonitor, SaysAtOnceThatTheTaskIsNotThere) {
    ASSERT_EQ(Tell({Tid(), "22"}).run.status, 0);
    ASSERT_EQ(End().status, 0);
    for (const std::string& tid : {Tid(), std::string("999999"), std::string("0")}) {
        SCOPED_TRACE("task " + tid);
        Told told = Tell({tid, "29", "set agent_pause"});
        ExpectFailedWithALine(told, "no such task");
        EXPECT_LT(told.seconds, kAnswerLimit);
    }
}

// The memory's id given instead of the monitor's: the memory takes the
// script and never answers. The client gives up once its wait is over.
TEST_F(TellMonitor, GivesUpWhenNoAnswerComesWithinItsLimit) {
    Told told = Tell({std::to_string(memory_->Tid()), "29", "set agent_pause"});
    ExpectFailedWithALine(told, "no answer within 10 s");
    EXPECT_GT(told.seconds, kAnswerLimit - 0.5);
    EXPECT_TRUE(memory_->WaitForLog("29 ")) << memory_->Log();
}

class TellCommandLine : public ::testing::TestWithParam<std::vector<std::string>> {};

// A script missing, or given to a tag that carries none: the usage line and
// status 2, before anything is sent.
TEST_P(TellCommandLine, IsRefusedWithTheUsageLine) {
    ASSERT_EQ(TellBinary().error, "");
    Told told = Tell(GetParam());
    EXPECT_FALSE(told.run.timed_out);
    EXPECT_EQ(told.run.status, 2) << told.run.err;
    EXPECT_EQ(told.run.out, "");
    EXPECT_EQ(told.run.err.rfind("usage: tell ", 0), 0u) << told.run.err;
    EXPECT_EQ(std::count(told.run.err.begin(), told.run.err.end(), '\n'), 1) << told.run.err;
}

INSTANTIATE_TEST_SUITE_P(Tell, TellCommandLine,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"999999"},
                                           std::vector<std::string>{"999999", "29"},
                                           std::vector<std::string>{"999999", "29", "set a", "extra"},
                                           std::vector<std::string>{"999999", "22", "exit"}),
                         [](const ::testing::TestParamInfo<std::vector<std::string>>& info) {
                             return std::to_string(info.param.size()) + "_arguments_" + std::to_string(info.index);
                         });

}  // namespace
