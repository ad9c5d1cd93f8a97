/*
 * Checks what the monitor's windows show against a replay of the sample memory it polls. kSnapshot
 * is a Tcl script whose result is a flat list. CheckSnapshot splits that list with Words and
 * splits each graph element's data list the same way. It compares every counter value and label
 * with the last poll, and every graph point with the poll it stands for. It then expects every
 * window to be withdrawn.
 */
#include "shown_program.h"

#include <cstdlib>

#include "ovrin_def.h"

namespace {

// The label of every counter, by index.
const char* const kLabels[] = {
    "solution requested", "insert solution requested", "solution inserted", "solutions returned",
    "requested solution invalid", "evaluation requested", "evalution returned", "request to set evaluation ",
    "evaluation has been set", "invalid evaluation request", "search requested", "solutions returned",
    "invalid search request", "add agent requested", "agent added", "remove agent requested", "agent removed",
    "delete solution requested", "solution deleted", "dump memory", "send task id", "agent exited",
    "machine exited", "requested information", "returned information", "invalid info request", "pause",
    "resume", "execute", "command result", "history requested", "returned history", "failed to get history"};

// Maps a float to the double that its text with six decimals reads back as, so it equals a point
// the graph parsed from that text; 0.1f goes to "0.100000" and then 0.1.
double Shown(float value) { return std::strtod(std::to_string(static_cast<double>(value)).c_str(), nullptr); }

}  // namespace

// The list it builds holds 33 value and label pairs, then the -data of 10 graph elements (graphs 0
// and 1, five each), then 6 graph window states and last the main window's state: 83 words.
const char kSnapshot[] =
    "set s {}\n"
    "for {set i 0} {$i < 33} {incr i} {lappend s [.statistics.f.v.$i get] [.statistics.f.n.$i cget -text]}\n"
    "foreach g {0 1} {foreach {w e} {all max all min all average min min max max} {\n"
    "    lappend s [.graph${g}_$w.g element cget $e -data]}}\n"
    "foreach g {0 1} {foreach w {all min max} {lappend s [wm state .graph${g}_$w]}}\n"
    "lappend s [wm state .]\n";

int ShownProgram::CheckSnapshot(const std::string& result, Replay& replay) {
    const std::vector<std::string> s = Words(result);
    const int kCounters = 33, kElements = 10;
    EXPECT_EQ(s.size(), static_cast<size_t>(2 * kCounters + kElements + 6 + 1));
    // With any other count the indexes below would be off, so nothing more is checked.
    if (s.size() != static_cast<size_t>(2 * kCounters + kElements + 6 + 1)) return 0;
    std::vector<std::vector<double>> data;
    for (int e = 0; e < kElements; e++) {
        std::vector<double> numbers;
        for (const std::string& w : Words(s[2 * kCounters + e])) numbers.push_back(std::strtod(w.c_str(), nullptr));
        data.push_back(numbers);
    }
    // An element's -data alternates x and y, so element 0's word count halved is the number of
    // points, one a poll.
    const int polls = static_cast<int>(data[0].size() / 2);
    EXPECT_GE(polls, 2);
    // Counters and labels show the latest poll; Poll replays up to it and keeps every earlier poll
    // for the graph checks.
    MHistory& last = replay.Poll(polls);
    for (int i = 0; i < kCounters; i++) {
        EXPECT_EQ(s[2 * i], std::to_string(last.GetCounter(i))) << "counter " << i;
        EXPECT_EQ(s[2 * i + 1], kLabels[i]) << "label " << i;
    }
    for (int e = 0; e < kElements; e++) {
        // Elements 0 to 4 belong to evaluation 0 and 5 to 9 to evaluation 1, in kSnapshot's order;
        // e = 8 gives evaluation 1 and kind 3, a min.
        int evaluation = e / 5, kind = e % 5;  // max, min, average, min, max
        EXPECT_EQ(data[e].size(), static_cast<size_t>(2 * polls)) << "element " << e;
        if (data[e].size() != static_cast<size_t>(2 * polls)) continue;
        for (int k = 1; k <= polls; k++) {
            MHistory& h = replay.Poll(k);
            const float values[] = {h.GetMaxEval(evaluation), h.GetMinEval(evaluation), h.GetAvEval(evaluation)};
            // Kinds 3 and 4 repeat min and max, so they map back to indexes 1 and 0 of values.
            float v = values[kind == 3 ? 1 : kind == 4 ? 0 : kind];
            // Each point's x is the counter at index SOLUTION_INSERTED - 1 as it stood at that
            // poll.
            EXPECT_EQ(data[e][2 * k - 2], h.GetCounter(SOLUTION_INSERTED - 1)) << "element " << e << " poll " << k;
            EXPECT_EQ(data[e][2 * k - 1], Shown(v)) << "element " << e << " poll " << k;
        }
    }
    for (int w = 0; w < 6; w++) EXPECT_EQ(s[2 * kCounters + kElements + w], "withdrawn") << "graph window " << w;
    EXPECT_EQ(s.back(), "withdrawn");  // the main window
    return polls;
}
