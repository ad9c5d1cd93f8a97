#ifndef OBJECTS_TRIANGLE_H
#define OBJECTS_TRIANGLE_H

#include <ostream>

#include "circle.h"
#include "point.h"
#include "rectangle.h"
#include "segment.h"

class extended_window;

// A triangle in the plane with its centroid and (never negative) area, fixed
// at construction. Edge i runs from corner (i + 1) mod 3 to corner (i + 2) mod 3,
// opposite corner i.
class triangle {
public:
    triangle();
    triangle(const point& a, const point& b, const point& c);
    ~triangle() = default;

    double compute_area() const;
    point compute_centroid() const;

    double area() const { return theArea; }
    const point& centroid() const { return theCentroid; }
    const point& vertex(int i) const { return theVertex[i]; }
    segment edge(int i) const { return segment(theVertex[(i + 1) % 3], theVertex[(i + 2) % 3]); }

    circle circumcircle() const;
    rectangle bounding_box() const;
    // The smallest enclosing circle.
    circle bounding_circle() const;
    // Turned counterclockwise by angle (radians) about the centroid.
    triangle rotate(double angle) const;
    triangle translate(double dx, double dy) const;

    // Within the absolute tolerance 1e-8 on the areas; corners and edges count.
    bool inside(const point& p) const;
    bool overlaps_with(const triangle& t) const;
    // The same test; on true, where receives a point of both triangles.
    bool overlaps_with(const triangle& t, point& where) const;

    // The area common to this triangle and t, never negative.
    double overlap_area(const triangle& t) const;
    // The same value, drawn step by step in w with a trace on the standard error
    // stream; waits for mouse clicks in w.
    double overlap_area_debug(const triangle& t, extended_window& w) const;

    void dump(std::ostream& os) const;

private:
    point theVertex[3];
    point theCentroid;
    double theArea;
};

#endif
