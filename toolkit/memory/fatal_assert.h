#ifndef OBJECTS_FATAL_ASSERT_H
#define OBJECTS_FATAL_ASSERT_H

#include <cstdio>
#include <cstdlib>

// A broken invariant of the packing objects: prints the expression, the source
// file and the line to the standard error stream and stops the program. Unlike
// assert it stays active in every build type.
#ifdef OBJECTS_ASSERT_THROWS
#include <stdexcept>

// Fuzzing builds throw instead, so that the harness can tell a broken
// invariant from a memory fault and go on with the next input.
struct objects_assertion : std::logic_error {
  using std::logic_error::logic_error;
};
#define OBJECTS_ASSERT(expr)                          \
  do {                                                \
    if (!(expr)) throw objects_assertion(#expr);      \
  } while (0)
#else
#define OBJECTS_ASSERT(expr)                                                          \
  do {                                                                                \
    if (!(expr)) {                                                                    \
      std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", #expr, __FILE__, \
                   __LINE__);                                                         \
      std::abort();                                                                   \
    }                                                                                 \
  } while (0)
#endif

#endif
