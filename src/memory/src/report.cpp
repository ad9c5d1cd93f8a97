/*
 * Shared error line for failed PVM-style results.
 */
#include "report.h"

#include <iostream>

bool ReportFailure(int result, const char* what) {
    if (result >= 0) return false;
    std::cerr << "Error (" << result << what << std::endl;
    return true;
}
