#ifndef TESTS_KIT_WINDOW_X_PROBE_H
#define TESTS_KIT_WINDOW_X_PROBE_H

#include <string>

// A second connection to the display that looks at a window from outside:
// its pixels, position and title, and sends it mouse clicks through XTest.
// Tests run in parallel and every drawing window opens at the centre of the
// screen, so a probe holds a lock on the screen (a file lock in the fixtures'
// directory) from construction to destruction: a window covered by another
// test's window would show the wrong pixels and catch the wrong clicks.
class x_probe {
public:
    x_probe();
    ~x_probe();
    x_probe(const x_probe&) = delete;
    x_probe& operator=(const x_probe&) = delete;

    bool connected() const { return display_ != nullptr; }
    int screen_width() const;
    int screen_height() const;

    bool exists(unsigned long win) const;
    // 0xRRGGBB of one pixel of win.
    unsigned rgb_at(unsigned long win, int col, int row) const;
    // Number of pixels of win whose colour is not rgb.
    int count_other_than(unsigned long win, int width, int height, unsigned rgb) const;
    void origin(unsigned long win, int& left, int& top) const;
    std::string title(unsigned long win) const;

    // Moves the pointer to the screen position and presses and releases the button.
    void click_at_screen(int x, int y, unsigned button) const;
    void click(unsigned long win, int col, int row, unsigned button) const;

    // Makes the server forget covered parts of win, so that the window must repaint them.
    void drop_backing_store(unsigned long win) const;
    // Covers the screen area with a window of its own, then removes it again.
    void cover_and_uncover(int left, int top, int width, int height) const;

private:
    int lock_fd_;
    struct _XDisplay* display_;
};

#endif
