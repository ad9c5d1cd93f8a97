// Text that reaches the program's Tcl from outside, and leaves it: the
// command line and the console in the locale's encoding, remote commands in
// UTF-8, looked at as the bytes that cross.
#include <gtest/gtest.h>
#include <pvm3.h>
#include <sys/time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ovrin_def.h"
#include "program_fixture.h"

namespace {

const std::string kSmiley = "\xF0\x9F\x98\x80";  // U+1F600, four bytes in UTF-8

class Encoding : public Program {
protected:
    // Sends script, its bytes as they stand, and returns the text of the
    // answer as the bytes that arrive.
    std::string RawAnswer(const std::string& script) {
        Client();  // enrols this process
        pvm_initsend(PvmDataDefault);
        pvm_pkstr(const_cast<char*>(script.c_str()));
        pvm_send(tid_, EXECUTE_COMMAND);
        timeval limit = {10, 0};
        int bufid = pvm_trecv(tid_, COMMAND_RESULT, &limit);
        int bytes = 0, tag = 0, from = 0;
        if (bufid <= 0 || pvm_bufinfo(bufid, &bytes, &tag, &from) < 0) {
            ADD_FAILURE() << "no answer to " << script;
            return "";
        }
        int code = -1;
        std::unique_ptr<char[]> text(new char[bytes + 1]());
        EXPECT_GE(pvm_upkint(&code, 1, 1), 0);
        EXPECT_GE(pvm_upkstr(text.get()), 0);
        EXPECT_EQ(code, TCL_OK) << script << ": " << text.get();
        return text.get();
    }
};

TEST_F(Encoding, CharactersPastU_FFFFWorkEveryWay) {
    const std::string name = "Z" + kSmiley;
    Start({"-name", name, "-evals", kNames, "-cmd", "set upper [string toupper " + kSmiley + "\xC3\xA9]"},
          "* sample\n", {"LC_ALL=C.UTF-8"});
    LearnTaskId();
    ASSERT_TRUE(WaitForPolls(2));
    EXPECT_TRUE(monitor_->WaitForText(name + ": ", kLimit)) << monitor_->Output();

    struct Case {
        std::string script;
        std::string answer;
    };
    const Case cases[] = {
        {"string toupper " + kSmiley, kSmiley},
        {"set upper", kSmiley + "\xC3\x89"},  // from the command line
        {"string range " + kSmiley + "x 0 end", kSmiley + "x"},
        {"info commands " + name, name},  // the agent's command
        {"tk appname", name},
        {"format a%cb 0", "a\xC0\x80" "b"},
    };
    for (const Case& c : cases) EXPECT_EQ(RawAnswer(c.script), c.answer) << c.script;

    // Typed on the console: shown there, and read back remotely.
    monitor_->Write("set typed " + kSmiley + "\xC3\xB6\nputs [string toupper $typed]\n");
    EXPECT_TRUE(monitor_->WaitForText(kSmiley + "\xC3\x96\n", kLimit)) << monitor_->Output();
    EXPECT_EQ(RawAnswer("set typed"), kSmiley + "\xC3\xB6");

    monitor_->Write("exit\n");
    ChildProcess::Result r = End();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "creating window .statistics\n");
}

std::string Times(const std::string& text, int count) {
    std::string repeated;
    for (int k = 0; k < count; k++) repeated += text;
    return repeated;
}

// The prompt is the first 20 characters of "name: ", each whole, in the
// locale's encoding: a character beyond U+FFFF counts as one and is shown
// whole or not at all.
TEST_F(Encoding, PromptIsCutBetweenWholeCharacters) {
    const std::string digits = "1234567890123456789";
    const std::string e_acute = "\xC3\xA9", euro = "\xE2\x82\xAC";  // two and three bytes
    struct Case {
        std::string name;
        std::string prompt;
    };
    const Case cases[] = {
        {digits + kSmiley, digits + kSmiley},  // the 20th character
        {digits + "0" + kSmiley, digits + "0"},  // the 21st
        {"x" + Times(kSmiley, 25), "x" + Times(kSmiley, 19)},
        {kSmiley + e_acute + euro + digits.substr(0, 15), kSmiley + e_acute + euro + digits.substr(0, 15) + ": "},
        {Times(e_acute, 20), Times(e_acute, 20)},
        {Times(euro, 21), Times(euro, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start({"-name", c.name, "-evals", kNames}, "* sample\n", {"LC_ALL=C.UTF-8"});
        monitor_->Write("set x 5\n");
        EXPECT_TRUE(monitor_->WaitForText(c.prompt + "5\n" + c.prompt, kLimit)) << monitor_->Output();
        monitor_->Write("exit\n");
        ChildProcess::Result r = End();
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.prompt + "5\n" + c.prompt);
    }
}

// A result of millions of NULs (each C0 80 on the wire) comes back as fast
// as plain text of the same size: the conversion takes one pass, and the
// monitor is not held for seconds. The best of a few tries of each is
// compared, with room to spare for a busy machine.
TEST_F(Encoding, NulsComeBackAsFastAsOtherText) {
    Start({"-evals", kNames});
    LearnTaskId();
    const int count = 2000000;
    struct Case {
        std::string script;
        std::string answer;
        double best_s;
    };
    Case cases[] = {
        {"string repeat \\0 " + std::to_string(count), Times("\xC0\x80", count), 1e9},
        {"string repeat ab " + std::to_string(count), Times("ab", count), 1e9},
    };
    for (int round = 0; round < 3; round++) {
        for (Case& c : cases) {
            auto start = std::chrono::steady_clock::now();
            std::string answer = RawAnswer(c.script);
            std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            ASSERT_TRUE(answer == c.answer) << c.script << ": " << answer.size() << " bytes";
            c.best_s = std::min(c.best_s, took.count());
        }
    }
    EXPECT_LT(cases[0].best_s, 4 * cases[1].best_s + 1) << "NULs " << cases[0].best_s << " s, text "
                                                         << cases[1].best_s << " s";

    monitor_->Write("exit\n");
    EXPECT_EQ(End().status, 0);
}

// The line about a failed -cmd carries its result in the locale's encoding.
TEST_F(Encoding, CommandLineErrorIsWrittenInTheLocale) {
    const std::string cmd = "error [string toupper " + kSmiley + "\xC3\xA9]";
    Start({"-evals", kNames, "-cmd", cmd}, "* sample\n", {"LC_ALL=C.UTF-8"});
    ChildProcess::Result r = End();
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "Error in executing '" + cmd + "':" + kSmiley + "\xC3\x89\n");
}

// In the C locale Tcl takes each byte for a character, as tclsh does, so
// every byte given comes back as given: in the prompt, as the agent's
// command typed on the console, from -cmd and in a graph's title. The
// memory is sent the names as given.
TEST_F(Encoding, CLocaleGivesBytesBack) {
    const std::string name = "Z\xC3\xB6rvane\xE2\x82\xAC";  // Zörvane€ in UTF-8
    const std::string cost = "c\xC3\xB4st";                  // côst
    Start({"-name", name, "-evals", cost + " area", "-cmd", "puts h\xC3\xA9llo\xE2\x82\xAC"}, "* sample\n",
          {"LC_ALL=C", "LANG="});
    EXPECT_TRUE(monitor_->WaitForText("h\xC3\xA9llo\xE2\x82\xAC\n", kLimit)) << monitor_->Output();
    EXPECT_TRUE(monitor_->WaitForText(name + ": ", kLimit)) << monitor_->Output();
    LearnTaskId();
    const std::string request = "31 " + std::to_string(tid_) + " s:" + cost + " area\n";
    ASSERT_TRUE(memory_->WaitForLog(request + request, kLimit)) << memory_->Log();

    monitor_->Write(name + " sch\n");
    EXPECT_TRUE(monitor_->WaitForText("\nafter#", kLimit)) << monitor_->Output();
    monitor_->Write("puts [.graph0_all.g cget -title]\n");
    EXPECT_TRUE(monitor_->WaitForText(name + ": " + cost + "\n", kLimit)) << monitor_->Output();
    EXPECT_EQ(monitor_->Output().find("invalid command name"), std::string::npos) << monitor_->Output();

    monitor_->Write("exit\n");
    ChildProcess::Result r = End();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "creating window .statistics\n");
}

}  // namespace
