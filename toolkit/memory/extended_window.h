#ifndef OBJECTS_EXTENDED_WINDOW_H
#define OBJECTS_EXTENDED_WINDOW_H

#include "color.h"
#include "object2d.h"
#include "rectangle.h"
#include "triangle.h"
#include "window.h"

// The kit's drawing window with drawings of the packing objects' own types,
// for the debugging versions of the overlap areas. The caller opens the window
// and sets its coordinates and drawing mode.
class extended_window : public window {
public:
    extended_window(int width, int height);
    ~extended_window() override;

    using window::draw_filled_rectangle;
    using window::draw_filled_triangle;
    using window::draw_rectangle;
    using window::draw_triangle;

    void draw_triangle(const triangle& t, color c);
    void draw_filled_triangle(const triangle& t, color c);
    // Rectangles of area 0.0 are not drawn.
    void draw_rectangle(const rectangle& r, color c);
    void draw_filled_rectangle(const rectangle& r, color c);
    // The outline edges and the centroid.
    void draw_object2d(const object2d& o, color c);
};

#endif
