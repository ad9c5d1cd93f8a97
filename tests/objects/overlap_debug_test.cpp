// The drawn overlap areas on the virtual display. A clicker presses mouse
// buttons at the centre of the screen, where the windows open, so that every
// wait of the drawings ends without a person.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "object_def.h"
#include "object_test_util.h"
#include "stderr_capture.h"

namespace {

// Starts its thread on construction and keeps clicking at the screen's centre until it is
// destroyed, so every wait of a drawing is answered. A drawing that needs several kinds of click
// gets them in rotation.
class Clicker {
public:
    // Clicks with the buttons in turn, over and over.
    explicit Clicker(std::string buttons) : buttons_(std::move(buttons)), thread_([this] { Run(); }) {}
    // stop_ is set before the join, so the loop ends after its current command, and each xdotool
    // call is bounded by timeout 5.
    ~Clicker() {
        stop_ = true;
        thread_.join();
    }

private:
    void Run() {
        // Moves the pointer to the corner first; --sync waits until it gets there. The exit status
        // is not looked at.
        std::system("timeout 5 xdotool mousemove --sync 1 1 >/dev/null 2>&1");
        for (std::size_t i = 0; !stop_; ++i) {
            // Reads the display size into WIDTH and HEIGHT and clicks at their halves with button
            // i modulo the count, so "31" gives 3, 1, 3, 1 and so on. The && leaves out the click
            // when the geometry query fails.
            const std::string command =
                "timeout 5 xdotool getdisplaygeometry --shell >/dev/null 2>&1 && "
                "eval $(xdotool getdisplaygeometry --shell) && timeout 5 xdotool "
                "mousemove $((WIDTH / 2)) $((HEIGHT / 2)) click " +
                std::string(1, buttons_[i % buttons_.size()]) + " >/dev/null 2>&1";
            std::system(command.c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::string buttons_;
    std::atomic<bool> stop_{false};
    // Declared after buttons_ and stop_, so both are initialised before the thread starts Run,
    // which reads them.
    std::thread thread_;
};

struct Drawn {
    double area;
    std::string trace;
};

// The clicker is declared after the window, so it is destroyed and has stopped clicking before the
// window goes. The trace is taken before the capture ends.
Drawn DrawnTriangleOverlap(const triangle& a, const triangle& b, const std::string& buttons) {
    extended_window w(400, 400);
    w.open();
    w.init(-1, 7, -3);
    w.set_mode(xor_mode);
    Clicker clicker(buttons);
    StderrCapture capture;
    const double area = a.overlap_area_debug(b, w);
    return {area, capture.Take()};
}

// The cases are an overlap that forms a hexagon, two half-overlapping triangles, one triangle
// inside the other, identical triangles and triangles that share only an edge. The drawn run must
// give exactly the plain area.
TEST(TriangleOverlapDebug, SameAreaAsThePlainOne) {
    struct Case {
        triangle a, b;
    };
    const Case cases[] = {
        {triangle(point(0, 0), point(6, 0), point(3, 6)), triangle(point(0, 4), point(6, 4), point(3, -2))},
        {triangle(point(0, 0), point(2, 0), point(0, 2)), triangle(point(1, 0), point(3, 0), point(1, 2))},
        {triangle(point(1, 1), point(2, 1), point(1, 2)), triangle(point(0, 0), point(4, 0), point(0, 4))},
        {triangle(point(2, 1), point(6, 1), point(4, 5)), triangle(point(2, 1), point(6, 1), point(4, 5))},
        {triangle(point(0, 0), point(2, 0), point(0, 2)), triangle(point(2, 0), point(0, 2), point(2, 2))},
    };
    for (const Case& c : cases) {
        const Drawn d = DrawnTriangleOverlap(c.a, c.b, "1");
        EXPECT_EQ(d.area, c.a.overlap_area(c.b)) << d.trace;
        // rfind from position 0 matches only at the start, so this checks that the trace begins
        // with these two lines.
        EXPECT_EQ(d.trace.rfind("in triangle::overlap_area_debug\nDEBUG: checking vertices\n", 0), 0u)
            << d.trace;
        EXPECT_NE(d.trace.find("DEBUG: checking edges\n"), std::string::npos);
    }
}

// The hexagon (2,0) (4,0) (5,2) (4,4) (2,4) (1,2) has the shoelace sum 0+8+12+8+0−4 = 24, so its
// area is 12.
TEST(TriangleOverlapDebug, HexagonTrace) {
    const triangle a(point(0, 0), point(6, 0), point(3, 6));
    const triangle b(point(0, 4), point(6, 4), point(3, -2));
    // Right clicks repeat the traced intersection before a left click goes on.
    const Drawn d = DrawnTriangleOverlap(a, b, "31");
    EXPECT_EQ(d.area, 12.0);
    for (const char* line : {"DEBUG: checking edges 0 and 0\n", "DEBUG: checking edges 2 and 2\n",
                             "DEBUG: the edges intersect\n", "DEBUG: the edges do not intersect\n",
                             "DEBUG: point list size in overlap = 6\n",
                             "DEBUG: The Point List is (5,2) (4,4) (1,2) (2,4) (4,0) (2,0)\n",
                             "DEBUG: convex hull list size in overlap = 6\n",
                             "DEBUG: The Convex Hull List is ", "DEBUG: comparing "}) {
        EXPECT_NE(d.trace.find(line), std::string::npos) << line << "\n" << d.trace;
    }
}

// The whole expected trace is a single line, so the run returns 0 before it checks the vertices.
TEST(TriangleOverlapDebug, FarApartTrianglesWriteOnlyTheFirstLine) {
    const Drawn d = DrawnTriangleOverlap(triangle(point(0, 0), point(1, 0), point(0, 1)),
                                         triangle(point(5, 5), point(6, 5), point(5, 6)), "1");
    EXPECT_EQ(d.area, 0.0);
    EXPECT_EQ(d.trace, "in triangle::overlap_area_debug\n");
}

// Square a spans x −0.5..0; the first b spans −0.25..0.25 with the same y range, so they share
// 0.25·0.5 = 0.125. The second b lies apart and shares 0.
TEST(ObjectOverlapDebug, SameSumAsThePlainOne) {
    const object2d a = Square(-0.5, -0.5, 0.5);
    for (const object2d& b : {Square(-0.25, -0.5, 0.5), Square(0.3, 0.3, 0.2)}) {
        Clicker clicker("1");
        StderrCapture capture;
        const double area = a.overlap_area_debug(b);
        const std::string trace = capture.Take();
        EXPECT_EQ(area, a.overlap_area(b)) << trace;
    }
}

// Only the size, open and closed states are checked; the drawing calls just have to run in an open
// window.
TEST(ExtendedWindow, DrawsInAnOpenWindow) {
    extended_window w(200, 100);
    EXPECT_EQ(w.width(), 200);
    EXPECT_EQ(w.height(), 100);
    w.open();
    ASSERT_TRUE(w.is_open());
    w.init(-1, 1, -1);
    const triangle t(point(0, 0), point(0.5, 0), point(0, 0.5));
    w.draw_triangle(t, "red");
    w.draw_filled_triangle(t, "blue");
    w.draw_rectangle(rectangle(), "black");  // area 0.0: not drawn
    w.draw_filled_rectangle(rectangle(0.5, 0.1, 0, 0.3), "green");
    w.draw_object2d(Square(0, 0, 0.5), "black");
    w.close();
    EXPECT_FALSE(w.is_open());
}

}  // namespace
