// Messages into an agent: quit, pause until resume, remote commands and the
// unexpected ones, each taken one per call. The test process is the agent
// and sends most messages to itself.
#include <gtest/gtest.h>
#include <pvm3.h>

#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "agent.h"
#include "cerr_capture.h"
#include "child_process.h"
#include "holds_within.h"
#include "ovrin_def.h"

namespace {

const double kLimit = 20;

class Messages : public ::testing::Test {
protected:
    Agent agent_{"Scout", nullptr};
    int self_ = agent_.Agent::TaskId();

    void SendToSelf(int tag, const char* text = nullptr) {
        pvm_initsend(PvmDataDefault);
        if (text) pvm_pkstr(const_cast<char*>(text));
        ASSERT_EQ(pvm_send(self_, tag), 0);
        // A message to oneself travels through the daemon: wait until it is here.
        ASSERT_TRUE(HoldsWithin(kLimit, [&] { return pvm_probe(self_, tag) > 0; })) << "tag " << tag;
    }
    // The answer to a remote command sent by this process, "code result", or
    // "none". Messages between two tasks keep their order: once a marker
    // sent now is here, so is any answer sent before it.
    std::string Answer() {
        const int marker = 99;  // no tag of the protocol
        pvm_initsend(PvmDataDefault);
        if (pvm_send(self_, marker) != 0) return "marker not sent";
        timeval wait = {static_cast<long>(kLimit), 0};
        if (pvm_trecv(self_, marker, &wait) <= 0) return "marker lost";
        if (pvm_nrecv(self_, COMMAND_RESULT) <= 0) return "none";
        int code = -1;
        char text[256] = "";
        pvm_upkint(&code, 1, 1);
        pvm_upkstr(text);
        return std::to_string(code) + " " + text;
    }
};

}  // namespace

TEST_F(Messages, NothingWaitingReturnsOneSilently) {
    CerrCapture errors;
    EXPECT_EQ(agent_.ProcessMessages(0), 1);
    EXPECT_EQ(errors.Text(), "");
}

TEST_F(Messages, OneMessagePerCallByTag) {
    struct Case {
        int tag;
        const char* body;
        int result;
        const char* errors;
        const char* answer;
    };
    const Case cases[] = {
        {AGENT_EXIT, "any body", AGENT_EXIT, "", "none"},
        {AGENT_EXIT, nullptr, AGENT_EXIT, "", "none"},
        {EXECUTE_COMMAND, "set x [expr {6 * 7}]", EXECUTE_COMMAND, "", "0 42"},
        {EXECUTE_COMMAND, "error broken", EXECUTE_COMMAND, "", "1 broken"},
        {EXECUTE_COMMAND, nullptr, EXECUTE_COMMAND, "No command from pvm\n", "none"},
        {RESUME_AGENT, nullptr, 0, "Didn't receive task id got tag 28\n", "none"},
        {AGENT_ADDED, "15", 0, "Didn't receive task id got tag 15\n", "none"},
        {COMMAND_RESULT, nullptr, 0, "Didn't receive task id got tag 30\n", "none"},
    };
    for (int block : {0, 1}) {
        for (const Case& c : cases) {
            SendToSelf(c.tag, c.body);
            CerrCapture errors;
            EXPECT_EQ(agent_.ProcessMessages(block), c.result) << c.tag << " block " << block;
            EXPECT_EQ(errors.Text(), c.errors) << c.tag;
            EXPECT_EQ(Answer(), c.answer) << c.tag;
            EXPECT_EQ(agent_.ProcessMessages(0), 1) << "message left behind after " << c.tag;
        }
    }
}

TEST_F(Messages, PauseHoldsUntilResumeAndLeavesOtherMessagesQueued) {
    const int delay_ms = 400;
    SendToSelf(PAUSE_AGENT, "ignored");
    SendToSelf(EXECUTE_COMMAND, "set paused no");
    // Timed from before the resumer starts: it waits delay_ms once started.
    auto start = std::chrono::steady_clock::now();
    ChildProcess resumer({AGENT_HOST, "post", std::to_string(self_), std::to_string(RESUME_AGENT),
                          std::to_string(delay_ms)});
    EXPECT_EQ(agent_.ProcessMessages(0), PAUSE_AGENT);
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, delay_ms / 1000.0);
    EXPECT_EQ(resumer.Wait(kLimit).status, 0);

    EXPECT_EQ(Answer(), "none");  // the command waited through the pause
    EXPECT_EQ(agent_.ProcessMessages(0), EXECUTE_COMMAND);
    EXPECT_EQ(Answer(), "0 no");
    EXPECT_EQ(agent_.ProcessMessages(0), 1);  // the resume was taken by the pause
}
