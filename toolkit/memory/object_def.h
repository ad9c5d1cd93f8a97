#ifndef OBJECTS_OBJECT_DEF_H
#define OBJECTS_OBJECT_DEF_H

// The packing problem's objects, their geometry and the solution objects.
#include "geometry.h"
#include "rectangle.h"
#include "triangle.h"
#include "object2d.h"
#include "extended_window.h"
#include "displacement.h"
#include "solution_vector.h"
#include "solution_objects.h"
#include "solution_tree.h"
#include "assigned_objects.h"
#include "partial_solution.h"

#endif
