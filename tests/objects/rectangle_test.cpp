/*
 * Checks the rectangle type's rules as its callers see them. Corners are kept as given, never
 * sorted, so the area (right − left)·(top − bottom) can come out negative. Points on the border
 * count as inside, but rectangles that only touch do not overlap. Intersection, combination,
 * translation, scaling about the centre and the dump text each follow fixed formulas that the
 * cases trace. Box takes sides in the order left, right, bottom, top, and ExpectSides compares the
 * four sides and the area exactly, so every expected value is exactly representable.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "object_def.h"
#include "geometry_test_util.h"

namespace {

// [left, right] x [bottom, top]
rectangle Box(double left, double right, double bottom, double top) {
    return rectangle(left, right, bottom, top);
}

// Exact comparison is used throughout, so the area must come out bit for bit.
void ExpectSides(const rectangle& r, double left, double right, double bottom, double top, double area) {
    EXPECT_EQ(r.left(), left);
    EXPECT_EQ(r.right(), right);
    EXPECT_EQ(r.bottom(), bottom);
    EXPECT_EQ(r.top(), top);
    EXPECT_EQ(r.area(), area);
}

TEST(Rectangle, ConstructionTakesCornersAsGiven) {
    {
        SCOPED_TRACE("default");
        ExpectSides(rectangle(), 0, 0, 0, 0, 0);
    }
    {
        SCOPED_TRACE("four values");
        const rectangle r = Box(1, 4, -1, 1);
        ExpectSides(r, 1, 4, -1, 1, 6);
        EXPECT_EQ(r.lower_left(), point(1, -1));
        EXPECT_EQ(r.upper_right(), point(4, 1));
    }
    {
        SCOPED_TRACE("one axis reversed");
        // (0 − 2)·(1 − 0) = −2, because the corners are not reordered.
        ExpectSides(rectangle(point(2, 0), point(0, 1)), 2, 0, 0, 1, -2);
    }
    {
        SCOPED_TRACE("both axes reversed");
        // (0 − 2)·(1 − 3) = 4: reversing both axes gives a positive area again.
        ExpectSides(rectangle(point(2, 3), point(0, 1)), 2, 0, 3, 1, 4);
    }
}

// The corners and edges are inside, and a step of 1e-9 past any side is outside, so no tolerance
// is applied.
TEST(Rectangle, InsideIsClosed) {
    const rectangle r = Box(0, 2, 0, 1);
    for (const point& p :
         {point(0, 0), point(2, 0), point(2, 1), point(0, 1), point(1, 0), point(2, 0.5), point(1, 0.5)})
        EXPECT_TRUE(r.inside(p)) << p;
    for (const point& p : {point(-1e-9, 0.5), point(2 + 1e-9, 0.5), point(1, -1e-9), point(1, 1 + 1e-9)})
        EXPECT_FALSE(r.inside(p)) << p;
}

// Touching along an edge or at a corner is not an overlap. A zero-width box counts only when it
// lies strictly inside the square, not on its side. Each case is also checked with the operands
// swapped.
TEST(Rectangle, OverlapIsStrict) {
    struct Case {
        const char* what;
        rectangle a, b;
        bool overlap;
    };
    const rectangle square = Box(0, 2, 0, 2);
    const Case cases[] = {
        {"shared edge", Box(0, 1, 0, 1), Box(1, 2, 0, 1), false},
        {"shared corner", Box(0, 1, 0, 1), Box(1, 2, 1, 2), false},
        {"overlapping", square, Box(1, 3, 1, 3), true},
        {"apart along y", Box(0, 1, 0, 1), Box(0, 1, 2, 3), false},
        {"one inside the other", square, Box(0.5, 1, 0.5, 1), true},
        {"zero width inside", square, Box(1, 1, 0.5, 3), true},
        {"zero width at left side", square, Box(0, 0, 0.5, 1), false},
        {"zero width at right side", square, Box(2, 2, 0.5, 1), false},
        {"zero width, y range only touching", square, Box(1, 1, 2, 3), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.overlaps_with(c.b), c.overlap) << c.what;
        EXPECT_EQ(c.b.overlaps_with(c.a), c.overlap) << c.what << " (swapped)";
    }
}

// Overlapping boxes give the larger left and bottom and the smaller right and top, whichever box
// comes first. The other results are as traced: apart along x gives x sides 0, 0 with the y sides
// kept. Flat on the bottom edge gives area 1·(0 − 5) = −5. Zero width on the left edge gives (0 −
// 1)·1 = −1.
TEST(Rectangle, IntersectionSideRules) {
    struct Case {
        const char* what;
        rectangle a, b;
        double left, right, bottom, top, area;
    };
    const Case cases[] = {
        {"overlapping", Box(0, 2, 0, 2), Box(1, 3, 1, 3), 1, 2, 1, 2, 1},
        {"overlapping, other first", Box(1, 3, 1, 3), Box(0, 2, 0, 2), 1, 2, 1, 2, 1},
        {"inner rectangle", Box(0, 4, 0, 4), Box(1, 2, 1, 3), 1, 2, 1, 3, 2},
        {"outer rectangle asked", Box(1, 2, 1, 3), Box(0, 4, 0, 4), 1, 2, 1, 3, 2},
        {"apart along x", Box(4, 5, 4, 5), Box(7, 8, 4, 5), 0, 0, 4, 5, 0},
        {"apart along y", Box(4, 5, 4, 5), Box(4, 5, 7, 8), 4, 5, 0, 0, 0},
        {"flat on the bottom edge", Box(0, 1, 5, 6), Box(0, 1, 5, 5), 0, 1, 5, 0, -5},
        {"flat on the left edge", Box(5, 6, 0, 1), Box(5, 5, 0, 1), 0, 0, 0, 1, 0},
        {"zero width on the left edge", Box(1, 1, 0, 1), Box(1, 3, 0, 1), 1, 0, 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectSides(c.a.intersection(c.b), c.left, c.right, c.bottom, c.top, c.area);
    }
}

TEST(Rectangle, CombinationAndTranslation) {
    // Takes the smaller left and bottom and the larger right and top in either order:
    // [0,5]×[−2,1], area 5·3 = 15.
    ExpectSides(Box(0, 1, 0, 1).combination(Box(3, 5, -2, -1)), 0, 5, -2, 1, 15);
    ExpectSides(Box(3, 5, -2, -1).combination(Box(0, 1, 0, 1)), 0, 5, -2, 1, 15);
    const rectangle moved = Box(0, 2, 0, 1).translate(vector(1.5, -3));
    ExpectSides(moved, 1.5, 3.5, -3, -2, 2);
    // The area is computed anew from the moved corners.
    ExpectSides(rectangle(point(2, 0), point(0, 1)).translate(vector(1, 1)), 3, 1, 1, 2, -2);
}

// [0,2]² has its centre at (1,1); doubling about it gives (−1,−1) to (3,3), area 16. The
// tolerances allow rounding in the arithmetic. A factor of −1 swaps the corners, and a box of one
// point stays the same point for any factor.
TEST(Rectangle, ScaleAboutTheCentre) {
    const rectangle doubled = Box(0, 2, 0, 2).scale(2);
    EXPECT_TRUE(PointNear(doubled.lower_left(), point(-1, -1), 1e-12));
    EXPECT_TRUE(PointNear(doubled.upper_right(), point(3, 3), 1e-12));
    EXPECT_NEAR(doubled.area(), 16, 1e-11);

    const rectangle halved = Box(0, 4, 0, 2).scale(0.5);
    EXPECT_TRUE(PointNear(halved.lower_left(), point(1, 0.5), 1e-12));
    EXPECT_TRUE(PointNear(halved.upper_right(), point(3, 1.5), 1e-12));

    const rectangle same = Box(-1, 3, 2, 7).scale(1);
    ExpectSides(same, -1, 3, 2, 7, 20);

    const rectangle flipped = Box(0, 2, 0, 2).scale(-1);
    EXPECT_TRUE(PointNear(flipped.lower_left(), point(2, 2), 1e-12));
    EXPECT_TRUE(PointNear(flipped.upper_right(), point(0, 0), 1e-12));

    for (double s : {0.0, 3.0, -2.0}) ExpectSides(Box(1, 1, 5, 5).scale(s), 1, 1, 5, 5, 0);
}

// Prints the lower-left corner, the upper-right corner and the area, each on its own line.
TEST(Rectangle, DumpText) {
    std::ostringstream os;
    Box(0, 2, 0, 1).dump(os);
    EXPECT_EQ(os.str(), "bottom left = (0,0)\ntop right = (2,1)\narea = 2\n");
}

}  // namespace
