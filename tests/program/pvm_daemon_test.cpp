// The tests' private PVM daemon as its fixture script runs it: whatever the
// length of the state folder it is given, blanks and non-ASCII letters in
// its path, and with nothing left running or on disk by a test process that
// is killed while it has a daemon of its own, or crashes under the tests'
// wrapper.
#include <gtest/gtest.h>
#include <pvm3.h>
#include <sys/ptrace.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "files.h"
#include "holds_within.h"
#include "marked_group.h"

namespace fs = std::filesystem;

namespace {

const std::string kPvmd = std::string(TEST_SOURCE_DIR) + "/fixtures/pvmd.sh";
const double kLimit = 20;

// Where the tests make state folders, as OwnDaemon does: under a name with a
// blank and a non-ASCII letter.
const std::string kStateParent = TempFolder() + "/" + kBlankAndUmlaut;

// Waits up to limit_s for the daemon to end and its folder to go.
bool GoneWithin(pid_t daemon, const std::string& folder, double limit_s) {
    return HoldsWithin(limit_s, [&] { return ProcessEnded(daemon) && !fs::exists(folder); });
}

// The value of the line "NAME VALUE" in output: the rest of the line, blanks
// and all; empty until the whole line has been written.
std::string ValueOf(const std::string& output, const std::string& name) {
    const std::string key = name + " ";
    for (size_t at = 0, end; (end = output.find('\n', at)) != std::string::npos; at = end + 1)
        if (output.compare(at, key.size(), key) == 0) return output.substr(at + key.size(), end - at - key.size());
    return "";
}

// pvmd aborts when its socket path does not fit in a Unix socket address:
// the daemon's files go to a short folder whatever the state folder's path.
TEST(PvmDaemon, StartsAndStopsWithALongStateFolder) {
    std::string state = kStateParent + "/long_state_";
    state.resize(std::max<size_t>(state.size() + 1, 200), 'x');
    fs::remove_all(state);
    ASSERT_TRUE(fs::create_directories(state));

    ChildProcess::Result started = RunProcess({kPvmd, "start", state}, "", kLimit);
    ASSERT_EQ(started.status, 0) << started.out << started.err;
    const std::string pvm_tmp = FirstLine(state + "/pvm_tmp");
    const pid_t daemon = std::atoi(FirstLine(state + "/pvmd.pid").c_str());
    ASSERT_FALSE(ProcessEnded(daemon));

    setenv("PVM_TMP", pvm_tmp.c_str(), 1);  // this process is one of its tasks
    int tid = pvm_mytid();
    EXPECT_GT(tid, 0);
    if (tid > 0) pvm_exit();

    ChildProcess::Result stopped = RunProcess({kPvmd, "stop", state}, "", kLimit);
    EXPECT_EQ(stopped.status, 0) << stopped.err;
    EXPECT_TRUE(GoneWithin(daemon, pvm_tmp, 0));
    EXPECT_FALSE(fs::exists(state + "/pvm_tmp"));
    fs::remove_all(state);
}

// A task killed while its direct route waits for its peer leaves the
// route's socket in the daemon's folder, named after its pid; a later task
// given the same pid (pids come round within a long suite) could then open
// no route, nor enrol. The fixture's watcher removes such files once their
// task has ended, and keeps those of live tasks and the daemon's own.
TEST(PvmDaemon, WatcherRemovesTheFilesOfEndedTasks) {
    const std::string state = kStateParent + "/tended";
    fs::remove_all(state);
    ASSERT_TRUE(fs::create_directories(state));
    ChildProcess::Result started = RunProcess({kPvmd, "start", state, std::to_string(getpid())}, "", kLimit);
    ASSERT_EQ(started.status, 0) << started.out << started.err;
    const std::string pvm_tmp = FirstLine(state + "/pvm_tmp");

    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const auto TaskFile = [&](pid_t pid, int n) {
        char name[32];
        std::snprintf(name, sizeof name, "/pvmtmp%06d.%d", static_cast<int>(pid), n);
        return pvm_tmp + name;
    };
    // The live task's file is there before the ended task's, so the look
    // that removes the latter has seen it.
    const std::vector<std::string> kept = {TaskFile(getpid(), 1)};
    const std::vector<std::string> left = {TaskFile(ended, 0), TaskFile(ended, 1), TaskFile(ended, 12)};
    for (const auto& files : {kept, left})
        for (const std::string& file : files) ASSERT_TRUE(std::ofstream(file)) << file;
    EXPECT_TRUE(HoldsWithin(kLimit, [&] {
        return std::none_of(left.begin(), left.end(), [](const std::string& f) { return fs::exists(f); });
    }));
    EXPECT_TRUE(fs::exists(kept[0]));

    setenv("PVM_TMP", pvm_tmp.c_str(), 1);  // the daemon still takes tasks
    int tid = pvm_mytid();
    EXPECT_GT(tid, 0);
    if (tid > 0) pvm_exit();

    EXPECT_EQ(RunProcess({kPvmd, "stop", state}, "", kLimit).status, 0);
    EXPECT_FALSE(fs::exists(pvm_tmp));
    fs::remove_all(state);
}

// A test process killed while it has a daemon of its own (as its time limit
// kills it) leaves no daemon behind, and neither the daemon's folder nor its
// state folder, also when the daemon died first (as the lost-daemon tests
// kill it).
class KilledHolder : public ::testing::TestWithParam<bool> {};

// Counts the sleeps among the children of pid not seen at its first call
// for that pid (the watcher's other children, its clean-up's rm, are not
// looks).
class SleepsSeen {
public:
    int operator()(pid_t pid) {
        const std::string p = std::to_string(pid);
        std::istringstream children(ReadWholeFile("/proc/" + p + "/task/" + p + "/children"));
        const bool first = seen_.empty();
        for (pid_t child; children >> child;)
            if (seen_.insert(child).second && !first &&
                ReadWholeFile("/proc/" + std::to_string(child) + "/comm") == "sleep\n")
                fresh_++;
        seen_.insert(0);  // seen_ is no longer empty: later children are new
        return fresh_;
    }

private:
    std::set<pid_t> seen_;
    int fresh_ = 0;
};

TEST_P(KilledHolder, LeavesNoDaemonAndNoFolder) {
    SleepsSeen NewSleeps;
    const bool daemon_dies_first = GetParam();
    ChildProcess holder({OWN_DAEMON_HOLDER});
    ASSERT_TRUE(HoldsWithin(kLimit, [&] { return !ValueOf(holder.Output(), "state").empty(); }))
        << holder.Output() << holder.Errors();
    const std::string out = holder.Output();
    const pid_t daemon = std::atoi(ValueOf(out, "daemon").c_str());
    const std::string pvm_tmp = ValueOf(out, "pvm_tmp"), state = ValueOf(out, "state");
    ASSERT_GT(daemon, 0) << out;
    ASSERT_EQ(state.rfind(kStateParent + "/", 0), 0u) << out;
    ASSERT_FALSE(ProcessEnded(daemon));
    ASSERT_TRUE(fs::exists(pvm_tmp));
    ASSERT_TRUE(fs::exists(state));

    if (daemon_dies_first) {
        ASSERT_EQ(kill(daemon, SIGKILL), 0);
        ASSERT_TRUE(HoldsWithin(kLimit, [&] { return ProcessEnded(daemon); }));
        ASSERT_TRUE(fs::exists(pvm_tmp)) << "a killed daemon leaves its files";
        // The test goes on without its daemon, as a lost-daemon test does,
        // until the fixture's watcher has looked again: it checks, then
        // sleeps, so a second sleep that was not there when the daemon
        // ended follows a check made since.
        const pid_t watcher = std::atoi(FirstLine(state + "/pvmd.watch").c_str());
        ASSERT_GT(watcher, 0);
        ASSERT_TRUE(HoldsWithin(kLimit, [&] { return NewSleeps(watcher) >= 2; }));
        ASSERT_FALSE(ProcessEnded(watcher)) << "the watcher waits for the daemon's owner";
    }
    ASSERT_EQ(kill(holder.Pid(), SIGKILL), 0);
    EXPECT_EQ(holder.Wait(kLimit).status, 128 + SIGKILL);
    EXPECT_TRUE(GoneWithin(daemon, pvm_tmp, 10));
    EXPECT_TRUE(GoneWithin(daemon, state, 10));
}

INSTANTIATE_TEST_SUITE_P(PvmDaemon, KilledHolder, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "AfterItsDaemon" : "WithItsDaemon";
                         });

// A test process with a daemon of its own that crashes under the tests'
// wrapper, as CTest runs it, or is stopped by the wrapper (an interrupted
// suite), leaves nothing running and nothing on disk: however it ends, as
// soon as its daemon is up or a moment later, and also when the fixture's
// watcher, which removes the daemon's folders, is slowed until the wrapper
// has begun to stop what the test left, or is left stopped (SIGSTOP) by a
// test that held it and never let it go. The watcher ends by itself: the
// wrapper never has to stop it.
enum class Hold {
    kNone,
    kSlowed,   // held as a loaded machine holds it, let go once the wrapper stops the daemon
    kStopped,  // SIGSTOP, never followed by a CONT of the test's
};
struct CrashCase {
    const char* name;
    int signal;
    double after_s;  // from the daemon's start, or its watcher's watch when above 0, to the crash
    Hold hold;
    bool to_wrapper = false;  // the signal goes to the wrapper, else to the test process
};
std::ostream& operator<<(std::ostream& out, const CrashCase& c) { return out << c.name; }

class CrashedUnderTheWrapper : public ::testing::TestWithParam<CrashCase> {};

const char kRestStopLine[] = "run_test: stopping what is left of what it started: ";

void Signal(pid_t pid, int number) { ASSERT_EQ(kill(pid, number), 0) << pid; }

// Whether the process is stopped (or gone).
bool IsStopped(pid_t pid) {
    const std::string stat = FirstLine("/proc/" + std::to_string(pid) + "/stat");
    const size_t name_end = stat.rfind(") ");
    return name_end == std::string::npos || stat[name_end + 2] == 'T';
}

// Whether the fixture's watcher runs its watch: it has left the process
// group of the script that started it, which the wrapper stops with the
// test (held there, it would be stopped with it).
bool Watching(pid_t watcher) {
    const std::string command_line = ReadWholeFile("/proc/" + std::to_string(watcher) + "/cmdline");
    return command_line.find(std::string("\0watch\0", 7)) != std::string::npos;
}

// Whether one of the wrapper's lines about stopping what is left names pid.
bool StopLineNames(const std::string& errors, pid_t pid) {
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(kRestStopLine, 0) != 0) continue;
        std::istringstream pids(line.substr(sizeof kRestStopLine - 1));
        for (pid_t named; pids >> named;)
            if (named == pid) return true;
    }
    return false;
}

// Holds a process from running, as a loaded machine may for seconds, until
// Release: a tracer's stop (ptrace), which a CONT does not end, unlike a
// SIGSTOP (the wrapper resumes a stopped watcher), and which the kernel
// lifts should this process end first.
class HeldProcess {
public:
    explicit HeldProcess(pid_t pid) : pid_(pid) {
        seized_ = ptrace(PTRACE_SEIZE, pid, nullptr, nullptr) == 0;
        int status = 0;
        held_ = seized_ && ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr) == 0 &&
                HoldsWithin(kLimit, [&] { return waitpid(pid, &status, __WALL | WNOHANG) == pid; });
        // A signal that came first stopped it on its way in: it is passed on
        // at the release.
        if (held_ && WIFSTOPPED(status) && status >> 16 == 0) signal_ = WSTOPSIG(status);
    }
    ~HeldProcess() { Release(); }
    HeldProcess(const HeldProcess&) = delete;
    HeldProcess& operator=(const HeldProcess&) = delete;

    bool Holds() const { return held_; }
    void Release() {
        if (seized_) ptrace(PTRACE_DETACH, pid_, nullptr, reinterpret_cast<void*>(signal_));
        seized_ = held_ = false;
    }

private:
    pid_t pid_;
    bool seized_ = false, held_ = false;
    long signal_ = 0;
};

// What is left of a daemon and a folder of its, for a failure's message.
std::string Left(pid_t daemon, const std::string& folder) {
    std::string left = "daemon " + std::to_string(daemon) + (ProcessEnded(daemon) ? " ended" : " runs");
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) left += "; left: " + entry.path().string();
    return left + "\n";
}

TEST_P(CrashedUnderTheWrapper, LeavesNothing) {
    const CrashCase& how = GetParam();
    MarkedGroup group({RUN_TEST, TempFolder(), std::to_string(kLimit), OWN_DAEMON_HOLDER}, {});
    ChildProcess& wrapper = group.Script();
    ASSERT_TRUE(HoldsWithin(kLimit, [&] { return !ValueOf(wrapper.Output(), "state").empty(); }))
        << wrapper.Output() << wrapper.Errors();
    const std::string out = wrapper.Output();
    const pid_t holder = std::atoi(ValueOf(out, "holder").c_str());
    const pid_t daemon = std::atoi(ValueOf(out, "daemon").c_str());
    const std::string pvm_tmp = ValueOf(out, "pvm_tmp"), state = ValueOf(out, "state");
    ASSERT_GT(holder, 0) << out;
    ASSERT_GT(daemon, 0) << out;
    ASSERT_TRUE(fs::exists(pvm_tmp)) << out;
    const pid_t watcher = std::atoi(FirstLine(state + "/pvmd.watch").c_str());
    ASSERT_GT(watcher, 0);

    // A crash a moment later comes once the watcher watches, however slowly
    // it got there.
    if (how.hold != Hold::kNone || how.after_s > 0) {
        ASSERT_TRUE(HoldsWithin(kLimit, [&] { return Watching(watcher); }));
    }
    std::optional<HeldProcess> slowed;
    if (how.hold == Hold::kSlowed) {
        slowed.emplace(watcher);
        ASSERT_TRUE(slowed->Holds()) << std::strerror(errno);
    } else if (how.hold == Hold::kStopped) {
        Signal(watcher, SIGSTOP);
        ASSERT_TRUE(HoldsWithin(kLimit, [&] { return IsStopped(watcher); }));
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(how.after_s));
    Signal(how.to_wrapper ? wrapper.Pid() : holder, how.signal);
    if (slowed) {
        // The daemon is left: the wrapper stops it, with a line.
        EXPECT_TRUE(wrapper.WaitForText(kRestStopLine, kLimit, true)) << wrapper.Errors();
        slowed->Release();
    }
    ChildProcess::Result ended = wrapper.Wait(kLimit);
    EXPECT_FALSE(ended.timed_out);
    // Stopped by the wrapper, the test process ends with its TERM.
    EXPECT_EQ(ended.status, 128 + (how.to_wrapper ? SIGTERM : how.signal)) << ended.err;
    EXPECT_FALSE(StopLineNames(ended.err, watcher)) << "the wrapper stopped the watcher " << watcher << ":\n"
                                                    << ended.err;
    EXPECT_TRUE(GoneWithin(daemon, pvm_tmp, kLimit)) << Left(daemon, pvm_tmp) << ended.err;
    EXPECT_TRUE(GoneWithin(daemon, state, kLimit)) << Left(daemon, state) << ended.err;
    EXPECT_TRUE(HoldsWithin(kLimit, [&] { return group.Marked().empty(); })) << group.Marked();
}

INSTANTIATE_TEST_SUITE_P(PvmDaemon, CrashedUnderTheWrapper,
                         ::testing::Values(CrashCase{"killed", SIGKILL, 0, Hold::kNone},
                                           CrashCase{"segfault", SIGSEGV, 0, Hold::kNone},
                                           CrashCase{"abort", SIGABRT, 0, Hold::kNone},
                                           CrashCase{"killed_later", SIGKILL, 0.7, Hold::kNone},
                                           CrashCase{"killed_watcher_slowed", SIGKILL, 0, Hold::kSlowed},
                                           CrashCase{"segfault_watcher_slowed", SIGSEGV, 0, Hold::kSlowed},
                                           CrashCase{"abort_watcher_slowed", SIGABRT, 0.7, Hold::kSlowed},
                                           CrashCase{"killed_watcher_stopped", SIGKILL, 0, Hold::kStopped},
                                           CrashCase{"interrupted", SIGINT, 0, Hold::kNone, true},
                                           CrashCase{"interrupted_watcher_stopped", SIGINT, 0, Hold::kStopped, true},
                                           CrashCase{"interrupted_watcher_slowed", SIGINT, 0, Hold::kSlowed, true}),
                         [](const ::testing::TestParamInfo<CrashCase>& info) { return info.param.name; });

}  // namespace
