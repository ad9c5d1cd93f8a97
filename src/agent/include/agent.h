#ifndef AGENT_H
#define AGENT_H

#include "PvmChannel.h"
#include "list.h"
#include "tclpvminterp.h"

class Channel;
class Evaluation;
class MHistory;
class OvrinData;
class Agent;

// Hooks with which agent code configures an agent.
typedef double (*SchedulerFunction)(Agent&);  // delay before the next step, in microseconds
typedef char* (*SearchFunction)(Agent&);      // a search string; it stays the function's
typedef int (*SelectFunction)(Agent&, list<int>&);
typedef int (*EvaluateFunction)(Agent&, OvrinData&, char** names, float* values);

// Base of every agent: enrols the process with PVM (with direct routes),
// keeps the agent's name and its Ovrin, checks into memories and the Ovrin,
// passes requests to a memory, calls the agent's hooks and takes the
// messages other tasks send to the agent. The process's one Tcl interpreter,
// with remote commands, is the shared virtual base.
class Agent : public virtual TclPvmInterp {
public:
    // agent_name must not be empty; ovrin_name may be null.
    Agent(const char* agent_name, const char* ovrin_name);
    virtual ~Agent();
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;

    virtual int Execute();     // 1 when a step of the agent's work succeeded
    virtual double Schedule(); // delay before the next step, in microseconds
    virtual Evaluation* RequestEvaluation(int solution_id, char* names);  // caller owns; null

    const char* Name() const { return name; }
    const char* OvrinName() const { return ovrin_name; }

    // Tells the Ovrin's own task (when ovrin has a task id) that the agent
    // joins or leaves; no answer is awaited. Both return 1. A task that PVM
    // says does not exist at the check-in is named in one line and never
    // told.
    int CheckInToOvrin(char* ovrin_name, PvmChannel& ovrin);
    int CheckOutOfOvrin();

    double ScheduleAgent(SchedulerFunction scheduler);  // 0.0 without a scheduler
    // ids is emptied after search is called; the memory's result is returned.
    int SearchForSolutions(Channel& memory, SearchFunction search, list<int>& ids);
    int SelectSolution(SelectFunction select, list<int>& ids);
    int EvaluateSolution(EvaluateFunction evaluate, OvrinData& item, char** names, float* values);

    // Memory requests, with the results of the channel's requests.
    int InsertSolution(Channel& memory, const OvrinData& item);
    int DestroySolution(Channel& memory, int id);
    Evaluation* RequestEvaluation(Channel& memory, int solution_id, char* names);
    int SetEvaluation(Channel& memory, int id, char* name, float value);
    MHistory* RequestMemoryHistory(Channel& memory, char* names);
    // A new item of the solution type read from the memory (caller owns), or
    // null. Instantiated for the build's solution type in agent_tmpl.cpp.
    template <class T>
    T* RequestSolution(Channel& memory, int id);

    // Takes one message sent to the process and acts on it: the tag taken
    // (AGENT_EXIT, PAUSE_AGENT after the resume, EXECUTE_COMMAND after the
    // answer), 1 when not blocking and nothing waits, 0 for a failed inquiry
    // or an unexpected tag.
    int ProcessMessages(int block);

protected:
    int CheckIntoMemory(Channel& memory, int type);   // agent id, or ERROR_AGENT_ID
    int CheckOutOfMemory(Channel& memory, int type);  // 1, or 0

private:
    void InitSpace(const char* agent_name, const char* ovrin_name);

    char* name;
    PvmChannel my_tid;
    PvmChannel ovrin_tid;
    char* ovrin_name;
};

#endif
