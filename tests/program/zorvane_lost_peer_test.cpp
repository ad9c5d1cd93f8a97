// Memories and daemons that go away under the running monitor. Each test
// runs on a PVM daemon of its own, which it may kill; this test process
// enrols with that daemon too, to send its remote commands.
#include <gtest/gtest.h>
#include <pvm3.h>
#include <tcl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files.h"
#include "holds_within.h"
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

// The words of /proc/PID/task/PID/FILE, for the main thread of process pid.
std::vector<std::string> MainThreadWords(pid_t pid, const char* file) {
    const std::string p = std::to_string(pid);
    std::istringstream in(ReadWholeFile("/proc/" + p + "/task/" + p + "/" + file));
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The write calls the main thread of pid has made so far: the monitor
// writes each inquiry it sends the daemon, and each line it says.
long MainThreadWrites(pid_t pid) {
    const std::vector<std::string> io = MainThreadWords(pid, "io");
    for (size_t k = 0; k + 1 < io.size(); k++)
        if (io[k] == "syscw:") return std::stol(io[k + 1]);
    return -1;
}

// Whether the main thread of pid waits in select with no time limit, as
// PVM's blocking receive does (the monitor paused by a message); between
// polls it waits on Tcl's notifier, and for a poll's answer with a limit.
bool WaitsWithNoLimit(pid_t pid) {
    const std::vector<std::string> call = MainThreadWords(pid, "syscall");
    const bool select = !call.empty() && (call[0] == std::to_string(SYS_select) || call[0] == std::to_string(SYS_pselect6));
    return select && call.size() > 5 && call[5] == "0x0";  // the time-out argument
}

// The sockets process pid holds: PVM's routes among them.
int Sockets(pid_t pid) {
    int n = 0;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator(fds, error)) {
        std::error_code unreadable;
        n += std::filesystem::read_symlink(fd.path(), unreadable).string().rfind("socket:", 0) == 0;
    }
    return n;
}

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
        // A step queued before the new pause was read (a poll at pause 0)
        // runs first; the polls after it wait that long.
        PastMonitorTime(0);
    }

    void KillDaemon() { ASSERT_EQ(kill(daemon_->Pid(), SIGKILL), 0); }
    void KillMemory() { ASSERT_EQ(kill(memory_->Pid(), SIGKILL), 0); }

    // The share of one core the monitor uses over the next two seconds.
    double CoreShare() {
        double before = CpuSeconds(monitor_->Pid());
        std::this_thread::sleep_for(std::chrono::seconds(2));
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
    ChildProcess::Result r = End(kSoon);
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
        ASSERT_TRUE(monitor_->WaitForText(ended, kSoon, true)) << monitor_->Errors();
        ExpectAnswered();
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
        PastMonitorTime(1);  // two pauses of the half second polled at
        EXPECT_EQ(monitor_->Errors(), lines);  // nothing more is said
        EXPECT_EQ(Count(lines, NoSuchTask(memory_->Tid())), 1u) << lines;
        EXPECT_EQ(Count(lines, ended), 1u) << lines;

        monitor_->Write("exit\n");
        ChildProcess::Result r = End(kSoon);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(ovrin_->WaitForLog(Listened(16), kSoon)) << ovrin_->Log();
    }
};

// The memory answers three polls and keeps the fourth: the wait holds while
// it lives, and ends once it is killed.
TEST_F(MemoryKilledUnderTheMonitor, WhileAPollWaitsForItsAnswer) {
    StartWith("14 sample\n31 sample\n31 sample\n31 sample\n31 read s silent\n");
    LearnTaskId();
    ASSERT_TRUE(WaitForPolls(4));
    // The monitor asks PVM about the memory once a second while it waits:
    // by its third write since, two inquiries have had their answers and
    // what the monitor made of them has been said.
    const long writes = MainThreadWrites(monitor_->Pid());
    ASSERT_GE(writes, 0);
    ASSERT_TRUE(HoldsWithin(kLimit, [&] { return MainThreadWrites(monitor_->Pid()) >= writes + 3; }));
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
    ASSERT_TRUE(HoldsWithin(kLimit, [&] { return WaitsWithNoLimit(monitor_->Pid()); })) << "the pause is taken";
    const int answered = AnsweredPolls();
    const int sockets = Sockets(monitor_->Pid());
    KillMemory();
    // The monitor's PVM closes its route to the memory, and waits on.
    ASSERT_TRUE(HoldsWithin(kLimit, [&] { return Sockets(monitor_->Pid()) < sockets; })) << sockets;
    EXPECT_TRUE(WaitsWithNoLimit(monitor_->Pid()));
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
    ExpectAnswered();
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
    ASSERT_TRUE(HoldsWithin(kLimit, [&] { return ProcessEnded(memory_->Pid()); }));
    EXPECT_LT(CoreShare(), 0.2);
    ExpectAnswered();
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
    ExpectAnswered();
}

}  // namespace
