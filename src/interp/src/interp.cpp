#include "interp.h"

#include "fatal_assert.h"

Interp::Interp() : interp(Tcl_CreateInterp()) {
    int code = Tcl_Init(interp);  // runs the Tcl library's start-up script
    FATAL_ASSERT(code == TCL_OK);
}

Interp::~Interp() { Tcl_DeleteInterp(interp); }
