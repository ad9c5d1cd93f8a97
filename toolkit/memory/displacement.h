#ifndef OBJECTS_DISPLACEMENT_H
#define OBJECTS_DISPLACEMENT_H

#include <istream>
#include <ostream>

#include "OvrinData.h"

// The placement of one object: a translation (x, y) and a counter-clockwise
// rotation in radians.
class displacement : public OvrinData {
public:
    displacement() : x(0.0), y(0.0), angle(0.0) {}
    displacement(const displacement&) = default;
    ~displacement() override {}

    // x, y and angle as doubles, in this order; see solution_wire.cpp.
    int ReadOvrinData(Channel& channel) override;
    int WriteOvrinData(Channel& channel) const override;

    displacement& operator=(const displacement& d);
    displacement& operator+=(const displacement& d);
    displacement& operator-=(const displacement& d);
    // Scales the angle too.
    displacement& operator*=(double factor);

    // Brings the angle into [0, full_turn] one turn at a time; see the source
    // for infinite and very large angles.
    void normalize_angle();

    // Three numbers separated by single blanks, no line end; each may be
    // preceded by white space and comments when read.
    std::istream& read_from_stream(std::istream& is);
    std::ostream& write_to_stream(std::ostream& os) const;
    void dump(std::ostream& os) const;

    // 2 pi rounded to single precision: the range of a normalised angle.
    static constexpr double full_turn = 6.2831854820251465;

    double x;
    double y;
    double angle;
};

std::istream& operator>>(std::istream& is, displacement& d);
std::ostream& operator<<(std::ostream& os, const displacement& d);

#endif
