#ifndef OBJECTS_GEOMETRY_H
#define OBJECTS_GEOMETRY_H

#include "list.h"
#include "point.h"
#include "segment.h"

// Small numeric helpers of the packing objects and the crossing of two
// segments.

namespace geometry {
// x when x >= 0.0, otherwise -x. Kept in a namespace: a global abs(double)
// clashes with the one that <stdlib.h> and <math.h> bring into the global
// namespace in C++.
double abs(double x);
}  // namespace geometry

// a when a <= b, otherwise b.
double min(double a, double b);
// a when a >= b, otherwise b.
double max(double a, double b);
void swap(int& a, int& b);

// 1 when |a - b| < tolerance (strict, absolute), otherwise 0.
int equal(double a, double b, double tolerance);
// Both coordinates equal within 1e-10; y is looked at only when x is.
bool equal(const point& a, const point& b);

// Whether some element of l equals p in the sense of equal(point, point).
bool is_in_list(const list<point>& l, const point& p);

// Whether p and q have a common point, which is then written to r (r is left
// alone otherwise). Segments of equal slope never intersect; a segment whose
// slope exceeds 1e10 counts as vertical.
bool do_intersect(const segment& p, const segment& q, point& r);
// The same decisions and result, with a trace on the standard error stream.
bool do_intersect_debug(const segment& p, const segment& q, point& r);

#endif
