#include "memmonitor.h"

#include <iostream>
#include <limits>

#include "fatal_assert.h"
#include "history.h"
#include "ovrin_def.h"
#include "text_copy.h"

namespace {
const int MONITOR_AGENT_TYPE = 1;
}

MemMonitor::MemMonitor(const char* agent_name, const char* ovrin_name, MonitorFunction monitor,
                       SchedulerFunction scheduler, char* evals, PvmChannel& memory_in)
    : TclPvmInterp(EXECUTE_COMMAND, COMMAND_RESULT), Agent(agent_name, ovrin_name), read_tid(-1) {
    read_id = CheckIntoMemory(memory_in, MONITOR_AGENT_TYPE);
    // Without an agent id the memory answers nothing: the agent cannot work.
    FATAL_ASSERT(read_id != ERROR_AGENT_ID);
    read_tid.SetTaskId(memory_in.TaskId());
    this->monitor = monitor;
    this->scheduler = scheduler;
    this->evals = CopyOf(evals);
}

MemMonitor::~MemMonitor() {
    CheckOutOfMemory(read_tid, MONITOR_AGENT_TYPE);
    delete[] evals;
}

int MemMonitor::Execute() {
    MHistory* history = RequestMemoryHistory(read_tid, evals);
    if (!history) {
        std::cerr << "RequestMemoryHistory returned NULL" << std::endl;
        NoteEndedMemory();
        return 0;
    }
    int shown = monitor(*this, *history);
    delete history;
    if (shown) return 1;
    std::cerr << "Error displaying memory history" << std::endl;
    return 0;
}

// After a failed request only, so that a poll the memory answers costs no
// inquiry: once PVM says the memory task has ended, no reply can come, and
// the agent is checked into no memory any more.
void MemMonitor::NoteEndedMemory() {
    if (read_id == ERROR_AGENT_ID || !TaskHasEnded(MissingTaskCode(read_tid.TaskId()))) return;
    read_id = ERROR_AGENT_ID;
    std::cerr << "The memory task " << TaskIdText(read_tid.TaskId()) << " has ended: no more polls"
              << std::endl;
}

// A delay below zero stops the driver's cycle of steps.
double MemMonitor::Schedule() {
    if (read_id == ERROR_AGENT_ID) return -std::numeric_limits<double>::infinity();
    return ScheduleAgent(scheduler);
}

Evaluation* MemMonitor::RequestEvaluation(int solution_id, char* names) {
    return Agent::RequestEvaluation(read_tid, solution_id, names);
}
