// The test suite's runners from outside, on a suite reduced to the PVM
// daemon and display fixtures and one test that holds a child in a process
// group of its own (suite/CTestTestfile.cmake): CTest as a developer runs it
// and scripts/suite.sh (what scripts/test.sh runs once it has built),
// interrupted while the fixtures start or while the test runs, hung up, or
// killed alone. The test, its child and the fixtures' servers must be
// stopped, and the daemon's folder and the test's temporary folder removed:
// once suite.sh has returned on a signal it handles, at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "files.h"
#include "holds_within.h"
#include "marked_group.h"

namespace fs = std::filesystem;

namespace {

const std::string kSuite = std::string(TEST_SOURCE_DIR) + "/../scripts/suite.sh";
const double kStartLimit = 30;  // seconds for the fixtures and the test to start
const double kEndLimit = 25;    // for the interrupted runner to end
const double kLeftLimit = 10;   // and then for what it started to be gone

struct Interruption {
    const char* name;
    bool through_suite_script;  // scripts/suite.sh, else CTest itself
    int signal;
    bool to_group;  // the runner's whole process group, else the script alone
    bool early;     // as the fixtures start, else once the test runs
};

// The temporary folders of tests (run_test's) in folder.
std::string TestFolders(const std::string& folder) {
    std::string names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name.rfind("zorvane-test.", 0) == 0) names += name + "\n";
    }
    return names;
}

// Names the case in test listings.
void PrintTo(const Interruption& c, std::ostream* out) { *out << c.name; }

class InterruptedSuite : public ::testing::TestWithParam<Interruption> {
protected:
    void SetUp() override {
        build_ = TempFolder() + "/suite.XXXXXX";
        ASSERT_NE(mkdtemp(build_.data()), nullptr);
        fs::copy_file(std::string(TEST_SOURCE_DIR) + "/scripts/suite/CTestTestfile.cmake",
                      build_ + "/CTestTestfile.cmake");
    }
    void TearDown() override {
        runner_.reset();
        if (!daemon_folder_.empty()) fs::remove_all(daemon_folder_);
        fs::remove_all(build_);
    }

    std::string build_;
    std::unique_ptr<MarkedGroup> runner_;
    std::string daemon_folder_;
};

TEST_P(InterruptedSuite, StopsTheTestAndTheFixtures) {
    const Interruption& how = GetParam();
    std::vector<std::string> argv{"/usr/bin/ctest", "--test-dir", build_};
    if (how.through_suite_script) argv = {kSuite, build_};
    const std::string folders_before = TestFolders(TempFolder());
    // Outside the suite's own fixtures' environment, as a developer runs it.
    runner_ = std::make_unique<MarkedGroup>(
        argv, std::vector<std::string>{"TEST_SOURCE_DIR=" TEST_SOURCE_DIR, "RUN_TEST=" RUN_TEST,
                                       "PVM_TMP=", "DISPLAY="});
    ChildProcess& runner = runner_->Script();
    const std::string moment = build_ + (how.early ? "/fixtures/pvmd.pid" : "/running");
    ASSERT_TRUE(HoldsWithin(kStartLimit, [&] { return fs::exists(moment) || !runner.Running(); }) &&
                fs::exists(moment))
        << runner.Output() << runner.Errors();
    daemon_folder_ = FirstLine(build_ + "/fixtures/pvm_tmp");  // recorded before the daemon starts
    ASSERT_FALSE(daemon_folder_.empty());
    std::string test_tmp;
    if (!how.early) {
        ASSERT_TRUE(fs::exists(daemon_folder_));
        ASSERT_TRUE(HoldsWithin(kStartLimit, [&] { return !FirstLine(build_ + "/running").empty(); }));
        test_tmp = FirstLine(build_ + "/running");
        ASSERT_TRUE(fs::exists(test_tmp)) << test_tmp;
    }

    if (how.to_group)
        runner_->SignalGroup(how.signal);
    else
        kill(runner.Pid(), how.signal);
    ChildProcess::Result ended = runner.Wait(kEndLimit);
    EXPECT_FALSE(ended.timed_out);
    EXPECT_EQ(ended.status, 128 + how.signal) << ended.out;

    // suite.sh stops all it started before it returns; CTest, or a script
    // killed outright, leaves that to the watchers.
    if (how.through_suite_script && how.signal != SIGKILL) {
        EXPECT_EQ(runner_->Marked(), "");
    } else {
        EXPECT_TRUE(HoldsWithin(kLeftLimit, [&] { return runner_->Marked().empty(); })) << runner_->Marked();
    }
    EXPECT_FALSE(fs::exists(daemon_folder_)) << daemon_folder_;
    if (!test_tmp.empty()) {
        EXPECT_FALSE(fs::exists(test_tmp)) << test_tmp;
    }
    EXPECT_EQ(TestFolders(TempFolder()), folders_before);
    for (const char* file : {"pvmd.pid", "pvm_tmp", "xvfb.pid", "display"})
        EXPECT_FALSE(fs::exists(build_ + "/fixtures/" + file)) << file;
}

INSTANTIATE_TEST_SUITE_P(
    Suite, InterruptedSuite,
    ::testing::Values(Interruption{"ctest_group_int", false, SIGINT, true, false},
                      Interruption{"ctest_group_term", false, SIGTERM, true, false},
                      Interruption{"script_group_int", true, SIGINT, true, false},
                      Interruption{"script_group_term", true, SIGTERM, true, false},
                      Interruption{"script_group_hup", true, SIGHUP, true, false},
                      Interruption{"script_alone_int", true, SIGINT, false, false},
                      Interruption{"script_alone_term", true, SIGTERM, false, false},
                      Interruption{"script_alone_kill", true, SIGKILL, false, false},
                      Interruption{"script_group_int_early", true, SIGINT, true, true},
                      Interruption{"script_group_hup_early", true, SIGHUP, true, true},
                      Interruption{"script_alone_kill_early", true, SIGKILL, false, true}),
    [](const ::testing::TestParamInfo<Interruption>& info) { return info.param.name; });

}  // namespace
