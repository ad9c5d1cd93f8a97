// The interpreter on its own: evaluation results and Tk left out without a window.
#include <gtest/gtest.h>
#include <tk.h>

#include <string>

#include "interp.h"
#include "tkinterp.h"

// One interpreter runs all the cases in order, so state such as the variables a and b set by the
// third script stays defined for the cases after it.
TEST(Interp, ExecuteCommandGivesCodeAndResult) {
    struct Case {
        const char* script;
        int code;
        std::string result;
    };
    const Case cases[] = {
        {"", TCL_OK, ""},
        {"no_such_command", TCL_ERROR, "invalid command name \"no_such_command\""},
        {"set a 2; set b 3; expr {$a * $b}", TCL_OK, "6"},
        {"return -code break", TCL_ERROR, "invoked \"break\" outside of a loop"},
        {"list {a b} c", TCL_OK, "{a b} c"},
    };
    Interp interp;
    for (const Case& c : cases) {
        EXPECT_EQ(interp.ExecuteCommand(c.script), c.code) << c.script;
        // Result is read after each call, so it holds only that script's outcome: an error message
        // replaces whatever the case before it left.
        EXPECT_EQ(interp.Result(), c.result) << c.script;
    }
}

TEST(Interp, RunsTheTclLibraryStartUpScript) {
    Interp interp;
    // init.tcl defines the unknown handler and the auto loader.
    ASSERT_EQ(interp.ExecuteCommand("info procs unknown"), TCL_OK);
    // With a pattern, info procs returns only the matching procedure names, so "unknown" shows
    // that the start-up script defined that procedure.
    EXPECT_STREQ(interp.Result(), "unknown");
}

TEST(TkInterp, WithoutMainWindowLeavesTkOut) {
    TkInterp tk;
    // Tk_MainWindow returns null when the interpreter has no Tk main window, and a TkInterp built
    // with no arguments creates none.
    EXPECT_EQ(Tk_MainWindow(tk.GetInterp()), nullptr);
    // Because Tk was never loaded, the package query fails, and so does winfo, which is a Tk
    // command.
    EXPECT_EQ(tk.ExecuteCommand("package present Tk"), TCL_ERROR);
    EXPECT_EQ(tk.ExecuteCommand("winfo exists ."), TCL_ERROR);
}
