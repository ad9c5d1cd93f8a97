#ifndef OVRIN_ASSERT_H
#define OVRIN_ASSERT_H

#include <cstdio>
#include <cstdlib>

// A broken invariant stops the process after naming the expression, the
// source file and the line. Unlike assert() it stays on in release builds.
#define ovrin_assert(expr)                                                        \
    ((expr) ? (void)0                                                             \
            : (std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n",   \
                            #expr, __FILE__, __LINE__),                           \
               std::abort()))

#endif
