/*
 * Reads counts from text streams, skipping white space and # comments and refusing counts beyond
 * max_text_count.
 */
#include "text_input.h"

#include <limits>

std::istream& skip_comments(std::istream& is) {
    for (;;) {
        const int c = is.peek();
        if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') {
            is.get();
        } else if (c == '#') {
            // An unterminated last comment runs to end of input; peek then ends the loop.
            is.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        } else {
            return is;
        }
    }
}

bool read_count(std::istream& is, int& n) {
    skip_comments(is);
    int v = 0;
    if (!(is >> v) || v < 0 || v > max_text_count) {
        is.setstate(std::ios::failbit);
        return false;
    }
    n = v;
    return true;
}
