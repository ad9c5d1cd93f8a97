// The drawing window on the test display: its life cycle, where user
// coordinates land, what each drawing paints, exclusive-or drawing, and mouse
// clicks sent through XTest.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>

#include "stderr_capture.h"
#include "window.h"
#include "x_probe.h"

namespace {

// The background colour as 0xRRGGBB. A new or cleared window is expected to show only this colour.
constexpr unsigned white = 0xFFFFFF;

// Packs a colour into 0xRRGGBB, the same layout x_probe::rgb_at returns, so the two compare
// directly. For example, red 255, green 165, blue 0 gives 0xFFA500. A colour name passed here
// converts to a color first.
unsigned rgb(color c) {
    return unsigned(c.red()) << 16 | unsigned(c.green()) << 8 | unsigned(c.blue());
}

// A 400 x 400 window with x and y from -1 to 1: one user unit is 200 pixels.
class OpenWindow : public ::testing::Test {
protected:
    // Setup fails with a message when there is no display. init(-1, 1, -1) spans 2 units of x over
    // 400 pixels, giving a scale of 200 pixels per unit.
    void SetUp() override {
        ASSERT_TRUE(probe.connected()) << "no X display";
        w.open();
        w.init(-1.0, 1.0, -1.0);
    }

    // The colour at a point in user coordinates.
    unsigned at(double x, double y) const {
        // Columns count from xmin. Rows count from the bottom, because pixel rows grow downward.
        // For example, (0, 0) gives column lround(1 * 200) = 200 and row 399 - 200 = 199.
        int col = int(std::lround((x - w.xmin()) * w.scale()));
        int row = w.height() - 1 - int(std::lround((y - w.ymin()) * w.scale()));
        return probe.rgb_at(w.xid(), col, row);
    }
    // Counts every non-white pixel over the whole window; 0 means the window looks blank.
    int non_background() const { return probe.count_other_than(w.xid(), w.width(), w.height(), white); }

    x_probe probe;
    window w{400.0, 400.0};
};

// A window that was never opened has xid 0. It takes drawing, clear and read_mouse without
// touching a display, read_mouse gives 0, and the size from the constructor stays readable.
TEST(Window, ClosedWindowIgnoresDrawingAndMouse) {
    window w(100, 80);
    EXPECT_FALSE(w.is_open());
    EXPECT_EQ(w.xid(), 0u);
    w.draw_filled_rectangle(0, 0, 50, 50, "red");
    w.clear();
    EXPECT_EQ(w.read_mouse(), 0);
    EXPECT_EQ(w.width(), 100);
    EXPECT_EQ(w.height(), 80);
}

TEST(Window, OpensCentredWithTitleAndCloses) {
    x_probe probe;
    ASSERT_TRUE(probe.connected());
    window w(300, 200);
    w.assign_str("overlap");
    w.open();
    ASSERT_TRUE(w.is_open());
    unsigned long id = w.xid();
    ASSERT_NE(id, 0u);
    int left = -1, top = -1;
    probe.origin(id, left, top);
    // Centred with integer division: left = (screen width - 300) / 2.
    EXPECT_EQ(left, (probe.screen_width() - 300) / 2);
    EXPECT_EQ(top, (probe.screen_height() - 200) / 2);
    EXPECT_EQ(probe.title(id), "overlap");
    EXPECT_EQ(probe.count_other_than(id, 300, 200, white), 0) << "a new window is blank";
    w.assign_str("renamed");
    EXPECT_EQ(w.access_str(), "renamed");
    // Renaming an open window changes the X title as well as the stored string.
    EXPECT_EQ(probe.title(id), "renamed");

    w.close();
    EXPECT_FALSE(w.is_open());
    EXPECT_EQ(w.xid(), 0u);
    // After close the X window is gone, which exists detects through a failing attribute query.
    EXPECT_FALSE(probe.exists(id));

    // Opening again creates a new X window, so the new xid is the one checked.
    w.open();  // a closed window opens again
    EXPECT_TRUE(probe.exists(w.xid()));
}

// The death test runs this body in a child process, so unsetting DISPLAY there leaves the other
// tests alone. open must exit with status 1 and write the message to stderr.
TEST(WindowDeathTest, OpenWithoutDisplayEndsTheProcess) {
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            window w(10, 10);
            w.open();
        },
        ::testing::ExitedWithCode(1), "window: cannot open the X display");
}

TEST(Window, UserCoordinatesMapToPixels) {
    struct Case {
        int width, height;
        double x0, x1, y0;
        double x, y;   // a point
        int col, row;  // its pixel
        double ymax;
    };
    // ymax follows from the height: ymin + height / scale, where scale = width / (x1 - x0). In the
    // fourth case the scale is 400 / 4 = 100 and ymax = 200 / 100 = 2, so (1, 1.5) lands at column
    // 100, row 199 - 150 = 49. In the fifth case ymax = -3 + 400 / 100 = 1, so (11, -2) lands at
    // row 399 - 100 = 299.
    const Case cases[] = {
        {400, 400, -1.0, 1.0, -1.0, 0.0, 0.0, 200, 199, 1.0},
        {400, 400, -1.0, 1.0, -1.0, 0.5, 0.5, 300, 99, 1.0},
        {400, 400, -1.0, 1.0, -1.0, -1.0, -1.0, 0, 399, 1.0},     // bottom-left corner
        {400, 200, 0.0, 4.0, 0.0, 1.0, 1.5, 100, 49, 2.0},        // y keeps x's scale
        {200, 400, 10.0, 12.0, -3.0, 11.0, -2.0, 100, 299, 1.0},  // tall window
    };
    x_probe probe;
    ASSERT_TRUE(probe.connected());
    for (const Case& c : cases) {
        SCOPED_TRACE("point (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
        window w(c.width, c.height);
        w.open();
        w.init(c.x0, c.x1, c.y0);
        EXPECT_DOUBLE_EQ(w.xmin(), c.x0);
        EXPECT_DOUBLE_EQ(w.xmax(), c.x1);
        EXPECT_DOUBLE_EQ(w.ymin(), c.y0);
        EXPECT_DOUBLE_EQ(w.ymax(), c.ymax);
        w.draw_point(c.x, c.y, "blue");
        EXPECT_EQ(probe.rgb_at(w.xid(), c.col, c.row), 0x0000FFu);
        // the marker is small: 5 pixels away in each direction is background
        int far_col = c.col >= 5 ? c.col - 5 : c.col + 5;
        int far_row = c.row >= 5 ? c.row - 5 : c.row + 5;
        EXPECT_EQ(probe.rgb_at(w.xid(), far_col, c.row), white);
        EXPECT_EQ(probe.rgb_at(w.xid(), c.col, far_row), white);
    }
}

// An x range that is empty or reversed is ignored as a whole: xmin, xmax, ymin and the scale of
// 200 from the first init all remain, and the new y0 of 5.0 is not applied. The window is never
// opened here.
TEST(Window, EmptyOrReversedRangeKeepsCoordinates) {
    window w(400, 400);
    w.init(-1.0, 1.0, -1.0);
    for (double x1 : {-1.0, -2.0}) {
        w.init(-1.0, x1, 5.0);
        EXPECT_DOUBLE_EQ(w.xmin(), -1.0);
        EXPECT_DOUBLE_EQ(w.xmax(), 1.0);
        EXPECT_DOUBLE_EQ(w.ymin(), -1.0);
        EXPECT_DOUBLE_EQ(w.scale(), 200.0);
    }
}

TEST(Color, NamesGiveTheirComponents) {
    const struct {
        const char* name;
        unsigned rgb;
    } cases[] = {{"black", 0x000000}, {"white", 0xFFFFFF},  {"red", 0xFF0000},
                 {"green", 0x00FF00}, {"blue", 0x0000FF},   {"yellow", 0xFFFF00},
                 {"cyan", 0x00FFFF},  {"orange", 0xFFA500}, {"grey", 0xBEBEBE}};
    for (const auto& c : cases) {
        color col(c.name);
        EXPECT_STREQ(col.name(), c.name);
        EXPECT_EQ(rgb(col), c.rgb) << c.name;
    }
    // A default-constructed colour equals black.
    EXPECT_EQ(color(), color("black"));
    EXPECT_NE(color("red"), color("green"));
}

// An unknown name falls back to black and writes exactly one line to stderr, which the capture
// collects.
TEST(Color, UnknownNameIsBlackAndReported) {
    StderrCapture capture;
    color c("no such colour");
    std::string err = capture.Take();
    EXPECT_EQ(c, color("black"));
    EXPECT_EQ(err, "color: unknown colour name 'no such colour', using black\n");
}

TEST_F(OpenWindow, FilledRectanglesShowTheirColour) {
    // rgb(name) converts each name to a color, so the expected value comes from the same name
    // lookup as the drawing.
    for (const char* name : {"black", "red", "green", "blue", "yellow", "violet", "brown"}) {
        w.draw_filled_rectangle(-0.5, -0.5, 0.5, 0.5, name);
        EXPECT_EQ(at(0.0, 0.0), rgb(name)) << name;
        // (0.5, 0.5) maps to column 300, row 99, the rectangle's own corner, so the edges must be
        // painted. (0.6, 0) lies 20 pixels outside.
        EXPECT_EQ(at(0.5, 0.5), rgb(name)) << name << ": the far corner belongs to the rectangle";
        EXPECT_EQ(at(0.6, 0.0), white) << name;
    }
}

// Each drawing with a point it paints and a nearby point it leaves alone.
struct Shape {
    const char* what;
    std::function<void(window&, color)> draw;
    double on_x, on_y;
    double off_x, off_y;
};

// Each "on" point lies on painted pixels. Each "off" point must stay white: the off points of both
// outlines lie inside the shape, which checks that only the border is drawn.
const Shape shapes[] = {
    {"filled rectangle, corners reversed",
     [](window& w, color c) { w.draw_filled_rectangle(0.4, 0.4, -0.2, -0.2, c); }, 0.1, 0.1, 0.5, 0.1},
    {"rectangle outline", [](window& w, color c) { w.draw_rectangle(-0.2, -0.2, 0.4, 0.4, c); }, 0.4, 0.1,
     0.1, 0.1},
    {"filled triangle", [](window& w, color c) { w.draw_filled_triangle(0.0, 0.0, 0.8, 0.0, 0.0, 0.8, c); },
     0.2, 0.2, 0.6, 0.6},
    {"triangle outline", [](window& w, color c) { w.draw_triangle(0.0, 0.0, 0.8, 0.0, 0.0, 0.8, c); }, 0.4,
     0.0, 0.2, 0.2},
    {"segment", [](window& w, color c) { w.draw_segment(-0.5, -0.5, 0.5, 0.5, c); }, 0.25, 0.25, 0.25, -0.25},
    {"polygon outline",
     [](window& w, color c) {
         // The x and y lists are separate. The vertices are (-0.5,-0.5), (0.5,-0.5), (0.5,0.5) and
         // (-0.5,0.5), a square whose right edge passes through the on point (0.5, 0).
         w.draw_polygon({-0.5, 0.5, 0.5, -0.5}, {-0.5, -0.5, 0.5, 0.5}, c);
     },
     0.5, 0.0, 0.0, 0.0},
    {"point", [](window& w, color c) { w.draw_point(0.3, -0.3, c); }, 0.3, -0.3, 0.35, -0.3},
};

// Clearing before each shape keeps earlier shapes from showing at the points checked.
TEST_F(OpenWindow, ShapesPaintWhereTheyLie) {
    for (const Shape& s : shapes) {
        w.clear();
        s.draw(w, "red");
        EXPECT_EQ(at(s.on_x, s.on_y), 0xFF0000u) << s.what;
        EXPECT_EQ(at(s.off_x, s.off_y), white) << s.what;
    }
}

TEST_F(OpenWindow, ExclusiveOrDrawingTwiceRestoresThePicture) {
    // set_mode returns the mode it replaces, which starts as normal_mode.
    EXPECT_EQ(w.set_mode(xor_mode), normal_mode);
    EXPECT_EQ(w.get_mode(), xor_mode);
    for (const Shape& s : shapes) {
        s.draw(w, "green");
        EXPECT_EQ(at(s.on_x, s.on_y), 0x00FF00u) << s.what << ": on the background xor shows the colour";
        s.draw(w, "green");
        // Drawing the same shape a second time in xor mode must undo the first. There is no clear
        // between shapes, so each shape starts from the picture this restored.
        EXPECT_EQ(non_background(), 0) << s.what;
    }
    // over another colour, too
    w.set_mode(normal_mode);
    w.draw_filled_rectangle(-1.0, -1.0, 1.0, 1.0, "red");
    w.set_mode(xor_mode);
    w.draw_filled_triangle(-0.5, -0.5, 0.5, -0.5, 0.0, 0.5, "blue");
    EXPECT_NE(at(0.0, 0.0), 0xFF0000u);
    w.draw_filled_triangle(-0.5, -0.5, 0.5, -0.5, 0.0, 0.5, "blue");
    // The first blue triangle changed the centre. After the second one, every pixel must be red
    // again.
    EXPECT_EQ(probe.count_other_than(w.xid(), w.width(), w.height(), 0xFF0000), 0);
}

// clear must paint the background even while xor mode is set.
TEST_F(OpenWindow, ClearPaintsTheBackgroundInEitherMode) {
    for (drawing_mode mode : {normal_mode, xor_mode}) {
        w.set_mode(normal_mode);
        w.draw_filled_rectangle(-0.5, -0.5, 0.5, 0.5, "blue");
        ASSERT_NE(non_background(), 0);
        w.set_mode(mode);
        w.clear();
        EXPECT_EQ(non_background(), 0) << "mode " << mode;
    }
}

TEST_F(OpenWindow, UncoveredPartsAreRepainted) {
    // With backing store off, the server does not keep the covered contents, so the window has to
    // repaint them itself after it is exposed.
    probe.drop_backing_store(w.xid());
    w.draw_filled_rectangle(-1.0, -1.0, 1.0, 1.0, "red");
    int left, top;
    probe.origin(w.xid(), left, top);
    // Covers the window from pixel (50, 50) to (150, 150), then removes the cover.
    probe.cover_and_uncover(left + 50, top + 50, 100, 100);
    w.draw_point(0.9, 0.9, "blue");  // any later call repaints
    // Pixel (100, 100) lay under the cover, so red there shows the window repainted it. The blue
    // point at (0.9, 0.9) lands at column 380, row 19, away from the checked pixel.
    EXPECT_EQ(probe.rgb_at(w.xid(), 100, 100), 0xFF0000u);
}

// XTest buttons 1, 2 and 3 must map to the left, middle and right button constants.
TEST_F(OpenWindow, ReadMouseReportsTheButton) {
    const struct {
        unsigned x_button;
        int expected;
    } cases[] = {{1, window::left_button}, {2, window::middle_button}, {3, window::right_button}};
    for (const auto& c : cases) {
        probe.click(w.xid(), 200, 200, c.x_button);
        EXPECT_EQ(w.read_mouse(), c.expected) << "button " << c.x_button;
    }
}

TEST_F(OpenWindow, ReadMouseWaitsForAClickInTheWindow) {
    // read_mouse blocks, so it runs on another thread. A 300 ms timeout shows it has not returned
    // without a click.
    auto pressed = std::async(std::launch::async, [this] { return w.read_mouse(); });
    EXPECT_EQ(pressed.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // Screen (0, 0) lies outside the centred window as long as the window is smaller than the
    // screen.
    probe.click_at_screen(0, 0, 3);  // outside the centred window: not reported
    EXPECT_EQ(pressed.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // Column 10, row 390 lies inside the 400 x 400 window, near its bottom-left corner.
    probe.click(w.xid(), 10, 390, 1);
    ASSERT_EQ(pressed.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(pressed.get(), window::left_button);
}

}  // namespace
