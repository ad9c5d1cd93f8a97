#include "tkpvminterp.h"

#include <pvm3.h>

TkPvmInterp::TkPvmInterp(int execute_tag, int result_tag)
    : TclPvmInterp(execute_tag, result_tag), TkInterp(), num_pvm_fds(0), pvm_fds(nullptr) {}

TkPvmInterp::TkPvmInterp(int execute_tag, int result_tag, const char* screenname, const char* basename,
                         const char* XClass, const char* prompt)
    : TclPvmInterp(execute_tag, result_tag),
      TkInterp(screenname, basename, XClass, prompt),
      num_pvm_fds(0),
      pvm_fds(nullptr) {}

void TkPvmInterp::ResetFileHandles(void* clientData, void (*pvmProc)(void*, int),
                                   void (*stdinProc)(void*, int)) {
    // Tk_CreateFileHandler and Tk_DeleteFileHandler are Tcl's calls in Tk 8.6.
    for (int i = 0; i < num_pvm_fds; ++i) Tcl_DeleteFileHandler(pvm_fds[i]);
    num_pvm_fds = pvm_getfds(&pvm_fds);
    for (int i = 0; i < num_pvm_fds; ++i) Tcl_CreateFileHandler(pvm_fds[i], TCL_READABLE, pvmProc, clientData);
    Tcl_CreateFileHandler(0, TCL_READABLE, stdinProc, GetInterp());
}
