#ifndef OBJECTS_RECTANGLE_H
#define OBJECTS_RECTANGLE_H

#include <ostream>

#include "point.h"

// An axis-parallel rectangle. The corners are taken as given: nothing orders
// them, so a reversed axis gives a negative area.
class rectangle {
public:
    rectangle();
    rectangle(const point& ll, const point& ur);
    rectangle(double left, double right, double bottom, double top);

    double left() const { return theLowerLeft.xcoord(); }
    double right() const { return theUpperRight.xcoord(); }
    double bottom() const { return theLowerLeft.ycoord(); }
    double top() const { return theUpperRight.ycoord(); }
    const point& lower_left() const { return theLowerLeft; }
    const point& upper_right() const { return theUpperRight; }
    double area() const { return theArea; }

    // Closed: points on the border are inside.
    bool inside(const point& p) const;
    // Strict: rectangles that only share an edge or a corner do not overlap.
    bool overlaps_with(const rectangle& o) const;
    rectangle intersection(const rectangle& o) const;
    // The smallest rectangle holding both.
    rectangle combination(const rectangle& o) const;
    rectangle translate(const vector& v) const;
    // Grown or shrunk about the centre along the diagonal by the factor s.
    rectangle scale(double s) const;
    void dump(std::ostream& os) const;

private:
    point theLowerLeft;
    point theUpperRight;
    double theArea;
};

// The smallest axis-parallel rectangle holding points[0] to points[n - 1]
// (n at least 1): each coordinate, taken in order, lowers the minimum or else
// raises the maximum.
rectangle bounding_box_of(const point* points, int n);

#endif
