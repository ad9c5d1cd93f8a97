// Finding the outline of an object, chaining it counter-clockwise and
// renumbering the points so that the outline comes first.
#include <iostream>
#include <vector>

#include "fatal_assert.h"
#include "geometry.h"
#include "object2d.h"

namespace {

// Signed area of the triangle (a, b, c): positive for a counter-clockwise turn.
double signed_area(const point& a, const point& b, const point& c) {
    return ((a.xcoord() - b.xcoord()) * (a.ycoord() - c.ycoord()) -
            (a.ycoord() - b.ycoord()) * (a.xcoord() - c.xcoord())) /
           2;
}

}  // namespace

void object2d::set_bounding_edges_and_points() {
    int* const start = theEdge[0];
    int* const end = theEdge[1];

    // An outline edge is a side of exactly one triangle.
    std::vector<int> edge_mark(nb_edges, 0);
    for (int i = 0; i < nb_edges; ++i) {
        int count = 0;
        for (int j = 0; j < nb_triangles && count < 2; ++j) {
            for (int k = 0; k < 3; ++k) {
                const int a = theTriangle[(k + 1) % 3][j];
                const int b = theTriangle[(k + 2) % 3][j];
                if ((a == start[i] && b == end[i]) || (a == end[i] && b == start[i])) ++count;
            }
        }
        edge_mark[i] = count == 1 ? 1 : 0;
    }

    std::vector<bool> point_mark(nb_points, false);
    nb_bounding_edges = 0;
    for (int i = 0; i < nb_edges; ++i) {
        if (!edge_mark[i]) continue;
        ++nb_bounding_edges;
        point_mark[start[i]] = point_mark[end[i]] = true;
    }
    nb_bounding_points = 0;
    for (int p = 0; p < nb_points; ++p) nb_bounding_points += point_mark[p] ? 1 : 0;
    FATAL_ASSERT(nb_bounding_points == nb_bounding_edges);
    // Without an outline edge there is no chain to build; the numbering stays.
    if (nb_bounding_edges == 0) return;

    auto exchange_edges = [&](int j, int k) {
        swap(start[j], start[k]);
        swap(end[j], end[k]);
        swap(edge_mark[j], edge_mark[k]);
    };

    int first = 0;
    while (!edge_mark[first]) ++first;
    if (first != 0) exchange_edges(first, 0);

    for (int j = 1; j < nb_bounding_edges; ++j) {
        const int P = end[j - 1];
        if (edge_mark[j]) {
            if (end[j] == P) swap(start[j], end[j]);
            if (start[j] == P) continue;
        }
        for (int k = j + 1; k < nb_edges; ++k) {
            if (!edge_mark[k]) continue;
            if (start[k] == P) {
                exchange_edges(j, k);
                break;
            }
            if (end[k] == P) {
                exchange_edges(j, k);
                swap(start[j], end[j]);
                swap(start[k], end[k]);
                break;
            }
        }
    }
    // The checks print their expressions as written here.
    // clang-format off
    FATAL_ASSERT(theEdge[0][0] == theEdge[1][nb_bounding_edges-1]);
    // A chain can close while a link in it is missing (a position for which no
    // continuing edge was found); that breaks the outline just the same.
    for (int k = 1; k < nb_bounding_edges; ++k) FATAL_ASSERT(theEdge[0][k] == theEdge[1][k-1]);
    // clang-format on

    const point& A = thePoint[start[0]];
    double fan = 0.0;
    for (int k = 1; k <= nb_bounding_edges - 2; ++k)
        fan += signed_area(A, thePoint[start[k]], thePoint[start[k + 1]]);
    if (fan < 0) {
        std::cerr << "DEBUG: reversing ordering of bounding edges" << std::endl;
        int l = 0, m = nb_bounding_edges - 1;
        for (; l < m; ++l, --m) {
            swap(start[l], end[m]);
            swap(end[l], start[m]);
        }
        if (l == m) swap(start[l], end[l]);
    }

    const int none = -1;
    std::vector<int> number(nb_points, none);
    for (int l = 0; l < nb_bounding_points; ++l) number[start[l]] = l;
    int b = nb_bounding_points;
    for (int p = 0; p < nb_points; ++p) {
        if (number[p] == none) number[p] = b++;
    }
    FATAL_ASSERT(b == nb_points);

    int moved = 0;
    for (int p = 0; p < nb_points; ++p) moved += number[p] != p ? 1 : 0;
    std::cerr << "DEBUG: " << moved << " / " << nb_points << " points renumbered" << std::endl;

    point* renumbered = new point[nb_points];
    for (int p = 0; p < nb_points; ++p) renumbered[number[p]] = thePoint[p];
    delete[] thePoint;
    thePoint = renumbered;
    for (int* ends : theEdge) {
        for (int i = 0; i < nb_edges; ++i) ends[i] = number[ends[i]];
    }
    for (int* corners : theTriangle) {
        for (int i = 0; i < nb_triangles; ++i) corners[i] = number[corners[i]];
    }
}
