// The pause scheduler in a real agent's interpreter. Its link is made once
// per process, so every case runs in a forked copy of the test process,
// which reports the delays it got on stderr.
#include <gtest/gtest.h>
#include <tcl.h>

#include <cstdio>
#include <string>

#include "agent.h"
#include "forked.h"
#include "pause.h"

namespace {

// In the child: an agent, the given Tcl script before the first scheduling,
// then "delay=<first delay> var=<agent_pause>" on stderr.
void FirstScheduling(const char* before) {
    Agent agent("Pacer", nullptr);
    if (before) agent.ExecuteCommand(before);
    double delay = SchedulerWithPause(agent);
    const char* value = Tcl_GetVar(agent.GetInterp(), "agent_pause", TCL_GLOBAL_ONLY);
    std::fprintf(stderr, "delay=%.17g var=%s\n", delay, value ? value : "(unset)");
}

struct Case {
    const char* label;
    const char* before;  // script run before the first scheduling, or null
    const char* report;
};

class FirstCall : public ::testing::TestWithParam<Case> {};

TEST_P(FirstCall, TakesTheValueAndLinks) {
    Forked r = RunForked([] { FirstScheduling(GetParam().before); });
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, kReturned) << r.err;
    EXPECT_EQ(r.err, GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(
    Pause, FirstCall,
    ::testing::Values(Case{"never_set", nullptr, "delay=0 var=0.0\n"},
                      Case{"two_seconds", "set agent_pause 2", "delay=2000000 var=2.0\n"},
                      Case{"leading_number", "set agent_pause 0.25s", "delay=250000 var=0.25\n"},
                      Case{"word_overwritten_with_zero", "set agent_pause soon", "delay=0 var=0.0\n"},
                      Case{"negative", "set agent_pause -0.002", "delay=-2000 var=-0.002\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// After the link, every setting counts from the next scheduling on; a text
// that is not a whole real number, the mere beginnings of one included, is
// refused and leaves both the pause and the variable as they were.
TEST(Pause, LinkedVariableDrivesLaterCalls) {
    Forked r = RunForked([] {
        Agent agent("Pacer", nullptr);
        SchedulerWithPause(agent);
        const char* steps[] = {"set agent_pause 0.5", "set agent_pause fast", "set agent_pause {}",
                               "set agent_pause -",   "set agent_pause .",    "set agent_pause 1e",
                               "set agent_pause 1e-3"};
        for (const char* step : steps) {
            int code = agent.ExecuteCommand(step);
            const char* value = Tcl_GetVar(agent.GetInterp(), "agent_pause", TCL_GLOBAL_ONLY);
            std::fprintf(stderr, "%d %.17g %s|", code, SchedulerWithPause(agent), value ? value : "(unset)");
        }
        agent.ExecuteCommand("set agent_pause x");
        std::fprintf(stderr, "%s", agent.Result());
    });
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, kReturned) << r.err;
    EXPECT_EQ(r.err,
              "0 500000 0.5|1 500000 0.5|1 500000 0.5|1 500000 0.5|1 500000 0.5|1 500000 0.5|0 1000 1e-3|"
              "can't set \"agent_pause\": variable must have real value");
}

// Every way of writing the global variable reaches the pause alike: by its
// name, by its qualified name, through global in a procedure and through an
// alias made with upvar. A refused text names the variable as its writer
// did, and no variable of the writer's own is read or written.
struct Writer {
    const char* label;
    const char* setup;  // a procedure the writing uses, or nothing
    const char* write;  // the command that writes the value, its last word
    const char* shown;  // the name a refusal gives
};

void PrintTo(const Writer& w, std::ostream* os) { *os << w.label; }

class WriteWay : public ::testing::TestWithParam<Writer> {};

TEST_P(WriteWay, ReachesThePause) {
    Forked r = RunForked([] {
        Agent agent("Pacer", nullptr);
        SchedulerWithPause(agent);
        agent.ExecuteCommand(GetParam().setup);
        agent.ExecuteCommand("set v mine");  // the alias's name, as a global of the user's
        for (const char* value : {"3", "1e", "-", "", "fast", "0.25"}) {
            int code = agent.ExecuteCommand((std::string(GetParam().write) + " {" + value + "}").c_str());
            const char* shown = Tcl_GetVar(agent.GetInterp(), "agent_pause", TCL_GLOBAL_ONLY);
            std::fprintf(stderr, "%d %s %s %.17g|", code, code ? agent.Result() : "-", shown ? shown : "(unset)",
                         SchedulerWithPause(agent));
        }
        const char* v = Tcl_GetVar(agent.GetInterp(), "v", TCL_GLOBAL_ONLY);
        std::fprintf(stderr, "v=%s", v ? v : "(unset)");
    });
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, kReturned) << r.err;
    const std::string refused = std::string("1 can't set \"") + GetParam().shown +
                                "\": variable must have real value 3.0 3000000|";
    EXPECT_EQ(r.err, "0 - 3 3000000|" + refused + refused + refused + refused + "0 - 0.25 250000|v=mine");
}

INSTANTIATE_TEST_SUITE_P(
    Pause, WriteWay,
    ::testing::Values(Writer{"by_name", "", "set agent_pause", "agent_pause"},
                      Writer{"qualified", "", "set ::agent_pause", "::agent_pause"},
                      Writer{"global_in_a_procedure", "proc put {x} {global agent_pause; set agent_pause $x}",
                             "put", "agent_pause"},
                      Writer{"upvar_alias", "proc setvar {name value} {upvar #0 $name v; set v $value}",
                             "setvar agent_pause", "v"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
