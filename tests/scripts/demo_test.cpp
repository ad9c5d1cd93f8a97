// scripts/demo.sh (what scripts/run.sh runs once it has built) from outside:
// interrupted at any moment it leaves no process and no daemon folder; it
// runs on a PVM daemon of the user's only when that daemon answers; it
// stops and removes only what is its own; a second demo on the same state
// folder, or scripts/run.sh on a build folder whose demo runs, refuses to
// start; a run whose monitor or sample memory ended early is no success and
// says so in a line; and bash's lines about the jobs it killed never show.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

#include "files.h"
#include "holds_within.h"
#include "marked_group.h"
#include "own_daemon.h"

namespace fs = std::filesystem;

namespace {

const std::string kDemo = std::string(TEST_SOURCE_DIR) + "/../scripts/demo.sh";
const std::string kXvfb = std::string(TEST_SOURCE_DIR) + "/fixtures/xvfb.sh";
const std::string kRun = std::string(TEST_SOURCE_DIR) + "/../scripts/run.sh";
const double kEndLimit = 20;     // seconds for an interrupted demo to end
const double kLeftLimit = 10;    // and then for what it started to be gone
const double kMomentLimit = 30;  // for the moment of interruption to come
const double kRunLimit = 60;     // for a whole run on the virtual display

// A state folder of the test's own (a new folder, or one in it), and a
// demo run on it with PVM_TMP as given and no DISPLAY. A test that acts
// during the run holds it open until it has acted (Hold, Release): the run
// lasts 5 s at least, however long the test takes to reach its moment.
class Demo : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = TempFolder() + "/" + kBlankAndUmlaut + " demo.XXXXXX";
        ASSERT_NE(mkdtemp(folder_.data()), nullptr);
        folder_ = fs::canonical(folder_);
        state_ = folder_;
    }
    void TearDown() override {
        demo_.reset();
        if (!daemon_folder_.empty()) fs::remove_all(daemon_folder_);
        fs::remove_all(folder_);
    }

    // Starts the demo; given a launcher (a command that runs the rest of
    // its arguments), through it; with extra_env added to its environment.
    void Start(const std::string& pvm_tmp, const std::string& display = "",
               const std::vector<std::string>& launcher = {}, const std::vector<std::string>& extra_env = {}) {
        std::vector<std::string> argv = launcher;
        argv.insert(argv.end(), {kDemo, BUILD_DIR, state_});
        std::vector<std::string> env{"PVM_TMP=" + pvm_tmp, "DISPLAY=" + display, "ZORVANE_DEMO_HOLD=" + HoldFile()};
        env.insert(env.end(), extra_env.begin(), extra_env.end());
        demo_ = std::make_unique<MarkedGroup>(argv, env);
    }

    // The demo's run, once started, goes on from Hold until Release.
    std::string HoldFile() const { return folder_ + "/hold"; }
    void Hold() { std::ofstream(HoldFile()) << "held\n"; }
    void Release() { fs::remove(HoldFile()); }

    // The pid of the marked process whose command line holds part (the
    // monitor's "/zorvane ", the memory's "/memory_peer "), once it runs;
    // 0 when none comes in time.
    pid_t MarkedPid(const std::string& part) {
        std::string marked;
        if (!HoldsWithin(kMomentLimit, [&] { return (marked = demo_->Marked()).find(part) != std::string::npos; }))
            return 0;
        const size_t at = marked.rfind('\n', marked.find(part));
        return std::atoi(marked.c_str() + (at == std::string::npos ? 0 : at + 1));
    }

    // Waits until the monitor has polled the sample memory (a history
    // request, tag 31, in the memory's log).
    bool MonitorPolled() {
        return HoldsWithin(kMomentLimit, [&] { return ReadWholeFile(state_ + "/memory.log").find("\n31 ") != std::string::npos; });
    }

    // MarkedPid(part), once the monitor has polled too; 0 when either is not
    // seen in time.
    pid_t PolledWith(const std::string& part) {
        const pid_t pid = MarkedPid(part);
        return pid > 0 && MonitorPolled() ? pid : 0;
    }

    // Expects the demo's private daemon folder, the servers' pid files and
    // every process the demo started to be gone.
    void ExpectNothingLeft() {
        EXPECT_TRUE(HoldsWithin(kLeftLimit, [&] { return demo_->Marked().empty(); })) << demo_->Marked();
        if (daemon_folder_.empty()) daemon_folder_ = FolderNamedInOutput();
        if (!daemon_folder_.empty()) {
            EXPECT_FALSE(fs::exists(daemon_folder_)) << daemon_folder_;
        }
        for (const char* file : {"pvmd.pid", "pvm_tmp", "xvfb.pid", "display"})
            EXPECT_FALSE(fs::exists(state_ + "/" + file)) << file;
    }

    // pvmd.sh says "PVM daemon <pid> started in <folder>".
    std::string FolderNamedInOutput() const {
        const std::string out = demo_->Script().Output(), said = " started in ";
        size_t at = out.find(said);
        if (at == std::string::npos) return "";
        at += said.size();
        return out.substr(at, out.find('\n', at) - at);
    }

    std::string folder_;
    std::string state_;
    std::unique_ptr<MarkedGroup> demo_;
    std::string daemon_folder_;  // the private daemon's, once known
};

struct Moment {
    const char* name;
    const char* file;  // in the state folder: the demo is interrupted once it exists
    int signal;
};

// Names the case in test listings.
void PrintTo(const Moment& c, std::ostream* out) { *out << c.name; }

class InterruptedDemo : public Demo, public ::testing::WithParamInterface<Moment> {};

// The moments that matter: while the daemon's folder is made and the daemon
// starts, while the display starts (just after "sample memory" is printed),
// and while the monitor runs.
TEST_P(InterruptedDemo, LeavesNothingRunningAndNoDaemonFolder) {
    const Moment& moment = GetParam();
    Hold();
    Start(state_);  // no daemon there: the demo starts a private one
    const std::string file = state_ + "/" + moment.file;
    bool came = HoldsWithin(kMomentLimit, [&] { return fs::exists(file) || !demo_->Script().Running(); });
    daemon_folder_ = FirstLine(state_ + "/pvm_tmp");
    ASSERT_TRUE(came && fs::exists(file)) << demo_->Script().Output() << demo_->Script().Errors();
    demo_->SignalGroup(moment.signal);
    Release();

    ChildProcess::Result ended = demo_->Script().Wait(kEndLimit);
    EXPECT_FALSE(ended.timed_out);
    EXPECT_NE(ended.status, 0) << ended.out;
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(
    Demo, InterruptedDemo,
    ::testing::Values(Moment{"daemon_folder_made_int", "pvm_tmp", SIGINT},
                      Moment{"daemon_folder_made_term", "pvm_tmp", SIGTERM},
                      Moment{"daemon_starting_int", "pvmd.pid", SIGINT},
                      Moment{"daemon_starting_term", "pvmd.pid", SIGTERM},
                      Moment{"display_starting_int", "xvfb.pid", SIGINT},
                      Moment{"display_starting_term", "xvfb.pid", SIGTERM},
                      Moment{"monitor_running_int", "monitor.out", SIGINT},
                      Moment{"monitor_running_term", "monitor.out", SIGTERM},
                      // A terminal closed: HUP to the group, as to INT and TERM.
                      Moment{"daemon_starting_hup", "pvmd.pid", SIGHUP},
                      Moment{"monitor_running_hup", "monitor.out", SIGHUP}),
    [](const ::testing::TestParamInfo<Moment>& info) { return info.param.name; });

class DemoSignalledAsItStarts : public Demo, public ::testing::WithParamInterface<std::tuple<Moment, int>> {};

// A signal to the group (a kill of the job, a closed terminal) while the
// daemon or the display starts, at moments from the file's appearance on
// (the delay, in ms): the demo ends with the signal's status, and nothing
// of bash's (the commands the signal killed, the processes it no longer
// knows) nor of the fixtures' about each other's clean-up reaches its
// standard error. The state folder holds what an earlier run left there,
// the sample memory's output among it: that run's task id is never taken
// for this one's.
TEST_P(DemoSignalledAsItStarts, EndsWithTheSignalsStatusAndSaysNothing) {
    const auto& [moment, delay_ms] = GetParam();
    const std::string file = state_ + "/" + moment.file;
    std::ofstream(state_ + "/memory.out") << "tid 262145\n";
    Start(state_);
    bool came = HoldsWithin(kMomentLimit, [&] { return fs::exists(file) || !demo_->Script().Running(); });
    daemon_folder_ = FirstLine(state_ + "/pvm_tmp");
    ASSERT_TRUE(came && fs::exists(file)) << (came ? "the demo ended first: " : "")
                                          << demo_->Script().Output() << demo_->Script().Errors();
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    demo_->SignalGroup(moment.signal);

    ChildProcess::Result ended = demo_->Script().Wait(kEndLimit);
    EXPECT_FALSE(ended.timed_out);
    EXPECT_EQ(ended.status, 128 + moment.signal) << ended.out;
    EXPECT_EQ(ended.err, "");
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoSignalledAsItStarts,
                         ::testing::Combine(::testing::Values(Moment{"daemon_starting_term", "pvmd.pid", SIGTERM},
                                                              Moment{"daemon_starting_hup", "pvmd.pid", SIGHUP},
                                                              Moment{"display_starting_term", "xvfb.pid", SIGTERM},
                                                              Moment{"display_starting_hup", "xvfb.pid", SIGHUP}),
                                            ::testing::Values(0, 10, 40, 100, 250)),
                         [](const ::testing::TestParamInfo<std::tuple<Moment, int>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "ms";
                         });

// A daemon killed outright leaves its address file and socket: the demo says
// it does not answer, runs on a private daemon instead and removes it.
TEST_F(Demo, RunsOnAPrivateDaemonWhenTheUsersDoesNotAnswer) {
    OwnDaemon dead;
    ASSERT_TRUE(dead.Started());
    ASSERT_EQ(kill(dead.Pid(), SIGKILL), 0);
    ASSERT_TRUE(HoldsWithin(kLeftLimit, [&] { return ProcessEnded(dead.Pid()); }));
    Start(dead.PvmTmp());

    ChildProcess::Result run = demo_->Script().Wait(kRunLimit);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("pvmd." + std::to_string(getuid()) + " does not answer: starting a private one"),
              std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("using the running PVM daemon"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("screenshot: " + state_ + "/screenshot.png"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(state_ + "/screenshot.png"));
    ExpectNothingLeft();
}

struct PercentName {
    const char* name;
    const char* state;   // the state folder, in the test's folder
    const char* beside;  // a folder beside it, named as ImageMagick would expand the state's name; none
};

void PrintTo(const PercentName& c, std::ostream* out) { *out << c.name; }

class DemoOnAPercentPath : public Demo, public ::testing::WithParamInterface<PercentName> {};

// ImageMagick expands % in the names it is given (%d: the picture's number):
// the screenshot goes where its line says, whatever the state's path.
TEST_P(DemoOnAPercentPath, WritesTheScreenshotWhereItsLineSays) {
    const PercentName& name = GetParam();
    state_ = folder_ + "/" + name.state;
    fs::create_directories(state_);
    if (name.beside) fs::create_directories(folder_ + "/" + name.beside);
    Start(state_);

    ChildProcess::Result run = demo_->Script().Wait(kRunLimit);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("screenshot: " + state_ + "/screenshot.png\n"), std::string::npos) << run.out;
    EXPECT_EQ(ReadWholeFile(state_ + "/screenshot.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    if (name.beside) {
        EXPECT_FALSE(fs::exists(folder_ + "/" + name.beside + "/screenshot.png"));
    }
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoOnAPercentPath,
                         ::testing::Values(PercentName{"percent_d", "pct%d", "pct0"},
                                           PercentName{"percent_in_a_word", "100%done", nullptr}),
                         [](const ::testing::TestParamInfo<PercentName>& info) { return info.param.name; });

// A daemon that answers is used, and left running.
TEST_F(Demo, RunsOnTheUsersDaemonWhenItAnswers) {
    OwnDaemon live;
    ASSERT_TRUE(live.Started());
    Start(live.PvmTmp());

    ChildProcess::Result run = demo_->Script().Wait(kRunLimit);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("using the running PVM daemon"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("screenshot: "), std::string::npos) << run.out;
    EXPECT_EQ(kill(live.Pid(), 0), 0) << "the user's daemon was stopped";
    ExpectNothingLeft();
}

// A display of the user's, as the demo's own Xvfb is started: the test's.
class DemoOnADisplay : public Demo {
protected:
    void SetUp() override {
        Demo::SetUp();
        ChildProcess::Result started =
            RunProcess({kXvfb, "start", DisplayState(), std::to_string(getpid())}, "", kEndLimit);
        ASSERT_EQ(started.status, 0) << started.out << started.err;
        Start(state_, FirstLine(DisplayState() + "/display"));
        ASSERT_TRUE(demo_->Script().WaitForText("sample memory: task", kMomentLimit))
            << demo_->Script().Output() << demo_->Script().Errors();
    }
    void TearDown() override {
        RunProcess({kXvfb, "stop", DisplayState()}, "", kEndLimit);
        Demo::TearDown();
    }
    std::string DisplayState() const { return state_ + "/display_state"; }
};

// The monitor's console is the demo's standard input.
TEST_F(DemoOnADisplay, EndsWhenExitIsTypedOnTheConsole) {
    demo_->Script().Write("exit\n");
    ChildProcess::Result run = demo_->Script().Wait(kRunLimit);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ExpectNothingLeft();
}

// Whether process pid has a descriptor open on file.
bool HasOpen(pid_t pid, const std::string& file) {
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
        if (fs::equivalent(fd.path(), file, error)) return true;
    return false;
}

// What the monitor starts (a command typed on its console, or sent to it)
// ends with the demo, and neither it nor the monitor holds the demo's lock:
// the next demo on the state is not refused.
TEST_F(DemoOnADisplay, StopsWhatTheMonitorStartedAndLeavesTheLockFree) {
    const pid_t monitor = MarkedPid("/zorvane ");
    ASSERT_GT(monitor, 0) << demo_->Marked();
    demo_->Script().Write("exec sleep 120 &\n");
    const pid_t started = MarkedPid(" sleep 120 ");
    ASSERT_GT(started, 0) << demo_->Marked() << demo_->Script().Errors();
    const std::string lock = state_ + "/lock";
    for (pid_t pid : {monitor, started}) EXPECT_FALSE(HasOpen(pid, lock)) << pid << " holds the lock";
    demo_->Script().Write("exit\n");

    ChildProcess::Result run = demo_->Script().Wait(kRunLimit);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ExpectNothingLeft();
    ChildProcess::Result free = RunProcess({"/usr/bin/flock", "-n", lock, "true"}, "", kEndLimit);
    EXPECT_EQ(free.status, 0) << "the demo's lock is held still";
}

// A TERM to the script alone, while the monitor runs, is not held up until
// the monitor ends.
TEST_F(DemoOnADisplay, EndsAtOnceOnATermWhileTheMonitorRuns) {
    ASSERT_TRUE(HoldsWithin(kMomentLimit, [&] { return demo_->Marked().find("/zorvane ") != std::string::npos; }))
        << demo_->Marked();
    ASSERT_EQ(kill(demo_->Script().Pid(), SIGTERM), 0);
    ChildProcess::Result ended = demo_->Script().Wait(kEndLimit);
    EXPECT_FALSE(ended.timed_out);
    EXPECT_EQ(ended.status, 128 + SIGTERM) << ended.out;
    ExpectNothingLeft();
}

struct EarlyEnd {
    const char* name;
    const char* typed;  // on the monitor's console; none: the monitor is killed
    int monitor_status;
    int demo_status;
};

void PrintTo(const EarlyEnd& c, std::ostream* out) { *out << c.name; }

class MonitorEndingEarly : public Demo, public ::testing::WithParamInterface<EarlyEnd> {};

// A run is a success only with the monitor alive throughout: a monitor that
// ends first, killed or told to exit, makes the demo fail with a line that
// gives its status, then its output; without a screenshot line.
TEST_P(MonitorEndingEarly, FailsWithTheMonitorsStatusAndOutput) {
    const EarlyEnd& end = GetParam();
    Hold();
    Start(state_);
    const pid_t monitor = MarkedPid("/zorvane ");
    ASSERT_GT(monitor, 0) << demo_->Script().Output() << demo_->Script().Errors();
    if (end.typed) {
        std::ofstream(state_ + "/console") << end.typed << std::flush;
    } else {
        ASSERT_EQ(kill(monitor, SIGKILL), 0);
    }
    HoldsWithin(kMomentLimit, [&] { return ProcessEnded(monitor); });
    Release();

    ChildProcess::Result run = demo_->Script().Wait(kRunLimit);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, end.demo_status) << run.out << run.err;
    EXPECT_EQ(run.err, "the monitor ended before the demo's run was over, with status " +
                           std::to_string(end.monitor_status) + "; its output:\n" +
                           ReadWholeFile(state_ + "/monitor.out"));
    EXPECT_EQ(run.out.find("screenshot: "), std::string::npos) << run.out;
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Demo, MonitorEndingEarly,
                         ::testing::Values(EarlyEnd{"killed", nullptr, 128 + SIGKILL, 128 + SIGKILL},
                                           EarlyEnd{"exit_0_typed", "exit 0\n", 0, 1},
                                           EarlyEnd{"exit_3_typed", "exit 3\n", 3, 3}),
                         [](const ::testing::TestParamInfo<EarlyEnd>& info) { return info.param.name; });

// The sample memory killed while the monitor polls it: the demo fails with a
// line, then the monitor's own line about it, without a screenshot line.
TEST_F(Demo, FailsWhenTheSampleMemoryEnds) {
    Hold();
    Start(state_);
    const pid_t memory = PolledWith("/memory_peer ");
    ASSERT_GT(memory, 0) << demo_->Script().Output() << demo_->Script().Errors();
    ASSERT_EQ(kill(memory, SIGKILL), 0);
    HoldsWithin(kMomentLimit, [&] { return ReadWholeFile(state_ + "/monitor.out").find(" has ended: no more polls") != std::string::npos; });
    Release();

    ChildProcess::Result run = demo_->Script().Wait(kRunLimit);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    const std::string said = "the sample memory (task ";
    EXPECT_EQ(run.err.rfind(said, 0), 0u) << run.err;
    const std::string task = run.err.substr(said.size(), run.err.find(')') - said.size());
    EXPECT_NE(run.out.find("sample memory: task " + task + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(") ended during the run; the monitor says:\nThe memory task " + task + " "),
              std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" has ended: no more polls\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("screenshot: "), std::string::npos) << run.out;
    ExpectNothingLeft();
}

struct ServerEnd {
    const char* name;
    bool display;  // the virtual display killed once the monitor has polled, else the sample memory as it starts
    bool slow;     // the display's process ends only a while after its clients have been cut off
    int status;    // the demo's; 0: any but 0
};

void PrintTo(const ServerEnd& c, std::ostream* out) { *out << c.name; }

class ServerEndingEarly : public Demo, public ::testing::WithParamInterface<ServerEnd> {};

// An Xvfb whose process outlives its display, as a killed server may on a
// loaded machine: a TERM kills the real server, whose clients are cut off
// at once, and this process ends 2 s after the monitor has told of it.
// Written to folder/Xvfb.
void WriteSlowToEndXvfb(const std::string& folder, const std::string& monitor_out) {
    const std::string path = folder + "/Xvfb";
    std::ofstream(path) << "#!/bin/bash\n"
                           "/usr/bin/Xvfb \"$@\" &\n"
                           "trap 'trap \"\" TERM; kill -KILL $!\n"
                           "  until grep -qsE \"X connection to .* broken|fatal IO error\" '\\''"
                        << monitor_out
                        << "'\\''; do sleep 0.1; done\n"
                           "  sleep 2; exit 1' TERM\n"
                           "wait\n";
    fs::permissions(path, fs::perms::owner_all);
}

// The display or the memory killed during the run: the demo fails, and its
// first line says what ended, in a line of its own, whichever end it sees
// first (a monitor cut off from its display ends before the display's
// process may be seen to); a "the monitor says:" is followed by what the
// monitor says; no screenshot line, nor a fixture's line about a record of
// a server that ended.
TEST_P(ServerEndingEarly, FailsSayingWhatEnded) {
    const ServerEnd& end = GetParam();
    std::vector<std::string> env;
    if (end.slow) {
        WriteSlowToEndXvfb(folder_, state_ + "/monitor.out");
        env.push_back("PATH=" + folder_ + ":" + std::getenv("PATH"));
    }
    Hold();
    Start(state_, "", {}, env);
    std::string said;
    if (end.display) {
        const pid_t monitor = MarkedPid("/zorvane ");
        ASSERT_GT(monitor, 0) << demo_->Script().Output() << demo_->Script().Errors();
        ASSERT_TRUE(MonitorPolled()) << demo_->Script().Output() << demo_->Script().Errors();
        const pid_t xvfb = std::atoi(FirstLine(state_ + "/xvfb.pid").c_str());
        ASSERT_GT(xvfb, 0);
        ASSERT_EQ(kill(xvfb, end.slow ? SIGTERM : SIGKILL), 0);
        HoldsWithin(kMomentLimit, [&] { return ProcessEnded(monitor); });
        said = "the virtual display ended during the run";
    } else {
        const pid_t memory = MarkedPid("/memory_peer ");
        ASSERT_GT(memory, 0) << demo_->Script().Output() << demo_->Script().Errors();
        const std::string told = "sample memory: task ";
        ASSERT_TRUE(demo_->Script().WaitForText(told, kMomentLimit)) << demo_->Script().Errors();
        ASSERT_EQ(kill(memory, SIGKILL), 0);
        const std::string out = demo_->Script().Output();
        const size_t at = out.find(told) + told.size();
        said = "the sample memory (task " + out.substr(at, out.find('\n', at) - at) + ") ended during the run";
    }
    Release();

    ChildProcess::Result run = demo_->Script().Wait(kRunLimit);
    EXPECT_FALSE(run.timed_out);
    if (end.status) {
        EXPECT_EQ(run.status, end.status) << run.out << run.err;
    } else {
        EXPECT_NE(run.status, 0) << run.out << run.err;
    }
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), said) << run.err;
    const std::string monitor_says = "the monitor says:\n";
    for (size_t at = run.err.find(monitor_says); at != std::string::npos; at = run.err.find(monitor_says, at + 1))
        EXPECT_EQ(run.err.compare(at + monitor_says.size(), 16, "The memory task "), 0) << run.err;
    EXPECT_EQ(run.err.find("names no server of ours"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("screenshot: "), std::string::npos) << run.out;
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Demo, ServerEndingEarly,
                         ::testing::Values(ServerEnd{"display_killed", true, false, 1},
                                           ServerEnd{"display_slow_to_end", true, true, 1},
                                           ServerEnd{"memory_killed_as_it_starts", false, false, 0}),
                         [](const ::testing::TestParamInfo<ServerEnd>& info) { return info.param.name; });

// The private daemon killed during the run: the monitor and the memory end
// with it, and the demo fails; its clean-up says nothing of the daemon's
// record, that of a server of its own that it has seen end, and removes the
// daemon's folder.
TEST_F(Demo, SaysNothingOfTheRecordOfADaemonThatEnded) {
    Hold();
    Start(state_);
    const pid_t monitor = PolledWith("/zorvane ");
    ASSERT_GT(monitor, 0) << demo_->Script().Output() << demo_->Script().Errors();
    daemon_folder_ = FirstLine(state_ + "/pvm_tmp");
    const pid_t pvmd = std::atoi(FirstLine(state_ + "/pvmd.pid").c_str());
    ASSERT_GT(pvmd, 0);
    ASSERT_EQ(kill(pvmd, SIGKILL), 0);
    HoldsWithin(kMomentLimit, [&] { return ProcessEnded(monitor); });
    Release();

    ChildProcess::Result run = demo_->Script().Wait(kRunLimit);
    EXPECT_FALSE(run.timed_out);
    EXPECT_NE(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("the monitor ended before the demo's run was over"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("names no server of ours"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("screenshot: "), std::string::npos) << run.out;
    ExpectNothingLeft();
}

// Children that ignore TERM (they inherit it from the demo's launcher) must
// be KILLed when the demo ends, the monitor among them when it is
// interrupted: nothing of bash's about them reaches the user.
struct Ending {
    const char* name;
    int signal;  // to the demo alone once the monitor has polled; 0: none, the run goes to its end
    int status;
};

void PrintTo(const Ending& c, std::ostream* out) { *out << c.name; }

class DemoWithTermIgnored : public Demo, public ::testing::WithParamInterface<Ending> {};

TEST_P(DemoWithTermIgnored, KillsWhatIsLeftWithoutAWord) {
    const Ending& ending = GetParam();
    Hold();
    Start(state_, "", {"/usr/bin/env", "--ignore-signal=TERM"});
    const pid_t monitor = PolledWith("/zorvane ");
    ASSERT_GT(monitor, 0) << demo_->Script().Output() << demo_->Script().Errors();
    const std::string status = ReadWholeFile("/proc/" + std::to_string(monitor) + "/status");
    const size_t at = status.find("SigIgn:");
    ASSERT_NE(at, std::string::npos) << status;
    EXPECT_TRUE(std::stoull(status.substr(at + 7), nullptr, 16) & (1ull << (SIGTERM - 1))) << status;
    if (ending.signal) {
        ASSERT_EQ(kill(demo_->Script().Pid(), ending.signal), 0);
    }
    Release();

    ChildProcess::Result run = demo_->Script().Wait(kRunLimit);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, ending.status) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoWithTermIgnored,
                         ::testing::Values(Ending{"interrupted", SIGINT, 128 + SIGINT}, Ending{"run_to_its_end", 0, 0}),
                         [](const ::testing::TestParamInfo<Ending>& info) { return info.param.name; });

// The line of a demo refused on state, what naming the refusing script's
// argument that gives another state: "state folder" for scripts/demo.sh,
// "build folder" for scripts/run.sh, whose state is BUILD_DIR/demo.
std::string RefusedLine(const std::string& state, const std::string& what) {
    return "another demo runs on " + state + ": wait for it to end, or give another " + what + "\n";
}

// Two demos started together on one state folder: one runs, the other
// refuses at once with a line, and neither disturbs the other.
TEST_F(Demo, ASecondDemoOnTheSameStateRefuses) {
    Hold();
    Start(state_);
    MarkedGroup second({kDemo, BUILD_DIR, state_}, {"PVM_TMP=" + state_, "DISPLAY=", "ZORVANE_DEMO_HOLD=" + HoldFile()});
    HoldsWithin(kRunLimit, [&] { return !demo_->Script().Running() || !second.Script().Running(); });
    Release();
    ChildProcess::Result second_run = second.Script().Wait(kRunLimit);
    ChildProcess::Result first_run = demo_->Script().Wait(kRunLimit);
    int succeeded = 0;
    for (const ChildProcess::Result* run : {&first_run, &second_run}) {
        EXPECT_FALSE(run->timed_out);
        if (run->status == 0) {
            ++succeeded;
            EXPECT_NE(run->out.find("screenshot: " + state_ + "/screenshot.png"), std::string::npos) << run->out;
        } else {
            EXPECT_EQ(run->status, 1) << run->out << run->err;
            EXPECT_EQ(run->err, RefusedLine(state_, "state folder"));
            EXPECT_EQ(run->out.find("screenshot"), std::string::npos) << run->out;
        }
    }
    EXPECT_EQ(succeeded, 1) << first_run.out << first_run.err << second_run.out << second_run.err;
    EXPECT_TRUE(HoldsWithin(kLeftLimit, [&] { return second.Marked().empty(); })) << second.Marked();
    ExpectNothingLeft();
}

// scripts/run.sh on a build folder whose demo runs refuses at once, as a
// second demo does, before it installs, configures or builds anything; its
// line asks for another build folder, run.sh's argument.
TEST_F(Demo, RunOnAFolderWhoseDemoRunsRefusesBeforeBuilding) {
    const std::string build = folder_;
    state_ = build + "/demo";
    Hold();
    Start(state_);
    ASSERT_TRUE(demo_->Script().WaitForText("sample memory: task", kMomentLimit))
        << demo_->Script().Output() << demo_->Script().Errors();
    MarkedGroup run({kRun, build}, {"PVM_TMP=" + state_, "DISPLAY="});
    ChildProcess::Result refused = run.Script().Wait(kEndLimit);
    EXPECT_FALSE(refused.timed_out);
    EXPECT_EQ(refused.status, 1) << refused.out << refused.err;
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, RefusedLine(state_, "build folder"));
    EXPECT_FALSE(fs::exists(build + "/CMakeCache.txt"));
    EXPECT_FALSE(fs::exists(build + "/build.lock"));
    EXPECT_TRUE(HoldsWithin(kLeftLimit, [&] { return run.Marked().empty(); })) << run.Marked();

    Release();
    ChildProcess::Result first = demo_->Script().Wait(kRunLimit);
    EXPECT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_NE(first.out.find("screenshot: " + state_ + "/screenshot.png"), std::string::npos) << first.out;
    ExpectNothingLeft();
}

// The daemon's address file of the user's is a FIFO (anyone may make
// /tmp/pvmd.<uid>): the probe does not wait on it, and the demo runs on a
// private daemon.
TEST_F(Demo, RunsOnAPrivateDaemonWhenTheDaemonsFileIsAFifo) {
    const std::string user_tmp = state_ + "/user_tmp";
    fs::create_directories(user_tmp);
    ASSERT_EQ(mkfifo((user_tmp + "/pvmd." + std::to_string(getuid())).c_str(), 0600), 0);
    Start(user_tmp);

    ChildProcess::Result run = demo_->Script().Wait(kRunLimit);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("does not answer: starting a private one"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("screenshot: "), std::string::npos) << run.out;
    ExpectNothingLeft();
}

// Records left in the state folder by a run that never cleaned up (a power
// cut, a KILL): pid files that name live processes of something else by
// now, and a daemon folder that leads elsewhere, through the folder of
// another run's daemon (one of the test's own: its folder goes whatever
// moment the test ends at). The demo runs; those processes live on and
// nothing elsewhere is removed.
TEST_F(Demo, LeavesWhatIsNotItsOwn) {
    ChildProcess others[] = {ChildProcess({"/bin/sleep", "120"}), ChildProcess({"/bin/sleep", "120"})};
    // A pid alone, as older scripts wrote it, and a pid with a start time not its own.
    std::ofstream(state_ + "/pvmd.pid") << others[0].Pid() << "\n";
    std::ofstream(state_ + "/xvfb.pid") << others[1].Pid() << " 1\n";
    OwnDaemon other_run;
    ASSERT_TRUE(other_run.Started());
    const std::string lure = other_run.PvmTmp();
    const std::string elsewhere = state_ + "/elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere + "/keep") << "kept\n";
    std::ofstream(state_ + "/pvm_tmp") << lure << "/../.." << elsewhere << "\n";
    Start(state_);

    ChildProcess::Result run = demo_->Script().Wait(kRunLimit);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("screenshot: "), std::string::npos) << run.out;
    for (ChildProcess& other : others) EXPECT_TRUE(other.Running()) << other.Pid();
    EXPECT_TRUE(fs::exists(elsewhere + "/keep"));
    EXPECT_TRUE(fs::exists(lure));
    EXPECT_EQ(kill(other_run.Pid(), 0), 0) << "the other run's daemon was stopped";
    EXPECT_NE(run.err.find("names no server of ours any more: dropped"), std::string::npos) << run.err;
    ExpectNothingLeft();
}

// The record of a daemon folder that leads elsewhere, in a pvm_tmp file
// under folder; empty until one is there.
std::string LureRecord(const std::string& folder) {
    std::error_code error;
    for (fs::recursive_directory_iterator file(folder, error), end; !error && file != end; file.increment(error)) {
        if (file->path().filename() != "pvm_tmp") continue;
        const std::string record = FirstLine(file->path());
        if (record.find("/../..") != std::string::npos) return record;
    }
    return "";
}

// LeavesWhatIsNotItsOwn stopped by its wrapper (a suite's Ctrl-C) once it
// has written its records: the daemon folder they lead through does not
// stay in /tmp.
TEST(DemoTestInterrupted, LeavesNoDaemonFolder) {
    MarkedGroup wrapper({RUN_TEST, TempFolder(), std::to_string(kRunLimit), fs::read_symlink("/proc/self/exe"),
                         "--gtest_filter=Demo.LeavesWhatIsNotItsOwn"},
                        {});
    std::string record;
    ASSERT_TRUE(HoldsWithin(kMomentLimit, [&] { return !(record = LureRecord(TempFolder())).empty(); }))
        << wrapper.Script().Output() << wrapper.Script().Errors();
    const std::string lure = record.substr(0, record.find("/../.."));
    ASSERT_EQ(lure.rfind("/tmp/pvmd-private.", 0), 0u) << record;
    ASSERT_TRUE(fs::exists(lure));

    wrapper.SignalGroup(SIGTERM);
    ChildProcess::Result ended = wrapper.Script().Wait(kEndLimit);
    EXPECT_FALSE(ended.timed_out);
    EXPECT_EQ(ended.status, 128 + SIGTERM) << ended.out << ended.err;
    EXPECT_TRUE(HoldsWithin(kLeftLimit, [&] { return !fs::exists(lure); })) << lure;
    EXPECT_TRUE(HoldsWithin(kLeftLimit, [&] { return wrapper.Marked().empty(); })) << wrapper.Marked();
}

}  // namespace
