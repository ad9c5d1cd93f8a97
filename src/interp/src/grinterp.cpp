#include "grinterp.h"

#include "fatal_assert.h"

extern "C" int Blt_Init(Tcl_Interp*);  // exported by libBLT, not declared in blt.h

GraphicsInterp::GraphicsInterp(int execute_tag, int result_tag) : TkPvmInterp(execute_tag, result_tag) {
    InitBLT();
}

GraphicsInterp::GraphicsInterp(int execute_tag, int result_tag, const char* screenname, const char* basename,
                               const char* XClass, const char* prompt)
    : TkPvmInterp(execute_tag, result_tag, screenname, basename, XClass, prompt) {
    InitBLT();
}

void GraphicsInterp::InitBLT() {
    int code = Blt_Init(GetInterp());
    // BLT 2.5 defines its commands in the namespace blt; scripts say plain "graph".
    if (code == TCL_OK) code = Tcl_Eval(GetInterp(), "namespace eval :: {namespace import ::blt::graph}");
    FATAL_ASSERT(code == TCL_OK);
}
