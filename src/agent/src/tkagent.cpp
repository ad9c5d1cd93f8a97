#include "tkagent.h"

#include <pvm3.h>
#include <tcl.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "ovrin_def.h"
#include "tcl_list.h"
#include "tcl_text.h"
#include "tkUtils.h"

// The application hook that the Tk main window's creation runs.
int Tcl_AppInit(Tcl_Interp*) { return TCL_OK; }

namespace {

// Whether word is a non-empty leading part of command (the whole word included).
bool IsPrefix(const char* word, const char* command) {
    return word[0] != '\0' && std::strncmp(word, command, std::strlen(word)) == 0;
}

// Milliseconds before the next step for a delay in microseconds:
// trunc(delay / 1000) + 1, or -1 when that is below 0 or not a number.
int DelayMillis(double delay) {
    double millis = std::trunc(delay / 1000.0) + 1;
    if (!(millis >= 0)) return -1;
    return millis >= INT_MAX ? INT_MAX : static_cast<int>(millis);
}

// "after MILLIS {NAME STEP}", the agent's next step, for any name. after
// concatenates its script words and evaluates the result, so the script is
// one word that is itself the list of the command and its subcommand.
std::string AfterStep(int millis, const char* name, const char* step) {
    return TclList({"after", std::to_string(millis), TclList({name, step})});
}

// Whether PVM's queue holds a message. When the daemon cannot be reached,
// every PVM call fails at once from then on and its dead socket stays
// readable, so the process would spin on it: it ends instead, as PVM's
// tasks end with their daemon. The Ovrin could not be told.
bool PvmQueueHolds() {
    int found = pvm_probe(-1, -1);
    if (found == PvmSysErr) {
        std::cerr << "lost contact with the PVM daemon" << std::endl;
        pvm_setopt(PvmAutoErr, 0);  // PVM would say the same again
        pvm_exit();
        Tcl_Exit(EXIT_FAILURE);
    }
    return found > 0;
}

void TkHandlePvm(ClientData clientData, int mask);

// A blocking PVM call (a step waiting for the memory's reply) reads every
// message that has arrived off the sockets into PVM's queue, where no
// socket event would ever announce it. An event source looks into the
// queue at every turn of the event loop, however busy its timers keep it,
// and while a message waits it queues one event that takes one message, as
// a socket event does.
struct PvmQueueEvent {
    Tcl_Event header;  // first: Tcl queues and frees the event through it
    TkAgent* agent;
};

int TakeQueuedPvm(Tcl_Event* event, int flags) {
    if (!(flags & TCL_FILE_EVENTS)) return 0;  // kept for a turn that serves file events
    TkHandlePvm(reinterpret_cast<PvmQueueEvent*>(event)->agent, TCL_READABLE);
    return 1;
}

int IsPvmQueueEventOf(Tcl_Event* event, ClientData agent) {
    return event->proc == TakeQueuedPvm && reinterpret_cast<PvmQueueEvent*>(event)->agent == agent;
}

// Before the loop waits, whatever the turn serves: the socket handlers
// follow the routes PVM has opened or closed since the last turn (a memory
// that died or left closes its route), and a waiting message must not wait
// for a socket.
void SetUpPvmQueue(ClientData clientData, int flags) {
    bool holds = PvmQueueHolds();
    static_cast<TkAgent*>(clientData)->FollowPvmSockets(clientData, TkHandlePvm);
    if (!(flags & TCL_FILE_EVENTS) || !holds) return;
    Tcl_Time at_once = {0, 0};
    Tcl_SetMaxBlockTime(&at_once);
}

// After the wait: while a message waits, one event to take it. (Should an
// earlier event still be queued, the later one finds nothing, harmlessly.)
void CheckPvmQueue(ClientData clientData, int flags) {
    if (!(flags & TCL_FILE_EVENTS) || !PvmQueueHolds()) return;
    PvmQueueEvent* event = reinterpret_cast<PvmQueueEvent*>(Tcl_Alloc(sizeof(PvmQueueEvent)));
    event->header.proc = TakeQueuedPvm;
    event->agent = static_cast<TkAgent*>(clientData);
    Tcl_QueueEvent(&event->header, TCL_QUEUE_TAIL);
}

int AgentCmd(ClientData clientData, Tcl_Interp* interp, int argc, const char* argv[]) {
    TkAgent* agent = static_cast<TkAgent*>(clientData);
    if (argc < 2) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " schedule or execute\"", nullptr);
        return TCL_ERROR;
    }
    if (argv[1][0] == 's' && IsPrefix(argv[1], "schedule")) {
        int millis = DelayMillis(agent->Schedule());
        // Tk 4.0's after refused a negative count and the cycle stopped there;
        // Tcl 8.6's runs it at once, so a negative count queues nothing.
        if (millis < 0) return TCL_OK;
        agent->ExecuteCommand(AfterStep(millis, argv[0], "execute").c_str());
        return TCL_OK;
    }
    if (argv[1][0] == 'e' && IsPrefix(argv[1], "execute")) {
        std::string cmd = AfterStep(0, argv[0], "schedule");
        if (!agent->Execute()) std::cerr << "Error during execution" << std::endl;
        agent->ExecuteCommand(cmd.c_str());
        return TCL_OK;
    }
    Tcl_AppendResult(interp, "bad command ", "\"", argv[1], "\"", ": must be ", "schedule or execute", nullptr);
    return TCL_ERROR;
}

int Agent_ExitCmd(ClientData clientData, Tcl_Interp* interp, int argc, const char* argv[]) {
    TkAgent* agent = static_cast<TkAgent*>(clientData);
    if (argc > 2) {
        Tcl_AppendResult(interp, "Wrong # of arguments: should be ", "\"", argv[0], "?code?", "\"", nullptr);
        return TCL_ERROR;
    }
    int code = 0;
    if (argc == 2 && Tcl_GetInt(interp, argv[1], &code) != TCL_OK) return TCL_ERROR;
    agent->CheckOutOfOvrin();
    pvm_exit();  // after the check-out: leaves nothing of the task behind
    // Tcl_Exit ends the process at once; in Tcl 8.6 it also flushes Tcl's
    // buffered output channels, which Tcl 7.4's stdio-based output needed not.
    Tcl_Exit(code);
    return TCL_OK;
}

void TkHandlePvm(ClientData clientData, int /*mask*/) {
    TkAgent* agent = static_cast<TkAgent*>(clientData);
    if (agent->ProcessMessages(0) == AGENT_EXIT) agent->ExecuteCommand("after 0 exit");
}

}  // namespace

TkAgent::TkAgent(const char* agent_name, const char* ovrin_name)
    : TclPvmInterp(EXECUTE_COMMAND, COMMAND_RESULT),
      GraphicsInterp(EXECUTE_COMMAND, COMMAND_RESULT),
      Agent(agent_name, ovrin_name) {
    Init();
}

// The agent's own event source and its queued events go with it.
TkAgent::~TkAgent() {
    Tcl_DeleteEventSource(SetUpPvmQueue, CheckPvmQueue, this);
    Tcl_DeleteEvents(IsPvmQueueEventOf, this);
}

int TkAgent::Execute() { return 0; }

double TkAgent::Schedule() { return 0.0; }

Evaluation* TkAgent::RequestEvaluation(int /*solution_id*/, char* /*names*/) { return nullptr; }

// The name, in the locale's encoding, becomes the command's in Tcl's form;
// the PVM messages carry it as given.
void TkAgent::Init() {
    std::string command = TclFromSystem(Name());
    Tcl_CreateCommand(GetInterp(), command.c_str(), AgentCmd, this, nullptr);
    Tcl_CreateCommand(GetInterp(), "exit", Agent_ExitCmd, this, nullptr);
    ResetFileHandles(this, TkHandlePvm, LocalStdinProc);
    Tcl_CreateEventSource(SetUpPvmQueue, CheckPvmQueue, this);
    ExecuteCommand(AfterStep(0, command.c_str(), "schedule").c_str());
}
