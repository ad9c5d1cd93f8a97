#ifndef MEMSTATISTICS_H
#define MEMSTATISTICS_H

class Agent;
class MHistory;

// Number of labelled message counters: one per message tag.
const int CODE_LABEL_COUNT = 33;

// Label of each memory counter: counter i counts the messages of tag i + 1.
extern const char* const CODE_LABELS[CODE_LABEL_COUNT];

// A display function for a memory monitor (agent must be a MemMonitor's
// Agent part). The first call hides the Tk main window, loads the
// statistics window script and builds the windows for the history's counters
// and the monitor's evaluation names; every call shows the counters and adds
// one point per evaluation to its graphs (x: the count of inserted
// solutions). Always returns 1; the history stays the caller's.
int TkPrintMemStatistics(Agent& agent, MHistory& history);

#endif
