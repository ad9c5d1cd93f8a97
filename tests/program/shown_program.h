#ifndef TESTS_SHOWN_PROGRAM_H
#define TESTS_SHOWN_PROGRAM_H

// The monitor's windows checked against the sample memory it polls.
#include <memory>
#include <string>
#include <vector>

#include "history.h"
#include "program_fixture.h"
#include "sample_memory.h"

// The statistics of poll k of the sample memory, with the text a value has
// once written with six decimals.
struct Replay {
    SampleMemory memory;
    std::vector<std::unique_ptr<MHistory>> polls;
    Replay() { memory.CheckIn(); }
    MHistory& Poll(int k) {
        while (static_cast<int>(polls.size()) < k) polls.emplace_back(memory.History(kNames));
        return *polls[k - 1];
    }
};

// What the windows show, read in one event: every counter's value and
// label, the -data of the five elements of each evaluation, the state of
// each graph window and of the main window.
extern const char kSnapshot[];

class ShownProgram : public Program {
protected:
    // Checks a snapshot against the replayed memory: every counter and
    // label, one point a poll in every graph, each at the value of its
    // poll, and every window withdrawn. Returns the polls shown.
    int CheckSnapshot(const std::string& result, Replay& replay);
};

#endif
