// Every memory request against the scripted peer: what it sends, and its
// result and diagnostics for each reply tag, unexpected ones included.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <pvm3.h>
#include <sstream>
#include <unistd.h>

#include "PvmChannel.h"
#include "cerr_capture.h"
#include "evaluation.h"
#include "fake_channel.h"
#include "files.h"
#include "history.h"
#include "memory_peer_support.h"
#include "pair_item.h"

namespace {

// Takes ownership: prints the record as operator<< does and then deletes it; a null pointer prints
// as null.
std::string Describe(Evaluation* e) {
    if (!e) return "null";
    std::ostringstream out;
    out << *e;
    delete e;
    return out.str();
}

// Lists the counter length, the counters, the evaluation count and, per evaluation, its maximum,
// minimum, average, maximum-holding and minimum-holding solution, then deletes the record.
std::string Describe(MHistory* h) {
    if (!h) return "null";
    std::ostringstream out;
    out << h->GetCounterLength() << " [";
    for (int i = 0; i < h->GetCounterLength(); i++) out << h->GetCounter(i) << " ";
    out << "] " << h->GetEvaluationCount();
    for (int i = 0; i < h->GetEvaluationCount(); i++)
        out << " (" << h->GetMaxEval(i) << " " << h->GetMinEval(i) << " " << h->GetAvEval(i) << " "
            << h->GetMaxSolutions(i) << " " << h->GetMinSolution(i) << ")";
    delete h;
    return out.str();
}

// The search result followed by the list after the call; the list starts with 9, so the table
// shows that found ids are appended and that a failed search leaves it as it was.
std::string Describe(int result, const list<int>& ids) {
    std::ostringstream out;
    out << result << " [";
    for (int id : ids) out << id << " ";
    return out.str() + "]";
}

// One request and one peer rule: name names the instance, call performs the request and renders
// its result.
struct RequestCase {
    const char* name;
    const char* script;                       // the peer's rule for the request
    std::function<std::string(Channel&)> call;
    const char* fields;                       // what the peer logged of the request
    const char* result;
    const char* errors;                       // everything the request wrote on cerr
};

// Lets gtest name a failing case by its name instead of dumping its bytes.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

// Each request wrapper turns its outcome into text, so every row compares with one string.
std::string CheckIn(Channel& c) { return std::to_string(c.CheckInto("Zorvane", 1)); }
std::string CheckOut(Channel& c) { return std::to_string(c.CheckOutOf("Zorvane", 1)); }
std::string Search(Channel& c) {
    list<int> ids;
    ids.append(9);
    int r = c.SearchForSolutions("cost<3", ids);
    return Describe(r, ids);
}
std::string Insert(Channel& c) { return std::to_string(c.InsertSolution(Pair())); }
// Pair starts as 5 and 2.5, so a reply that fills nothing shows those defaults; to_string prints
// floats with six decimals.
std::string Request(Channel& c) {
    Pair p;
    int r = c.RequestSolution(8, p);
    return std::to_string(r) + " " + std::to_string(p.a) + " " + std::to_string(p.b);
}
std::string SetEval(Channel& c) { return std::to_string(c.SetEvaluation(4, "cost", 2.5f)); }
std::string Eval(Channel& c) { return Describe(c.RequestEvaluation(6, "cost")); }
// An empty name still appears in the syntax-error line, which then ends after the colon and blank.
std::string EvalNoNames(Channel& c) { return Describe(c.RequestEvaluation(6, "")); }
std::string History(Channel& c) { return Describe(c.RequestHistory("cost")); }
std::string Destroy(Channel& c) { return std::to_string(c.DestroySolution(5)); }

// Each script starts with the tag of the request the peer answers; read lists the types it takes
// from the request, which come back in fields, and reply gives the answer's tag and items. Rows
// with other tags show each request's result and whether it reports.
const RequestCase CASES[] = {
    {"CheckInAdded", "14 read s,i reply 15 i:42", CheckIn, "s:Zorvane i:1", "42", ""},
    {"CheckInOtherTag", "14 reply 17", CheckIn, "", "-1", "Error checking in got tag 17\n"},
    {"CheckInUnreadableId", "14 reply 15", CheckIn, "", "-1", ""},
    {"CheckOutRemoved", "16 read s,i reply 17", CheckOut, "s:Zorvane i:1", "1", ""},
    {"CheckOutOtherTag", "16 reply 15 i:3", CheckOut, "", "0", "Error checking out got tag 15\n"},
    {"SearchFound", "11 read s reply 12 i:2 i:5 i:6", Search, "s:cost<3", "1 [9 5 6 ]", ""},
    {"SearchFoundNone", "11 reply 12 i:0", Search, "", "1 [9 ]", ""},
    {"SearchInvalidNoMatch", "11 reply 13 i:-1", Search, "", "-1 [9 ]", "Error in search string.\n"},
    {"SearchInvalidSyntax", "11 reply 13 i:-2", Search, "", "-2 [9 ]", "Error in search string.\n"},
    {"SearchOtherTag", "11 reply 3 i:1", Search, "", "0 [9 ]",
     "Error getting solution_list checking out got tag 3\n"},
    {"InsertInserted", "2 read i,f reply 3 i:77", Insert, "i:5 f:2.5", "77", ""},
    {"InsertOtherTag", "2 reply 4", Insert, "", "-1", "Error inserting solution got tag 4\n"},
    {"RequestReturned", "1 read i reply 4 i:3 f:1.5", Request, "i:8", "8 3 1.500000", ""},
    {"RequestUnreadable", "1 reply 4", Request, "", "-1 5 2.500000", "Error reading the solution\n"},
    {"RequestOtherTag", "1 reply 19", Request, "", "-1 5 2.500000", "Error: Got message tag 19 instead of 4\n"},
    {"SetEvaluationSet", "8 read i,s,f reply 9", SetEval, "i:4 s:cost f:2.5", "1", ""},
    {"SetEvaluationOtherTag", "8 reply 10 i:-2", SetEval, "", "0", ""},
    {"EvaluationReturned", "6 read i,s reply 7 i:2 fv:1.5,-3 iv:3,-1", Eval, "i:6 s:cost", "2\n1.5 \n-3 \n", ""},
    {"EvaluationSolutionInvalid", "6 reply 5", Eval, "", "null", "Solution number 6 invalid.\n"},
    {"EvaluationSyntax", "6 reply 10 i:-2", Eval, "", "null", "Error: Got sytax error on: cost\n"},
    {"EvaluationSyntaxNoNames", "6 reply 10 i:-2", EvalNoNames, "", "null", "Error: Got sytax error on: \n"},
    {"EvaluationErrorCode", "6 reply 10 i:-1", Eval, "", "null", "Error code: -1\n"},
    {"EvaluationOtherTag", "6 reply 32", Eval, "", "null", "Error: Got message tag 32 instead of 7\n"},
    // As for a history below: a reply that does not hold a whole record
    // is refused after the reader's own line.
    {"EvaluationHugeLength", "6 reply 7 i:100000000 fv:1", Eval, "", "null",
     "Error (-12) in unpacking length of the evaluation\n"},
    {"EvaluationEmpty", "6 reply 7", Eval, "", "null", "Error (-5) in unpacking length of the evaluation\n"},
    {"EvaluationShortValues", "6 reply 7 i:2 fv:1.5", Eval, "", "null", "Error (-5) reading evaluations\n"},
    {"EvaluationNoSources", "6 reply 7 i:2 fv:1.5,-3", Eval, "", "null", "Error (-5) reading source\n"},
    {"EvaluationShortSources", "6 reply 7 i:2 fv:1.5,-3 iv:3", Eval, "", "null", "Error (-5) reading source\n"},
    {"HistoryReturned", "31 read s reply 32 i:2 iv:3,4 i:1 f:5 f:inf f:1 f:9 i:3 i:-1 i:7", History, "s:cost",
     "2 [3 4 ] 1 (5 inf 1 -1 7)", ""},
    {"HistoryFailedTag", "31 reply 33", History, "", "null", "Error: Got message tag 33 instead of 32\n"},
    {"HistorySyntax", "31 reply 10 i:-2", History, "", "null", "Error: Got sytax error on: cost\n"},
    {"HistoryErrorCode", "31 reply 10 i:-7", History, "", "null", "Error code: -7\n"},
    // A reply that does not hold a whole record is refused after the
    // reader's own lines.
    {"HistoryEmpty", "31 reply 32", History, "", "null",
     "Error (-5) in packing counter length\nError (-5) in packing counter length\n"},
    {"HistoryShortCounters", "31 reply 32 i:33 iv:1,2,3,4,5", History, "", "null",
     "Error (-12) in packing counter length\nError (-12) in packing counter length\n"},
    {"HistoryShortEntry", "31 reply 32 i:3 iv:1,2,3 i:1 f:1 f:2 f:3", History, "", "null",
     "Error (-5) in unpacking counters\nError (-5) in unpacking counters\n"
     "Error (-5) in unpacking counters\nError (-5) in unpacking counters\n"},
    {"HistoryHugeCounters", "31 reply 32 i:2000000000", History, "", "null",
     "Error (-12) in packing counter length\nError (-5) in packing counter length\n"},
    {"HistoryHugeEvaluations", "31 reply 32 i:1 iv:4 i:50000000 f:1", History, "", "null",
     "Error (-12) in packing counter length\n"},
    {"HistoryNegativeCounters", "31 reply 32 i:-3 i:0", History, "", "null",
     "Error (-12) in packing counter length\n"},
    {"DestroyDeleted", "18 read i reply 19", Destroy, "i:5", "1", "Deleted solution 5\n"},
    {"DestroyOtherTag", "18 reply 17", Destroy, "", "0", "Error: Got message tag 17 instead of 19\n"},
};

// pvm_mytid enrolls this process with the PVM daemon and returns a positive tid only when one is
// reachable; pvm_exit leaves PVM after each case.
class Requests : public ::testing::TestWithParam<RequestCase> {
protected:
    void SetUp() override { ASSERT_GT(pvm_mytid(), 0) << "no PVM daemon"; }
    void TearDown() override { pvm_exit(); }
};

// A new peer runs each row's script; the request goes to it over PVM, and the row's result, cerr
// text and the peer's log are compared.
TEST_P(Requests, ResultAndDiagnostics) {
    const RequestCase& c = GetParam();
    MemoryPeer peer(std::string(c.script) + "\n");
    ASSERT_GT(peer.Tid(), 0) << peer.Errors();
    PvmChannel memory(peer.Tid());
    std::string result, errors;
    {
        // The capture ends with this block, so the text holds only what the request wrote.
        CerrCapture err;
        result = c.call(memory);
        errors = err.Text();
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(errors, c.errors);
    // The peer logs the tag it received, the sender's tid and the fields it read; atoi takes the
    // leading tag from the script.
    std::string logged = std::to_string(std::atoi(c.script)) + " " + std::to_string(pvm_mytid());
    // Rules without a read list log no fields and no trailing blank.
    if (*c.fields) logged += std::string(" ") + c.fields;
    EXPECT_EQ(peer.Log(), logged + "\n");
}

// Each instance is named after its case, so a failure names the row.
INSTANTIATE_TEST_SUITE_P(Memory, Requests, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

// Every request to a memory that ends on receiving it: PVM soon says the
// task has gone, and the request fails as with a wrong answer (tag -1),
// after one line that names the task.
const RequestCase ENDING_CASES[] = {
    {"CheckIn", "14 exit", CheckIn, "", "-1", "Error checking in got tag -1\n"},
    {"CheckOut", "16 exit", CheckOut, "", "0", "Error checking out got tag -1\n"},
    {"Search", "11 exit", Search, "", "0 [9 ]", "Error getting solution_list checking out got tag -1\n"},
    {"Insert", "2 exit", Insert, "", "-1", "Error inserting solution got tag -1\n"},
    {"Request", "1 exit", Request, "", "-1 5 2.500000", "Error: Got message tag -1 instead of 4\n"},
    {"SetEvaluation", "8 exit", SetEval, "", "0", ""},
    {"Evaluation", "6 exit", Eval, "", "null", "Error: Got message tag -1 instead of 7\n"},
    {"History", "31 exit", History, "", "null", "Error: Got message tag -1 instead of 32\n"},
    {"Destroy", "18 exit", Destroy, "", "0", "Error: Got message tag -1 instead of 19\n"},
};

// The same fixture under its own suite, so the two tables get separate names.
class RequestsToAnEndingMemory : public Requests {};

TEST_P(RequestsToAnEndingMemory, FailWithTheTaskNamed) {
    const RequestCase& c = GetParam();
    MemoryPeer peer(std::string(c.script) + "\n");
    ASSERT_GT(peer.Tid(), 0) << peer.Errors();
    PvmChannel memory(peer.Tid());
    char hex[16];
    // The expected line names the task by its decimal tid and by t followed by the tid in
    // hexadecimal.
    std::snprintf(hex, sizeof hex, "%x", peer.Tid());
    const std::string named = "Cannot reach task " + std::to_string(peer.Tid()) + " (t" + hex + "): no such task\n";
    CerrCapture err;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c.call(memory), c.result);
    // PVM is asked about the memory once a second: a few asks, with room
    // for a loaded machine, and far from a wait for good.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // The channel's line about the task comes first, then the request's own line, if any.
    EXPECT_EQ(err.Text(), named + c.errors);
}

INSTANTIATE_TEST_SUITE_P(Memory, RequestsToAnEndingMemory, ::testing::ValuesIn(ENDING_CASES),
                         [](const ::testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

// A whole history reply is taken in wire words (ReadWireWords): every item
// of the record, totals and value counts too, comes out as typed reads of
// each would give it, signs, fractions and infinities included.
TEST(Request, AWholeHistoryReplyReadsAsItemByItem) {
    ASSERT_GT(pvm_mytid(), 0);
    // The items cover the largest and smallest int, negative zero, infinities of both signs, a
    // tiny and a huge float, and fractions that are not exact in binary.
    const char* items = "i:3 iv:7,-2,2147483647 i:2 f:0.1 f:-inf f:-3.25 f:1e+30 i:-4 i:9 i:-1 "
                        "f:inf f:2.5e-07 f:-0 f:6 i:2147483647 i:-2147483648 i:0";
    // The peer answers the history request with exactly these items.
    MemoryPeer peer(std::string("31 reply 32 ") + items + "\n");
    ASSERT_GT(peer.Tid(), 0) << peer.Errors();
    PvmChannel memory(peer.Tid());
    CerrCapture err;
    // The unique_ptr deletes the record at the end of the test, also when an assertion returns
    // early.
    std::unique_ptr<MHistory> history(memory.RequestHistory("a b"));
    EXPECT_EQ(err.Text(), "");
    ASSERT_TRUE(history);
    FakeChannel fields;
    // Writing the record again to a FakeChannel gives its text form, joined by blanks for the
    // comparison.
    history->WriteHistory(fields);
    std::string got;
    for (const std::string& f : fields.written) got += (got.empty() ? "" : " ") + f;
    EXPECT_EQ(got, items);
    pvm_exit();
}

TEST(Request, ALateReplyIsTakenAsTheNextRequestsReply) {
    ASSERT_GT(pvm_mytid(), 0);
    // Two rules for tag 18, answered in order: 19 to the first request, 33 to the second.
    MemoryPeer peer("18 reply 19\n18 reply 33\n");
    ASSERT_GT(peer.Tid(), 0) << peer.Errors();
    PvmChannel memory(peer.Tid());
    CerrCapture err;
    // SendMessage only sends, so the answer 19 is still waiting when DestroySolution(5) receives;
    // that call reports success, and the answer 33 to its own request is then taken by
    // DestroySolution(6).
    memory.SendMessage(18, 1);  // its answer arrives before the request below
    EXPECT_EQ(memory.DestroySolution(5), 1);
    EXPECT_EQ(memory.DestroySolution(6), 0);
    EXPECT_EQ(err.Text(), "Deleted solution 5\nError: Got message tag 33 instead of 19\n");
    pvm_exit();
}

TEST(RequestDeathTest, FailedReceiveGivesTheChannelsLineAndTheRequestsLine) {
    std::string dir = TempFolder() + "/no_pvmd.XXXXXX";
    // mkdtemp replaces the trailing XXXXXX in place, hence the writable buffer from data().
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    // PVM_TMP points at the new empty directory; the child exits 0 only if CheckInto returns -1,
    // and its cerr must hold the channel's line with PVM's code and then the request's line.
    EXPECT_EXIT(
        {
            setenv("PVM_TMP", dir.c_str(), 1);  // no daemon here: every PVM call fails
            PvmChannel memory(262145);
            std::exit(memory.CheckInto("Zorvane", 1) == -1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "Error \\(-[0-9]+\\) in getting bufferinfo\nError checking in got tag -1\n");
    rmdir(dir.c_str());
}

}  // namespace
