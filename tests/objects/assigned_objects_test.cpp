// Assignment flags and partial solutions: the counts kept by assign and
// unassign, the low-byte view of a flag, the text form and dump, copies and
// the invariant check.
#include <gtest/gtest.h>
#include <sstream>

#include "assigned_objects.h"
#include "partial_solution.h"
#include "stderr_capture.h"

namespace {

// The text form is the object count, then the assigned count, then one flag per line.
std::string text_of(const assigned_objects& a) {
    std::ostringstream text;
    a.write_to_stream(text);
    return text.str();
}

// The dump's line with the flag array's address.
std::string address_line(const assigned_objects& a) {
    // The third line of the dump is the address; the first two lines hold the counts.
    std::ostringstream out;
    a.dump(out);
    std::istringstream lines(out.str());
    std::string line;
    for (int k = 0; k < 3; ++k) std::getline(lines, line);
    return line;
}

// Reads flags from text and fails the calling test if the stream reports an error.
assigned_objects flags_of(const std::string& text) {
    assigned_objects a;
    std::istringstream in(text);
    a.read_from_stream(in);
    EXPECT_FALSE(in.fail()) << text;
    return a;
}

TEST(AssignedObjects, NewFlagsAreZeroAndWrittenOneALine) {
    EXPECT_EQ(text_of(assigned_objects(3)), "3\n0\n0\n0\n0\n");
    EXPECT_EQ(text_of(assigned_objects()), "0\n0\n");
    // A negative size gives the same empty flags as the default constructor.
    EXPECT_EQ(text_of(assigned_objects(-4)), "0\n0\n");
}

TEST(AssignedObjects, AssignAndUnassignKeepTheCount) {
    assigned_objects a(3);
    a.assign(1);
    // Assigning an object twice counts it only once, and unassigning an object that was never
    // assigned leaves the count alone.
    a.assign(1);
    EXPECT_EQ(a.num_assigned(), 1);
    a.unassign(0);
    EXPECT_EQ(a.num_assigned(), 1);
    EXPECT_EQ(text_of(a), "3\n1\n0\n1\n0\n");
    a.assign_all();
    EXPECT_EQ(text_of(a), "3\n3\n1\n1\n1\n");
    a.unassign(2);
    EXPECT_EQ(text_of(a), "3\n2\n1\n1\n0\n");
    assigned_objects none;
    none.assign_all();
    EXPECT_EQ(none.num_assigned(), 0);
}

TEST(AssignedObjects, ReaderTakesTheValuesAsTheyStand) {
    // The assigned count is taken from the text even when it exceeds the number of objects. A '#'
    // comment runs to the end of its line.
    assigned_objects a = flags_of("2\n5 # count as given\n# flags\n1 1");
    EXPECT_EQ(a.num_objects(), 2);
    EXPECT_EQ(a.num_assigned(), 5);
    EXPECT_EQ(a.is_assigned(0), 1);
    EXPECT_EQ(a.is_assigned(1), 1);

    // Flags are read as ints but kept in a byte, so 256, 255 and 257 come back as 0, -1 and 1. The
    // written form then reads back unchanged.
    assigned_objects wide = flags_of("3 0 256 255 257");
    EXPECT_EQ(wide.is_assigned(0), 0);
    EXPECT_EQ(wide.is_assigned(1), -1);
    EXPECT_EQ(wide.is_assigned(2), 1);
    EXPECT_EQ(text_of(flags_of(text_of(wide))), text_of(wide));
}

TEST(AssignedObjects, BadCountsLeaveNoFlags) {
    // Each bad count fails the stream and empties flags that held two objects.
    for (const char* text : {"-2 0", "3000000", "", "x"}) {
        assigned_objects a(2);
        std::istringstream in(text);
        a.read_from_stream(in);
        EXPECT_TRUE(in.fail()) << text;
        EXPECT_EQ(text_of(a), "0\n0\n") << text;
    }
    // When a flag fails to read, the size and the flags read so far are kept, and the remaining
    // flags stay 0.
    std::istringstream cut("3 1 1 x");
    assigned_objects a;
    a.read_from_stream(cut);
    EXPECT_TRUE(cut.fail());
    EXPECT_EQ(text_of(a), "3\n1\n1\n0\n0\n");
}

TEST(AssignedObjects, DumpShowsCountsAddressAndFlags) {
    assigned_objects a(2);
    a.assign(0);
    std::ostringstream out;
    a.dump(out);
    const std::string address = address_line(a);
    EXPECT_TRUE(testing::internal::RE::FullMatch(address, "isAssigned = 0x[0-9a-f]+")) << address;
    EXPECT_EQ(out.str(), "nb_objects = 2\nnb_assigned_objects = 1\n" + address +
                             "\nisAssigned [0] = 1\nisAssigned [1] = 0\n");
    // A fresh object has its own array, so its address line differs.
    EXPECT_NE(address_line(assigned_objects(2)), address);
}

TEST(AssignedObjects, AssignmentReusesOrReallocates) {
    assigned_objects three(3);
    three.assign(2);
    assigned_objects five(5);
    // Assigning from a different size reallocates to three flags.
    five = three;
    EXPECT_EQ(text_of(five), "3\n1\n0\n0\n1\n");
    assigned_objects other(3);
    other.assign_all();
    const std::string before = address_line(other);
    // Equal sizes copy into the existing array, so the address line is unchanged.
    other = three;
    EXPECT_EQ(address_line(other), before);
    EXPECT_EQ(text_of(other), text_of(three));
    assigned_objects copy(three);
    EXPECT_EQ(text_of(copy), text_of(three));
}

TEST(PartialSolution, DefaultIsEmptyAndAssignmentCopiesBothParts) {
    partial_solution empty;
    EXPECT_EQ(empty.solution().num_objects(), 0);
    EXPECT_EQ(empty.assigned().num_objects(), 0);

    partial_solution full;
    // The solution reads two displacements, (1, 2, 3) and (4, 5, 6), so the copy's second angle is
    // 6.
    std::istringstream in("2 1 2 3 4 5 6");
    full.solution().read_from_stream(in);
    full.assigned() = assigned_objects(2);
    full.assigned().assign(1);
    empty = full;
    ASSERT_EQ(empty.solution().num_objects(), 2);
    EXPECT_EQ(empty.solution()[1].angle, 6);
    EXPECT_EQ(text_of(empty.assigned()), "2\n1\n0\n1\n");

    OvrinData* item = new partial_solution(full);  // released through the base
    delete item;
}

TEST(CheckAssignedObjects, PassesConsistentFlags) {
    assigned_objects a(3);
    a.assign(1);
    // The check passes both on consistent flags and on empty ones, and each time it prints one
    // DEBUG line to stderr.
    for (const assigned_objects* flags : {&a, new assigned_objects()}) {
        StderrCapture capture;
        check_assigned_objects(*flags);
        EXPECT_EQ(capture.Take(), "DEBUG: assigned objects checked ok\n");
        if (flags != &a) delete flags;
    }
}

// The cases are ordered by the first assertion each one breaks. Flag 257 passes the 0-or-1 check
// because its low byte reads as 1, but then two flags are set against a count of 1.
TEST(CheckAssignedObjectsDeathTest, StopsAtTheFirstBrokenInvariant) {
    struct {
        const char* text;
        const char* assertion;
    } cases[] = {
        {"2 -1 0 0", "AO.num_assigned\\(\\) >= 0"},
        {"1 2 1", "AO.num_assigned\\(\\) <= AO.num_objects\\(\\)"},
        {"2 1 1 2", "\\(AO.is_assigned\\(i\\) == 0\\) \\|\\| \\(AO.is_assigned\\(i\\) == 1\\)"},
        {"2 1 1 257", "count == AO.num_assigned\\(\\)"},
        {"2 2 1 0", "count == AO.num_assigned\\(\\)"},
    };
    for (const auto& c : cases) {
        assigned_objects a = flags_of(c.text);
        EXPECT_DEATH(check_assigned_objects(a), std::string("Assertion failed: ") + c.assertion) << c.text;
    }
}

TEST(AssignedObjectsDeathTest, IndexesOutsideTheFlagsEndTheProcess) {
    assigned_objects a(2);
    EXPECT_DEATH(a.assign(2),
                 "Assertion failed: \\(i >= 0\\) && \\(i < nb_objects\\), file .*assigned_objects.cpp");
    EXPECT_DEATH(a.unassign(-1), "Assertion failed: \\(i >= 0\\) && \\(i < nb_objects\\)");
    // A stored flag of 5 fails the flag check in both assign and unassign.
    assigned_objects odd = flags_of("1 0 5");
    EXPECT_DEATH(odd.assign(0), "Assertion failed: isAssigned\\[i\\] == 1");
    EXPECT_DEATH(odd.unassign(0), "Assertion failed: isAssigned\\[i\\] == 0");
}

}  // namespace
