// Partial solutions over PVM: inserted into and requested from the scripted
// memory peer, malformed replies refused; and the byte-buffer channel of the
// fuzz targets decodes and encodes exactly what PVM's default encoding holds.
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <pvm3.h>
#include <string>
#include <vector>

#include "PvmChannel.h"
#include "cerr_capture.h"
#include "memory_peer_support.h"
#include "object_def.h"
#include "wire_bytes_channel.h"

namespace {

// pvm_mytid enrols the process in PVM and returns a positive task id only when a daemon runs.
// TearDown's pvm_exit leaves PVM again after each test.
class OverPvm : public ::testing::Test {
protected:
    void SetUp() override {
        me = pvm_mytid();
        ASSERT_GT(me, 0) << "no PVM daemon";
    }
    void TearDown() override { pvm_exit(); }
    int me = -1;
};

// Two placements, the first one assigned.
partial_solution Sample() {
    // A count of 2, then two x y angle triples: (1.5, −2, 0.25) and (3, 4, 5).
    std::istringstream text("2  1.5 -2 0.25  3 4 5");
    partial_solution ps;
    ps.solution().read_from_stream(text);
    ps.assigned() = assigned_objects(2);
    ps.assigned().assign(0);
    return ps;
}

TEST_F(OverPvm, InsertSendsTheItemsAndRequestFillsTheSolution) {
    // Going by the expected log and results, the peer answers the insert with the single int 7. It
    // answers the request with two placements, a flag count of 2, an assigned count of 1 and the
    // flags 0 and 1.
    MemoryPeer peer(
        "2 read i,d,d,d,d,d,d,i,i,i,i reply 3 i:7\n"
        "1 read i reply 4 i:2 d:0.5 d:-1 d:6.25 d:1e300 d:-0 d:3 i:2 i:1 i:0 i:1\n");
    ASSERT_GT(peer.Tid(), 0) << peer.Errors();
    PvmChannel memory(peer.Tid());
    EXPECT_EQ(memory.InsertSolution(Sample()), 7);
    ASSERT_TRUE(peer.WaitForLog("\n"));
    // The log holds tag 2, this task's id, the count 2, the six doubles, the flag count 2, the
    // assigned count 1 and the flags 1 and 0.
    EXPECT_EQ(peer.Log(), "2 " + std::to_string(me) + " i:2 d:1.5 d:-2 d:0.25 d:3 d:4 d:5 i:2 i:1 i:1 i:0\n");

    partial_solution ps;
    CerrCapture err;
    // Returns the 8 it was given, and writes nothing on cerr when the reply is well formed.
    EXPECT_EQ(memory.RequestSolution(8, ps), 8);
    EXPECT_EQ(err.Text(), "");
    ASSERT_EQ(ps.solution().num_objects(), 2);
    EXPECT_EQ(ps.solution()[0].x, 0.5);
    EXPECT_EQ(ps.solution()[0].y, -1.0);
    EXPECT_EQ(ps.solution()[0].angle, 6.25);
    EXPECT_EQ(ps.solution()[1].x, 1e300);
    // signbit is needed because −0 == 0, so EXPECT_EQ could not tell the reply's −0 from +0.
    EXPECT_TRUE(std::signbit(ps.solution()[1].y));
    EXPECT_EQ(ps.solution()[1].angle, 3.0);
    ASSERT_EQ(ps.assigned().num_objects(), 2);
    EXPECT_EQ(ps.assigned().num_assigned(), 1);
    EXPECT_EQ(ps.assigned().is_assigned(0), 0);
    EXPECT_EQ(ps.assigned().is_assigned(1), 1);
}

// The expected errors have one line per nesting level, innermost first, and end with the request's
// own refusal line.
struct Malformed {
    const char* name;
    const char* body;    // the SOLUTION_RETURNED reply's items
    std::string errors;  // all the request writes on cerr
};

// Lets gtest print the case's name instead of the struct's bytes.
void PrintTo(const Malformed& c, std::ostream* os) {
    *os << c.name;
}

const std::string no_data = std::to_string(PvmNoData);
const std::string bad_msg = std::to_string(PvmBadMsg);
const std::string refused = "Error reading the solution\n";

// The cases are: a negative placement count; 100000 placements with three doubles behind them; a
// placement with no angle, which gives PvmNoData; a negative flag count; a missing assigned count;
// and one placement against two flags, which is refused only after both parts are read.
const Malformed MALFORMED[] = {
    {"NegativePlacementCount", "i:-1 i:0 i:0",
     "Error (" + bad_msg + ") in unpacking solution_vector::nb_objects\nError (" + bad_msg +
         ") in unpacking partial_solution::theSolution\n" + refused},
    {"CountBeyondTheMessage", "i:100000 d:1 d:2 d:3",
     "Error (" + bad_msg + ") in unpacking solution_vector::nb_objects\nError (" + bad_msg +
         ") in unpacking partial_solution::theSolution\n" + refused},
    {"PlacementCutShort", "i:1 d:1 d:2 i:0",
     "Error (" + no_data + ") in unpacking displacement::angle\nError (" + no_data +
         ") in unpacking solution_vector::theObjectDisplacement[0]\nError (" + no_data +
         ") in unpacking partial_solution::theSolution\n" + refused},
    {"NegativeFlagCount", "i:0 i:-3 i:0",
     "Error (" + bad_msg + ") in unpacking assigned_objects::nb_objects\nError (" + bad_msg +
         ") in unpacking partial_solution::assignedList\n" + refused},
    {"FlagsCutShort", "i:0 i:0",
     "Error (" + no_data + ") in unpacking assigned_objects::nb_assigned_objects\nError (" + no_data +
         ") in unpacking partial_solution::assignedList\n" + refused},
    {"PartsDiffer", "i:1 d:1 d:2 d:3 i:2 i:0 i:0 i:0",
     "Error (" + bad_msg + ") in unpacking partial_solution: theSolution and assignedList differ in size\n" +
         refused},
};

class MalformedReply : public OverPvm, public ::testing::WithParamInterface<Malformed> {};

// ps starts with Sample's two placements, so the empty parts afterwards show that a refused reply
// also clears what was there; the request returns −1.
TEST_P(MalformedReply, IsRefusedAndLeavesTheSolutionEmpty) {
    const Malformed& c = GetParam();
    MemoryPeer peer(std::string("1 reply 4 ") + c.body + "\n");
    ASSERT_GT(peer.Tid(), 0) << peer.Errors();
    PvmChannel memory(peer.Tid());
    partial_solution ps = Sample();
    CerrCapture err;
    EXPECT_EQ(memory.RequestSolution(3, ps), -1);
    EXPECT_EQ(err.Text(), c.errors);
    EXPECT_EQ(ps.solution().num_objects(), 0);
    EXPECT_EQ(ps.assigned().num_objects(), 0);
    EXPECT_EQ(ps.assigned().num_assigned(), 0);
}

INSTANTIATE_TEST_SUITE_P(Solution, MalformedReply, ::testing::ValuesIn(MALFORMED),
                         [](const ::testing::TestParamInfo<Malformed>& info) { return info.param.name; });

// Writes a mix of every field kind through the given channel.
void WriteMix(Channel& c) {
    // The vector writes use a count and a stride: ints with count 2 and stride 2 send 3 and 4,
    // while the floats and doubles are sent whole.
    const int ints[] = {3, -1, 4};
    const float floats[] = {0.1f, -INFINITY};
    const double doubles[] = {1e-300, NAN};
    c.WriteInt(-123456789);
    c.WriteFloat(2.5f);
    c.WriteDouble(-0.1);
    // A null string is written; ReadMix expects it to read back as null, and the empty string to
    // read back as a set but empty text.
    c.WriteString(nullptr);
    c.WriteString("");
    c.WriteString("abcde");
    c.WriteIntVector(ints, 2, 2);
    c.WriteFloatVector(floats, 2, 1);
    c.WriteDoubleVector(doubles, 2, 1);
    c.WriteString("abcd");
}

// Reads the mix back and describes it, bit for bit.
std::string ReadMix(Channel& c) {
    std::ostringstream out;
    int i = 0, iv[2] = {0, 0};
    float f = 0, fv[2] = {0, 0};
    double d = 0, dv[2] = {0, 0};
    char* s[4] = {nullptr, nullptr, nullptr, nullptr};
    // Each read's result is streamed first, so a mix that reads fully starts with ten zeros.
    out << c.ReadInt(i) << c.ReadFloat(f) << c.ReadDouble(d) << c.ReadString(s[0]) << c.ReadString(s[1])
        << c.ReadString(s[2]) << c.ReadIntVector(iv, 2, 1) << c.ReadFloatVector(fv, 2, 1)
        << c.ReadDoubleVector(dv, 2, 1) << c.ReadString(s[3]);
    // Seventeen digits expose the exact bits: 0.1f prints as 0.10000000149011612 and −0.1 as
    // −0.10000000000000001.
    out.precision(17);
    out << " " << i << " " << f << " " << d << " " << (s[0] ? "set" : "null");
    for (int k = 1; k < 4; ++k) out << " [" << (s[k] ? s[k] : "null") << "]";
    out << " " << iv[0] << " " << iv[1] << " " << fv[0] << " " << fv[1] << " " << dv[0] << " "
        << std::isnan(dv[1]);
    // Frees the strings ReadString allocated; delete[] on the entries left null does nothing.
    for (char* t : s) delete[] t;
    return out.str();
}

const char* const MIX =
    "0000000000 -123456789 2.5 -0.10000000000000001 null [] [abcde] [abcd] 3 4 "
    "0.10000000149011612 -inf 1e-300 1";

// Sends the mix to this task under tag 41, takes the received message's raw bytes, and requires
// the byte channel to match their count and to decode all of them to the same mix.
TEST_F(OverPvm, TheByteChannelDecodesAPvmMessage) {
    PvmChannel self(me);
    self.InitSend();
    WriteMix(self);
    self.DoSend(41);
    ASSERT_EQ(self.GetResponse(41), 41);
    int bytes = 0, tag = 0, sender = 0;
    ASSERT_GE(pvm_bufinfo(pvm_getrbuf(), &bytes, &tag, &sender), 0);
    std::vector<char> raw(bytes);
    ASSERT_GE(pvm_upkbyte(raw.data(), bytes, 1), 0);

    WireBytesChannel copy;  // the same size: PVM pads strings alike (with bytes of no value)
    WriteMix(copy);
    EXPECT_EQ(copy.Bytes().size(), static_cast<std::size_t>(bytes));
    WireBytesChannel decoder(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size());
    EXPECT_EQ(ReadMix(decoder), MIX);
    EXPECT_EQ(decoder.Consumed(), raw.size());
}

// The reverse direction: the byte channel's bytes are packed as one byte array into a
// default-encoded message, and PvmChannel must read the same mix out of it.
TEST_F(OverPvm, PvmDecodesTheByteChannelsBytes) {
    WireBytesChannel bytes;
    WriteMix(bytes);
    pvm_initsend(PvmDataDefault);
    std::vector<char> raw(bytes.Bytes().begin(), bytes.Bytes().end());
    ASSERT_GE(pvm_pkbyte(raw.data(), static_cast<int>(raw.size()), 1), 0);
    ASSERT_GE(pvm_send(me, 42), 0);
    PvmChannel self(me);
    ASSERT_EQ(self.GetResponse(42), 42);
    EXPECT_EQ(ReadMix(self), MIX);
}

struct Oversized {
    const char* name;
    std::vector<int> ints;  // the message: these ints, nothing else
    std::function<int(WireBytesChannel&)> decode;
};

void PrintTo(const Oversized& c, std::ostream* os) {
    *os << c.name;
}

// Frees the text whatever the read returned.
int DecodeString(WireBytesChannel& c) {
    char* text = nullptr;
    int result = c.ReadString(text);
    delete[] text;
    return result;
}

// Each message holds a count larger than its remaining bytes can carry: a string length of 9 with
// four bytes after it, one placement of three doubles with only four ints after it, and five flags
// with two ints left.
const Oversized OVERSIZED[] = {
    {"StringLongerThanTheMessage", {9, 9}, DecodeString},
    {"CarriedStringLongerThanAnnounced", {2, 3, 0x61626300}, DecodeString},
    {"Placements", {1, 0, 0, 0, 0}, [](WireBytesChannel& c) { return solution_vector().ReadOvrinData(c); }},
    {"Flags", {5, 0, 0, 0}, [](WireBytesChannel& c) { return assigned_objects().ReadOvrinData(c); }},
};

class ByteChannelBound : public ::testing::TestWithParam<Oversized> {};

// Counts are bounded by the buffer's size as a PVM message's size bounds them.
TEST_P(ByteChannelBound, RefusesWhatTheMessageCannotHold) {
    WireBytesChannel bytes;
    for (int v : GetParam().ints) bytes.WriteInt(v);
    WireBytesChannel in(bytes.Bytes().data(), bytes.Bytes().size());
    CerrCapture err;
    EXPECT_EQ(GetParam().decode(in), PvmBadMsg);
}

INSTANTIATE_TEST_SUITE_P(Wire, ByteChannelBound, ::testing::ValuesIn(OVERSIZED),
                         [](const ::testing::TestParamInfo<Oversized>& info) { return info.param.name; });

}  // namespace
