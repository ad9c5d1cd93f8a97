/*
 * Owns a triangulated polygon as parallel arrays: the points, two point-index arrays for the edges
 * and three for the triangles. Copying and assignment go through copy_array, and destruction goes
 * through delete_structures. read_from_stream clears the object and reads the points, edges and
 * triangles, checking every index against its count. On success it then sets the outline, the area
 * and centroid, the bounding box and the circle, in that order.
 */
#include "object2d.h"

#include "text_input.h"

#include <iostream>

namespace {

template <class T>
T* new_array(int n) {
    // The () value-initialises every element. An n of 0 or less gives a null pointer.
    return n > 0 ? new T[n]() : nullptr;
}

// Makes mine a copy of theirs; the array is made anew only when the counts
// differ, otherwise its elements are overwritten.
template <class T>
void copy_array(T*& mine, int my_count, const T* theirs, int their_count) {
    // my_count must be the count that mine was made with. Otherwise the array is overwritten at
    // the wrong size.
    if (my_count != their_count) {
        delete[] mine;
        mine = new_array<T>(their_count);
    }
    for (int i = 0; i < their_count; ++i) mine[i] = theirs[i];
}

// An index or point number: an integer from 0 to n - 1.
bool read_number_below(std::istream& is, int n, int& i) {
    skip_comments(is);
    int v = 0;
    // On a failed extraction or an out-of-range value, i keeps its old value.
    if (!(is >> v) || v < 0 || v >= n) return false;
    i = v;
    return true;
}

// A count, then that many items of an index and width point numbers, the
// point numbers going to element index of lists[0] to lists[width - 1].
bool read_index_lists(std::istream& is, const char* name, int& count, int* lists[], int width,
                      int nb_points) {
    int n = 0;
    if (!read_count(is, n)) return false;
    std::cerr << "DEBUG: reading in " << n << " " << name << "\n";
    // The arrays are made and count is set before any item is read. This lets delete_structures
    // free them wherever reading stops.
    for (int k = 0; k < width; ++k) lists[k] = new_array<int>(n);
    count = n;
    for (int item = 0; item < count; ++item) {
        int i = 0;
        // Each item carries its own index, so items may come in any order. A repeated index
        // overwrites an earlier row, and rows never named stay 0.
        if (!read_number_below(is, count, i)) return false;
        for (int k = 0; k < width; ++k) {
            if (!read_number_below(is, nb_points, lists[k][i])) return false;
        }
    }
    return true;
}

}  // namespace

object2d::object2d()
    : nb_points(0),
      nb_bounding_points(0),
      thePoint(nullptr),
      nb_edges(0),
      nb_bounding_edges(0),
      theEdge{nullptr, nullptr},
      nb_triangles(0),
      theTriangle{nullptr, nullptr, nullptr},
      theArea(0.0) {}

// Zero counts and null pointers make copy_array allocate fresh arrays, or leave them null when o
// is empty, without deleting anything stray.
object2d::object2d(const object2d& o)
    : nb_points(0), nb_bounding_points(0), nb_edges(0), nb_bounding_edges(0), nb_triangles(0) {
    nullify();
    *this = o;
}

object2d& object2d::operator=(const object2d& o) {
    if (this == &o) return *this;
    // The arrays are copied while nb_points, nb_edges and nb_triangles still hold this object's
    // old sizes. The counts are updated only afterwards, as copy_array requires.
    copy_array(thePoint, nb_points, o.thePoint, o.nb_points);
    for (int k = 0; k < 2; ++k) copy_array(theEdge[k], nb_edges, o.theEdge[k], o.nb_edges);
    for (int k = 0; k < 3; ++k) copy_array(theTriangle[k], nb_triangles, o.theTriangle[k], o.nb_triangles);
    nb_points = o.nb_points;
    nb_bounding_points = o.nb_bounding_points;
    nb_edges = o.nb_edges;
    nb_bounding_edges = o.nb_bounding_edges;
    nb_triangles = o.nb_triangles;
    theArea = o.theArea;
    theCentroid = o.theCentroid;
    theBoundingBox = o.theBoundingBox;
    theBoundingCircle = o.theBoundingCircle;
    return *this;
}

object2d::~object2d() {
    delete_structures();
}

void object2d::nullify() {
    thePoint = nullptr;
    theEdge[0] = theEdge[1] = nullptr;
    theTriangle[0] = theTriangle[1] = theTriangle[2] = nullptr;
}

void object2d::delete_structures() {
    nb_triangles = nb_edges = nb_points = 0;
    delete[] thePoint;
    for (int*& a : theEdge) delete[] a;
    for (int*& a : theTriangle) delete[] a;
    nullify();
    nb_bounding_edges = nb_bounding_points = 0;
    theArea = 0.0;
}

std::istream& object2d::read_from_stream(std::istream& is) {
    // Clearing first keeps a new read from mixing with the previous content.
    delete_structures();
    if (!read_items(is)) {
        std::cerr << "DEBUG: malformed object input, the object is left empty\n";
        delete_structures();
        theCentroid = point();
        theBoundingBox = rectangle();
        theBoundingCircle = circle();
        // The failbit is also set when the stream parsed a value that the format refuses, such as
        // an out-of-range index. This lets callers using >> see the failure.
        is.setstate(std::ios::failbit);
        return is;
    }
    set_bounding_edges_and_points();
    theArea = area_and_centroid(theCentroid);
    theBoundingBox = find_bounding_box();
    theBoundingCircle = find_bounding_circle();
    return is;
}

// Each array is made and its count set together, so that the object stays
// consistent wherever the input breaks off.
bool object2d::read_items(std::istream& is) {
    int n = 0;
    if (!read_count(is, n)) return false;
    std::cerr << "DEBUG: reading in " << n << " points\n";
    // The array and nb_points are set together, so read_number_below checks point numbers against
    // the real size.
    thePoint = new_array<point>(n);
    nb_points = n;
    for (int item = 0; item < nb_points; ++item) {
        int i = 0;
        if (!read_number_below(is, nb_points, i)) return false;
        std::cerr << "DEBUG: reading in point number " << i << "\n";
        skip_comments(is);
        if (!(is >> thePoint[i])) return false;
    }

    // Edges are read before triangles. The && stops at the first failure, so the triangle arrays
    // are never made after a bad edge.
    return read_index_lists(is, "edges", nb_edges, theEdge, 2, nb_points) &&
           read_index_lists(is, "triangles", nb_triangles, theTriangle, 3, nb_points);
}

std::ostream& object2d::write_to_stream(std::ostream& os) const {
    os << "# number of points\n" << nb_points << "\n# list of points\n";
    for (int i = 0; i < nb_points; ++i)
        os << i << " " << thePoint[i].xcoord() << " " << thePoint[i].ycoord() << "\n";
    os << "# number of edges\n" << nb_edges << "\n";
    for (int i = 0; i < nb_edges; ++i) os << i << " " << theEdge[0][i] << " " << theEdge[1][i] << "\n";
    os << "# number of triangles\n" << nb_triangles << "# list of triangles\n";
    for (int i = 0; i < nb_triangles; ++i)
        os << i << " " << theTriangle[0][i] << " " << theTriangle[1][i] << " " << theTriangle[2][i] << "\n";
    return os;
}

void object2d::dump(std::ostream& os) const {
    os << "object2d::dump is not yet implemented\n";
}

rectangle object2d::find_bounding_box() const {
    // An empty object gets a default rectangle instead of calling bounding_box_of with zero
    // points.
    return nb_points == 0 ? rectangle() : bounding_box_of(thePoint, nb_points);
}

circle object2d::find_bounding_circle() const {
    return circle();
}

point object2d::find_centroid() const {
    point c;
    // The area that is computed here is discarded, and only the centroid is returned.
    area_and_centroid(c);
    return c;
}

// With a total area of 0 the weights mean nothing; the triangles' centroids
// then count equally, and an object without triangles has its centroid at
// (0, 0).
double object2d::area_and_centroid(point& c) const {
    // Worked example: a triangle of area 1 with its centroid at (0, 0) and one of area 3 at (4, 0)
    // give an area of 4 and a centroid of (12 / 4, 0) = (3, 0).
    double area = 0.0, sx = 0.0, sy = 0.0, plain_x = 0.0, plain_y = 0.0;
    for (int i = 0; i < nb_triangles; ++i) {
        const triangle t = get_triangle(i);
        area += t.area();
        sx += t.area() * t.centroid().xcoord();
        sy += t.area() * t.centroid().ycoord();
        plain_x += t.centroid().xcoord();
        plain_y += t.centroid().ycoord();
    }
    // The zero test is exact, so a tiny but nonzero total still divides.
    if (area != 0.0)
        c = point(sx / area, sy / area);
    else if (nb_triangles > 0)
        c = point(plain_x / nb_triangles, plain_y / nb_triangles);
    else
        c = point();
    return area;
}

triangle object2d::get_triangle(int i) const {
    // The indices are not checked here. After a successful read each one is below nb_points.
    return triangle(thePoint[theTriangle[0][i]], thePoint[theTriangle[1][i]], thePoint[theTriangle[2][i]]);
}

std::istream& operator>>(std::istream& is, object2d& o) {
    return o.read_from_stream(is);
}

std::ostream& operator<<(std::ostream& os, const object2d& o) {
    return o.write_to_stream(os);
}
