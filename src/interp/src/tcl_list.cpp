#include "tcl_list.h"

#include <tcl.h>

std::string TclList(const std::vector<std::string>& words) {
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    // Tcl_Merge allocates the list, so it is copied into a string and then freed with Tcl_Free.
    char* merged = Tcl_Merge(static_cast<int>(argv.size()), argv.data());
    std::string list(merged);
    Tcl_Free(merged);
    return list;
}
