// The statistics record: the memory-side arithmetic in single precision and
// the interleaved channel encoding with the failure reports of both sides.
#include <gtest/gtest.h>
#include <limits>

#include "cerr_capture.h"
#include "evaluation.h"
#include "fake_channel.h"
#include "PvmChannel.h"
#include "history.h"

namespace {

const float INF = std::numeric_limits<float>::infinity();

// Everything the wire carries of a record, as text.
std::vector<std::string> Fields(MHistory& h) {
    FakeChannel c;
    h.WriteHistory(c);
    return c.written;
}

TEST(MHistory, FreshEntriesHoldNoValue) {
    MHistory h(3, 2);
    EXPECT_EQ(Fields(h), (std::vector<std::string>{"i:3", "iv:0,0,0", "i:2", "f:-10000", "f:inf", "f:0", "f:0",
                                                   "i:0", "i:-1", "i:-1", "f:-10000", "f:inf", "f:0", "f:0",
                                                   "i:0", "i:-1", "i:-1"}));
}

TEST(MHistory, AddEvaluationComparesStrictly) {
    MHistory h(0, 3);
    h.AddEvaluation(5.0f, 0, 7);
    h.AddEvaluation(5.0f, 0, 8);  // equal to both extremes: holders stay
    h.AddEvaluation(2.0f, 0, 9);
    h.AddEvaluation(-10000.0f, 1, 4);  // not above the fresh maximum
    h.AddEvaluation(0.1f, 2, 1);
    h.AddEvaluation(0.2f, 2, 2);
    EXPECT_EQ(Fields(h), (std::vector<std::string>{"i:0", "iv:", "i:3",
                                                   "f:5", "f:2", "f:4", "f:12", "i:3", "i:7", "i:9",
                                                   "f:-10000", "f:-10000", "f:-10000", "f:-10000", "i:1", "i:-1", "i:4",
                                                   "f:0.2", "f:0.1", "f:0.15", "f:0.3", "i:2", "i:2", "i:1"}));
    EXPECT_EQ(h.GetAvEval(2), (0.1f + 0.2f) / 2.0f);  // single precision throughout
}

TEST(MHistory, DeleteEvaluationResetsHeldExtremesAndCountsThem) {
    MHistory h(0, 3);
    h.AddEvaluation(5.0f, 0, 7);  // solution 7 holds both extremes of 0 and 1
    h.AddEvaluation(3.0f, 1, 7);
    h.AddEvaluation(1.0f, 2, 8);  // evaluation 2: solution 7 holds neither
    h.AddEvaluation(4.0f, 2, 7);
    h.AddEvaluation(9.0f, 2, 6);
    Evaluation e(3, 0);
    e.SetValue(1, 0, 5.0f);
    e.SetValue(1, 2, 4.0f);  // evaluation 1 is unset in the solution's record
    EXPECT_EQ(h.DeleteEvaluation(&e, 7, 3), 4);
    EXPECT_EQ(Fields(h), (std::vector<std::string>{"i:0", "iv:", "i:3",
                                                   "f:-100000", "f:inf", "f:0", "f:0", "i:0", "i:-1", "i:-1",
                                                   "f:-100000", "f:inf", "f:3", "f:3", "i:1", "i:-1", "i:-1",
                                                   "f:9", "f:1", "f:5", "f:10", "i:2", "i:6", "i:8"}));
    Evaluation other(3, 0);
    EXPECT_EQ(h.DeleteEvaluation(&other, 8, 1), 0);  // holds nothing of evaluation 0
}

TEST(MHistory, CountersAreCountedById) {
    MHistory h(33, 0);
    h.IncrCounter(1);
    h.IncrCounter(33);
    h.IncrCounter(33);
    EXPECT_EQ(h.GetCounter(0), 1);
    EXPECT_EQ(h.GetCounter(32), 2);
    EXPECT_EQ(h.GetCounter(1), 0);
}

TEST(MHistoryDeathTest, IncrCounterOutOfRangeStops) {
    MHistory h(4, 0);
    EXPECT_DEATH(h.IncrCounter(0), "counter_id >= 1 && counter_id <= counter_length");
    EXPECT_DEATH(h.IncrCounter(5), "counter_id >= 1 && counter_id <= counter_length");
}

TEST(MHistory, CreateHistorySelectsListedEvaluations) {
    MHistory h(2, 3);
    h.IncrCounter(2);
    h.AddEvaluation(1.0f, 0, 10);
    h.AddEvaluation(3.0f, 2, 30);
    h.AddEvaluation(5.0f, 2, 31);
    list<int> wanted;
    wanted.append(2);
    wanted.append(0);
    wanted.append(2);
    MHistory* s = h.CreateHistory(wanted);
    EXPECT_EQ(Fields(*s), (std::vector<std::string>{"i:2", "iv:0,1", "i:3",
                                                    "f:5", "f:3", "f:4", "f:0", "i:0", "i:31", "i:30",
                                                    "f:1", "f:1", "f:1", "f:0", "i:0", "i:10", "i:10",
                                                    "f:5", "f:3", "f:4", "f:0", "i:0", "i:31", "i:30"}));
    delete s;
    EXPECT_EQ(h.GetEvaluationCount(), 3);  // the source keeps all its evaluations

    MHistory* none = h.CreateHistory(list<int>());
    EXPECT_EQ(Fields(*none), (std::vector<std::string>{"i:2", "iv:0,1", "i:0"}));
    delete none;
}

TEST(MHistory, ReadsBackWhatItWrites) {
    const int shapes[][2] = {{2, 2}, {0, 0}, {0, 2}, {3, 0}};  // counters, evaluations
    for (const auto& shape : shapes) {
        MHistory h(shape[0], shape[1]);
        if (shape[0] > 0) h.IncrCounter(shape[0]);
        if (shape[1] > 1) h.AddEvaluation(2.5f, 1, 3);
        FakeChannel c;
        EXPECT_EQ(c.SendMessage(32, h), -1);
        EXPECT_EQ(c.written.size(), 3u + shape[1] * 7) << shape[0] << " " << shape[1];
        MHistory back(c);
        EXPECT_EQ(back.GetCounterLength(), shape[0]);
        EXPECT_EQ(back.GetEvaluationCount(), shape[1]);
        EXPECT_EQ(Fields(back), Fields(h)) << shape[0] << " " << shape[1];
        EXPECT_TRUE(c.unread.empty()) << shape[0] << " " << shape[1];
        EXPECT_TRUE(back.IsComplete()) << shape[0] << " " << shape[1];
    }
}

// Wire item k (from 1) of a record of two counters and two evaluations.
const char* WriterText(int k) { return k == 1 || k == 3 ? ") in packing counter length" : ") in packing counters"; }
const char* ReaderText(int k) {
    return k == 1 || k == 3 ? ") in packing counter length" : k == 2 ? ") in packing counters" : ") in unpacking counters";
}

TEST(MHistory, WriterReportsEveryFailureAndWritesEverything) {
    MHistory h(2, 2);
    for (int k = 1; k <= 17; k++) {
        FakeChannel c(k);
        CerrCapture err;
        h.WriteHistory(c);
        EXPECT_EQ(err.Text(), std::string("Error (-7") + WriterText(k) + "\n") << k;
        EXPECT_EQ(c.operations, 17) << k;
    }
}

TEST(MHistory, ReaderReportsEveryFailureAndReadsEverything) {
    MHistory h(2, 2);
    h.IncrCounter(2);
    h.AddEvaluation(6.0f, 0, 1);
    h.AddEvaluation(4.0f, 1, 2);
    std::vector<std::string> sent = Fields(h);
    for (int k = 1; k <= 17; k++) {
        FakeChannel c(17 + k);  // the 17 writes come first
        h.WriteHistory(c);
        CerrCapture err;
        MHistory back(c);
        EXPECT_EQ(err.Text(), std::string("Error (-7") + ReaderText(k) + "\n") << k;
        EXPECT_FALSE(back.IsComplete()) << k;
        if (k < 4) continue;  // a lost count shifts what follows
        std::vector<std::string> got = Fields(back);
        for (int i = 0; i < 17; i++) {
            if (i + 1 != k) {
                EXPECT_EQ(got[i], sent[i]) << "failed item " << k << ", item " << i + 1;
            }
        }
    }
}

// A fake channel that tells the size of its message, as PVM does: every
// number a wire item of 4 bytes, plus extra_bytes.
class SizedFakeChannel : public FakeChannel, public SizedMessage {
public:
    int extra_bytes = 0;
    int ReceivedBytes() override { return static_cast<int>(sent_) * WIRE_ITEM_BYTES + extra_bytes; }
    void Seal() { sent_ = unread.size(); }  // the message is what is queued now

private:
    size_t sent_ = 0;
};

// Told that it is alone in its message, a record on a channel other than
// PVM's (whose wire words it cannot take) reads as without the hint, item by
// item, whether the message holds all of it, more, or less.
TEST(MHistory, ReaderAloneInAMessageOfAnotherChannelReadsItemByItem) {
    MHistory h(2, 3);
    h.IncrCounter(1);
    for (int j = 0; j < 3; j++) {
        h.AddEvaluation(1.5f + j, j, 10 + j);
        h.AddEvaluation(-2.0f * j, j, 20 + j);
    }
    const std::vector<std::string> sent = Fields(h);
    struct Case {
        const char* what;
        int dropped;      // numbers cut off the end of the message
        int extra_bytes;  // bytes the message holds beyond its numbers
    };
    const Case cases[] = {
        {"whole", 0, 0},
        {"with bytes after the record", 0, 8},
        {"last item cut", 1, 0},
        {"last two items cut", 2, 0},
    };
    for (const Case& c : cases) {
        for (bool alone : {false, true}) {
            SizedFakeChannel channel;
            h.WriteHistory(channel);
            for (int i = 0; i < c.dropped; i++) channel.unread.pop_back();
            channel.extra_bytes = c.extra_bytes;
            channel.Seal();
            int before = channel.operations;
            CerrCapture err;
            MHistory back(channel, alone);
            std::string errors = err.Text();
            std::string lines;
            for (int i = 0; i < c.dropped; i++) lines += "Error (-5) in unpacking counters\n";
            EXPECT_EQ(errors, lines) << c.what << " " << alone;
            if (c.dropped == 0) {
                EXPECT_TRUE(back.IsComplete()) << c.what << " " << alone;
                EXPECT_EQ(Fields(back), sent) << c.what << " " << alone;
            } else {
                EXPECT_FALSE(back.IsComplete()) << c.what << " " << alone;
                std::vector<std::string> got = Fields(back);
                for (size_t i = 0; i + c.dropped < sent.size(); i++)
                    EXPECT_EQ(got[i], sent[i]) << c.what << " " << alone << ", item " << i + 1;
            }
            EXPECT_EQ(channel.operations - before, 3 + 3 * 7) << c.what << " " << alone;
        }
    }
}

TEST(MHistory, ReaderTakesNoSizeFromNegativeCounts) {
    FakeChannel c;
    c.unread = {-5, -1};
    CerrCapture err;
    MHistory back(c);
    EXPECT_EQ(err.Text(), "Error (-12) in packing counter length\nError (-12) in packing counter length\n");
    EXPECT_EQ(back.GetCounterLength(), 0);
    EXPECT_EQ(back.GetEvaluationCount(), 0);
    EXPECT_FALSE(back.IsComplete());
}

}  // namespace
