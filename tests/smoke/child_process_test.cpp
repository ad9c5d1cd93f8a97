// The process runner that the program-level tests rely on.
#include <gtest/gtest.h>

#include "child_process.h"

TEST(ChildProcess, CapturesStreamsAndStatus) {
    auto r = RunProcess({"/bin/sh", "-c", "cat; echo oops >&2; exit 3"}, "hello\n", 10);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "hello\n");
    EXPECT_EQ(r.err, "oops\n");
}

TEST(ChildProcess, KillsAChildThatOutlivesItsLimit) {
    auto r = RunProcess({"/bin/sleep", "30"}, "", 0.3);
    EXPECT_TRUE(r.timed_out);
    EXPECT_EQ(r.status, 128 + 9);
}

TEST(ChildProcess, SetsAndUnsetsEnvironment) {
    auto r = RunProcess({"/bin/sh", "-c", "echo \"$A-${HOME:-unset}\""}, "", 10, {"A=x", "HOME="});
    EXPECT_EQ(r.out, "x-unset\n");
}

TEST(ChildProcess, WaitsUntilTheChildHasReadItsInput) {
    ChildProcess reader({"/bin/cat"});
    reader.Write("hello\n");
    EXPECT_TRUE(reader.WaitInputRead(10));
    ChildProcess idle({"/bin/sleep", "30"});
    idle.Write("hello\n");
    EXPECT_FALSE(idle.WaitInputRead(0.3));  // never read: only the limit ends the wait
    idle.CloseInput();
    EXPECT_FALSE(idle.WaitInputRead(10));  // no input to wait for
}

TEST(ChildProcess, EndOfInputReachesEachChildAlone) {
    ChildProcess first({"/bin/cat"});
    ChildProcess second({"/bin/cat"});  // started later: must not hold the first's input open
    first.Write("one\n");
    first.CloseInput();
    auto r = first.Wait(10);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, "one\n");
    EXPECT_TRUE(second.Running());
}
