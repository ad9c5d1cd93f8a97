/*
 * Builds the process's one monitor agent on first use, on top of the shared peer session, and
 * drives it through the Tcl/Tk event loop. The agent's display function is CountedDisplay, which
 * records the Agent it is called with and counts the histories it shows; RunPolls and Polls read
 * that count, and MonitorAgent returns the recorded Agent. Get runs one poll before returning, so
 * MonitorAgent is meant for use only after Get has succeeded. SetGraphPoints works on the pairs
 * the set-up script leaves in ::bench_elements.
 */
#include "monitor_session.h"

#include <tcl.h>

#include <cstdlib>
#include <string>

#include "history.h"
#include "memstatistics.h"
#include "pause.h"
#include "peer_session.h"
#include "zorvane.h"

namespace {

long shown_polls = 0;
// Stays null until the first poll calls CountedDisplay.
Agent* display_agent = nullptr;

// The program's display function, counting the histories it has shown.
int CountedDisplay(Agent& agent, MHistory& history) {
    display_agent = &agent;
    int shown = TkPrintMemStatistics(agent, history);
    // A history the display refuses is not counted, so RunPolls waits for histories actually
    // shown.
    if (shown) shown_polls++;
    return shown;
}

// Every graph element of the statistics window for two evaluations, as
// "graph element" pairs.
const char GRAPH_ELEMENTS[] =
    "foreach id {0 1} {foreach {w e} {all max all min all average min min max max} {"
    "lappend ::bench_elements .graph${id}_$w.g $e}}";

}  // namespace

MonitorSession* MonitorSession::Get(std::string& error) {
    static MonitorSession* session = nullptr;
    static std::string failure;
    // A stored failure stops any retry: each later call returns the same reason.
    if (!session && failure.empty()) {
        PeerSession* peer = PeerSession::Get(failure);
        // When the peer session failed, failure already holds its reason and the DISPLAY check is
        // skipped.
        if (peer && !std::getenv("DISPLAY")) failure = "no DISPLAY: the monitor needs a display (bench/run.sh starts Xvfb)";
        if (failure.empty()) {
            static char name[] = "Zorvane";
            static char tk_class[] = "Tk";
            // A writable copy of EVALUATION_NAMES, static so that it outlives this call, like name
            // and tk_class.
            static char evals[sizeof EVALUATION_NAMES];
            std::copy(EVALUATION_NAMES, EVALUATION_NAMES + sizeof EVALUATION_NAMES, evals);
            // No prompt: the benchmark has no console.
            Zorvane* agent = new Zorvane(name, nullptr, nullptr, name, tk_class, nullptr, CountedDisplay,
                                         SchedulerWithPause, evals, peer->Memory());
            session = new MonitorSession;
            session->agent_ = agent;
            if (!session->Eval("set agent_pause 0") || !session->Eval(GRAPH_ELEMENTS))
                failure = "the monitor's interpreter refused the set-up";
            else
                session->RunPolls(1);  // builds the windows
        }
    }
    error = failure;
    return failure.empty() ? session : nullptr;
}

void MonitorSession::RunPolls(long n) {
    // The target counts from the current total, so each call adds n polls, blocking in
    // Tcl_DoOneEvent(0) until they are shown.
    long target = shown_polls + n;
    while (shown_polls < target) Tcl_DoOneEvent(0);
}

long MonitorSession::Polls() const { return shown_polls; }

void MonitorSession::SetGraphPoints(int points) {
    // Points as a poll adds them: x the inserted count, y a value.
    Tcl_Obj* data = Tcl_NewListObj(0, nullptr);
    // For points 2 the list is {10 0.75 20 0.625}: i 1 gives 0.5 + 0.25, i 2 gives 0.5 + 0.125.
    for (int i = 1; i <= points; i++) {
        Tcl_ListObjAppendElement(nullptr, data, Tcl_NewIntObj(10 * i));
        Tcl_ListObjAppendElement(nullptr, data, Tcl_NewDoubleObj(0.5 + 0.25 / i));
    }
    Tcl_SetVar2Ex(agent_->TkAgent::GetInterp(), "bench_points", nullptr, data, TCL_GLOBAL_ONLY);
    Eval("foreach {g e} $::bench_elements {$g element configure $e -data $::bench_points}");
}

int MonitorSession::GraphPoints() {
    if (!Eval("llength [.graph0_all.g element cget max -data]")) return -1;
    // The list holds x and y for each point, so a length of 200 means 100 points; a Tcl error
    // gives -1.
    return std::atoi(agent_->TkAgent::Result()) / 2;
}

Agent& MonitorSession::MonitorAgent() { return *display_agent; }

bool MonitorSession::Eval(const std::string& script) {
    return agent_->TkAgent::ExecuteCommand(script.c_str()) == TCL_OK;
}
