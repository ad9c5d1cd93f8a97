#ifndef FUZZ_SUPPORT_H
#define FUZZ_SUPPORT_H

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>

// Swallows what is written to it.
class null_buffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

// Sends the standard error stream to a null buffer for the rest of the run:
// the readers' trace and error lines would otherwise dominate the run time.
inline void mute_cerr() {
    static null_buffer sink;
    static std::streambuf* const saved = std::cerr.rdbuf(&sink);
    (void)saved;
}

// Ends the run as a fault when condition does not hold.
inline void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fault: %s\n", what);
        std::abort();
    }
}

#endif
