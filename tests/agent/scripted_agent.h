#ifndef SCRIPTED_AGENT_H
#define SCRIPTED_AGENT_H

#include "tkagent.h"

// A Tk agent whose steps are driven by Tcl variables: each step increments
// ::steps and succeeds unless ::step_result is 0; the delay before a step is
// ::delay_us microseconds (one second when unset).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winaccessible-base"  // the Agent part's TclPvmInterp is the one reached
class ScriptedAgent : public TkAgent {
public:
    ScriptedAgent(const char* name, const char* ovrin_name);  // no main window, no console
    // With the main window and the console prompting with prompt.
    ScriptedAgent(const char* name, const char* ovrin_name, const char* prompt);

    int Execute() override;
    double Schedule() override;
};
#pragma GCC diagnostic pop

#endif
