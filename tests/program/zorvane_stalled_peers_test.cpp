// Tasks that the monitor answers or notifies while they make no PVM call:
// stopped (Ctrl-Z), or busy with something else. The monitor must go on
// with its polls, its console and its other clients meanwhile, and what it
// sent them must reach them once they go on.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <ostream>
#include <string>

#include "files.h"
#include "holds_within.h"
#include "ovrin_def.h"
#include "program_fixture.h"

namespace {

class StalledPeer : public Program {
protected:
    // The monitor on the sample memory, polling about ten times a second.
    void StartPolling() {
        Start({"-evals", kNames, "-cmd", "set agent_pause 0.1"});
        LearnTaskId();
        ASSERT_TRUE(WaitForPolls(1));
    }
    // Polls, the console and another client are served as ever.
    void ExpectServing() {
        int polls = static_cast<int>(Count(memory_->Log(), "31 " + std::to_string(tid_) + " s:"));
        EXPECT_TRUE(WaitForPolls(polls + 5)) << monitor_->Errors();
        monitor_->Write("puts \"console [expr {2 + 3}]\"\n");
        EXPECT_TRUE(monitor_->WaitForText("console 5\n", kLimit)) << monitor_->Output();
        ExpectAnswered(kLimit);
    }
    // Console's exit ends the monitor at once, with status 0.
    void ExpectExitEnds() {
        monitor_->Write("exit\n");
        ChildProcess::Result r = End(kSoon);
        EXPECT_EQ(r.status, 0) << r.err;
    }
};

// A task left holding the monitor's answer, by how it holds and what it asked.
struct HeldAnswer {
    const char* name;
    const char* hold;    // interp_host's "stop" (SIGSTOP) or "line" (reads its input)
    const char* script;  // ends with the result the sender must get
    std::string answer;  // the sender's line: code and result
};

void PrintTo(const HeldAnswer& held, std::ostream* os) { *os << held.name; }

class HeldSender : public StalledPeer, public ::testing::WithParamInterface<HeldAnswer> {};

// The sender asked no direct route and makes no PVM call until it goes on:
// the answer reaches it then, and meanwhile holds nothing.
TEST_P(HeldSender, HoldsNothingAndGetsTheAnswerLater) {
    const HeldAnswer& held = GetParam();
    StartPolling();
    std::string script = std::string("set ::held_sender 1; ") + held.script;
    ChildProcess sender({INTERP_HOST, "late", std::to_string(tid_), script, held.hold});
    ASSERT_TRUE(sender.WaitForText("sent\n", kLimit)) << sender.Errors();
    if (std::string(held.hold) == "stop") {
        ASSERT_TRUE(HoldsWithin(kLimit, [&] { return ProcessStopped(sender.Pid()); }));
    }

    // The monitor has taken the sender's command once its trace is there;
    // a monitor that the sender holds answers nothing.
    RemoteAnswer traced;
    ASSERT_TRUE(HoldsWithin(kLimit, [&] {
        traced = Ask("info exists ::held_sender", kLimit);
        return !traced.in_time || traced.result == "1";
    }));
    ASSERT_TRUE(traced.in_time) << "the monitor answers nothing once it has the sender's command";
    ExpectServing();

    if (std::string(held.hold) == "stop")
        kill(sender.Pid(), SIGCONT);
    else
        sender.Write("go\n");
    ChildProcess::Result got = sender.Wait(kLimit);
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_TRUE(got.out == "sent\n" + held.answer + "\n") << got.out.substr(0, 200);
    ExpectExitEnds();
}

INSTANTIATE_TEST_SUITE_P(
    Holds, HeldSender,
    ::testing::Values(HeldAnswer{"stopped", "stop", "expr {6 * 7}", "0 42"},
                      HeldAnswer{"reading_its_input", "line", "expr {6 * 7}", "0 42"},
                      HeldAnswer{"stopped_with_a_long_answer", "stop", "string repeat x 2000000",
                                 "0 " + std::string(2000000, 'x')},
                      HeldAnswer{"stopped_with_an_error", "stop", "error nope", "1 nope"}),
    [](const ::testing::TestParamInfo<HeldAnswer>& info) { return info.param.name; });

// The Ovrin's task stopped from before the monitor starts until after it has
// ended: the check-in and the check-out wait for it in PVM, not in the monitor.
TEST_F(StalledPeer, StoppedOvrinHoldsNothingAndGetsBothNoticesLater) {
    ovrin_ = std::make_unique<MemoryPeer>("* read s,s silent\n");
    ASSERT_GT(ovrin_->Tid(), 0) << ovrin_->Errors();
    ASSERT_EQ(kill(ovrin_->Pid(), SIGSTOP), 0);
    ASSERT_TRUE(HoldsWithin(kLimit, [&] { return ProcessStopped(ovrin_->Pid()); }));
    StartToldOfOvrin(std::to_string(ovrin_->Tid()), {"-evals", kNames, "-cmd", "set agent_pause 0.1"});
    ExpectServing();
    ExpectExitEnds();

    ASSERT_EQ(kill(ovrin_->Pid(), SIGCONT), 0);
    std::string heard = Listened(ADD_AGENT) + Listened(REMOVE_AGENT);
    EXPECT_TRUE(ovrin_->WaitForLog(heard, kLimit)) << ovrin_->Log();
    EXPECT_EQ(ovrin_->Log(), heard);
}

}  // namespace
