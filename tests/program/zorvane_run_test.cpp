// The program on the private daemon and display, against the sample memory:
// what it shows, how it ends and how it takes its messages.
#include <gtest/gtest.h>
#include <pvm3.h>
#include <tcl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "holds_within.h"
#include "ovrin_def.h"
#include "shown_program.h"

namespace {

// The files PVM keeps in the daemon's folder for the task of process pid,
// named pvmtmp<pid>.<n>.
std::vector<std::string> PvmFilesOf(pid_t pid) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::getenv("PVM_TMP"))) {
        std::string name = entry.path().filename().string();
        if (name.rfind("pvmtmp", 0) == 0 && std::atoi(name.c_str() + 6) == pid) files.push_back(name);
    }
    return files;
}

TEST_F(ShownProgram, ShowsTheMemoryUntilToldToQuit) {
    Start({"-evals", kNames, "-cmd", "set agent_pause 0.25"});
    LearnTaskId();
    ASSERT_TRUE(WaitForPolls(3));

    Replay replay;
    std::string result;
    ASSERT_TRUE(Remote(kSnapshot, &result));
    int first = CheckSnapshot(result, replay);
    ASSERT_TRUE(WaitForPolls(first + 2));  // so at least one more has been shown
    ASSERT_TRUE(Remote(kSnapshot, &result));
    int second = CheckSnapshot(result, replay);
    EXPECT_GT(second, first);

    // A group's button shows its graph window; the others stay withdrawn.
    ASSERT_TRUE(Remote(".statistics.f.b.g0.a invoke; .statistics.f.b.g1.max invoke; "
                       "wm geometry .graph0_all +[expr {[winfo reqwidth .statistics] + 8}]+0; "
                       "wm geometry .graph1_max +[expr {[winfo reqwidth .statistics] + 8}]+320; update idletasks; "
                       "lmap w {0_all 0_min 0_max 1_all 1_min 1_max} {wm state .graph$w}",
                       &result));
    EXPECT_EQ(result, "normal withdrawn withdrawn withdrawn withdrawn normal");
    ASSERT_TRUE(WaitForPolls(second + 3));  // a few more points to show
    std::string shot = std::string(TEST_OUTPUT_DIR) + "/zorvane_window.png";
    ChildProcess::Result saved =
        RunProcess({"/bin/sh", "-c", "xwd -root -silent | convert xwd:- -crop 640x760+0+0 +repage png:\"$1\"", "sh", shot},
                   "", kLimit);
    EXPECT_EQ(saved.status, 0) << saved.err;

    // Every history request carried the names as given.
    std::string log = memory_->Log();
    std::string request = "31 " + std::to_string(tid_) + " s:cost area\n";
    EXPECT_EQ(log.rfind("14 " + std::to_string(tid_) + " s:Zorvane i:1\n" + request, 0), 0u) << log;

    pvm_initsend(PvmDataDefault);
    ASSERT_EQ(pvm_send(tid_, AGENT_EXIT), 0);
    ChildProcess::Result r = End();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ovrin_->WaitForLog(Listened(REMOVE_AGENT), kLimit));
    EXPECT_EQ(ovrin_->Log(), Listened(ADD_AGENT) + Listened(REMOVE_AGENT));
}

TEST_F(Program, ConsoleExitEndsWithItsCode) {
    Start({});
    LearnTaskId();
    ASSERT_TRUE(monitor_->WaitForText("Zorvane: ", kLimit)) << monitor_->Output();
    monitor_->Write("exit 3\n");
    ChildProcess::Result r = End();
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_TRUE(ovrin_->WaitForLog(Listened(REMOVE_AGENT), kLimit));
    EXPECT_EQ(ovrin_->Log(), Listened(ADD_AGENT) + Listened(REMOVE_AGENT));
}

// What is typed on the console comes back as it was typed, in a UTF-8
// locale and in the C locale alike: the console reads and writes in the
// locale's encoding, and in UTF-8 "héllo" is five characters.
TEST_F(Program, ConsoleKeepsTheTerminalsEncoding) {
    const std::pair<const char*, const char*> cases[] = {{"C.UTF-8", "5"}, {"C", "6"}};
    for (const auto& [locale, length] : cases) {
        SCOPED_TRACE(locale);
        Start({}, "* sample\n", {std::string("LC_ALL=") + locale});
        LearnTaskId();
        ASSERT_TRUE(monitor_->WaitForText("Zorvane: ", kLimit)) << monitor_->Output();
        monitor_->Write("puts h\xc3\xa9llo; string length h\xc3\xa9llo\n");
        const std::string shown = std::string("Zorvane: h\xc3\xa9llo\n") + length + "\nZorvane: ";
        EXPECT_TRUE(monitor_->WaitForText(shown, kLimit)) << monitor_->Output();
        monitor_->Write("exit\n");
        EXPECT_EQ(End().status, 0);
        EXPECT_EQ(monitor_->Output(), shown);
    }
}

// A command-line command that does not complete normally ends the process
// before the Ovrin hears of the agent.
TEST_F(Program, FailingCommandEndsTheProcess) {
    const std::pair<const char*, const char*> cases[] = {
        {"return", ""}, {"break", ""}, {"continue", ""}, {"error boom", "boom"}, {"no_such_command", "invalid command name \"no_such_command\""}};
    for (const auto& [cmd, message] : cases) {
        SCOPED_TRACE(cmd);
        Start({"-cmd", cmd});
        ChildProcess::Result r = End();
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.err, std::string("Error in executing '") + cmd + "':" + message + "\n");
        EXPECT_EQ(ovrin_->Log(), "");
        EXPECT_EQ(PvmFilesOf(monitor_->Pid()), std::vector<std::string>{});
    }
}

// Without an agent id from the memory the process stops while the agent is
// built, before the Ovrin hears of it.
TEST_F(Program, RefusedCheckInStopsTheProcess) {
    const std::pair<const char*, const char*> cases[] = {
        {"14 read s,i reply 15 i:-1\n", "Error checking in Agent \"Zorvane\"\n"},
        {"14 read s,i reply 10 i:-2\n", "Error checking in got tag 10\nError checking in Agent \"Zorvane\"\n"}};
    for (const auto& [script, message] : cases) {
        SCOPED_TRACE(script);
        Start({}, script);
        ChildProcess::Result r = End();
        EXPECT_EQ(r.status, 128 + SIGABRT);
        EXPECT_EQ(r.err.rfind(message, 0), 0u) << r.err;
        EXPECT_NE(r.err.find("Assertion failed: read_id != ERROR_AGENT_ID"), std::string::npos) << r.err;
        EXPECT_EQ(ovrin_->Log(), "");
    }
}

// An Ovrin task that PVM says does not exist is named in one line and never
// told; the Ovrin is optional, so the monitor polls on and exits as usual.
TEST_F(Program, MissingOvrinTaskIsNamedAndTheMonitorGoesOn) {
    const std::pair<const char*, const char*> cases[] = {
        {"99999", "Cannot reach the Ovrin's task 99999 (t1869f): no such task\n"},
        {"0", "Cannot reach the Ovrin's task 0 (t0): not a task id\n"}};
    for (const auto& [id, line] : cases) {
        SCOPED_TRACE(id);
        StartToldOfOvrin(id, {"-evals", kNames});
        ASSERT_TRUE(monitor_->WaitForText(line, kLimit, true)) << monitor_->Errors();
        ASSERT_TRUE(WaitForPolls(3));
        monitor_->Write("exit\n");
        ChildProcess::Result r = End();
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(Count(r.err, line), 1u) << r.err;
        EXPECT_EQ(Count(r.err, "pvm_send"), 0u) << r.err;
    }
}

// A check-in that cannot reach its memory fails at once, as a refused one
// does: the task id 0, a hexadecimal id (read as 0) and a memory that has
// ended. The Ovrin hears nothing.
TEST_F(Program, UnreachableMemoryFailsTheCheckInAtOnce) {
    auto ended = std::make_unique<MemoryPeer>("* silent\n");
    const int gone = ended->Tid();
    ASSERT_GT(gone, 0) << ended->Errors();
    ended.reset();
    Client();  // enrols this process, to ask PVM
    ASSERT_TRUE(HoldsWithin(kLimit, [&] { return pvm_pstat(gone) != PvmOk; }));
    ASSERT_EQ(pvm_pstat(gone), PvmNoTask);

    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", gone);
    const std::pair<std::string, std::string> cases[] = {
        {"0", "Cannot reach task 0 (t0): not a task id\n"},
        {"0x40001", "Cannot reach task 0 (t0): not a task id\n"},
        {std::to_string(gone), "Cannot reach task " + std::to_string(gone) + " (t" + hex + "): no such task\n"},
    };
    for (const auto& [id, why] : cases) {
        SCOPED_TRACE(id);
        StartOn(id, {});
        ChildProcess::Result r = End(kSoon);
        EXPECT_EQ(r.status, 128 + SIGABRT);
        EXPECT_NE(r.err.find(why + "Error checking in Agent \"Zorvane\"\nAssertion failed: read_id != ERROR_AGENT_ID"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(ovrin_->Log(), "");
    }
}

// However the monitor ends, it leaves PVM: none of its files stays in PVM's
// folder, and the Ovrin has had the check-out where the way sends one.
TEST_F(Program, EveryEndLeavesPvm) {
    struct Way {
        const char* label;
        std::function<void()> end;
        int status;
        bool checks_out;
    };
    const Way ways[] = {
        {"console exit 3", [this] { monitor_->Write("exit 3\n"); }, 3, true},
        {"remote exit 5", [this] { EXPECT_EQ(Ask("exit 5").status, 1); }, 5, true},  // never answered
        {"quit message",
         [this] {
             Client();
             pvm_initsend(PvmDataDefault);
             EXPECT_EQ(pvm_send(tid_, AGENT_EXIT), 0);
         },
         0, true},
        {"main window destroyed", [this] { EXPECT_EQ(Ask("destroy .").code, TCL_OK); }, 0, false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.label);
        Start({});
        LearnTaskId();
        ASSERT_NE(PvmFilesOf(monitor_->Pid()), std::vector<std::string>{});  // its own while it runs
        way.end();
        ChildProcess::Result r = End();
        EXPECT_EQ(r.status, way.status) << r.err;
        std::string heard = Listened(ADD_AGENT) + (way.checks_out ? Listened(REMOVE_AGENT) : "");
        EXPECT_TRUE(ovrin_->WaitForLog(heard, kLimit));
        EXPECT_EQ(ovrin_->Log(), heard);
        EXPECT_EQ(PvmFilesOf(monitor_->Pid()), std::vector<std::string>{});
    }
}

// With agent_pause at -1.5 ms every step is queued with after 0, so a timer
// is always due; messages that the steps' PVM calls read off the sockets
// are taken all the same, whether they came through the daemon or over the
// direct route that the client's first command opens.
TEST_F(Program, ZeroDelayCycleStillTakesMessages) {
    for (int route : {PvmDontRoute, PvmRouteDirect}) {
        SCOPED_TRACE(route == PvmDontRoute ? "through the daemon" : "over a direct route");
        Start({"-evals", kNames, "-cmd", "set agent_pause -0.0015"});
        LearnTaskId();
        ASSERT_TRUE(WaitForPolls(3));
        Client();
        pvm_setopt(PvmRoute, route);
        for (int k = 1; k <= 20; k++) {
            RemoteAnswer answer = Ask("expr {" + std::to_string(k) + " * 7}", kSoon);
            ASSERT_TRUE(answer.in_time) << "command " << k;
            EXPECT_EQ(answer.status, 0) << "command " << k;
            EXPECT_EQ(answer.code, TCL_OK) << "command " << k;
            EXPECT_EQ(answer.result, std::to_string(k * 7)) << "command " << k;
        }
        pvm_initsend(PvmDataDefault);
        ASSERT_EQ(pvm_send(tid_, AGENT_EXIT), 0);
        ChildProcess::Result r = End(kSoon);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(ovrin_->WaitForLog(Listened(REMOVE_AGENT), kLimit));
    }
}

}  // namespace
