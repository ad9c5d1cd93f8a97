#ifndef TKUTILS_H
#define TKUTILS_H

#include <tcl.h>
#include <tk.h>

// Creates the Tk main window of `interp` on `screenname` (null: the default
// display) with application name `basename` and class `XClass`. A non-null
// `prompt` also installs the terminal console on standard input and prints
// its first prompt. Then runs the application hook Tcl_AppInit. Returns the
// main window, or null (after printing Tk's message on standard error).
// The names and the prompt are taken in the locale's encoding.
Tk_Window CreateTkMainWindow(Tcl_Interp* interp, const char* screenname, const char* basename,
                             const char* XClass, const char* prompt);

// Readable-file procedure of standard input: gathers console text and
// evaluates each complete command in the interpreter `clientData`.
void LocalStdinProc(ClientData clientData, int mask);

#endif
