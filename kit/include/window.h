#ifndef KIT_WINDOW_H
#define KIT_WINDOW_H

#include <memory>
#include <string>
#include <vector>

#include "color.h"
#include "point.h"
#include "polygon.h"
#include "segment.h"

// Drawing modes: normal drawing paints the colour; exclusive-or drawing combines
// it with what is there, so drawing the same thing twice restores the picture.
enum drawing_mode { normal_mode, xor_mode };

// An X11 drawing window in user coordinates, for debugging drawings that a
// person watches. The window is created on the display named by DISPLAY when it
// is opened; until then (and after close) drawing does nothing and read_mouse
// returns 0 at once. Every drawing is on the screen when its call returns.
//
// User coordinates: init(x0, x1, y0) maps x0..x1 onto the window's width and
// gives y the same scale, y growing upwards from y0 at the bottom edge. The
// point (x0, y0) is the bottom-left pixel; a point maps to the pixel
// column round((x - x0) * scale), row height - 1 - round((y - y0) * scale).
// Before init the user coordinates are pixels: x0 = 0, x1 = width, y0 = 0.
class window {
public:
    // Mouse buttons as read_mouse reports them.
    static constexpr int left_button = 1;
    static constexpr int middle_button = 2;
    static constexpr int right_button = 3;

    window(double width, double height);  // pixels; the window is not opened here
    window(const window&) = delete;
    window& operator=(const window&) = delete;

    // The window's label, shown as its title.
    virtual std::string access_str() const;
    virtual void assign_str(const std::string& label);
    virtual ~window();

    // Creates the window centred on the screen, cleared to the background, and
    // waits until it is visible. Without a display it writes one line to the
    // standard error stream and ends the process with status 1.
    void open();
    void close();
    bool is_open() const;

    // Sets the user coordinates; an empty or reversed x range (x1 <= x0) is ignored.
    void init(double x0, double x1, double y0);
    double xmin() const;
    double xmax() const;
    double ymin() const;
    double ymax() const;
    double scale() const;  // pixels per user unit
    int width() const;     // pixels
    int height() const;

    drawing_mode set_mode(drawing_mode mode);  // returns the previous mode
    drawing_mode get_mode() const;

    void clear();  // paints the whole window in the background colour (white), whatever the mode

    // Waits for a mouse button press in the window and returns its button
    // (left_button, middle_button, right_button, or X's number of another button).
    int read_mouse();

    // The X window id while open (for tools that inspect the window), else 0.
    unsigned long xid() const;

    void draw_point(double x, double y, color c);  // a small filled square marker
    void draw_segment(double x1, double y1, double x2, double y2, color c);
    // Outline of the closed polygon through (xs[i], ys[i]); the shorter vector decides the count.
    void draw_polygon(const std::vector<double>& xs, const std::vector<double>& ys, color c);
    void draw_triangle(double x0, double y0, double x1, double y1, double x2, double y2, color c);
    void draw_filled_triangle(double x0, double y0, double x1, double y1, double x2, double y2, color c);
    // The axis-parallel rectangle with opposite corners (x0, y0) and (x1, y1), in either order.
    void draw_rectangle(double x0, double y0, double x1, double y1, color c);
    void draw_filled_rectangle(double x0, double y0, double x1, double y1, color c);

    // The same drawings with the kit's points, segments and polygons.
    void draw_point(const point& p, color c) { draw_point(p.xcoord(), p.ycoord(), c); }
    void draw_segment(const segment& s, color c) {
        draw_segment(s.xcoord1(), s.ycoord1(), s.xcoord2(), s.ycoord2(), c);
    }
    void draw_polygon(const polygon& P, color c) {
        std::vector<double> xs, ys;
        for (const point& p : P.vertices()) {
            xs.push_back(p.xcoord());
            ys.push_back(p.ycoord());
        }
        draw_polygon(xs, ys, c);
    }
    void draw_triangle(const point& a, const point& b, const point& d, color c) {
        draw_triangle(a.xcoord(), a.ycoord(), b.xcoord(), b.ycoord(), d.xcoord(), d.ycoord(), c);
    }
    void draw_filled_triangle(const point& a, const point& b, const point& d, color c) {
        draw_filled_triangle(a.xcoord(), a.ycoord(), b.xcoord(), b.ycoord(), d.xcoord(), d.ycoord(), c);
    }
    void draw_rectangle(const point& a, const point& b, color c) {
        draw_rectangle(a.xcoord(), a.ycoord(), b.xcoord(), b.ycoord(), c);
    }
    void draw_filled_rectangle(const point& a, const point& b, color c) {
        draw_filled_rectangle(a.xcoord(), a.ycoord(), b.xcoord(), b.ycoord(), c);
    }

private:
    struct x_state;  // the X connection and resources, present while open

    bool prepare(color c);  // sets up drawing in c; false when not open
    void finish();          // shows the drawing

    int width_;
    int height_;
    std::string label_;
    double x0_ = 0.0;
    double y0_ = 0.0;
    double scale_ = 1.0;
    drawing_mode mode_ = normal_mode;
    std::unique_ptr<x_state> x_;
};

#endif
