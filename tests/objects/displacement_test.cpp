// Placements and solution vectors: arithmetic, angle normalisation, the text
// forms with comments, the debugging lines and the size assertions.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>

#include "displacement.h"
#include "solution_vector.h"

namespace {

displacement make(double x, double y, double angle) {
    displacement d;
    d.x = x;
    d.y = y;
    d.angle = angle;
    return d;
}

solution_vector vector_of(const std::string& text) {
    std::istringstream in(text);
    solution_vector v;
    v.read_from_stream(in);
    EXPECT_FALSE(in.fail()) << text;
    return v;
}

std::string text_of(const solution_vector& v) {
    std::ostringstream out;
    v.write_to_stream(out);
    return out.str();
}

double normalized(double angle) {
    displacement d = make(0, 0, angle);
    d.normalize_angle();
    return d.angle;
}

TEST(Displacement, NormalisesOneTurnAtATimeIntoTheClosedRange) {
    // The cases show c as one turn: 7.0 - c gives 0.7168145179748535, 13.0 - 2c gives
    // 0.43362903594970703 and -6.3 + 2c gives 6.266370964050293. Both c itself and the slightly
    // smaller 6.283185307179586 are kept, so the range is closed at both ends.
    const double c = 6.2831854820251465;
    struct {
        double in, out;
    } cases[] = {
        {7.0, 0.7168145179748535},
        {13.0, 0.43362903594970703},
        {-1.0, 5.2831854820251465},
        {-6.3, 6.266370964050293},
        {c, c},
        {6.283185307179586, 6.283185307179586},
        {0.0, 0.0},
        {3.0, 3.0},
    };
    for (const auto& k : cases) EXPECT_EQ(normalized(k.in), k.out) << k.in;
    // Negative zero keeps its sign, and NaN passes through.
    EXPECT_TRUE(std::signbit(normalized(-0.0)));
    EXPECT_TRUE(std::isnan(normalized(NAN)));
}

TEST(Displacement, HugeAndInfiniteAnglesEndTheNormalisation) {
    const double inf = std::numeric_limits<double>::infinity();
    // Infinite angles come back as NaN. Huge finite ones end inside [0, full_turn] and differ from
    // the input by whole turns, within a relative 1e-15.
    EXPECT_TRUE(std::isnan(normalized(inf)));
    EXPECT_TRUE(std::isnan(normalized(-inf)));
    for (double big : {1e300, -1e300, 1e17, -7e9, 2e4}) {
        const double a = normalized(big);
        EXPECT_GE(a, 0.0) << big;
        EXPECT_LE(a, displacement::full_turn) << big;
        EXPECT_NEAR(std::remainder(a - big, displacement::full_turn), 0.0, std::fabs(big) * 1e-15) << big;
    }
}

TEST(Displacement, ArithmeticActsOnAllThreeValues) {
    displacement d = make(2, 4, 3);
    // Scaling, adding and subtracting act on x, y and angle alike.
    d *= 0.5;
    EXPECT_EQ(d.x, 1);
    EXPECT_EQ(d.y, 2);
    EXPECT_EQ(d.angle, 1.5);
    d += make(0.5, -1, 2);
    EXPECT_EQ(d.x, 1.5);
    EXPECT_EQ(d.y, 1);
    EXPECT_EQ(d.angle, 3.5);
    d -= make(1.5, 1, 0.5);
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, 0);
    EXPECT_EQ(d.angle, 3);
}

TEST(Displacement, TextFormAndDump) {
    std::ostringstream zero;
    zero << displacement();
    EXPECT_EQ(zero.str(), "0 0 0");

    // A '#' starts a comment that runs to the end of its line, and blank lines and comments may
    // sit between any two numbers.
    std::istringstream in("# x\n 1.25 # y follows\n\n-3\n# angle\n0.5");
    displacement d;
    in >> d;
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(d.x, 1.25);
    EXPECT_EQ(d.y, -3);
    EXPECT_EQ(d.angle, 0.5);

    std::ostringstream dump;
    d.dump(dump);
    EXPECT_EQ(dump.str(), "x = 1.25 y = -3 rotation = 0.5\n");
}

TEST(SolutionVector, ReadsWhateverTheLayoutOfTheNumbers) {
    // All numbers on one line, one displacement per line, or comments between every number all
    // give the same vector.
    for (const char* text : {"2 1 2 0.5 3 4 1", "2\n1 2 0.5\n3 4 1\n",
                             "# count\n2\n# first\n1\n# y\n2 0.5\n# second\n3 4 # angle\n1"}) {
        solution_vector v = vector_of(text);
        ASSERT_EQ(v.num_objects(), 2) << text;
        EXPECT_EQ(v[0].x, 1);
        EXPECT_EQ(v[0].y, 2);
        EXPECT_EQ(v[0].angle, 0.5);
        EXPECT_EQ(v[1].x, 3);
        EXPECT_EQ(v[1].y, 4);
        EXPECT_EQ(v[1].angle, 1);
    }
}

TEST(SolutionVector, WritesAndReadsBackAtTheStreamsPrecision) {
    EXPECT_EQ(text_of(solution_vector()), "0\n");
    EXPECT_EQ(vector_of("0").num_objects(), 0);

    solution_vector v = vector_of("2 1 2 3.14159265 -0.5 1e-7 7");
    // Writing uses the stream's default six significant digits, so 3.14159265 comes back as
    // 3.14159.
    EXPECT_EQ(text_of(v), "2\n1 2 3.14159\n-0.5 1e-07 7\n");
    solution_vector back = vector_of(text_of(v));
    ASSERT_EQ(back.num_objects(), 2);
    EXPECT_EQ(back[0].angle, 3.14159);
    EXPECT_EQ(back[1].y, 1e-7);
}

TEST(SolutionVector, RefusesABadCountAndStaysEmpty) {
    // Each text fails the stream and empties a vector that held one object. This includes a
    // negative count and a count of 2000000000.
    for (const char* text : {"-1 1 2 3", "2000000000", "", "# only a comment\n", "x 1 2 3"}) {
        std::istringstream in(text);
        solution_vector v = vector_of("1 1 1 1");
        v.read_from_stream(in);
        EXPECT_TRUE(in.fail()) << text;
        EXPECT_EQ(v.num_objects(), 0) << text;
    }
    // A failure inside the elements keeps the size. The first displacement is whole, the second
    // has x equal to 4, and everything after stays 0.
    std::istringstream cut("3 1 2 3 4 x");
    solution_vector v;
    v.read_from_stream(cut);
    EXPECT_TRUE(cut.fail());
    ASSERT_EQ(v.num_objects(), 3);
    EXPECT_EQ(v[1].x, 4);
    EXPECT_EQ(v[2].angle, 0);
}

TEST(SolutionVector, AssignmentCopiesInPlaceOrReallocates) {
    solution_vector three = vector_of("3 1 1 1 2 2 2 3 3 3");
    solution_vector other = vector_of("3 0 0 0 0 0 0 0 0 0");
    // Equal sizes copy into the existing storage, so the first element keeps its address.
    const displacement* before = &other[0];
    other = three;
    EXPECT_EQ(&other[0], before);
    EXPECT_EQ(text_of(other), text_of(three));

    solution_vector five = vector_of("5 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
    // A different size reallocates, so five becomes three elements.
    five = three;
    EXPECT_EQ(five.num_objects(), 3);
    EXPECT_EQ(text_of(five), text_of(three));

    solution_vector& alias = five;
    // Self-assignment through a reference leaves the contents intact.
    five = alias;
    EXPECT_EQ(text_of(five), text_of(three));
    solution_vector copy(three);
    // A copy gets its own storage.
    EXPECT_NE(&copy[0], &three[0]);
    EXPECT_EQ(text_of(copy), text_of(three));
}

TEST(SolutionVector, ElementWiseArithmeticAndNormalisation) {
    solution_vector v = vector_of("2 1 2 7 3 4 -1");
    // (1,2,7) + (1,1,0) gives (2,3,7) and (3,4,-1) + (1,1,13) gives (4,5,12), with the angles left
    // unwrapped.
    v += vector_of("2 1 1 0 1 1 13");
    EXPECT_EQ(text_of(v), "2\n2 3 7\n4 5 12\n");
    v -= vector_of("2 2 3 0 0 0 5");
    // Subtracting (2,3,0) and (0,0,5) and then doubling gives (0,0,14) and (8,10,14).
    v *= 2;
    EXPECT_EQ(text_of(v), "2\n0 0 14\n8 10 14\n");
    // normalize_angles applies the single-displacement rule to every element.
    v.normalize_angles();
    EXPECT_EQ(v[0].angle, normalized(14));
    EXPECT_EQ(v[1].angle, normalized(14));
}

TEST(SolutionVector, Dump) {
    std::ostringstream out;
    // The dump gives the count, then each index followed by its displacement's dump text, then a
    // blank line.
    vector_of("1 1 2 0.5").dump(out);
    EXPECT_EQ(out.str(), "nb_objects = 1\n0 x = 1 y = 2 rotation = 0.5\n\n");
}

TEST(SolutionVectorDeathTest, SizesMustAgreeAndIndexesLieInside) {
    solution_vector three = vector_of("3 0 0 0 0 0 0 0 0 0");
    solution_vector two = vector_of("2 0 0 0 0 0 0");
    // Mismatched sizes and indexes outside 0..2 stop the process, showing the assertion text and
    // the source file.
    EXPECT_DEATH(three += two, "Assertion failed: nb_objects == SV.nb_objects, file .*solution_vector.cpp");
    EXPECT_DEATH(three -= two, "Assertion failed: nb_objects == SV.nb_objects");
    EXPECT_DEATH(three[-1], "Assertion failed: \\(i >= 0\\) && \\(i < nb_objects\\)");
    EXPECT_DEATH(three[3], "Assertion failed: \\(i >= 0\\) && \\(i < nb_objects\\)");
}

}  // namespace
