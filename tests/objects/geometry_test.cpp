/*
 * Exercises the geometry helpers. It covers min, max, abs and swap, a strict absolute tolerance
 * for numbers and points, and near-point lookup in a list. Two intersection routines must agree on
 * one table of segment pairs, which records whether each pair meets and where; a miss must leave
 * the output point untouched. The debug routine's stderr trace is also checked line by line,
 * including how a vertical segment's slope and intercept are printed.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "object_def.h"
#include "stderr_capture.h"

namespace {

TEST(NumericHelpers, AbsMinMax) {
    struct Case {
        double a, b, min, max;
    };
    const Case cases[] = {{1, 2, 1, 2}, {2, 1, 1, 2}, {-3, -3, -3, -3}, {-1, 0.5, -1, 0.5}};
    for (const Case& c : cases) {
        EXPECT_EQ(min(c.a, c.b), c.min) << c.a << " " << c.b;
        EXPECT_EQ(max(c.a, c.b), c.max) << c.a << " " << c.b;
    }
    EXPECT_EQ(geometry::abs(2.5), 2.5);
    EXPECT_EQ(geometry::abs(-2.5), 2.5);
    EXPECT_EQ(geometry::abs(0.0), 0.0);
}

TEST(NumericHelpers, SwapExchanges) {
    int a = 3, b = -7;
    swap(a, b);
    EXPECT_EQ(a, -7);
    EXPECT_EQ(b, 3);
}

TEST(NumericHelpers, EqualWithinStrictAbsoluteTolerance) {
    struct Case {
        double a, b, tolerance;
        int equal;
    };
    // Equality needs the difference to be strictly below the tolerance. So 0 and 1e-10 with
    // tolerance 1e-10 differ, and so do equal numbers with tolerance 0.
    const Case cases[] = {
        {1.0, 1.0 + 1e-11, 1e-10, 1}, {0.0, 1e-10, 1e-10, 0},     {5.0, 5.0, 1e-10, 1},
        {-2.0, -2.0 + 5e-9, 1e-8, 1}, {1e6, 1e6 + 1e-3, 1e-8, 0}, {3.0, 2.0, 2.0, 1},
        {3.0, 3.0, 0.0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(equal(c.a, c.b, c.tolerance), c.equal) << c.a << " " << c.b << " " << c.tolerance;
        // Swapping the arguments must give the same answer.
        EXPECT_EQ(equal(c.b, c.a, c.tolerance), c.equal) << c.b << " " << c.a << " " << c.tolerance;
    }
}

TEST(NumericHelpers, PointsEqualWithin1e10) {
    // Each coordinate must differ by less than 1e-10, so a gap of exactly 1e-10 in x or y is too
    // much.
    EXPECT_TRUE(equal(point(0, 0), point(5e-11, -5e-11)));
    EXPECT_TRUE(equal(point(3, 4), point(3, 4)));
    EXPECT_FALSE(equal(point(0, 0), point(1e-10, 0)));
    EXPECT_FALSE(equal(point(0, 0), point(0, 1e-10)));
    EXPECT_FALSE(equal(point(0, 0), point(1, 1)));
}

TEST(IsInList, FindsNearPointsOnly) {
    list<point> l;
    EXPECT_FALSE(is_in_list(l, point(0, 0)));
    l.append(point(1, 1));
    l.append(point(2, 2));
    l.append(point(2, 2 + 1e-12));
    EXPECT_TRUE(is_in_list(l, point(1, 1)));
    // is_in_list uses the same point tolerance: a point 5e-11 off is found, but one 2e-10 off is
    // not.
    EXPECT_TRUE(is_in_list(l, point(2 + 5e-11, 2)));
    EXPECT_FALSE(is_in_list(l, point(1, 1 + 2e-10)));
    EXPECT_FALSE(is_in_list(l, point(3, 3)));
}

// One row of the shared table; where is read only when meet is true.
struct IntersectCase {
    const char* what;
    segment p, q;
    bool meet;
    point where;
};

// Equal slopes mean no intersection, even when the segments lie on one line. The trace tests show
// that a positive slope above 1e10 counts as equal to a vertical segment's slope. So the 2e10 case
// meets nothing, while -2e10 and exactly 1e10 cross at the origin.
const IntersectCase kIntersectCases[] = {
    {"crossing", {{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, true, {1, 1}},
    {"equal slopes on one line sharing an end", {{0, 0}, {1, 1}}, {{1, 1}, {2, 2}}, false, {}},
    {"parallel", {{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}, false, {}},
    {"both exactly vertical", {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}, false, {}},
    {"vertical and slope 2e10", {{0, -1}, {0, 1}}, {{-0.5, -1e10}, {0.5, 1e10}}, false, {}},
    {"vertical and slope -2e10", {{0, -1}, {0, 1}}, {{-0.5, 1e10}, {0.5, -1e10}}, true, {0, 0}},
    {"slope -2e10 and vertical", {{-0.5, 1e10}, {0.5, -1e10}}, {{0, -1}, {0, 1}}, true, {0, 0}},
    {"vertical and slope exactly 1e10", {{0, -1}, {0, 1}}, {{-0.5, -5e9}, {0.5, 5e9}}, true, {0, 0}},
    {"vertical and slope above 1e10", {{0, -1}, {0, 1}}, {{-0.5, -5.000001e9}, {0.5, 5.000001e9}}, false, {}},
    {"start of p at start of q", {{0, 0}, {1, 0}}, {{0, 0}, {5, 1}}, true, {0, 0}},
    {"start of p at end of q", {{0, 0}, {1, 0}}, {{5, 1}, {0, 0}}, true, {0, 0}},
    {"end of p at start of q", {{0, 0}, {1, 0}}, {{1, 0}, {-3, 1}}, true, {1, 0}},
    {"end of p at end of q", {{0, 0}, {1, 0}}, {{-3, 1}, {1, 0}}, true, {1, 0}},
    {"ends 5e-11 apart are not shared", {{0, 0}, {1, 0}}, {{5e-11, 0}, {5e-11, 1}}, true, {5e-11, 0}},
    {"crossing at the end of a closed range", {{0, 0}, {2, 2}}, {{1, 1}, {1, 3}}, true, {1, 1}},
    {"first edge vertical", {{1, 3}, {1, -1}}, {{0, 0}, {4, 2}}, true, {1, 0.5}},
    {"lines cross beyond p's x range", {{0, 0}, {1, 1}}, {{3, 0}, {2, 1}}, false, {}},
    {"lines cross beyond q's x range", {{0, 0}, {2, 0}}, {{0.5, 1}, {1.5, 3}}, false, {}},
    {"crossing below a vertical segment", {{1, 2}, {1, 3}}, {{0, 0}, {2, 0}}, false, {}},
    {"general crossing", {{0, 0}, {4, 1}}, {{1, -2}, {2, 4}}, true, {32.0 / 23, 8.0 / 23}},
};

// In the general crossing, p is y = x/4 and q is y = 6x - 8. Solving x/4 = 6x - 8 gives x = 32/23
// and y = 8/23, and results must match within 1e-15.
void ExpectIntersections(bool (*intersect)(const segment&, const segment&, point&)) {
    for (const IntersectCase& c : kIntersectCases) {
        SCOPED_TRACE(c.what);
        // A sentinel far from every case shows that a miss leaves r as it was.
        const point sentinel(99, 99);
        point r = sentinel;
        EXPECT_EQ(intersect(c.p, c.q, r), c.meet);
        if (c.meet) {
            EXPECT_NEAR(r.xcoord(), c.where.xcoord(), 1e-15) << r;
            EXPECT_NEAR(r.ycoord(), c.where.ycoord(), 1e-15) << r;
        } else {
            EXPECT_EQ(r, sentinel);
        }
    }
}

TEST(DoIntersect, DecisionsAndCrossingPoints) {
    ExpectIntersections(do_intersect);
}

TEST(DoIntersectDebug, SameDecisionsAndPoints) {
    StderrCapture capture;
    // The debug trace is captured and discarded; only the decisions and points are compared here.
    ExpectIntersections(do_intersect_debug);
    capture.Take();
}

struct TraceCase {
    const char* what;
    segment p, q;
    std::vector<std::string> after_header;
};

TEST(DoIntersectDebug, TraceLines) {
    // After the three header lines, the trace adds one line per stage reached. Shared ends add
    // nothing, and an x or y outside the segments' range is reported and ends the trace.
    const TraceCase cases[] = {
        {"crossing",
         {{0, 0}, {2, 2}},
         {{0, 2}, {2, 0}},
         {"DEBUG: X intersection at 1", "DEBUG: Y intersection at 1",
          "DEBUG: the two segments intersect at (1,1)"}},
        {"identical slopes",
         {{0, 0}, {1, 0}},
         {{0, 1}, {1, 1}},
         {"DEBUG: No intersection - identical slopes"}},
        {"both count as vertical",
         {{0, -1}, {0, 1}},
         {{-0.5, -1e10}, {0.5, 1e10}},
         {"DEBUG: No intersection - identical slopes"}},
        {"shared end", {{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {}},
        {"first vertical",
         {{1, 3}, {1, -1}},
         {{0, 0}, {4, 2}},
         {"DEBUG: first edge is vertical", "DEBUG: Y intersection at 0.5",
          "DEBUG: the two segments intersect at (1,0.5)"}},
        {"second vertical, y out of range",
         {{0, 0}, {2, 0}},
         {{1, 2}, {1, 3}},
         {"DEBUG: second edge is vertical", "DEBUG: Y intersection at 0",
          "DEBUG: Y intersection not in valid range"}},
        {"x out of range",
         {{0, 0}, {1, 1}},
         {{3, 0}, {2, 1}},
         {"DEBUG: X intersection at 1.5", "DEBUG: X intersection not in valid range"}},
    };
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream header;
        // The expected header is built from the segments' own stream output together with slope()
        // and y_abs(), so only the lines after it are fixed text.
        header << "DEBUG: comparing " << c.p << " and " << c.q << "\n"
               << "DEBUG: line 1: y =  " << c.p.slope() << " x + " << c.p.y_abs() << "\n"
               << "DEBUG: line 2: y =  " << c.q.slope() << " x + " << c.q.y_abs() << "\n";
        std::string expected = header.str();
        for (const std::string& line : c.after_header) expected += line + "\n";
        point r;
        StderrCapture capture;
        do_intersect_debug(c.p, c.q, r);
        EXPECT_EQ(capture.Take(), expected);
    }
}

TEST(DoIntersectDebug, HeaderOfAVerticalSegment) {
    point r;
    StderrCapture capture;
    do_intersect_debug(segment(point(0, 0), point(2, 2)), segment(point(1, 1), point(1, 3)), r);
    const std::string trace = capture.Take();
    // Only the text before the vertical-edge line is compared, which pins down how a vertical
    // segment's slope and intercept are printed.
    EXPECT_EQ(trace.substr(0, trace.find("DEBUG: second")),
              "DEBUG: comparing [(0,0)===(2,2)] and [(1,1)===(1,3)]\n"
              "DEBUG: line 1: y =  1 x + 0\n"
              "DEBUG: line 2: y =  1.79769e+308 x + -1.79769e+308\n");
}

}  // namespace
