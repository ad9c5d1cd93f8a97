#ifndef OBJECTS_ASSIGNED_OBJECTS_H
#define OBJECTS_ASSIGNED_OBJECTS_H

#include <cstdint>
#include <istream>
#include <ostream>

#include "OvrinData.h"

// Which objects of the problem have a placement: one flag per object (1 =
// placed) and the number of flags set. assign, unassign, assign_all and
// assignment keep 0 <= nb_assigned_objects <= nb_objects, every flag 0 or 1
// and the count equal to the flags set; the readers take the values as they
// come.
class assigned_objects : public OvrinData {
public:
    assigned_objects() : nb_objects(0), nb_assigned_objects(0), isAssigned(nullptr) {}
    // n flags, all 0. A negative n is taken as 0.
    explicit assigned_objects(int n);
    assigned_objects(const assigned_objects& ao);
    ~assigned_objects() override;

    // Both counts, then every flag, as ints; see solution_wire.cpp. A failed
    // or refused read leaves no flags and both counts 0.
    int ReadOvrinData(Channel& channel) override;
    int WriteOvrinData(Channel& channel) const override;

    void assign(int i);    // asserts 0 <= i < nb_objects
    void unassign(int i);  // asserts 0 <= i < nb_objects
    void assign_all();
    assigned_objects& operator=(const assigned_objects& ao);

    // Flag i narrowed to its low byte; i is not checked.
    std::int8_t is_assigned(int i) const { return static_cast<std::int8_t>(isAssigned[i]); }
    int num_assigned() const { return nb_assigned_objects; }
    int num_objects() const { return nb_objects; }

    // One value a line: nb_objects, nb_assigned_objects, then the flags. A
    // count that is negative, too large or missing leaves no flags and fails
    // the stream; flags after a failed number stay 0.
    std::istream& read_from_stream(std::istream& is);
    std::ostream& write_to_stream(std::ostream& os) const;
    void dump(std::ostream& os) const;

private:
    // Releases the flags and gives n flags of 0 (n >= 0); counts both.
    void resize(int n);

    int nb_objects;
    int nb_assigned_objects;
    int* isAssigned;
};

// Asserts every invariant of the flags, then writes
// "DEBUG: assigned objects checked ok" to the standard error stream.
void check_assigned_objects(const assigned_objects& AO);

#endif
