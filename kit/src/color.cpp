/*
 * Maps colour names to RGB values through a fixed table; a color keeps only the position of its
 * table entry, and each accessor reads that entry.
 */
#include "color.h"

#include <cstring>
#include <iostream>

namespace {

struct named_rgb {
    const char* name;
    // Channels use the 0 to 255 range.
    int red, green, blue;
};

// The first entry is the default colour and the fallback for unknown names.
constexpr named_rgb colour_table[] = {
    {"black", 0, 0, 0},      {"white", 255, 255, 255}, {"red", 255, 0, 0},      {"green", 0, 255, 0},
    {"blue", 0, 0, 255},     {"yellow", 255, 255, 0},  {"cyan", 0, 255, 255},   {"violet", 238, 130, 238},
    {"orange", 255, 165, 0}, {"brown", 165, 42, 42},   {"pink", 255, 192, 203}, {"grey", 190, 190, 190},
};

}  // namespace

color::color() : index_(0) {}

color::color(const char* name) : index_(0) {
    for (const named_rgb& entry : colour_table) {
        // A null name matches nothing, so it falls through to the error report.
        if (name != nullptr && std::strcmp(entry.name, name) == 0) {
            // The pointer difference is the entry's position in the table.
            index_ = static_cast<int>(&entry - colour_table);
            return;
        }
    }
    // An unknown or null name keeps index 0, so the colour is black and only a message on standard
    // error tells of it.
    std::cerr << "color: unknown colour name '" << (name ? name : "(null)") << "', using black\n";
}

const char* color::name() const {
    return colour_table[index_].name;
}
int color::red() const {
    return colour_table[index_].red;
}
int color::green() const {
    return colour_table[index_].green;
}
int color::blue() const {
    return colour_table[index_].blue;
}
