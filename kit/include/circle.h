#ifndef KIT_CIRCLE_H
#define KIT_CIRCLE_H

#include "point.h"

// A circle given by its centre and radius.
class circle {
public:
    // Centre (0, 0), radius 1.
    circle() : c(0.0, 0.0), r(1.0) {}
    circle(const point& centre, double radius) : c(centre), r(radius) {}
    // The circle through a, b and c. Points on one line have no such circle;
    // they get the smallest circle holding them, the one on the two points
    // farthest apart as diameter (radius 0 when all three coincide).
    circle(const point& a, const point& b, const point& c);

    const point& center() const { return c; }
    double radius() const { return r; }

    circle translate(const vector& v) const { return circle(c.translate(v), r); }
    // Turned counterclockwise by a (radians) about q; the radius stays.
    circle rotate(const point& q, double a) const { return circle(c.rotate(q, a), r); }

private:
    point c;
    double r;
};

#endif
