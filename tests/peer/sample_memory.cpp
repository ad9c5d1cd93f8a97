#include "sample_memory.h"

#include <sstream>

#include "ovrin_def.h"

namespace {

// Messages of each tag the memory handles in one poll, besides the history
// request and its reply: ten insertions, each solution evaluated twice, some
// fetches and searches.
struct PollTraffic {
    int tag;
    int count;
};
const PollTraffic POLL_TRAFFIC[] = {
    {REQUEST_SOLUTION, 5},   {SOLUTION_RETURNED, 5},  {INSERT_SOLUTION, 10},  {SOLUTION_INSERTED, 10},
    {REQUEST_EVALUATION, 4}, {EVALUATION_RETURNED, 4}, {SET_EVALUATION, 20},  {EVALUATION_SET, 20},
    {SEARCH_SOLUTIONS, 2},   {SOLUTIONS_FOUND, 2},
};

}  // namespace

SampleMemory::SampleMemory() : record_(std::make_unique<MHistory>(COUNTERS, SLOTS)) {}

void SampleMemory::Count(int tag, int times) {
    for (int i = 0; i < times; i++) record_->IncrCounter(tag);
}

int SampleMemory::CheckIn() {
    Count(ADD_AGENT);
    Count(AGENT_ADDED);
    return ++agents_;
}

void SampleMemory::CheckOut() {
    Count(REMOVE_AGENT);
    Count(AGENT_REMOVED);
}

float SampleMemory::Value(int k, int j, int m) {
    // The best value climbs from 0.6 towards 1 and the worst falls from 0.5
    // towards 0.2; the others lie evenly between. Slot j is scaled by j + 1.
    double best = 1.0 - 0.4 / k;
    double worst = 0.2 + 0.3 / k;
    double share = static_cast<double>(m) / (SOLUTIONS_PER_POLL - 1);
    return static_cast<float>((j + 1) * (worst + (best - worst) * share));
}

void SampleMemory::Poll() {
    polls_++;
    for (const PollTraffic& t : POLL_TRAFFIC) Count(t.tag, t.count);
    for (int m = 0; m < SOLUTIONS_PER_POLL; m++) {
        int solution = (polls_ - 1) * SOLUTIONS_PER_POLL + m + 1;
        for (int j = 0; j < SLOTS; j++) record_->AddEvaluation(Value(polls_, j, m), j, solution);
    }
}

bool SampleMemory::SlotsOf(const char* names, list<int>& slots) {
    std::istringstream words(names ? names : "");
    std::string name;
    while (words >> name) {
        size_t slot = 0;
        while (slot < slot_names_.size() && slot_names_[slot] != name) slot++;
        if (slot == slot_names_.size()) {
            if (slot == SLOTS) return false;
            slot_names_.push_back(name);
        }
        slots.append(static_cast<int>(slot));
    }
    if (slots.empty()) {
        slots.append(0);
        slots.append(1);
    }
    return true;
}

MHistory* SampleMemory::History(const char* names) {
    Count(REQUEST_HISTORY);
    list<int> slots;
    if (!SlotsOf(names, slots)) {
        Count(EVALUATION_REQUEST_INVALID);
        return nullptr;
    }
    Poll();
    Count(HISTORY_RETURNED);
    return record_->CreateHistory(slots);
}
