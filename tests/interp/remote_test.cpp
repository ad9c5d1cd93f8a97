// Remote Tcl commands between PVM tasks: this test program is the client and
// interp_host serves (or sends, when several clients are needed).
#include <gtest/gtest.h>
#include <pvm3.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "child_process.h"
#include "ovrin_def.h"
#include "tclpvminterp.h"

namespace {

const double kLimit = 20;

class RemoteCommand : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<ChildProcess>(std::vector<std::string>{INTERP_HOST, "serve"});
        ASSERT_TRUE(server_->WaitForText("\n", kLimit)) << server_->Errors();
        server_tid_ = std::atoi(server_->Output().c_str());
        ASSERT_GT(server_tid_, 0);
    }

    TclPvmInterp client_{EXECUTE_COMMAND, COMMAND_RESULT};
    std::unique_ptr<ChildProcess> server_;
    int server_tid_ = 0;
};

}  // namespace

TEST_F(RemoteCommand, CodeAndResultComeBack) {
    struct Case {
        std::string script;
        int code;
        std::string result;
    };
    const Case cases[] = {
        {"set a 2; set b 3; expr {$a + $b}", TCL_OK, "5"},
        {"set a", TCL_OK, "2"},  // the same interpreter serves every script
        {"set nothing {}", TCL_OK, ""},
        {"error {went wrong}", TCL_ERROR, "went wrong"},
        {"no_such_command", TCL_ERROR, "invalid command name \"no_such_command\""},
        {std::string(3000, ' ') + "string length x", TCL_OK, "1"},
    };
    for (const Case& c : cases) {
        int code = -1;
        EXPECT_EQ(client_.SendCommand(server_tid_, c.script.c_str(), &code), 0) << c.script;
        EXPECT_EQ(code, c.code) << c.script;
        EXPECT_EQ(client_.Result(), c.result) << c.script;
    }
    EXPECT_EQ(pvm_probe(server_tid_, COMMAND_RESULT), 0);  // one answer per script
}

TEST_F(RemoteCommand, EmptyMessageIsReportedAndNotAnswered) {
    pvm_initsend(PvmDataDefault);
    ASSERT_EQ(pvm_send(server_tid_, EXECUTE_COMMAND), 0);
    int code = -1;
    ASSERT_EQ(client_.SendCommand(server_tid_, "set k 9", &code), 0);
    EXPECT_EQ(code, TCL_OK);
    EXPECT_STREQ(client_.Result(), "9");
    EXPECT_EQ(pvm_probe(server_tid_, COMMAND_RESULT), 0);
    // PVM's own diagnostic comes first.
    std::string errors = server_->Errors();
    EXPECT_EQ(errors.find("No command from pvm\n"), errors.size() - std::string("No command from pvm\n").size())
        << errors;
}

TEST_F(RemoteCommand, EachSenderGetsItsOwnAnswer) {
    // The server takes a while over each script, so both clients wait together.
    std::vector<std::unique_ptr<ChildProcess>> clients;
    for (const char* who : {"first", "second"}) {
        std::string script = std::string("after 300; set who ") + who;
        clients.push_back(std::make_unique<ChildProcess>(
            std::vector<std::string>{INTERP_HOST, "send", std::to_string(server_tid_), script}));
    }
    int code = -1;
    ASSERT_EQ(client_.SendCommand(server_tid_, "after 300; set who test", &code), 0);
    EXPECT_STREQ(client_.Result(), "test");
    const char* expected[] = {"0 0 first\n", "0 0 second\n"};
    for (size_t i = 0; i < clients.size(); ++i) {
        ChildProcess::Result r = clients[i]->Wait(kLimit);
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.out, expected[i]) << r.err;
    }
}

TEST_F(RemoteCommand, SenderSeesTaskEndWithoutAnswer) {
    int code = -1;
    EXPECT_EQ(client_.SendCommand(server_tid_, "exit 5", &code), 1);
    ChildProcess::Result r = server_->Wait(kLimit);
    EXPECT_EQ(r.status, 5);
    // A task that is gone already gets nothing either.
    EXPECT_EQ(client_.SendCommand(server_tid_, "set x 1", &code), 1);
}
