/*
 * Joins the memory monitor and the Tk agent in one object, whose execute, schedule and evaluation
 * calls go to MemMonitor.
 */
#include "zorvane.h"

#include "ovrin_def.h"

// The interpreter bases are built here, with the screen, names and prompt that make the Tk main
// window and console.
Zorvane::Zorvane(const char* name, const char* ovrin_name, char* screenname, char* basename, char* XClass,
                 char* prompt, MonitorFunction monitor, SchedulerFunction scheduler, char* evals,
                 PvmChannel& memory_in)
    : Interp(),
      TclPvmInterp(EXECUTE_COMMAND, COMMAND_RESULT),
      GraphicsInterp(EXECUTE_COMMAND, COMMAND_RESULT, screenname, basename, XClass, prompt),
      MemMonitor(name, ovrin_name, monitor, scheduler, evals, memory_in),
      TkAgent(name, ovrin_name) {}

Zorvane::~Zorvane() {}

// TkAgent's versions return 0 or null; MemMonitor's poll the memory.
int Zorvane::Execute() { return MemMonitor::Execute(); }

double Zorvane::Schedule() { return MemMonitor::Schedule(); }

Evaluation* Zorvane::RequestEvaluation(int solution_id, char* names) {
    return MemMonitor::RequestEvaluation(solution_id, names);
}
