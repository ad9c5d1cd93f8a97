// Host program for the interpreter tests that need a process of their own.
//   interp_host report BASENAME PROMPT   builds the full interpreter stack with a
//       main window, reports how it was built (on standard output) and ends
//   interp_host console BASENAME PROMPT|-   builds it silently, then serves the
//       console and PVM until the interpreter exits
//   interp_host serve                    answers remote Tcl commands forever
//   interp_host send TID SCRIPT          sends one remote command, prints
//       "<result of SendCommand> <code> <result text>"
//   interp_host late TID SCRIPT stop|line  sends one remote command, prints
//       "sent", then makes no PVM call while stopped (it stops itself) or
//       until a line comes on standard input; then waits for the answer and
//       prints "<code> <result text>"
#include <pvm3.h>
#include <tcl.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "grinterp.h"
#include "ovrin_def.h"
#include "tkUtils.h"

namespace {
bool reporting = false;
}

// The application hook reports whether BLT is loaded yet when it runs; with
// INTERP_HOST_HOOK_FAILS in the environment it fails instead.
int Tcl_AppInit(Tcl_Interp* interp) {
    if (std::getenv("INTERP_HOST_HOOK_FAILS")) return Tcl_Eval(interp, "error {hook broke}");
    return reporting ? Tcl_Eval(interp, "puts \"appinit blt=[info commands ::blt::graph]\"") : TCL_OK;
}

namespace {

void DrainPvm(void*, int) {
    int bufid = pvm_nrecv(-1, -1);
    if (bufid > 0) pvm_freebuf(bufid);
}

int Report(const char* basename, const char* prompt) {
    reporting = true;
    GraphicsInterp host(EXECUTE_COMMAND, COMMAND_RESULT, nullptr, basename, "Tk", prompt);
    std::string report =
        "puts \"class=[winfo class .] app=[tk appname] graph=[namespace origin graph] "
        "interactive=$tcl_interactive enrolled=" + std::to_string(host.TaskId() > 0) + "\"; flush stdout";
    return host.ExecuteCommand(report.c_str());
}

int Console(const char* basename, const char* prompt) {
    GraphicsInterp host(EXECUTE_COMMAND, COMMAND_RESULT, nullptr, basename, "Tk", prompt);
    host.ResetFileHandles(nullptr, DrainPvm, LocalStdinProc);
    host.Loop();
    return 0;
}

int Serve() {
    TclPvmInterp server(EXECUTE_COMMAND, COMMAND_RESULT);
    pvm_setopt(PvmRoute, PvmRouteDirect);
    std::printf("%d\n", server.TaskId());
    std::fflush(stdout);
    for (;;) {
        int bufid = pvm_recv(-1, EXECUTE_COMMAND);
        int bytes = 0, tag = 0, from = 0;
        pvm_bufinfo(bufid, &bytes, &tag, &from);
        server.ReceiveCommand(bufid, bytes, from);
    }
}

int Send(int tid, const char* script) {
    TclPvmInterp client(EXECUTE_COMMAND, COMMAND_RESULT);
    int code = -1;
    int rc = client.SendCommand(tid, script, &code);
    std::printf("%d %d %s\n", rc, code, client.Result());
    return 0;
}

// A task that asks nothing of PVM for a while after its command, as a
// client that is stopped (Ctrl-Z), busy or asleep does. It keeps PVM's
// default route option: it asks no task for a direct route.
int SendThenHold(int tid, const char* script, const std::string& hold) {
    if (pvm_mytid() < 0) return 1;
    pvm_initsend(PvmDataDefault);
    pvm_pkstr(const_cast<char*>(script));
    pvm_send(tid, EXECUTE_COMMAND);
    std::printf("sent\n");
    std::fflush(stdout);
    if (hold == "stop") {
        raise(SIGSTOP);
    } else {
        std::string line;
        std::getline(std::cin, line);
    }
    int bufid = pvm_recv(tid, COMMAND_RESULT);
    int bytes = 0, tag = 0, from = 0, code = -1;
    if (pvm_bufinfo(bufid, &bytes, &tag, &from) < 0 || pvm_upkint(&code, 1, 1) < 0) return 1;
    std::unique_ptr<char[]> text(new char[bytes + 1]());
    if (pvm_upkstr(text.get()) < 0) return 1;
    std::printf("%d %s\n", code, text.get());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Tcl_FindExecutable(argv[0]);  // as the program does: the encoding follows the locale
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "report" && argc == 4) return Report(argv[2], argv[3]);
    if (mode == "console" && argc == 4) return Console(argv[2], std::strcmp(argv[3], "-") ? argv[3] : nullptr);
    if (mode == "serve" && argc == 2) return Serve();
    if (mode == "send" && argc == 4) return Send(std::atoi(argv[2]), argv[3]);
    if (mode == "late" && argc == 5) return SendThenHold(std::atoi(argv[2]), argv[3], argv[4]);
    std::fprintf(stderr,
                 "usage: interp_host report|console BASENAME PROMPT | serve | send TID SCRIPT"
                 " | late TID SCRIPT stop|line\n");
    return 2;
}
