/*
 * Assigns a partial solution part by part, placements before flags.
 */
#include "partial_solution.h"

partial_solution& partial_solution::operator=(const partial_solution& ps) {
    theSolution = ps.theSolution;
    assignedList = ps.assignedList;
    return *this;
}
