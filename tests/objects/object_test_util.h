#ifndef TESTS_OBJECTS_OBJECT_TEST_UTIL_H
#define TESTS_OBJECTS_OBJECT_TEST_UTIL_H

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "object2d.h"
#include "stderr_capture.h"

// The object that text holds; the reader's trace is swallowed.
inline object2d ObjectFrom(const std::string& text) {
    object2d o;
    std::istringstream in(text);
    StderrCapture capture;
    in >> o;
    capture.Take();
    EXPECT_FALSE(in.fail()) << text;
    return o;
}

// The square from (x, y) to (x + side, y + side) as two triangles.
inline object2d Square(double x, double y, double side) {
    std::ostringstream text;
    text.precision(17);
    text << "4 0 " << x << ' ' << y << " 1 " << x + side << ' ' << y << " 2 " << x + side << ' ' << y + side
         << " 3 " << x << ' ' << y + side << " 5 0 0 1 1 1 2 2 2 3 3 3 0 4 0 2 2 0 0 1 2 1 0 2 3";
    return ObjectFrom(text.str());
}

#endif
