// Convex hull by Andrew's monotone chain: sort by x, sweep a lower chain left
// to right and an upper chain right to left, dropping every point at which a
// chain fails to turn strictly counterclockwise. The work happens in two fixed
// arrays; the sweeps only exchange pointers.
#include "2dch.h"

#include <cstdlib>

#include "fatal_assert.h"

namespace {

const int N = 40;

// Copies of the input points, x in element 0 and y in element 1.
double points[N][2];
// The working order; the slot after the last point repeats the start point
// while the upper chain is built.
double* P[N + 1];

// 1 when the points at i, j, k turn counterclockwise or lie on one line.
int ccw(double** P, int i, int j, int k) {
    const double a = P[i][0] - P[j][0];
    const double b = P[i][1] - P[j][1];
    const double c = P[k][0] - P[j][0];
    const double d = P[k][1] - P[j][1];
    return a * d - b * c <= 0.0 ? 1 : 0;
}

// x ascending, then y descending.
int cmpl(const void* a, const void* b) {
    const double* p = *static_cast<double* const*>(a);
    const double* q = *static_cast<double* const*>(b);
    double v = p[0] - q[0];
    if (v > 0) return 1;
    if (v < 0) return -1;
    v = q[1] - p[1];
    if (v > 0) return 1;
    if (v < 0) return -1;
    return 0;
}

int cmph(const void* a, const void* b) {
    return cmpl(b, a);
}

// Sorts V by cmp and gathers one chain in V[0] to V[s]; returns s. The points
// dropped from the chain end up in V[s + 1] to V[n - 1].
int make_chain(double** V, int n, int (*cmp)(const void*, const void*)) {
    std::qsort(V, n, sizeof(double*), cmp);
    int s = 1;
    for (int i = 2; i < n; i++) {
        int j = s;
        while (j >= 1 && ccw(V, i, j, j - 1)) j--;
        s = j + 1;
        double* t = V[s];
        V[s] = V[i];
        V[i] = t;
    }
    return s;
}

// Reorders P so that P[0] to P[h - 1] are the hull's corners; returns h.
int ch2d(double** P, int n) {
    const int u = make_chain(P, n, cmpl);
    if (!n) return 0;
    P[n] = P[0];
    return u + make_chain(P + u, n - u + 1, cmph);
}

}  // namespace

list<point> CONVEX_HULL_ROBUST(list<point>& L) {
    int n = 0;
    for (const point& p : L) {
        // Counted before it is stored, so a point beyond the capacity is never
        // written.
        n++;
        FATAL_ASSERT(n <= N);
        points[n - 1][0] = p.xcoord();
        points[n - 1][1] = p.ycoord();
        P[n - 1] = points[n - 1];
    }
    const int h = ch2d(P, n);
    list<point> hull;
    for (int i = 0; i < h; i++) hull.append(point(P[i][0], P[i][1]));
    return hull;
}
