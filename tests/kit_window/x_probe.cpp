/*
 * A test-side X client that inspects and drives another client's windows. It reads pixels back as
 * 0xRRGGBB, counts pixels that differ from a colour, finds a window's screen origin, title and
 * existence, fakes mouse clicks through XTest, and forces repainting by covering part of the
 * screen. The constructor takes an exclusive flock on a shared lock file before opening the
 * display, and the destructor drops it. This makes probes in separate test processes take turns on
 * the screen. Methods other than the destructor use display_ unchecked, so callers test
 * connected() first.
 */
#include "x_probe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <unordered_map>

namespace {

// Swallows X errors, so a query on a destroyed window fails through its status instead of reaching
// Xlib's default handler, which ends the process.
int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

// Waits for the screen lock before connecting; the test's time limit covers the wait.
x_probe::x_probe()
    : lock_fd_(::open(FIXTURE_STATE_DIR "/x11-screen.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    // If the lock file cannot be opened, the probe connects without locking.
    if (lock_fd_ >= 0) flock(lock_fd_, LOCK_EX);
    display_ = XOpenDisplay(nullptr);
}

x_probe::~x_probe() {
    if (display_) XCloseDisplay(display_);
    if (lock_fd_ >= 0) ::close(lock_fd_);  // releases the lock
}

int x_probe::screen_width() const {
    return DisplayWidth(display_, DefaultScreen(display_));
}
int x_probe::screen_height() const {
    return DisplayHeight(display_, DefaultScreen(display_));
}

bool x_probe::exists(unsigned long win) const {
    auto previous = XSetErrorHandler(ignore_x_error);
    XWindowAttributes attrs;
    Status ok = XGetWindowAttributes(display_, win, &attrs);
    // The previous handler is restored at once, so errors elsewhere are handled as before.
    XSetErrorHandler(previous);
    // XGetWindowAttributes returns a zero status on failure, for example for a window that no
    // longer exists.
    return ok != 0;
}

namespace {

unsigned rgb_of(Display* display, unsigned long pixel) {
    XColor xc;
    xc.pixel = pixel;
    XQueryColor(display, DefaultColormap(display, DefaultScreen(display)), &xc);
    // XColor components are 16 bits wide; only the high byte of each is kept, so 0xFFFF becomes
    // 0xFF.
    return (unsigned(xc.red >> 8) << 16) | (unsigned(xc.green >> 8) << 8) | unsigned(xc.blue >> 8);
}

}  // namespace

unsigned x_probe::rgb_at(unsigned long win, int col, int row) const {
    // Grabs a 1 x 1 image at that pixel and translates its pixel value through the default
    // colormap.
    XImage* image = XGetImage(display_, win, col, row, 1, 1, AllPlanes, ZPixmap);
    unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return rgb_of(display_, pixel);
}

int x_probe::count_other_than(unsigned long win, int width, int height, unsigned rgb) const {
    XImage* image = XGetImage(display_, win, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    // Caching by pixel value keeps a whole-window count from making one colormap query per pixel.
    std::unordered_map<unsigned long, unsigned> known;  // one colour query per distinct pixel
    int count = 0;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            unsigned long pixel = XGetPixel(image, col, row);
            auto found = known.find(pixel);
            if (found == known.end()) found = known.emplace(pixel, rgb_of(display_, pixel)).first;
            if (found->second != rgb) ++count;
        }
    XDestroyImage(image);
    return count;
}

void x_probe::origin(unsigned long win, int& left, int& top) const {
    Window child;
    // Translating the window's (0, 0) into root coordinates gives its top-left corner on the
    // screen. The child window is not used.
    XTranslateCoordinates(display_, win, DefaultRootWindow(display_), 0, 0, &left, &top, &child);
}

std::string x_probe::title(unsigned long win) const {
    char* name = nullptr;
    XFetchName(display_, win, &name);
    // XFetchName leaves name null when no title is set, which gives an empty string.
    std::string result = name ? name : "";
    if (name) XFree(name);
    return result;
}

void x_probe::click_at_screen(int x, int y, unsigned button) const {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    // The pointer moves first, so the press and release land at (x, y). XSync makes the server
    // process the fake events before returning.
    XSync(display_, False);
}

// Adds the window's screen origin to a window-relative pixel before clicking there.
void x_probe::click(unsigned long win, int col, int row, unsigned button) const {
    int left, top;
    origin(win, left, top);
    click_at_screen(left + col, top + row, button);
}

void x_probe::cover_and_uncover(int left, int top, int width, int height) const {
    int screen = DefaultScreen(display_);
    XSetWindowAttributes attrs;
    // override_redirect keeps the window manager from moving or decorating the cover, so it sits
    // exactly at left, top.
    attrs.override_redirect = True;
    attrs.background_pixel = BlackPixel(display_, screen);
    Window cover =
        XCreateWindow(display_, RootWindow(display_, screen), left, top, unsigned(width), unsigned(height), 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attrs);
    XSelectInput(display_, cover, ExposureMask);
    XMapRaised(display_, cover);
    XEvent event;
    // Waits until the cover has been exposed, that is shown, before destroying it, so the area
    // beneath really was hidden.
    XWindowEvent(display_, cover, ExposureMask, &event);
    // Destroying the cover exposes what lay beneath. XSync sends the request before the caller
    // goes on.
    XDestroyWindow(display_, cover);
    XSync(display_, False);
}

void x_probe::drop_backing_store(unsigned long win) const {
    XSetWindowAttributes attrs;
    // NotUseful tells the server it need not save the window's covered contents.
    attrs.backing_store = NotUseful;
    XChangeWindowAttributes(display_, win, CWBackingStore, &attrs);
    XSync(display_, False);
}
