#ifndef TESTS_HOLDS_WITHIN_H
#define TESTS_HOLDS_WITHIN_H

#include <chrono>
#include <functional>
#include <thread>

// Polls condition every 20 ms until it holds (true) or limit_s passes (false).
inline bool HoldsWithin(double limit_s, const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit_s);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

#endif
