/*
 * Computes a triangle's area, centroid, bounding shapes, point tests and overlap tests. The
 * constructor fixes area and centroid once from the corners, and rotate and translate build new
 * triangles rather than changing this one. inside compares sub-triangle areas with theArea, and
 * overlaps_with builds on inside and edge intersection.
 */
#include "triangle.h"

#include "geometry.h"

namespace {

// Absolute, in area units, whatever the triangle's size.
const double inside_tolerance = 1e-8;

}  // namespace

triangle::triangle() : theArea(0.0) {}

// theVertex is the first member, so compute_centroid and compute_area already read the given
// corners here.
triangle::triangle(const point& a, const point& b, const point& c) : theVertex{a, b, c} {
    theCentroid = compute_centroid();
    theArea = compute_area();
}

// Shoelace formula: half the sum of the cross products of consecutive corners. For example,
// (0,0),(2,0),(0,2) gives (0+4+0)/2 = 2. The sign follows corner order, so abs makes the result
// orientation-free.
double triangle::compute_area() const {
    double s = 0.0;
    for (int i = 0; i < 3; ++i) {
        const point& p = theVertex[i];
        const point& q = theVertex[(i + 1) % 3];
        s = s + (p.xcoord() * q.ycoord() - p.ycoord() * q.xcoord());
    }
    s = s * 0.5;
    return geometry::abs(s);
}

point triangle::compute_centroid() const {
    const double sx = theVertex[0].xcoord() + theVertex[1].xcoord() + theVertex[2].xcoord();
    const double sy = theVertex[0].ycoord() + theVertex[1].ycoord() + theVertex[2].ycoord();
    return point(sx / 3, sy / 3);
}

circle triangle::circumcircle() const {
    return circle(theVertex[0], theVertex[1], theVertex[2]);
}

rectangle triangle::bounding_box() const {
    return bounding_box_of(theVertex, 3);
}

// The circumcircle when its centre lies inside, else the circle on the longest
// edge as diameter (the lower edge number on equal lengths).
circle triangle::bounding_circle() const {
    const circle c = circumcircle();
    if (inside(c.center())) return c;
    double length[3];
    for (int i = 0; i < 3; ++i) length[i] = edge(i).length();
    int k = 0;
    for (int i = 1; i < 3; ++i) {
        if (length[i] > length[k]) k = i;
    }
    // Corners k+1 and k+2 are the ends of edge k, so the centre is that edge's midpoint and the
    // radius is half its length.
    const point& a = theVertex[(k + 1) % 3];
    const point& b = theVertex[(k + 2) % 3];
    return circle(point((a.xcoord() + b.xcoord()) * 0.5, (a.ycoord() + b.ycoord()) * 0.5), length[k] * 0.5);
}

triangle triangle::rotate(double angle) const {
    return triangle(theVertex[0].rotate(theCentroid, angle), theVertex[1].rotate(theCentroid, angle),
                    theVertex[2].rotate(theCentroid, angle));
}

triangle triangle::translate(double dx, double dy) const {
    const vector v(dx, dy);
    return triangle(theVertex[0] + v, theVertex[1] + v, theVertex[2] + v);
}

// The three triangles p forms with the edges sum to theArea only when p lies inside or on the
// boundary; otherwise the sum is larger. For example, with (0,0),(2,0),(0,2) (area 2), p=(2,2)
// gives 2+2+2 = 6.
bool triangle::inside(const point& p) const {
    double s = 0.0;
    for (int i = 0; i < 3; ++i) s = s + triangle(p, theVertex[i], theVertex[(i + 1) % 3]).area();
    return equal(s, theArea, inside_tolerance) == 1;
}

bool triangle::overlaps_with(const triangle& t) const {
    point ignored;
    return overlaps_with(t, ignored);
}

// Boxes first, then corners, edge crossings and centroids; the first test that
// succeeds gives the point written to where.
bool triangle::overlaps_with(const triangle& t, point& where) const {
    if (!bounding_box().overlaps_with(t.bounding_box())) return false;
    for (int i = 0; i < 3; ++i) {
        if (inside(t.vertex(i))) {
            where = t.vertex(i);
            return true;
        }
        if (t.inside(vertex(i))) {
            where = vertex(i);
            return true;
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (edge(i).intersection(t.edge(j), where)) return true;
        }
    }
    if (inside(t.centroid())) {
        where = t.centroid();
        return true;
    }
    if (t.inside(centroid())) {
        where = centroid();
        return true;
    }
    return false;
}

void triangle::dump(std::ostream& os) const {
    for (int i = 0; i < 3; ++i) os << "vertex[ " << i << " ] = " << theVertex[i] << "\n";
    os << "centroid = " << theCentroid << "\n";
    os << "area = " << theArea << "\n";
}
