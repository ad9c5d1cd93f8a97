// Channel encoding of the solution objects. Every item is one scalar channel
// operation; each class writes its own fields and lets its parts write
// theirs, so a partial solution of n placements and m flags is n, then x, y
// and angle of every placement, then m, the assigned count and the m flags.
//
// Each operation stops at its first failure, writes one line
// "Error (<code>) in [un]packing <item>" and returns the code; a failure
// inside a part is reported again by every enclosing operation.
#include <iostream>
#include <pvm3.h>

#include "Channel.h"
#include "PvmChannel.h"
#include "assigned_objects.h"
#include "partial_solution.h"
#include "solution_vector.h"

namespace {

// The bytes one placement takes in the default encoding: three doubles.
const int displacement_bytes = 24;

// Reports a negative result of the item what (element index when it is not
// negative); returns whether it was negative.
bool failed(int result, const char* what, int index = -1) {
    if (result >= 0) return false;
    std::cerr << "Error (" << result << what;
    if (index >= 0) std::cerr << index << "]";
    std::cerr << std::endl;
    return true;
}

// Reads a count and checks that so many items of item_bytes can follow.
int read_wire_count(Channel& channel, int& count, int item_bytes) {
    int result = channel.ReadInt(count);
    if (result < 0) return result;
    int check = CheckWireCount(channel, count, item_bytes);
    return check < 0 ? check : result;
}

}  // namespace

int displacement::WriteOvrinData(Channel& channel) const {
    int result = channel.WriteDouble(x);
    if (failed(result, ") in packing displacement::x")) return result;
    result = channel.WriteDouble(y);
    if (failed(result, ") in packing displacement::y")) return result;
    result = channel.WriteDouble(angle);
    failed(result, ") in packing displacement::angle");
    return result;
}

int displacement::ReadOvrinData(Channel& channel) {
    int result = channel.ReadDouble(x);
    if (failed(result, ") in unpacking displacement::x")) return result;
    result = channel.ReadDouble(y);
    if (failed(result, ") in unpacking displacement::y")) return result;
    result = channel.ReadDouble(angle);
    failed(result, ") in unpacking displacement::angle");
    return result;
}

int solution_vector::WriteOvrinData(Channel& channel) const {
    int result = channel.WriteInt(nb_objects);
    if (failed(result, ") in packing solution_vector::nb_objects")) return result;
    for (int i = 0; i < nb_objects; ++i) {
        result = theObjectDisplacement[i].WriteOvrinData(channel);
        if (failed(result, ") in packing solution_vector::theObjectDisplacement[", i)) return result;
    }
    return result;
}

int solution_vector::ReadOvrinData(Channel& channel) {
    resize(0);
    int n = 0;
    int result = read_wire_count(channel, n, displacement_bytes);
    if (failed(result, ") in unpacking solution_vector::nb_objects")) return result;
    resize(n);
    for (int i = 0; i < nb_objects; ++i) {
        result = theObjectDisplacement[i].ReadOvrinData(channel);
        if (failed(result, ") in unpacking solution_vector::theObjectDisplacement[", i)) {
            resize(0);
            return result;
        }
    }
    return result;
}

solution_vector::solution_vector(Channel& channel) : solution_vector() {
    ReadOvrinData(channel);
}

int assigned_objects::WriteOvrinData(Channel& channel) const {
    int result = channel.WriteInt(nb_objects);
    if (failed(result, ") in packing assigned_objects::nb_objects")) return result;
    result = channel.WriteInt(nb_assigned_objects);
    if (failed(result, ") in packing assigned_objects::nb_assigned_objects")) return result;
    for (int i = 0; i < nb_objects; ++i) {
        result = channel.WriteInt(isAssigned[i]);
        if (failed(result, ") in packing assigned_objects::isAssigned[", i)) return result;
    }
    return result;
}

// The count is checked against the message's size before the assigned count
// is read, so that no flag array larger than the message is made.
int assigned_objects::ReadOvrinData(Channel& channel) {
    resize(0);
    int n = 0;
    int result = read_wire_count(channel, n, WIRE_ITEM_BYTES);
    if (failed(result, ") in unpacking assigned_objects::nb_objects")) return result;
    int assigned = 0;
    result = channel.ReadInt(assigned);
    if (failed(result, ") in unpacking assigned_objects::nb_assigned_objects")) return result;
    resize(n);
    nb_assigned_objects = assigned;
    for (int i = 0; i < nb_objects; ++i) {
        result = channel.ReadInt(isAssigned[i]);
        if (failed(result, ") in unpacking assigned_objects::isAssigned[", i)) {
            resize(0);
            return result;
        }
    }
    return result;
}

int partial_solution::WriteOvrinData(Channel& channel) const {
    int result = theSolution.WriteOvrinData(channel);
    if (failed(result, ") in packing partial_solution::theSolution")) return result;
    result = assignedList.WriteOvrinData(channel);
    failed(result, ") in packing partial_solution::assignedList");
    return result;
}

// A failed or refused read leaves both parts empty, so that no half-read
// solution remains.
int partial_solution::ReadOvrinData(Channel& channel) {
    int result = theSolution.ReadOvrinData(channel);
    if (!failed(result, ") in unpacking partial_solution::theSolution")) {
        result = assignedList.ReadOvrinData(channel);
        failed(result, ") in unpacking partial_solution::assignedList");
    }
    if (result >= 0 && theSolution.num_objects() != assignedList.num_objects()) {
        result = PvmBadMsg;
        failed(result, ") in unpacking partial_solution: theSolution and assignedList differ in size");
    }
    if (result < 0) {
        theSolution = solution_vector();
        assignedList = assigned_objects();
    }
    return result;
}

partial_solution::partial_solution(Channel& channel) {
    theSolution.ReadOvrinData(channel);
    assignedList.ReadOvrinData(channel);
}
