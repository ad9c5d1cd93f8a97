// The test suite's runners from outside, on a suite reduced to the PVM
// daemon and display fixtures and one test that holds a child in a process
// group of its own (suite/CTestTestfile.cmake): CTest as a developer runs it
// and scripts/suite.sh (what scripts/test.sh runs once it has built),
// interrupted while the fixtures start or while the test runs, hung up, or
// killed alone. The test, its child and the fixtures' servers must be
// stopped, and the daemon's folder and the test's temporary folder removed:
// once suite.sh has returned on a signal it handles, at once. A second
// suite on a build folder in use refuses at once, the first untouched.
// suite.sh says why each skipped test was skipped. Killed alone while a test
// runs that is slow to stop (killed/CTestTestfile.cmake), suite.sh leaves
// it all to its watcher, which stops it within seconds. And on a suite scheduled
// as the real one (scheduling/CTestTestfile.cmake), it runs at most one
// CPU-bound test a core and the waiting tests beside them.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "files.h"
#include "holds_within.h"
#include "marked_group.h"

namespace fs = std::filesystem;

namespace {

const std::string kSuite = std::string(TEST_SOURCE_DIR) + "/../scripts/suite.sh";
const std::string kTest = std::string(TEST_SOURCE_DIR) + "/../scripts/test.sh";
const double kStartLimit = 30;  // seconds for the fixtures and the test to start
const double kEndLimit = 25;    // for the interrupted runner to end
const double kLeftLimit = 10;   // and then for what it started to be gone
// For all that a suite.sh killed outright started to be gone, however slow
// its tests are to stop: its watcher's grace of a second, and room for a
// loaded machine. Without that stop, the wrapper's own graces alone take
// 9 seconds or more here.
const double kKilledLimit = 5;
// For the scheduled suite to end: beyond its waiting tests' time limit (45 s).
const double kScheduledLimit = 60;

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

// The reduced suite in a build folder of the test's own, run by CTest or
// by suite.sh outside the suite's own fixtures' environment, as a
// developer runs it.
class SuiteRun : public ::testing::Test {
protected:
    // project: the folder of tests/scripts whose CTestTestfile.cmake is run.
    explicit SuiteRun(std::string project = "suite") : project_(std::move(project)) {}

    void SetUp() override {
        build_ = TempFolder() + "/" + kBlankAndUmlaut + " suite.XXXXXX";
        ASSERT_NE(mkdtemp(build_.data()), nullptr);
        build_ = fs::canonical(build_);  // as test.sh names it
        fs::copy_file(std::string(TEST_SOURCE_DIR) + "/scripts/" + project_ + "/CTestTestfile.cmake",
                      build_ + "/CTestTestfile.cmake");
        folders_before_ = TestFolders(TempFolder());
    }
    void TearDown() override {
        runner_.reset();
        if (!daemon_folder_.empty()) fs::remove_all(daemon_folder_);
        fs::remove_all(build_);
    }

    std::unique_ptr<MarkedGroup> Run(const std::vector<std::string>& argv) const {
        return std::make_unique<MarkedGroup>(
            argv, std::vector<std::string>{"TEST_SOURCE_DIR=" TEST_SOURCE_DIR, "RUN_TEST=" RUN_TEST,
                                           "SKIPPING=" SKIPPING, "PVM_TMP=", "DISPLAY="});
    }

    // Starts the runner and waits for the daemon's start (early) or for the
    // test to run, learning the daemon's folder and the test's own.
    void StartAndWait(const std::vector<std::string>& argv, bool early) {
        runner_ = Run(argv);
        ChildProcess& runner = runner_->Script();
        const std::string moment = build_ + (early ? "/fixtures/pvmd.pid" : "/running");
        ASSERT_TRUE(HoldsWithin(kStartLimit, [&] { return fs::exists(moment) || !runner.Running(); }) &&
                    fs::exists(moment))
            << runner.Output() << runner.Errors();
        daemon_folder_ = FirstLine(build_ + "/fixtures/pvm_tmp");  // recorded before the daemon starts
        ASSERT_FALSE(daemon_folder_.empty());
        if (!early) {
            ASSERT_TRUE(fs::exists(daemon_folder_));
            ASSERT_TRUE(HoldsWithin(kStartLimit, [&] { return !FirstLine(build_ + "/running").empty(); }));
            test_tmp_ = FirstLine(build_ + "/running");
            ASSERT_TRUE(fs::exists(test_tmp_)) << test_tmp_;
        }
    }

    // Interrupts the runner and expects everything it started to be gone;
    // returns the seconds from the signal until none of it ran.
    double InterruptAndExpectNothingLeft(int signal, bool to_group, bool through_suite_script) {
        ChildProcess& runner = runner_->Script();
        const auto signalled = std::chrono::steady_clock::now();
        if (to_group)
            runner_->SignalGroup(signal);
        else
            kill(runner.Pid(), signal);
        ChildProcess::Result ended = runner.Wait(kEndLimit);
        EXPECT_FALSE(ended.timed_out);
        EXPECT_EQ(ended.status, 128 + signal) << ended.out;

        // suite.sh stops all it started before it returns; CTest, or a script
        // killed outright, leaves that to the watchers.
        if (through_suite_script && signal != SIGKILL) {
            EXPECT_EQ(runner_->Marked(), "");
        } else {
            EXPECT_TRUE(HoldsWithin(kLeftLimit, [&] { return runner_->Marked().empty(); })) << runner_->Marked();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
        EXPECT_FALSE(fs::exists(daemon_folder_)) << daemon_folder_;
        if (!test_tmp_.empty()) {
            EXPECT_FALSE(fs::exists(test_tmp_)) << test_tmp_;
        }
        EXPECT_EQ(TestFolders(TempFolder()), folders_before_);
        for (const char* file : {"pvmd.pid", "pvm_tmp", "xvfb.pid", "display"})
            EXPECT_FALSE(fs::exists(build_ + "/fixtures/" + file)) << file;
        return seconds;
    }

    const std::string project_;
    std::string build_;
    std::string folders_before_;
    std::unique_ptr<MarkedGroup> runner_;
    std::string daemon_folder_;
    std::string test_tmp_;  // the running test's, once known
};

class InterruptedSuite : public SuiteRun, public ::testing::WithParamInterface<Interruption> {};

TEST_P(InterruptedSuite, StopsTheTestAndTheFixtures) {
    const Interruption& how = GetParam();
    std::vector<std::string> argv{"/usr/bin/ctest", "--test-dir", build_};
    if (how.through_suite_script) argv = {kSuite, build_};
    StartAndWait(argv, how.early);
    if (HasFatalFailure()) return;
    InterruptAndExpectNothingLeft(how.signal, how.to_group, how.through_suite_script);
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

struct SecondRunner {
    const char* name;
    const std::string* script;  // run with the build folder as its argument
};

void PrintTo(const SecondRunner& c, std::ostream* out) { *out << c.name; }

class TwoSuites : public SuiteRun, public ::testing::WithParamInterface<SecondRunner> {};

// A second suite on the build folder of one whose test runs (a user with two
// terminals) refuses at once with a line, before test.sh configures or
// builds anything, and leaves the first's daemon, display, test and log as
// they were; the first is then stopped as ever.
TEST_P(TwoSuites, TheSecondRefusesAndTheFirstRunsOn) {
    StartAndWait({kSuite, build_}, false);
    if (HasFatalFailure()) return;
    const std::string fixtures = build_ + "/fixtures/";
    const std::string pvmd = ReadWholeFile(fixtures + "pvmd.pid"), xvfb = ReadWholeFile(fixtures + "xvfb.pid");
    const std::string display = ReadWholeFile(fixtures + "display");
    const std::string log = ReadWholeFile(build_ + "/ctest.log");
    ASSERT_FALSE(pvmd.empty() || xvfb.empty() || display.empty());

    std::unique_ptr<MarkedGroup> second = Run({*GetParam().script, build_});
    ChildProcess::Result refused = second->Script().Wait(kEndLimit);
    EXPECT_FALSE(refused.timed_out);
    EXPECT_EQ(refused.status, 1) << refused.out << refused.err;
    EXPECT_EQ(refused.err, "another suite runs on " + build_ + ": wait for it to end, or give another build folder\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(HoldsWithin(kLeftLimit, [&] { return second->Marked().empty(); })) << second->Marked();
    EXPECT_FALSE(fs::exists(build_ + "/CMakeCache.txt"));

    EXPECT_TRUE(runner_->Script().Running()) << runner_->Script().Output() << runner_->Script().Errors();
    EXPECT_EQ(ReadWholeFile(fixtures + "pvmd.pid"), pvmd);
    EXPECT_EQ(ReadWholeFile(fixtures + "xvfb.pid"), xvfb);
    EXPECT_EQ(ReadWholeFile(fixtures + "display"), display);
    for (const std::string* record : {&pvmd, &xvfb}) EXPECT_EQ(kill(std::atoi(record->c_str()), 0), 0) << *record;
    EXPECT_TRUE(fs::exists(daemon_folder_)) << daemon_folder_;
    EXPECT_TRUE(fs::exists(test_tmp_)) << test_tmp_;
    EXPECT_EQ(ReadWholeFile(build_ + "/ctest.log").rfind(log, 0), 0u) << "the first suite's log was rewritten";

    InterruptAndExpectNothingLeft(SIGTERM, true, true);
}

INSTANTIATE_TEST_SUITE_P(Suite, TwoSuites,
                         ::testing::Values(SecondRunner{"suite_script", &kSuite}, SecondRunner{"test_script", &kTest}),
                         [](const ::testing::TestParamInfo<SecondRunner>& info) { return info.param.name; });

class KilledSuite : public SuiteRun {
protected:
    KilledSuite() : SuiteRun("killed") {}
};

// suite.sh killed alone while its test runs, a test that ignores TERM and
// has a child in a session of its own that ignores it too and owns a PVM
// daemon, as a demo's children may: the test, its child and both daemons
// are gone within seconds, the daemons' and the test's folders with them.
TEST_F(KilledSuite, AllItStartedIsGoneWithinSeconds) {
    StartAndWait({kSuite, build_}, false);
    if (HasFatalFailure()) return;
    const std::string own_daemon = FirstLine(build_ + "/running.daemon");
    ASSERT_TRUE(fs::exists(own_daemon)) << own_daemon;
    const double seconds = InterruptAndExpectNothingLeft(SIGKILL, false, true);
    EXPECT_LE(seconds, kKilledLimit);
    EXPECT_FALSE(fs::exists(own_daemon)) << own_daemon;
    std::cout << "all of it gone " << seconds << " s after the KILL\n";
}

class SkippedSuite : public SuiteRun {
protected:
    SkippedSuite() : SuiteRun("skipped") {}
};

// A suite whose tests end at once, four of them skipped (skipped/CTestTestfile.cmake):
// after CTest's output, which names them only, comes a line for each, its
// name and the reason its output gave, in CTest's order, then the summary
// line, the last.
TEST_F(SkippedSuite, SaysWhyEachSkippedTestWasSkipped) {
    runner_ = Run({kSuite, build_});
    ChildProcess::Result run = runner_->Script().Wait(kStartLimit);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const std::string gtest = "skipping.Cases/Skipping.SaysWhy/";
    const std::string end = "(Skipped)\n" +
                            gtest + "one_line  # GetParam() = one_line skipped: needs a thing this machine lacks\n" +
                            gtest + "two_lines  # GetParam() = two_lines skipped: needs a thing and another\n" +
                            gtest + "none  # GetParam() = none skipped\n"
                            "by_status skipped: no such device here\n"
                            "100% tests passed, 0 tests failed out of 5\n";
    ASSERT_GE(run.out.size(), end.size()) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - end.size()), end) << run.out;
}

struct BuildStop {
    const char* name;
    int signal;  // to scripts/test.sh alone
};

void PrintTo(const BuildStop& c, std::ostream* out) { *out << c.name; }

class StoppedWhileBuilding : public SuiteRun, public ::testing::WithParamInterface<BuildStop> {};

// scripts/test.sh stopped alone while it builds ends with the signal's
// status once its build has ended, with all it started (cmake, the
// compilers): nothing of it is left, and the suite's lock is free at once.
TEST_P(StoppedWhileBuilding, StopsTheBuildAndLeavesTheLockFree) {
    const BuildStop& stop = GetParam();
    runner_ = Run({kTest, build_});
    ChildProcess& runner = runner_->Script();
    ASSERT_TRUE(runner.WaitForText("configuring " + build_ + " ...", kStartLimit)) << runner.Output() << runner.Errors();
    ASSERT_EQ(kill(runner.Pid(), stop.signal), 0);

    ChildProcess::Result ended = runner.Wait(kEndLimit);
    EXPECT_FALSE(ended.timed_out);
    EXPECT_EQ(ended.status, 128 + stop.signal) << ended.out << ended.err;
    EXPECT_EQ(runner_->Marked(), "");
    ChildProcess::Result free = RunProcess({"/usr/bin/flock", "-n", build_ + "/suite.lock", "true"}, "", kEndLimit);
    EXPECT_EQ(free.status, 0) << "the suite's lock is held still";
}

INSTANTIATE_TEST_SUITE_P(Suite, StoppedWhileBuilding,
                         ::testing::Values(BuildStop{"term", SIGTERM}, BuildStop{"hup", SIGHUP}, BuildStop{"int", SIGINT}),
                         [](const ::testing::TestParamInfo<BuildStop>& info) { return info.param.name; });

// Which tests ran together, as CTest logged their starts and ends: CTest
// starts every test it may before it takes note of any end, so the log
// shows each test beside all those that its resources let it run with.
class Schedule {
public:
    explicit Schedule(const std::string& log) {
        static const std::regex start(R"(^ *Start +[0-9]+: (\S+))");
        static const std::regex end(R"(^ *[0-9]+/[0-9]+ Test +#[0-9]+: (\S+) )");
        std::istringstream lines(log);
        std::set<std::string> running;
        std::smatch match;
        for (std::string line; std::getline(lines, line);) {
            if (std::regex_search(line, match, start)) {
                running.insert(match[1]);
                at_starts_.push_back(running);
            } else if (std::regex_search(line, match, end)) {
                running.erase(match[1]);
            }
        }
    }
    // The most tests named prefix... that ran at once.
    size_t MostAtOnce(const std::string& prefix) const {
        size_t most = 0;
        for (const auto& running : at_starts_) most = std::max(most, Count(running, prefix));
        return most;
    }
    // Whether a test named a... ran beside one named b....
    bool Beside(const std::string& a, const std::string& b) const {
        return std::any_of(at_starts_.begin(), at_starts_.end(),
                           [&](const auto& running) { return Count(running, a) > 0 && Count(running, b) > 0; });
    }

private:
    static size_t Count(const std::set<std::string>& names, const std::string& prefix) {
        return std::count_if(names.begin(), names.end(),
                             [&](const std::string& name) { return name.rfind(prefix, 0) == 0; });
    }
    std::vector<std::set<std::string>> at_starts_;  // the tests running once each had started
};

// The first cores (at most count) that this process may run on.
std::vector<int> FirstCores(int count) {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    std::vector<int> cores;
    for (int cpu = 0; cpu < CPU_SETSIZE && static_cast<int>(cores.size()) < count; ++cpu)
        if (CPU_ISSET(cpu, &set)) cores.push_back(cpu);
    return cores;
}

class Scheduling : public SuiteRun {
protected:
    Scheduling() : SuiteRun("scheduling") {}
};

// suite.sh on N cores (taskset) runs N CPU-bound tests at once, never more,
// and the fuzz test beside none of them; the two tests that only wait,
// started first, run beside the others, so that they never keep them waiting
// (they end once the fuzz test has run, or fail at their time limit).
TEST_F(Scheduling, AtMostOneCpuBoundTestACoreAndTheWaitingTestsBeside) {
    const std::vector<int> cores = FirstCores(2);
    std::string list;
    for (int core : cores) list += (list.empty() ? "" : ",") + std::to_string(core);
    runner_ = Run({"/usr/bin/taskset", "-c", list, kSuite, build_});
    ChildProcess::Result ended = runner_->Script().Wait(kScheduledLimit);
    ASSERT_FALSE(ended.timed_out);
    const std::string log = ReadWholeFile(build_ + "/ctest.log");
    EXPECT_EQ(ended.status, 0) << log << ended.err;
    const Schedule schedule(log);
    EXPECT_EQ(schedule.MostAtOnce("cpu_bound."), cores.size()) << "on cores " << list << ":\n" << log;
    EXPECT_FALSE(schedule.Beside("fuzz", "cpu_bound.")) << log;
    EXPECT_TRUE(schedule.Beside("waits.", "cpu_bound.")) << log;
    EXPECT_TRUE(schedule.Beside("waits.", "fuzz")) << log;
}

}  // namespace
