#ifndef TCLPVMINTERP_H
#define TCLPVMINTERP_H

#include "interp.h"

// Enrols the process with PVM and serves or sends Tcl scripts as messages:
// a script travels under execute_tag, its completion code and result text
// come back under result_tag. Scripts and results travel in UTF-8.
class TclPvmInterp : public virtual Interp {
public:
    TclPvmInterp(int execute_tag, int result_tag);
    ~TclPvmInterp();  // leaves PVM (later calls in the process do nothing)

    int TaskId() const { return task_id; }

    // Has `task` evaluate `cmd` and waits, with no time limit, until the answer
    // arrives or the task stops running. Returns 0 with the remote completion
    // code in *code and the remote result as this interpreter's result, else 1.
    int SendCommand(int task, const char* cmd, int* code);
    // Evaluates the script of the message in PVM's active receive buffer
    // (whose id, size and sender pvm_bufinfo gave) and answers the sender.
    // Returns 0 when answered, 1 when the message held no script.
    int ReceiveCommand(int bufid, int bytes, int from);

private:
    int task_id;
    int execute_tag;
    int result_tag;
};

#endif
