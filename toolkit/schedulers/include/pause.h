#ifndef PAUSE_H
#define PAUSE_H

class Agent;

// A scheduler function: the pause between two steps is the global Tcl
// variable agent_pause, in seconds. The first call takes the variable's
// value (when it starts with a number) and links the variable to the
// scheduler's pause, so later settings apply from the next scheduling on;
// the link serves every agent of the process. Returns microseconds.
double SchedulerWithPause(Agent& agent);

// Reads agent_pause in the agent's interpreter into the pause and links the
// variable to it as a double.
void SetUpLink(Agent& agent);

#endif
