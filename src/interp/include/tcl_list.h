#ifndef TCL_LIST_H
#define TCL_LIST_H

#include <string>
#include <vector>

// The Tcl list of words: each word quoted as Tcl would (Tcl_Merge), so that
// evaluating the list runs its first word with the others as arguments,
// whatever characters they hold.
std::string TclList(const std::vector<std::string>& words);

#endif
