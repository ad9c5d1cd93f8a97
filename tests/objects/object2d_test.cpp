/*
 * Checks how object2d reads and writes its text form and how it copies. Input gives a count and
 * indexed items for points, then edges, then triangles; the reader rebuilds the outline as a
 * counterclockwise chain, puts its points first in chain order with the remaining points after
 * them, and reports its steps on the standard error stream, which ReadInto captures. Tests compare
 * that trace, the written text, outline edges and area, and check that malformed input leaves an
 * empty but usable object and that broken outlines stop the process in an assertion.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "geometry_test_util.h"
#include "object_def.h"
#include "stderr_capture.h"

namespace {

struct Read {
    bool ok;
    std::string trace;  // what the reader wrote to the standard error stream
};

Read ReadInto(object2d& o, const std::string& text) {
    std::istringstream in(text);
    // The capture starts before reading so every DEBUG line the reader prints is collected; ok
    // comes from the stream's fail state, so rejected input must set failbit to show here.
    StderrCapture capture;
    in >> o;
    return {!in.fail(), capture.Take()};
}

std::string Written(const object2d& o) {
    std::ostringstream out;
    out << o;
    return out.str();
}

// Reads text and writes the object again.
std::string Reformatted(const std::string& text) {
    // Reading and writing again yields one canonical text, so inputs laid out differently can be
    // compared by their written forms.
    object2d o;
    EXPECT_TRUE(ReadInto(o, text).ok) << text;
    return Written(o);
}

// Points (0, 0), (0, 1) and (1, 0) in this order run clockwise around the single triangle.
const char kClockwiseTriangle[] = "3\n0 0 0\n1 0 1\n2 1 0\n3\n0 0 1\n1 1 2\n2 2 0\n1\n0 0 1 2\n";

// The unit square's points in counterclockwise order, with the diagonal 0-2 listed as edge 0, the
// outline edges in mixed order and direction, and triangles 0 1 2 and 0 2 3.
const char kScrambledSquare[] =
    "4\n0 0 0\n1 1 0\n2 1 1\n3 0 1\n"
    "5\n0 0 2\n1 2 3\n2 1 0\n3 3 0\n4 2 1\n"
    "2\n0 0 1 2\n1 0 2 3\n";

// A square fanned around its centre, which is listed first.
const char kFannedSquare[] =
    "5\n0 0.5 0.5\n1 0 0\n2 1 0\n3 1 1\n4 0 1\n"
    "8\n0 1 2\n1 2 3\n2 3 4\n3 4 1\n4 0 1\n5 0 2\n6 0 3\n7 0 4\n"
    "4\n0 0 1 2\n1 0 2 3\n2 0 3 4\n3 0 4 1\n";

// A triangle and a fourth point joined to it by an edge of no triangle.
const char kTriangleWithLooseEdge[] =
    "4\n0 0 0\n1 2 0\n2 0 2\n3 5 5\n4\n0 3 0\n1 0 1\n2 1 2\n3 2 0\n1\n0 0 1 2\n";

TEST(Object2dRead, ClockwiseTriangleIsReversedAndRenumbered) {
    object2d o;
    const Read r = ReadInto(o, kClockwiseTriangle);
    ASSERT_TRUE(r.ok);
    EXPECT_NE(r.trace.find("DEBUG: reading in 3 points\n"), std::string::npos) << r.trace;
    EXPECT_NE(r.trace.find("DEBUG: reading in point number 2\n"), std::string::npos);
    EXPECT_NE(r.trace.find("DEBUG: reading in 3 edges\nDEBUG: reading in 1 triangles\n"), std::string::npos);
    EXPECT_NE(r.trace.find("DEBUG: reversing ordering of bounding edges\n"
                           "DEBUG: 2 / 3 points renumbered\n"),
              std::string::npos)
        << r.trace;
    // Reversing swaps old points 1 and 2, so new point 1 is (1, 0) and new point 2 is (0, 1), two
    // of three renumbered; the triangle keeps its corner order under the new numbers, 0 1 2
    // becoming 0 2 1.
    EXPECT_EQ(Written(o),
              "# number of points\n3\n# list of points\n0 0 0\n1 1 0\n2 0 1\n"
              "# number of edges\n3\n0 0 1\n1 1 2\n2 2 0\n"
              "# number of triangles\n1# list of triangles\n0 0 2 1\n");
    EXPECT_EQ(o.num_bounding_edges(), 3);
    EXPECT_DOUBLE_EQ(o.get_triangle(0).area(), 0.5);
    EXPECT_TRUE(PointNear(o.centroid(), point(1.0 / 3, 1.0 / 3), 1e-12));
    EXPECT_TRUE(PointNear(o.find_centroid(), o.centroid(), 0.0));
    EXPECT_EQ(o.bounding_box().lower_left(), point(0, 0));
    EXPECT_EQ(o.bounding_box().upper_right(), point(1, 1));
}

TEST(Object2dRead, ScrambledSquareIsChained) {
    object2d o;
    const Read r = ReadInto(o, kScrambledSquare);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.trace.find("reversing"), std::string::npos) << r.trace;
    // No reversal is needed, yet every point moves: the chain here runs through old points 2, 3,
    // 0, 1, so (1, 1) becomes point 0 and triangles 0 1 2 and 0 2 3 become 2 3 0 and 2 0 1.
    EXPECT_NE(r.trace.find("DEBUG: 4 / 4 points renumbered\n"), std::string::npos) << r.trace;
    EXPECT_EQ(Written(o),
              "# number of points\n4\n# list of points\n0 1 1\n1 0 1\n2 0 0\n3 1 0\n"
              "# number of edges\n5\n0 0 1\n1 1 2\n2 2 3\n3 3 0\n4 0 2\n"
              "# number of triangles\n2# list of triangles\n0 2 3 0\n1 2 0 1\n");
    // The four outline edges are written first, and the diagonal follows as edge 4.
    EXPECT_EQ(o.num_bounding_edges(), 4);
}

TEST(Object2dRead, OutlineComesFirstCounterClockwise) {
    struct Case {
        const char* what;
        const char* text;
        int outline;
        double area;
        point centroid;
    };
    // Each row gives outline length, area and centroid. The loose edge adds no outline edge, and
    // its point (5, 5) does not pull the centroid off the triangle's (2/3, 2/3).
    const Case cases[] = {
        {"clockwise triangle", kClockwiseTriangle, 3, 0.5, point(1.0 / 3, 1.0 / 3)},
        {"square with its diagonal", kScrambledSquare, 4, 1.0, point(0.5, 0.5)},
        {"fanned square", kFannedSquare, 4, 1.0, point(0.5, 0.5)},
        {"loose edge", kTriangleWithLooseEdge, 3, 2.0, point(2.0 / 3, 2.0 / 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        object2d o;
        ASSERT_TRUE(ReadInto(o, c.text).ok);
        ASSERT_EQ(o.num_bounding_edges(), c.outline);
        double twice_area = 0.0;
        for (int k = 0; k < c.outline; ++k) {
            const segment e = o.edge(k);
            // Edge k runs from point k to point k + 1, the last one back to point 0.
            EXPECT_EQ(e.start(), o.get_point(k)) << k;
            EXPECT_EQ(e.end(), o.get_point((k + 1) % c.outline)) << k;
            // Shoelace term over the outline; a positive total confirms the chain runs
            // counterclockwise.
            twice_area += e.xcoord1() * e.ycoord2() - e.xcoord2() * e.ycoord1();
        }
        EXPECT_DOUBLE_EQ(twice_area / 2, c.area);
        double sum = 0.0;
        for (int i = 0; i < o.num_triangles(); ++i) sum += o.get_triangle(i).area();
        // The triangles must cover the same area the outline encloses.
        EXPECT_DOUBLE_EQ(sum, c.area);
        EXPECT_TRUE(PointNear(o.centroid(), c.centroid, 1e-12));
    }
}

TEST(Object2dRead, PointsOffTheOutlineComeLastInTheirOrder) {
    object2d fan;
    ASSERT_TRUE(ReadInto(fan, kFannedSquare).ok);
    // The fan's centre, listed first in the input, ends up after the four outline points.
    EXPECT_EQ(fan.get_point(4), point(0.5, 0.5));
    object2d loose;
    ASSERT_TRUE(ReadInto(loose, kTriangleWithLooseEdge).ok);
    EXPECT_EQ(loose.get_point(3), point(5, 5));
    // The loose edge now follows the outline and names the renumbered points.
    const std::string text = Written(loose);
    // The loose edge is written after the three outline edges as index 3 with the new numbers of
    // its ends, 3 and 0.
    EXPECT_NE(text.find("\n3 3 0\n# number of triangles"), std::string::npos) << text;
}

TEST(Object2dRead, WrittenObjectReadsBackUnchanged) {
    for (const char* text : {kClockwiseTriangle, kScrambledSquare, kFannedSquare, kTriangleWithLooseEdge}) {
        SCOPED_TRACE(text);
        object2d first;
        ASSERT_TRUE(ReadInto(first, text).ok);
        const std::string written = Written(first);
        object2d second;
        const Read r = ReadInto(second, written);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.trace.find("reversing"), std::string::npos) << r.trace;
        // Written text is already in outline order, so reading it back must renumber no point,
        // reverse nothing and write the same text.
        const std::string unchanged =
            "DEBUG: 0 / " + std::to_string(first.num_points()) + " points renumbered\n";
        EXPECT_NE(r.trace.find(unchanged), std::string::npos) << r.trace;
        EXPECT_EQ(Written(second), written);
    }
}

TEST(Object2dRead, LayoutVariantsReadAlike) {
    struct Case {
        const char* what;
        const char* text;
    };
    // Each is the clockwise triangle with its points (0, 0), (0, 1), (1, 0).
    const Case cases[] = {
        {"items out of order", "3\n2 1 0\n0 0 0\n1 0 1\n3\n2 2 0\n0 0 1\n1 1 2\n1\n0 0 1 2\n"},
        {"comment lines",
         "# head\n#\n3\n# points\n0 0 0\n  # indented\n1 0 1\n2 1 0\n3\n0 0 1\n"
         "1 1 2\n2 2 0\n# triangles\n1\n0 0 1 2\n# trailing"},
        {"comments after numbers",
         "3# n\n0# i\n0 0# p\n1 0 1\n2 1 0\n3#\n0 0#\n1#\n1 1 2\n2 2 0\n"
         "1# list of triangles\n0 0# c\n1# c\n2\n"},
        {"commas", "3 0 0,0 1 0 ,1 2 1, 0 3 0 0 1 1 1 2 2 2 0 1 0 0 1 2"},
        {"parentheses", "3 0 (0,0) 1 ( 0 , 1 ) 2 (1 0 ) 3 0 0 1 1 1 2 2 2 0 1 0 0 1 2"},
        {"tabs and line ends", "3\t0\t0\r\n0\n1\v0\f1\n2 1 0 3 0 0 1 1 1 2 2 2 0 1 0 0 1 2"},
    };
    const std::string expected = Reformatted(kClockwiseTriangle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Reformatted(c.text), expected);
    }
}

TEST(Object2dRead, UnnamedPointSlotStaysAtTheOrigin) {
    object2d o;
    // Index 0 is named twice, index 3 never; the later item wins.
    ASSERT_TRUE(ReadInto(o, "4\n0 7 7\n1 0 1\n2 1 0\n0 0 0\n3\n0 0 1\n1 1 2\n2 2 0\n1\n0 0 1 2\n").ok);
    EXPECT_EQ(o.num_points(), 4);
    EXPECT_EQ(o.get_point(3), point(0, 0));
    EXPECT_EQ(o.get_point(0), point(0, 0));
}

// Every piece of input that would make the reader store or look up outside an
// array, or that ends early or holds a non-number, leaves an empty object.
TEST(Object2dRead, BadInputLeavesAnEmptyObject) {
    struct Case {
        const char* what;
        const char* text;
    };
    // The object is first filled with the fanned square, so each case also shows that a failed
    // read discards what was there. Edges without points name point 0 when no point exists, and a
    // count past int fails the number read itself.
    const Case cases[] = {
        {"nothing", ""},
        {"only comments", "# nothing\n# and no newline"},
        {"negative point count", "-1\n0\n0\n"},
        {"oversized point count", "2000000000\n0 0 0\n"},
        {"point index too large", "3\n0 0 0\n1 0 1\n3 1 0\n3\n0 0 1\n1 1 2\n2 2 0\n1\n0 0 1 2\n"},
        {"negative point index", "3\n0 0 0\n-1 0 1\n2 1 0\n3\n0 0 1\n1 1 2\n2 2 0\n1\n0 0 1 2\n"},
        {"edge index too large", "3\n0 0 0\n1 0 1\n2 1 0\n3\n0 0 1\n3 1 2\n2 2 0\n1\n0 0 1 2\n"},
        {"edge end out of range", "3\n0 0 0\n1 0 1\n2 1 0\n3\n0 0 1\n1 1 3\n2 2 0\n1\n0 0 1 2\n"},
        {"negative edge count", "3\n0 0 0\n1 0 1\n2 1 0\n-3\n"},
        {"triangle index too large", "3\n0 0 0\n1 0 1\n2 1 0\n3\n0 0 1\n1 1 2\n2 2 0\n1\n1 0 1 2\n"},
        {"corner out of range", "3\n0 0 0\n1 0 1\n2 1 0\n3\n0 0 1\n1 1 2\n2 2 0\n1\n0 0 1 9\n"},
        {"edges without points", "0\n1\n0 0 0\n0\n"},
        {"ends inside the points", "3\n0 0 0\n1 0"},
        {"ends inside the edges", "3\n0 0 0\n1 0 1\n2 1 0\n3\n0 0 1\n1 1"},
        {"ends inside the triangles", "3\n0 0 0\n1 0 1\n2 1 0\n3\n0 0 1\n1 1 2\n2 2 0\n1\n0 0 1"},
        {"not a number", "3\n0 zero 0\n"},
        {"comment between a point's numbers",
         "3\n0 0 # x\n0\n1 0 1\n2 1 0\n3\n0 0 1\n1 1 2\n"
         "2 2 0\n1\n0 0 1 2\n"},
        {"count beyond int", "99999999999\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        object2d o;
        ASSERT_TRUE(ReadInto(o, kFannedSquare).ok);
        const Read r = ReadInto(o, c.text);
        EXPECT_FALSE(r.ok);
        // Every rejection prints this marker, and the object must then hold no points, triangles
        // or outline, with centroid at the origin and a box of area 0.
        EXPECT_NE(r.trace.find("DEBUG: malformed object input"), std::string::npos) << r.trace;
        EXPECT_EQ(o.num_points(), 0);
        EXPECT_EQ(o.num_triangles(), 0);
        EXPECT_EQ(o.num_bounding_edges(), 0);
        EXPECT_EQ(o.centroid(), point(0, 0));
        EXPECT_EQ(o.bounding_box().area(), 0.0);
        // The emptied object is whole: it copies, writes and reads again.
        const object2d copy(o);
        EXPECT_EQ(Written(copy),
                  "# number of points\n0\n# list of points\n# number of edges\n0\n"
                  "# number of triangles\n0# list of triangles\n");
        // Valid input read into the emptied object works again.
        EXPECT_TRUE(ReadInto(o, kClockwiseTriangle).ok);
        EXPECT_EQ(o.num_points(), 3);
    }
}

TEST(Object2dRead, ObjectWithoutOutlineKeepsItsNumbering) {
    object2d o;
    // Two points and one edge but no triangles: no outline is found, so the points keep their
    // numbers, the box still spans them from (1, 2) to (3, 4), and the centroid stays at the
    // origin.
    const Read r = ReadInto(o, "2\n0 3 4\n1 1 2\n1\n0 0 1\n0\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(o.num_bounding_edges(), 0);
    EXPECT_EQ(o.get_point(0), point(3, 4));
    EXPECT_EQ(o.bounding_box().lower_left(), point(1, 2));
    EXPECT_EQ(o.bounding_box().upper_right(), point(3, 4));
    EXPECT_EQ(o.centroid(), point(0, 0));
}

TEST(Object2dRead, DegenerateTrianglesGiveTheirPlainMeanAsCentroid) {
    object2d o;
    // A flat triangle: its one side along the x axis and its corner on it.
    ASSERT_TRUE(ReadInto(o, "3\n0 0 0\n1 3 0\n2 6 0\n3\n0 0 1\n1 1 2\n2 2 0\n1\n0 0 1 2\n").ok);
    // With area 0 the expected centroid is the plain mean of the corners: x = (0 + 3 + 6) / 3 = 3,
    // y = 0.
    EXPECT_EQ(o.get_triangle(0).area(), 0.0);
    EXPECT_TRUE(PointNear(o.centroid(), point(3, 0), 1e-12));
}

TEST(Object2dOutlineDeathTest, BrokenOutlinesEndTheProcess) {
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    };
    // Each input ends in a failed assertion; the expected message is a regular expression, so its
    // brackets are escaped, and it must name object2d_outline.cpp. Two triangles sharing only
    // corner 0 give six outline edges on five points.
    const Case cases[] = {
        {"two triangles touching at a corner",
         "5\n0 0 0\n1 1 0\n2 0 1\n3 -1 0\n4 0 -1\n6\n0 0 1\n1 1 2\n2 2 0\n3 0 3\n4 3 4\n5 4 0\n"
         "2\n0 0 1 2\n1 0 3 4\n",
         "nb_bounding_points == nb_bounding_edges"},
        {"two separate triangles",
         "6\n0 0 0\n1 1 0\n2 0 1\n3 5 5\n4 6 5\n5 5 6\n6\n0 0 1\n1 1 2\n2 2 0\n3 3 4\n4 4 5\n5 5 3\n"
         "2\n0 0 1 2\n1 3 4 5\n",
         "theEdge\\[0\\]\\[0\\] == theEdge\\[1\\]\\[nb_bounding_edges-1\\]"},
        {"a chain that closes with a link missing",
         "5\n0 0.5 0.5\n1 0 0\n2 1 0\n3 1 1\n4 0 1\n8\n0 1 2\n1 2 3\n2 3 4\n3 4 1\n4 0 1\n"
         "5 0 2\n6 0 3\n7 0 4\n4\n0 0 1 2\n1 4 2 3\n2 0 3 2\n3 0 4 1\n",
         "theEdge\\[0\\]\\[k\\] == theEdge\\[1\\]\\[k-1\\]"},
        // Outline edges 0-1 and 1-2 of one triangle and three copies of a side
        // of another: five edges on five points. The chain from 0 runs on over
        // edges of no triangle (2-3, 3-0 and the loop 0-0) and closes at 0
        // having passed 0 twice and left 4 and 5 out.
        {"a chain that passes one point twice",
         "7\n0 0 0\n1 1 0\n2 0 1\n3 2 2\n4 5 5\n5 6 5\n6 5 6\n"
         "8\n0 0 1\n1 1 2\n2 2 3\n3 3 0\n4 0 0\n5 4 5\n6 4 5\n7 4 5\n"
         "2\n0 0 1 2\n1 4 5 6\n",
         "b == nb_points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // EXPECT_DEATH runs the read in a child process, so the abort does not end the test run.
        EXPECT_DEATH(
            {
                object2d o;
                std::istringstream in(c.text);
                in >> o;
            },
            std::string("Assertion failed: ") + c.message + ", file .*object2d_outline.cpp, line");
    }
}

TEST(Object2dCopy, CopiesAreDeepAndSelfAssignmentKeepsTheObject) {
    object2d square;
    ASSERT_TRUE(ReadInto(square, kFannedSquare).ok);
    const std::string text = Written(square);
    object2d copy(square);
    object2d same_size;
    ASSERT_TRUE(ReadInto(same_size, kFannedSquare).ok);
    same_size.do_translate(vector(3, 3));
    same_size = square;  // equal counts: overwritten in place
    object2d other_size;
    ASSERT_TRUE(ReadInto(other_size, kClockwiseTriangle).ok);
    other_size = square;
    object2d& alias = square;
    square = alias;
    square.do_translate(vector(10, 0));
    // Translating square after the copies leaves each copy with the original text, centroid, box
    // and outline, so no copy shares storage with it.
    for (const object2d* o : {&copy, &same_size, &other_size}) {
        EXPECT_EQ(Written(*o), text);
        EXPECT_EQ(o->centroid(), point(0.5, 0.5));
        EXPECT_EQ(o->bounding_box().upper_right(), point(1, 1));
        EXPECT_EQ(o->num_bounding_edges(), 4);
    }
    // Self-assignment through the alias kept the data: point 4, the fan centre (0.5, 0.5), moved
    // by (10, 0) to (10.5, 0.5).
    EXPECT_EQ(square.get_point(4), point(10.5, 0.5));
}

TEST(Object2dMisc, DumpAndDefaults) {
    object2d o;
    std::ostringstream out;
    o.dump(out);
    // dump writes one fixed line, and an empty object's bounding circle is the default circle of
    // radius 1 at the origin.
    EXPECT_EQ(out.str(), "object2d::dump is not yet implemented\n");
    EXPECT_EQ(o.find_bounding_circle().center(), point(0, 0));
    EXPECT_EQ(o.find_bounding_circle().radius(), 1.0);
    // delete_structures leaves the object with no points.
    o.delete_structures();
    EXPECT_EQ(o.num_points(), 0);
}

TEST(SkipComments, StopsBeforeTheNextItem) {
    struct Case {
        const char* text;
        int next;  // the character left to read, EOF at the end of input
    };
    // Skipping passes over every whitespace kind and whole '#' lines, stopping before the next
    // other character; a character such as 'x' stays unread, and reaching the end leaves peek at
    // EOF.
    const Case cases[] = {
        {"  \t\n\r\v\f7", '7'},
        {"# a comment\n  # another\n8", '8'},
        {"#\n#\n-", '-'},
        {"   # runs to the end of input", EOF},
        {"", EOF},
        {"x # not skipped", 'x'},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        skip_comments(in);
        EXPECT_EQ(in.peek(), c.next) << c.text;
    }
}

}  // namespace
