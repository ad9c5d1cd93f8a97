#include "history.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "Channel.h"
#include "PvmChannel.h"
#include "evaluation.h"
#include "fatal_assert.h"
#include "report.h"

static const float FRESH_MAX = -10000.0f;
static const float RESET_MAX = -100000.0f;
static const float NO_MIN = std::numeric_limits<float>::infinity();
static const int ENTRY_ITEMS = 7;  // items per evaluation entry on the wire

MHistory::MHistory(int counters_wanted, int evaluations_wanted) {
    AllocateCounters(counters_wanted);
    AllocateEvaluations(evaluations_wanted);
}

// A count read from the wire, or 0 (reported) when it failed to read or
// cannot be true for the message.
int MHistory::ReadCount(Channel& channel, int message_bytes, int item_bytes, const char* what) {
    int count = 0;
    int result = channel.ReadInt(count);
    if (result >= 0) result = CheckWireCount(count, item_bytes, message_bytes);
    return Note(result, what) ? 0 : count;
}

// Reports a failed read; the record is then not complete.
bool MHistory::Note(int result, const char* what) {
    if (!ReportFailure(result, what)) return false;
    complete = false;
    return true;
}

// Whether a message read from its start holds items more wire items after
// the read ones, when the record has been read whole so far.
bool MHistory::Holds(int message_bytes, long long read, long long items) const {
    return complete && message_bytes - read * WIRE_ITEM_BYTES >= items * WIRE_ITEM_BYTES;
}

// A record alone in its message, read from its start, takes its counters and
// its entries as wire words, one unpack each, when the message's size shows
// that they are there and its encoding allows it (ReadWireWords): what
// item-by-item reads would give, for a fraction of their cost. Otherwise,
// and for a message cut short, every item is read by itself, each failure
// reported.
MHistory::MHistory(Channel& channel, bool alone_in_message) {
    const int bytes = MessageBytes(channel);  // one message throughout
    AllocateCounters(ReadCount(channel, bytes, WIRE_ITEM_BYTES, ") in packing counter length"));
    int result = 1;
    if (alone_in_message && Holds(bytes, 1, counter_length))
        result = ReadWireWords(channel, reinterpret_cast<std::uint32_t*>(counters), counter_length);
    if (result == 1) result = channel.ReadIntVector(counters, counter_length, 1);
    Note(result, ") in packing counters");
    AllocateEvaluations(ReadCount(channel, bytes, ENTRY_ITEMS * WIRE_ITEM_BYTES, ") in packing counter length"));
    const char* what = ") in unpacking counters";
    const long long entry_items = static_cast<long long>(evaluation_count) * ENTRY_ITEMS;
    if (alone_in_message && Holds(bytes, 2LL + counter_length, entry_items)) {
        std::uint32_t few[4 * ENTRY_ITEMS];  // a request's evaluations, mostly
        std::vector<std::uint32_t> more;
        std::uint32_t* words = few;
        if (entry_items > 4 * ENTRY_ITEMS) {
            more.resize(static_cast<size_t>(entry_items));
            words = more.data();
        }
        result = ReadWireWords(channel, words, static_cast<int>(entry_items));
        if (result == 0) {
            const std::uint32_t* w = words;
            for (int i = 0; i < evaluation_count; i++, w += ENTRY_ITEMS) {
                for (int k = 0; k < 4; k++) std::memcpy(max_eval + i + k * evaluation_count, w + k, sizeof(float));
                for (int k = 0; k < 3; k++) active_totals[i + k * evaluation_count] = static_cast<int>(w[4 + k]);
            }
            return;
        }
        if (Note(result, what)) return;
    }
    for (int i = 0; i < evaluation_count; i++) {
        Note(channel.ReadFloat(max_eval[i]), what);
        Note(channel.ReadFloat(min_eval[i]), what);
        Note(channel.ReadFloat(av_eval[i]), what);
        Note(channel.ReadFloat(totals[i]), what);
        Note(channel.ReadInt(active_totals[i]), what);
        Note(channel.ReadInt(max_solutions[i]), what);
        Note(channel.ReadInt(min_solutions[i]), what);
    }
}

MHistory::MHistory(MHistory* source, list<int> evaluations, int counters_wanted) {
    FATAL_ASSERT(counters_wanted <= source->counter_length);
    AllocateCounters(counters_wanted);
    AllocateEvaluations(evaluations.length());
    for (int i = 0; i < counter_length; i++) counters[i] = source->counters[i];
    int j = 0;
    for (int e : evaluations) {
        FATAL_ASSERT(e >= 0 && e < source->evaluation_count);
        max_eval[j] = source->max_eval[e];
        min_eval[j] = source->min_eval[e];
        av_eval[j] = source->av_eval[e];
        max_solutions[j] = source->max_solutions[e];
        min_solutions[j] = source->min_solutions[e];
        j++;
    }
}

MHistory::~MHistory() {
    delete[] counters;
    delete[] max_eval;       // the block of the four float arrays
    delete[] active_totals;  // the block of the three int arrays
}

// The allocations take a negative count as no size.
void MHistory::AllocateCounters(int wanted) {
    counter_length = wanted < 0 ? 0 : wanted;
    counters = new int[counter_length]();
}

// Every entry gets the values of one that has seen no value yet. The
// per-evaluation arrays share two blocks, one of floats (maxima, minima,
// averages, totals) and one of ints (value counts, holders of the maxima,
// of the minima), in that order, each array evaluation_count long: two
// allocations a record instead of seven.
void MHistory::AllocateEvaluations(int wanted) {
    evaluation_count = wanted < 0 ? 0 : wanted;
    max_eval = new float[4 * static_cast<size_t>(evaluation_count)];
    min_eval = max_eval + evaluation_count;
    av_eval = min_eval + evaluation_count;
    totals = av_eval + evaluation_count;
    active_totals = new int[3 * static_cast<size_t>(evaluation_count)];
    max_solutions = active_totals + evaluation_count;
    min_solutions = max_solutions + evaluation_count;
    for (int i = 0; i < evaluation_count; i++) {
        max_eval[i] = FRESH_MAX;
        min_eval[i] = NO_MIN;
        av_eval[i] = 0.0f;
        totals[i] = 0.0f;
        active_totals[i] = 0;
        max_solutions[i] = -1;
        min_solutions[i] = -1;
    }
}

void MHistory::IncrCounter(int counter_id) {
    FATAL_ASSERT(counter_id >= 1 && counter_id <= counter_length);
    counters[counter_id - 1]++;
}

void MHistory::AddEvaluation(float value, int i, int solution) {
    if (value > max_eval[i]) {
        max_eval[i] = value;
        max_solutions[i] = solution;
    }
    if (value < min_eval[i]) {
        min_eval[i] = value;
        min_solutions[i] = solution;
    }
    totals[i] += value;
    active_totals[i]++;
    av_eval[i] = totals[i] / static_cast<float>(active_totals[i]);
}

int MHistory::DeleteEvaluation(Evaluation* e, int solution, int count) {
    int reset = 0;
    for (int i = 0; i < count; i++) {
        if (e->GetSource(i) != -1) {
            totals[i] -= e->GetValue(i);
            active_totals[i]--;
            av_eval[i] = active_totals[i] != 0 ? totals[i] / static_cast<float>(active_totals[i]) : 0.0f;
        }
        if (max_solutions[i] == solution) {
            max_eval[i] = RESET_MAX;
            max_solutions[i] = -1;
            reset++;
        }
        if (min_solutions[i] == solution) {
            min_eval[i] = NO_MIN;
            min_solutions[i] = -1;
            reset++;
        }
    }
    return reset;
}

MHistory* MHistory::CreateHistory(list<int> evaluations) {
    return new MHistory(this, evaluations, counter_length);
}

void MHistory::WriteHistory(Channel& channel) {
    ReportFailure(channel.WriteInt(counter_length), ") in packing counter length");
    ReportFailure(channel.WriteIntVector(counters, counter_length, 1), ") in packing counters");
    ReportFailure(channel.WriteInt(evaluation_count), ") in packing counter length");
    const char* what = ") in packing counters";
    for (int i = 0; i < evaluation_count; i++) {
        ReportFailure(channel.WriteFloat(max_eval[i]), what);
        ReportFailure(channel.WriteFloat(min_eval[i]), what);
        ReportFailure(channel.WriteFloat(av_eval[i]), what);
        ReportFailure(channel.WriteFloat(totals[i]), what);
        ReportFailure(channel.WriteInt(active_totals[i]), what);
        ReportFailure(channel.WriteInt(max_solutions[i]), what);
        ReportFailure(channel.WriteInt(min_solutions[i]), what);
    }
}

int Channel::SendMessage(int tag, MHistory& h) {
    InitSend();
    h.WriteHistory(*this);
    return DoSend(tag);
}

// The per-solution record a memory keeps.
namespace {

// Appends the agent's id and a blank to text while the whole entry fits.
void note_agent(char (&text)[History::TEXT_ROOM], int agent) {
    char entry[16];
    int length = std::snprintf(entry, sizeof entry, "%d ", agent);
    size_t used = std::strlen(text);
    if (used + length < sizeof text) std::memcpy(text + used, entry, length + 1);
}

}  // namespace

History::History()
    : created_by_agent(0), deleted_by_agent(0), creation_time(0), deletion_time(0),
      last_selected_time(0), selected_by_agents(nullptr), number_times_selected(0),
      number_times_worked_on(0), number_times_searched(0), modifyers(), evaluators() {}

void History::SetCreation(int agent) { created_by_agent = agent; }

void History::SetDeletion(int agent) { deleted_by_agent = agent; }

void History::SetSearched(int) { ++number_times_searched; }

void History::BeenSelected(int) { ++number_times_selected; }

void History::SetWorkedOn(int times) { number_times_worked_on = times; }

void History::WorkedOn(int agent) {
    ++number_times_worked_on;
    note_agent(modifyers, agent);
}

void History::Evaluated(int agent) { note_agent(evaluators, agent); }
