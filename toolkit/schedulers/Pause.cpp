#include "pause.h"

#include <tcl.h>

#include <cstdio>

#include "agent.h"

namespace {
double pause = 0.0;  // seconds; the program's side of agent_pause once linked
int first_call = 1;
// Tcl_LinkVar keeps the variable's name; it must stay valid and writable.
char pause_variable[] = "agent_pause";

// Tcl 8.6's double link also takes the beginnings of a number ("", "-", ".",
// "1e") and sets the pause from them; Tcl 7.4's refused every text that is
// not a real number. Runs before the link's own trace (the later trace runs
// first): such a text is put back to the pause's value and refused, so the
// link never sees it. The trace is given the name the writer used, which
// may be an alias (upvar) in the writer's frame, so the variable is always
// reached by its own global name.
char* RefuseNonNumbers(ClientData, Tcl_Interp* interp, const char*, const char*, int) {
    const char* text = Tcl_GetVar(interp, pause_variable, TCL_GLOBAL_ONLY);
    double value = 0.0;
    if (text && Tcl_GetDouble(nullptr, text, &value) == TCL_OK) return nullptr;
    Tcl_SetVar2Ex(interp, pause_variable, nullptr, Tcl_NewDoubleObj(pause), TCL_GLOBAL_ONLY);
    return const_cast<char*>("variable must have real value");
}
}  // namespace

void SetUpLink(Agent& agent) {
    Tcl_Interp* interp = agent.GetInterp();
    const char* text = Tcl_GetVar(interp, pause_variable, TCL_GLOBAL_ONLY);
    if (text) std::sscanf(text, "%lf", &pause);  // no leading number: pause unchanged
    Tcl_LinkVar(interp, pause_variable, reinterpret_cast<char*>(&pause), TCL_LINK_DOUBLE);
    Tcl_TraceVar(interp, pause_variable, TCL_GLOBAL_ONLY | TCL_TRACE_WRITES, RefuseNonNumbers, nullptr);
}

double SchedulerWithPause(Agent& agent) {
    if (first_call) {
        SetUpLink(agent);
        first_call = 0;
    }
    return pause * 1000000.0;
}
