#ifndef HISTORY_H
#define HISTORY_H

#include "list.h"

class Channel;
class Evaluation;

// A memory's statistics: one counter per message tag (the counter of tag t
// at index t - 1) and, per evaluation, the highest, lowest and average value
// counted, their total and number, and the solutions holding the extremes
// (-1 = none). Values are single precision in storage, arithmetic and on the
// wire. A memory keeps one up to date; an agent receives one per request.
class MHistory {
public:
    // Fresh record: counters 0; maximum -10000.0, minimum +infinity, no holders.
    MHistory(int counter_length, int evaluation_count);
    // Decodes a record from the message being read. Every item is read and
    // each failure reported; a count that fails to read or cannot be true
    // leaves the arrays it sizes empty. IsComplete tells whether every item
    // was read. alone_in_message says that the record is read from the
    // start of the message (a history reply), which lets the reader take
    // the parts that the message's size shows to be there in one unpack
    // each, with the same result.
    explicit MHistory(Channel& channel, bool alone_in_message = false);
    // The counters and the listed evaluations of source (entry j describes
    // the j-th element); totals and value counts start at zero.
    MHistory(MHistory* source, list<int> evaluations, int counter_length);
    ~MHistory();
    MHistory(const MHistory&) = delete;
    MHistory& operator=(const MHistory&) = delete;

    // The getters check nothing: indexes must lie within the counts.
    int GetCounterLength() { return counter_length; }
    int GetEvaluationCount() { return evaluation_count; }
    int GetCounter(int i) { return counters[i]; }
    float GetMaxEval(int i) { return max_eval[i]; }
    float GetMinEval(int i) { return min_eval[i]; }
    float GetAvEval(int i) { return av_eval[i]; }
    int GetMaxSolutions(int i) { return max_solutions[i]; }
    int GetMinSolution(int i) { return min_solutions[i]; }
    // False for a record decoded from a message that did not hold all of it.
    bool IsComplete() const { return complete; }

    void IncrCounter(int counter_id);  // ids 1 to counter_length
    void AddEvaluation(float value, int evaluation, int solution);
    // Removes a solution's values from the first count evaluations; returns
    // how many extremes it held, which are reset and must be found anew.
    int DeleteEvaluation(Evaluation* e, int solution, int count);
    // A new record (owned by the caller) with this record's counters and the
    // listed evaluations.
    MHistory* CreateHistory(list<int> evaluations);

    void WriteHistory(Channel& channel);  // appends the record to the message

private:
    void AllocateCounters(int wanted);
    void AllocateEvaluations(int wanted);
    int ReadCount(Channel& channel, int message_bytes, int item_bytes, const char* what);
    bool Holds(int message_bytes, long long read, long long items) const;
    bool Note(int result, const char* what);

    int counter_length;
    int evaluation_count;
    int* counters;
    float* max_eval;
    float* min_eval;
    float* av_eval;
    float* totals;
    int* active_totals;
    int* max_solutions;
    int* min_solutions;
    bool complete = true;
};

// A memory's record of one solution: who created and deleted it and when, its
// selections, how often it was worked on and searched, and the agents that
// modified and evaluated it (their ids as text, each followed by a blank).
// It stays inside the memory and never crosses a channel.
class History {
public:
    enum { TEXT_ROOM = 1000 };

    History();

    void SetCreation(int agent);   // the agent that created the solution
    void SetDeletion(int agent);   // the agent that deleted it
    void SetSearched(int agent);   // counts one search; the agent is not kept
    void BeenSelected(int agent);  // counts one selection; the agent is not kept
    void SetWorkedOn(int times);   // sets the worked-on count
    void WorkedOn(int agent);      // counts one modification by agent
    void Evaluated(int agent);     // notes that agent evaluated the solution

    int CreatedByAgent() const { return created_by_agent; }
    int DeletedByAgent() const { return deleted_by_agent; }
    int CreationTime() const { return creation_time; }
    int DeletionTime() const { return deletion_time; }
    int LastSelectedTime() const { return last_selected_time; }
    const int* SelectedByAgents() const { return selected_by_agents; }
    int TimesSelected() const { return number_times_selected; }
    int TimesWorkedOn() const { return number_times_worked_on; }
    int TimesSearched() const { return number_times_searched; }
    const char* Modifyers() const { return modifyers; }
    const char* Evaluators() const { return evaluators; }

private:
    int created_by_agent;
    int deleted_by_agent;
    int creation_time;
    int deletion_time;
    int last_selected_time;
    int* selected_by_agents;  // not owned: nothing here allocates or frees it
    int number_times_selected;
    int number_times_worked_on;
    int number_times_searched;
    char modifyers[TEXT_ROOM];
    char evaluators[TEXT_ROOM];
};

#endif
