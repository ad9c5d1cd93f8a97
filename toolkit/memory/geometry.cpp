/*
 * Holds small numeric helpers and one segment-crossing routine, intersect, which do_intersect and
 * do_intersect_debug share. It rejects parallel or doubly vertical pairs and returns a shared
 * endpoint exactly. Otherwise it finds x from the two line equations, or from a vertical segment's
 * own x, then takes y from the flatter line. The point is accepted only if x and y lie within both
 * segments' coordinate ranges.
 */
#include "geometry.h"

#include <iostream>

namespace {

const double point_tolerance = 1e-10;
// Used by counts_as_vertical to treat very steep segments like vertical ones.
const double vertical_slope = 1e10;

bool counts_as_vertical(const segment& s) {
    return s.is_vertical() || s.slope() > vertical_slope;
}

// True when a and b both lie on the same side of v.
bool both_beyond(double a, double b, double v) {
    // The comparisons are strict, so a value equal to an endpoint counts as in range. For example,
    // with a = 1, b = 3 and v = 3 the result is false.
    return (a < v && b < v) || (a > v && b > v);
}

bool outside_x_range(const segment& s, double x) {
    return both_beyond(s.xcoord1(), s.xcoord2(), x);
}

bool outside_y_range(const segment& s, double y) {
    return both_beyond(s.ycoord1(), s.ycoord2(), y);
}

// The intersection shared by do_intersect and do_intersect_debug; the trace is
// written only when trace is not null.
bool intersect(const segment& p, const segment& q, point& r, std::ostream* trace) {
    if (trace) {
        *trace << "DEBUG: comparing " << p << " and " << q << "\n";
        *trace << "DEBUG: line 1:"
               << " y =  " << p.slope() << " x + " << p.y_abs() << "\n";
        *trace << "DEBUG: line 2:"
               << " y =  " << q.slope() << " x + " << q.y_abs() << "\n";
    }
    const bool p_vertical = counts_as_vertical(p);
    const bool q_vertical = counts_as_vertical(q);
    // Collinear segments that overlap are also reported as not intersecting here.
    if (p.slope() == q.slope() || (p_vertical && q_vertical)) {
        if (trace) *trace << "DEBUG: No intersection - identical slopes\n";
        return false;
    }

    // A shared endpoint is returned before any arithmetic that could round it, and it is compared
    // with point's own ==.
    if (p.start() == q.start() || p.start() == q.end()) {
        r = p.start();
        return true;
    }
    if (p.end() == q.start() || p.end() == q.end()) {
        r = p.end();
        return true;
    }

    double x;
    if (p_vertical) {
        if (trace) *trace << "DEBUG: first edge is vertical\n";
        // For a truly vertical segment both x coordinates are equal. The average also places a
        // nearly vertical one at its middle.
        x = (p.xcoord1() + p.xcoord2()) * 0.5;
    } else if (q_vertical) {
        if (trace) *trace << "DEBUG: second edge is vertical\n";
        x = (q.xcoord1() + q.xcoord2()) * 0.5;
    } else {
        // This solves p.slope*x + p.y_abs = q.slope*x + q.y_abs. For example, y = x and y = -x + 2
        // give x = (2 - 0) / (1 + 1) = 1.
        x = (q.y_abs() - p.y_abs()) / (p.slope() - q.slope());
        if (trace) *trace << "DEBUG: X intersection at " << x << "\n";
    }
    if (outside_x_range(p, x) || outside_x_range(q, x)) {
        if (trace) *trace << "DEBUG: X intersection not in valid range\n";
        return false;
    }

    // The line with the smaller absolute slope gives y.
    const double y = (p.is_vertical() || geometry::abs(p.slope()) > geometry::abs(q.slope()))
                         ? q.slope() * x + q.y_abs()
                         : p.slope() * x + p.y_abs();
    if (trace) *trace << "DEBUG: Y intersection at " << y << "\n";
    // The y check catches crossings whose x lies within range but which miss a steep segment in y.
    if (outside_y_range(p, y) || outside_y_range(q, y)) {
        if (trace) *trace << "DEBUG: Y intersection not in valid range\n";
        return false;
    }

    r = point(x, y);
    if (trace) *trace << "DEBUG: the two segments intersect at " << r << "\n";
    return true;
}

}  // namespace

double geometry::abs(double x) {
    return x >= 0.0 ? x : -x;
}

double min(double a, double b) {
    return a <= b ? a : b;
}

double max(double a, double b) {
    return a >= b ? a : b;
}

void swap(int& a, int& b) {
    const int t = a;
    a = b;
    b = t;
}

int equal(double a, double b, double tolerance) {
    // Because the comparison is strict, a tolerance of 0 never reports equality, not even for
    // identical values.
    return geometry::abs(a - b) < tolerance ? 1 : 0;
}

bool equal(const point& a, const point& b) {
    return equal(a.xcoord(), b.xcoord(), point_tolerance) && equal(a.ycoord(), b.ycoord(), point_tolerance);
}

bool is_in_list(const list<point>& l, const point& p) {
    for (const point& e : l) {
        // This is a linear scan that stops at the first element within 1e-10 in both coordinates.
        if (equal(p, e)) return true;
    }
    return false;
}

bool do_intersect(const segment& p, const segment& q, point& r) {
    return intersect(p, q, r, nullptr);
}

bool do_intersect_debug(const segment& p, const segment& q, point& r) {
    return intersect(p, q, r, &std::cerr);
}
