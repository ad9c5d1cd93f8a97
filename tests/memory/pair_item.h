#ifndef PAIR_ITEM_H
#define PAIR_ITEM_H

#include "Channel.h"
#include "OvrinData.h"

// A small data item for tests: an int and a float, in that order.
struct Pair : OvrinData {
    int a = 5;
    float b = 2.5f;
    int ReadOvrinData(Channel& c) override { return c.ReadInt(a) < 0 || c.ReadFloat(b) < 0 ? -1 : 0; }
    int WriteOvrinData(Channel& c) const override {
        c.WriteInt(a);
        return c.WriteFloat(b);
    }
};

#endif
