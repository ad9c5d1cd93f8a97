/*
 * Builds axis-parallel rectangles and derives from them containment, overlap, intersection, the
 * combined box, moved and scaled copies, and the box around a point array; each result is a new
 * rectangle whose area the two-corner constructor computes.
 */
#include "rectangle.h"

#include "geometry.h"
#include "segment.h"

namespace {

// Height times width; corners (0,0) and (3,2) give 6.
double area_of(const point& ll, const point& ur) {
    return (ur.ycoord() - ll.ycoord()) * (ur.xcoord() - ll.xcoord());
}

}  // namespace

rectangle::rectangle() : theArea(0.0) {}

rectangle::rectangle(const point& ll, const point& ur)
    : theLowerLeft(ll), theUpperRight(ur), theArea(area_of(ll, ur)) {}

rectangle::rectangle(double left, double right, double bottom, double top)
    : rectangle(point(left, bottom), point(right, top)) {}

bool rectangle::inside(const point& p) const {
    return left() <= p.xcoord() && right() >= p.xcoord() && bottom() <= p.ycoord() && top() >= p.ycoord();
}

bool rectangle::overlaps_with(const rectangle& o) const {
    return left() < o.right() && o.left() < right() && bottom() < o.top() && o.bottom() < top();
}

// Each side comes from this rectangle, else from o, else 0.0, by its own rule.
// The bottom rule accepts o's bottom at this bottom, unlike the left rule.
rectangle rectangle::intersection(const rectangle& o) const {
    double l = 0.0, r = 0.0, b = 0.0, t = 0.0;
    // For this rectangle spanning x 0 to 2 and o spanning 1 to 3, the first rule fails since 0 < 1
    // and the second gives l = 1; r then takes this right side, 2. Disjoint spans such as 0 to 1
    // and 2 to 3 match neither rule and leave 0.0.
    if (left() >= o.left() && left() < o.right())
        l = left();
    else if (o.left() > left() && o.left() < right())
        l = o.left();
    if (right() <= o.right() && right() > o.left())
        r = right();
    else if (o.right() < right() && o.right() > left())
        r = o.right();
    if (bottom() >= o.bottom() && bottom() < o.top())
        b = bottom();
    else if (o.bottom() >= bottom() && o.bottom() < top())
        b = o.bottom();
    if (top() <= o.top() && top() > o.bottom())
        t = top();
    else if (o.top() < top() && o.top() > bottom())
        t = o.top();
    return rectangle(l, r, b, t);
}

rectangle rectangle::combination(const rectangle& o) const {
    return rectangle(min(left(), o.left()), max(right(), o.right()), min(bottom(), o.bottom()),
                     max(top(), o.top()));
}

rectangle rectangle::translate(const vector& v) const {
    return rectangle(theLowerLeft + v, theUpperRight + v);
}

// d is half the diagonal times s - 1, and each corner moves by d along the diagonal, the lower
// left backwards; a diagonal of length 4 with s = 1.5 gives d = 1, and s = 1 leaves the corners in
// place.
rectangle rectangle::scale(double s) const {
    const segment diagonal(theLowerLeft, theUpperRight);
    const double angle = diagonal.direction();
    const double d = 0.5 * diagonal.length() * (s - 1.0);
    return rectangle(theLowerLeft.translate_by_angle(angle, -d), theUpperRight.translate_by_angle(angle, d));
}

void rectangle::dump(std::ostream& os) const {
    os << "bottom left = " << theLowerLeft << "\n"
       << "top right = " << theUpperRight << "\n"
       << "area = " << theArea << "\n";
}

rectangle bounding_box_of(const point* points, int n) {
    double low_x = points[0].xcoord(), high_x = low_x;
    double low_y = points[0].ycoord(), high_y = low_y;
    // An else is enough: the minimum never exceeds the maximum, so a value below the minimum
    // cannot also be above the maximum.
    for (int i = 1; i < n; ++i) {
        const double x = points[i].xcoord();
        const double y = points[i].ycoord();
        if (x < low_x)
            low_x = x;
        else if (x > high_x)
            high_x = x;
        if (y < low_y)
            low_y = y;
        else if (y > high_y)
            high_y = y;
    }
    return rectangle(low_x, high_x, low_y, high_y);
}
