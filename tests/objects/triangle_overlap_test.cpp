/*
 * Checks triangle::overlap_area against common areas worked by hand. Each case is run both ways
 * round, so it also checks that the area does not depend on which triangle is asked. A final test
 * checks that a corner holding NaN ends the process through the assertion that the overlap area is
 * not negative.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "object_def.h"

namespace {

// One table row: a label for SCOPED_TRACE, the two triangles, and the area they are expected to
// share.
struct Case {
    const char* what;
    triangle a, b;
    double area;
};

TEST(TriangleOverlapArea, CommonRegions) {
    const triangle unit(point(0, 0), point(1, 0), point(0, 1));
    // Areas are worked by hand. In the last row, corner (1,1) of the second triangle lies inside
    // the first, and the first's edge x+y=4 cuts the second's legs at (3,1) and (1,3). That leaves
    // a right triangle with legs of 2 and an area of 2.
    const Case cases[] = {
        {"disjoint boxes", unit, triangle(point(5, 5), point(6, 5), point(5, 6)), 0.0},
        {"boxes that only touch", unit, triangle(point(1, 0), point(2, 0), point(1, 1)), 0.0},
        {"two copies", triangle(point(2, 1), point(8, 1), point(5, 7)),
         triangle(point(2, 1), point(8, 1), point(5, 7)), 18.0},
        {"small inside large", triangle(point(1, 1), point(2, 1), point(1, 2)),
         triangle(point(0, 0), point(4, 0), point(0, 4)), 0.5},
        {"crossings at shared corners", triangle(point(0, 0), point(2, 0), point(0, 2)),
         triangle(point(1, 0), point(3, 0), point(1, 2)), 0.5},
        {"hexagon", triangle(point(0, 0), point(6, 0), point(3, 6)),
         triangle(point(0, 4), point(6, 4), point(3, -2)), 12.0},
        {"shared edge", triangle(point(0, 0), point(2, 0), point(1, 2)),
         triangle(point(0, 0), point(2, 0), point(1, -2)), 0.0},
        {"touching corners", triangle(point(0, 0), point(2, 0), point(1, 2)),
         triangle(point(1, 2), point(0, 4), point(2, 4)), 0.0},
        {"corner through an edge", triangle(point(0, 0), point(4, 0), point(0, 4)),
         triangle(point(1, 1), point(5, 1), point(1, 5)), 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The 1e-12 tolerance absorbs rounding in the intersection; the next line swaps the
        // arguments and expects the same area.
        EXPECT_NEAR(c.a.overlap_area(c.b), c.area, 1e-12);
        EXPECT_NEAR(c.b.overlap_area(c.a), c.area, 1e-12);
    }
}

TEST(TriangleOverlapAreaDeathTest, NotANumberBreaksTheInvariant) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const triangle big(point(0, 0), point(4, 0), point(0, 4));
    const triangle broken(point(1, 1), point(nan, 1), point(1, 2));
    // EXPECT_DEATH runs the call in a child process and matches its standard error against this
    // regular expression, so the assertion text and the source file name must keep this form.
    EXPECT_DEATH(big.overlap_area(broken),
                 "Assertion failed: overlapArea >= 0, file .*triangle_overlap.cpp, line");
}

}  // namespace
