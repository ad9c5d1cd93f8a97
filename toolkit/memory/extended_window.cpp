/*
 * Lets the kit's window draw triangles, rectangles and packing objects. Each overload takes the
 * vertices or corners out of its shape and passes them to the base window's point-based call.
 */
#include "extended_window.h"

extended_window::extended_window(int width, int height)
    : window(static_cast<double>(width), static_cast<double>(height)) {}

extended_window::~extended_window() = default;

void extended_window::draw_triangle(const triangle& t, color c) {
    draw_triangle(t.vertex(0), t.vertex(1), t.vertex(2), c);
}

void extended_window::draw_filled_triangle(const triangle& t, color c) {
    draw_filled_triangle(t.vertex(0), t.vertex(1), t.vertex(2), c);
}

void extended_window::draw_rectangle(const rectangle& r, color c) {
    if (r.area() == 0.0) return;
    draw_rectangle(r.lower_left(), r.upper_right(), c);
}

void extended_window::draw_filled_rectangle(const rectangle& r, color c) {
    if (r.area() == 0.0) return;
    draw_filled_rectangle(r.lower_left(), r.upper_right(), c);
}

// After a read, the first num_bounding_edges edges form the outline, so interior triangulation
// edges are not drawn.
void extended_window::draw_object2d(const object2d& o, color c) {
    for (int i = 0; i < o.num_bounding_edges(); ++i) draw_segment(o.edge(i), c);
    draw_point(o.centroid(), c);
}
