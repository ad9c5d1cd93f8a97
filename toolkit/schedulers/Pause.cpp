#include "pause.h"

#include <tcl.h>

#include <cstdio>

#include "agent.h"

namespace {
double pause = 0.0;  // seconds; the program's side of agent_pause once linked
int first_call = 1;
// Tcl_LinkVar keeps the variable's name; it must stay valid and writable.
char pause_variable[] = "agent_pause";
}  // namespace

void SetUpLink(Agent& agent) {
    Tcl_Interp* interp = agent.GetInterp();
    const char* text = Tcl_GetVar(interp, pause_variable, TCL_GLOBAL_ONLY);
    if (text) std::sscanf(text, "%lf", &pause);  // no leading number: pause unchanged
    Tcl_LinkVar(interp, pause_variable, reinterpret_cast<char*>(&pause), TCL_LINK_DOUBLE);
}

double SchedulerWithPause(Agent& agent) {
    if (first_call) {
        SetUpLink(agent);
        first_call = 0;
    }
    return pause * 1000000.0;
}
