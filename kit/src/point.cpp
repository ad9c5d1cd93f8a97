/*
 * Moves, rotates and measures points, and writes and reads them as text; input accepts "(x,y)" as
 * well as the bare form "x y".
 */
#include "point.h"

#include <cmath>
#include <istream>

point point::translate(const vector& v) const {
    return point(x + v.xcoord(), y + v.ycoord());
}

point point::translate_by_angle(double a, double d) const {
    return point(x + d * std::cos(a), y + d * std::sin(a));
}

// Rotates by a radians counter-clockwise about q; for example (1,0) about the origin by pi/2 gives
// (0,1), up to rounding.
point point::rotate(const point& q, double a) const {
    const double dx = x - q.x;
    const double dy = y - q.y;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return point(q.x + dx * c - dy * s, q.y + dx * s + dy * c);
}

double point::distance(const point& q) const {
    return std::hypot(x - q.x, y - q.y);
}

std::ostream& operator<<(std::ostream& os, const point& p) {
    return os << '(' << p.xcoord() << ',' << p.ycoord() << ')';
}

namespace {

// Consumes white space, then c if it comes next.
bool skip_to(std::istream& is, char c) {
    // A stream already failed or at its end reports no match and is left unchanged.
    if (!is.good()) return false;
    is >> std::ws;
    if (is.peek() != c) return false;
    is.get();
    return true;
}

}  // namespace

std::istream& operator>>(std::istream& is, point& p) {
    double px = 0.0, py = 0.0;
    const bool parenthesised = skip_to(is, '(');
    is >> px;
    // On a failed read p keeps its old value.
    if (!is) return is;
    // The comma is optional, so "3 4" reads as (3,4).
    skip_to(is, ',');
    is >> py;
    if (!is) return is;
    // A missing closing parenthesis is not treated as an error.
    if (parenthesised) skip_to(is, ')');
    p = point(px, py);
    return is;
}
