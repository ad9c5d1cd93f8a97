#include "memmonitor.h"

#include <iostream>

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
        return 0;
    }
    int shown = monitor(*this, *history);
    delete history;
    if (shown) return 1;
    std::cerr << "Error displaying memory history" << std::endl;
    return 0;
}

double MemMonitor::Schedule() { return ScheduleAgent(scheduler); }

Evaluation* MemMonitor::RequestEvaluation(int solution_id, char* names) {
    return Agent::RequestEvaluation(read_tid, solution_id, names);
}
