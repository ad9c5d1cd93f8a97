// The statistics window script, driven the way the statistics display drives
// it: one interpreter with Tk and BLT, the embedded script evaluated once,
// then its procedures called with the display's argument forms.
#include <gtest/gtest.h>
#include <tcl.h>
#include <tk.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "statistics_script.h"
#include "stderr_capture.h"

// Lets the fixture initialise BLT in the same interpreter as Tcl and Tk.
extern "C" int Blt_Init(Tcl_Interp*);  // exported by libBLT, not declared in blt.h

namespace {

// A Tcl interpreter with Tk and BLT in which the script has been evaluated.
class ScriptInterp {
public:
    // A failing initialiser is recorded but does not stop construction, so later expectations can
    // show what is missing. All three run before the script is evaluated.
    ScriptInterp() : interp_(Tcl_CreateInterp()) {
        for (auto init : {Tcl_Init, Tk_Init, Blt_Init}) {
            if (init(interp_) != TCL_OK) ADD_FAILURE() << Tcl_GetStringResult(interp_);
        }
        // The interpreter layer makes BLT's graph a global command.
        Eval("namespace import blt::graph");
        // The procedure list is taken before the script runs, so the definitions test can subtract
        // procedures that do not come from the script.
        procs_before_ = Eval("info procs");
        // The script's completion code is kept, not asserted, so each test can check it with
        // ASSERT and stop early.
        code_ = Tcl_Eval(interp_, TCL_CODE);
    }
    ~ScriptInterp() { Tcl_DeleteInterp(interp_); }
    // Copying is disabled because each object owns its interpreter and deletes it in the
    // destructor.
    ScriptInterp(const ScriptInterp&) = delete;
    ScriptInterp& operator=(const ScriptInterp&) = delete;

    int ScriptCode() const { return code_; }
    const std::string& ProcsBefore() const { return procs_before_; }

    // Evaluates a command that must succeed and returns its result.
    std::string Eval(const std::string& command) {
        // A failing command records a test failure but still returns the result Tcl left, so the
        // caller's next expectation shows it.
        int code = Tcl_Eval(interp_, command.c_str());
        std::string result = Tcl_GetStringResult(interp_);
        EXPECT_EQ(code, TCL_OK) << command << ": " << result;
        return result;
    }
    // Evaluates a command and returns its completion code and what it wrote
    // to the standard error stream.
    std::pair<int, std::string> EvalCapturing(const std::string& command) {
        // Unlike Eval, this returns a failing code for the caller to check instead of recording
        // it, for commands that are expected to fail.
        StderrCapture capture;
        int code = Tcl_Eval(interp_, command.c_str());
        return {code, capture.Take()};
    }
    // The result of the last evaluation.
    std::string Result() const { return Tcl_GetStringResult(interp_); }
    std::string Option(const std::string& widget, const std::string& option) {
        return Eval(widget + " cget " + option);
    }
    // The -data of a graph element as numbers.
    std::vector<double> Data(const std::string& graph, const std::string& element) {
        std::istringstream words(Eval(graph + " element cget " + element + " -data"));
        std::vector<double> values;
        // Each word goes through strtod, so words such as -Inf or nan become numbers instead of
        // stopping the stream as >> into a double would.
        for (std::string w; words >> w;) values.push_back(std::strtod(w.c_str(), nullptr));
        return values;
    }

private:
    Tcl_Interp* interp_;
    std::string procs_before_;
    // Stays TCL_ERROR unless the constructor's evaluation of the script succeeds.
    int code_ = TCL_ERROR;
};

// Splits on whitespace only, which is enough for the procedure and window names these lists hold.
std::vector<std::string> Words(const std::string& list) {
    std::istringstream in(list);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Path of an evaluation's graph toplevel: Graph(0, "min") is .graph0_min, and the graph widget
// itself is that path plus .g.
std::string Graph(int i, const std::string& kind) { return ".graph" + std::to_string(i) + "_" + kind; }

// Every test gets a fresh interpreter with the script already evaluated.
class StatisticsScript : public ::testing::Test {
protected:
    ScriptInterp tcl;
};

TEST(StatisticsScriptText, EmbeddedTextIsTheScriptFile) {
    // The file is read in binary so that line endings are compared byte for byte with the embedded
    // TCL_CODE.
    std::ifstream in(STATISTICS_TCL, std::ios::binary);
    ASSERT_TRUE(in) << STATISTICS_TCL;
    std::ostringstream file;
    file << in.rdbuf();
    EXPECT_EQ(std::string(TCL_CODE), file.str());
}

TEST_F(StatisticsScript, DefinesTheFiveProceduresAndNoWindow) {
    ASSERT_EQ(tcl.ScriptCode(), TCL_OK);
    std::set<std::string> added;
    for (const std::string& p : Words(tcl.Eval("info procs"))) added.insert(p);
    // Removing the procedures that existed before the script leaves only those the script defined.
    for (const std::string& p : Words(tcl.ProcsBefore())) added.erase(p);
    EXPECT_EQ(added, (std::set<std::string>{"buildGraph", "build_statistics", "graph_evaluation", "set_counter",
                                            "set_name"}));
    // Evaluating the script alone creates no window; build_statistics does that.
    EXPECT_EQ(tcl.Eval("winfo children ."), "");
}

TEST_F(StatisticsScript, BuildsOneLabelAndEntryPerCounter) {
    auto [code, err] = tcl.EvalCapturing("build_statistics 3 0 {}");
    ASSERT_EQ(code, TCL_OK);
    // build_statistics reports on standard error whether it created the window; the once-only test
    // relies on the other message.
    EXPECT_EQ(err, "creating window .statistics\n");

    EXPECT_EQ(tcl.Eval("winfo class .statistics"), "Toplevel");
    EXPECT_EQ(tcl.Eval("pack slaves .statistics"), ".statistics.f");
    EXPECT_EQ(tcl.Eval("pack slaves .statistics.f"), ".statistics.f.n .statistics.f.v .statistics.f.b");
    EXPECT_EQ(tcl.Eval("pack slaves .statistics.f.n"), ".statistics.f.n.0 .statistics.f.n.1 .statistics.f.n.2");
    EXPECT_EQ(tcl.Eval("pack slaves .statistics.f.v"), ".statistics.f.v.0 .statistics.f.v.1 .statistics.f.v.2");
    // With zero evaluations, the button column stays empty.
    EXPECT_EQ(tcl.Eval("winfo children .statistics.f.b"), "");
    for (const char* column : {".statistics.f.n", ".statistics.f.v", ".statistics.f.b"}) {
        EXPECT_EQ(tcl.Eval(std::string("dict get [pack info ") + column + "] -side"), "left") << column;
    }
    for (int i = 0; i < 3; ++i) {
        std::string label = ".statistics.f.n." + std::to_string(i);
        std::string entry = ".statistics.f.v." + std::to_string(i);
        EXPECT_EQ(tcl.Option(label, "-text"), "Counter " + std::to_string(i));
        EXPECT_EQ(tcl.Eval("winfo class " + entry), "Entry");
        EXPECT_EQ(tcl.Option(entry, "-relief"), "sunken");
        EXPECT_EQ(tcl.Option(entry, "-width"), "6");
        for (const std::string& w : {label, entry}) {
            // Each label and entry is packed top, filling and expanding, so row i of the name
            // column lines up with row i of the value column.
            EXPECT_EQ(tcl.Eval("lmap o {-side -fill -expand} {dict get [pack info " + w + "] $o}"), "top both 1")
                << w;
        }
    }
}

TEST_F(StatisticsScript, BuildsOneButtonGroupPerEvaluation) {
    // The arguments are the counter count, the evaluation count and the list of names.
    ASSERT_EQ(tcl.EvalCapturing("build_statistics 1 2 {alpha beta}").first, TCL_OK);
    EXPECT_EQ(tcl.Eval("pack slaves .statistics.f.b"), ".statistics.f.b.g0 .statistics.f.b.g1");
    const std::vector<std::string> names = {"alpha", "beta"};
    for (int i = 0; i < 2; ++i) {
        std::string g = ".statistics.f.b.g" + std::to_string(i);
        EXPECT_EQ(tcl.Option(g, "-relief"), "groove");
        EXPECT_EQ(tcl.Option(g, "-borderwidth"), "2");
        EXPECT_EQ(tcl.Eval("lmap o {-side -padx -pady} {dict get [pack info " + g + "] $o}"), "top 4 4");
        EXPECT_EQ(tcl.Option(g + ".l", "-text"), "Graph for " + names[i]);
        EXPECT_EQ(tcl.Option(g + ".l", "-relief"), "groove");
        // All, Maximum, Minimum from the top.
        EXPECT_EQ(tcl.Eval("pack slaves " + g), g + ".l " + g + ".a " + g + ".max " + g + ".min");
        // The buttons in table order. Each button's command opens the matching graph window
        // through buildGraph.
        const struct {
            const char* button;
            const char* text;
            const char* kind;
        } buttons[] = {{".a", "All", "all"}, {".min", "Minimum", "min"}, {".max", "Maximum", "max"}};
        for (const auto& b : buttons) {
            std::string button = g + b.button;
            EXPECT_EQ(tcl.Option(button, "-text"), b.text);
            EXPECT_EQ(tcl.Option(button, "-command"), "buildGraph " + Graph(i, b.kind));
            EXPECT_EQ(tcl.Eval("lmap o {-side -padx -pady} {dict get [pack info " + button + "] $o}"), "top 4 4");
        }
    }
}

TEST_F(StatisticsScript, BuildsThreeWithdrawnGraphWindowsPerEvaluation) {
    ASSERT_EQ(tcl.EvalCapturing("build_statistics 1 1 {cost}").first, TCL_OK);
    // Expected settings for each graph window of evaluation 0, named cost. The all window plots
    // three elements; the min and max windows plot one each.
    const struct {
        const char* kind;
        const char* title;
        const char* ytitle;
        std::vector<std::pair<std::string, std::string>> elements;  // creation order
    } graphs[] = {
        {"all", "cost", "cost", {{"max", "blue"}, {"min", "green"}, {"average", "yellow"}}},
        {"min", "Minimum cost", "Minimun cost", {{"min", "green"}}},
        {"max", "Maximum cost", "Maximum cost", {{"max", "blue"}}},
    };
    for (const auto& expected : graphs) {
        SCOPED_TRACE(expected.kind);
        std::string w = Graph(0, expected.kind);
        std::string g = w + ".g";
        // Graph windows start withdrawn and are shown only through the buttons or buildGraph.
        EXPECT_EQ(tcl.Eval("wm state " + w), "withdrawn");
        EXPECT_EQ(tcl.Eval("wm minsize " + w), "250 250");
        EXPECT_EQ(tcl.Option(w + ".close", "-text"), "Close");
        // Close only withdraws the window, so the window and its points survive.
        EXPECT_EQ(tcl.Option(w + ".close", "-command"), "wm withdraw " + w);
        EXPECT_EQ(tcl.Eval("lmap o {-side -padx -pady} {dict get [pack info " + w + ".close] $o}"), "bottom 2 2");
        EXPECT_EQ(tcl.Eval("lmap o {-side -expand -fill} {dict get [pack info " + g + "] $o}"), "top 1 both");

        EXPECT_EQ(tcl.Eval("winfo class " + g), "Graph");
        EXPECT_EQ(tcl.Option(g, "-title"), expected.title);
        EXPECT_EQ(tcl.Option(g, "-relief"), "groove");
        EXPECT_EQ(tcl.Option(g, "-width"), "250");
        EXPECT_EQ(tcl.Option(g, "-height"), "250");
        EXPECT_EQ(tcl.Eval(g + " xaxis cget -title"), "Solution Created");
        EXPECT_EQ(tcl.Eval(g + " yaxis cget -title"), expected.ytitle);

        std::string order, active;
        for (const auto& [element, colour] : expected.elements) {
            order += (order.empty() ? "" : " ") + element;
            EXPECT_EQ(tcl.Eval(g + " element cget " + element + " -symbol"), "diamond");
            EXPECT_EQ(tcl.Eval(g + " element cget " + element + " -color"), colour);
            // The active pen matches the element's colour and symbol, so activating an element
            // does not change how it looks.
            std::string pen = tcl.Eval(g + " element cget " + element + " -activepen");
            EXPECT_EQ(tcl.Eval(g + " pen cget " + pen + " -color"), colour) << element;
            EXPECT_EQ(tcl.Eval(g + " pen cget " + pen + " -symbol"), "diamond") << element;
            EXPECT_TRUE(tcl.Data(g, element).empty());
        }
        // BLT puts each new element at the front of the display list.
        EXPECT_EQ(tcl.Eval("lreverse [" + g + " element show]"), order);
        // Every element is active; both lists are sorted so that only membership is compared.
        EXPECT_EQ(tcl.Eval("lsort [" + g + " element activate]"), tcl.Eval("lsort {" + order + "}"));
    }
}

// Each row builds its own interpreter because build_statistics builds the windows only once per
// interpreter.
TEST(StatisticsScriptNames, EvaluationNamesAreReadAsATclList) {
    const struct {
        const char* names_word;  // the ev_names argument as it appears in the command
        int evaluations;
        std::vector<std::string> names;
    } cases[] = {
        {"{alpha beta}", 2, {"alpha", "beta"}},
        {"{{mean cost} area}", 2, {"mean cost", "area"}},
        {"\"a \\\"q\\\"\"", 2, {"a", "q"}},   // a quoted word: the list a "q"
        {"{only}", 3, {"only", "", ""}},      // fewer names than evaluations
        {"{}", 1, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names_word);
        ScriptInterp tcl;
        // The names word is spliced in unquoted, so Tcl first parses it as one command word and
        // the script then reads that word as a list.
        std::string command = "build_statistics 0 " + std::to_string(c.evaluations) + " " + c.names_word;
        ASSERT_EQ(tcl.EvalCapturing(command).first, TCL_OK);
        // Missing names give empty text. With {only} and three evaluations, groups 1 and 2 read
        // "Graph for " and their all graphs have an empty title.
        for (int i = 0; i < c.evaluations; ++i) {
            const std::string& name = c.names[i];
            EXPECT_EQ(tcl.Option(".statistics.f.b.g" + std::to_string(i) + ".l", "-text"), "Graph for " + name);
            EXPECT_EQ(tcl.Option(Graph(i, "all") + ".g", "-title"), name);
            EXPECT_EQ(tcl.Eval(Graph(i, "all") + ".g yaxis cget -title"), name);
            EXPECT_EQ(tcl.Eval(Graph(i, "min") + ".g yaxis cget -title"), "Minimun " + name);
            EXPECT_EQ(tcl.Option(Graph(i, "max") + ".g", "-title"), "Maximum " + name);
        }
    }
}

TEST_F(StatisticsScript, BuildsTheWindowsOnlyOnce) {
    ASSERT_EQ(tcl.EvalCapturing("build_statistics 2 1 {a}").first, TCL_OK);
    // The second call asks for more counters and evaluations, but the existing windows stay as
    // first built: two counters and no second graph.
    auto [code, err] = tcl.EvalCapturing("build_statistics 5 2 {a b}");
    EXPECT_EQ(code, TCL_OK);
    EXPECT_EQ(err, "window .statistics exists\n");
    EXPECT_EQ(tcl.Eval("winfo children .statistics.f.n"), ".statistics.f.n.0 .statistics.f.n.1");
    EXPECT_EQ(tcl.Eval("winfo exists " + Graph(1, "all")), "0");
}

TEST_F(StatisticsScript, SetNameRelabelsACounterAndFailsQuietlyWithoutOne) {
    ASSERT_EQ(tcl.EvalCapturing("build_statistics 3 0 {}").first, TCL_OK);
    // The label keeps its trailing space; the quotes only group the words.
    tcl.Eval("set_name 1 \"request to set evaluation \"");
    EXPECT_EQ(tcl.Option(".statistics.f.n.1", "-text"), "request to set evaluation ");
    EXPECT_EQ(tcl.Option(".statistics.f.n.0", "-text"), "Counter 0");

    // Counter 3 is outside 0..2, so set_name fails with a Tcl error and writes nothing to standard
    // error, unlike set_counter below.
    auto [code, err] = tcl.EvalCapturing("set_name 3 \"agent added\"");
    EXPECT_EQ(code, TCL_ERROR);
    EXPECT_EQ(err, "");
}

TEST_F(StatisticsScript, SetCounterReplacesTheEntryTextOrReportsTheMissingEntry) {
    ASSERT_EQ(tcl.EvalCapturing("build_statistics 2 0 {}").first, TCL_OK);
    // Two sets in a row check that the entry's text is replaced, not appended to.
    tcl.Eval("set_counter 1 12345");
    tcl.Eval("set_counter 1 7");
    EXPECT_EQ(tcl.Eval(".statistics.f.v.1 get"), "7");
    // An entry stays empty until its counter is set.
    EXPECT_EQ(tcl.Eval(".statistics.f.v.0 get"), "");

    // Both the first index past the end and one far beyond it give TCL_OK, with the message on
    // standard error instead of an error.
    for (int id : {2, 40}) {
        auto [code, err] = tcl.EvalCapturing("set_counter " + std::to_string(id) + " 1");
        EXPECT_EQ(code, TCL_OK);
        EXPECT_EQ(err, "error: widget .statistics.f.v." + std::to_string(id) + " does not exist\n");
    }
}

std::string Entry(int id) { return ".statistics.f.v." + std::to_string(id); }

// Sets a counter and lays the window out: Tk works out sizes and what part
// of its text an entry shows at idle time.
void SetCounter(ScriptInterp& tcl, int id, const std::string& value) {
    // The value is spliced in as a single word; the tests pass plain integers.
    tcl.Eval("set_counter " + std::to_string(id) + " " + value + "; update idletasks");
}

// The size the statistics window asks for, "width height", once laid out.
std::string RequestedSize(ScriptInterp& tcl) {
    // Idle tasks run first, so the requested size reflects the last set_counter.
    return tcl.Eval("update idletasks; list [winfo reqwidth .statistics] [winfo reqheight .statistics]");
}

// An entry shows the start of its text; its view is "0.0 1.0" when it shows
// all of it.
void ExpectShownWhole(ScriptInterp& tcl, int id, const std::string& value) {
    EXPECT_EQ(tcl.Eval(Entry(id) + " get"), value);
    // xview gives the start and end fractions of the visible text; any other pair means the value
    // is cut or scrolled.
    EXPECT_EQ(tcl.Eval(Entry(id) + " xview"), "0.0 1.0") << Entry(id) << " shows " << value << " cut";
}

TEST(StatisticsScriptCounters, ACounterOfSevenCharactersOrMoreIsShownWhole) {
    // Every value gets a fresh interpreter, so a widening left by one value cannot hide a cut in
    // the next. The values run from seven characters to the eleven of -2147483648.
    for (const char* value : {"1234567", "98765432", "123456789", "2147483647", "-2147483648"}) {
        SCOPED_TRACE(value);
        ScriptInterp tcl;
        ASSERT_EQ(tcl.EvalCapturing("build_statistics 2 0 {}").first, TCL_OK);
        // Counter 1 gets a short value first, to check that widening counter 0 leaves its
        // neighbour shown whole.
        SetCounter(tcl, 1, "5");
        SetCounter(tcl, 0, value);
        ExpectShownWhole(tcl, 0, value);
        ExpectShownWhole(tcl, 1, "5");
    }
}

TEST_F(StatisticsScript, CountersOfSixCharactersOrFewerLeaveTheWindowAsBuilt) {
    const std::vector<std::string> values = {"0", "999999", "-99999", "123"};
    ASSERT_EQ(tcl.EvalCapturing("build_statistics " + std::to_string(values.size()) + " 1 {a}").first, TCL_OK);
    // The size taken right after building, before any counter is set, is the baseline that values
    // of up to six characters must not change.
    const std::string built = RequestedSize(tcl);
    for (int i = 0; i < int(values.size()); ++i) SetCounter(tcl, i, values[i]);
    for (int i = 0; i < int(values.size()); ++i) {
        SCOPED_TRACE(values[i]);
        ExpectShownWhole(tcl, i, values[i]);
        EXPECT_EQ(tcl.Option(Entry(i), "-width"), "6");
    }
    EXPECT_EQ(RequestedSize(tcl), built);
}

// The entry follows its value: wider while it is longer than 6 characters,
// back to the window as built once every counter is 6 or fewer again.
TEST_F(StatisticsScript, ACounterGrowsPastSixCharactersAndFallsBack) {
    ASSERT_EQ(tcl.EvalCapturing("build_statistics 2 1 {a}").first, TCL_OK);
    // Baseline size before any value is set, split into its width and height words.
    const std::vector<std::string> built = Words(RequestedSize(tcl));  // width height
    SetCounter(tcl, 1, "42");
    // The values alternate between longer than six characters and six or fewer, so the steps check
    // both growing and shrinking, ending on 0.
    for (const std::string value : {"999999", "1234567", "-2147483648", "98765432", "-99999", "2147483647", "0"}) {
        SCOPED_TRACE(value);
        SetCounter(tcl, 0, value);
        ExpectShownWhole(tcl, 0, value);
        ExpectShownWhole(tcl, 1, "42");
        EXPECT_EQ(tcl.Option(Entry(1), "-width"), "6");
        const std::vector<std::string> size = Words(RequestedSize(tcl));
        // A value longer than six characters makes only the requested width grow while the height
        // stays as built; at six or fewer, the exact built size must return.
        if (value.size() > 6) {
            EXPECT_GT(std::stoi(size.at(0)), std::stoi(built.at(0)));
            EXPECT_EQ(size.at(1), built.at(1));
        } else {
            EXPECT_EQ(tcl.Option(Entry(0), "-width"), "6");
            EXPECT_EQ(size, built);
        }
    }
}

// One poll for an evaluation: the x value and the three y values.
struct Point {
    int iteration;
    double max, min, average;
};

std::string GraphEvaluation(int id, const Point& p) {
    char command[201];
    std::snprintf(command, sizeof command, "graph_evaluation %d %d %f %f %f", id, p.iteration, p.max, p.min,
                  p.average);
    return command;
}

TEST_F(StatisticsScript, GraphEvaluationAppendsOnePairPerCallToEveryGraph) {
    ASSERT_EQ(tcl.EvalCapturing("build_statistics 3 2 {a b}").first, TCL_OK);
    // The third point goes back in x: points are kept as they come.
    const std::vector<Point> points = {{0, 10.5, 1.25, 5}, {4, 12, -2, 6.5}, {2, 9, 0.5, 7}};
    std::vector<double> max, min, average;
    for (const Point& p : points) {
        tcl.Eval(GraphEvaluation(0, p));
        // The expected lists grow by one (x, y) pair per call, in call order, matching BLT's flat
        // x y x y -data.
        max.insert(max.end(), {double(p.iteration), p.max});
        min.insert(min.end(), {double(p.iteration), p.min});
        average.insert(average.end(), {double(p.iteration), p.average});
        EXPECT_EQ(tcl.Data(".graph0_all.g", "max"), max);
        EXPECT_EQ(tcl.Data(".graph0_all.g", "min"), min);
        EXPECT_EQ(tcl.Data(".graph0_all.g", "average"), average);
        EXPECT_EQ(tcl.Data(".graph0_min.g", "min"), min);
        EXPECT_EQ(tcl.Data(".graph0_max.g", "max"), max);
    }
    // Points for evaluation 0 leave evaluation 1's graphs empty.
    EXPECT_TRUE(tcl.Data(".graph1_all.g", "max").empty());
    // Only evaluations 0 and 1 were built, so a call for evaluation 2 fails.
    EXPECT_EQ(tcl.EvalCapturing(GraphEvaluation(2, points[0])).first, TCL_ERROR);
}

TEST_F(StatisticsScript, GraphEvaluationWritesTheFiveElementsInOrder) {
    ASSERT_EQ(tcl.EvalCapturing("build_statistics 0 1 {a}").first, TCL_OK);
    // An execution trace on each graph command records every element configure as graph, element
    // and the word after -data, so the order of the writes can be seen.
    tcl.Eval(
        "set ::writes {}\n"
        "proc record {command op} {\n"
        "  if {[lrange $command 1 2] eq {element configure}} {\n"
        "    lappend ::writes [list [lindex $command 0] [lindex $command 3] [lindex $command 5]]\n"
        "  }\n"
        "}\n"
        "foreach g {.graph0_all.g .graph0_min.g .graph0_max.g} {trace add execution $g enter record}");
    tcl.Eval(GraphEvaluation(0, {3, 30, 10, 20}));
    // The all graph is written min, max, average, then the min graph, then the max graph; the
    // values keep the six decimals they arrived with.
    EXPECT_EQ(tcl.Eval("join $::writes \\n"),
              ".graph0_all.g min {3 10.000000}\n"
              ".graph0_all.g max {3 30.000000}\n"
              ".graph0_all.g average {3 20.000000}\n"
              ".graph0_min.g min {3 10.000000}\n"
              ".graph0_max.g max {3 30.000000}");
}

TEST_F(StatisticsScript, GraphEvaluationSkipsAPollWithAValueBeginningWithInf) {
    ASSERT_EQ(tcl.EvalCapturing("build_statistics 0 2 {a b}").first, TCL_OK);
    const struct {
        const char* max;
        const char* min;
        const char* average;
        bool added;
    } cases[] = {
        {"Inf", "1.0", "2.0", false},      {"3.0", "Inf", "2.0", false}, {"3.0", "1.0", "Inf", false},
        {"Infinity", "1.0", "2.0", false}, {"3.0", "-Inf", "2.0", true}, {"inf", "1.0", "2.0", true},
        {"3.0", "1.0", "2.0", true},
    };
    // A poll is dropped when any of its values begins with the exact text Inf, which includes
    // Infinity; -Inf and lowercase inf are appended.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.max) + " " + c.min + " " + c.average);
        auto before = tcl.Data(".graph0_all.g", "max").size();
        tcl.Eval(std::string("graph_evaluation 0 1 ") + c.max + " " + c.min + " " + c.average);
        // Evaluation 1 gets a plain point on every row, which checks that a skipped poll affects
        // only its own evaluation.
        tcl.Eval("graph_evaluation 1 1 3.0 1.0 2.0");
        // An added point is one x, y pair, so each of the five lists grows by two numbers.
        size_t grown = c.added ? 2 : 0;
        for (const auto& [graph, element] : std::vector<std::pair<std::string, std::string>>{
                 {".graph0_all.g", "max"}, {".graph0_all.g", "min"}, {".graph0_all.g", "average"},
                 {".graph0_min.g", "min"}, {".graph0_max.g", "max"}}) {
            EXPECT_EQ(tcl.Data(graph, element).size(), before + grown) << graph << " " << element;
        }
    }
    // The other evaluation got its point every time.
    EXPECT_EQ(tcl.Data(".graph1_all.g", "max").size(), 2 * std::size(cases));
    // The min list ends with the last three rows' pairs, 1 -Inf 1 1.0 1 1.0, so end-4 is the -Inf
    // kept as passed.
    EXPECT_EQ(tcl.Eval("lindex [.graph0_all.g element cget min -data] end-4"), "-Inf");
}

TEST_F(StatisticsScript, GraphButtonsShowTheirWindowAndCloseWithdrawsIt) {
    ASSERT_EQ(tcl.EvalCapturing("build_statistics 0 1 {a}").first, TCL_OK);
    // A trace on wm records iconify, deiconify and withdraw, so the show sequence can be checked,
    // not just the final state.
    tcl.Eval(
        "set ::wm {}\n"
        "proc record {command op} {\n"
        "  if {[lindex $command 1] in {iconify deiconify withdraw}} {lappend ::wm [lrange $command 1 2]}\n"
        "}\n"
        "trace add execution wm enter record");
    // States of the all, min and max windows, in that order.
    auto states = [&] {
        return tcl.Eval("lmap k {all min max} {wm state .graph0_$k}");
    };
    const std::string group = ".statistics.f.b.g0";

    // update lets the window be mapped before winfo ismapped is read.
    tcl.Eval(group + ".a invoke; update");
    EXPECT_EQ(states(), "normal withdrawn withdrawn");
    EXPECT_EQ(tcl.Eval("winfo ismapped .graph0_all"), "1");
    EXPECT_EQ(tcl.Eval("set ::wm"), "{deiconify .graph0_all}");

    // Pressed again while shown: iconified and shown again.
    tcl.Eval("set ::wm {}; " + group + ".a invoke; update");
    EXPECT_EQ(tcl.Eval("set ::wm"), "{iconify .graph0_all} {deiconify .graph0_all}");
    EXPECT_EQ(states(), "normal withdrawn withdrawn");

    // Close withdraws the all window; the max button then shows only its own window.
    tcl.Eval(".graph0_all.close invoke; " + group + ".max invoke; update");
    EXPECT_EQ(states(), "withdrawn withdrawn normal");

    // A hidden window keeps collecting points.
    tcl.Eval(GraphEvaluation(0, {1, 3, 1, 2}));
    EXPECT_EQ(tcl.Data(".graph0_all.g", "average"), (std::vector<double>{1, 2}));
    // Without update, wm state already reports normal, so all three windows end up shown.
    tcl.Eval(group + ".min invoke; " + group + ".a invoke");
    EXPECT_EQ(states(), "normal normal normal");
}

// What a window manager's close runs, as Tk runs it: at global level.
TEST_F(StatisticsScript, WindowManagerCloseWithdrawsAGraphAndExitsOnTheStatisticsWindow) {
    ASSERT_EQ(tcl.EvalCapturing("build_statistics 0 1 {a}").first, TCL_OK);
    for (const char* kind : {"all", "min", "max"}) {
        SCOPED_TRACE(kind);
        const std::string w = Graph(0, kind);
        // Calls buildGraph directly, as the buttons' commands do.
        tcl.Eval("buildGraph " + w + "; update");
        ASSERT_EQ(tcl.Eval("wm state " + w), "normal");
        tcl.Eval("uplevel #0 [wm protocol " + w + " WM_DELETE_WINDOW]; update");
        EXPECT_EQ(tcl.Eval("wm state " + w), "withdrawn");
        // A point sent after the delete protocol withdrew the window still reaches its graph.
        tcl.Eval(GraphEvaluation(0, {1, 3, 1, 2}));
        EXPECT_FALSE(tcl.Data(w + ".g", kind == std::string("all") ? "average" : kind).empty());
    }
    // The program's exit takes the place of Tcl's in the running monitor.
    tcl.Eval("rename exit tcl_exit; proc exit args {lappend ::exits $args}");
    // The statistics window's delete protocol calls exit; the window survives only because exit
    // was replaced.
    tcl.Eval("uplevel #0 [wm protocol .statistics WM_DELETE_WINDOW]");
    EXPECT_EQ(tcl.Eval("set ::exits"), "{}");  // one call, no code: status 0
    EXPECT_EQ(tcl.Eval("winfo exists .statistics"), "1");
}

// A value the graph refuses or a graph that is gone costs only its own
// point: the other appends of the call still happen, silently, and the call
// fails with the first append's error.
TEST(StatisticsScriptAppends, EachAppendStandsAlone) {
    // The five element lists in the order graph_evaluation writes them; each row's grown flags
    // follow this order.
    const std::vector<std::pair<std::string, std::string>> elements = {
        {".graph0_all.g", "min"}, {".graph0_all.g", "max"}, {".graph0_all.g", "average"},
        {".graph0_min.g", "min"}, {".graph0_max.g", "max"}};
    const struct {
        const char* label;
        const char* before;  // evaluated after the windows are built
        const char* values;  // max min average
        std::vector<bool> grown;  // per element above
        std::string error;        // the call's error, "" when none
    } cases[] = {
        {"average nan", "", "3.0 1.0 nan", {true, true, false, true, true}, "domain error: argument not in valid range"},
        {"min nan", "", "3.0 nan 2.0", {false, true, true, false, true}, "domain error: argument not in valid range"},
        {"max -nan", "", "-nan 1.0 2.0", {true, false, true, true, false},
         "can't use non-numeric floating-point value as operand of \"-\""},
        {"minimum graph destroyed", "destroy .graph0_min", "3.0 1.0 2.0", {true, true, true, false, true},
         "invalid command name \".graph0_min.g\""},
        {"all-values window destroyed", "destroy .graph0_all", "3.0 1.0 2.0", {false, false, false, true, true},
         "invalid command name \".graph0_all.g\""},
        {"nothing refused", "", "3.0 1.0 2.0", {true, true, true, true, true}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh interpreter for each row, since rows destroy windows and the windows are built
        // only once per interpreter.
        ScriptInterp tcl;
        ASSERT_EQ(tcl.EvalCapturing("build_statistics 0 1 {a}").first, TCL_OK);
        // An empty before evaluates to nothing and succeeds.
        tcl.Eval(c.before);
        for (int poll = 1; poll <= 3; ++poll) {
            // Three polls, so an element that takes every point ends with three pairs, six
            // numbers.
            auto [code, err] = tcl.EvalCapturing("graph_evaluation 0 " + std::to_string(poll) + " " + c.values);
            EXPECT_EQ(code, c.error.empty() ? TCL_OK : TCL_ERROR);
            EXPECT_EQ(tcl.Result(), c.error);
            // Refused appends are silent: nothing reaches standard error.
            EXPECT_EQ(err, "");
        }
        for (size_t e = 0; e < elements.size(); ++e) {
            const auto& [graph, element] = elements[e];
            // Elements of a destroyed window can't be queried, so the row must expect them not to
            // grow.
            if (tcl.Eval("winfo exists " + graph) == "0") {
                EXPECT_FALSE(c.grown[e]) << graph;
                continue;
            }
            EXPECT_EQ(tcl.Data(graph, element).size(), c.grown[e] ? 6u : 0u) << graph << " " << element;
        }
    }
}

}  // namespace
