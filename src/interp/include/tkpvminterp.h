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

    // Replaces the readable-file handlers of the previous call: `pvmProc` with
    // `clientData` on every socket PVM has now, `stdinProc` with the
    // interpreter on standard input.
    void ResetFileHandles(void* clientData, void (*pvmProc)(void*, int), void (*stdinProc)(void*, int));

    // Serves events until no Tk main window is left.
    void Loop() { Tk_MainLoop(); }

private:
    int num_pvm_fds;
    int* pvm_fds;  // PVM's own array, never freed here
};

#endif
