#ifndef KIT_SEGMENT_H
#define KIT_SEGMENT_H

#include <ostream>

#include "point.h"

// A line segment from its start point (1) to its end point (2).
class segment {
public:
    segment() = default;
    segment(const point& s, const point& e) : p1(s), p2(e) {}

    const point& start() const { return p1; }
    const point& end() const { return p2; }
    double xcoord1() const { return p1.xcoord(); }
    double xcoord2() const { return p2.xcoord(); }
    double ycoord1() const { return p1.ycoord(); }
    double ycoord2() const { return p2.ycoord(); }

    // The two x coordinates are exactly equal (a segment of length zero too).
    bool is_vertical() const { return xcoord1() == xcoord2(); }
    // (y2 - y1) / (x2 - x1); the largest finite double when vertical.
    double slope() const;
    // Where the carrier line meets the y axis; the negated largest double when
    // vertical.
    double y_abs() const;
    double length() const { return p1.distance(p2); }
    // Direction angle from start to end in radians; 0 for length zero.
    double direction() const;

    // True when the two closed segments have exactly one common point, which is
    // then written to r. Segments of equal slope (parallel or on one line) never
    // intersect; a segment of length zero meets another only at its end points.
    bool intersection(const segment& s, point& r) const;

private:
    point p1;
    point p2;
};

// Written as "[start===end]".
std::ostream& operator<<(std::ostream& os, const segment& s);

#endif
