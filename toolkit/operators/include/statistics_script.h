#ifndef STATISTICS_SCRIPT_H
#define STATISTICS_SCRIPT_H

// The Tcl script that defines the procedures of the statistics window:
// build_statistics, set_name, buildGraph, set_counter and graph_evaluation.
// It is compiled into the program from statistics.tcl and evaluated once.
extern const char TCL_CODE[];

#endif
