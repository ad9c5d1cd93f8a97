#ifndef TESTS_FORKED_H
#define TESTS_FORKED_H

#include <functional>
#include <string>

// Runs body in a forked copy of the test process with stderr captured, for
// library calls that write to stderr or end the process.
struct Forked {
    int status = -1;         // exit status as a shell sees it; kReturned when body returned
    bool timed_out = false;  // killed after the time limit
    std::string err;         // everything written to stderr
};

constexpr int kReturned = 77;

Forked RunForked(const std::function<void()>& body, double timeout_s = 10);

#endif
