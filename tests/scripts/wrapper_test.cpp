// The tests' wrapper, run_test, from outside: the status, environment,
// input and temporary folder it gives a command, its time limit, its stop
// on a signal, what it does with the processes a command leaves, in its
// group or escaped from it, a stop that comes at any moment of its first
// 30 ms, and the signals its caller may leave blocked or ignored. Every
// wrapper runs in a session of its own with a mark in its environment, so
// that whatever it leaves running is seen, and it puts its temporary
// folders in a folder of the test's own.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files.h"
#include "holds_within.h"
#include "marked_group.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

const char kLimit[] = "60";     // the commands' time limit, where it is not what is tested
const double kReadyLimit = 10;  // seconds for a command to get ready
const double kEndLimit = 15;    // for a wrapper to end, the slowest stop included
const char kLeftLine[] = "run_test: stopping what is left of what it started: ";

std::vector<std::string> Shell(const std::string& script, const std::string& arg0) {
    return {"/bin/sh", "-c", script, arg0};
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Whether process pid runs the wrapper's program: setsid, and as_caller
// when it comes first, have run it, in place.
bool WrapperRuns(pid_t pid) {
    const std::string command_line = ReadWholeFile("/proc/" + std::to_string(pid) + "/cmdline");
    return command_line.rfind(std::string(RUN_TEST) + '\0', 0) == 0;
}

// How the wrapper's caller leaves its signals and standard error: a prefix
// of as_caller that starts it so.
struct Caller {
    std::vector<int> blocked = {}, ignored = {}, defaulted = {};
    bool error_unread = false;  // standard error a pipe whose reader has gone

    std::vector<std::string> Prefix() const {
        std::vector<std::string> argv{AS_CALLER};
        for (const auto& [option, numbers] : {std::pair{"-b", &blocked}, {"-i", &ignored}, {"-d", &defaulted}})
            for (int number : *numbers) argv.insert(argv.end(), {option, std::to_string(number)});
        if (error_unread) argv.push_back("-p");
        return argv;
    }
};

// A case of a table: gtest prints its name and names the test after it.
struct NamedCase {
    const char* name;
};
std::ostream& operator<<(std::ostream& out, const NamedCase& c) { return out << c.name; }
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

class WrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = TempFolder() + "/wrapper.XXXXXX";
        ASSERT_NE(mkdtemp(folder_.data()), nullptr);
        tmp_ = folder_ + "/tmp";
        state_ = folder_ + "/state";
        file_ = folder_ + "/file";
        fs::create_directory(tmp_);
        fs::create_directory(state_);
    }
    void TearDown() override {
        wrapper_.reset();
        fs::remove_all(folder_);
    }

    // Starts run_test STATE LIMIT COMMAND..., after prefix (a program that
    // runs it), with its TMPDIR in the test's folder.
    ChildProcess& Start(const std::vector<std::string>& command, const std::string& limit = kLimit,
                        std::vector<std::string> env = {}, std::vector<std::string> prefix = {}) {
        std::vector<std::string> argv = prefix;
        argv.insert(argv.end(), {RUN_TEST, state_, limit});
        argv.insert(argv.end(), command.begin(), command.end());
        env.push_back("TMPDIR=" + tmp_);
        started_ = Clock::now();
        wrapper_ = std::make_unique<MarkedGroup>(argv, env);
        return wrapper_->Script();
    }
    double SinceStart() const { return SecondsSince(started_); }

    // A bound on how long something takes is kept from two moments: at
    // least from one before it began (the start of setsid, say), at most
    // from one after it has begun, here the first moment condition is seen
    // to hold, or the wrapper is seen to have ended, however long a loaded
    // machine took to get there.
    Clock::time_point SeenOnceBegun(ChildProcess& wrapper, const std::function<bool()>& condition) const {
        while (!condition() && wrapper.Running() && SinceStart() < kEndLimit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Clock::now();
    }

    // Once the wrapper has ended: none of its processes runs, and its
    // temporary folder has gone.
    void ExpectNothingLeft() const {
        EXPECT_EQ(wrapper_->Marked(), "");
        std::string left;
        for (const auto& entry : fs::directory_iterator(tmp_)) left += entry.path().string() + "\n";
        EXPECT_EQ(left, "");
    }

    std::string folder_, tmp_, state_;
    std::string file_;  // a file the command writes, "$0" in its script
    std::unique_ptr<MarkedGroup> wrapper_;
    Clock::time_point started_;
};

// The command's own end.
struct StatusCase : NamedCase {
    std::vector<std::string> command;
    const char* limit;
    int status;
    double min_seconds, max_seconds;  // the wrapper's run, its own program's
    Caller caller = {};
};

class WrapperStatus : public WrapperTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(WrapperStatus, IsTheCommandsOr124AtTheTimeLimit) {
    const StatusCase& how = GetParam();
    ChildProcess& wrapper = Start(how.command, how.limit, {}, how.caller.Prefix());
    const Clock::time_point runs = SeenOnceBegun(wrapper, [&] { return WrapperRuns(wrapper.Pid()); });
    ChildProcess::Result ended = wrapper.Wait(kEndLimit);
    ASSERT_FALSE(ended.timed_out);
    EXPECT_EQ(ended.status, how.status) << ended.err;
    EXPECT_GE(SinceStart(), how.min_seconds);
    EXPECT_LE(SecondsSince(runs), how.max_seconds);
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(
    Wrapper, WrapperStatus,
    ::testing::Values(
        StatusCase{{"exit_0"}, Shell("exit 0", "sh"), kLimit, 0, 0, 2},
        StatusCase{{"exit_3"}, Shell("exit 3", "sh"), kLimit, 3, 0, 2},
        StatusCase{{"killed_by_usr1"}, Shell("kill -USR1 $$", "sh"), kLimit, 128 + SIGUSR1, 0, 2},
        StatusCase{{"time_limit"}, {"/bin/sleep", "300"}, "1", 124, 1, 3},
        // The limit's TERM comes with a CONT, for a stopped command that
        // handles it.
        StatusCase{{"time_limit_stopped"}, Shell("trap 'exit 7' TERM; kill -STOP $$", "sh"), "1", 124, 1, 3},
        // KILL 5 seconds after the limit's TERM.
        StatusCase{{"time_limit_term_ignored"}, Shell("trap '' TERM; exec sleep 300", "sh"), "1", 128 + SIGKILL, 6,
                   8},
        // A limit that ends on no clock is refused; one below a nanosecond
        // is over at once.
        StatusCase{{"time_limit_beyond_the_clock"}, {"/bin/sleep", "300"}, "1e19", 125, 0, 2},
        StatusCase{{"time_limit_below_a_nanosecond"}, {"/bin/sleep", "300"}, "1e-300", 124, 0, 2},
        // SIGCHLD ignored by the caller does not hide the command's end.
        StatusCase{{"exit_3_child_ignored"}, Shell("exit 3", "sh"), "3", 3, 0, 2, Caller{{}, {SIGCHLD}}},
        StatusCase{{"not_found"}, {"/nonexistent/command"}, kLimit, 127, 0, 2},
        // The line about it raises a SIGPIPE, which it was found at default.
        StatusCase{{"not_found_error_unread"}, {"/nonexistent/command"}, kLimit, 127, 0, 2,
                   Caller{{}, {}, {SIGPIPE}, true}},
        StatusCase{{"not_executable"}, {TEST_SOURCE_DIR "/CMakeLists.txt"}, kLimit, 126, 0, 2}),
    CaseName<StatusCase>);

// A signal to the wrapper once its command runs.
struct StopCase : NamedCase {
    int signal;
    const char* script;  // writes "$0" once it is ready
    int status;
    double min_seconds, max_seconds;  // from the signal to the wrapper's end
    const char* limit = kLimit;
    Caller caller = {};
};

class StoppedWrapper : public WrapperTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppedWrapper, StopsTheCommandsGroup) {
    const StopCase& how = GetParam();
    ChildProcess& wrapper = Start(Shell(how.script, file_), how.limit, {}, how.caller.Prefix());
    ASSERT_TRUE(HoldsWithin(kReadyLimit, [&] { return fs::exists(file_); })) << wrapper.Errors();
    const Clock::time_point signalled = Clock::now();
    kill(wrapper.Pid(), how.signal);
    ChildProcess::Result ended = wrapper.Wait(kEndLimit);
    const double seconds = SecondsSince(signalled);
    ASSERT_FALSE(ended.timed_out);
    EXPECT_EQ(ended.status, how.status) << ended.err;
    EXPECT_EQ(ended.err, "");
    EXPECT_GE(seconds, how.min_seconds);
    EXPECT_LE(seconds, how.max_seconds);
    ExpectNothingLeft();
}

// The command's group gets TERM, whatever signal the wrapper got; a child
// of the command in its group holds it up until it has gone too.
const char kReadyThenSleep[] = ": >\"$0\"; sleep 300 & wait";

INSTANTIATE_TEST_SUITE_P(
    Wrapper, StoppedWrapper,
    ::testing::Values(
        StopCase{{"term"}, SIGTERM, kReadyThenSleep, 128 + SIGTERM, 0, 2},
        StopCase{{"int"}, SIGINT, kReadyThenSleep, 128 + SIGTERM, 0, 2},
        StopCase{{"hup"}, SIGHUP, kReadyThenSleep, 128 + SIGTERM, 0, 2},
        StopCase{{"term_handled"}, SIGTERM, "trap 'exit 5' TERM; : >\"$0\"; sleep 300 & wait", 5, 0, 2},
        // TERM repeated every half second, then KILL 5 seconds on.
        StopCase{{"term_ignored"}, SIGTERM, "trap '' TERM; : >\"$0\"; sleep 300 & wait", 128 + SIGKILL, 5, 7},
        StopCase{{"child_ignores_term"}, SIGTERM, "(trap '' TERM; : >\"$0\"; exec sleep 300) & wait",
                 128 + SIGTERM, 5, 7},
        // The last limit whose end the clock holds: the waits are still
        // kept.
        StopCase{{"term_limit_near_the_clocks_end"}, SIGTERM, kReadyThenSleep, 128 + SIGTERM, 0, 2, "9e18"},
        // What the caller blocked or ignored: the command takes the stop's
        // TERM, and the wrapper sees the command's end.
        StopCase{{"term_stops_blocked"}, SIGTERM, kReadyThenSleep, 128 + SIGTERM, 0, 2, kLimit,
                 Caller{{SIGINT, SIGTERM, SIGHUP}}},
        StopCase{{"term_child_ignored"}, SIGTERM, ": >\"$0\"; exec sleep 300", 128 + SIGTERM, 0, 2, kLimit,
                 Caller{{}, {SIGCHLD}}}),
    CaseName<StopCase>);

// Whether the process has the signal pending (to it or to its process).
bool SignalPending(const std::string& pid, int number) {
    const std::string status = ReadWholeFile("/proc/" + pid + "/status");
    for (const char* field : {"\nSigPnd:\t", "\nShdPnd:\t"}) {
        const std::string::size_type at = status.find(field);
        if (at != std::string::npos && (std::stoull(status.substr(at + 9), nullptr, 16) >> (number - 1) & 1)) return true;
    }
    return false;
}

// Whether the wrapper sleeps in its wait for a signal (sigtimedwait), which
// it reaches again only once it has acted on the last signal it took.
bool WaitsForASignal(pid_t pid) {
    const std::string call = ReadWholeFile("/proc/" + std::to_string(pid) + "/syscall");
    return WrapperRuns(pid) && call.rfind(std::to_string(SYS_rt_sigtimedwait) + " ", 0) == 0;
}

// A command that blocks TERM, so that a TERM sent to it stays pending, and
// writes its pid to its first argument.
const char kBlocksTerm[] =
    "use POSIX; sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGTERM)); "
    "open(my $f, '>', $ARGV[0]) or die; print $f \"$$\\n\"; close $f; sleep 300";

// A stop signal ignored when the wrapper starts (nohup's HUP, a shell's INT
// for a background job) stays ignored, as a shell's trap leaves it: the
// wrapper takes it, and waits again having sent its command nothing; a
// TERM then reaches the command.
TEST_F(WrapperTest, KeepsAStopSignalIgnoredAtItsStart) {
    ChildProcess& wrapper = Start({"/usr/bin/perl", "-e", kBlocksTerm, file_}, kLimit, {},
                                  {"/bin/sh", "-c", "trap '' INT; exec \"$0\" \"$@\""});
    ASSERT_TRUE(HoldsWithin(kReadyLimit, [&] { return !FirstLine(file_).empty(); })) << wrapper.Errors();
    const std::string command = FirstLine(file_);
    ASSERT_TRUE(HoldsWithin(kReadyLimit, [&] { return WaitsForASignal(wrapper.Pid()); }));
    kill(wrapper.Pid(), SIGINT);
    const std::string wrapper_pid = std::to_string(wrapper.Pid());
    ASSERT_TRUE(HoldsWithin(kEndLimit, [&] {
        return !SignalPending(wrapper_pid, SIGINT) && WaitsForASignal(wrapper.Pid());
    })) << ReadWholeFile("/proc/" + wrapper_pid + "/status");
    EXPECT_FALSE(SignalPending(command, SIGTERM)) << "the ignored INT stopped the command";
    kill(wrapper.Pid(), SIGTERM);
    EXPECT_TRUE(HoldsWithin(kEndLimit, [&] { return SignalPending(command, SIGTERM); }));
    kill(std::stoi(command), SIGKILL);
    ChildProcess::Result ended = wrapper.Wait(kEndLimit);
    ASSERT_FALSE(ended.timed_out);
    EXPECT_EQ(ended.status, 128 + SIGKILL);
    ExpectNothingLeft();
}

// What the command left: in its group, stopped at once; elsewhere, given
// the grace to end by itself, then stopped with a line.
struct LeftCase : NamedCase {
    std::string script;  // leaves a process that writes its pid to "$0"
    bool stopped_after_grace;
    double min_seconds, max_seconds;  // the wrapper's run; at most, from the command's end
};

class LeftProcesses : public WrapperTest, public ::testing::WithParamInterface<LeftCase> {};

TEST_P(LeftProcesses, AreStopped) {
    const LeftCase& how = GetParam();
    // The command says that it ends: the graces count from its end.
    ChildProcess& wrapper = Start(Shell(how.script + "; : >\"$0.end\"", file_));
    const Clock::time_point command_ended = SeenOnceBegun(wrapper, [&] { return fs::exists(file_ + ".end"); });
    ChildProcess::Result ended = wrapper.Wait(kEndLimit);
    ASSERT_FALSE(ended.timed_out);
    EXPECT_EQ(ended.status, 0) << ended.err;
    const std::string pid = FirstLine(file_);
    ASSERT_FALSE(pid.empty());
    EXPECT_EQ(ended.err, how.stopped_after_grace ? kLeftLine + pid + "\n" : "");
    EXPECT_GE(SinceStart(), how.min_seconds);
    EXPECT_LE(SecondsSince(command_ended), how.max_seconds);
    ExpectNothingLeft();
}

// The command waits until what it leaves has written its pid: until then
// it may still be in the command's group.
const std::string kWaitForPid = "while [ ! -s \"$0\" ]; do sleep 0.01; done";
// A fixture's watcher, as tests/fixtures/server.sh starts one: it runs
// the script that WatcherScript exports, in a session of its own.
std::string WatcherScript(const std::string& script) { return "export W='" + script + "'; "; }
const char kStartWatcher[] = "ZORVANE_WATCHER=1 setsid sh -c \"$W\" \"$0\" & ";
// The command waits until the process whose pid is in the file has stopped
// itself.
std::string WaitForStop(const std::string& file) {
    return "; until [ \"$(cut -d\" \" -f3 \"/proc/$(cat \"" + file + "\" 2>/dev/null)/stat\" 2>/dev/null)\" = T ]; do sleep 0.01; done";
}

INSTANTIATE_TEST_SUITE_P(
    Wrapper, LeftProcesses,
    ::testing::Values(
        LeftCase{{"in_group"}, "sleep 300 & echo $! >\"$0\"", false, 0, 2},
        LeftCase{{"escaped_ends_by_itself"}, "setsid sh -c 'echo $$ >\"$0\"; sleep 1' \"$0\" & " + kWaitForPid,
                 false, 1, 2.9},
        // 3 seconds' grace, then TERM.
        LeftCase{{"escaped"}, "setsid sh -c 'echo $$ >\"$0\"; exec sleep 300' \"$0\" & " + kWaitForPid, true, 3, 5},
        // KILL a second after the TERM.
        LeftCase{"escaped_ignores_term",
                 "setsid sh -c 'trap \"\" TERM; echo $$ >\"$0\"; exec sleep 300' \"$0\" & " + kWaitForPid, true, 4,
                 6},
        // Its parent ends while the command runs: it comes back to the
        // wrapper then, not only at the command's end.
        LeftCase{{"double_forked"}, "(setsid sh -c 'echo $$ >\"$0\"; exec sleep 300' \"$0\" &); " + kWaitForPid,
                 true, 3, 5},
        // A fixture's watcher is given 10 seconds to end by itself.
        LeftCase{{"watcher"}, WatcherScript("echo $$ >\"$0\"; exec sleep 300") + kStartWatcher + kWaitForPid, true,
                 10, 12},
        // A stopped one is resumed: as the command ends or, when it comes
        // here stopped once its parent has gone (stopped as the rest), then.
        LeftCase{{"watcher_stopped"},
                 WatcherScript("echo $$ >\"$0\"; kill -STOP $$; sleep 1") + kStartWatcher + kWaitForPid +
                     WaitForStop("$0"),
                 false, 1, 2.9},
        LeftCase{{"watcher_stopped_comes_later"},
                 WatcherScript("echo $$ >\"$0.watcher\"; kill -STOP $$; sleep 1") + "setsid sh -c '" + kStartWatcher +
                     "echo $$ >\"$0\"; exec sleep 300' \"$0\" & " + kWaitForPid + WaitForStop("$0.watcher"),
                 true, 4, 6}),
    CaseName<LeftCase>);

// The fixtures' environment, whatever the caller's.
struct EnvironmentCase : NamedCase {
    const char* pvm_tmp_file;  // STATE/pvm_tmp's text, or none
    const char* display_file;  // STATE/display's
    const char* pvm_tmp;       // what PVM_TMP is; none: STATE/pvm
    const char* display;
};

class WrapperEnvironment : public WrapperTest, public ::testing::WithParamInterface<EnvironmentCase> {
protected:
    void Write(const char* name, const char* text) const {
        if (text) std::ofstream(state_ + "/" + name) << text;
    }
};

TEST_P(WrapperEnvironment, IsTheFixtures) {
    const EnvironmentCase& how = GetParam();
    Write("pvm_tmp", how.pvm_tmp_file);
    Write("display", how.display_file);
    ChildProcess& wrapper = Start(Shell("stat -c 'mode=%a' \"$TMPDIR\"; env", "sh"), kLimit,
                                  {"PVM_ROOT=/elsewhere", "PVM_ALLOW_ROOT=", "PVM_TMP=/elsewhere", "DISPLAY=:7"});
    ChildProcess::Result ended = wrapper.Wait(kEndLimit);
    ASSERT_FALSE(ended.timed_out);
    ASSERT_EQ(ended.status, 0) << ended.err;
    std::map<std::string, std::string> values;
    std::istringstream lines(ended.out);
    for (std::string line; std::getline(lines, line);) {
        const std::string::size_type equals = line.find('=');
        if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    EXPECT_EQ(values["PVM_ROOT"], "/usr/lib/pvm3");
    EXPECT_EQ(values["PVM_ALLOW_ROOT"], "1");
    EXPECT_EQ(values["PVM_TMP"], how.pvm_tmp ? how.pvm_tmp : state_ + "/pvm");
    EXPECT_EQ(values["DISPLAY"], how.display);
    const std::string prefix = tmp_ + "/zorvane-test.";
    EXPECT_EQ(values["TMPDIR"].rfind(prefix, 0), 0u) << values["TMPDIR"];
    EXPECT_EQ(values["TMPDIR"].size(), prefix.size() + 6) << values["TMPDIR"];
    EXPECT_EQ(values["mode"], "700");
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(
    Wrapper, WrapperEnvironment,
    ::testing::Values(
        EnvironmentCase{{"with_fixtures"}, "/tmp/pvmd-private.abc\n/tmp/second\n", ":42\n", "/tmp/pvmd-private.abc",
                        ":42"},
        EnvironmentCase{{"without_fixtures"}, nullptr, nullptr, nullptr, ":7"},
        EnvironmentCase{{"empty_display_file"}, nullptr, "", nullptr, ":7"}),
    CaseName<EnvironmentCase>);

// The signals the command starts with: the caller's, but the stops at
// their defaults and unblocked.
struct SignalsCase : NamedCase {
    Caller caller;
    std::vector<int> blocked, ignored;  // the command's
};

class CommandsSignals : public WrapperTest, public ::testing::WithParamInterface<SignalsCase> {};

uint64_t Mask(const std::vector<int>& numbers) {
    uint64_t mask = 0;
    for (int number : numbers) mask |= uint64_t{1} << (number - 1);
    return mask;
}

// The mask of a line "NAME:\tHEX" of /proc/PID/status, the command's.
uint64_t StatusMask(const std::string& status, const std::string& name) {
    const std::string::size_type line = status.find("\n" + name + ":\t");
    if (line == std::string::npos) return ~uint64_t{0};
    return std::stoull(status.substr(line + name.size() + 3), nullptr, 16);
}

TEST_P(CommandsSignals, AreTheCallersButTheStops) {
    const SignalsCase& how = GetParam();
    ChildProcess& wrapper = Start({"/bin/cat", "/proc/self/status"}, kLimit, {}, how.caller.Prefix());
    ChildProcess::Result ended = wrapper.Wait(kEndLimit);
    ASSERT_FALSE(ended.timed_out);
    ASSERT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(StatusMask(ended.out, "SigBlk"), Mask(how.blocked)) << ended.out;
    EXPECT_EQ(StatusMask(ended.out, "SigIgn"), Mask(how.ignored)) << ended.out;
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(
    Wrapper, CommandsSignals,
    ::testing::Values(SignalsCase{{"blocked"},
                                  Caller{{SIGINT, SIGTERM, SIGHUP, SIGCHLD, SIGUSR1}, {}, {SIGPIPE}},
                                  {SIGCHLD, SIGUSR1},
                                  {}},
                      SignalsCase{{"ignored"},
                                  Caller{{}, {SIGINT, SIGTERM, SIGHUP, SIGCHLD, SIGPIPE, SIGUSR1}},
                                  {},
                                  {SIGCHLD, SIGPIPE, SIGUSR1}}),
    CaseName<SignalsCase>);

TEST_F(WrapperTest, GivesTheCommandItsInput) {
    ChildProcess& wrapper = Start({"/bin/cat"});
    wrapper.Write("one line\n");
    wrapper.CloseInput();
    ChildProcess::Result ended = wrapper.Wait(kEndLimit);
    ASSERT_FALSE(ended.timed_out);
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.out, "one line\n");
    ExpectNothingLeft();
}

// A stop at a random moment of the wrapper's first 30 ms, as CTest's or a
// terminal's Ctrl-C comes while tests start: whether it comes before the
// wrapper's main, before its command starts or as it starts, the wrapper
// ends within seconds, with nothing left. The 30 ms are timed from the
// moment its program runs in every other try, else from the moment it has
// made its temporary folder, just before it starts the command (on a busy
// machine a program takes tens of milliseconds to reach main).
struct EarlyCase : NamedCase {
    int signal;
    std::vector<std::string> command;
};

class EarlyStop : public WrapperTest, public ::testing::WithParamInterface<EarlyCase> {};

// Up to 200 tries, as many as the first 60 s hold: a loaded machine makes
// fewer, well inside the test's time limit, each as strict.
const int kTries = 200;
const double kTriesFor = 60;
const double kEarlyEndLimit = 5;

TEST_P(EarlyStop, IsNeverLost) {
    const EarlyCase& how = GetParam();
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> moment_us(0, 30000);
    std::map<int, int> statuses;
    double longest = 0;
    const Clock::time_point begun = Clock::now();
    int tries = 0;
    for (int i = 0; i < kTries && SecondsSince(begun) < kTriesFor && !HasFailure(); ++i, ++tries) {
        const int delay_us = moment_us(random);
        ChildProcess& wrapper = Start(how.command);
        const bool from_folder = i % 2;
        while (!(from_folder ? !fs::is_empty(tmp_) : WrapperRuns(wrapper.Pid())) && SinceStart() < kReadyLimit)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us));
        const Clock::time_point signalled = Clock::now();
        kill(wrapper.Pid(), how.signal);
        ChildProcess::Result ended = wrapper.Wait(kEarlyEndLimit);
        const double seconds = SecondsSince(signalled);
        longest = std::max(longest, seconds);
        ++statuses[ended.status];
        // Stopped before the command started (1), by the signal itself
        // before the wrapper's main, or with the command's group.
        const std::string moment =
            std::to_string(delay_us) + " us after " + (from_folder ? "the folder" : "the start");
        EXPECT_FALSE(ended.timed_out) << "signal " << moment;
        EXPECT_TRUE(ended.status == 1 || ended.status == 128 + how.signal || ended.status == 128 + SIGTERM)
            << ended.status << ", signal " << moment << ": " << ended.err;
        ExpectNothingLeft();
    }
    std::ostringstream counts;
    for (const auto& [status, count] : statuses) counts << " " << status << ":" << count;
    std::cout << tries << " tries, statuses (status:tries)" << counts.str() << "; longest end " << longest
              << " s\n";
}

// The session child ends once the command has gone (as the fixtures'
// watchers do); before it has left the command's group, it goes with it.
const char kWatcherBeside[] =
    "setsid sh -c 'while kill -0 \"$0\" 2>/dev/null; do sleep 0.05; done' $$ & exec sleep 300";

INSTANTIATE_TEST_SUITE_P(
    Wrapper, EarlyStop,
    ::testing::Values(EarlyCase{{"term"}, SIGTERM, {"/bin/sleep", "300"}},
                      EarlyCase{{"int"}, SIGINT, {"/bin/sleep", "300"}},
                      EarlyCase{{"term_with_session_child"}, SIGTERM, Shell(kWatcherBeside, "sh")},
                      EarlyCase{{"int_with_session_child"}, SIGINT, Shell(kWatcherBeside, "sh")}),
    CaseName<EarlyCase>);

}  // namespace
