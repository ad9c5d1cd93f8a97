/*
 * Tests the triangle type's measures and queries, mostly by looping over rows of a local Case
 * struct under SCOPED_TRACE so that a failure names its row. Exact EXPECT_EQ is used where every
 * value is exactly representable in binary. PointNear or EXPECT_NEAR with 1e-12 is used where
 * square roots or trigonometry round. Several tests share kUnit. The overlap test also checks the
 * point that the two-argument overlaps_with writes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "object_def.h"
#include "geometry_test_util.h"

namespace {

// Unit right triangle with its corners in counterclockwise order, shared by several tables.
const triangle kUnit(point(0, 0), point(1, 0), point(0, 1));

TEST(Triangle, AreaAndCentroid) {
    struct Case {
        const char* what;
        triangle t;
        double area;
        point centroid;
    };
    // The clockwise row checks that the area is returned unsigned. The collinear row has an area
    // of 0, yet its centroid is still the mean of the corners, ((0+1+3)/3, (0+1+3)/3) = (4/3,
    // 4/3).
    const Case cases[] = {
        {"counterclockwise", kUnit, 0.5, point(1.0 / 3, 1.0 / 3)},
        {"clockwise", triangle(point(0, 0), point(0, 1), point(1, 0)), 0.5, point(1.0 / 3, 1.0 / 3)},
        {"collinear", triangle(point(0, 0), point(1, 1), point(3, 3)), 0.0, point(4.0 / 3, 4.0 / 3)},
        {"away from the origin", triangle(point(2, 1), point(8, 1), point(5, 7)), 18.0, point(5, 3)},
        {"default", triangle(), 0.0, point(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stored and the recomputed forms are both compared exactly with the same value, so
        // they must round identically.
        EXPECT_EQ(c.t.area(), c.area);
        EXPECT_EQ(c.t.compute_area(), c.area);
        EXPECT_EQ(c.t.centroid(), c.centroid);
        EXPECT_EQ(c.t.compute_centroid(), c.centroid);
    }
}

TEST(Triangle, CornersAndEdges) {
    const triangle t(point(1, 2), point(3, 4), point(5, 0));
    EXPECT_EQ(t.vertex(0), point(1, 2));
    EXPECT_EQ(t.vertex(1), point(3, 4));
    EXPECT_EQ(t.vertex(2), point(5, 0));
    // Edge i lies opposite corner i.
    for (int i = 0; i < 3; ++i) {
        // With corners 0, 1, 2: edge 0 runs from corner 1 to 2, edge 1 from 2 to 0, and edge 2
        // from 0 to 1.
        EXPECT_EQ(t.edge(i).start(), t.vertex((i + 1) % 3)) << i;
        EXPECT_EQ(t.edge(i).end(), t.vertex((i + 2) % 3)) << i;
    }
}

TEST(Triangle, BoundingBox) {
    struct Case {
        triangle t;
        double left, right, bottom, top;
    };
    // Each box spans the minimum and maximum over the corners. In the first row, x in {2,-1,4}
    // gives -1..4 and y in {5,3,-2} gives -2..5.
    const Case cases[] = {
        {triangle(point(2, 5), point(-1, 3), point(4, -2)), -1, 4, -2, 5},
        {triangle(point(0, 0), point(3, 1), point(1, 4)), 0, 3, 0, 4},
        {triangle(point(5, 5), point(1, 1), point(3, 0)), 1, 5, 0, 5},
    };
    for (const Case& c : cases) {
        const rectangle box = c.t.bounding_box();
        EXPECT_EQ(box.lower_left(), point(c.left, c.bottom));
        EXPECT_EQ(box.upper_right(), point(c.right, c.top));
    }
}

TEST(Triangle, InsideWithAbsoluteTolerance) {
    struct Case {
        const char* what;
        triangle t;
        point p;
        bool inside;
    };
    // The tolerance does not scale with the triangle. For this tiny triangle, a point about ten
    // side lengths away still counts as inside, while for kUnit a step of 1e-7 past an edge
    // already does not.
    const triangle tiny(point(0, 0), point(1e-5, 0), point(0, 1e-5));
    const Case cases[] = {
        {"corner", kUnit, point(1, 0), true},
        {"edge midpoint", kUnit, point(0.5, 0.5), true},
        {"interior", kUnit, point(0.2, 0.3), true},
        {"just beyond an edge, within the tolerance", kUnit, point(0.5 + 5e-9, 0.5), true},
        {"beyond an edge", kUnit, point(0.5 + 1e-7, 0.5), false},
        {"far away", kUnit, point(1, 1), false},
        {"below", kUnit, point(0.5, -0.01), false},
        {"outside a tiny triangle, within the tolerance", tiny, point(1e-4, 1e-4), true},
        {"far from a tiny triangle", tiny, point(1e-2, 1e-2), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.t.inside(c.p), c.inside) << c.what;
}

// A row for overlaps_with; where is left value-initialised in rows that expect no overlap.
struct OverlapCase {
    const char* what;
    triangle a, b;
    bool overlap;
    point where;
};

TEST(Triangle, OverlapAndWhere) {
    const triangle small(point(1, 1), point(2, 1), point(1, 2));
    const triangle large(point(0, 0), point(4, 0), point(0, 4));
    const triangle up(point(0, 0), point(6, 0), point(3, 6));
    const triangle down(point(0, 4), point(6, 4), point(3, -2));
    // Expected points are the ones the call reports. If a corner lies inside the other triangle,
    // that corner is reported: (1,1) for small and large, either way round. Otherwise an edge
    // crossing is reported: up's edge (6,0)-(3,6) meets down's edge (6,4)-(3,-2) at t=1/3, giving
    // (5,2).
    const OverlapCase cases[] = {
        {"shared edge", kUnit, triangle(point(1, 0), point(0, 1), point(1, 1)), true, point(1, 0)},
        {"shared corner, touching boxes", kUnit, triangle(point(1, 0), point(2, 0), point(2, 1)), false, {}},
        {"copy of itself", kUnit, triangle(point(0, 0), point(1, 0), point(0, 1)), true, point(0, 0)},
        {"boxes apart", kUnit, triangle(point(5, 5), point(6, 5), point(5, 6)), false, {}},
        {"boxes overlap, triangles apart",
         kUnit,
         triangle(point(1, 1), point(0.6, 1), point(1, 0.6)),
         false,
         {}},
        {"small inside large", small, large, true, point(1, 1)},
        {"large around small", large, small, true, point(1, 1)},
        {"corner of the asked triangle inside", triangle(point(0.2, 0.2), point(5, 5), point(5, 6)), kUnit,
         true, point(0.2, 0.2)},
        {"edges cross, no corner inside", up, down, true, point(5, 2)},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The sentinel shows whether where was written. It must stay untouched when there is no
        // overlap, and any written point must lie inside both triangles.
        const point sentinel(-99, -99);
        point where = sentinel;
        EXPECT_EQ(c.a.overlaps_with(c.b), c.overlap);
        EXPECT_EQ(c.a.overlaps_with(c.b, where), c.overlap);
        if (c.overlap) {
            EXPECT_TRUE(PointNear(where, c.where, 1e-12));
            EXPECT_TRUE(c.a.inside(where));
            EXPECT_TRUE(c.b.inside(where));
        } else {
            EXPECT_EQ(where, sentinel);
        }
    }
}

TEST(Triangle, BoundingCircle) {
    struct Case {
        const char* what;
        triangle t;
        point centre;
        double radius;
    };
    // Obtuse rows expect the circle on the longest edge. For (0,0),(4,0),(2,1), the circumcircle
    // checked below solves 4+k^2=(1-k)^2, giving centre (2,-1.5) and radius 2.5. The acute row
    // solves 4+k^2=(3-k)^2 for k=5/6 and radius 13/6. The collinear row uses the outer corners
    // (0,0) and (3,3).
    const Case cases[] = {
        {"right angle: circumcentre on the hypotenuse", triangle(point(0, 0), point(2, 0), point(0, 2)),
         point(1, 1), std::sqrt(2.0)},
        {"acute: circumcircle", triangle(point(0, 0), point(4, 0), point(2, 3)), point(2, 5.0 / 6), 13.0 / 6},
        {"obtuse: longest edge as diameter", triangle(point(0, 0), point(4, 0), point(2, 1)), point(2, 0), 2},
        {"obtuse, longest edge is edge 0", triangle(point(2, 1), point(0, 0), point(4, 0)), point(2, 0), 2},
        {"collinear: circle on the outer corners", triangle(point(1, 1), point(0, 0), point(3, 3)),
         point(1.5, 1.5), std::sqrt(4.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const circle b = c.t.bounding_circle();
        EXPECT_TRUE(PointNear(b.center(), c.centre, 1e-12));
        EXPECT_NEAR(b.radius(), c.radius, 1e-12);
    }
    const circle cc = triangle(point(0, 0), point(4, 0), point(2, 1)).circumcircle();
    EXPECT_TRUE(PointNear(cc.center(), point(2, -1.5), 1e-12));
    EXPECT_NEAR(cc.radius(), 2.5, 1e-12);
}

// Compares the corners in order within 1e-12 and streams the index, so a failure names the corner.
void ExpectCorners(const triangle& t, const point (&corners)[3]) {
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(PointNear(t.vertex(i), corners[i], 1e-12)) << i;
}

TEST(Triangle, RotateAndTranslate) {
    const triangle t(point(0, 0), point(3, 0), point(0, 3));
    {
        SCOPED_TRACE("quarter turn about the centroid");
        // The triangle turns counterclockwise about its centroid (1,1). Corner (0,0) is offset
        // (-1,-1), which turns to (1,-1) and lands at (2,0). Likewise (3,0) goes to (2,3) and
        // (0,3) goes to (-1,0).
        const triangle r = t.rotate(M_PI / 2);
        ExpectCorners(r, {point(2, 0), point(2, 3), point(-1, 0)});
        EXPECT_TRUE(PointNear(r.centroid(), point(1, 1), 1e-12));
        EXPECT_NEAR(r.area(), 4.5, 1e-12);
    }
    {
        SCOPED_TRACE("no turn");
        const triangle r = t.rotate(0);
        ExpectCorners(r, {point(0, 0), point(3, 0), point(0, 3)});
        EXPECT_EQ(r.area(), t.area());
    }
    {
        SCOPED_TRACE("translation");
        // The offsets are exact in binary, so the centroid (1,1)+(-1,2.5)=(0,3.5) and the area are
        // compared with EXPECT_EQ.
        const triangle m = t.translate(-1, 2.5);
        ExpectCorners(m, {point(-1, 2.5), point(2, 2.5), point(-1, 5.5)});
        EXPECT_EQ(m.centroid(), point(0, 3.5));
        EXPECT_EQ(m.area(), 4.5);
        const triangle same = t.translate(0, 0);
        ExpectCorners(same, {point(0, 0), point(3, 0), point(0, 3)});
        EXPECT_EQ(same.centroid(), t.centroid());
    }
}

TEST(Triangle, DumpText) {
    std::ostringstream os;
    kUnit.dump(os);
    // A stream's default precision is six significant digits, which is why the centroid prints as
    // 0.333333.
    EXPECT_EQ(os.str(),
              "vertex[ 0 ] = (0,0)\n"
              "vertex[ 1 ] = (1,0)\n"
              "vertex[ 2 ] = (0,1)\n"
              "centroid = (0.333333,0.333333)\n"
              "area = 0.5\n");
}

}  // namespace
