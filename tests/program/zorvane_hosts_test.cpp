// The monitor on one host of a PVM virtual machine and its memory on the
// other: two hosts the test makes on this machine (two_hosts.h), with a
// display of the test's own. This process enrols on host A, beside the
// monitor; the memory, and the tasks that send from B, run on host B.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "files.h"
#include "ovrin_def.h"
#include "own_server.h"
#include "shown_program.h"
#include "two_hosts.h"

namespace {

const int kHostPart = 0x3ffc0000;  // the bits of a task id that name its host
const double kHostFailLimit = 240;  // PVM declares a lost host failed after 185-190 s

class TwoHostProgram : public ShownProgram {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "two hosts need network namespaces, which only root may make";
        hosts_ = std::make_unique<TwoHosts>();
        ASSERT_TRUE(hosts_->Ready());
        display_ = std::make_unique<OwnServer>("xvfb.sh");
        ASSERT_TRUE(display_->Started());
        setenv("PVM_TMP", hosts_->DaemonA().PvmTmp().c_str(), 1);  // this process's commands go there too
        run_under_ = hosts_->OnA();
    }
    void TearDown() override {
        monitor_.reset();
        memory_.reset();
        ovrin_.reset();
        client_.reset();
        display_.reset();
        hosts_.reset();
    }

    // The monitor on host A, checked into the sample memory on host B.
    void StartAcross() {
        memory_ = std::make_unique<MemoryPeer>("* sample\n", 10, std::vector<std::string>{hosts_->EnvB()},
                                               hosts_->OnB());
        ASSERT_GT(memory_->Tid(), 0) << memory_->Errors();
        const std::string display = "DISPLAY=" + FirstLine(display_->State() + "/display");
        StartOn(std::to_string(memory_->Tid()), {"-evals", kNames}, {hosts_->EnvA(), display});
        LearnTaskId();
        ASSERT_NE(tid_ & kHostPart, memory_->Tid() & kHostPart) << tid_ << " " << memory_->Tid();
    }

    // Runs one of the test programs on host B, as a task there.
    ChildProcess::Result OnB(const std::vector<std::string>& command) {
        std::vector<std::string> argv = hosts_->OnB();
        argv.insert(argv.end(), command.begin(), command.end());
        return RunProcess(argv, "", kLimit, {hosts_->EnvB()});
    }

    std::unique_ptr<TwoHosts> hosts_;
    std::unique_ptr<OwnServer> display_;
};

// The memory across hosts: what the windows show is what the memory served,
// one point a poll; its window is open.
TEST_F(TwoHostProgram, ShowsAMemoryOnTheOtherHost) {
    StartAcross();
    ASSERT_TRUE(WaitForPolls(3));
    Replay replay;
    std::string result;
    ASSERT_TRUE(Remote(kSnapshot, &result));
    const int first = CheckSnapshot(result, replay);
    ASSERT_TRUE(WaitForPolls(first + 2));
    ASSERT_TRUE(Remote(kSnapshot, &result));
    EXPECT_GT(CheckSnapshot(result, replay), first);
    ASSERT_TRUE(Remote("winfo ismapped .statistics", &result));
    EXPECT_EQ(result, "1");
}

// A remote command from a task on the other host is answered as one from
// this host is, and a quit message from there ends the monitor with 0.
TEST_F(TwoHostProgram, TakesCommandsAndQuitFromTheOtherHost) {
    StartAcross();
    ASSERT_TRUE(WaitForPolls(2));
    ExpectAnswered();
    ChildProcess::Result sent = OnB({INTERP_HOST, "send", std::to_string(tid_), "expr {6 * 7}"});
    EXPECT_EQ(sent.status, 0) << sent.err;
    EXPECT_EQ(sent.out, "0 0 42\n") << sent.err;
    ChildProcess::Result posted = OnB({AGENT_HOST, "post", std::to_string(tid_), std::to_string(AGENT_EXIT), "0"});
    EXPECT_EQ(posted.status, 0) << posted.err;
    ChildProcess::Result r = End(kSoon);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Count(r.err, "Cannot reach"), 0u) << r.err;
}

// The memory killed on its host: PVM on the monitor's host says at once
// that there is no such task, and the monitor says that its memory has
// ended, polls no more and serves on.
TEST_F(TwoHostProgram, SeesTheEndOfAMemoryOnTheOtherHost) {
    StartAcross();
    ASSERT_TRUE(WaitForPolls(3));
    ASSERT_EQ(kill(memory_->Pid(), SIGKILL), 0);
    ASSERT_TRUE(monitor_->WaitForText(MemoryEnded(memory_->Tid()), kSoon, true)) << monitor_->Errors();
    EXPECT_EQ(Count(monitor_->Errors(), NoSuchTask(memory_->Tid())), 1u) << monitor_->Errors();
    ExpectAnswered();
    monitor_->Write("exit\n");
    ChildProcess::Result r = End(kSoon);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Count(r.err, "Cannot reach"), 1u) << r.err;
}

// The memory's host lost under the polling monitor, its daemon KILLed or
// its link cut. PVM answers for a task of that host only once it declares
// the host failed (its own time-out, about three minutes): the monitor
// holds until then, and then says why it cannot reach the memory and that
// the memory has ended, and serves on. The loss of the other host's daemon
// does not end it; the loss of its own does.
//
// Which answer comes depends on where PVM held the monitor. With the link
// cut the memory lives on, its route stays open and the poll's request goes
// out: the wait for the reply asks PVM whether the memory exists, and that
// question is answered "its host has failed". With the daemon KILLed the
// memory leaves PVM at once and closes its route: a poll's request then
// waits for a new route, and is dropped once B has failed, so the question
// after it finds no such task; it finds the host failed instead should the
// memory end while the monitor waits for a reply.
//
// Once its own daemon is lost the monitor says so at once; with a route
// left open to the cut-off memory its process then lingers for a minute
// (PVM's socket holds the request that B never took), so there only the
// line is awaited.
struct HostLoss {
    const char* name;
    bool (TwoHosts::*cause)();
    std::vector<std::string> reasons;  // why the monitor may say it cannot reach the memory
    bool route_left_open;
};

void PrintTo(const HostLoss& loss, std::ostream* out) { *out << loss.name; }

class LossOfTheMemorysHost : public TwoHostProgram, public ::testing::WithParamInterface<HostLoss> {};

TEST_P(LossOfTheMemorysHost, EndsTheMemoryOncePvmDeclaresItsHostFailed) {
    StartAcross();
    ASSERT_TRUE(WaitForPolls(3));
    ASSERT_TRUE(((*hosts_).*GetParam().cause)());
    ASSERT_TRUE(monitor_->WaitForText(MemoryEnded(memory_->Tid()), kHostFailLimit, true)) << monitor_->Errors();
    const std::string lines = monitor_->Errors();
    EXPECT_EQ(Count(lines, "Cannot reach"), 1u) << lines;
    size_t said = 0;
    for (const std::string& reason : GetParam().reasons)
        said += Count(lines, "Cannot reach task " + TaskText(memory_->Tid()) + ": " + reason + "\n");
    EXPECT_EQ(said, 1u) << lines;
    EXPECT_EQ(Count(lines, MemoryEnded(memory_->Tid())), 1u) << lines;
    ExpectAnswered();
    PastMonitorTime(1);  // a second of polls at agent_pause 0, had they gone on
    EXPECT_EQ(monitor_->Errors(), lines);  // nothing more is said
    ASSERT_EQ(kill(hosts_->DaemonA().Pid(), SIGKILL), 0);
    if (GetParam().route_left_open)
        EXPECT_TRUE(monitor_->WaitForText(kLostDaemonLine, kSoon, true)) << monitor_->Errors();
    else
        ExpectLostDaemonEnd();
}

INSTANTIATE_TEST_SUITE_P(DaemonKilledOrLinkCut, LossOfTheMemorysHost,
                         ::testing::Values(HostLoss{"daemon_killed", &TwoHosts::KillDaemonB,
                                                    {"no such task", "its host has failed"}, false},
                                           HostLoss{"link_cut", &TwoHosts::CutLink, {"its host has failed"}, true}),
                         [](const ::testing::TestParamInfo<HostLoss>& info) { return info.param.name; });

}  // namespace
