/*
 * Checks the geometric queries of object2d, an object of points, edges and triangles: containment
 * of points, overlap tests and overlap area against other objects and single triangles,
 * protrusion, and how translating and rotating update points, centroid and bounding box. Objects
 * come from ObjectFrom text or from Square(x, y, s), whose expected values treat it as the square
 * with lower-left corner (x, y) and side s, its corners listed counterclockwise from there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry_test_util.h"
#include "object_def.h"
#include "object_test_util.h"

namespace {

// acos(-1) gives π as a double.
const double kPi = std::acos(-1.0);

// The triangle (0, 0), (1, 0), (0, 1) as an object.
object2d UnitTriangle() {
    // The text lists 3 points as index then x and y, 3 edges 0-1, 1-2 and 2-0, and 1 triangle on
    // corners 0, 1 and 2.
    return ObjectFrom("3 0 0 0 1 1 0 2 0 1 3 0 0 1 1 1 2 2 2 0 1 0 0 1 2");
}

TEST(Object2dInside, PointsAgainstATriangle) {
    const object2d o = UnitTriangle();
    struct Case {
        point p;
        bool inside;
    };
    // Boundary points count as inside: the corner (0, 0), (0.5, 0) on the bottom side and (0.5,
    // 0.5) on the slanted side; outside is expected to be the exact negation.
    const Case cases[] = {
        {point(0.2, 0.2), true},   {point(0, 0), true},      {point(0.5, 0.5), true},
        {point(0.5, 0), true},     {point(0.9, 0.9), false},  // in the box, off the triangle
        {point(-0.1, 0.5), false}, {point(3, 3), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(o.inside(c.p), c.inside) << c.p;
        EXPECT_EQ(o.outside(c.p), !c.inside) << c.p;
    }
}

TEST(Object2dOverlap, PairsOfSquares) {
    struct Case {
        const char* what;
        object2d other;
        bool overlaps;
        double area;
    };
    const object2d unit = Square(0, 0, 1);
    // Overlap means shared area, so squares that only share an edge do not overlap and have area
    // 0. Areas follow from the corners: a shift by half along x leaves a 0.5 by 1 strip.
    const Case cases[] = {
        {"itself", Square(0, 0, 1), true, 1.0},           {"shifted by half", Square(0.5, 0, 1), true, 0.5},
        {"quarter", Square(0.5, 0.5, 1), true, 0.25},     {"inside", Square(0.25, 0.25, 0.5), true, 0.25},
        {"sharing an edge", Square(1, 0, 1), false, 0.0}, {"far away", Square(5, 5, 1), false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(unit.overlaps_with(c.other), c.overlaps);
        EXPECT_EQ(c.other.overlaps_with(unit), c.overlaps);
        // where starts off both squares, so the test can see that it is left alone without overlap
        // and set to a point inside both with it.
        point where(-7, -7);
        EXPECT_EQ(unit.overlaps_with(c.other, where), c.overlaps);
        if (c.overlaps)
            EXPECT_TRUE(unit.inside(where) && c.other.inside(where)) << where;
        else
            EXPECT_EQ(where, point(-7, -7));
        EXPECT_NEAR(unit.overlap_area(c.other), c.area, 1e-12);
        EXPECT_NEAR(c.other.overlap_area(unit), c.area, 1e-12);
        // Summing the overlap with each triangle of the other square must give the whole overlap
        // area, as those triangles share no area.
        double with_triangles = 0.0;
        for (int j = 0; j < c.other.num_triangles(); ++j)
            with_triangles += unit.overlap_area(c.other.get_triangle(j));
        EXPECT_NEAR(with_triangles, c.area, 1e-12);
    }
}

TEST(Object2dOverlap, WhereComesFromTheFirstOverlappingPair) {
    const object2d unit = Square(0, 0, 1);
    // Only the second triangle of unit (0, 2, 3, the upper left half) meets
    // this small square's first triangle, whose corner (0.1, 0.8) it holds.
    const object2d small = Square(0.1, 0.8, 0.1);
    point where;
    ASSERT_TRUE(unit.overlaps_with(small, where));
    point expected;
    // The || stops at the first of unit's triangles that meets small's first triangle, so expected
    // holds the point that pair reports; the object is expected to return that same point, trying
    // pairs in triangle order.
    ASSERT_TRUE(unit.get_triangle(0).overlaps_with(small.get_triangle(0), expected) ||
                unit.get_triangle(1).overlaps_with(small.get_triangle(0), expected));
    EXPECT_EQ(where, expected);
}

TEST(Object2dProtrudes, LastOutsidePointIsReported) {
    const object2d big = Square(0, 0, 4);
    // where keeps its starting value when nothing sticks out.
    point where(-7, -7);
    EXPECT_FALSE(Square(1, 1, 1).protrudes_from(big, where));
    EXPECT_EQ(where, point(-7, -7));
    // Points 1 (4.5, 3) and 2 (4.5, 4.5) and 3 (3, 4.5) lie outside; 3 is last.
    const object2d corner = Square(3, 3, 1.5);
    // Of the corners of the square from (3, 3) to (4.5, 4.5), only (3, 3) lies within the 4 by 4
    // square, so the last outside corner is point 3, (3, 4.5).
    EXPECT_TRUE(corner.protrudes_from(big, where));
    EXPECT_EQ(where, corner.get_point(corner.num_points() - 1));
    EXPECT_TRUE(big.outside(where));
}

TEST(Object2dMove, TranslateThereAndBack) {
    object2d o = UnitTriangle();
    const object2d before = o;
    o.do_translate(vector(2.5, -1));
    // Point 1, (1, 0), moves by (2.5, -1) to (3.5, -1); the centroid (1/3, 1/3) moves the same,
    // and (2.7, -0.8) is (0.2, 0.2) in the moved triangle.
    EXPECT_TRUE(PointNear(o.get_point(1), point(3.5, -1), 1e-12));
    EXPECT_TRUE(PointNear(o.centroid(), point(2.5 + 1.0 / 3, -1 + 1.0 / 3), 1e-12));
    EXPECT_TRUE(PointNear(o.bounding_box().lower_left(), point(2.5, -1), 1e-12));
    EXPECT_TRUE(o.inside(point(2.7, -0.8)));
    o.do_translate(vector(-2.5, 1));
    // Moving back restores the points only up to rounding, hence the tolerance.
    for (int i = 0; i < o.num_points(); ++i)
        EXPECT_TRUE(PointNear(o.get_point(i), before.get_point(i), 1e-12));
    EXPECT_TRUE(PointNear(o.centroid(), before.centroid(), 1e-12));
    EXPECT_TRUE(PointNear(o.bounding_box().upper_right(), before.bounding_box().upper_right(), 1e-12));
}

TEST(Object2dMove, Rotations) {
    struct Case {
        const char* what;
        double angle;
        double half_width;
    };
    // A unit square centred on the origin keeps a box of half-width 0.5 under quarter and half
    // turns, while an eighth turn puts its corners on the axes at the half diagonal √0.5, about
    // 0.707.
    const Case cases[] = {
        {"none", 0.0, 0.5},
        {"quarter turn", kPi / 2, 0.5},
        {"eighth turn", kPi / 4, std::sqrt(0.5)},
        {"half turn", kPi, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        object2d o = Square(-0.5, -0.5, 1);
        o.do_rotate(c.angle, point(0, 0));
        EXPECT_TRUE(PointNear(o.bounding_box().lower_left(), point(-c.half_width, -c.half_width), 1e-12));
        EXPECT_TRUE(PointNear(o.bounding_box().upper_right(), point(c.half_width, c.half_width), 1e-12));
        EXPECT_TRUE(PointNear(o.centroid(), point(0, 0), 1e-12));
        // The 1e-15 tolerance expects point 0 to match turning the original corner about the same
        // centre by the same angle.
        EXPECT_TRUE(PointNear(o.get_point(0), point(-0.5, -0.5).rotate(point(0, 0), c.angle), 1e-15));
        double area = 0.0;
        // Turning keeps the triangle areas summing to the square's area of 1.
        for (int i = 0; i < o.num_triangles(); ++i) area += o.get_triangle(i).area();
        EXPECT_NEAR(area, 1.0, 1e-12);
    }
}

TEST(Object2dMove, PivotsStayWhereTheyAre) {
    object2d o = Square(1, 2, 2);
    const point centroid = o.centroid();
    o.do_rotate(1.234, centroid);
    // Exact equality: rotating about a point is expected to leave that point itself unchanged,
    // whether it is the centroid or corner 0.
    EXPECT_EQ(o.centroid(), centroid);
    object2d p = Square(1, 2, 2);
    const point corner = p.get_point(0);
    p.do_rotate(kPi / 3, corner);
    EXPECT_EQ(p.get_point(0), corner);
    EXPECT_TRUE(PointNear(p.centroid(), centroid.rotate(corner, kPi / 3), 1e-12));
    // find_centroid recomputes from the moved object and must agree with the centroid that
    // do_rotate keeps.
    EXPECT_TRUE(PointNear(p.find_centroid(), p.centroid(), 1e-12));
    // The box follows the rotated points.
    const rectangle box = p.bounding_box();
    for (int i = 0; i < p.num_points(); ++i) EXPECT_TRUE(box.inside(p.get_point(i)));
    EXPECT_NE(box.lower_left(), Square(1, 2, 2).bounding_box().lower_left());
}

}  // namespace
