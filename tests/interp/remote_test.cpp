// Remote Tcl commands between PVM tasks: this test program is the client and
// interp_host serves (or sends, when several clients are needed).
#include <gtest/gtest.h>
#include <pvm3.h>

#include <cstdlib>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "ovrin_def.h"
#include "stderr_capture.h"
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
        // The codes of Tcl's evaluation at top level: no return, break or continue gets out.
        {"return 5", TCL_OK, "5"},
        {"break", TCL_ERROR, "invoked \"break\" outside of a loop"},
        {"continue", TCL_ERROR, "invoked \"continue\" outside of a loop"},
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

namespace {

// A message body built by hand: an optional int, then an optional string
// given as its packed length and its bytes (which need not end in a NUL).
struct Body {
    bool has_code;
    int code;
    bool has_text;
    int length;
    std::string bytes;
};

void SendBody(int tid, int tag, const Body& body) {
    pvm_initsend(PvmDataDefault);
    int code = body.code, length = body.length;
    if (body.has_code) pvm_pkint(&code, 1, 1);
    if (body.has_text) {
        pvm_pkint(&length, 1, 1);
        pvm_pkbyte(const_cast<char*>(body.bytes.data()), static_cast<int>(body.bytes.size()), 1);
    }
    pvm_send(tid, tag);
}

// Leaves freed blocks of every small size full of ']', which the next
// allocations of those sizes reuse, so a text buffer that is not terminated
// shows as trailing bytes.
void DirtyFreedMemory() {
    std::vector<std::unique_ptr<char[]>> blocks;
    for (size_t size = 1; size <= 600; ++size) {
        blocks.emplace_back(new char[size]);
        std::fill(blocks.back().get(), blocks.back().get() + size, ']');
    }
}

}  // namespace

// Replies that this process queues to itself before asking itself for a
// script: SendCommand takes the first reply waiting and reads what it holds.
TEST(RemoteReply, ReadsWhatTheReplyHolds) {
    struct Case {
        const char* label;
        Body reply;
        int result;
        int code;          // -1: left as it was
        std::string text;  // the interpreter's result afterwards
        std::string errors;  // our line, after PVM's own diagnostic
    };
    const std::string text20 = "twenty characters ok";
    const Case cases[] = {
        {"empty", {false, 0, false, 0, ""}, 1, -1, "before", "No code with command result\n"},
        {"code_only", {true, 3, false, 0, ""}, 1, 3, "before", "No result with command\n"},
        {"whole", {true, 1, true, 5, std::string("oops", 5)}, 0, 1, "oops", ""},
        {"unterminated", {true, 0, true, 3, "abc"}, 0, 0, "abc", ""},
        {"longer_than_the_message", {true, 2, true, 1000, "abc"}, 1, 2, "before", "No result with command\n"},
        {"unterminated_long", {true, 0, true, 20, text20 + std::string(200, 'Z')}, 0, 0, text20, ""},
    };
    TclPvmInterp self(EXECUTE_COMMAND, COMMAND_RESULT);
    for (const Case& c : cases) {
        ASSERT_EQ(self.ExecuteCommand("set before before"), TCL_OK);
        SendBody(self.TaskId(), COMMAND_RESULT, c.reply);
        DirtyFreedMemory();
        int code = -1;
        StderrCapture capture;
        int result = self.SendCommand(self.TaskId(), "ignored", &code);
        std::string errors = capture.Take();
        EXPECT_EQ(result, c.result) << c.label;
        EXPECT_EQ(code, c.code) << c.label;
        EXPECT_EQ(std::string(self.Result()), c.text) << c.label;
        ASSERT_GE(errors.size(), c.errors.size()) << c.label;
        EXPECT_EQ(errors.substr(errors.size() - c.errors.size()), c.errors) << c.label;
        if (c.errors.empty()) {
            EXPECT_EQ(errors, "") << c.label;
        }
        int script = pvm_nrecv(self.TaskId(), EXECUTE_COMMAND);  // the script sent to itself
        EXPECT_GT(script, 0) << c.label;
        pvm_freebuf(script);
    }
}

// A script whose packed string has no NUL of its own is evaluated as its
// declared bytes only.
TEST(RemoteReply, ScriptWithoutNulIsEvaluatedAsDeclared) {
    TclPvmInterp self(EXECUTE_COMMAND, COMMAND_RESULT);
    const std::string script = "set q {twenty chars}";
    SendBody(self.TaskId(), EXECUTE_COMMAND, {false, 0, true, 20, script + std::string(300, 'Z')});
    int bufid = pvm_recv(self.TaskId(), EXECUTE_COMMAND);
    int bytes = 0, tag = 0, from = 0;
    ASSERT_GE(pvm_bufinfo(bufid, &bytes, &tag, &from), 0);
    DirtyFreedMemory();
    EXPECT_EQ(self.ReceiveCommand(bufid, bytes, from), 0);
    ASSERT_GT(pvm_recv(self.TaskId(), COMMAND_RESULT), 0);
    int code = -1;
    char text[64] = {};
    ASSERT_GE(pvm_upkint(&code, 1, 1), 0);
    ASSERT_GE(pvm_upkstr(text), 0);
    EXPECT_EQ(code, TCL_OK) << text;
    EXPECT_STREQ(text, "twenty chars");
}

// Scripts are read as UTF-8 and results written as UTF-8, whatever Tcl's
// own form of the text: ASCII and well-formed UTF-8 come back byte for byte.
TEST(RemoteText, ScriptsAndResultsTravelInUtf8) {
    struct Case {
        std::string script;
        std::string answer;
    };
    const Case cases[] = {
        {"string range \xF0\x9F\x98\x80x 0 end", "\xF0\x9F\x98\x80x"},  // past U+FFFF
        {"string toupper \xF0\x9F\x98\x80\xC3\xA9", "\xF0\x9F\x98\x80\xC3\x89"},
        {"format a%cb 0", "a\xC0\x80" "b"},  // a NUL cuts off nothing
        {"set v \xFF", "\xC3\xBF"},         // a byte that is not UTF-8 is a character
    };
    TclPvmInterp self(EXECUTE_COMMAND, COMMAND_RESULT);
    for (const Case& c : cases) {
        pvm_initsend(PvmDataDefault);
        pvm_pkstr(const_cast<char*>(c.script.c_str()));
        pvm_send(self.TaskId(), EXECUTE_COMMAND);
        int bufid = pvm_recv(self.TaskId(), EXECUTE_COMMAND);
        int bytes = 0, tag = 0, from = 0;
        ASSERT_GE(pvm_bufinfo(bufid, &bytes, &tag, &from), 0);
        EXPECT_EQ(self.ReceiveCommand(bufid, bytes, from), 0) << c.script;
        ASSERT_GT(pvm_recv(self.TaskId(), COMMAND_RESULT), 0);
        int code = -1;
        char text[64] = {};
        ASSERT_GE(pvm_upkint(&code, 1, 1), 0);
        ASSERT_GE(pvm_upkstr(text), 0);
        EXPECT_EQ(code, TCL_OK) << c.script;
        EXPECT_EQ(std::string(text), c.answer) << c.script;
    }
}

// The client side converts both ways: a script in Tcl's own form (a
// character past U+FFFF as two surrogate halves) leaves as UTF-8, and a
// UTF-8 answer becomes Tcl's own form. This process answers itself: the
// reply waits before the script is sent.
TEST(RemoteText, ClientSendsAndReadsUtf8) {
    const std::string smiley_in_tcl = "\xED\xA0\xBD\xED\xB8\x80";
    const std::string smiley = "\xF0\x9F\x98\x80";
    TclPvmInterp self(EXECUTE_COMMAND, COMMAND_RESULT);
    pvm_initsend(PvmDataDefault);
    int ok = TCL_OK;
    pvm_pkint(&ok, 1, 1);
    pvm_pkstr(const_cast<char*>((smiley + "\xC3\x89 a\xC0\x80" "b").c_str()));
    pvm_send(self.TaskId(), COMMAND_RESULT);

    int code = -1;
    ASSERT_EQ(self.SendCommand(self.TaskId(), ("string toupper " + smiley_in_tcl + "\xC3\xA9").c_str(), &code), 0);
    EXPECT_EQ(code, TCL_OK);
    EXPECT_EQ(std::string(self.Result()), smiley_in_tcl + "\xC3\x89 a\xC0\x80" "b");

    ASSERT_GT(pvm_nrecv(self.TaskId(), EXECUTE_COMMAND), 0);
    char script[64] = {};
    ASSERT_GE(pvm_upkstr(script), 0);
    EXPECT_EQ(std::string(script), "string toupper " + smiley + "\xC3\xA9");
}
