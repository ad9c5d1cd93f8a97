#ifndef TESTS_RECIPE_RECIPE_TEXT_H
#define TESTS_RECIPE_RECIPE_TEXT_H

#include <string>
#include <vector>

// The section "Running it by hand" of docs/monitor.md as a reader copies it:
// the C program of its fenced c block and the shell lines of its indented
// code blocks, in the order they stand.
struct Recipe {
    std::string program;                          // the C source, without the list's indentation
    std::vector<std::vector<std::string>> blocks;  // each block's lines, without their indentation
    std::string error;                             // why the section could not be read, or empty
};

Recipe ReadRecipe();

#endif
