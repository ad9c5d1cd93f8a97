/*
 * Computes segment slope, y-intercept and direction, and finds where two segments meet; vertical
 * segments are marked with DBL_MAX sentinels.
 */
#include "segment.h"

#include <cfloat>
#include <cmath>

double segment::slope() const {
    // Every vertical segment gets the same slope, so intersection sees two of them as parallel.
    if (is_vertical()) return DBL_MAX;
    return (ycoord2() - ycoord1()) / (xcoord2() - xcoord1());
}

double segment::y_abs() const {
    // -DBL_MAX marks an intercept that does not exist.
    if (is_vertical()) return -DBL_MAX;
    return ycoord1() - slope() * xcoord1();
}

double segment::direction() const {
    // A segment of zero length has no direction; 0 is returned.
    if (p1 == p2) return 0.0;
    return std::atan2(ycoord2() - ycoord1(), xcoord2() - xcoord1());
}

bool segment::intersection(const segment& s, point& r) const {
    // Equal slopes, parallel or collinear, give no intersection even when the segments overlap or
    // share an end point.
    if (slope() == s.slope()) return false;
    // Shared end points are returned as they are, free of rounding.
    for (const point& a : {p1, p2}) {
        if (a == s.p1 || a == s.p2) {
            r = a;
            return true;
        }
    }
    // Solve p1 + t (p2 - p1) = s.p1 + u (s.p2 - s.p1) for t and u in [0, 1].
    const double ux = xcoord2() - xcoord1(), uy = ycoord2() - ycoord1();
    const double vx = s.xcoord2() - s.xcoord1(), vy = s.ycoord2() - s.ycoord1();
    const double wx = s.xcoord1() - xcoord1(), wy = s.ycoord1() - ycoord1();
    const double denom = ux * vy - uy * vx;
    if (denom == 0.0) return false;
    const double t = (wx * vy - wy * vx) / denom;
    const double u = (wx * uy - wy * ux) / denom;
    // A value outside [0,1] means the lines cross beyond one segment; (0,0)-(2,2) and (0,2)-(2,0)
    // give t=u=0.5 and the point (1,1).
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0) return false;
    r = point(xcoord1() + t * ux, ycoord1() + t * uy);
    return true;
}

std::ostream& operator<<(std::ostream& os, const segment& s) {
    return os << '[' << s.start() << "===" << s.end() << ']';
}
