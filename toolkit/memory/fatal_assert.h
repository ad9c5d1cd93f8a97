#ifndef OBJECTS_FATAL_ASSERT_H
#define OBJECTS_FATAL_ASSERT_H

#include <cstdio>
#include <cstdlib>

// A broken invariant of the packing objects: prints the expression, the source
// file and the line to the standard error stream and stops the program. Unlike
// assert it stays active in every build type.
#define OBJECTS_ASSERT(expr)                                                          \
  do {                                                                                \
    if (!(expr)) {                                                                    \
      std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", #expr, __FILE__, \
                   __LINE__);                                                         \
      std::abort();                                                                   \
    }                                                                                 \
  } while (0)

#endif
