/*
 * Runs the monitor between scripted peers and inspects it. Start or StartOn makes the memory peer
 * and a silent listener in the Ovrin's place, then launches the monitor with both task ids.
 * LearnTaskId or StartToldOfOvrin then reads the monitor's tid from a logged check-in (tag 14)
 * into tid_, which Ask, Listened and WaitForPolls need, so one of them must run first. Commands go
 * through one lazily created client interpreter.
 */
#include "program_fixture.h"

#include <pvm3.h>
#include <tcl.h>

#include <csignal>
#include <cstdio>

#include "holds_within.h"
#include "ovrin_def.h"

const double kLimit = 20;
const double kSoon = 10;
const double kAnswerLimit = 60;
const char kNames[] = "cost area";
const char kLostDaemonLine[] = "lost contact with the PVM daemon\n";

// Each search resumes past the previous match, so matches never overlap: "aaaa" holds "aa" twice.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) n++;
    return n;
}

// The hex form has no 0x prefix, and 16 bytes hold any int's hex digits.
std::string TaskText(int tid) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", tid);
    return std::to_string(tid) + " (t" + hex + ")";
}

std::string NoSuchTask(int tid) { return "Cannot reach task " + TaskText(tid) + ": no such task\n"; }

std::string MemoryEnded(int tid) { return "The memory task " + TaskText(tid) + " has ended: no more polls\n"; }

void Program::Start(const std::vector<std::string>& options, const std::string& memory_script,
                    const std::vector<std::string>& env) {
    // The memory starts first because the monitor takes its tid on the command line.
    memory_ = std::make_unique<MemoryPeer>(memory_script, 10, env);
    ASSERT_GT(memory_->Tid(), 0) << memory_->Errors();
    StartOn(std::to_string(memory_->Tid()), options, env);
}

void Program::StartOn(const std::string& memory_tid, const std::vector<std::string>& options,
                      const std::vector<std::string>& env) {
    // The listener reads the two strings of every request and never replies. Like the monitor, it
    // runs under run_under_; the memory does not.
    ovrin_ = std::make_unique<MemoryPeer>("* read s,s silent\n", 10, env, run_under_);
    ASSERT_GT(ovrin_->Tid(), 0) << ovrin_->Errors();
    std::vector<std::string> argv = run_under_;
    argv.insert(argv.end(), {ZORVANE_BINARY, memory_tid, "-ovrin", "Home", std::to_string(ovrin_->Tid())});
    argv.insert(argv.end(), options.begin(), options.end());
    monitor_ = std::make_unique<ChildProcess>(argv, env);
}

void Program::StartToldOfOvrin(const std::string& ovrin_tid, const std::vector<std::string>& options) {
    memory_ = std::make_unique<MemoryPeer>("* sample\n");
    ASSERT_GT(memory_->Tid(), 0) << memory_->Errors();
    std::vector<std::string> argv = {ZORVANE_BINARY, std::to_string(memory_->Tid()), "-ovrin", "Home", ovrin_tid};
    argv.insert(argv.end(), options.begin(), options.end());
    monitor_ = std::make_unique<ChildProcess>(argv);
    // The first logged check-in begins "14 TID", so the monitor's tid is the number after the tag.
    ASSERT_TRUE(memory_->WaitForLog("14 ", kLimit)) << monitor_->Errors();
    ASSERT_EQ(std::sscanf(memory_->Log().c_str(), "14 %d", &tid_), 1) << memory_->Log();
}

void Program::LearnTaskId() {
    // This reads the first log line, so it expects the check-in to be the listener's first
    // request.
    ASSERT_TRUE(ovrin_->WaitForLog(" s:Home s:", kLimit)) << monitor_->Errors();
    ASSERT_EQ(std::sscanf(ovrin_->Log().c_str(), "14 %d", &tid_), 1) << ovrin_->Log();
}

std::string Program::Listened(int tag) const {
    // For tag 14 and tid 262145 this gives "14 262145 s:Home s:Zorvane\n".
    return std::to_string(tag) + " " + std::to_string(tid_) + " s:Home s:Zorvane\n";
}

RemoteAnswer Program::Ask(const std::string& cmd, double limit_s) {
    // On a time-out the monitor is killed, which ends the wait.
    return SendCommandWithin(Client(), tid_, cmd, limit_s, [this] { kill(monitor_->Pid(), SIGKILL); });
}

TclPvmInterp& Program::Client() {
    if (!client_) {
        client_ = std::make_unique<TclPvmInterp>(EXECUTE_COMMAND, COMMAND_RESULT);
        // Messages go through the daemon, not over direct routes.
        pvm_setopt(PvmRoute, PvmDontRoute);
    }
    return *client_;
}

bool Program::Remote(const std::string& cmd, std::string* result) {
    RemoteAnswer answer = Ask(cmd);
    *result = answer.result;
    bool ok = answer.status == 0 && answer.code == TCL_OK;
    EXPECT_TRUE(answer.in_time) << "no answer to " << cmd;
    EXPECT_TRUE(ok) << cmd << ": " << *result;
    return answer.in_time && ok;
}

bool Program::WaitForPolls(int n) {
    std::string requests;
    // One line per poll with tag 31, the monitor's tid and kNames; the wait is for the n lines
    // joined.
    for (int k = 0; k < n; k++) requests += "31 " + std::to_string(tid_) + " s:cost area\n";
    bool served = memory_->WaitForLog(requests, kLimit);
    EXPECT_TRUE(served) << "fewer than " << n << " polls:\n" << memory_->Log();
    return served;
}

void Program::PastMonitorTime(double seconds) {
    std::string result;
    // The seconds become whole milliseconds (1.5 gives 1500). ::past is reset to 0 first so that a
    // 1 from an earlier call cannot count.
    ASSERT_TRUE(Remote("set ::past 0; after " + std::to_string(static_cast<int>(seconds * 1000)) + " {set ::past 1}",
                       &result));
    EXPECT_TRUE(HoldsWithin(kLimit, [&] { return Remote("set ::past", &result) && result == "1"; }));
}

std::vector<std::string> Program::Words(const std::string& list) {
    int argc = 0;
    const char** argv = nullptr;
    std::vector<std::string> words;
    // The text is parsed as a Tcl list, so braces and quotes group words. The returned array is
    // freed as a single block.
    if (Tcl_SplitList(Client().GetInterp(), list.c_str(), &argc, &argv) != TCL_OK) {
        ADD_FAILURE() << "not a list: " << list;
        return words;
    }
    words.assign(argv, argv + argc);
    Tcl_Free(reinterpret_cast<char*>(argv));
    return words;
}

ChildProcess::Result Program::End(double limit_s) {
    ChildProcess::Result r = monitor_->Wait(limit_s);
    // A time-out is recorded as a failure, but the result is still returned for the caller's
    // checks.
    EXPECT_FALSE(r.timed_out);
    return r;
}

void Program::ExpectAnswered(double limit_s) {
    // 6 * 7 is a cheap command with a known answer, "42".
    RemoteAnswer answer = Ask("expr {6 * 7}", limit_s);
    EXPECT_TRUE(answer.in_time);
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.code, TCL_OK);
    EXPECT_EQ(answer.result, "42");
}

void Program::ExpectLostDaemonEnd() {
    ChildProcess::Result r = End(kSoon);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(Count(r.err, kLostDaemonLine), 1u) << r.err;
    // Fewer than 20 lines rules out a long trace printed alongside the lost-daemon line.
    EXPECT_LT(Count(r.err, "\n"), 20u) << r.err;
}
