/*
 * Gives the geometry tests a tolerance check that prints both points when it fails, and a way to
 * build the kit's list<point> from a braced vector, appending the points in the given order.
 */
#ifndef TESTS_OBJECTS_GEOMETRY_TEST_UTIL_H
#define TESTS_OBJECTS_GEOMETRY_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "list.h"
#include "point.h"

// Both coordinates within tol; for results that are exact only up to rounding.
inline testing::AssertionResult PointNear(const point& actual, const point& expected, double tol) {
    if (std::fabs(actual.xcoord() - expected.xcoord()) <= tol &&
        std::fabs(actual.ycoord() - expected.ycoord()) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

inline list<point> ListOf(const std::vector<point>& points) {
    list<point> l;
    for (const point& p : points) l.append(p);
    return l;
}

#endif
