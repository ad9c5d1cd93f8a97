// The X fixture gives the tests a display on which Tk opens windows and BLT draws graphs.
#include <gtest/gtest.h>
#include <tcl.h>
#include <tk.h>

extern "C" int Blt_Init(Tcl_Interp*);  // exported by libBLT, not declared in blt.h

TEST(X11Fixture, OpensTkWindowWithBltGraph) {
    ASSERT_NE(getenv("DISPLAY"), nullptr);
    Tcl_Interp* interp = Tcl_CreateInterp();
    ASSERT_EQ(Tcl_Init(interp), TCL_OK) << Tcl_GetStringResult(interp);
    ASSERT_EQ(Tk_Init(interp), TCL_OK) << Tcl_GetStringResult(interp);
    ASSERT_EQ(Blt_Init(interp), TCL_OK) << Tcl_GetStringResult(interp);

    const char* script =
        "toplevel .t; blt::graph .t.g; pack .t.g;"
        ".t.g element create e -data {0 1 1 2}; update;"
        "list [winfo ismapped .t] [.t.g element cget e -data]";
    ASSERT_EQ(Tcl_Eval(interp, script), TCL_OK) << Tcl_GetStringResult(interp);
    EXPECT_STREQ(Tcl_GetStringResult(interp), "1 {0.0 1.0 1.0 2.0}");
    Tcl_DeleteInterp(interp);
}
