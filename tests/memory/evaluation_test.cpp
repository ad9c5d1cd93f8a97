// The evaluation record: positions, its text forms and its channel encoding
// with the failure reports of both directions.
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "cerr_capture.h"
#include "evaluation.h"
#include "fake_channel.h"
#include "files.h"

namespace {

// The printed form: the length on one line, then each value on its own line followed by a blank.
std::string Printed(const Evaluation& e) {
    std::ostringstream out;
    out << e;
    return out.str();
}

TEST(Evaluation, StartsWithTheGivenValueAndNoSources) {
    Evaluation e(3, 5);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(e.GetValue(i), 5.0f);
        EXPECT_EQ(e.GetSource(i), -1);
    }
    float v = 9;
    CerrCapture err;
    EXPECT_EQ(e.GetValue(1, v), 0);  // unset: silent, float untouched
    EXPECT_EQ(v, 9.0f);
    EXPECT_EQ(err.Text(), "");
}

TEST(Evaluation, SetValueIsReadBack) {
    Evaluation e(2, 0);
    // SetValue takes source, position and value and returns 1 on success; the source is stored
    // only at the position set.
    EXPECT_EQ(e.SetValue(12, 1, 0.1f), 1);
    float v = 0;
    EXPECT_EQ(e.GetValue(1, v), 1);
    EXPECT_EQ(v, 0.1f);
    EXPECT_EQ(e.GetSource(1), 12);
    EXPECT_EQ(e.GetSource(0), -1);
}

TEST(Evaluation, InvalidPositionsAreReportedAndChangeNothing) {
    Evaluation e(2, 1);
    // Both sides of the range: -1, and 2, which equals the length. Each call writes one line, so
    // two per position, and the printed values stay 1.
    for (int position : {-1, 2}) {
        CerrCapture err;
        float v = 4;
        EXPECT_EQ(e.GetValue(position, v), 0);
        EXPECT_EQ(e.SetValue(3, position, 8.0f), 0);
        EXPECT_EQ(v, 4.0f);
        std::string line = "No evaluation in position " + std::to_string(position) + "\n";
        EXPECT_EQ(err.Text(), line + line);
    }
    EXPECT_EQ(Printed(e), "2\n1 \n1 \n");
}

TEST(EvaluationDeathTest, AssertsPositions) {
    // The one-argument GetValue and GetSource do not report; they assert, and the message names
    // the checked condition.
    Evaluation e(2, 1);
    EXPECT_DEATH(e.GetValue(2), "position >= 0 && position < length");
    EXPECT_DEATH(e.GetSource(-1), "position >= 0 && position < length");
}

TEST(Evaluation, NegativeLengthAllocatesNothing) {
    // A negative length is taken as no entries at all.
    Evaluation e(-4, 1);
    EXPECT_EQ(Printed(e), "0\n");
}

TEST(Evaluation, TextFileAndPrintedForm) {
    Evaluation e(3, 0);
    e.SetValue(4, 0, 1.5f);
    e.SetValue(-1, 1, 0.1f);
    // The text form is the length line, then every value and then every source on one line, each
    // followed by a blank; values use six significant digits, so 1234567 comes out as 1.23457e+06.
    e.SetValue(9, 2, 1234567.0f);
    std::string path = ::testing::TempDir() + kBlankAndUmlaut + " evaluation.txt";
    e.WriteEvaluationData(path.c_str());
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "3\n1.5 0.1 1.23457e+06 4 -1 9 \n");
    EXPECT_EQ(Printed(e), "3\n1.5 \n0.1 \n1.23457e+06 \n");
    std::remove(path.c_str());

    // An empty record still writes both lines, the second one empty.
    Evaluation empty(0, 0);
    empty.WriteEvaluationData(path.c_str());
    std::ifstream in0(path);
    std::stringstream text0;
    text0 << in0.rdbuf();
    EXPECT_EQ(text0.str(), "0\n\n");
    std::remove(path.c_str());
}

TEST(Evaluation, UnopenableFileIsReported) {
    Evaluation e(1, 0);
    // The directories in the path do not exist, so the open fails; one line is reported and no
    // file is left.
    std::string path = ::testing::TempDir() + "no/such/" + kBlankAndUmlaut + "/e.txt";
    CerrCapture err;
    e.WriteEvaluationData(path.c_str());
    EXPECT_EQ(err.Text(), "Error in opening " + path + " for output.\n");
    EXPECT_FALSE(std::ifstream(path).good());
}

TEST(Evaluation, WritesAndReadsItsWireFormat) {
    Evaluation e(2, 0);
    e.SetValue(3, 0, -0.5f);
    FakeChannel c;
    EXPECT_EQ(c.SendMessage(7, e), -1);  // the default DoSend's result
    // Length, then the values as one float vector, then the sources as one int vector; reading
    // from the same channel takes the five queued numbers in that order.
    EXPECT_EQ(c.written, (std::vector<std::string>{"i:2", "fv:-0.5,0", "iv:3,-1"}));
    Evaluation back(c);
    EXPECT_EQ(back.GetValue(0), -0.5f);
    EXPECT_EQ(back.GetSource(0), 3);
    EXPECT_EQ(back.GetSource(1), -1);
    EXPECT_TRUE(back.IsComplete());
    EXPECT_TRUE(c.unread.empty());

    Evaluation empty(0, 0);
    FakeChannel c0;
    empty.WriteEvaluationData(c0);
    EXPECT_EQ(c0.written, (std::vector<std::string>{"i:0", "fv:", "iv:"}));
    CerrCapture err;
    Evaluation back0(c0);
    EXPECT_EQ(err.Text(), "");
    EXPECT_EQ(Printed(back0), "0\n");
    EXPECT_TRUE(back0.IsComplete());  // empty, but all that was sent
    EXPECT_TRUE(c0.unread.empty());
}

TEST(Evaluation, WriterReportsEachFailureAndGoesOn) {
    // Write k of the three fails in turn; the writer reports it with the failure code -7 and still
    // issues all three, so only two are logged.
    const char* texts[] = {") in packing evaluation length", ") in packing evaluations", ") in packing evaluations"};
    for (int k = 1; k <= 3; k++) {
        Evaluation e(2, 1);
        FakeChannel c(k);
        CerrCapture err;
        e.WriteEvaluationData(c);
        EXPECT_EQ(err.Text(), std::string("Error (-7") + texts[k - 1] + "\n") << k;
        EXPECT_EQ(c.operations, 3) << k;
        EXPECT_EQ(c.written.size(), 2u) << k;
    }
}

TEST(Evaluation, ReaderStopsAtItsFirstFailureAndIsLeftEmpty) {
    const char* texts[] = {") in unpacking length of the evaluation", ") reading evaluations", ") reading source"};
    for (int k = 1; k <= 3; k++) {
        FakeChannel c(k);
        // Length 2, values 1.5 and 2.5, sources 4 and 5. The reader stops after its k-th operation
        // fails, and the record prints as empty.
        c.unread = {2, 1.5, 2.5, 4, 5};
        CerrCapture err;
        Evaluation e(c);
        EXPECT_EQ(err.Text(), std::string("Error (-7") + texts[k - 1] + "\n") << k;
        EXPECT_EQ(c.operations, k) << k;
        EXPECT_EQ(Printed(e), "0\n") << k;
        EXPECT_FALSE(e.IsComplete()) << k;
    }
}

TEST(Evaluation, ReaderOfATruncatedRecordIsNotComplete) {
    for (size_t kept : {0, 1, 2, 3, 4}) {  // of the 5 numbers a record of two values takes
        FakeChannel c;
        std::deque<double> whole = {2, 1.5, 2.5, 4, 5};
        // Only the first kept numbers are queued, so the record ends short at each item in turn;
        // kept is converted to the iterator's signed offset.
        c.unread.assign(whole.begin(), whole.begin() + static_cast<long>(kept));
        CerrCapture err;
        Evaluation e(c);
        EXPECT_FALSE(e.IsComplete()) << kept;
        EXPECT_EQ(Printed(e), "0\n") << kept;
        EXPECT_NE(err.Text(), "") << kept;
    }
}

TEST(Evaluation, ReaderRefusesANegativeLength) {
    // A length of -3 is refused with -12 after the first read, so the two numbers behind it are
    // never read.
    FakeChannel c;
    c.unread = {-3, 1, 2};
    CerrCapture err;
    Evaluation e(c);
    EXPECT_EQ(err.Text(), "Error (-12) in unpacking length of the evaluation\n");
    EXPECT_EQ(c.operations, 1);
    EXPECT_EQ(Printed(e), "0\n");
    EXPECT_FALSE(e.IsComplete());
}

}  // namespace
