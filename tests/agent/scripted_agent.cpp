/*
 * Runs the test agent's steps and delays from Tcl globals, so tests steer a Tk agent by setting
 * variables. Both constructors initialize the virtual interpreter bases themselves, as the most
 * derived class.
 */
#include "scripted_agent.h"

#include "ovrin_def.h"

ScriptedAgent::ScriptedAgent(const char* name, const char* ovrin_name)
    : TclPvmInterp(EXECUTE_COMMAND, COMMAND_RESULT),
      GraphicsInterp(EXECUTE_COMMAND, COMMAND_RESULT),
      TkAgent(name, ovrin_name) {}

ScriptedAgent::ScriptedAgent(const char* name, const char* ovrin_name, const char* prompt)
    : TclPvmInterp(EXECUTE_COMMAND, COMMAND_RESULT),
      GraphicsInterp(EXECUTE_COMMAND, COMMAND_RESULT, nullptr, name, "Tk", prompt),
      TkAgent(name, ovrin_name) {}

int ScriptedAgent::Execute() {
    Tcl_Interp* interp = GetInterp();
    Tcl_Eval(interp, "incr ::steps");
    const char* result = Tcl_GetVar(interp, "step_result", TCL_GLOBAL_ONLY);
    // Only a value starting with '0' fails, so "0.5" also fails, while an unset variable succeeds.
    return result && result[0] == '0' ? 0 : 1;
}

double ScriptedAgent::Schedule() {
    const char* delay = Tcl_GetVar(GetInterp(), "delay_us", TCL_GLOBAL_ONLY);
    double value = 1e6;
    if (delay) Tcl_GetDouble(nullptr, delay, &value);
    return value;
}
