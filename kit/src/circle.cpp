/*
 * Builds a circle through three points: their circumcircle, or, when they are collinear, the
 * circle whose diameter is the widest of the three pairs.
 */
#include "circle.h"

circle::circle(const point& a, const point& b, const point& p) {
    const double ax = a.xcoord(), ay = a.ycoord();
    const double bx = b.xcoord(), by = b.ycoord();
    const double px = p.xcoord(), py = p.ycoord();
    const double d = 2.0 * (ax * (by - py) + bx * (py - ay) + px * (ay - by));
    // Zero d means collinear or coinciding points; for a=(0,0), b=(1,0), p=(3,0) the widest pair
    // is p and a, giving centre (1.5,0) and radius 1.5.
    if (d == 0.0) {
        point from = a, to = b;
        if (b.distance(p) > from.distance(to)) from = b, to = p;
        if (p.distance(a) > from.distance(to)) from = p, to = a;
        c = point((from.xcoord() + to.xcoord()) * 0.5, (from.ycoord() + to.ycoord()) * 0.5);
        r = from.distance(to) * 0.5;
        return;
    }
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, p2 = px * px + py * py;
    c = point((a2 * (by - py) + b2 * (py - ay) + p2 * (ay - by)) / d,
              (a2 * (px - bx) + b2 * (ax - px) + p2 * (bx - ax)) / d);
    r = c.distance(a);
}
