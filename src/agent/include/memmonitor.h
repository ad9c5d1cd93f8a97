#ifndef MEMMONITOR_H
#define MEMMONITOR_H

#include "PvmChannel.h"
#include "agent.h"

// Shows one history of a memory; nonzero when it was shown. The history is
// the caller's and is deleted as soon as the function returns.
typedef int (*MonitorFunction)(Agent&, MHistory&);

// An agent that watches one memory: checks into it when built and, at each
// step, hands the memory's history to the display function. A driver asks
// Schedule for the delay before each step and runs the step with Execute.
class MemMonitor : public Agent {
public:
    // Checks into the memory reached through memory_in (blocking until it
    // answers); a refused check-in ends the process. monitor must not be null.
    MemMonitor(const char* agent_name, const char* ovrin_name, MonitorFunction monitor,
               SchedulerFunction scheduler, char* evals, PvmChannel& memory_in);
    ~MemMonitor() override;  // checks out of the memory

    // 1 when a history was received and shown. A request that fails because
    // the memory task has ended says so once and ends the polling.
    int Execute() override;
    // The scheduler's delay, 0.0 without one; minus infinity (no further
    // step) once the memory has ended.
    double Schedule() override;
    Evaluation* RequestEvaluation(int solution_id, char* names) override;

    char* GetEvals() { return evals; }

private:
    void NoteEndedMemory();

    PvmChannel read_tid;
    int read_id;  // ERROR_AGENT_ID once the memory has ended
    char* evals;
    SchedulerFunction scheduler;
    MonitorFunction monitor;
};

#endif
