// The area that two triangles have in common, plain or drawn step by step.
// Both versions take the same steps; the drawn one, given a window, also draws
// what it looks at, writes a trace and waits for mouse clicks.
#include <iostream>

#include "2dch.h"
#include "extended_window.h"
#include "fatal_assert.h"
#include "geometry.h"
#include "list.h"
#include "polygon.h"
#include "triangle.h"

namespace {

void write_points(const char* title, const list<point>& l) {
    std::cerr << title;
    const char* separator = "";
    for (const point& p : l) {
        std::cerr << separator << p;
        separator = " ";
    }
    std::cerr << "\n";
}

// Appends p to L unless L holds it already; in w, a new point is drawn and a
// click awaited.
void add_if_new(list<point>& L, const point& p, extended_window* w) {
    if (is_in_list(L, p)) return;
    L.append(p);
    if (w) {
        w->draw_point(p, "black");
        w->read_mouse();
    }
}

// Whether edges a and b cross, at r. In w the two edges are shown and the
// crossing is traced; a right click repeats the traced intersection.
bool edges_cross(const segment& a, const segment& b, point& r, extended_window* w) {
    if (!w) return do_intersect(a, b, r);
    w->draw_segment(a, "black");
    w->draw_segment(b, "black");
    std::cerr << (do_intersect(a, b, r) ? "DEBUG: the edges intersect\n"
                                        : "DEBUG: the edges do not intersect\n");
    while (w->read_mouse() == window::right_button) do_intersect_debug(a, b, r);
    return do_intersect(a, b, r);
}

// The corners of the common region of A and t: corners of either triangle
// that lie in the other, then the crossings of edges that do not lie wholly
// inside the other triangle.
list<point> common_corners(const triangle& A, const triangle& t, extended_window* w) {
    list<point> L;
    if (w) std::cerr << "DEBUG: checking vertices\n";
    bool A_in[3], t_in[3];
    for (int i = 0; i < 3; ++i) {
        A_in[i] = t.inside(A.vertex(i));
        if (A_in[i]) add_if_new(L, A.vertex(i), w);
        t_in[i] = A.inside(t.vertex(i));
        if (t_in[i]) add_if_new(L, t.vertex(i), w);
    }
    if (w) std::cerr << "DEBUG: checking edges\n";
    for (int i = 0; i < 3; ++i) {
        if (A_in[(i + 1) % 3] && A_in[(i + 2) % 3]) continue;
        for (int j = 0; j < 3; ++j) {
            if (t_in[(j + 1) % 3] && t_in[(j + 2) % 3]) continue;
            if (w) std::cerr << "DEBUG: checking edges " << i << " and " << j << "\n";
            point r;
            if (edges_cross(A.edge(i), t.edge(j), r, w)) add_if_new(L, r, w);
            if (w) {
                // In exclusive-or mode this removes the two edges again.
                w->draw_segment(A.edge(i), "black");
                w->draw_segment(t.edge(j), "black");
            }
        }
    }
    if (w) {
        std::cerr << "DEBUG: point list size in overlap = " << L.length() << "\n";
        write_points("DEBUG: The Point List is ", L);
    }
    return L;
}

double region_area(list<point>& L, extended_window* w) {
    if (L.length() == 3) {
        auto it = L.begin();
        const point& a = *it++;
        const point& b = *it++;
        const triangle region(a, b, *it);
        if (w) w->draw_triangle(region, "red");
        return region.area();
    }
    if (L.length() >= 4) {
        const list<point> H = CONVEX_HULL_ROBUST(L);
        if (H.length() > 2) {
            const polygon region(H);
            if (w) {
                std::cerr << "DEBUG: convex hull list size in overlap = " << H.length() << "\n";
                write_points("DEBUG: The Convex Hull List is ", H);
                w->draw_polygon(region, "red");
            }
            return region.area();
        }
    }
    return 0.0;
}

double overlap(const triangle& A, const triangle& t, extended_window* w) {
    double overlapArea = 0.0;
    if (A.bounding_box().overlaps_with(t.bounding_box())) {
        list<point> L = common_corners(A, t, w);
        overlapArea = region_area(L, w);
    }
    FATAL_ASSERT(overlapArea >= 0);
    return overlapArea;
}

}  // namespace

double triangle::overlap_area(const triangle& t) const {
    return overlap(*this, t, nullptr);
}

double triangle::overlap_area_debug(const triangle& t, extended_window& w) const {
    std::cerr << "in triangle::overlap_area_debug\n";
    return overlap(*this, t, &w);
}
