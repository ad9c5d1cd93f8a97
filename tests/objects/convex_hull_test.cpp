/*
 * Checks that CONVEX_HULL_ROBUST returns the corners of a point list's hull counterclockwise,
 * starting from the leftmost point and taking the highest one when x is tied. Points that lie
 * inside, lie on an edge or repeat are dropped, and collinear input keeps only its two ends. The
 * input list must come back unchanged. Every order of a square, a scrambled circle and random
 * integer clouds check the order and the containment, and a 41st point stops the process on an
 * assertion.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "2dch.h"
#include "geometry_test_util.h"

namespace {

std::vector<point> Hull(const std::vector<point>& points) {
    list<point> input = ListOf(points);
    const list<point> hull = CONVEX_HULL_ROBUST(input);
    EXPECT_EQ(std::vector<point>(input.begin(), input.end()), points) << "input changed";
    return std::vector<point>(hull.begin(), hull.end());
}

// Twice the signed area of triangle o, a, b: positive when the points turn counterclockwise and
// zero when they are collinear.
double Cross(const point& o, const point& a, const point& b) {
    return (a.xcoord() - o.xcoord()) * (b.ycoord() - o.ycoord()) -
           (a.ycoord() - o.ycoord()) * (b.xcoord() - o.xcoord());
}

TEST(ConvexHull, SquareInEveryOrder) {
    std::vector<point> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<point> expected = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    std::vector<int> order = {0, 1, 2, 3};
    // All 24 orders of the square's corners must give the same hull.
    do {
        std::vector<point> input;
        for (int i : order) input.push_back(square[i]);
        EXPECT_EQ(Hull(input), expected);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(ConvexHull, PointsThatAreNoCornersAreDropped) {
    const std::vector<point> expected = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    const std::vector<std::vector<point>> inputs = {
        {{0, 0}, {1, 0}, {0.5, 0.5}, {1, 1}, {0, 1}},
        {{0, 0}, {0.5, 0}, {1, 0}, {1, 1}, {0, 1}},
        {{1, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}},
        {{0, 0.5}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 1}, {1, 0.25}, {0.2, 0.7}, {0, 0}},
    };
    for (const auto& input : inputs) EXPECT_EQ(Hull(input), expected);
}

TEST(ConvexHull, FewOrCollinearPoints) {
    struct Case {
        const char* what;
        std::vector<point> input, hull;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"two points", {{3, 1}, {1, 2}}, {{1, 2}, {3, 1}}},
        {"two points at one x, higher first", {{0, 0}, {0, 5}}, {{0, 5}, {0, 0}}},
        {"diagonal line", {{0, 0}, {2, 2}, {1, 1}}, {{0, 0}, {2, 2}}},
        {"vertical line", {{0, 2}, {0, 0}, {0, 1}}, {{0, 2}, {0, 0}}},
        {"triangle given clockwise", {{0, 0}, {0, 3}, {4, 0}}, {{0, 3}, {0, 0}, {4, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Hull(c.input), c.hull) << c.what;
}

// Counterclockwise with strict turns, starting at the leftmost (then highest)
// point, made of input points, and holding every input point.
void ExpectConvexHullOf(const std::vector<point>& input, const std::vector<point>& hull) {
    ASSERT_GE(hull.size(), 3u);
    // Smallest x, with ties broken by the larger y, which is where the hull must start.
    const point start = *std::min_element(input.begin(), input.end(), [](const point& a, const point& b) {
        return a.xcoord() < b.xcoord() || (a.xcoord() == b.xcoord() && a.ycoord() > b.ycoord());
    });
    EXPECT_EQ(hull.front(), start);
    const size_t h = hull.size();
    for (size_t i = 0; i < h; ++i) {
        EXPECT_NE(std::find(input.begin(), input.end(), hull[i]), input.end()) << hull[i];
        // A strictly positive cross product at each corner means no collinear corner is kept.
        EXPECT_GT(Cross(hull[i], hull[(i + 1) % h], hull[(i + 2) % h]), 0.0) << "turn at " << i;
        // Every input point lies left of or on each edge, so the hull contains them all.
        for (const point& p : input) EXPECT_GE(Cross(hull[i], hull[(i + 1) % h], p), 0.0) << p;
    }
}

TEST(ConvexHull, FortyPointsOnACircle) {
    std::vector<point> input;
    for (int k = 0; k < 40; ++k) {
        // Stepping by 7 modulo 40 visits each of the 40 angles once, because 7 and 40 share no
        // factor, so the points arrive scrambled.
        const double a = 2 * M_PI * ((k * 7) % 40) / 40;
        input.push_back(point(std::round(1e6 * std::cos(a)), std::round(1e6 * std::sin(a))));
    }
    const std::vector<point> hull = Hull(input);
    EXPECT_EQ(hull.size(), 40u);
    ExpectConvexHullOf(input, hull);
}

TEST(ConvexHull, RandomClouds) {
    // A fixed seed makes the 50 clouds of 40 points the same on every run.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> coord(-50, 50);
    for (int round = 0; round < 50; ++round) {
        std::vector<point> input;
        for (int i = 0; i < 40; ++i) input.push_back(point(coord(rng), coord(rng)));
        ExpectConvexHullOf(input, Hull(input));
    }
}

TEST(ConvexHullDeathTest, FortyFirstPointIsFatal) {
    list<point> input;
    // 41 input points trip the n <= N assertion, while the 40-point inputs above pass.
    for (int i = 0; i < 41; ++i) input.append(point(i, i * i));
    EXPECT_DEATH(CONVEX_HULL_ROBUST(input), "Assertion failed: n <= N, file .*2dch.cpp, line [0-9]+");
}

}  // namespace
