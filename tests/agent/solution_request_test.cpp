// The agent's solution request for the program's solution type: a partial
// solution filled from the memory's answer, or nothing at all.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "PvmChannel.h"
#include "agent.h"
#include "memory_peer_support.h"
#include "object_def.h"
#include "stderr_capture.h"

// Every operator new of the test program counts here, so a request can be
// shown to leave no object behind.
namespace {
std::atomic<long> live_allocations{0};
}

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    ++live_allocations;
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    --live_allocations;
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

TEST(SolutionRequest, FillsAPartialSolutionFromTheAnswer) {
    Agent agent("Scout", nullptr);
    MemoryPeer peer("1 read i reply 4 i:1 d:0.5 d:-1 d:3 i:1 i:1 i:1\n");
    ASSERT_GT(peer.Tid(), 0) << peer.Errors();
    PvmChannel memory(peer.Tid());
    partial_solution* ps = agent.RequestSolution<partial_solution>(memory, 6);
    ASSERT_NE(ps, nullptr);
    ASSERT_EQ(ps->solution().num_objects(), 1);
    EXPECT_EQ(ps->solution()[0].x, 0.5);
    EXPECT_EQ(ps->solution()[0].y, -1.0);
    EXPECT_EQ(ps->solution()[0].angle, 3.0);
    EXPECT_EQ(ps->assigned().num_assigned(), 1);
    delete ps;
}

TEST(SolutionRequest, RefusedAnswersGiveNullAndLeaveNothingBehind) {
    struct Case {
        const char* reply;
        const char* errors;
    };
    const Case cases[] = {
        {"reply 5", "Error: Got message tag 5 instead of 4\n"},
        {"reply 4 i:1 d:0.5", nullptr},                          // cut short
        {"reply 4 i:-4", nullptr},                               // negative count
        {"reply 4 i:1 d:0.5 d:-1 d:3 i:2 i:0 i:0 i:0", nullptr},  // parts differ
    };
    Agent agent("Scout", nullptr);
    for (const Case& c : cases) {
        MemoryPeer peer(std::string("1 read i ") + c.reply + "\n");
        ASSERT_GT(peer.Tid(), 0) << peer.Errors();
        PvmChannel memory(peer.Tid());
        StderrCapture errors;  // at the descriptor: catching allocates nothing
        long before = live_allocations;
        partial_solution* ps = agent.RequestSolution<partial_solution>(memory, 6);
        long after = live_allocations;
        EXPECT_EQ(ps, nullptr) << c.reply;
        EXPECT_EQ(after, before) << c.reply;
        std::string text = errors.Take();
        if (c.errors)
            EXPECT_EQ(text, c.errors);
        else
            EXPECT_NE(text.find("Error reading the solution\n"), std::string::npos) << text;
    }
}

}  // namespace
