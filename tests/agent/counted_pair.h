#ifndef COUNTED_PAIR_H
#define COUNTED_PAIR_H

#include "pair_item.h"

// The tests' solution type: a Pair that counts its live instances, so a test
// sees whether a failed request left an item behind.
struct CountedPair : Pair {
    inline static int live = 0;
    CountedPair() { ++live; }
    ~CountedPair() override { --live; }
};

#endif
