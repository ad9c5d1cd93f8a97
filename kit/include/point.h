#ifndef KIT_POINT_H
#define KIT_POINT_H

#include <istream>
#include <ostream>

// A displacement in the plane.
class vector {
public:
    vector() : dx(0.0), dy(0.0) {}
    vector(double x, double y) : dx(x), dy(y) {}

    double xcoord() const { return dx; }
    double ycoord() const { return dy; }
    // Component i: 0 is x, 1 is y.
    double operator[](int i) const { return i == 0 ? dx : dy; }

private:
    double dx;
    double dy;
};

// A point in the plane; two points are equal only when both coordinates are
// exactly equal.
class point {
public:
    point() : x(0.0), y(0.0) {}
    point(double px, double py) : x(px), y(py) {}

    double xcoord() const { return x; }
    double ycoord() const { return y; }

    point translate(const vector& v) const;
    // Moved by the distance d in the direction a (radians).
    point translate_by_angle(double a, double d) const;
    // Turned counterclockwise by a (radians) about q.
    point rotate(const point& q, double a) const;
    double distance(const point& q) const;

    bool operator==(const point& q) const { return x == q.x && y == q.y; }
    bool operator!=(const point& q) const { return !(*this == q); }

private:
    double x;
    double y;
};

inline point operator+(const point& p, const vector& v) {
    return p.translate(v);
}

// Written as "(x,y)" in the stream's current number format.
std::ostream& operator<<(std::ostream& os, const point& p);
// Reads x and y separated by white space or a comma (white space may stand
// before the comma), optionally in parentheses: "1.5 2", "1.5,2", "(1.5,2)" and
// "( 1.5 , 2 )" give the same point. On failure p is left alone and the
// stream's failbit is set.
std::istream& operator>>(std::istream& is, point& p);

#endif
