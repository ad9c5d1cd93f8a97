#ifndef OBJECTS_SOLUTION_OBJECTS_H
#define OBJECTS_SOLUTION_OBJECTS_H

#include <istream>
#include <ostream>

#include "object2d.h"

// The objects of the packing problem; object i is the one that element i of
// a solution vector places. Copies are deep.
class solution_objects {
public:
    solution_objects() : nb_objects(0), theObject(nullptr) {}
    solution_objects(const solution_objects& so);
    // Reads the set from the named file. A null name, a file that cannot be
    // opened or one without a valid count gives an empty set, silently.
    explicit solution_objects(const char* file_name);
    ~solution_objects() { delete_structures(); }

    solution_objects& operator=(const solution_objects& so);

    // Forgets the array without releasing it; the count stays.
    void nullify() { theObject = nullptr; }
    void delete_structures();

    // A count, then for each object its index and its text form. Objects go
    // to the index the text gives; an index out of range, or a count that is
    // negative, too large or missing, fails the stream and ends the read (the
    // objects read until then stay). An object whose own text fails still
    // gets its "done reading" line before the read ends.
    std::istream& read_from_stream(std::istream& is);
    std::ostream& write_to_stream(std::ostream& os) const;

    int num_objects() const { return nb_objects; }
    const object2d& object(int i) const { return theObject[i]; }  // i is not checked

private:
    int nb_objects;
    object2d* theObject;
};

#endif
