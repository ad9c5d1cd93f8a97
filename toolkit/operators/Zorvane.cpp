#include <tcl.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "history.h"
#include "memmonitor.h"
#include "memstatistics.h"
#include "ovrin_def.h"
#include "statistics_script.h"
#include "tcl_list.h"
#include "tcl_text.h"

const char* const CODE_LABELS[CODE_LABEL_COUNT] = {
    "solution requested",
    "insert solution requested",
    "solution inserted",
    "solutions returned",
    "requested solution invalid",
    "evaluation requested",
    "evalution returned",
    "request to set evaluation ",
    "evaluation has been set",
    "invalid evaluation request",
    "search requested",
    "solutions returned",
    "invalid search request",
    "add agent requested",
    "agent added",
    "remove agent requested",
    "agent removed",
    "delete solution requested",
    "solution deleted",
    "dump memory",
    "send task id",
    "agent exited",
    "machine exited",
    "requested information",
    "returned information",
    "invalid info request",
    "pause",
    "resume",
    "execute",
    "command result",
    "history requested",
    "returned history",
    "failed to get history",
};

namespace {

int flag = 0;  // 1 once the windows have been built, for the whole process

// The x of every graph point: the count of SOLUTION_INSERTED messages.
const int INSERTED_COUNTER = SOLUTION_INSERTED - 1;

// The white-space separated words of text.
std::vector<std::string> WordsOf(const char* text) {
    std::vector<std::string> words;
    std::string word;
    for (const char* c = text; *c; ++c) {
        if (std::isspace(static_cast<unsigned char>(*c))) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += *c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Evaluates a command whose words reach the procedure literally; the
// completion code and result are not used.
void EvaluateWords(Agent& agent, const std::vector<std::string>& words) {
    agent.ExecuteCommand(TclList(words).c_str());
}

// A value as the statistics script takes it: six decimals, and a text
// starting with "Inf" for positive infinity (printf writes "inf").
std::string ValueText(float value) {
    if (std::isinf(value) && value > 0) return "Inf";
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

void BuildWindows(Agent& agent, MHistory& history) {
    agent.ExecuteCommand("wm withdraw .");
    // The names as the command line gave them, in the locale's encoding.
    std::string names = TclFromSystem(static_cast<MemMonitor&>(agent).GetEvals());
    agent.ExecuteCommand(TCL_CODE);
    flag = 1;
    EvaluateWords(agent, {"build_statistics", std::to_string(history.GetCounterLength()),
                          std::to_string(history.GetEvaluationCount()), TclList(WordsOf(names.c_str()))});
    // Counters past the table keep the script's own label.
    for (int i = 0; i < history.GetCounterLength() && i < CODE_LABEL_COUNT; i++)
        EvaluateWords(agent, {"set_name", std::to_string(i), CODE_LABELS[i]});
}

}  // namespace

int TkPrintMemStatistics(Agent& agent, MHistory& history) {
    if (!flag) BuildWindows(agent, history);
    for (int i = 0; i < history.GetCounterLength(); i++)
        EvaluateWords(agent, {"set_counter", std::to_string(i), std::to_string(history.GetCounter(i))});
    // A history from the wire may be too short to hold the x counter; its
    // points are then left out rather than read from beyond the counters.
    if (history.GetCounterLength() <= INSERTED_COUNTER) return 1;
    std::string iteration = std::to_string(history.GetCounter(INSERTED_COUNTER));
    for (int i = 0; i < history.GetEvaluationCount(); i++)
        EvaluateWords(agent, {"graph_evaluation", std::to_string(i), iteration, ValueText(history.GetMaxEval(i)),
                              ValueText(history.GetMinEval(i)), ValueText(history.GetAvEval(i))});
    return 1;
}
