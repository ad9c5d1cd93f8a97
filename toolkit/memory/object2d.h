#ifndef OBJECTS_OBJECT2D_H
#define OBJECTS_OBJECT2D_H

#include <istream>
#include <ostream>

#include "circle.h"
#include "point.h"
#include "rectangle.h"
#include "segment.h"
#include "text_input.h"
#include "triangle.h"

// One object of the packing problem: a polygon given as a triangulation (points,
// edges between points, triangles over the points). After a read the outline
// comes first: points 0 to nb_bounding_points - 1 and edges 0 to
// nb_bounding_edges - 1 form one counter-clockwise closed chain.
class object2d {
public:
    object2d();
    object2d(const object2d& o);
    object2d& operator=(const object2d& o);
    ~object2d();

    // Sets the six array pointers to null, for an object that owns nothing yet.
    void nullify();
    // Frees the arrays and sets the counts and the area to 0.
    void delete_structures();

    // Replaces the object by the one the stream holds. Input that breaks the
    // format (a negative or oversized count, an index or point number out of
    // range, a missing or malformed item) leaves the object empty and sets the
    // stream's failbit.
    std::istream& read_from_stream(std::istream& is);
    std::ostream& write_to_stream(std::ostream& os) const;
    void dump(std::ostream& os) const;

    // Finds the outline edges, chains and orients them and renumbers the points
    // so that the outline comes first.
    void set_bounding_edges_and_points();
    rectangle find_bounding_box() const;
    circle find_bounding_circle() const;
    point find_centroid() const;

    int num_points() const { return nb_points; }
    int num_triangles() const { return nb_triangles; }
    int num_bounding_edges() const { return nb_bounding_edges; }
    point get_point(int i) const { return thePoint[i]; }
    triangle get_triangle(int i) const;
    segment edge(int i) const { return segment(thePoint[theEdge[0][i]], thePoint[theEdge[1][i]]); }
    point centroid() const { return theCentroid; }
    rectangle bounding_box() const { return theBoundingBox; }

    bool inside(const point& p) const;
    bool outside(const point& p) const { return !inside(p); }
    bool overlaps_with(const object2d& o) const;
    // On true, where receives the point that the first overlapping pair of
    // triangles reports.
    bool overlaps_with(const object2d& o, point& where) const;
    // True when some point of this object lies outside o; where receives the
    // last such point.
    bool protrudes_from(const object2d& o, point& where) const;
    double overlap_area(const triangle& t) const;
    double overlap_area(const object2d& o) const;
    // The same sum as overlap_area(o), drawn step by step in a window of its own
    // that waits for mouse clicks.
    double overlap_area_debug(const object2d& o) const;
    void do_translate(const vector& v);
    // Counter-clockwise by angle (radians) about pivot.
    void do_rotate(double angle, const point& pivot);

private:
    bool read_items(std::istream& is);
    // Total area and area-weighted centroid of the current triangles.
    double area_and_centroid(point& c) const;

    int nb_points;
    int nb_bounding_points;
    point* thePoint;
    int nb_edges;
    int nb_bounding_edges;
    int* theEdge[2];
    int nb_triangles;
    int* theTriangle[3];
    double theArea;
    point theCentroid;
    rectangle theBoundingBox;
    circle theBoundingCircle;
};

std::istream& operator>>(std::istream& is, object2d& o);
std::ostream& operator<<(std::ostream& os, const object2d& o);

#endif
