#ifndef MEMORY_REPORT_H
#define MEMORY_REPORT_H

// Writes "Error (<result><what>" as one line on the standard error stream
// when result is negative; returns whether it was.
bool ReportFailure(int result, const char* what);

#endif
