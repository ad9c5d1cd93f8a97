#ifndef FATAL_ASSERT_H
#define FATAL_ASSERT_H

#include <cstdio>
#include <cstdlib>

// A broken invariant ends the process after naming the expression, the
// source file and the line. Unlike assert, it is never compiled out.
#define FATAL_ASSERT(expr)                                                       \
    do {                                                                         \
        if (!(expr)) {                                                           \
            std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", #expr, \
                         __FILE__, __LINE__);                                    \
            std::abort();                                                        \
        }                                                                        \
    } while (0)

#endif
