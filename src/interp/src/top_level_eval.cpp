#include "top_level_eval.h"

#include <string>

namespace {

// Tcl ends a `return` once per level it leaves; a script at top level
// leaves one. Gives the code the return has after that level.
int EndOneReturnLevel(Tcl_Interp* interp) {
    Tcl_Obj* options = Tcl_GetReturnOptions(interp, TCL_RETURN);
    Tcl_Obj* key = Tcl_NewStringObj("-level", -1);
    Tcl_IncrRefCount(key);
    Tcl_Obj* value = nullptr;
    int level = 1;
    Tcl_DictObjGet(nullptr, options, key, &value);
    if (value) Tcl_GetIntFromObj(nullptr, value, &level);
    Tcl_DictObjPut(nullptr, options, key, Tcl_NewIntObj(level - 1));
    Tcl_DecrRefCount(key);
    return Tcl_SetReturnOptions(interp, options);  // frees options
}

// The error that Tcl's top level makes of any code but ok and error,
// with Tcl's own message and error code.
int UnexpectedCodeError(Tcl_Interp* interp, int code) {
    std::string message = code == TCL_BREAK      ? "invoked \"break\" outside of a loop"
                          : code == TCL_CONTINUE ? "invoked \"continue\" outside of a loop"
                                                 : "command returned bad code: " + std::to_string(code);
    Tcl_ResetResult(interp);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(message.c_str(), -1));
    Tcl_SetErrorCode(interp, "TCL", "UNEXPECTED_RESULT_CODE", std::to_string(code).c_str(), nullptr);
    return TCL_ERROR;
}

}  // namespace

// TCL_EVAL_GLOBAL gives the global frame, but Tcl 8.6 converts the codes of
// a script only when no evaluation is in progress at all, so a nested
// evaluation gets them as they are and converts them here.
int EvalAsTopLevel(Tcl_Interp* interp, const char* script) {
    int code = Tcl_EvalEx(interp, script, -1, TCL_EVAL_GLOBAL);
    if (code == TCL_RETURN) code = EndOneReturnLevel(interp);
    if (code != TCL_OK && code != TCL_ERROR) code = UnexpectedCodeError(interp, code);
    return code;
}
