// The memory monitor against the scripted memory peer: its check-in, its
// steps with each kind of reply and display result, its scheduler and its
// check-out; a refused check-in in a process of its own.
#include <gtest/gtest.h>
#include <pvm3.h>

#include <csignal>
#include <cstdlib>
#include <new>
#include <string>

#include "PvmChannel.h"
#include "cerr_capture.h"
#include "evaluation.h"
#include "child_process.h"
#include "history.h"
#include "memmonitor.h"
#include "memory_peer_support.h"
#include "ovrin_def.h"

// The display tests see whether the history they were shown is freed: every
// deallocation of the program passes here.
namespace {
// Address of the last history handed to Display, and whether a deallocation has since reached that
// address; Display sets the first and clears the second, and Release sets the flag.
const void* watched = nullptr;
bool watched_freed = false;
}  // namespace

// Replacing the global new keeps every allocation on malloc, so the replaced deletes below can
// free it; a zero size asks malloc for one byte so that a non-null pointer comes back, and a
// failed malloc throws bad_alloc as the standard requires.
void* operator new(std::size_t size) {
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
namespace {
// The address is compared before it is freed, and a null pointer never counts as the watched
// history even when nothing is watched yet.
void Release(void* p) {
    if (p && p == watched) watched_freed = true;
    std::free(p);
}
}  // namespace
// Both the unsized and the sized forms go through Release, so the history's deletion is seen
// whichever form is called.
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }

namespace {

const double kLimit = 20;
// The peer's check-in step reads a tag 14 message of a string and an int, then answers with tag 15
// and the id 3, which the monitor accepts, unlike the -1 in the refusal test.
const char kCheckIn[] = "14 read s,i reply 15 i:3\n";

// What Display last saw, and the value it returns (1 unless a case sets 0).
struct Shown {
    int calls = 0;
    int result = 1;
    std::string seen;
    Agent* agent = nullptr;
} shown;

// Flattens the history into "length:counter0,counter1 count:maxeval". For the reply in
// StepsByReplyAndDisplayResult, the length is 2, the counters are 3 and 4, there is 1 evaluation,
// and the max of 5 prints through to_string as "5.000000".
int Display(Agent& agent, MHistory& h) {
    shown.calls++;
    shown.agent = &agent;
    shown.seen = std::to_string(h.GetCounterLength()) + ":" + std::to_string(h.GetCounter(0)) + "," +
                 std::to_string(h.GetCounter(1)) + " " + std::to_string(h.GetEvaluationCount()) + ":" +
                 std::to_string(h.GetMaxEval(0));
    // Watching starts only here, so a free of the history before it is shown does not count.
    watched = &h;
    watched_freed = false;
    return shown.result;
}

// A fixed 2500, told apart from the 0.0 that a monitor without a scheduler returns.
double Scheduler(Agent&) { return 2500.0; }

// The peer logs each message as its tag, the sender's tid and then the fields; the monitor runs in
// this process, so the sender is this process's tid.
std::string Prefix(int tag) { return std::to_string(tag) + " " + std::to_string(pvm_mytid()) + " "; }

// TclPvmInterp is named in the initializer list because, as a virtual base, it is built by the
// most derived class.
class Monitor : public MemMonitor {
public:
    Monitor(char* evals, PvmChannel& memory, SchedulerFunction scheduler = nullptr)
        : TclPvmInterp(EXECUTE_COMMAND, COMMAND_RESULT),
          MemMonitor("Watcher", "Home", Display, scheduler, evals, memory) {}
};

}  // namespace

TEST(MemMonitor, ChecksInWithItsNameAndTypeAndOutWhenDestroyed) {
    MemoryPeer peer(std::string(kCheckIn) + "16 read s,i reply 17\n");
    ASSERT_GT(peer.Tid(), 0) << peer.Errors();
    PvmChannel memory(peer.Tid());
    char evals[] = "cost size";
    // The constructor checks in, so the peer's log already holds the check-in on the next line.
    Monitor* monitor = new Monitor(evals, memory);
    // Prefixes first: destruction leaves PVM.
    std::string in = Prefix(ADD_AGENT) + "s:Watcher i:1\n", out = Prefix(REMOVE_AGENT) + "s:Watcher i:1\n";
    EXPECT_EQ(peer.Log(), in);
    EXPECT_STREQ(monitor->GetEvals(), "cost size");
    // Equal text at a different address: the monitor keeps its own copy of the names.
    EXPECT_NE(monitor->GetEvals(), evals);
    CerrCapture errors;
    delete monitor;
    EXPECT_EQ(errors.Text(), "");
    // The check-out reaches the peer asynchronously, so its log is polled until the limit.
    EXPECT_TRUE(peer.WaitForLog(in + out, kLimit)) << peer.Log();
}

TEST(MemMonitor, StepsByReplyAndDisplayResult) {
    struct Case {
        const char* name;
        const char* evals;
        const char* reply;
        int display_result;
        int result;
        const char* errors;
        bool displayed;
    };
    const char* history = "reply 32 i:2 iv:3,4 i:1 f:5 f:1 f:2 f:9 i:3 i:-1 i:7";
    const Case cases[] = {
        {"shown", "cost", history, 1, 1, "", true},
        {"not shown", "cost", history, 0, 0, "Error displaying memory history\n", true},
        {"no names", "", history, 1, 1, "", true},
        {"syntax error", "co$t", "reply 10 i:-2", 1, 0,
         "Error: Got sytax error on: co$t\nRequestMemoryHistory returned NULL\n", false},
        {"failed", "cost", "reply 33", 1, 0,
         "Error: Got message tag 33 instead of 32\nRequestMemoryHistory returned NULL\n", false},
    };
    for (const Case& c : cases) {
        MemoryPeer peer(std::string(kCheckIn) + "31 read s " + c.reply + "\n");
        ASSERT_GT(peer.Tid(), 0) << peer.Errors();
        PvmChannel memory(peer.Tid());
        std::string evals = c.evals;
        // The names are copied into a string because the monitor takes a writable char pointer.
        Monitor* monitor = new Monitor(&evals[0], memory);  // not destroyed: no check-out rule
        // Each case starts from a fresh record and no watched address, so the previous case's
        // history cannot count.
        shown = Shown();
        shown.result = c.display_result;
        watched = nullptr;
        CerrCapture errors;
        EXPECT_EQ(monitor->Execute(), c.result) << c.name;
        EXPECT_EQ(errors.Text(), c.errors) << c.name;
        EXPECT_EQ(shown.calls, c.displayed ? 1 : 0) << c.name;
        if (c.displayed) {
            EXPECT_EQ(shown.seen, "2:3,4 1:5.000000") << c.name;
            EXPECT_EQ(shown.agent, static_cast<Agent*>(monitor)) << c.name;
            // The history is deleted after display both when Display returned 1 and when it
            // returned 0.
            EXPECT_TRUE(watched_freed) << c.name << ": the history was not deleted";
        }
        // The request carries the names even when they are empty or cannot be parsed.
        EXPECT_NE(peer.Log().find(Prefix(REQUEST_HISTORY) + "s:" + c.evals + "\n"), std::string::npos)
            << c.name << "\n" << peer.Log();
    }
}

TEST(MemMonitor, ScheduleAsksTheSchedulerEachTime) {
    MemoryPeer peer(kCheckIn);
    ASSERT_GT(peer.Tid(), 0) << peer.Errors();
    PvmChannel memory(peer.Tid());
    char evals[] = "";
    Monitor* without = new Monitor(evals, memory);
    EXPECT_EQ(without->Schedule(), 0.0);
    Monitor* with = new Monitor(evals, memory, Scheduler);
    // Calls made through Agent& reach the monitor's Schedule, which hands back the scheduler's
    // value on each call.
    Agent& agent = *with;
    EXPECT_EQ(agent.Schedule(), 2500.0);
    EXPECT_EQ(agent.Schedule(), 2500.0);
}

TEST(MemMonitor, RequestEvaluationGoesToItsMemory) {
    // The peer reads an int and a string under tag 6 and replies under tag 7 with one value: 2.5
    // from source 4.
    MemoryPeer peer(std::string(kCheckIn) + "6 read i,s reply 7 i:1 f:2.5 i:4\n");
    ASSERT_GT(peer.Tid(), 0) << peer.Errors();
    PvmChannel memory(peer.Tid());
    char evals[] = "", names[] = "cost";
    Monitor* monitor = new Monitor(evals, memory);
    Agent& agent = *monitor;
    Evaluation* e = agent.RequestEvaluation(5, names);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetValue(0), 2.5f);
    EXPECT_EQ(e->GetSource(0), 4);
    // The caller owns the returned Evaluation.
    delete e;
    EXPECT_NE(peer.Log().find(Prefix(REQUEST_EVALUATION) + "i:5 s:cost\n"), std::string::npos) << peer.Log();
}

// A refused check-in aborts, so the host runs the monitor in a child process.
TEST(MemMonitor, RefusedCheckInEndsTheProcess) {
    struct Case {
        const char* script;
        const char* errors;
    };
    const Case cases[] = {
        {"14 reply 17", "Error checking in got tag 17\nError checking in Agent \"Watcher\"\n"},
        {"14 reply 15 i:-1", "Error checking in Agent \"Watcher\"\n"},
    };
    for (const Case& c : cases) {
        MemoryPeer peer(c.script);
        ASSERT_GT(peer.Tid(), 0) << peer.Errors();
        ChildProcess::Result r = RunProcess({AGENT_HOST, "monitor", std::to_string(peer.Tid())}, "", kLimit);
        EXPECT_FALSE(r.timed_out);
        // The status ChildProcess gives for a death by SIGABRT.
        EXPECT_EQ(r.status, 128 + SIGABRT) << c.script;
        EXPECT_EQ(r.out, "") << c.script;
        std::string assertion = "Assertion failed: read_id != ERROR_AGENT_ID, file ";
        // The file name after the assertion text varies, so only the text before it is compared.
        EXPECT_EQ(r.err.substr(0, r.err.find(assertion)), c.errors) << r.err;
        EXPECT_NE(r.err.find(assertion), std::string::npos) << r.err;
    }
    // With an accepting peer, the same host exits 0, so the abort above comes from the refusal.
    MemoryPeer accepting(std::string(kCheckIn) + "16 reply 17\n");
    ChildProcess::Result r = RunProcess({AGENT_HOST, "monitor", std::to_string(accepting.Tid())}, "", kLimit);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "checked in\n");
}
