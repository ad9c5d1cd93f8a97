// Tests, overlap areas and moves of an object. Every test compares the stored
// bounding boxes first and only then goes through the triangles.
#include <iostream>

#include "extended_window.h"
#include "object2d.h"

// A point is inside only when some triangle holds it; the box test just rejects early, so a point
// inside the box but in no triangle still gives false.
bool object2d::inside(const point& p) const {
    if (!theBoundingBox.inside(p)) return false;
    for (int i = 0; i < nb_triangles; ++i) {
        if (get_triangle(i).inside(p)) return true;
    }
    return false;
}

// Every triangle of this object is tested against every triangle of o once the boxes overlap, and
// the first overlapping pair ends the search.
bool object2d::overlaps_with(const object2d& o) const {
    if (!theBoundingBox.overlaps_with(o.bounding_box())) return false;
    for (int i = 0; i < nb_triangles; ++i) {
        const triangle a = get_triangle(i);
        for (int j = 0; j < o.num_triangles(); ++j) {
            if (a.overlaps_with(o.get_triangle(j))) return true;
        }
    }
    return false;
}

// Same search as the plain overlap test; where is handed to the triangle test of each pair, and
// the search stops at the first pair that overlaps.
bool object2d::overlaps_with(const object2d& o, point& where) const {
    if (!theBoundingBox.overlaps_with(o.bounding_box())) return false;
    for (int i = 0; i < nb_triangles; ++i) {
        const triangle a = get_triangle(i);
        for (int j = 0; j < o.num_triangles(); ++j) {
            if (a.overlaps_with(o.get_triangle(j), where)) return true;
        }
    }
    return false;
}

// Every point is tested with no early stop, so where ends as the last point outside o; with no
// such point where keeps its value and false is returned.
bool object2d::protrudes_from(const object2d& o, point& where) const {
    bool protrudes = false;
    for (int i = 0; i < num_points(); ++i) {
        const point p = get_point(i);
        if (o.outside(p)) {
            protrudes = true;
            where = p;
        }
    }
    return protrudes;
}

// Sums the overlap of t with each triangle of this object; a negative part is reported on the
// error stream but still added to the total.
double object2d::overlap_area(const triangle& t) const {
    double total = 0;
    if (!theBoundingBox.overlaps_with(t.bounding_box())) return 0;
    for (int i = 0; i < nb_triangles; ++i) {
        const double a = get_triangle(i).overlap_area(t);
        if (a < 0) std::cerr << "DEBUG: ERROR in computing object-triangle overlap\n";
        total += a;
    }
    return total;
}

// Pairwise sum over both triangle lists, with the same reporting of negative parts.
double object2d::overlap_area(const object2d& o) const {
    double total = 0;
    if (!theBoundingBox.overlaps_with(o.bounding_box())) return 0;
    for (int i = 0; i < nb_triangles; ++i) {
        const triangle a = get_triangle(i);
        for (int j = 0; j < o.num_triangles(); ++j) {
            const double part = a.overlap_area(o.get_triangle(j));
            if (part < 0) std::cerr << "DEBUG: ERROR in computing overlap of polygons\n";
            total += part;
        }
    }
    return total;
}

// Every stored shape is shifted by v, so the box and circle stay valid without being recomputed.
void object2d::do_translate(const vector& v) {
    for (int i = 0; i < nb_points; ++i) thePoint[i] = thePoint[i].translate(v);
    theCentroid = theCentroid.translate(v);
    theBoundingBox = theBoundingBox.translate(v);
    theBoundingCircle = theBoundingCircle.translate(v);
}

// Points on the pivot are left as they are; the box is rebuilt from the moved points, since
// turning an axis-parallel box does not leave it axis-parallel.
void object2d::do_rotate(double angle, const point& pivot) {
    for (int i = 0; i < nb_points; ++i) {
        if (thePoint[i] != pivot) thePoint[i] = thePoint[i].rotate(pivot, angle);
    }
    if (theBoundingCircle.center() != pivot) theBoundingCircle = theBoundingCircle.rotate(pivot, angle);
    if (theCentroid != pivot) theCentroid = theCentroid.rotate(pivot, angle);
    theBoundingBox = find_bounding_box();
}

// Same sum as overlap_area, drawn pair by pair, with a mouse read after the first drawing, after
// each pair and at the end.
double object2d::overlap_area_debug(const object2d& o) const {
    extended_window w(400, 400);
    w.open();
    w.init(-0.6, 0.6, -0.6);
    w.set_mode(xor_mode);
    w.draw_object2d(*this, "green");
    w.draw_object2d(o, "blue");
    w.read_mouse();
    double total = 0;
    if (theBoundingBox.overlaps_with(o.bounding_box())) {
        for (int i = 0; i < nb_triangles; ++i) {
            const triangle a = get_triangle(i);
            w.clear();
            w.draw_triangle(a, "green");
            for (int j = 0; j < o.num_triangles(); ++j) {
                const triangle b = o.get_triangle(j);
                w.draw_triangle(b, "blue");
                const double part = a.overlap_area_debug(b, w);
                w.read_mouse();
                if (part < 0) std::cerr << "DEBUG: ERROR in computing overlap of polygons\n";
                total += part;
            }
        }
    }
    w.read_mouse();
    w.close();
    return total;
}
