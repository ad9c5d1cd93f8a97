#ifndef ZORVANE_H
#define ZORVANE_H

#include "memmonitor.h"
#include "tkagent.h"

// GraphicsInterp carries a TclPvmInterp of its own besides the virtual one of
// the Agent parts; the Agent parts' is the one reached, so the layout is meant.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winaccessible-base"

// The memory monitor driven from the Tk event loop. Both base parts hold an
// Agent built with the same names over the one interpreter stack: the
// MemMonitor's serves the memory (check-in, polls, the argument of the
// scheduler and display functions); the TkAgent's serves the event loop (the
// agent's Tcl command, exit, incoming messages, the Ovrin check-in and
// check-out). Every step and delay is the MemMonitor's.
class Zorvane : public MemMonitor, public TkAgent {
public:
    // A null screenname means the display named by DISPLAY; basename is the
    // Tk application name, XClass the main window's class and prompt the
    // console's. Blocks until the memory answers the check-in.
    Zorvane(const char* name, const char* ovrin_name, char* screenname, char* basename, char* XClass,
            char* prompt, MonitorFunction monitor, SchedulerFunction scheduler, char* evals,
            PvmChannel& memory_in);
    ~Zorvane() override;

    int Execute() override;
    double Schedule() override;
    Evaluation* RequestEvaluation(int solution_id, char* names) override;
};

#pragma GCC diagnostic pop

#endif
