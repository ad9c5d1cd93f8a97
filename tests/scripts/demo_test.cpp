// scripts/demo.sh (what scripts/run.sh runs once it has built) from outside:
// interrupted at any moment it leaves no process and no daemon folder; it
// runs on a PVM daemon of the user's only when that daemon answers; it
// stops and removes only what is its own; a second demo on the same state
// folder refuses to start; and a run whose monitor died is no success.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "files.h"
#include "holds_within.h"
#include "marked_group.h"
#include "own_daemon.h"

namespace fs = std::filesystem;

namespace {

const std::string kDemo = std::string(TEST_SOURCE_DIR) + "/../scripts/demo.sh";
const std::string kXvfb = std::string(TEST_SOURCE_DIR) + "/fixtures/xvfb.sh";
const double kEndLimit = 20;     // seconds for an interrupted demo to end
const double kLeftLimit = 10;    // and then for what it started to be gone
const double kMomentLimit = 30;  // for the moment of interruption to come
const double kRunLimit = 60;     // for a whole run on the virtual display

// A state folder of the test's own, and a demo run on it with PVM_TMP as
// given and no DISPLAY.
class Demo : public ::testing::Test {
protected:
    void SetUp() override {
        state_ = TempFolder() + "/demo.XXXXXX";
        ASSERT_NE(mkdtemp(state_.data()), nullptr);
    }
    void TearDown() override {
        demo_.reset();
        if (!daemon_folder_.empty()) fs::remove_all(daemon_folder_);
        fs::remove_all(state_);
    }

    void Start(const std::string& pvm_tmp, const std::string& display = "") {
        demo_ = std::make_unique<MarkedGroup>(std::vector<std::string>{kDemo, BUILD_DIR, state_},
                                              std::vector<std::string>{"PVM_TMP=" + pvm_tmp, "DISPLAY=" + display});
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
    Start(state_);  // no daemon there: the demo starts a private one
    const std::string file = state_ + "/" + moment.file;
    bool came = HoldsWithin(kMomentLimit, [&] { return fs::exists(file) || !demo_->Script().Running(); });
    daemon_folder_ = FirstLine(state_ + "/pvm_tmp");
    ASSERT_TRUE(came && fs::exists(file)) << demo_->Script().Output() << demo_->Script().Errors();
    demo_->SignalGroup(moment.signal);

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

// A run is a success only with the monitor alive throughout: a monitor
// killed meanwhile makes the demo fail, without a screenshot line.
TEST_F(Demo, FailsWhenTheMonitorDies) {
    Start(state_);
    ASSERT_TRUE(HoldsWithin(kMomentLimit, [&] { return demo_->Marked().find("/zorvane ") != std::string::npos; }))
        << demo_->Script().Output() << demo_->Script().Errors();
    const std::string marked = demo_->Marked();
    const size_t at = marked.rfind('\n', marked.find("/zorvane "));
    const pid_t monitor = std::atoi(marked.c_str() + (at == std::string::npos ? 0 : at + 1));
    ASSERT_GT(monitor, 0) << marked;
    ASSERT_EQ(kill(monitor, SIGKILL), 0);

    ChildProcess::Result run = demo_->Script().Wait(kRunLimit);
    EXPECT_FALSE(run.timed_out);
    EXPECT_NE(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("screenshot: "), std::string::npos) << run.out;
    ExpectNothingLeft();
}

// Two demos started together on one state folder: one runs, the other
// refuses at once with a line, and neither disturbs the other.
TEST_F(Demo, ASecondDemoOnTheSameStateRefuses) {
    Start(state_);
    MarkedGroup second({kDemo, BUILD_DIR, state_}, {"PVM_TMP=" + state_, "DISPLAY="});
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
            EXPECT_EQ(run->err, "another demo runs on " + state_ + ": wait for it to end, or give another state folder\n");
            EXPECT_EQ(run->out.find("screenshot"), std::string::npos) << run->out;
        }
    }
    EXPECT_EQ(succeeded, 1) << first_run.out << first_run.err << second_run.out << second_run.err;
    EXPECT_TRUE(HoldsWithin(kLeftLimit, [&] { return second.Marked().empty(); })) << second.Marked();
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
// now, and a daemon folder that leads elsewhere. The demo runs; those
// processes live on and nothing elsewhere is removed.
TEST_F(Demo, LeavesWhatIsNotItsOwn) {
    ChildProcess others[] = {ChildProcess({"/bin/sleep", "120"}), ChildProcess({"/bin/sleep", "120"})};
    // A pid alone, as older scripts wrote it, and a pid with a start time not its own.
    std::ofstream(state_ + "/pvmd.pid") << others[0].Pid() << "\n";
    std::ofstream(state_ + "/xvfb.pid") << others[1].Pid() << " 1\n";
    std::string lure = "/tmp/pvmd-private.XXXXXX";
    ASSERT_NE(mkdtemp(lure.data()), nullptr);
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
    EXPECT_NE(run.err.find("names no server of ours any more: dropped"), std::string::npos) << run.err;
    fs::remove_all(lure);
    ExpectNothingLeft();
}

}  // namespace
