// The interpreter stack in this process: one interpreter shared by two
// TclPvmInterp parts, the file handlers of the event loop, and leaving PVM.
#include <gtest/gtest.h>
#include <pvm3.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "child_process.h"
#include "grinterp.h"
#include "ovrin_def.h"
#include "stderr_capture.h"

namespace {

const double kLimit = 20;

// Shaped like an agent: TclPvmInterp as a virtual base next to GraphicsInterp,
// which holds a second one. The virtual part is reached through AgentPart;
// GCC warns that it cannot be named directly in the combined class.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winaccessible-base"
struct AgentPart : virtual TclPvmInterp {
    AgentPart() : TclPvmInterp(EXECUTE_COMMAND, COMMAND_RESULT) {}
};
struct TwoPvmParts : AgentPart, virtual GraphicsInterp {
    TwoPvmParts()
        : TclPvmInterp(EXECUTE_COMMAND, COMMAND_RESULT),
          GraphicsInterp(EXECUTE_COMMAND, COMMAND_RESULT, nullptr, "stack", "Tk", nullptr) {}
};
#pragma GCC diagnostic pop

struct Calls {
    int count = 0;
    void* data = nullptr;
};
Calls pvm_a, pvm_b, stdin_a, stdin_b;

void Record(Calls& calls, void* data) {
    ++calls.count;
    calls.data = data;
}
void PvmA(void* data, int) { Record(pvm_a, data); }
void PvmB(void* data, int) { Record(pvm_b, data); }
void StdinA(void* data, int) { Record(stdin_a, data); }
void StdinB(void* data, int) { Record(stdin_b, data); }

// Serves file events until `calls` has been called or kLimit passes.
bool ServeUntilCalled(const Calls& calls) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLimit);
    while (calls.count == 0 && std::chrono::steady_clock::now() < end) {
        if (!Tcl_DoOneEvent(TCL_FILE_EVENTS | TCL_DONT_WAIT)) usleep(1000);
    }
    return calls.count > 0;
}

void ResetCalls() {
    for (Calls* calls : {&pvm_a, &pvm_b, &stdin_a, &stdin_b}) *calls = Calls();
}

}  // namespace

TEST(InterpreterStack, TwoPvmPartsShareOneInterpreter) {
    TwoPvmParts both;
    AgentPart& agent = both;
    GraphicsInterp& graphics = both;
    TclPvmInterp& inner = graphics;
    EXPECT_NE(static_cast<TclPvmInterp*>(&agent), &inner);  // two parts
    EXPECT_EQ(agent.GetInterp(), inner.GetInterp());         // one interpreter
    EXPECT_EQ(agent.TaskId(), inner.TaskId());               // one enrolment
    EXPECT_GT(agent.TaskId(), 0);
    EXPECT_EQ(both.ExecuteCommand("winfo class ."), TCL_OK);
    EXPECT_STREQ(both.Result(), "Tk");
}

TEST(InterpreterStack, LeavingPvmTwiceReportsNothing) {
    StderrCapture capture;
    { TwoPvmParts both; }
    std::string errors = capture.Take();
    EXPECT_EQ(errors, "");
    EXPECT_EQ(pvm_exit(), 0);  // still quiet and harmless after the object's two calls
}

TEST(InterpreterStack, ResetFileHandlesReplacesTheWholeSet) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    ASSERT_EQ(dup2(pipe_fds[0], 0), 0);  // standard input becomes a pipe this test writes

    TkPvmInterp stack(EXECUTE_COMMAND, COMMAND_RESULT, nullptr, "handles", "Tk", nullptr);
    int data_a = 0, data_b = 0;
    stack.ResetFileHandles(&data_a, PvmA, StdinA);

    // A direct route to another task adds a socket between the two calls.
    ChildProcess server({INTERP_HOST, "serve"});
    ASSERT_TRUE(server.WaitForText("\n", kLimit));
    int server_tid = std::stoi(server.Output());
    pvm_setopt(PvmRoute, PvmRouteDirect);
    int code = -1;
    ASSERT_EQ(stack.SendCommand(server_tid, "set ok 1", &code), 0);
    int* fds = nullptr;
    ASSERT_EQ(pvm_getfds(&fds), 2);

    stack.ResetFileHandles(&data_b, PvmB, StdinB);
    ResetCalls();

    // A script through the daemon, from a task without a direct route ...
    ChildProcess sender({INTERP_HOST, "send", std::to_string(stack.TaskId()), "set v 3"});
    EXPECT_TRUE(ServeUntilCalled(pvm_b));
    EXPECT_EQ(pvm_b.data, &data_b);
    int bufid = pvm_recv(-1, EXECUTE_COMMAND);
    int bytes = 0, tag = 0, from = 0;
    ASSERT_GE(pvm_bufinfo(bufid, &bytes, &tag, &from), 0);
    EXPECT_EQ(stack.ReceiveCommand(bufid, bytes, from), 0);
    EXPECT_EQ(sender.Wait(kLimit).out, "0 0 3\n");
    ResetCalls();

    // ... and the answer to a script on the direct route.
    pvm_initsend(PvmDataDefault);
    pvm_pkstr(const_cast<char*>("set ok 2"));
    pvm_send(server_tid, EXECUTE_COMMAND);
    EXPECT_TRUE(ServeUntilCalled(pvm_b));
    ASSERT_GT(pvm_recv(server_tid, COMMAND_RESULT), 0);

    ASSERT_EQ(write(pipe_fds[1], "x", 1), 1);
    EXPECT_TRUE(ServeUntilCalled(stdin_b));
    EXPECT_EQ(stdin_b.data, stack.GetInterp());
    EXPECT_EQ(pvm_a.count + stdin_a.count, 0);
}
