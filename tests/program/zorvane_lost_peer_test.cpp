// Memories and daemons that go away under the running monitor. Each test
// runs on a PVM daemon of its own, which it may kill; this test process
// enrols with that daemon too, to send its remote commands.
#include <gtest/gtest.h>
#include <pvm3.h>
#include <tcl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#include "ovrin_def.h"
#include "program_fixture.h"

namespace {

const int kMemoryLeaves = 99;  // the tag that makes the scripted memory leave PVM

// CPU time used so far by every thread of process pid, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));  // past the command name
    std::string field;
    long ticks = 0;
    for (int n = 3; n <= 15 && fields >> field; n++)
        if (n >= 14) ticks += std::stol(field);  // utime, stime
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void Pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

class LostPeer : public Program {
protected:
    void SetUp() override {
        daemon_ = std::make_unique<OwnDaemon>();
        ASSERT_TRUE(daemon_->Started());
        setenv("PVM_TMP", daemon_->PvmTmp().c_str(), 1);  // this process's commands go there too
    }
    void TearDown() override {
        monitor_.reset();
        memory_.reset();
        ovrin_.reset();
        client_.reset();
        daemon_.reset();
    }

    void StartWith(const std::string& memory_script) { Start({"-evals", kNames}, memory_script, {daemon_->Env()}); }
    // The monitor on the sample memory (which leaves PVM on kMemoryLeaves),
    // polled a few times at agent_pause 0 and then at the given pause.
    void StartPolling(const std::string& pause) {
        StartWith(std::to_string(kMemoryLeaves) + " exit\n* sample\n");
        LearnTaskId();
        ASSERT_TRUE(WaitForPolls(3));
        std::string result;
        ASSERT_TRUE(Remote("set agent_pause " + pause, &result));
        Pause(0.2);  // the poll under way ends; the next one waits that long
    }
    void KillDaemon() { ASSERT_EQ(kill(daemon_->Pid(), SIGKILL), 0); }
    void KillMemory() { ASSERT_EQ(kill(memory_->Pid(), SIGKILL), 0); }

    // The share of one core the monitor uses over the next two seconds.
    double CoreShare() {
        double before = CpuSeconds(monitor_->Pid());
        Pause(2);
        return (CpuSeconds(monitor_->Pid()) - before) / 2;
    }

    // Sends the monitor a bare message with tag.
    void Tell(int tag) {
        Client();
        pvm_initsend(PvmDataDefault);
        ASSERT_EQ(pvm_send(tid_, tag), 0);
    }

    std::unique_ptr<OwnDaemon> daemon_;
};

// A memory that ends while it holds the check-in: the check-in fails as a
// refused one does, within a few seconds, instead of waiting for good.
struct CheckInEnd {
    const char* name;
    const char* script;
    bool killed;  // else it ends on receiving the check-in
};

// Names the case in test listings.
void PrintTo(const CheckInEnd& c, std::ostream* out) { *out << c.name; }

class MemoryEndingAtTheCheckIn : public LostPeer, public ::testing::WithParamInterface<CheckInEnd> {};

TEST_P(MemoryEndingAtTheCheckIn, FailsTheCheckIn) {
    StartWith(GetParam().script);
    ASSERT_TRUE(memory_->WaitForLog("14 ", kLimit)) << monitor_->Errors();
    if (GetParam().killed) KillMemory();
    ChildProcess::Result r = End(5);
    EXPECT_EQ(r.status, 128 + SIGABRT);
    EXPECT_NE(r.err.find(NoSuchTask(memory_->Tid()) +
                         "Error checking in got tag -1\nError checking in Agent \"Zorvane\"\n"
                         "Assertion failed: read_id != ERROR_AGENT_ID"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ovrin_->Log(), "");
}

INSTANTIATE_TEST_SUITE_P(EndedOrKilled, MemoryEndingAtTheCheckIn,
                         ::testing::Values(CheckInEnd{"ends_on_receiving_it", "14 read s,i exit\n", false},
                                           CheckInEnd{"killed_holding_it", "14 silent\n", true}),
                         [](const ::testing::TestParamInfo<CheckInEnd>& info) { return info.param.name; });

// A memory killed under the running monitor, whatever the monitor was
// doing: at its next poll the monitor says once that the memory has ended
// and polls no more; it stays idle, serves commands, keeps its windows with
// their last values and ends through exit as before.
class MemoryKilledUnderTheMonitor : public LostPeer {
protected:
    // The polls the memory answered: each adds 10 to its inserted solutions.
    int AnsweredPolls() { return static_cast<int>(Count(memory_->Log(), "\n31 ")); }

    void ExpectPollingStopped(int inserted_min, int inserted_max) {
        const std::string ended = MemoryEnded(memory_->Tid());
        ASSERT_TRUE(monitor_->WaitForText(ended, 5, true)) << monitor_->Errors();
        ExpectAnswered(2);
        std::string shown;
        ASSERT_TRUE(Remote("list [winfo ismapped .statistics] [.statistics.f.v.2 get]", &shown));
        const std::vector<std::string> words = Words(shown);
        ASSERT_EQ(words.size(), 2u) << shown;
        EXPECT_EQ(words[0], "1");
        const int inserted = std::atoi(words[1].c_str());
        EXPECT_GE(inserted, inserted_min) << shown;
        EXPECT_LE(inserted, inserted_max) << shown;

        const std::string lines = monitor_->Errors();
        EXPECT_LT(CoreShare(), 0.2);
        EXPECT_EQ(monitor_->Errors(), lines);  // nothing more is said
        EXPECT_EQ(Count(lines, NoSuchTask(memory_->Tid())), 1u) << lines;
        EXPECT_EQ(Count(lines, ended), 1u) << lines;

        monitor_->Write("exit\n");
        ChildProcess::Result r = End(5);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(ovrin_->WaitForLog(Listened(16), 5)) << ovrin_->Log();
    }
};

// The memory answers three polls and keeps the fourth: the wait holds while
// it lives, and ends once it is killed.
TEST_F(MemoryKilledUnderTheMonitor, WhileAPollWaitsForItsAnswer) {
    StartWith("14 sample\n31 sample\n31 sample\n31 sample\n31 read s silent\n");
    LearnTaskId();
    ASSERT_TRUE(WaitForPolls(4));
    Pause(1.5);
    EXPECT_EQ(Count(monitor_->Errors(), "Cannot reach"), 0u) << monitor_->Errors();
    KillMemory();
    ExpectPollingStopped(30, 30);
}

TEST_F(MemoryKilledUnderTheMonitor, InThePauseBetweenPolls) {
    StartPolling("0.5");
    KillMemory();
    const int answered = AnsweredPolls();
    ExpectPollingStopped(10 * (answered - 1), 10 * answered);
}

// Paused by a message, the monitor waits for its resume whatever happens to
// the memory meanwhile; its first poll after the resume finds the end.
TEST_F(MemoryKilledUnderTheMonitor, WhilePausedByAMessage) {
    StartPolling("0.5");
    Tell(PAUSE_AGENT);
    Pause(1);  // the monitor takes the pause within its half second
    const int answered = AnsweredPolls();
    KillMemory();
    Pause(1.5);
    EXPECT_EQ(Count(monitor_->Errors(), "Cannot reach"), 0u) << monitor_->Errors();
    Tell(RESUME_AGENT);
    ExpectPollingStopped(10 * answered, 10 * answered);
}

// The daemon alone, killed under the polling monitor: the monitor says so
// once and ends, instead of spinning on the dead daemon's socket.
TEST_F(LostPeer, LostDaemonEndsTheMonitor) {
    StartPolling("0");
    KillDaemon();
    ExpectLostDaemonEnd();
}

// A memory that dies during the pause closes the route PVM had to it: the
// monitor stays idle and keeps serving until its next poll, and the daemon's
// loss after it is still seen.
TEST_F(LostPeer, MemoryDyingInThePauseLeavesTheMonitorServing) {
    StartPolling("1000");
    KillMemory();
    EXPECT_LT(CoreShare(), 0.2);
    ExpectAnswered(5);
    KillDaemon();
    ExpectLostDaemonEnd();
}

// A memory that leaves PVM cleanly, seen by the monitor in its pause or
// while it waits for the memory's answer to its next poll: no spin,
// commands are answered, and the daemon's loss after it still ends the
// monitor.
class MemoryLeaving : public LostPeer, public ::testing::WithParamInterface<const char*> {};

TEST_P(MemoryLeaving, LeavesTheMonitorIdle) {
    StartPolling(GetParam());
    Client();
    pvm_initsend(PvmDataDefault);
    ASSERT_EQ(pvm_send(memory_->Tid(), kMemoryLeaves), 0);
    ASSERT_TRUE(memory_->WaitForLog(std::to_string(kMemoryLeaves) + " ", kLimit));
    Pause(0.5);  // the memory's process ends
    EXPECT_LT(CoreShare(), 0.2);
    ExpectAnswered(5);
    KillDaemon();
    ExpectLostDaemonEnd();
}

INSTANTIATE_TEST_SUITE_P(InThePauseOrInThePoll, MemoryLeaving, ::testing::Values("1000", "0"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string("pause_") + info.param;
                         });

// The daemon and the memory killed at once under the polling monitor. The
// memory goes first: its route may then be closed before the daemon's loss
// shows, which is when a handler left on the route would freeze the loop.
TEST_F(LostPeer, DaemonAndMemoryLostTogether) {
    StartPolling("0");
    KillMemory();
    KillDaemon();
    ExpectLostDaemonEnd();
}

// A command over a direct route that the client's first command opened,
// sent while the monitor pauses for good, is answered at once.
TEST_F(LostPeer, CommandOverALaterRouteIsAnsweredAtOnce) {
    Client();
    pvm_setopt(PvmRoute, PvmRouteDirect);
    StartPolling("1000");
    int* fds = nullptr;
    ASSERT_EQ(pvm_getfds(&fds), 2);  // the daemon's socket and the route to the monitor
    ExpectAnswered(1);
}

}  // namespace
