#include "polygon.h"

double polygon::area() const {
    if (corner_list.empty()) return 0.0;
    double s = 0.0;
    const point* prev = &*corner_list.begin();
    for (const point& p : corner_list) {
        s += prev->xcoord() * p.ycoord() - prev->ycoord() * p.xcoord();
        prev = &p;
    }
    // Close the ring: last corner back to the first.
    const point& first = *corner_list.begin();
    s += prev->xcoord() * first.ycoord() - prev->ycoord() * first.xcoord();
    return s * 0.5;
}
