/*
 * Checks the basic geometry kit on its own: list building and walking, point equality, moves and
 * turns, text output, segment slope, axis crossing and intersection, circles from a centre or from
 * three points, and signed polygon area. Most checks are tables run in a loop, with SCOPED_TRACE
 * naming the row so a failure shows which case broke. Exact comparisons are used where the
 * expected value is representable, and PointNear where a result passes through sin and cos.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <sstream>
#include <vector>

#include "circle.h"
#include "list.h"
#include "point.h"
#include "geometry_test_util.h"
#include "polygon.h"
#include "segment.h"

namespace {

template <class T>
std::string Text(const T& value) {
    std::ostringstream os;
    os << value;
    return os.str();
}

TEST(KitList, AppendKeepsOrderAndCounts) {
    list<int> l;
    EXPECT_TRUE(l.empty());
    EXPECT_EQ(l.length(), 0);
    for (int v : {3, 1, 2}) l.append(v);
    EXPECT_FALSE(l.empty());
    EXPECT_EQ(l.length(), 3);
    // Copying through begin and end checks that iteration yields the values in append order, 3, 1,
    // 2, unsorted.
    std::vector<int> walked(l.begin(), l.end());
    EXPECT_EQ(walked, (std::vector<int>{3, 1, 2}));
}

TEST(KitPoint, EqualityIsExact) {
    EXPECT_EQ(point(1.5, -2), point(1.5, -2));
    // 1 + 1e-15 is a different double, since the step between doubles near 1 is about 2.2e-16, so
    // these rows only pass if equality compares exactly with no tolerance.
    EXPECT_NE(point(1, 2), point(1 + 1e-15, 2));
    EXPECT_NE(point(1, 2), point(1, 2 + 1e-15));
    EXPECT_EQ(point(), point(0, 0));
}

TEST(KitPoint, MovesAndTurns) {
    const point p(1, 2);
    EXPECT_EQ(p.translate(vector(0.5, -3)), point(1.5, -1));
    EXPECT_EQ(p + vector(-1, -2), point(0, 0));
    // The point moves a distance along a direction: (1, 2) plus 3 times (cos π/2, sin π/2) gives
    // (1, 5); with angle π and distance -2 it steps back along (-1, 0) to (3, 2).
    EXPECT_TRUE(PointNear(p.translate_by_angle(M_PI / 2, 3), point(1, 5), 1e-12));
    EXPECT_TRUE(PointNear(p.translate_by_angle(M_PI, -2), point(3, 2), 1e-12));
    // Counterclockwise about (1, 1): (1, 2) is above it and goes to its left.
    EXPECT_TRUE(PointNear(p.rotate(point(1, 1), M_PI / 2), point(0, 1), 1e-12));
    EXPECT_TRUE(PointNear(point(3, 0).rotate(point(0, 0), M_PI), point(-3, 0), 1e-12));
    EXPECT_DOUBLE_EQ(point(0, 0).distance(point(3, 4)), 5.0);
    // Index 0 of a vector is its x part and index 1 its y part.
    EXPECT_EQ(vector(2, 7)[0], 2.0);
    EXPECT_EQ(vector(2, 7)[1], 7.0);
}

TEST(KitPoint, TextForm) {
    EXPECT_EQ(Text(point(1.5, -2)), "(1.5,-2)");
    // The stream's default six significant digits turn one third into 0.333333, and whole values
    // print with no decimal point.
    EXPECT_EQ(Text(point(1.0 / 3, 0)), "(0.333333,0)");
    EXPECT_EQ(Text(segment(point(0, 0), point(1, 2))), "[(0,0)===(1,2)]");
}

struct LineCase {
    point a, b;
    bool vertical;
    double slope, y_abs;
};

TEST(KitSegment, SlopeAndAxisCrossing) {
    // Each row gives the ends, whether the segment is vertical, and the expected slope and y_abs,
    // where the line meets the y axis: (-1, 3) to (1, 1) has slope -1 and crosses at 3 + (-1)(1) =
    // 2. Vertical segments, the zero-length one included, report DBL_MAX and -DBL_MAX, and
    // reversed rows show end order does not matter.
    const LineCase cases[] = {
        {{0, 1}, {2, 5}, false, 2.0, 1.0},         {{2, 5}, {0, 1}, false, 2.0, 1.0},
        {{-1, 3}, {1, 1}, false, -1.0, 2.0},       {{0, 4}, {3, 4}, false, 0.0, 4.0},
        {{2, 0}, {2, 7}, true, DBL_MAX, -DBL_MAX}, {{2, 7}, {2, 0}, true, DBL_MAX, -DBL_MAX},
        {{1, 1}, {1, 1}, true, DBL_MAX, -DBL_MAX},
    };
    for (const LineCase& c : cases) {
        const segment s(c.a, c.b);
        SCOPED_TRACE(Text(s));
        EXPECT_EQ(s.is_vertical(), c.vertical);
        EXPECT_EQ(s.slope(), c.slope);
        EXPECT_EQ(s.y_abs(), c.y_abs);
    }
}

TEST(KitSegment, EndsLengthAndDirection) {
    const segment s(point(1, 2), point(4, 6));
    EXPECT_EQ(s.start(), point(1, 2));
    EXPECT_EQ(s.end(), point(4, 6));
    EXPECT_EQ(s.xcoord1(), 1.0);
    EXPECT_EQ(s.xcoord2(), 4.0);
    EXPECT_EQ(s.ycoord1(), 2.0);
    EXPECT_EQ(s.ycoord2(), 6.0);
    EXPECT_DOUBLE_EQ(s.length(), 5.0);
    // Direction is atan2 of rise over run, here atan2(4, 3); a segment pointing along negative x
    // gives π, not -π, and a zero-length one gives 0.
    EXPECT_DOUBLE_EQ(s.direction(), std::atan2(4.0, 3.0));
    EXPECT_DOUBLE_EQ(segment(point(0, 0), point(-1, 0)).direction(), M_PI);
    EXPECT_EQ(segment(point(3, 3), point(3, 3)).direction(), 0.0);
}

struct CrossCase {
    const char* what;
    segment p, q;
    bool meet;
    point where;
};

TEST(KitSegment, IntersectionOfClosedSegments) {
    // Segments are closed, so touching at an end counts as meeting. Segments on one line never
    // meet by this test, even when they overlap or share an end, and two vertical ones likewise.
    // In the row where the lines cross beyond a segment, y = x and y = 3 - x cross at (1.5, 1.5),
    // past the end (1, 1).
    const CrossCase cases[] = {
        {"crossing", {{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, true, {1, 1}},
        {"crossing a vertical", {{0, 0}, {4, 2}}, {{2, -1}, {2, 5}}, true, {2, 1}},
        {"shared end", {{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, true, {1, 0}},
        {"end on the other's inside", {{0, 0}, {2, 0}}, {{1, 0}, {1, 1}}, true, {1, 0}},
        {"lines cross beyond one segment", {{0, 0}, {1, 1}}, {{3, 0}, {2, 1}}, false, {}},
        {"parallel", {{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}, false, {}},
        {"on one line, overlapping", {{0, 0}, {2, 2}}, {{1, 1}, {3, 3}}, false, {}},
        {"on one line, sharing an end", {{0, 0}, {1, 1}}, {{1, 1}, {2, 2}}, false, {}},
        {"both vertical", {{0, 0}, {0, 1}}, {{0, 1}, {0, 2}}, false, {}},
    };
    for (const CrossCase& c : cases) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (swapped ? " (swapped)" : ""));
            // The sentinel shows r is left untouched when the segments do not meet, and running
            // every row with the operands swapped checks the answer is symmetric.
            const point sentinel(99, 99);
            point r = sentinel;
            const bool meet = swapped ? c.q.intersection(c.p, r) : c.p.intersection(c.q, r);
            EXPECT_EQ(meet, c.meet);
            EXPECT_TRUE(PointNear(r, c.meet ? c.where : sentinel, 1e-12));
        }
    }
}

TEST(KitCircle, DefaultAndThroughThreePoints) {
    const circle unit;
    EXPECT_EQ(unit.center(), point(0, 0));
    EXPECT_EQ(unit.radius(), 1.0);

    // Three points give the circle through all of them: (5, 3), (1, 7) and (-3, 3) each lie 4 from
    // (1, 3).
    const circle through(point(1, 0), point(0, 1), point(-1, 0));
    EXPECT_TRUE(PointNear(through.center(), point(0, 0), 1e-12));
    EXPECT_DOUBLE_EQ(through.radius(), 1.0);

    const circle offset(point(5, 3), point(1, 7), point(-3, 3));
    EXPECT_TRUE(PointNear(offset.center(), point(1, 3), 1e-12));
    EXPECT_DOUBLE_EQ(offset.radius(), 4.0);
}

TEST(KitCircle, CollinearPointsGetTheCircleOnTheFarthestPair) {
    // Collinear (1, 1), (4, 4), (0, 0) give the circle on their farthest pair, (0, 0) and (4, 4):
    // centre (2, 2), radius half of √32, which is √8. Three equal points give radius 0 on that
    // point.
    const circle c(point(1, 1), point(4, 4), point(0, 0));
    EXPECT_EQ(c.center(), point(2, 2));
    EXPECT_DOUBLE_EQ(c.radius(), std::sqrt(8.0));
    const circle dot(point(2, 3), point(2, 3), point(2, 3));
    EXPECT_EQ(dot.center(), point(2, 3));
    EXPECT_EQ(dot.radius(), 0.0);
}

TEST(KitCircle, MovesKeepTheRadius) {
    const circle c(point(1, 0), 2.5);
    const circle moved = c.translate(vector(-1, 4));
    EXPECT_EQ(moved.center(), point(0, 4));
    EXPECT_EQ(moved.radius(), 2.5);
    // Turning moves only the centre: (1, 0) turned a quarter about the origin lands on (0, 1).
    const circle turned = c.rotate(point(0, 0), M_PI / 2);
    EXPECT_TRUE(PointNear(turned.center(), point(0, 1), 1e-12));
    EXPECT_EQ(turned.radius(), 2.5);
}

TEST(KitPolygon, ShoelaceAreaIsSigned) {
    const std::vector<point> ccw = {{0, 0}, {4, 0}, {4, 3}, {1, 5}};
    const std::vector<point> cw(ccw.rbegin(), ccw.rend());
    // Shoelace sum for the counterclockwise list: 0 + (12 - 0) + (20 - 3) + (0 - 0) = 29, halved
    // to 14.5; the reversed, clockwise list gives -14.5. An empty polygon and a two-point one both
    // have area 0.
    EXPECT_DOUBLE_EQ(polygon(ListOf(ccw)).area(), 14.5);
    EXPECT_DOUBLE_EQ(polygon(ListOf(cw)).area(), -14.5);
    EXPECT_EQ(polygon(ListOf(ccw)).size(), 4);
    EXPECT_EQ(polygon().area(), 0.0);
    EXPECT_EQ(polygon(ListOf({{2, 2}, {3, 3}})).area(), 0.0);
}

}  // namespace
