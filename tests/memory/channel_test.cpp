// The SendMessage family over a transport-free channel: each overload writes
// exactly its fields, in order, between InitSend and DoSend.
#include <functional>
#include <gtest/gtest.h>

#include "fake_channel.h"
#include "pair_item.h"

namespace {

// One row of the table below: a label for failure messages, a call that sends with tag 1 through
// the given channel, and the fields FakeChannel must log for it, in order.
struct Overload {
    const char* name;
    std::function<int(Channel&)> send;
    std::vector<std::string> fields;
};

// FakeChannel keeps Channel's own transport operations, so these show the base class defaults:
// each returns -1.
TEST(ChannelDefaults, TransportOperationsFailWithoutAnImplementation) {
    FakeChannel c;
    EXPECT_EQ(c.GetResponse(-1), -1);
    EXPECT_EQ(c.InitSend(), -1);
    EXPECT_EQ(c.DoSend(3), -1);
}

TEST(SendMessage, EachOverloadWritesItsFieldsInOrder) {
    float values[] = {1.5f, -2.0f, 8.0f};
    Pair item;
    item.a = 4;
    item.b = 0.25f;
    list<int> ids;
    ids.append(3);
    ids.append(1);
    ids.append(3);
    // A list is logged as its length and then each element, duplicates kept, so the empty list
    // writes only i:0; the item writes through Pair's WriteOvrinData, a then b.
    const Overload cases[] = {
        {"tag only", [](Channel& c) { return c.SendMessage(1); }, {}},
        {"int", [](Channel& c) { return c.SendMessage(1, 42); }, {"i:42"}},
        {"float vector", [&](Channel& c) { return c.SendMessage(1, 3, values); }, {"fv:1.5,-2,8"}},
        {"string", [](Channel& c) { return c.SendMessage(1, "x y"); }, {"s:x y"}},
        {"null string", [](Channel& c) { return c.SendMessage(1, static_cast<const char*>(nullptr)); }, {"null"}},
        {"two strings", [](Channel& c) { return c.SendMessage(1, "ovrin", "agent"); }, {"s:ovrin", "s:agent"}},
        {"string int", [](Channel& c) { return c.SendMessage(1, "agent", 1); }, {"s:agent", "i:1"}},
        {"int int float", [](Channel& c) { return c.SendMessage(1, 5, 6, 0.5f); }, {"i:5", "i:6", "f:0.5"}},
        {"int string float", [](Channel& c) { return c.SendMessage(1, 5, "cost", 2.5f); }, {"i:5", "s:cost", "f:2.5"}},
        {"int string", [](Channel& c) { return c.SendMessage(1, 5, "cost"); }, {"i:5", "s:cost"}},
        {"item", [&](Channel& c) { return c.SendMessage(1, item); }, {"i:4", "f:0.25"}},
        {"list", [&](Channel& c) { return c.SendMessage(1, ids); }, {"i:3", "i:3", "i:1", "i:3"}},
        {"empty list", [](Channel& c) { return c.SendMessage(1, list<int>()); }, {"i:0"}},
    };
    for (const Overload& o : cases) {
        // A fresh channel per case, so written starts empty and the operation count starts at
        // zero.
        FakeChannel c;
        EXPECT_EQ(o.send(c), -1) << o.name;  // the result of DoSend
        EXPECT_EQ(c.written, o.fields) << o.name;
    }
}

TEST(SendMessage, AFailedWriteStillLeadsToTheRemainingWritesAndTheSend) {
    // Failing the first typed operation drops the int 5: nothing of it is logged, the string and
    // float are still written, and the result is DoSend's -1, not the failure code -7.
    FakeChannel c(1);
    EXPECT_EQ(c.SendMessage(1, 5, "cost", 2.5f), -1);
    EXPECT_EQ(c.written, (std::vector<std::string>{"s:cost", "f:2.5"}));
}

TEST(IntList, KeepsOrderAndCopiesIndependently) {
    list<int> l;
    EXPECT_TRUE(l.empty());
    for (int x : {7, -1, 7}) l.append(x);
    // The copy must not share storage: appending 9 to it leaves l at three, and clearing l leaves
    // the copy at four.
    list<int> copy = l;
    copy.append(9);
    EXPECT_EQ(l.length(), 3);
    EXPECT_EQ(copy.length(), 4);
    EXPECT_EQ(std::vector<int>(l.begin(), l.end()), (std::vector<int>{7, -1, 7}));
    l.clear();
    EXPECT_TRUE(l.empty());
    EXPECT_EQ(copy.length(), 4);
}

}  // namespace
