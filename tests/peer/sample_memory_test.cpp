// The sample memory: its statistics must evolve exactly as README.md says,
// poll by poll, and reach a client unchanged through the peer over PVM.
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <pvm3.h>

#include "PvmChannel.h"
#include "child_process.h"
#include "files.h"
#include "memory_peer_support.h"
#include "ovrin_def.h"
#include "sample_memory.h"

namespace {

using History = std::unique_ptr<MHistory>;

// Messages of each tag handled per poll, by counter index (tag - 1).
int PerPoll(int index) {
    // Counter index i holds tag i + 1. The counts match the poll's fixed traffic in
    // sample_memory.cpp, plus one history request and one reply per poll; every other tag grows by
    // 0 per poll.
    switch (index + 1) {
    case INSERT_SOLUTION: case SOLUTION_INSERTED: return 10;
    case SET_EVALUATION: case EVALUATION_SET: return 20;
    case REQUEST_SOLUTION: case SOLUTION_RETURNED: return 5;
    case REQUEST_EVALUATION: case EVALUATION_RETURNED: return 4;
    case SEARCH_SOLUTIONS: case SOLUTIONS_FOUND: return 2;
    case REQUEST_HISTORY: case HISTORY_RETURNED: return 1;
    default: return 0;
    }
}

// Mean of the best and worst value of slot 0 over polls 1 to k: the average
// of all values counted, in exact arithmetic.
double MeanOverPolls(int k) {
    double sum = 0;
    // Each poll's values are evenly spaced, so their mean is the midpoint of that poll's best and
    // worst. For k = 1 the midpoint is (0.6 + 0.5) / 2 = 0.55; for k = 2 it is (0.8 + 0.35) / 2 =
    // 0.575, so the mean over both polls is 0.5625.
    for (int i = 1; i <= k; i++) sum += (1.0 - 0.4 / i + 0.2 + 0.3 / i) / 2;
    return sum / k;
}

// Lengths are asserted first so the loops stay in range. Floats are compared with ==, so values
// that cross PVM must arrive bit for bit.
void ExpectSame(MHistory& a, MHistory& b) {
    ASSERT_EQ(a.GetCounterLength(), b.GetCounterLength());
    ASSERT_EQ(a.GetEvaluationCount(), b.GetEvaluationCount());
    for (int i = 0; i < a.GetCounterLength(); i++) EXPECT_EQ(a.GetCounter(i), b.GetCounter(i)) << i;
    for (int j = 0; j < a.GetEvaluationCount(); j++) {
        EXPECT_EQ(a.GetMaxEval(j), b.GetMaxEval(j)) << j;
        EXPECT_EQ(a.GetMinEval(j), b.GetMinEval(j)) << j;
        EXPECT_EQ(a.GetAvEval(j), b.GetAvEval(j)) << j;
        EXPECT_EQ(a.GetMaxSolutions(j), b.GetMaxSolutions(j)) << j;
        EXPECT_EQ(a.GetMinSolution(j), b.GetMinSolution(j)) << j;
    }
}

TEST(SampleMemory, EveryPollGrowsTheCountersAndMovesTheStatistics) {
    SampleMemory memory;
    ASSERT_EQ(memory.CheckIn(), 1);
    float last_max = 0, last_min = 1e9, last_av = 0;
    for (int k = 1; k <= 60; k++) {
        History h(memory.History("quality overlap"));
        ASSERT_TRUE(h) << k;
        ASSERT_EQ(h->GetCounterLength(), 33);
        ASSERT_EQ(h->GetEvaluationCount(), 2);
        EXPECT_EQ(h->GetCounter(2), 10 * k);
        for (int i = 0; i < 33; i++) {
            // The one check-in adds 1 to the agent counters once, not once per poll.
            int agents = i + 1 == ADD_AGENT || i + 1 == AGENT_ADDED ? 1 : 0;
            EXPECT_EQ(h->GetCounter(i), PerPoll(i) * k + agents) << "counter " << i << " poll " << k;
        }
        for (int j = 0; j < 2; j++) {
            float scale = j + 1.0f;
            // Slot j is scaled by j + 1. The best value rises with k and the worst falls, so after
            // k polls the max is poll k's best and the min is poll k's worst. For k = 2, slot 1:
            // max 2 * 0.8 = 1.6, min 2 * 0.35 = 0.7.
            EXPECT_FLOAT_EQ(h->GetMaxEval(j), scale * (1.0 - 0.4 / k)) << k;
            EXPECT_FLOAT_EQ(h->GetMinEval(j), scale * (0.2 + 0.3 / k)) << k;
            EXPECT_NEAR(h->GetAvEval(j), scale * MeanOverPolls(k), 1e-5) << k;
            // Solutions are numbered from 1, ten per poll, so poll k adds 10k - 9 to 10k. The best
            // of them is m = 9, the last; the worst is m = 0, the first.
            EXPECT_EQ(h->GetMaxSolutions(j), 10 * k) << k;
            EXPECT_EQ(h->GetMinSolution(j), 10 * k - 9) << k;
        }
        EXPECT_GT(h->GetMaxEval(0), last_max);
        EXPECT_LT(h->GetMinEval(0), last_min);
        EXPECT_GT(h->GetAvEval(0), last_av);
        EXPECT_LT(h->GetMinEval(0), h->GetAvEval(0));
        EXPECT_LT(h->GetAvEval(0), h->GetMaxEval(0));
        // The comma operator lets one statement keep all three values for the next poll's
        // comparisons.
        last_max = h->GetMaxEval(0), last_min = h->GetMinEval(0), last_av = h->GetAvEval(0);
    }
    EXPECT_FLOAT_EQ(last_max, 1.0f - 0.4f / 60);
}

TEST(SampleMemory, NamesKeepTheirEvaluationsAndTooManyAreRefused) {
    SampleMemory memory;
    History first(memory.History("quality overlap"));
    // The first request gave "quality" slot 0 and "overlap" slot 1. Position 0 here is overlap,
    // slot 1, so it is scaled by 2 at poll 2, and the repeated name gives a third evaluation.
    History swapped(memory.History("overlap quality overlap"));
    // An empty name list and a null one both fall back to slots 0 and 1.
    History none(memory.History(""));
    History null_names(memory.History(nullptr));
    ASSERT_TRUE(first && swapped && none && null_names);
    ASSERT_EQ(swapped->GetEvaluationCount(), 3);
    EXPECT_FLOAT_EQ(swapped->GetMaxEval(0), 2 * SampleMemory::Value(2, 0, 9));  // overlap is slot 1
    EXPECT_FLOAT_EQ(swapped->GetMaxEval(1), SampleMemory::Value(2, 0, 9));
    EXPECT_EQ(swapped->GetMaxEval(2), swapped->GetMaxEval(0));
    for (MHistory* h : {none.get(), null_names.get()}) {
        ASSERT_EQ(h->GetEvaluationCount(), 2);
        EXPECT_FLOAT_EQ(h->GetMaxEval(1), 2 * h->GetMaxEval(0));
    }

    // Eight slots: two are named, six more fit, the ninth name does not.
    EXPECT_FALSE(memory.History("a b c d e f g"));
    // The refused request ran no poll, so the count stays at the four that succeeded. Its names a
    // to f still took slots 2 to 7 before g found no slot, so the next request names only known
    // slots.
    EXPECT_EQ(memory.Polls(), 4);
    History full(memory.History("a b c d e f"));
    ASSERT_TRUE(full);
    EXPECT_EQ(memory.Polls(), 5);
    // The refused request is counted both as a history request and as an invalid one, so there are
    // six requests and five replies.
    EXPECT_EQ(full->GetCounter(EVALUATION_REQUEST_INVALID - 1), 1);
    EXPECT_EQ(full->GetCounter(REQUEST_HISTORY - 1), 6);
    EXPECT_EQ(full->GetCounter(HISTORY_RETURNED - 1), 5);
    // Position 5 is "f", slot 7, so its values are scaled by 8 at poll 5.
    EXPECT_FLOAT_EQ(full->GetMaxEval(5), 8 * SampleMemory::Value(5, 0, 9));
}

// The peer as the client sees it: check-in, two polls, check-out, each reply
// equal to what a local sample memory answers to the same requests.
void ServeThroughPvm(int peer_tid) {
    PvmChannel memory(peer_tid);
    // A local memory given the same requests in the same order must produce the same records the
    // peer sends.
    SampleMemory expected;
    ASSERT_EQ(memory.CheckInto("Zorvane", 1), expected.CheckIn());
    History first(memory.RequestHistory("quality overlap"));
    History second(memory.RequestHistory("quality overlap"));
    ASSERT_TRUE(first && second);
    // Counter index 2 grows by ten per poll: 10 after the first history, 20 after the second.
    EXPECT_EQ(first->GetCounter(2), 10);
    EXPECT_EQ(second->GetCounter(2), 20);
    EXPECT_GT(second->GetMaxEval(1), first->GetMaxEval(1));
    EXPECT_LT(second->GetMinEval(1), first->GetMinEval(1));
    EXPECT_NE(second->GetAvEval(1), first->GetAvEval(1));
    History local(expected.History("quality overlap"));
    ExpectSame(*first, *local);
    local.reset(expected.History("quality overlap"));
    ExpectSame(*second, *local);

    EXPECT_EQ(memory.CheckOutOf("Zorvane", 1), 1);
    // The check-out is applied locally too, so the agent counters of the next pair of records
    // agree.
    expected.CheckOut();
    History after(memory.RequestHistory(""));
    ASSERT_TRUE(after);
    local.reset(expected.History(""));
    ExpectSame(*after, *local);
    EXPECT_EQ(after->GetCounter(REMOVE_AGENT - 1), 1);
}

TEST(SamplePeer, ServesEvolvingHistoriesThroughPvm) {
    MemoryPeer peer("* sample\n");
    ASSERT_GT(peer.Tid(), 0) << peer.Errors();
    ServeThroughPvm(peer.Tid());
    // The peer logs each request as its tag, the sender's tid and its items; the check-in carries
    // the name and the number.
    EXPECT_TRUE(peer.WaitForLog("14 " + std::to_string(pvm_mytid()) + " s:Zorvane i:1\n"));
    // The final history request, with no names, is logged with an empty string item.
    EXPECT_TRUE(peer.WaitForLog("31 " + std::to_string(pvm_mytid()) + " s:\n")) << peer.Log();
}

TEST(SamplePeer, RunsFromTheCommandLine) {
    std::string dir = TempFolder() + "/sample_peer.XXXXXX";
    // mkdtemp fills in the XXXXXX of the string in place, which is why it gets the string's
    // writable data.
    ASSERT_TRUE(mkdtemp(dir.data()));
    std::string log = dir + "/log";
    {
        ChildProcess peer({MEMORY_PEER_BINARY, "--sample", log});
        // The binary's first output line is "tid N"; once a newline has arrived, the line can be
        // parsed.
        ASSERT_TRUE(peer.WaitForText("\n", 10)) << peer.Errors();
        int tid = -1;
        ASSERT_EQ(std::sscanf(peer.Output().c_str(), "tid %d", &tid), 1);
        ServeThroughPvm(tid);
    }
    std::remove(log.c_str());
    rmdir(dir.c_str());
}

TEST(SamplePeer, RefusesTooManyNamesAndKeepsServing) {
    // Only tag 31, the history request, is served by the sample memory here.
    MemoryPeer peer("31 sample\n");
    ASSERT_GT(peer.Tid(), 0) << peer.Errors();
    PvmChannel memory(peer.Tid());
    // Nine names exceed the eight slots, so the reply is a null record.
    EXPECT_FALSE(History(memory.RequestHistory("a b c d e f g h i")));
    History next(memory.RequestHistory("a"));
    ASSERT_TRUE(next);
    // The refused request ran no poll, so this one is the first: 10 insertions, and one invalid
    // request counted.
    EXPECT_EQ(next->GetCounter(2), 10);
    EXPECT_EQ(next->GetCounter(EVALUATION_REQUEST_INVALID - 1), 1);
}

}  // namespace
