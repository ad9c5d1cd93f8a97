// Entry of a Tk agent that watches one memory: reads the command line,
// builds the agent, runs an optional Tcl command, checks into the Ovrin and
// serves the Tk event loop. The build-time settings (AGENT_NAME and the
// others set in src/agent/CMakeLists.txt) fix the agent for this program.
#include <pvm3.h>
#include <tcl.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PvmChannel.h"
#include "getarg.h"
#include "memstatistics.h"
#include "pause.h"
#include "tcl_list.h"
#include "tcl_text.h"
#include "zorvane.h"

#ifndef MEMMONITOR_AGENT
#error "this entry builds a memory monitor only: MEMMONITOR_AGENT must be set"
#endif

namespace {

// The command line: the memory's task id as the positional argument and the
// switches, registered in this order. The option library takes writable
// strings, so names and help texts are kept in arrays.
struct Option {
    char name[12];
    int n_required;
    char help[48];
};

enum OptionId { MEMORY_TID, OVRIN, NAME, CMD, ITERATIONS, EVALS };

Option options[] = {
    {"\377", 1, "memory_tid"},  // the global record: positional arguments
    {"ovrin", 2, "\t\t[-ovrin ovrin_name ovrin_task_id]"},
    {"name", 1, "\t\t[-name agent_name]"},
    {"cmd", 1, "\t\t[-cmd cmd_to_execute]"},
    {"iterations", 1, "\t\t[-iterations number_of_iterations]"},
    {"evals", 1, "\t\t[-evals string_of_evaluationtion_names]"},
};

bool given(OptionId id) {
    return _get_cnt(options[id].name, 3) != 0;
}

char* argument(OptionId id, int index) {
    return _get_arg(options[id].name, index, 2);
}

// The leading decimal number of text, as "%d" reads it (white space and a
// sign first; "12abc" is 12, "0x1f" is 0), when it fits an int: "%d" wraps
// a larger number silently. Otherwise writes complaint and shown on one line
// and ends the process with -1.
int number_or_exit(const char* text, const char* complaint, const char* shown) {
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        std::fprintf(stderr, "%s%s\n", complaint, shown);
        std::fflush(stderr);
        std::exit(-1);
    }
    return static_cast<int>(value);
}

// Evaluates cmd and returns its completion code, with its result as the
// interpreter's. Tcl 8.6's Tcl_Eval turns a top-level return into TCL_OK and
// a break or continue into an error; under catch the command's own code
// shows, as Tcl 7.4's Tcl_Eval returned it.
int Evaluate(Interp& interp, const char* cmd) {
    int code = TCL_ERROR;
    if (interp.ExecuteCommand(TclList({"catch", cmd, "::zorvane_cmd_result"}).c_str()) == TCL_OK)
        code = std::atoi(interp.Result());
    Tcl_Interp* tcl = interp.GetInterp();
    if (const char* result = Tcl_GetVar(tcl, "::zorvane_cmd_result", TCL_GLOBAL_ONLY)) {
        Tcl_SetResult(tcl, const_cast<char*>(result), TCL_VOLATILE);
        Tcl_UnsetVar(tcl, "::zorvane_cmd_result", TCL_GLOBAL_ONLY);
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any other Tcl call, as Tcl's embedding interface asks: Tcl finds
    // its library and takes its system encoding from the locale, as in tclsh,
    // so the console writes what the terminal reads.
    Tcl_FindExecutable(argv[0]);
    int ovrin_tid = -1;
    char default_name[] = AGENT_NAME;
    char* name = default_name;
    char* ovrin_name = nullptr;

    for (Option& option : options) {
        _set_arg(option.name, option.n_required, 0, 0);
        _set_hlp(option.name, option.help);
    }
    char default_evals[] = "";

    _parse_arg(argc, argv);

    if (given(NAME)) name = argument(NAME, 0);

    int memory_tid =
        number_or_exit(_get_arg(options[MEMORY_TID].name, 0, 0), "memory_tid is not an integer", "");

    if (given(ITERATIONS)) {
        char* text = argument(ITERATIONS, 0);
        number_or_exit(text, "iterations flag not followed by a number, got: ", text);  // checked only
    }

    // The console's prompt; the interpreter keeps its own copy.
    std::string prompt = std::string(name) + ": ";

    if (given(OVRIN)) {
        ovrin_name = argument(OVRIN, 0);
        char* text = argument(OVRIN, 1);
        ovrin_tid = number_or_exit(text, "ovrin flag not followed by a number, got: ", text);
    }

    char* evals = given(EVALS) ? argument(EVALS, 0) : default_evals;

    // The agent's name names its Tcl command and the Tk application: the
    // agent cannot be built without one.
    if (name[0] == '\0') {
        std::fprintf(stderr, "name flag followed by an empty name\n");
        std::fflush(stderr);
        std::exit(-1);
    }

    PvmChannel memory(memory_tid);
    char tk_class[] = "Tk";
    // Never deleted: the process ends through the agent's exit, or right
    // after the event loop.
    Zorvane* agent = new Zorvane(name, ovrin_name, nullptr, name, tk_class, prompt.data(), AGENT_MONITOR,
                                 AGENT_SCHEDULER, evals, memory);
    TkAgent* tkagent = agent;

    if (given(CMD)) {
        char* cmd = argument(CMD, 0);
        // A return, break or continue fails as an error does. The command is
        // taken, and its result written, in the locale's encoding.
        if (Evaluate(*tkagent, TclFromSystem(cmd).c_str()) != TCL_OK) {
            ReportTclText(std::string("Error in executing '") + cmd + "':", tkagent->Result());
            pvm_exit();
            std::exit(-1);
        }
    }

    PvmChannel ovrin(ovrin_tid);
    tkagent->CheckInToOvrin(ovrin_name, ovrin);
    tkagent->Loop();
    pvm_exit();  // the process leaves PVM on every way it ends
    return 0;
}
