#ifndef TKPVMINTERP_H
#define TKPVMINTERP_H

#include <tk.h>

#include "tclpvminterp.h"
#include "tkinterp.h"

// Tk's event loop serving the PVM sockets and the terminal as well as X.
class TkPvmInterp : public TclPvmInterp, public TkInterp {
public:
    TkPvmInterp(int execute_tag, int result_tag);
    TkPvmInterp(int execute_tag, int result_tag, const char* screenname, const char* basename,
                const char* XClass, const char* prompt);
    ~TkPvmInterp() { delete[] pvm_fds; }  // the file handlers stay registered
    TkPvmInterp(const TkPvmInterp&) = delete;
    TkPvmInterp& operator=(const TkPvmInterp&) = delete;

    // Replaces the readable-file handlers of the previous call: `pvmProc` with
    // `clientData` on every socket PVM has now, `stdinProc` with the
    // interpreter on standard input.
    void ResetFileHandles(void* clientData, void (*pvmProc)(void*, int), void (*stdinProc)(void*, int));

    // Moves the PVM socket handlers (`pvmProc` with `clientData`) to the
    // sockets PVM has now, when these differ from the ones watched: a route
    // PVM has opened since is watched at once, and one it has closed is no
    // longer watched. Tcl's notifier thread spins on a closed descriptor and
    // then wakes the loop for nothing but timers, so this must run after
    // every PVM call that may close a socket and before the loop waits.
    void FollowPvmSockets(void* clientData, void (*pvmProc)(void*, int));

    // Serves events until no Tk main window is left.
    void Loop() { Tk_MainLoop(); }

private:
    int num_pvm_fds;
    int* pvm_fds;  // our own copy: PVM rewrites the array it hands out
};

#endif
