#ifndef TCL_LIST_H
#define TCL_LIST_H

#include <initializer_list>
#include <string>

// The Tcl list of words: each word quoted as Tcl would (Tcl_Merge), so that
// evaluating the list runs its first word with the others as arguments,
// whatever characters they hold.
std::string TclList(std::initializer_list<const char*> words);

#endif
