#include "point.h"

#include <cmath>

point point::translate(const vector& v) const { return point(x + v.xcoord(), y + v.ycoord()); }

point point::translate_by_angle(double a, double d) const {
  return point(x + d * std::cos(a), y + d * std::sin(a));
}

point point::rotate(const point& q, double a) const {
  const double dx = x - q.x;
  const double dy = y - q.y;
  const double c = std::cos(a);
  const double s = std::sin(a);
  return point(q.x + dx * c - dy * s, q.y + dx * s + dy * c);
}

double point::distance(const point& q) const { return std::hypot(x - q.x, y - q.y); }

std::ostream& operator<<(std::ostream& os, const point& p) {
  return os << '(' << p.xcoord() << ',' << p.ycoord() << ')';
}
