#ifndef OBJECTS_PARTIAL_SOLUTION_H
#define OBJECTS_PARTIAL_SOLUTION_H

#include "assigned_objects.h"
#include "solution_vector.h"

// The data item the memories hold for the packing problem: a placement per
// object and the flags telling which placements are in force. In a
// consistent one both parts count the same objects.
class partial_solution : public OvrinData {
public:
    partial_solution() {}
    partial_solution(const partial_solution& ps) = default;
    // Reads both parts from the message being read, the second even when the
    // first failed; the counts are not compared and the results are dropped.
    explicit partial_solution(Channel& channel);
    ~partial_solution() override {}

    // theSolution, then assignedList; see solution_wire.cpp. A failed read, or
    // parts whose counts differ, leave both parts empty with a negative result.
    int ReadOvrinData(Channel& channel) override;
    int WriteOvrinData(Channel& channel) const override;

    partial_solution& operator=(const partial_solution& ps);

    const solution_vector& solution() const { return theSolution; }
    const assigned_objects& assigned() const { return assignedList; }
    solution_vector& solution() { return theSolution; }
    assigned_objects& assigned() { return assignedList; }

private:
    solution_vector theSolution;
    assigned_objects assignedList;
};

#endif
