#ifndef KIT_POLYGON_H
#define KIT_POLYGON_H

#include "list.h"
#include "point.h"

// A simple polygon given by its corners in order.
class polygon {
public:
    polygon() = default;
    explicit polygon(const list<point>& corners) : corner_list(corners) {}

    const list<point>& vertices() const { return corner_list; }
    int size() const { return corner_list.length(); }
    // Signed shoelace area: positive for corners in counterclockwise order.
    double area() const;

private:
    list<point> corner_list;
};

#endif
