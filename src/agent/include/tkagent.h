#ifndef TKAGENT_H
#define TKAGENT_H

#include "agent.h"
#include "grinterp.h"

// GraphicsInterp carries a TclPvmInterp of its own besides the virtual one of
// the Agent part; the Agent part's is the one reached, so the layout is meant.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winaccessible-base"

// An agent driven from the Tk event loop. A Tcl command named after the agent
// runs its steps: "NAME schedule" asks Schedule for the delay and queues
// "NAME execute" that much later; "NAME execute" runs Execute and queues
// "NAME schedule" at once. The first schedule is queued when the agent is
// built. Tcl's exit is replaced by one that checks the agent out of its Ovrin
// first, and incoming PVM messages are handled from the event loop (a quit
// message runs exit). The steps themselves belong to a derived class.
class TkAgent : public Agent, public virtual GraphicsInterp {
public:
    TkAgent(const char* agent_name, const char* ovrin_name);
    ~TkAgent() override;

    int Execute() override;
    double Schedule() override;
    Evaluation* RequestEvaluation(int solution_id, char* names) override;

private:
    void Init();
};

#pragma GCC diagnostic pop

#endif
