#ifndef OBJECTS_SOLUTION_VECTOR_H
#define OBJECTS_SOLUTION_VECTOR_H

#include <istream>
#include <ostream>

#include "displacement.h"

// One placement per object of the problem: element i places object i. The
// array always holds exactly nb_objects elements; it is made anew whenever
// the count changes.
class solution_vector : public OvrinData {
public:
    solution_vector() : nb_objects(0), theObjectDisplacement(nullptr) {}
    solution_vector(const solution_vector& sv);
    // Reads itself from the message being read; the result is not kept.
    explicit solution_vector(Channel& channel);
    ~solution_vector() override;

    // The count, then x, y and angle of each element; see solution_wire.cpp.
    // A failed or refused read leaves the vector empty.
    int ReadOvrinData(Channel& channel) override;
    int WriteOvrinData(Channel& channel) const override;

    solution_vector& operator=(const solution_vector& sv);
    // Both assert equal counts.
    solution_vector& operator+=(const solution_vector& SV);
    solution_vector& operator-=(const solution_vector& SV);
    solution_vector& operator*=(double factor);
    void normalize_angles();

    const displacement& operator[](int i) const;  // asserts 0 <= i < nb_objects
    int num_objects() const { return nb_objects; }

    // The count on the first line, then one element a line. A count that is
    // negative, too large or missing leaves the vector empty and fails the
    // stream; elements after a failed number keep their zeros.
    std::istream& read_from_stream(std::istream& is);
    std::ostream& write_to_stream(std::ostream& os) const;
    void dump(std::ostream& os) const;

private:
    // Gives the vector n default elements (n >= 0).
    void resize(int n);

    int nb_objects;
    displacement* theObjectDisplacement;
};

#endif
