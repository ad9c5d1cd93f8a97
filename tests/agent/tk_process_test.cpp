// A Tk agent in a process of its own (main window, console, PVM handler):
// the ways it ends, each with the Ovrin check-out, and the exit errors that
// leave it running. A scripted peer plays the Ovrin's own task.
#include <gtest/gtest.h>
#include <pvm3.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "child_process.h"
#include "memory_peer_support.h"
#include "ovrin_def.h"
#include "remote_command.h"
#include "tclpvminterp.h"

namespace {

const double kLimit = 20;

class TkAgentProcess : public ::testing::Test {
protected:
    // Starts the agent "Scout", checked into the Ovrin "Home" when with_ovrin.
    void Start(bool with_ovrin = true) {
        ovrin_ = std::make_unique<MemoryPeer>("* read s,s silent");
        ASSERT_GT(ovrin_->Tid(), 0) << ovrin_->Errors();
        std::vector<std::string> argv = {AGENT_HOST, "tk", "Scout"};
        if (with_ovrin) argv.insert(argv.end(), {"Home", std::to_string(ovrin_->Tid())});
        host_ = std::make_unique<ChildProcess>(argv);
        ASSERT_TRUE(host_->WaitForText("tid ", kLimit)) << host_->Errors();
        ASSERT_TRUE(host_->WaitForText("\n", kLimit, false));
        std::string out = host_->Output();
        ASSERT_EQ(std::sscanf(out.c_str() + out.find("tid "), "tid %d", &tid_), 1) << out;
        ASSERT_GT(tid_, 0);
    }
    std::string Message(int tag) { return std::to_string(tag) + " " + std::to_string(tid_) + " s:Home s:Scout\n"; }
    // Ends the host and checks its status and the Ovrin's log.
    void ExpectEnd(int status, const std::string& ovrin_log) {
        ChildProcess::Result r = host_->Wait(kLimit);
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.status, status) << r.err;
        EXPECT_TRUE(ovrin_->WaitForLog(ovrin_log, kLimit)) << ovrin_->Log();
        EXPECT_EQ(ovrin_->Log(), ovrin_log);
    }

    std::unique_ptr<MemoryPeer> ovrin_;
    std::unique_ptr<ChildProcess> host_;
    int tid_ = 0;
};

}  // namespace

TEST_F(TkAgentProcess, ConsoleExitChecksOutAndEndsWithTheCode) {
    struct Case {
        const char* command;
        int status;
    };
    const Case cases[] = {{"exit 3\n", 3}, {"exit\n", 0}, {"exit -1\n", 255}};
    for (const Case& c : cases) {
        Start();
        host_->Write(c.command);
        SCOPED_TRACE(c.command);
        ExpectEnd(c.status, Message(ADD_AGENT) + Message(REMOVE_AGENT));
    }
}

TEST_F(TkAgentProcess, WithoutAnOvrinExitSendsNothing) {
    Start(false);
    host_->Write("exit 3\n");
    ChildProcess::Result r = host_->Wait(kLimit);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "");  // no failed send reported by PVM
    EXPECT_EQ(ovrin_->Log(), "");
}

TEST_F(TkAgentProcess, ExitErrorsLeaveTheAgentRunning) {
    Start();
    // One command at a time: the console evaluates all the text of one read.
    const char* errors[] = {"Wrong # of arguments: should be \"exit?code?\"\n", "expected integer but got \"x\"\n"};
    host_->Write("exit a b\n");
    EXPECT_TRUE(host_->WaitForText(errors[0], kLimit)) << host_->Output();
    host_->Write("exit x\n");
    EXPECT_TRUE(host_->WaitForText(errors[1], kLimit)) << host_->Output();
    host_->Write("puts alive\n");
    EXPECT_TRUE(host_->WaitForText("alive\n", kLimit)) << host_->Output();
    EXPECT_EQ(ovrin_->Log(), Message(ADD_AGENT));
    host_->Write("exit 4\n");
    ExpectEnd(4, Message(ADD_AGENT) + Message(REMOVE_AGENT));
}

TEST_F(TkAgentProcess, QuitMessageEndsWithZeroAfterTheCheckOut) {
    Start();
    pvm_mytid();
    pvm_initsend(PvmDataDefault);
    ASSERT_EQ(pvm_send(tid_, AGENT_EXIT), 0);
    ExpectEnd(0, Message(ADD_AGENT) + Message(REMOVE_AGENT));
}

// The asker opens a direct route to the agent, which the agent has no
// socket handler for; its steps' PVM calls read the next command off that
// route, and the agent takes it from PVM's queue.
TEST_F(TkAgentProcess, AnswersLaterCommandsOverADirectRoute) {
    Start();
    host_->Write("set ::step_result 1; set ::delay_us 50000\n");
    TclPvmInterp client(EXECUTE_COMMAND, COMMAND_RESULT);
    pvm_setopt(PvmRoute, PvmRouteDirect);
    const char* const exchanges[][2] = {{"expr {6 * 7}", "42"}, {"string length abc", "3"}, {"list a b", "a b"}};
    for (const auto& exchange : exchanges) {
        const char* cmd = exchange[0];
        RemoteAnswer answer = SendCommandWithin(client, tid_, cmd, kLimit, [this] { kill(host_->Pid(), SIGKILL); });
        ASSERT_TRUE(answer.in_time) << cmd;
        EXPECT_EQ(answer.status, 0) << cmd;
        EXPECT_EQ(answer.code, TCL_OK) << cmd;
        EXPECT_EQ(answer.result, exchange[1]) << cmd;
    }
    host_->Write("exit 0\n");
    ExpectEnd(0, Message(ADD_AGENT) + Message(REMOVE_AGENT));
}

// A command that ends the agent is never answered.
TEST_F(TkAgentProcess, RemoteExitEndsBeforeAnyReply) {
    Start();
    TclPvmInterp client(EXECUTE_COMMAND, COMMAND_RESULT);
    int code = -1;
    EXPECT_EQ(client.SendCommand(tid_, "exit 5", &code), 1);  // the task ended unanswered
    EXPECT_EQ(pvm_probe(tid_, COMMAND_RESULT), 0);
    ExpectEnd(5, Message(ADD_AGENT) + Message(REMOVE_AGENT));
}

TEST_F(TkAgentProcess, StepsRunFromTheEventLoop) {
    Start();
    host_->Write("set ::delay_us 0; set ::step_result 0\n");
    // Each step fails; every failure is reported and the cycle goes on.
    EXPECT_TRUE(host_->WaitForText("Error during execution\nError during execution\n", kLimit, true))
        << host_->Errors();
    host_->Write("puts \"many=[expr {$::steps >= 2}]\"\n");
    EXPECT_TRUE(host_->WaitForText("many=1\n", kLimit)) << host_->Output();
    host_->Write("exit 0\n");
    ExpectEnd(0, Message(ADD_AGENT) + Message(REMOVE_AGENT));
}
