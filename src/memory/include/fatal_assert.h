#ifndef FATAL_ASSERT_H
#define FATAL_ASSERT_H

#include <cstdio>
#include <cstdlib>

// A broken invariant ends the process after naming the expression, the
// source file and the line. Unlike assert, it is never compiled out.
#ifdef FATAL_ASSERT_THROWS
#include <stdexcept>

// Fuzzing builds throw instead, so that the harness can tell a broken
// invariant from a memory fault and go on with the next input.
struct fatal_assertion : std::logic_error {
    using std::logic_error::logic_error;
};
#define FATAL_ASSERT(expr)                                \
    do {                                                  \
        if (!(expr)) throw fatal_assertion(#expr);        \
    } while (0)
#else
#define FATAL_ASSERT(expr)                                                       \
    do {                                                                         \
        if (!(expr)) {                                                           \
            std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", #expr, \
                         __FILE__, __LINE__);                                    \
            std::abort();                                                        \
        }                                                                        \
    } while (0)
#endif

#endif
