// The statistics display in a real monitor agent (checked into a scripted
// memory, with Tk and BLT): the commands it evaluates on the first and on
// later calls, what the windows show, evaluation names taken literally, and
// the values it writes. The display builds its windows once per process and
// Tk has one main window per process, so each test builds one agent and
// CTest runs every test in a process of its own.
#include <gtest/gtest.h>
#include <tcl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PvmChannel.h"
#include "fake_channel.h"
#include "history.h"
#include "memory_peer_support.h"
#include "memstatistics.h"
#include "pause.h"
#include "zorvane.h"

namespace {

const float kInf = std::numeric_limits<float>::infinity();

// Every command evaluated at the top level of the agent's interpreter.
int RecordCommand(ClientData data, Tcl_Interp*, int, const char* command, Tcl_Command, int, Tcl_Obj* const*) {
    static_cast<std::vector<std::string>*>(data)->push_back(command);
    return TCL_OK;
}

void DeleteNothing(ClientData) {}

class Display : public ::testing::Test {
protected:
    // The agent "Viewer", watching a memory that accepts its check-in.
    void Build(const char* evals, const char* memory_script = "14 read s,i reply 15 i:4\n* silent\n") {
        static int built = 0;
        ASSERT_EQ(built++, 0) << "one agent per process: run a single test per process, as CTest does";
        peer_ = std::make_unique<MemoryPeer>(memory_script);
        ASSERT_GT(peer_->Tid(), 0) << peer_->Errors();
        channel_ = std::make_unique<PvmChannel>(peer_->Tid());
        evals_ = evals;
        agent_ = new Zorvane("Viewer", nullptr, nullptr, name_, tk_, nullptr, TkPrintMemStatistics, SchedulerWithPause,
                             evals_.data(), *channel_);
        Tcl_CreateObjTrace(agent_->GetInterp(), 1, 0, RecordCommand, &commands_, DeleteNothing);
    }
    // The display, called as the monitor calls it.
    void Show(MHistory& history) {
        MemMonitor& monitor = *agent_;
        EXPECT_EQ(TkPrintMemStatistics(monitor, history), 1);
    }
    std::string Eval(const std::string& command) {
        EXPECT_EQ(agent_->ExecuteCommand(command.c_str()), TCL_OK) << command << ": " << agent_->Result();
        return agent_->Result();
    }
    // The -data of an element as numbers.
    std::vector<double> Data(const std::string& graph, const char* element) {
        std::istringstream in(Eval(graph + " element cget " + element + " -data"));
        std::vector<double> data;
        for (double v; in >> v;) data.push_back(v);
        return data;
    }
    // Words of the commands recorded since the last call.
    std::vector<std::string> TakeCommands() {
        std::vector<std::string> taken;
        taken.swap(commands_);
        return taken;
    }

    char name_[7] = "Viewer";
    char tk_[3] = "Tk";
    std::string evals_;
    std::unique_ptr<MemoryPeer> peer_;
    std::unique_ptr<PvmChannel> channel_;
    Zorvane* agent_ = nullptr;  // like the program's, never deleted
    std::vector<std::string> commands_;
};

std::string FirstWord(const std::string& command) { return command.substr(0, command.find(' ')); }

// A history of `counters` counters, counter i holding 100 + i, and the
// given maximum, minimum and average for each evaluation, decoded as from
// a memory's reply.
std::unique_ptr<MHistory> History(int counters, const std::vector<std::vector<float>>& evaluations) {
    FakeChannel wire;
    wire.unread.push_back(counters);
    for (int i = 0; i < counters; i++) wire.unread.push_back(100 + i);
    wire.unread.push_back(static_cast<double>(evaluations.size()));
    for (const std::vector<float>& v : evaluations)
        wire.unread.insert(wire.unread.end(), {v[0], v[1], v[2], 0, 0, 1, 2});
    return std::make_unique<MHistory>(wire);
}

TEST_F(Display, FirstCallBuildsTheWindowsLaterCallsOnlyUpdate) {
    Build("cost area");
    auto first = History(33, {{0.75f, 0.25f, 0.5f}, {2.0f, 1.0f, 1.5f}});
    Show(*first);
    std::vector<std::string> commands = TakeCommands();
    std::vector<std::string> expected = {"wm withdraw ."};
    for (int i = 0; i < 5; i++) expected.push_back("proc");  // the script
    expected.push_back("build_statistics 33 2 {cost area}");
    for (int i = 0; i < 33; i++) expected.push_back("set_name");
    for (int i = 0; i < 33; i++) expected.push_back("set_counter " + std::to_string(i) + " " + std::to_string(100 + i));
    expected.push_back("graph_evaluation 0 102 0.750000 0.250000 0.500000");
    expected.push_back("graph_evaluation 1 102 2.000000 1.000000 1.500000");
    ASSERT_EQ(commands.size(), expected.size());
    for (size_t i = 0; i < commands.size(); i++) {
        bool whole = expected[i].find(' ') != std::string::npos;
        EXPECT_EQ(whole ? commands[i] : FirstWord(commands[i]), expected[i]) << "command " << i;
    }
    EXPECT_EQ(commands[7], "set_name 0 {solution requested}");
    EXPECT_EQ(commands[14], "set_name 7 {request to set evaluation }");
    EXPECT_EQ(Eval("wm state ."), "withdrawn");
    TakeCommands();

    Show(*first);
    commands = TakeCommands();
    ASSERT_EQ(commands.size(), 35u);
    EXPECT_EQ(commands.front(), "set_counter 0 100");
    EXPECT_EQ(commands.back(), "graph_evaluation 1 102 2.000000 1.000000 1.500000");
    EXPECT_EQ(Data(".graph0_all.g", "max"), (std::vector<double>{102, 0.75, 102, 0.75}));
}

TEST_F(Display, EveryCounterShowsItsLabelAndValue) {
    Build("");
    auto history = History(35, {});
    Show(*history);
    for (int i = 0; i < 35; i++) {
        std::string label = i < CODE_LABEL_COUNT ? CODE_LABELS[i] : "Counter " + std::to_string(i);
        EXPECT_EQ(Eval(".statistics.f.n." + std::to_string(i) + " cget -text"), label) << i;
        EXPECT_EQ(Eval(".statistics.f.v." + std::to_string(i) + " get"), std::to_string(100 + i)) << i;
    }
    EXPECT_EQ(std::string(CODE_LABELS[3]), CODE_LABELS[11]);
    EXPECT_EQ(Eval("winfo exists .statistics.f.b.g0"), "0");  // no evaluations, no graphs
}

// The names reach the window as words, free of Tcl substitution; the
// monitor keeps the text it sends to the memory.
TEST_F(Display, EvaluationNamesAreTakenLiterally) {
    const char* names = " $x\t[exit 9]  \"q {b \\n ";
    Build(names);
    const std::vector<std::string> words = {"$x", "[exit", "9]", "\"q", "{b", "\\n"};
    std::vector<std::vector<float>> values(words.size(), {1.0f, 0.0f, 0.5f});
    auto history = History(33, values);
    Show(*history);
    EXPECT_EQ(std::string(agent_->GetEvals()), names);
    for (size_t i = 0; i < words.size(); i++) {
        std::string g = std::to_string(i);
        EXPECT_EQ(Eval(".statistics.f.b.g" + g + ".l cget -text"), "Graph for " + words[i]);
        EXPECT_EQ(Eval(".graph" + g + "_min.g yaxis cget -title"), "Minimun " + words[i]);
        EXPECT_EQ(Data(".graph" + g + "_all.g", "average"), (std::vector<double>{102, 0.5}));
    }
}

// Values are written with six decimals; a positive infinity as "Inf", which
// keeps the poll's point out of every graph of that evaluation.
TEST_F(Display, ValuesAndInfinities) {
    Build("a b c d");
    auto history = History(33, {{1.23456789f, 0.0000004f, 0.5f},
                                {kInf, 0.25f, 0.5f},
                                {1.0f, 0.25f, kInf},
                                {1.0f, -kInf, 0.0f}});
    Show(*history);
    const std::vector<std::string> commands = TakeCommands();
    auto six = [](float v) { return std::strtod(std::to_string(static_cast<double>(v)).c_str(), nullptr); };
    EXPECT_EQ(Data(".graph0_all.g", "max"), (std::vector<double>{102, six(1.23456789f)}));
    EXPECT_EQ(Data(".graph0_min.g", "min"), (std::vector<double>{102, 0.0}));
    for (const char* graph : {".graph1_all.g", ".graph2_all.g"})
        for (const char* element : {"max", "min", "average"}) EXPECT_TRUE(Data(graph, element).empty()) << graph;
    EXPECT_TRUE(Data(".graph1_max.g", "max").empty());
    EXPECT_TRUE(Data(".graph2_min.g", "min").empty());
    // Only a text starting with "Inf" is held back: a negative infinity is
    // passed on (and BLT's answer to it ignored).
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), "graph_evaluation 3 102 1.000000 -inf 0.000000");
    EXPECT_EQ(Eval(".statistics.f.v.2 get"), "102");
}

// The Tk agent's command drives the agent through its TkAgent part; both
// reach the monitor's step and delay, on the Agent part checked into the
// memory. Both Agent parts carry the one name.
TEST_F(Display, TheTkAgentPartRunsTheMonitorsSteps) {
    Build("cost area", "* sample\n");
    TkAgent& driver = *agent_;
    MemMonitor& monitor = *agent_;
    EXPECT_STREQ(driver.Name(), "Viewer");
    EXPECT_STREQ(monitor.Name(), "Viewer");
    EXPECT_EQ(Eval("info commands Viewer"), "Viewer");
    Eval("set agent_pause 0.75");
    EXPECT_EQ(driver.Schedule(), 750000.0);
    EXPECT_EQ(driver.Execute(), 1);
    EXPECT_TRUE(peer_->WaitForLog("31 ", 10)) << peer_->Log();
    EXPECT_EQ(Eval(".statistics.f.v.2 get"), "10");  // the sample memory's first poll
}

// A memory whose history lacks the counter of inserted solutions gets its
// counters shown but no graph points: there is no x for them.
TEST_F(Display, AHistoryWithoutTheXCounterAddsNoPoints) {
    Build("cost");
    for (int counters : {0, 2, 3}) {
        auto history = History(counters, {{1.0f, 0.0f, 0.5f}});
        Show(*history);
    }
    EXPECT_EQ(Eval("winfo exists .statistics"), "1");
    EXPECT_EQ(Eval("winfo exists .statistics.f.v.0"), "0");  // built from the first, empty history
    EXPECT_EQ(Data(".graph0_all.g", "max"), (std::vector<double>{102, 1.0}));
}

}  // namespace
