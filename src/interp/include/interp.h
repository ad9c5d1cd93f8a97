#ifndef INTERP_H
#define INTERP_H

#include <tcl.h>

// The process's Tcl interpreter. Every interpreter class has it as a virtual
// base, so one object always holds exactly one interpreter.
class Interp {
public:
    Interp();
    ~Interp();
    Interp(const Interp&) = delete;
    Interp& operator=(const Interp&) = delete;

    // Tcl 8.6's Tcl_Eval takes a const script (Tcl 7.4's could modify it).
    int ExecuteCommand(const char* cmd) { return Tcl_Eval(interp, cmd); }
    // Valid until the next evaluation; Tcl 8.6 reads it with Tcl_GetStringResult.
    const char* Result() { return Tcl_GetStringResult(interp); }
    Tcl_Interp* GetInterp() { return interp; }

private:
    Tcl_Interp* interp;
};

#endif
