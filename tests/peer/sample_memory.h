#ifndef SAMPLE_MEMORY_H
#define SAMPLE_MEMORY_H

#include <memory>
#include <string>
#include <vector>

#include "history.h"

// A plausible memory for demos and tests: it answers check-ins, check-outs
// and history requests, and with every history request ("poll") it inserts
// and evaluates ten more solutions, so its statistics grow and converge.
// Everything is a function of the order of the requests; tests/peer/README.md
// gives the exact values.
class SampleMemory {
public:
    static const int COUNTERS = 33;
    static const int SLOTS = 8;              // evaluations the memory keeps
    static const int SOLUTIONS_PER_POLL = 10;

    SampleMemory();

    int CheckIn();   // the new agent's id: 1 for the first check-in, then 2, ...
    void CheckOut();
    // Runs one poll and returns a new record (owned by the caller) of the
    // named evaluations, blank-separated; no names gives the first two.
    // Null when more distinct names than SLOTS have been asked for; such a
    // request runs no poll.
    MHistory* History(const char* names);

    int Polls() const { return polls_; }

    // The value that solution m (0 to SOLUTIONS_PER_POLL - 1) of poll k
    // (from 1) has for evaluation slot j.
    static float Value(int k, int j, int m);

private:
    void Count(int tag, int times = 1);
    void Poll();
    // The slot of every name, giving new names the next free slots; false
    // when the slots run out.
    bool SlotsOf(const char* names, list<int>& slots);

    std::unique_ptr<MHistory> record_;
    std::vector<std::string> slot_names_;
    int polls_ = 0;
    int agents_ = 0;
};

#endif
