/*
 * Keeps one int flag per object in an array owned through resize, with nb_assigned_objects
 * counting the flags that are 1. The constructors, the destructor and operator= all size the array
 * through resize, which frees the old array before making a new one. assign and unassign change
 * the count only when a flag actually flips. The stream readers and writers use one value per
 * line. check_assigned_objects counts the flags again to check that invariant.
 */
#include "assigned_objects.h"

#include <iostream>

#include "fatal_assert.h"
#include "text_input.h"

assigned_objects::assigned_objects(int n) : nb_objects(0), nb_assigned_objects(0), isAssigned(nullptr) {
    resize(n > 0 ? n : 0);
}

// Starting from a null array and zero counts lets operator= call resize, which deletes the old
// array before allocating.
assigned_objects::assigned_objects(const assigned_objects& ao)
    : OvrinData(), nb_objects(0), nb_assigned_objects(0), isAssigned(nullptr) {
    *this = ao;
}

assigned_objects::~assigned_objects() {
    resize(0);
}

void assigned_objects::resize(int n) {
    delete[] isAssigned;
    nb_objects = n;
    nb_assigned_objects = 0;
    // The () value-initialises, so every flag starts at 0. An n of 0 gives a null pointer rather
    // than a zero-length array.
    isAssigned = n > 0 ? new int[n]() : nullptr;
}

void assigned_objects::assign(int i) {
    FATAL_ASSERT((i >= 0) && (i < nb_objects));
    // Assigning an object twice leaves the count alone. A flag read from a stream as something
    // other than 0 or 1 fails the assertion that follows.
    if (isAssigned[i] == 0) {
        isAssigned[i] = 1;
        ++nb_assigned_objects;
    }
    FATAL_ASSERT(isAssigned[i] == 1);
}

void assigned_objects::unassign(int i) {
    FATAL_ASSERT((i >= 0) && (i < nb_objects));
    if (isAssigned[i] == 1) {
        isAssigned[i] = 0;
        --nb_assigned_objects;
    }
    FATAL_ASSERT(isAssigned[i] == 0);
}

void assigned_objects::assign_all() {
    for (int i = 0; i < nb_objects; ++i) assign(i);
    FATAL_ASSERT(nb_objects == nb_assigned_objects);
}

assigned_objects& assigned_objects::operator=(const assigned_objects& ao) {
    // When the sizes match, the existing array is overwritten in place. Otherwise resize zeroes
    // the count, and the next line sets it.
    if (nb_objects != ao.nb_objects) resize(ao.nb_objects);
    nb_assigned_objects = ao.nb_assigned_objects;
    for (int i = 0; i < nb_objects; ++i) isAssigned[i] = ao.isAssigned[i];
    return *this;
}

std::istream& assigned_objects::read_from_stream(std::istream& is) {
    int n = 0;
    // A refused count releases the flags rather than keeping the old ones.
    if (!read_count(is, n)) {
        resize(0);
        return is;
    }
    resize(n);
    skip_comments(is) >> nb_assigned_objects;
    // Reading stops at the first failed number, and the remaining flags keep the 0 that resize
    // gave them. Values that are read are not checked against 0 or 1.
    for (int i = 0; i < nb_objects && is; ++i) skip_comments(is) >> isAssigned[i];
    return is;
}

std::ostream& assigned_objects::write_to_stream(std::ostream& os) const {
    os << nb_objects << std::endl << nb_assigned_objects << std::endl;
    for (int i = 0; i < nb_objects; ++i) os << isAssigned[i] << std::endl;
    return os;
}

void assigned_objects::dump(std::ostream& os) const {
    os << "nb_objects = " << nb_objects << std::endl;
    os << "nb_assigned_objects = " << nb_assigned_objects << std::endl;
    os << "isAssigned = " << static_cast<const void*>(isAssigned) << std::endl;
    for (int i = 0; i < nb_objects; ++i) os << "isAssigned [" << i << "] = " << isAssigned[i] << std::endl;
}

void check_assigned_objects(const assigned_objects& AO) {
    FATAL_ASSERT(AO.num_objects() >= 0);
    FATAL_ASSERT(AO.num_assigned() >= 0);
    FATAL_ASSERT(AO.num_assigned() <= AO.num_objects());
    int count = 0;
    for (int i = 0; i < AO.num_objects(); ++i) {
        FATAL_ASSERT((AO.is_assigned(i) == 0) || (AO.is_assigned(i) == 1));
        count += AO.is_assigned(i);
    }
    FATAL_ASSERT(count == AO.num_assigned());
    std::cerr << "DEBUG: assigned objects checked ok" << std::endl;
}
