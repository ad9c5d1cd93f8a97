/*
 * Keeps Tcl file handlers in step with the sockets PVM reports, so that Tcl's event loop calls
 * pvmProc when a PVM socket is readable and stdinProc when standard input is. The handled sockets
 * are kept in pvm_fds, an array of num_pvm_fds entries that this class allocates and replaces.
 */
#include "tkpvminterp.h"

#include <pvm3.h>

#include <algorithm>

TkPvmInterp::TkPvmInterp(int execute_tag, int result_tag)
    : TclPvmInterp(execute_tag, result_tag), TkInterp(), num_pvm_fds(0), pvm_fds(nullptr) {}

TkPvmInterp::TkPvmInterp(int execute_tag, int result_tag, const char* screenname, const char* basename,
                         const char* XClass, const char* prompt)
    : TclPvmInterp(execute_tag, result_tag),
      TkInterp(screenname, basename, XClass, prompt),
      num_pvm_fds(0),
      pvm_fds(nullptr) {}

// Tk_CreateFileHandler and Tk_DeleteFileHandler are Tcl's calls in Tk 8.6.

void TkPvmInterp::ResetFileHandles(void* clientData, void (*pvmProc)(void*, int),
                                   void (*stdinProc)(void*, int)) {
    for (int i = 0; i < num_pvm_fds; ++i) Tcl_DeleteFileHandler(pvm_fds[i]);
    // With the count at 0, FollowPvmSockets registers every current socket anew, unless PVM
    // reports none.
    num_pvm_fds = 0;
    FollowPvmSockets(clientData, pvmProc);
    // The standard input handler gets the interpreter, not clientData, as its argument.
    Tcl_CreateFileHandler(0, TCL_READABLE, stdinProc, GetInterp());
}

void TkPvmInterp::FollowPvmSockets(void* clientData, void (*pvmProc)(void*, int)) {
    int* current = nullptr;
    int count = pvm_getfds(&current);
    if (count < 0) count = 0;  // PVM failed: none of its sockets is known to be open
    // An unchanged socket set returns early, leaving its handlers as they are.
    if (count == num_pvm_fds && std::equal(current, current + count, pvm_fds)) return;
    // Only sockets PVM no longer reports lose their handler; a kept socket's handler is replaced
    // in the loop below.
    for (int i = 0; i < num_pvm_fds; ++i)
        if (std::find(current, current + count, pvm_fds[i]) == current + count) Tcl_DeleteFileHandler(pvm_fds[i]);
    delete[] pvm_fds;
    pvm_fds = new int[count];
    num_pvm_fds = count;
    for (int i = 0; i < count; ++i) {
        pvm_fds[i] = current[i];
        Tcl_CreateFileHandler(pvm_fds[i], TCL_READABLE, pvmProc, clientData);
    }
}
