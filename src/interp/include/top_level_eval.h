#ifndef TOP_LEVEL_EVAL_H
#define TOP_LEVEL_EVAL_H

#include <tcl.h>

// Evaluates script at global level and returns the completion code that Tcl
// gives a whole script evaluated at top level, wherever the interpreter is
// nested (inside vwait, tkwait or update in a procedure, for instance): a
// return completes normally with its result, break and continue are errors.
int EvalAsTopLevel(Tcl_Interp* interp, const char* script);

#endif
