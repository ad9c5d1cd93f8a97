// The application hook that the main window's creation calls, for test programs
// that build interpreters in-process.
#include <tcl.h>

int Tcl_AppInit(Tcl_Interp*) { return TCL_OK; }
