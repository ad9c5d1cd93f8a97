// Scripts evaluated as at top level from inside a procedure: each must end
// as the same script ends when Tcl evaluates it with nothing in progress.
#include <gtest/gtest.h>
#include <tcl.h>

#include <string>
#include <vector>

#include "interp.h"
#include "top_level_eval.h"

namespace {

// Everything that tells apart how a script ended: the return code, the result string and, for
// errors only, the -errorcode entry of the return options. Two outcomes are equal only when all
// three match.
struct Outcome {
    int code;
    std::string result;
    std::string error_code;  // -errorcode of an error, else empty

    bool operator==(const Outcome& o) const {
        return code == o.code && result == o.result && error_code == o.error_code;
    }
};

// gtest prints an Outcome with this when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << o.code << " {" << o.result << "} {" << o.error_code << "}";
}

// Tcl_GetReturnOptions hands back a dictionary with a reference count of zero, so it is
// incremented here and decremented afterwards to free it. The key object gets the same treatment.
// With a null interpreter Tcl_DictObjGet writes no error into the result, and it leaves value null
// when the key is absent.
Outcome Take(Tcl_Interp* interp, int code) {
    Outcome o{code, Tcl_GetStringResult(interp), ""};
    if (code == TCL_ERROR) {
        Tcl_Obj* options = Tcl_GetReturnOptions(interp, code);
        Tcl_IncrRefCount(options);
        Tcl_Obj* key = Tcl_NewStringObj("-errorcode", -1);
        Tcl_IncrRefCount(key);
        Tcl_Obj* value = nullptr;
        Tcl_DictObjGet(nullptr, options, key, &value);
        if (value) o.error_code = Tcl_GetString(value);
        Tcl_DecrRefCount(key);
        Tcl_DecrRefCount(options);
    }
    return o;
}

// The scripts that the command `probe` evaluates, and what each gave.
struct Probe {
    std::vector<std::string> scripts;
    std::vector<Outcome> outcomes;
};

// The body of the `probe` command. It is called from inside a procedure, evaluates each stored
// script through EvalAsTopLevel, and appends that script's Outcome.
int ProbeCmd(ClientData data, Tcl_Interp* interp, int /*argc*/, const char** /*argv*/) {
    Probe* probe = static_cast<Probe*>(data);
    for (const std::string& script : probe->scripts)
        probe->outcomes.push_back(Take(interp, EvalAsTopLevel(interp, script.c_str())));
    // Without the reset, the last script's result or error message would become probe's own
    // result. Returning TCL_OK lets the calling procedure carry on, whatever the scripts did.
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// Covers each way a script can end: plain values, return with different -code and -level options,
// a bare break and continue, and errors raised explicitly or by an unknown command.
const std::vector<std::string> kScripts = {
    "info level",
    "set x 1; expr {$x + 1}",
    "return 5",
    "return",
    "return -code error -errorcode {APP FAILED} oops",
    "return -code break",
    "return -code continue",
    "return -code return r",
    "return -level 2 deep",
    "return -code 7 odd",
    "return -level 0 -code 3",
    "break",
    "continue",
    "error boom",
    "no_such_command",
};

}  // namespace

// Expected outcomes come from a separate interpreter that evaluates each script with Tcl_EvalEx
// and no frame in progress. The same scripts then run through probe inside proc inner, which holds
// a local x, and every outcome must match.
TEST(EvalAsTopLevel, NestedScriptEndsAsAtTopLevel) {
    Interp top;
    std::vector<Outcome> expected;
    for (const std::string& script : kScripts)
        expected.push_back(Take(top.GetInterp(), Tcl_EvalEx(top.GetInterp(), script.c_str(), -1, 0)));

    Interp nested;
    // The scripts are copied in and outcomes starts empty; probe adds exactly one entry per
    // script.
    Probe probe{kScripts, {}};
    Tcl_CreateCommand(nested.GetInterp(), "probe", ProbeCmd, &probe, nullptr);
    ASSERT_EQ(nested.ExecuteCommand("proc inner {} {set x local; probe}; inner"), TCL_OK) << nested.Result();
    ASSERT_EQ(probe.outcomes.size(), kScripts.size());
    for (size_t i = 0; i < kScripts.size(); ++i) EXPECT_EQ(probe.outcomes[i], expected[i]) << kScripts[i];

    // A few of those spelt out: the global frame, and no code but ok or error.
    EXPECT_EQ(probe.outcomes[0], (Outcome{TCL_OK, "0", ""}));
    EXPECT_EQ(probe.outcomes[2], (Outcome{TCL_OK, "5", ""}));
    // Index 8 is "return -level 2 deep". It leaves code 2 with nothing above to catch it, which
    // becomes an error carrying the errorcode TCL UNEXPECTED_RESULT_CODE 2.
    EXPECT_EQ(probe.outcomes[8], (Outcome{TCL_ERROR, "command returned bad code: 2", "TCL UNEXPECTED_RESULT_CODE 2"}));
    // Index 11 is a bare break: code 3 becomes the outside-of-a-loop error, with errorcode TCL
    // UNEXPECTED_RESULT_CODE 3.
    EXPECT_EQ(probe.outcomes[11],
              (Outcome{TCL_ERROR, "invoked \"break\" outside of a loop", "TCL UNEXPECTED_RESULT_CODE 3"}));
}

// "set secret 99" run from probe must write the global secret while the procedure's local secret
// stays 1. "info exists x" must not see the procedure's local x.
TEST(EvalAsTopLevel, VariablesAreTheGlobalOnes) {
    Interp interp;
    Probe probe{{"set secret 99", "info exists x"}, {}};
    Tcl_CreateCommand(interp.GetInterp(), "probe", ProbeCmd, &probe, nullptr);
    ASSERT_EQ(interp.ExecuteCommand("proc inner {} {set secret 1; set x 2; probe; return $secret}; inner"), TCL_OK);
    EXPECT_STREQ(interp.Result(), "1");
    // "0" shows that the x set inside inner is invisible to the top-level evaluation.
    EXPECT_EQ(probe.outcomes[1], (Outcome{TCL_OK, "0", ""}));
    ASSERT_EQ(interp.ExecuteCommand("set ::secret"), TCL_OK);
    EXPECT_STREQ(interp.Result(), "99");
}
