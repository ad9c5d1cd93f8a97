// The running program where its event loop is nested or its windows are
// closed, and where a memory serves a value the graphs refuse or an answer
// that does not decode.
#include <gtest/gtest.h>
#include <tcl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "holds_within.h"
#include "ovrin_def.h"
#include "program_fixture.h"

namespace {

// The points of the ten graph elements of two evaluations, times two, read in
// one event so every graph has seen the same polls; the average of
// evaluation 0 is fifth.
const char kLengths[] =
    "lmap {g e} {.graph0_all.g min .graph0_all.g max .graph0_min.g min .graph0_max.g max .graph0_all.g average "
    ".graph1_all.g min .graph1_all.g max .graph1_all.g average .graph1_min.g min .graph1_max.g max} "
    "{llength [$g element cget $e -data]}";

class Windows : public Program {
protected:
    // Starts the monitor on the evaluations of kNames, polling every 50 ms,
    // and waits for its first polls.
    void StartPolling(const std::string& memory_script = "* sample\n") {
        Start({"-evals", kNames, "-cmd", "set agent_pause 0.05"}, memory_script);
        LearnTaskId();
        ASSERT_TRUE(WaitForPolls(3));
    }
    ChildProcess::Result ExitFromConsole() {
        monitor_->Write("exit\n");
        ChildProcess::Result r = End();
        EXPECT_EQ(r.status, 0) << r.err;
        return r;
    }
    // Asks cmd until its result is expected or the time is up.
    bool RemoteUntil(const std::string& cmd, const std::string& expected) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(static_cast<int>(kLimit));
        std::string result;
        while (Remote(cmd, &result) && result != expected && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(result, expected) << cmd;
        return result == expected;
    }
    // What a window manager sends when the user closes toplevel w. With no
    // window manager on the test display, wm frame gives the toplevel's own
    // X window (Tk's wrapper), where a window manager sends it.
    void CloseFromWindowManager(const std::string& w) {
        std::string frame;
        ASSERT_TRUE(Remote("update idletasks; wm frame " + w, &frame));
        ChildProcess::Result r = RunProcess({WM_CLOSE, frame}, "", kLimit);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    size_t Points(const std::string& graph, const std::string& element) {
        std::string data;
        Remote(graph + " element cget " + element + " -data", &data);
        return Words(data).size() / 2;
    }
};

// The console waits in a procedure; remote scripts meanwhile are scripts
// of their own at top level, and leave the procedure's variables alone.
TEST_F(Windows, RemoteCommandsRunAtTopLevelWhileTheConsoleWaits) {
    ASSERT_NO_FATAL_FAILURE(StartPolling());
    ASSERT_TRUE(monitor_->WaitForText("Zorvane: ", kLimit)) << monitor_->Output();
    monitor_->Write("proc w {} {set secret 1; vwait ::go; puts secret=$secret}; w\n");
    // The console defines w and enters it in one script, which then waits.
    ASSERT_TRUE(RemoteUntil("info procs w", "w"));

    const struct {
        const char* script;
        int code;
        std::string result;
    } cases[] = {
        {"info level", TCL_OK, "0"},
        {"return 5", TCL_OK, "5"},
        {"break", TCL_ERROR, "invoked \"break\" outside of a loop"},
        {"continue", TCL_ERROR, "invoked \"continue\" outside of a loop"},
        {"set secret 99", TCL_OK, "99"},
        {"set ::secret", TCL_OK, "99"},
        {"set ::go 1", TCL_OK, "1"},
    };
    for (const auto& c : cases) {
        RemoteAnswer answer = Ask(c.script);
        ASSERT_TRUE(answer.in_time) << c.script;
        EXPECT_EQ(answer.status, 0) << c.script;
        EXPECT_EQ(answer.code, c.code) << c.script;
        EXPECT_EQ(answer.result, c.result) << c.script;
    }
    EXPECT_TRUE(monitor_->WaitForText("secret=1\n", kLimit)) << monitor_->Output();
    ExitFromConsole();
}

// A graph window closed by the window manager is withdrawn like its Close
// button withdraws it: it keeps its data, which keeps growing, and its
// button shows it again.
TEST_F(Windows, WindowManagerCloseWithdrawsAGraphWindow) {
    ASSERT_NO_FATAL_FAILURE(StartPolling());
    const struct {
        const char* button;
        const char* window;
        const char* element;
    } windows[] = {{".statistics.f.b.g0.a", ".graph0_all", "average"},
                   {".statistics.f.b.g0.min", ".graph0_min", "min"},
                   {".statistics.f.b.g1.max", ".graph1_max", "max"}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        const std::string window = w.window, button = w.button;
        std::string state;
        ASSERT_TRUE(Remote(button + " invoke; update idletasks; wm state " + window, &state));
        ASSERT_EQ(state, "normal");
        CloseFromWindowManager(window);
        ASSERT_TRUE(RemoteUntil("wm state " + window, "withdrawn"));
        size_t shown = Points(window + ".g", w.element);
        EXPECT_GE(shown, 1u);
        std::string polls;
        ASSERT_TRUE(Remote("llength [.graph0_all.g element cget max -data]", &polls));
        ASSERT_TRUE(WaitForPolls(std::stoi(polls) / 2 + 3));
        EXPECT_GT(Points(window + ".g", w.element), shown);
        ASSERT_TRUE(Remote(button + " invoke; update idletasks; wm state " + window, &state));
        EXPECT_EQ(state, "normal");
    }
    ExitFromConsole();
}

// The statistics window is the program's main window: closing it ends the
// program as its exit command does.
TEST_F(Windows, WindowManagerCloseOfTheStatisticsWindowExits) {
    ASSERT_NO_FATAL_FAILURE(StartPolling());
    CloseFromWindowManager(".statistics");
    ChildProcess::Result r = End();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ovrin_->WaitForLog(Listened(REMOVE_AGENT), kLimit));
    EXPECT_EQ(ovrin_->Log(), Listened(ADD_AGENT) + Listened(REMOVE_AGENT));
}

// The history of a memory whose first evaluation has a maximum of 3, a
// minimum of 1 and an average that is not a number, and whose second
// evaluation is ordinary; 10 solutions inserted.
std::string NanMemory() {
    std::string counters = "iv:0,0,10";
    for (int i = 3; i < 33; i++) counters += ",0";
    return "14 read s,i reply 15 i:1\n"
           "31 read s reply 32 i:33 " + counters + " i:2 f:3 f:1 f:nan f:0 i:0 i:0 i:0 f:6 f:2 f:4 f:0 i:0 i:0 i:0\n";
}

// One refused value costs only its own point: every other graph of the
// evaluation still gets one point per poll, and nothing is written.
TEST_F(Windows, NanAverageCostsOnlyItsOwnPoint) {
    ASSERT_NO_FATAL_FAILURE(StartPolling(NanMemory()));
    std::vector<int> polled;  // points per graph at each look, times two
    for (int look = 0; look < 2; look++) {
        if (look > 0) {
            ASSERT_TRUE(WaitForPolls(polled.back() / 2 + 3));
        }
        std::string result;
        ASSERT_TRUE(Remote(kLengths, &result));
        std::vector<std::string> lengths = Words(result);
        ASSERT_EQ(lengths.size(), 10u);
        polled.push_back(std::stoi(lengths[5]));  // the ordinary evaluation's
        for (size_t e = 0; e < lengths.size(); e++) {
            EXPECT_EQ(lengths[e], e == 4 ? "0" : lengths[5]) << "element " << e << " of " << result;
        }
    }
    EXPECT_GE(polled[0], 4);
    EXPECT_GT(polled[1], polled[0]);
    EXPECT_EQ(ExitFromConsole().err, "creating window .statistics\n");
}

// A memory whose answer to one history request does not decode, served as
// a sample memory otherwise.
struct Undecodable {
    const char* name;
    const char* script;
    std::string err;  // everything the monitor writes, PVM's lines as "@"
};

void PrintTo(const Undecodable& c, std::ostream* os) { *os << c.name; }

// err with every "@" made the line PVM writes when task tid reads past the
// end of a message.
std::string WithPvmLines(const std::string& err, int tid) {
    char line[64];
    std::snprintf(line, sizeof line, "libpvm [t%x]: pvm_upkint(): End of buffer\n", tid);
    std::string out;
    for (char c : err) out += c == '@' ? std::string(line) : std::string(1, c);
    return out;
}

class UndecodableAnswer : public Windows, public ::testing::WithParamInterface<Undecodable> {};

// The undecodable answer is no history: nothing is shown of it and the
// monitor polls again. The windows are built from the first answer that
// decodes, and every answer that decodes is one point in every graph.
TEST_P(UndecodableAnswer, IsRefusedAndPollingGoesOn) {
    ASSERT_NO_FATAL_FAILURE(StartPolling(GetParam().script));
    std::string result;
    ASSERT_TRUE(Remote("set agent_pause 1000", &result));
    ASSERT_TRUE(Remote("llength [winfo children .statistics.f.v]", &result));
    EXPECT_EQ(result, "33");
    // A remote command runs between polls, never during one: every request
    // the memory has logged by then has been shown. The lengths are taken
    // first, then the log, until no poll came between them (the one the
    // old pause had scheduled may still come).
    int good = 0;
    std::string lengths;
    const bool matched = HoldsWithin(kLimit, [&] {
        if (!Remote(kLengths, &lengths)) return false;
        good = static_cast<int>(Count("\n" + memory_->Log(), "\n31 ")) - 1;
        const std::vector<std::string> each = Words(lengths);
        return each.size() == 10u &&
               std::all_of(each.begin(), each.end(), [&](const std::string& n) { return n == std::to_string(2 * good); });
    });
    EXPECT_TRUE(matched) << "points per graph " << lengths << " for " << good << " good answers";
    EXPECT_GE(good, 2);

    EXPECT_EQ(ExitFromConsole().err, WithPvmLines(GetParam().err, tid_));
}

const std::string kRefused = "RequestMemoryHistory returned NULL\nError during execution\n";
const std::string kBuilt = "creating window .statistics\n";
const std::string kShort = "Error (-12) in packing counter length\nError (-12) in packing counter length\n";

INSTANTIATE_TEST_SUITE_P(
    Memory, UndecodableAnswer,
    ::testing::Values(
        Undecodable{"empty_first", "31 read s reply 32\n* sample\n",
                    "@Error (-5) in packing counter length\n@Error (-5) in packing counter length\n" +
                        kRefused + kBuilt},
        Undecodable{"short_first", "31 read s reply 32 i:33 iv:1,2,3,4,5\n* sample\n",
                    kShort + kRefused + kBuilt},
        Undecodable{"short_later", "31 sample\n31 read s reply 32 i:33 iv:1,2,3,4,5\n* sample\n",
                    kBuilt + kShort + kRefused}),
    [](const ::testing::TestParamInfo<Undecodable>& info) { return info.param.name; });

}  // namespace
