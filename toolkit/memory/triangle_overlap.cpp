// The area that two triangles have in common.
#include <iostream>

#include "2dch.h"
#include "fatal_assert.h"
#include "geometry.h"
#include "list.h"
#include "polygon.h"
#include "triangle.h"

namespace {

// Appends p to L unless L holds it already; true when appended.
bool add_if_new(list<point>& L, const point& p) {
  if (is_in_list(L, p)) return false;
  L.append(p);
  return true;
}

// The corners of the common region of A and t: corners of either triangle
// that lie in the other, then the crossings of edges that do not lie wholly
// inside the other triangle.
list<point> common_corners(const triangle& A, const triangle& t) {
  list<point> L;
  bool A_in[3], t_in[3];
  for (int i = 0; i < 3; ++i) {
    A_in[i] = t.inside(A.vertex(i));
    if (A_in[i]) add_if_new(L, A.vertex(i));
    t_in[i] = A.inside(t.vertex(i));
    if (t_in[i]) add_if_new(L, t.vertex(i));
  }
  for (int i = 0; i < 3; ++i) {
    if (A_in[(i + 1) % 3] && A_in[(i + 2) % 3]) continue;
    for (int j = 0; j < 3; ++j) {
      if (t_in[(j + 1) % 3] && t_in[(j + 2) % 3]) continue;
      point r;
      if (do_intersect(A.edge(i), t.edge(j), r)) add_if_new(L, r);
    }
  }
  return L;
}

double region_area(list<point>& L) {
  if (L.length() == 3) {
    auto it = L.begin();
    const point& a = *it++;
    const point& b = *it++;
    return triangle(a, b, *it).area();
  }
  if (L.length() >= 4) {
    const list<point> H = CONVEX_HULL_ROBUST(L);
    if (H.length() > 2) return polygon(H).area();
  }
  return 0.0;
}

}  // namespace

double triangle::overlap_area(const triangle& t) const {
  double overlapArea = 0.0;
  if (bounding_box().overlaps_with(t.bounding_box())) {
    list<point> L = common_corners(*this, t);
    overlapArea = region_area(L);
  }
  OBJECTS_ASSERT(overlapArea >= 0);
  return overlapArea;
}
