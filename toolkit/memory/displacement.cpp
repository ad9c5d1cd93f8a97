#include "displacement.h"

#include <cmath>

#include "text_input.h"

namespace {

// Beyond this many turns the angle is first reduced by its exact remainder:
// stepping would take too long and, once a step no longer changes the value,
// never end. Within it the angle moves one turn per step, rounding each time.
const double stepped_turns = 1024.0;

}  // namespace

displacement& displacement::operator=(const displacement& d) {
    x = d.x;
    y = d.y;
    angle = d.angle;
    return *this;
}

displacement& displacement::operator+=(const displacement& d) {
    x += d.x;
    y += d.y;
    angle += d.angle;
    return *this;
}

displacement& displacement::operator-=(const displacement& d) {
    x -= d.x;
    y -= d.y;
    angle -= d.angle;
    return *this;
}

displacement& displacement::operator*=(double factor) {
    x *= factor;
    y *= factor;
    angle *= factor;
    return *this;
}

// An infinite angle has no remainder and becomes NaN; a NaN stays NaN.
void displacement::normalize_angle() {
    if (!(std::fabs(angle) <= stepped_turns * full_turn)) angle = std::fmod(angle, full_turn);
    while (angle > full_turn) angle -= full_turn;
    while (angle < 0.0) angle += full_turn;
}

std::istream& displacement::read_from_stream(std::istream& is) {
    skip_comments(is) >> x;
    skip_comments(is) >> y;
    skip_comments(is) >> angle;
    return is;
}

std::ostream& displacement::write_to_stream(std::ostream& os) const {
    return os << x << " " << y << " " << angle;
}

void displacement::dump(std::ostream& os) const {
    os << "x = " << x << " y = " << y << " rotation = " << angle << "\n";
}

std::istream& operator>>(std::istream& is, displacement& d) {
    return d.read_from_stream(is);
}

std::ostream& operator<<(std::ostream& os, const displacement& d) {
    return d.write_to_stream(os);
}
