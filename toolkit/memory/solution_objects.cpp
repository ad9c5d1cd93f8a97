/*
 * Keeps an owned array of objects, copies it deeply, reads it from text streams or a named file
 * and writes it in the same layout.
 */
#include "solution_objects.h"

#include <fstream>
#include <iostream>

#include "text_input.h"

solution_objects::solution_objects(const solution_objects& so) : nb_objects(0), theObject(nullptr) {
    *this = so;
}

solution_objects::solution_objects(const char* file_name) : nb_objects(0), theObject(nullptr) {
    if (!file_name) return;
    std::ifstream file(file_name);
    if (file) read_from_stream(file);
}

solution_objects& solution_objects::operator=(const solution_objects& so) {
    // Without this check delete_structures would free so's own array before it is copied.
    if (this == &so) return *this;
    delete_structures();
    nb_objects = so.nb_objects;
    theObject = nb_objects > 0 ? new object2d[nb_objects] : nullptr;
    for (int i = 0; i < nb_objects; ++i) theObject[i] = so.theObject[i];
    return *this;
}

void solution_objects::delete_structures() {
    nb_objects = 0;
    delete[] theObject;
    theObject = nullptr;
}

std::istream& solution_objects::read_from_stream(std::istream& is) {
    delete_structures();
    int n = 0;
    if (!read_count(is, n)) return is;
    nb_objects = n;
    theObject = n > 0 ? new object2d[n] : nullptr;
    // Each index is read before its object, so a repeated index overwrites an earlier object and
    // leaves some other slot default-built.
    for (int k = 0; k < nb_objects; ++k) {
        int i = -1;
        skip_comments(is) >> i;
        if (!is || i < 0 || i >= nb_objects) {
            is.setstate(std::ios::failbit);
            return is;
        }
        skip_comments(is) >> theObject[i];
        std::cerr << "DEBUG: done reading in object number " << i << std::endl;
        if (!is) return is;
    }
    return is;
}

std::ostream& solution_objects::write_to_stream(std::ostream& os) const {
    // Writes the count, then each index and object, the order read_from_stream expects.
    os << "# number of objects\n" << nb_objects << "\n";
    for (int i = 0; i < nb_objects; ++i) os << "# object number\n" << i << "\n" << theObject[i];
    return os;
}
