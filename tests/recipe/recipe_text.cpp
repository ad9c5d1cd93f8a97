/*
 * Reads the section under kHeading of the monitor document, line by line, into the C program of
 * its "```c" fence and its deeper-indented shell blocks, setting an error text when the heading,
 * the program or the blocks are missing.
 */
#include "recipe_text.h"

#include <algorithm>
#include <sstream>

#include "files.h"

namespace {

const char kDocument[] = TEST_SOURCE_DIR "/../docs/monitor.md";
const char kHeading[] = "## Running it by hand";
// A code block in a numbered list item stands four columns to the right
// of the item's text, which starts at the third.
constexpr size_t kCodeIndent = 7;

}  // namespace

Recipe ReadRecipe() {
    Recipe recipe;
    std::istringstream document(ReadWholeFile(kDocument));
    bool in_section = false, in_program = false, in_block = false, seen = false;
    size_t fence_indent = 0;
    for (std::string line; std::getline(document, line);) {
        // Every level-two heading ends the current section; only the exact heading opens it.
        if (line.rfind("## ", 0) == 0) {
            in_section = line == kHeading;
            seen = seen || in_section;
            continue;
        }
        if (!in_section) continue;
        // On an all-blank line find_first_not_of gives npos, so the clamp leaves text empty.
        const size_t indent = std::min(line.find_first_not_of(' '), line.size());
        const std::string text = line.substr(indent);
        if (text.rfind("```", 0) == 0) {
            in_program = !in_program && text == "```c";
            fence_indent = indent;
            in_block = false;
        } else if (in_program) {
            // Strips at most the fence's indentation: a line at 10 under a fence at 3 keeps 7
            // columns.
            recipe.program += line.substr(std::min(indent, fence_indent)) + "\n";
        } else if (indent >= kCodeIndent && !text.empty()) {
            // A blank or shallower line ends a block, so the next indented line starts a new one.
            if (!in_block) recipe.blocks.emplace_back();
            recipe.blocks.back().push_back(text);
            in_block = true;
        } else {
            in_block = false;
        }
    }
    if (!seen)
        recipe.error = std::string("no section \"") + kHeading + "\" in " + kDocument;
    else if (recipe.program.empty() || recipe.blocks.empty())
        recipe.error = std::string("no C program or no shell lines under \"") + kHeading + "\"";
    return recipe;
}
