#ifndef OBJECTS_TEXT_INPUT_H
#define OBJECTS_TEXT_INPUT_H

#include <istream>

// Skips white space and "#" comments (each through the end of its line) before
// the next item; stops at the end of input.
std::istream& skip_comments(std::istream& is);

// Counts beyond this are refused before any array is made, so that a stray
// number cannot demand gigabytes.
const int max_text_count = 1 << 20;

// Skips comments and reads a count from 0 to max_text_count into n. False,
// with the stream failed and n unchanged, when no such count stands there.
bool read_count(std::istream& is, int& n);

#endif
