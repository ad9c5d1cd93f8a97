#ifndef OBJECTS_2DCH_H
#define OBJECTS_2DCH_H

#include "list.h"
#include "point.h"

// The corners of the convex hull of L, counterclockwise from the point of
// smallest x (of several, the one of largest y), each corner once. L is only
// read. L must hold at most 40 points; a 41st is a fatal assertion.
list<point> CONVEX_HULL_ROBUST(list<point>& L);

#endif
