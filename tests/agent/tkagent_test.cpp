// The Tk agent's Tcl command in-process: the subcommand words, the delay in
// milliseconds that "schedule" passes to after, and the step of "execute".
// The recording after stands in for the real one, so no event loop runs.
#include <gtest/gtest.h>

#include <string>

#include "cerr_capture.h"
#include "scripted_agent.h"

namespace {

// SetUp renames the real after to real_after and installs a proc that appends its arguments to
// ::queued and returns "queued", so scheduling can be read without an event loop.
class TkAgentCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs after agent_ is built, so the first schedule queued by construction went to
        // the real after.
        ASSERT_EQ(Run("rename after real_after; proc after args {lappend ::queued $args; return queued}"),
                  TCL_OK);
    }
    int Run(const std::string& script) { return agent_.ExecuteCommand(script.c_str()); }
    // A missing variable reads as "<unset>" so the tables can compare it as text.
    std::string Var(const char* name) {
        const char* value = Tcl_GetVar(agent_.GetInterp(), name, TCL_GLOBAL_ONLY);
        return value ? value : "<unset>";
    }
    std::string TakeQueued() {
        std::string queued = Var("queued");
        // Clearing queued lets each case see only what it queued.
        Tcl_UnsetVar(agent_.GetInterp(), "queued", 0);
        return queued;
    }

    ScriptedAgent agent_{"Scout", nullptr};
};

}  // namespace

TEST_F(TkAgentCommand, ConstructionQueuesTheFirstSchedule) {
    // "real_after info" with a single id names its script and type; passing the whole list as ids
    // only works when exactly one timer is pending.
    ASSERT_EQ(Run("real_after info"), TCL_OK);
    std::string ids = agent_.Result();
    ASSERT_EQ(Run("real_after info " + ids), TCL_OK);
    EXPECT_STREQ(agent_.Result(), "{Scout schedule} timer");
    ASSERT_EQ(Run("info commands Scout"), TCL_OK);
    EXPECT_STREQ(agent_.Result(), "Scout");
}

TEST_F(TkAgentCommand, DelayInMillisecondsIsTruncatedPlusOne) {
    struct Case {
        const char* delay_us;
        const char* queued;  // what after was given (the step as one word); <unset> when nothing was queued
    };
    // The delay is truncated to whole milliseconds, then 1 is added: 999 gives 0+1=1, 1999.9 gives
    // 2, -999 truncates to 0 and gives 1, -1000 gives 0, -2000 gives -1 and queues nothing, and
    // 1e30 is clamped to 2147483647.
    const Case cases[] = {
        {"0", "{1 {Scout execute}}"},        {"999", "{1 {Scout execute}}"},
        {"1000", "{2 {Scout execute}}"},     {"500000", "{501 {Scout execute}}"},
        {"1999.9", "{2 {Scout execute}}"},   {"-999", "{1 {Scout execute}}"},
        {"-1000", "{0 {Scout execute}}"},    {"-1999", "{0 {Scout execute}}"},
        {"-2000", "<unset>"},                {"-5e6", "<unset>"},
        {"1e30", "{2147483647 {Scout execute}}"},
    };
    for (const Case& c : cases) {
        Tcl_SetVar(agent_.GetInterp(), "delay_us", c.delay_us, TCL_GLOBAL_ONLY);
        CerrCapture errors;
        EXPECT_EQ(Run("Scout schedule"), TCL_OK) << c.delay_us;
        EXPECT_EQ(TakeQueued(), c.queued) << c.delay_us;
        EXPECT_EQ(errors.Text(), "") << c.delay_us;
    }
    EXPECT_EQ(Var("steps"), "<unset>");  // scheduling runs no step
}

TEST_F(TkAgentCommand, SubcommandWords) {
    struct Case {
        const char* word;
        int code;
        const char* queued;
        const char* result;
    };
    // Any prefix of schedule or execute is accepted, down to one letter; longer words, the empty
    // word, other letters and a capital are refused. schedule queues execute; execute runs a step
    // and queues schedule at 0 ms.
    const Case cases[] = {
        {"s", TCL_OK, "{1 {Scout execute}}", "queued"},
        {"sched", TCL_OK, "{1 {Scout execute}}", "queued"},
        {"schedule", TCL_OK, "{1 {Scout execute}}", "queued"},
        {"e", TCL_OK, "{0 {Scout schedule}}", "queued"},
        {"exec", TCL_OK, "{0 {Scout schedule}}", "queued"},
        {"execute", TCL_OK, "{0 {Scout schedule}}", "queued"},
        {"schedules", TCL_ERROR, "<unset>", "bad command \"schedules\": must be schedule or execute"},
        {"executes", TCL_ERROR, "<unset>", "bad command \"executes\": must be schedule or execute"},
        {"{}", TCL_ERROR, "<unset>", "bad command \"\": must be schedule or execute"},
        {"sx", TCL_ERROR, "<unset>", "bad command \"sx\": must be schedule or execute"},
        {"x", TCL_ERROR, "<unset>", "bad command \"x\": must be schedule or execute"},
        {"Schedule", TCL_ERROR, "<unset>", "bad command \"Schedule\": must be schedule or execute"},
    };
    // With a zero delay, schedule queues after 1 ms.
    Tcl_SetVar(agent_.GetInterp(), "delay_us", "0", TCL_GLOBAL_ONLY);
    for (const Case& c : cases) {
        EXPECT_EQ(Run(std::string("Scout ") + c.word), c.code) << c.word;
        EXPECT_STREQ(agent_.Result(), c.result) << c.word;
        EXPECT_EQ(TakeQueued(), c.queued) << c.word;
    }
    EXPECT_EQ(Var("steps"), "3");  // one step for each execute word
    // With no subcommand word, the command fails with a non-empty message.
    EXPECT_EQ(Run("Scout"), TCL_ERROR);
    EXPECT_NE(std::string(agent_.Result()), "");
}

TEST_F(TkAgentCommand, FailedStepIsReportedAndTheNextScheduleQueued) {
    struct Case {
        const char* step_result;
        const char* errors;
    };
    const Case cases[] = {{"1", ""}, {"0", "Error during execution\n"}};
    for (const Case& c : cases) {
        Tcl_SetVar(agent_.GetInterp(), "step_result", c.step_result, TCL_GLOBAL_ONLY);
        CerrCapture errors;
        // A failed step is still TCL_OK for the command: it is reported on cerr, and the next
        // schedule is queued anyway.
        EXPECT_EQ(Run("Scout execute"), TCL_OK);
        EXPECT_EQ(errors.Text(), c.errors);
        EXPECT_EQ(TakeQueued(), "{0 {Scout schedule}}");
    }
    EXPECT_EQ(Var("steps"), "2");
}

// Runs the real timers: construction queued a schedule, and each schedule and execute queues the
// other, so steps keep coming.
TEST(TkAgentCycle, StepsRepeatAndAHandCalledExecuteAddsACycle) {
    ScriptedAgent agent("Cycler", nullptr);
    Tcl_Interp* interp = agent.GetInterp();
    Tcl_SetVar(interp, "delay_us", "20000", TCL_GLOBAL_ONLY);  // 21 ms between steps
    auto serve_until_steps = [&](int wanted) {
        // Bounded at 2000 timer events, so a stalled cycle fails instead of hanging.
        for (int i = 0; i < 2000; i++) {
            const char* steps = Tcl_GetVar(interp, "steps", TCL_GLOBAL_ONLY);
            if (steps && std::stoi(steps) >= wanted) return true;
            Tcl_DoOneEvent(TCL_TIMER_EVENTS);
        }
        return false;
    };
    EXPECT_TRUE(serve_until_steps(3));
    ASSERT_EQ(agent.ExecuteCommand("llength [after info]"), TCL_OK);
    // Within one cycle, only one timer is pending at a time.
    EXPECT_STREQ(agent.Result(), "1");
    // A hand-called execute queues a second schedule, starting a second cycle beside the first.
    ASSERT_EQ(agent.ExecuteCommand("Cycler execute"), TCL_OK);
    ASSERT_EQ(agent.ExecuteCommand("llength [after info]"), TCL_OK);
    EXPECT_STREQ(agent.Result(), "2");
}
