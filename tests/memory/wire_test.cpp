// The PVM channel through a live daemon: every field kind and both records
// make a round trip to the process's own task, and malformed replies from
// the scripted peer are decoded without overrun or unbounded allocation.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <pvm3.h>

#include "PvmChannel.h"
#include "cerr_capture.h"
#include "evaluation.h"
#include "history.h"
#include "memory_peer_support.h"
#include "ovrin_def.h"

namespace {

// Each test talks to its own task. SetUp enrolls the process with pvm_mytid, which fails without a
// running daemon, and points the channel at that task id, so every send comes back to this same
// process.
class Wire : public ::testing::Test {
protected:
    void SetUp() override {
        me = pvm_mytid();
        ASSERT_GT(me, 0) << "no PVM daemon";
        self.SetTaskId(me);
    }
    void TearDown() override { pvm_exit(); }
    int me = -1;
    PvmChannel self;
};

TEST_F(Wire, EveryFieldKindComesBack) {
    int ints[] = {1, 99, 2, 99, 3};
    float floats[] = {0.5f, -std::numeric_limits<float>::infinity()};
    double doubles[] = {1e300, -2.25};
    ASSERT_EQ(self.InitSend(), 1);
    EXPECT_GE(self.WriteInt(-7), 0);
    EXPECT_GE(self.WriteFloat(0.1f), 0);
    EXPECT_GE(self.WriteDouble(0.1), 0);
    // A count of 3 with stride 2 sends ints[0], ints[2] and ints[4], that is 1, 2 and 3, so the
    // 99s are skipped.
    EXPECT_GE(self.WriteIntVector(ints, 3, 2), 0);
    EXPECT_GE(self.WriteFloatVector(floats, 2, 1), 0);
    EXPECT_GE(self.WriteDoubleVector(doubles, 2, 1), 0);
    // A null string is accepted and goes out differently from an empty one, as the next test
    // shows.
    EXPECT_EQ(self.WriteString(nullptr), 0);
    EXPECT_EQ(self.WriteString(""), 0);
    EXPECT_EQ(self.WriteString("agent one"), 0);
    ASSERT_EQ(self.DoSend(40), 1);

    ASSERT_EQ(self.GetResponse(-1), 40);
    int i = 0;
    float f = 0;
    double d = 0;
    int iv[6] = {0};
    float fv[2] = {0};
    double dv[2] = {0};
    EXPECT_GE(self.ReadInt(i), 0);
    EXPECT_GE(self.ReadFloat(f), 0);
    EXPECT_GE(self.ReadDouble(d), 0);
    // Reading with the same stride puts 1, 2 and 3 into iv[0], iv[2] and iv[4] and leaves the odd
    // slots at 0.
    EXPECT_GE(self.ReadIntVector(iv, 3, 2), 0);
    EXPECT_GE(self.ReadFloatVector(fv, 2, 1), 0);
    EXPECT_GE(self.ReadDoubleVector(dv, 2, 1), 0);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(d, 0.1);
    EXPECT_EQ(std::vector<int>(iv, iv + 6), (std::vector<int>{1, 0, 2, 0, 3, 0}));
    EXPECT_EQ(fv[0], 0.5f);
    EXPECT_TRUE(std::isinf(fv[1]) && fv[1] < 0);
    EXPECT_EQ(dv[0], 1e300);
    EXPECT_EQ(dv[1], -2.25);

    // Starting from a non-null value proves that ReadString overwrites the pointer with null when
    // the string was null.
    char* s = reinterpret_cast<char*>(1);
    EXPECT_EQ(self.ReadString(s), 0);
    EXPECT_EQ(s, nullptr);
    // For a non-null string, ReadString allocates an array that the caller must free with
    // delete[].
    EXPECT_EQ(self.ReadString(s), 0);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "");
    delete[] s;
    EXPECT_EQ(self.ReadString(s), 0);
    EXPECT_STREQ(s, "agent one");
    delete[] s;
    EXPECT_LT(self.ReadInt(i), 0);  // nothing more in the message
}

TEST_F(Wire, NullAndEmptyStringsDifferOnTheWire) {
    // A null string goes out as a lone count of 0 with no characters after it.
    self.SendMessage(41, static_cast<const char*>(nullptr));
    ASSERT_EQ(self.GetResponse(41), 41);
    int n = -1;
    EXPECT_EQ(self.ReadInt(n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_LT(self.ReadInt(n), 0);

    // An empty string goes out as count 1 followed by the packed string, which is read here
    // directly with pvm_upkstr. As with 4 for "abc" in the malformed cases, the count is one more
    // than the number of characters.
    self.SendMessage(41, "");
    ASSERT_EQ(self.GetResponse(41), 41);
    EXPECT_EQ(self.ReadInt(n), 0);
    EXPECT_EQ(n, 1);
    char text[4] = "xyz";
    EXPECT_EQ(pvm_upkstr(text), 0);
    EXPECT_STREQ(text, "");
}

// A list goes out as its length followed by its elements, so an empty list is a single 0.
TEST_F(Wire, ListsTravelAsCountAndElements) {
    list<int> ids;
    EXPECT_EQ(self.SendMessage(42, ids), 1);
    ASSERT_EQ(self.GetResponse(42), 42);
    int v[4] = {-1};
    EXPECT_EQ(self.ReadInt(v[0]), 0);
    EXPECT_EQ(v[0], 0);
    EXPECT_LT(self.ReadInt(v[1]), 0);

    for (int x : {8, 3, 8}) ids.append(x);
    self.SendMessage(42, ids);
    ASSERT_EQ(self.GetResponse(42), 42);
    // The count 3 lands in v[0], followed by the elements 8, 3 and 8 in order.
    EXPECT_EQ(self.ReadIntVector(v, 4, 1), 0);
    EXPECT_EQ(std::vector<int>(v, v + 4), (std::vector<int>{3, 8, 3, 8}));
}

TEST_F(Wire, RecordsComeBackEqual) {
    Evaluation e(3, 0);
    e.SetValue(2, 0, 0.3f);
    e.SetValue(5, 2, -1e30f);
    EXPECT_EQ(self.SendMessage(EVALUATION_RETURNED, e), 1);
    ASSERT_EQ(self.GetResponse(-1), EVALUATION_RETURNED);
    Evaluation eb(self);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(eb.GetValue(i), e.GetValue(i)) << i;
        EXPECT_EQ(eb.GetSource(i), e.GetSource(i)) << i;
    }

    // h has 33 counters and 2 evaluation entries. After the round trip, IncrCounter(3) shows up as
    // GetCounter(2) equal to 1.
    MHistory h(33, 2);
    h.IncrCounter(3);
    h.AddEvaluation(1.5f, 1, 9);  // entry 0 stays fresh: -10000.0, +inf, holders -1
    EXPECT_EQ(self.SendMessage(32, h), 1);
    ASSERT_EQ(self.GetResponse(32), 32);
    // Decoding the history must write nothing to std::cerr.
    CerrCapture err;
    MHistory hb(self);
    EXPECT_EQ(err.Text(), "");
    ASSERT_EQ(hb.GetCounterLength(), 33);
    ASSERT_EQ(hb.GetEvaluationCount(), 2);
    EXPECT_EQ(hb.GetCounter(2), 1);
    EXPECT_EQ(hb.GetMaxEval(0), -10000.0f);
    EXPECT_EQ(hb.GetMinEval(0), std::numeric_limits<float>::infinity());
    EXPECT_EQ(hb.GetMaxSolutions(0), -1);
    EXPECT_EQ(hb.GetMinSolution(0), -1);
    EXPECT_EQ(hb.GetAvEval(1), 1.5f);
    EXPECT_EQ(hb.GetMaxSolutions(1), 9);
}

TEST_F(Wire, ChannelWithoutPeer) {
    PvmChannel nobody;
    EXPECT_EQ(nobody.TaskId(), -1);
    EXPECT_EQ(nobody.SendMessage(43, 1), 1);  // reaches no task, still 1
    self.SendMessage(44, 5);
    EXPECT_EQ(nobody.GetResponse(-1), 44);  // accepts any sender: only the second message arrived
    int v = 0;
    // The value read is the 5 that self sent to its own task.
    EXPECT_EQ(nobody.ReadInt(v), 0);
    EXPECT_EQ(v, 5);
}

// A reply from the peer to a bare request with tag 50, read as one string.
struct StringCase {
    const char* body;
    int result;
    const char* text;  // null: no array
};

// Each case starts a scripted peer that answers tag 50 with a tag 51 reply carrying the case body.
// ReadString must return the listed code and leave either the listed text or a null pointer.
TEST_F(Wire, MalformedStringsNeitherOverrunNorAllocateFromTheirCount) {
    const StringCase cases[] = {
        {"i:4 pkstr:abc", 0, "abc"},
        {"i:10 pkstr:abc", 0, "abc"},       // shorter than announced
        {"i:3 pkstr:hello", -12, ""},        // longer than announced: the read fails
        {"i:-4 pkstr:abc", -12, nullptr},
        {"i:2000000000 pkstr:x", -12, nullptr},
        {"i:6", -12, nullptr},               // more characters announced than the message holds
        {"i:6 i:2", -5, ""},                  // the characters themselves are missing
    };
    for (const StringCase& c : cases) {
        MemoryPeer peer(std::string("50 reply 51 ") + c.body + "\n");
        ASSERT_GT(peer.Tid(), 0) << peer.Errors();
        PvmChannel memory(peer.Tid());
        memory.SendMessage(50);
        ASSERT_EQ(memory.GetResponse(-1), 51) << c.body;
        char* s = nullptr;
        EXPECT_EQ(memory.ReadString(s), c.result) << c.body;
        if (c.text) {
            ASSERT_NE(s, nullptr) << c.body;
            EXPECT_STREQ(s, c.text) << c.body;
        } else {
            EXPECT_EQ(s, nullptr) << c.body;
        }
        // delete[] on a null pointer does nothing, so every case can release s the same way.
        delete[] s;
    }
}

}  // namespace
