#ifndef OBJECTS_OBJECT_DEF_H
#define OBJECTS_OBJECT_DEF_H

// The packing problem's objects and their geometry.
#include "geometry.h"
#include "rectangle.h"
#include "triangle.h"
#include "object2d.h"
#include "extended_window.h"

#endif
