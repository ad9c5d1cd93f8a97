#include "tkinterp.h"

#include <tk.h>

#include "fatal_assert.h"
#include "tkUtils.h"

namespace {

// Loads Tk into an interpreter that has a main window. In Tk 8.6, Tk_Init is
// what creates the main window and it loads Tk's library in the same call, so
// Tk is already loaded here. A second Tk_Init on the interpreter would fail
// with "window name "" already exists in parent" (leaving the window, its
// children and bindings intact), so this checks that the package is present.
int LoadTk(Tcl_Interp* interp) { return Tcl_PkgPresent(interp, "Tk", nullptr, 0) ? TCL_OK : TCL_ERROR; }

}  // namespace

TkInterp::TkInterp() {
    if (Tk_MainWindow(GetInterp())) {
        int code = LoadTk(GetInterp());
        FATAL_ASSERT(code == TCL_OK);
    }
}

TkInterp::TkInterp(const char* screenname, const char* basename, const char* XClass, const char* prompt) {
    Tk_Window tkmain = CreateTkMainWindow(GetInterp(), screenname, basename, XClass, prompt);
    FATAL_ASSERT(tkmain);
    int code = LoadTk(GetInterp());
    FATAL_ASSERT(code == TCL_OK);
}
