#include "tcl_list.h"

#include <tcl.h>

#include <vector>

std::string TclList(std::initializer_list<const char*> words) {
    std::vector<const char*> argv(words);
    char* merged = Tcl_Merge(static_cast<int>(argv.size()), argv.data());
    std::string list(merged);
    Tcl_Free(merged);
    return list;
}
