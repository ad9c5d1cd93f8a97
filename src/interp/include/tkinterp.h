#ifndef TKINTERP_H
#define TKINTERP_H

#include "interp.h"

// Tk in the process's interpreter.
class TkInterp : public virtual Interp {
public:
    // Checks that Tk is loaded when the interpreter already has a main window;
    // without one it leaves the interpreter without Tk.
    TkInterp();
    // Creates the main window (with the console when `prompt` is not null)
    // and loads Tk. A null `screenname` means the default display.
    TkInterp(const char* screenname, const char* basename, const char* XClass, const char* prompt);
};

#endif
