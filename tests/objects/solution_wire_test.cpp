// The solution objects' channel encoding over a transport-free channel: the
// item layout, round trips, the failure line of every level for a failure
// at any item, and the refusal of impossible counts.
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "cerr_capture.h"
#include "fake_channel.h"
#include "partial_solution.h"

namespace {

// n placements (i, 10 i + 0.5, -i / 4) and m flags, the odd ones set.
partial_solution make(int n, int m) {
    // Seventeen digits keep the doubles exact through the text, so make(2, 2) gives the placements
    // (0, 0.5, 0) and (1, 10.5, −0.25) and sets flag 1.
    std::ostringstream text;
    text.precision(17);
    text << n;
    for (int i = 0; i < n; ++i) text << " " << i << " " << 10 * i + 0.5 << " " << -i / 4.0;
    std::istringstream in(text.str());
    partial_solution ps;
    ps.solution().read_from_stream(in);
    ps.assigned() = assigned_objects(m);
    for (int i = 1; i < m; i += 2) ps.assigned().assign(i);
    return ps;
}

std::string joined(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& item : items) s += (s.empty() ? "" : " ") + item;
    return s;
}

// The items a channel would carry, as numbers.
std::deque<double> items_of(const partial_solution& ps) {
    // unread holds everything written as plain numbers, so comparing the results compares values
    // and not item kinds.
    FakeChannel c;
    ps.WriteOvrinData(c);
    return c.unread;
}

TEST(SolutionWire, ItemsInTheOrderOfTheFields) {
    FakeChannel c;
    // The items are the count 2, the two placements, the flag count 2, the assigned count 1 and
    // the flags 0 and 1.
    EXPECT_EQ(make(2, 2).WriteOvrinData(c), 0);
    EXPECT_EQ(joined(c.written), "i:2 d:0 d:0.5 d:0 d:1 d:10.5 d:-0.25 i:2 i:1 i:0 i:1");

    // Nothing gives three zero ints, and reading them into make(3, 3) empties both parts.
    FakeChannel empty;
    partial_solution none;
    EXPECT_EQ(none.WriteOvrinData(empty), 0);
    EXPECT_EQ(joined(empty.written), "i:0 i:0 i:0");
    partial_solution back = make(3, 3);
    EXPECT_EQ(back.ReadOvrinData(empty), 0);
    EXPECT_EQ(back.solution().num_objects(), 0);
    EXPECT_EQ(back.assigned().num_objects(), 0);
}

TEST(SolutionWire, RoundTripKeepsEveryValue) {
    partial_solution ps = make(3, 3);
    FakeChannel c;
    ps.WriteOvrinData(c);
    partial_solution back;
    EXPECT_EQ(back.ReadOvrinData(c), 0);
    EXPECT_TRUE(c.unread.empty());
    EXPECT_EQ(items_of(back), items_of(ps));

    FakeChannel parts;
    ps.solution().WriteOvrinData(parts);
    ps.assigned().WriteOvrinData(parts);
    // The channel constructor reads the placement vector first and then the flags.
    // solution_vector's constructor reads only its own part, so v[2].y = 10·2 + 0.5 = 20.5.
    partial_solution built(parts);
    EXPECT_EQ(items_of(built), items_of(ps));
    FakeChannel vector_only;
    ps.solution().WriteOvrinData(vector_only);
    solution_vector v(vector_only);
    ASSERT_EQ(v.num_objects(), 3);
    EXPECT_EQ(v[2].y, 20.5);
}

struct Failure {
    int fail_at;        // the channel operation that fails, from 1
    std::string lines;  // the lines after each "Error (-7"
    size_t items_done;  // items written before stopping
};

// A partial solution of 3 placements and 2 flags: operation 1 is the
// placement count, 2 to 10 the placements, 11 and 12 the flag counts, 13 and
// 14 the flags.
const char* const vector_item = ") in %s solution_vector::theObjectDisplacement[";

// Puts way in place of each "%s"; the ++k skips the "s".
std::string expand(const std::string& pattern, const char* way) {
    std::string s;
    for (size_t k = 0; k < pattern.size(); ++k) {
        if (pattern.compare(k, 2, "%s") == 0) {
            s += way;
            ++k;
        } else {
            s += pattern[k];
        }
    }
    return s;
}

// With 3 placements, operations 2–4 are placement 0, 5–7 placement 1 and 8–10 placement 2. So 9 is
// placement 2's y and 10 its angle. items_done is always fail_at − 1.
const Failure FAILURES[] = {
    {1, ") in %s solution_vector::nb_objects\n) in %s partial_solution::theSolution\n", 0},
    {2,
     ") in %s displacement::x\n" + std::string(vector_item) + "0]\n) in %s partial_solution::theSolution\n",
     1},
    {9,
     ") in %s displacement::y\n" + std::string(vector_item) + "2]\n) in %s partial_solution::theSolution\n",
     8},
    {10,
     ") in %s displacement::angle\n" + std::string(vector_item) +
         "2]\n) in %s partial_solution::theSolution\n",
     9},
    {11, ") in %s assigned_objects::nb_objects\n) in %s partial_solution::assignedList\n", 10},
    {12, ") in %s assigned_objects::nb_assigned_objects\n) in %s partial_solution::assignedList\n", 11},
    {14, ") in %s assigned_objects::isAssigned[1]\n) in %s partial_solution::assignedList\n", 13},
};

// −7 is what a FakeChannel built with a failing operation returns, as the tests below expect.
std::string with_codes(const std::string& lines) {
    std::string s;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) s += "Error (-7" + line + "\n";
    return s;
}

// operations equal to fail_at shows that no channel call follows the failure.
TEST(SolutionWire, AWriteFailureIsReportedAtEveryLevelAndStops) {
    for (const Failure& f : FAILURES) {
        FakeChannel c(f.fail_at);
        CerrCapture err;
        EXPECT_EQ(make(3, 2).WriteOvrinData(c), -7) << f.fail_at;
        EXPECT_EQ(err.Text(), with_codes(expand(f.lines, "packing"))) << f.fail_at;
        EXPECT_EQ(c.written.size(), f.items_done) << f.fail_at;
        EXPECT_EQ(c.operations, f.fail_at) << f.fail_at;
    }
}

// unread is 14 − fail_at, so the failing read also took its item. ps starts as make(1, 1) and must
// end with both parts empty.
TEST(SolutionWire, AReadFailureIsReportedAtEveryLevelAndStops) {
    for (const Failure& f : FAILURES) {
        FakeChannel c(f.fail_at);
        c.unread = items_of(make(3, 2));
        partial_solution ps = make(1, 1);
        CerrCapture err;
        EXPECT_EQ(ps.ReadOvrinData(c), -7) << f.fail_at;
        EXPECT_EQ(err.Text(), with_codes(expand(f.lines, "unpacking"))) << f.fail_at;
        EXPECT_EQ(c.operations, f.fail_at) << f.fail_at;
        EXPECT_EQ(c.unread.size(), static_cast<size_t>(14 - f.fail_at)) << f.fail_at;
        EXPECT_EQ(ps.assigned().num_objects(), 0) << f.fail_at;
        EXPECT_EQ(ps.solution().num_objects(), 0) << f.fail_at;
    }
}

TEST(SolutionWire, ChannelConstructorReadsOnAfterAFailedSolution) {
    // A count of −1, then 2 flags, 1 assigned and the flags 0 and 1.
    const std::deque<double> body = {-1, 2, 1, 0, 1};
    {
        FakeChannel c;
        c.unread = body;
        CerrCapture err;
        // The constructor reports the bad count and still reads the flags.
        partial_solution ps(c);
        EXPECT_EQ(err.Text(), "Error (-12) in unpacking solution_vector::nb_objects\n");
        EXPECT_EQ(ps.solution().num_objects(), 0);
        EXPECT_EQ(ps.assigned().num_objects(), 2);
        EXPECT_EQ(ps.assigned().is_assigned(1), 1);
    }
    FakeChannel c;
    c.unread = body;
    CerrCapture err;
    partial_solution ps;
    // ReadOvrinData instead stops after the bad count, leaving the four flag items unread.
    EXPECT_EQ(ps.ReadOvrinData(c), -12);
    EXPECT_EQ(err.Text(),
              "Error (-12) in unpacking solution_vector::nb_objects\n"
              "Error (-12) in unpacking partial_solution::theSolution\n");
    EXPECT_EQ(c.unread.size(), 4u);
}

TEST(SolutionWire, ImpossibleCountsAreRefused) {
    partial_solution odd;
    // Three placements against four flags are written without complaint; only the read refuses
    // them and empties both parts.
    odd.solution() = make(3, 0).solution();
    odd.assigned() = assigned_objects(4);
    FakeChannel c;
    {
        CerrCapture err;
        EXPECT_EQ(odd.WriteOvrinData(c), 0);
        EXPECT_EQ(err.Text(), "");
    }
    partial_solution back = make(2, 2);
    CerrCapture err;
    EXPECT_LT(back.ReadOvrinData(c), 0);
    EXPECT_EQ(err.Text(),
              "Error (-12) in unpacking partial_solution: theSolution and assignedList differ in size\n");
    EXPECT_EQ(back.solution().num_objects(), 0);
    EXPECT_EQ(back.assigned().num_objects(), 0);

    FakeChannel negative;
    // The −3 is refused and consumed, so the 0 is left, and the flags held before are cleared.
    negative.unread = {-3, 0};
    assigned_objects flags(2);
    EXPECT_EQ(flags.ReadOvrinData(negative), -12);
    EXPECT_EQ(flags.num_objects(), 0);
    EXPECT_EQ(negative.unread.size(), 1u);
}

TEST(SolutionWire, AssignedCountIsTakenAsItStands) {
    FakeChannel c;
    // An assigned count of 5 is kept even though there are only 2 flags.
    c.unread = {2, 5, 1, 0};
    assigned_objects flags;
    EXPECT_EQ(flags.ReadOvrinData(c), 0);
    EXPECT_EQ(flags.num_objects(), 2);
    EXPECT_EQ(flags.num_assigned(), 5);
}

}  // namespace
