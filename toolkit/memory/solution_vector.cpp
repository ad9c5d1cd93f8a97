/*
 * Holds one displacement per object in an owned array and gives it copying, element-wise sums,
 * differences and scaling, angle normalisation, checked read access, and text input, output and
 * dumps.
 */
#include "solution_vector.h"

#include "fatal_assert.h"
#include "text_input.h"

// Starting empty lets operator= size the new array from nothing.
solution_vector::solution_vector(const solution_vector& sv)
    : OvrinData(), nb_objects(0), theObjectDisplacement(nullptr) {
    *this = sv;
}

solution_vector::~solution_vector() {
    resize(0);
}

void solution_vector::resize(int n) {
    // The old elements are discarded, not kept, so each resize loses the contents.
    delete[] theObjectDisplacement;
    nb_objects = n;
    theObjectDisplacement = n > 0 ? new displacement[n] : nullptr;
}

solution_vector& solution_vector::operator=(const solution_vector& sv) {
    // The array is remade only when the counts differ; self-assignment keeps the count and copies
    // each element onto itself.
    if (nb_objects != sv.nb_objects) resize(sv.nb_objects);
    for (int i = 0; i < nb_objects; ++i) theObjectDisplacement[i] = sv.theObjectDisplacement[i];
    return *this;
}

solution_vector& solution_vector::operator+=(const solution_vector& SV) {
    FATAL_ASSERT(nb_objects == SV.nb_objects);
    for (int i = 0; i < nb_objects; ++i) theObjectDisplacement[i] += SV.theObjectDisplacement[i];
    return *this;
}

solution_vector& solution_vector::operator-=(const solution_vector& SV) {
    FATAL_ASSERT(nb_objects == SV.nb_objects);
    for (int i = 0; i < nb_objects; ++i) theObjectDisplacement[i] -= SV.theObjectDisplacement[i];
    return *this;
}

solution_vector& solution_vector::operator*=(double factor) {
    for (int i = 0; i < nb_objects; ++i) theObjectDisplacement[i] *= factor;
    return *this;
}

void solution_vector::normalize_angles() {
    for (int i = 0; i < nb_objects; ++i) theObjectDisplacement[i].normalize_angle();
}

const displacement& solution_vector::operator[](int i) const {
    FATAL_ASSERT((i >= 0) && (i < nb_objects));
    return theObjectDisplacement[i];
}

std::istream& solution_vector::read_from_stream(std::istream& is) {
    int n = 0;
    if (!read_count(is, n)) {
        resize(0);
        return is;
    }
    resize(n);
    for (int i = 0; i < nb_objects && is; ++i) skip_comments(is) >> theObjectDisplacement[i];
    return is;
}

std::ostream& solution_vector::write_to_stream(std::ostream& os) const {
    // Each element goes on its own line after the count, the layout read_from_stream reads back.
    os << nb_objects << std::endl;
    for (int i = 0; i < nb_objects; ++i) os << theObjectDisplacement[i] << std::endl;
    return os;
}

void solution_vector::dump(std::ostream& os) const {
    os << "nb_objects = " << nb_objects << "\n";
    for (int i = 0; i < nb_objects; ++i) {
        os << i << " ";
        theObjectDisplacement[i].dump(os);
        os << "\n";
    }
}
