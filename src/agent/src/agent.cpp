// The agent base: enrolment and names, check-in and check-out with memories
// and the Ovrin, the hooks, the memory requests, and the messages that other
// tasks send to the agent.

#include "agent.h"

#include <pvm3.h>

#include <iostream>

#include "Channel.h"
#include "fatal_assert.h"
#include "ovrin_def.h"
#include "text_copy.h"

Agent::Agent(const char* agent_name, const char* ovrin_name)
    : TclPvmInterp(EXECUTE_COMMAND, COMMAND_RESULT), my_tid(-1), ovrin_tid(-1) {
    InitSpace(agent_name, ovrin_name);
}

// Checks the name, enrols the process (unless an earlier part has done so),
// sets how its messages are routed and keeps copies of the names.
void Agent::InitSpace(const char* agent_name, const char* ovrin_name) {
    FATAL_ASSERT(agent_name && agent_name[0]);
    my_tid.SetTaskId(pvm_mytid());
    // A negative task id: no PVM daemon runs.
    FATAL_ASSERT(my_tid.TaskId() >= 0);
    // A message that asks its receiver for a direct route waits, with no time
    // limit, until the receiver's next PVM call grants it. Only the memory
    // requests ask (they wait for the memory's reply anyway); answers and
    // notices go through the daemon or over a route that is open already, so
    // that a receiver that is stopped, busy or asleep holds nothing. Routes
    // that other tasks ask for are granted.
    pvm_setopt(PvmRoute, PvmAllowDirect);
    name = CopyOf(agent_name);
    this->ovrin_name = CopyOf(ovrin_name);
    ovrin_tid.SetTaskId(-1);
}

Agent::~Agent() {
    delete[] name;
    delete[] ovrin_name;
    pvm_exit();
}

int Agent::Execute() { return 0; }

double Agent::Schedule() { return 0.0; }

Evaluation* Agent::RequestEvaluation(int /*solution_id*/, char* /*names*/) { return nullptr; }

int Agent::CheckIntoMemory(Channel& memory, int type) {
    int id = memory.CheckInto(name, type);
    if (id == ERROR_AGENT_ID) std::cerr << "Error checking in Agent \"" << name << "\"" << std::endl;
    return id;
}

int Agent::CheckOutOfMemory(Channel& memory, int type) {
    if (memory.CheckOutOf(name, type)) return 1;
    std::cerr << "Error checking out Agent \"" << name << "\"" << std::endl;
    return 0;
}

// A task that PVM says does not exist could not be told either time: the
// line says so and the agent goes on without its Ovrin.
int Agent::CheckInToOvrin(char* ovrin_name, PvmChannel& ovrin) {
    if (ovrin.TaskId() != -1 && CheckPeerExists(ovrin, "the Ovrin's task") == 0) {
        ovrin.SendMessage(ADD_AGENT, ovrin_name, name);
        ovrin_tid.SetTaskId(ovrin.TaskId());
    }
    return 1;
}

int Agent::CheckOutOfOvrin() {
    if (ovrin_tid.TaskId() != -1) ovrin_tid.SendMessage(REMOVE_AGENT, ovrin_name, name);
    return 1;
}

double Agent::ScheduleAgent(SchedulerFunction scheduler) { return scheduler ? scheduler(*this) : 0.0; }

int Agent::SearchForSolutions(Channel& memory, SearchFunction search, list<int>& ids) {
    char* s = search(*this);  // before the list is emptied: it may look at the old ids
    ids.clear();
    int result = memory.SearchForSolutions(s, ids);
    if (result == -2) std::cerr << "Search string has invalid syntax:" << s << std::endl;
    if (result == -1) std::cerr << "No solutions match search string:" << s << std::endl;
    return result;
}

int Agent::SelectSolution(SelectFunction select, list<int>& ids) { return select(*this, ids); }

int Agent::EvaluateSolution(EvaluateFunction evaluate, OvrinData& item, char** names, float* values) {
    return evaluate(*this, item, names, values);
}

int Agent::InsertSolution(Channel& memory, const OvrinData& item) { return memory.InsertSolution(item); }

int Agent::DestroySolution(Channel& memory, int id) { return memory.DestroySolution(id); }

Evaluation* Agent::RequestEvaluation(Channel& memory, int solution_id, char* names) {
    return memory.RequestEvaluation(solution_id, names);
}

int Agent::SetEvaluation(Channel& memory, int id, char* name, float value) {
    return memory.SetEvaluation(id, name, value);
}

MHistory* Agent::RequestMemoryHistory(Channel& memory, char* names) { return memory.RequestHistory(names); }

int Agent::ProcessMessages(int block) {
    int bufid = block ? pvm_recv(-1, -1) : pvm_nrecv(-1, -1);
    if (!block && bufid == 0) return 1;
    int bytes = 0, tag = 0, from = 0;
    int info = pvm_bufinfo(bufid, &bytes, &tag, &from);  // also fails for a failed receive
    if (info < 0) {
        std::cerr << "Error (" << info << ") in getting bufferinfo" << std::endl;
        return 0;
    }
    switch (tag) {
    case AGENT_EXIT:
        return AGENT_EXIT;
    case PAUSE_AGENT:
        pvm_recv(-1, RESUME_AGENT);  // other messages stay queued meanwhile
        return PAUSE_AGENT;
    case EXECUTE_COMMAND:
        ReceiveCommand(bufid, bytes, from);
        return EXECUTE_COMMAND;
    default:
        std::cerr << "Didn't receive task id got tag " << tag << std::endl;
        return 0;
    }
}
