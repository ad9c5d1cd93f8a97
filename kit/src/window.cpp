/*
 * Draws in user coordinates on an X11 window, mapping them to pixels with the origin and scale set
 * by init. Each drawing call first sets the colour and drawing function through prepare, then
 * draws into both the window and an off-screen pixmap, and then calls finish, which syncs and
 * repaints exposed areas from the pixmap. Colours are allocated once per distinct color and
 * cached. Drawing calls do nothing until open and after close.
 */
#include "window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <utility>

// Everything is drawn twice, into an off-screen copy and into the window, so
// that exposed parts of the window can be repainted from the copy.
struct window::x_state {
    Display* display = nullptr;
    Window win = 0;
    // Pixmap of the window's size and depth; it mirrors every drawing and is the source for
    // repaints.
    Pixmap copy = 0;
    // draw_gc's function and foreground change in prepare and clear; repaint_gc keeps its defaults
    // so that repaints copy pixels unchanged.
    GC draw_gc = nullptr;
    GC repaint_gc = nullptr;
    // The white pixel, used to clear and as the xor partner in xor mode.
    unsigned long background = 0;
    std::vector<std::pair<color, unsigned long>> pixels;  // colours allocated so far

    unsigned long pixel(color c) {
        // Linear search of the colours allocated so far.
        for (const auto& known : pixels)
            if (known.first == c) return known.second;
        XColor xc;
        // Scales 0 to 255 up to X's 0 to 65535: 255*257 = 65535 and 128*257 = 32896.
        xc.red = static_cast<unsigned short>(c.red() * 257);
        xc.green = static_cast<unsigned short>(c.green() * 257);
        xc.blue = static_cast<unsigned short>(c.blue() * 257);
        xc.flags = DoRed | DoGreen | DoBlue;
        Colormap map = DefaultColormap(display, DefaultScreen(display));
        // If the colormap cannot supply the colour, black is used and cached, so the allocation is
        // not tried again.
        unsigned long value =
            XAllocColor(display, map, &xc) ? xc.pixel : BlackPixel(display, DefaultScreen(display));
        pixels.emplace_back(c, value);
        return value;
    }

    template <typename Draw>
    void on_both(Draw draw) {
        // The pixmap gets the same commands as the window, so it can later restore any part of it.
        draw(static_cast<Drawable>(copy));
        draw(static_cast<Drawable>(win));
    }

    void repaint(int x, int y, int w, int h) {
        // Copies a rectangle from the pixmap to the same place in the window.
        XCopyArea(display, copy, win, repaint_gc, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), x,
                  y);
    }
};

namespace {

// X coordinates are 16-bit; far-away points are pulled to the edge of that range.
short clamp_to_short(double v) {
    constexpr double limit = 30000.0;
    // NaN fails this test too and so maps to -30000.
    if (!(v > -limit)) return static_cast<short>(-limit);
    if (v > limit) return static_cast<short>(limit);
    return static_cast<short>(std::lround(v));
}

// The pixel of a point in w's user coordinates (see window.h).
XPoint to_pixel(const window& w, double x, double y) {
    XPoint p;
    // x grows to the right from xmin; with scale 2 and xmin 0, x = 10.3 gives pixel column 21.
    p.x = clamp_to_short(std::round((x - w.xmin()) * w.scale()));
    // y is flipped so that ymin is the bottom row; with height 400, ymin 0 and scale 1, y = 0
    // gives row 399.
    p.y = clamp_to_short(w.height() - 1 - std::round((y - w.ymin()) * w.scale()));
    return p;
}

}  // namespace

// Sizes are rounded and at least one pixel; nothing talks to X until open.
window::window(double width, double height)
    : width_(std::max(1, static_cast<int>(std::lround(width)))),
      height_(std::max(1, static_cast<int>(std::lround(height)))) {}

window::~window() {
    close();
}

std::string window::access_str() const {
    return label_;
}

void window::assign_str(const std::string& label) {
    label_ = label;
    // Before open only the label is stored; open uses it as the title.
    if (!x_) return;
    XStoreName(x_->display, x_->win, label_.c_str());
    finish();
}

void window::open() {
    // Opening an open window does nothing.
    if (x_) return;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "window: cannot open the X display '" << XDisplayName(nullptr) << "'\n";
        // Without a display the whole process ends with status 1.
        std::exit(1);
    }
    auto x = std::make_unique<x_state>();
    x->display = display;
    int screen = DefaultScreen(display);
    x->background = WhitePixel(display, screen);
    // Centres the window on the screen; the offset is negative when the window is larger than the
    // screen.
    int left = (DisplayWidth(display, screen) - width_) / 2;
    int top = (DisplayHeight(display, screen) - height_) / 2;
    x->win =
        XCreateSimpleWindow(display, RootWindow(display, screen), left, top, static_cast<unsigned>(width_),
                            static_cast<unsigned>(height_), 0, BlackPixel(display, screen), x->background);
    // Ask a window manager to keep the centred position and the fixed size.
    XSizeHints hints{};
    hints.flags = USPosition | USSize | PMinSize | PMaxSize;
    hints.x = left;
    hints.y = top;
    hints.width = hints.min_width = hints.max_width = width_;
    hints.height = hints.min_height = hints.max_height = height_;
    XSetWMNormalHints(display, x->win, &hints);
    // Where the server can, it keeps covered parts itself; otherwise they are repainted on exposure.
    XSetWindowAttributes keep{};
    keep.backing_store = Always;
    XChangeWindowAttributes(display, x->win, CWBackingStore, &keep);
    XStoreName(display, x->win, label_.c_str());
    // Only exposures and button presses are selected; read_mouse and finish wait for these events.
    XSelectInput(display, x->win, ExposureMask | ButtonPressMask);

    x->copy = XCreatePixmap(display, x->win, static_cast<unsigned>(width_), static_cast<unsigned>(height_),
                            static_cast<unsigned>(DefaultDepth(display, screen)));
    x->draw_gc = XCreateGC(display, x->win, 0, nullptr);
    x->repaint_gc = XCreateGC(display, x->win, 0, nullptr);
    // x_ must be set before clear, which returns early without it.
    x_ = std::move(x);
    // A new pixmap's contents are undefined, so clear paints both it and the window with the
    // background.
    clear();

    XMapRaised(display, x_->win);
    XEvent event;
    XWindowEvent(display, x_->win, ExposureMask, &event);  // the window is on the screen
    // Once the window is visible, the whole window is painted from the pixmap.
    x_->repaint(0, 0, width_, height_);
    finish();
}

void window::close() {
    if (!x_) return;
    // Resources are freed before the connection closes; the reset then turns every drawing call
    // back into a no-op.
    XFreeGC(x_->display, x_->draw_gc);
    XFreeGC(x_->display, x_->repaint_gc);
    XFreePixmap(x_->display, x_->copy);
    XDestroyWindow(x_->display, x_->win);
    XCloseDisplay(x_->display);
    x_.reset();
}

bool window::is_open() const {
    return x_ != nullptr;
}

void window::init(double x0, double x1, double y0) {
    // Empty or reversed ranges, and NaN, are ignored, so the old mapping stays.
    if (!(x0 < x1)) return;
    x0_ = x0;
    y0_ = y0;
    // Pixels per user unit come from the x range, and y uses the same scale: width 400 with x0 0
    // and x1 200 gives scale 2, so a height of 300 makes ymax = y0 + 150.
    scale_ = width_ / (x1 - x0);
}

double window::xmin() const {
    return x0_;
}
double window::xmax() const {
    return x0_ + width_ / scale_;
}
double window::ymin() const {
    return y0_;
}
double window::ymax() const {
    return y0_ + height_ / scale_;
}
double window::scale() const {
    return scale_;
}
int window::width() const {
    return width_;
}
int window::height() const {
    return height_;
}

drawing_mode window::set_mode(drawing_mode mode) {
    // The new mode takes effect at the next prepare; the old mode is returned so that a caller can
    // restore it.
    drawing_mode previous = mode_;
    mode_ = mode;
    return previous;
}

drawing_mode window::get_mode() const {
    return mode_;
}

unsigned long window::xid() const {
    // 0 while no window is open.
    return x_ ? x_->win : 0;
}

void window::clear() {
    if (!x_) return;
    // Plain copying is forced so that clearing also works in xor mode.
    XSetFunction(x_->display, x_->draw_gc, GXcopy);
    XSetForeground(x_->display, x_->draw_gc, x_->background);
    x_->on_both([this](Drawable d) {
        XFillRectangle(x_->display, d, x_->draw_gc, 0, 0, static_cast<unsigned>(width_),
                       static_cast<unsigned>(height_));
    });
    finish();
}

int window::read_mouse() {
    if (!x_) return 0;
    for (;;) {
        XEvent event;
        // Blocks; exposures that arrive while waiting are repainted from the pixmap.
        XWindowEvent(x_->display, x_->win, ExposureMask | ButtonPressMask, &event);
        // Returns the X button number, for example 1 for the first button.
        if (event.type == ButtonPress) return static_cast<int>(event.xbutton.button);
        const XExposeEvent& e = event.xexpose;
        x_->repaint(e.x, e.y, e.width, e.height);
    }
}

bool window::prepare(color c) {
    if (!x_) return false;
    unsigned long pixel = x_->pixel(c);
    if (mode_ == xor_mode) {
        // On the background this shows the colour itself; a second time it restores the background.
        XSetFunction(x_->display, x_->draw_gc, GXxor);
        // With background B and colour pixel P, drawing P^B over B gives P, and drawing it over P
        // gives B.
        XSetForeground(x_->display, x_->draw_gc, pixel ^ x_->background);
    } else {
        XSetFunction(x_->display, x_->draw_gc, GXcopy);
        XSetForeground(x_->display, x_->draw_gc, pixel);
    }
    return true;
}

// The drawing is done when the server has carried it out; parts of the window
// that were uncovered meanwhile are repainted from the copy.
void window::finish() {
    // Needs an open window; every caller has already checked x_, either directly or through
    // prepare.
    XSync(x_->display, False);
    XEvent event;
    bool repainted = false;
    // Non-blocking: takes only the exposures that are already queued.
    while (XCheckWindowEvent(x_->display, x_->win, ExposureMask, &event)) {
        const XExposeEvent& e = event.xexpose;
        x_->repaint(e.x, e.y, e.width, e.height);
        repainted = true;
    }
    // A second sync sends the repaints to the server before returning.
    if (repainted) XSync(x_->display, False);
}

void window::draw_point(double x, double y, color c) {
    if (!prepare(c)) return;
    XPoint p = to_pixel(*this, x, y);
    // A 5 by 5 square centred on the point's pixel.
    x_->on_both([&](Drawable d) { XFillRectangle(x_->display, d, x_->draw_gc, p.x - 2, p.y - 2, 5, 5); });
    finish();
}

void window::draw_segment(double x1, double y1, double x2, double y2, color c) {
    if (!prepare(c)) return;
    XPoint a = to_pixel(*this, x1, y1);
    XPoint b = to_pixel(*this, x2, y2);
    x_->on_both([&](Drawable d) { XDrawLine(x_->display, d, x_->draw_gc, a.x, a.y, b.x, b.y); });
    finish();
}

// One closed line through all corners, so that no pixel is drawn twice at the
// joins (which exclusive-or drawing would erase again).
void window::draw_polygon(const std::vector<double>& xs, const std::vector<double>& ys, color c) {
    // Coordinates beyond the shorter vector are ignored.
    std::size_t n = std::min(xs.size(), ys.size());
    if (n == 0 || !prepare(c)) return;
    std::vector<XPoint> corners;
    for (std::size_t i = 0; i < n; ++i) corners.push_back(to_pixel(*this, xs[i], ys[i]));
    // Repeating the first corner closes the outline.
    corners.push_back(corners.front());
    x_->on_both([&](Drawable d) {
        XDrawLines(x_->display, d, x_->draw_gc, corners.data(), static_cast<int>(corners.size()),
                   CoordModeOrigin);
    });
    finish();
}

void window::draw_triangle(double x0, double y0, double x1, double y1, double x2, double y2, color c) {
    draw_polygon({x0, x1, x2}, {y0, y1, y2}, c);
}

void window::draw_filled_triangle(double x0, double y0, double x1, double y1, double x2, double y2, color c) {
    if (!prepare(c)) return;
    XPoint corners[3] = {to_pixel(*this, x0, y0), to_pixel(*this, x1, y1), to_pixel(*this, x2, y2)};
    x_->on_both(
        [&](Drawable d) { XFillPolygon(x_->display, d, x_->draw_gc, corners, 3, Convex, CoordModeOrigin); });
    finish();
}

namespace {

// The pixel box spanned by two opposite corners given in either order.
struct pixel_box {
    short left, top;
    unsigned short width, height;  // in pixels minus one: the far edge is included
};

pixel_box box_of(XPoint a, XPoint b) {
    pixel_box box;
    box.left = std::min(a.x, b.x);
    box.top = std::min(a.y, b.y);
    // Corners (10,5) and (3,20) give left 3, top 5, width 7 and height 15.
    box.width = static_cast<unsigned short>(std::max(a.x, b.x) - box.left);
    box.height = static_cast<unsigned short>(std::max(a.y, b.y) - box.top);
    return box;
}

}  // namespace

void window::draw_rectangle(double x0, double y0, double x1, double y1, color c) {
    if (!prepare(c)) return;
    pixel_box box = box_of(to_pixel(*this, x0, y0), to_pixel(*this, x1, y1));
    x_->on_both([&](Drawable d) {
        // XDrawRectangle includes the far edge, so the outline spans width plus one pixels.
        XDrawRectangle(x_->display, d, x_->draw_gc, box.left, box.top, box.width, box.height);
    });
    finish();
}

void window::draw_filled_rectangle(double x0, double y0, double x1, double y1, color c) {
    if (!prepare(c)) return;
    pixel_box box = box_of(to_pixel(*this, x0, y0), to_pixel(*this, x1, y1));
    x_->on_both([&](Drawable d) {
        // A fill covers exactly the given size, so adding 1 makes it reach the far edge that the
        // outline includes.
        XFillRectangle(x_->display, d, x_->draw_gc, box.left, box.top, box.width + 1u, box.height + 1u);
    });
    finish();
}
