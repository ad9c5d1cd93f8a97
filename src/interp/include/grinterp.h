#ifndef GRINTERP_H
#define GRINTERP_H

#include "tkpvminterp.h"

// The Tk and PVM interpreter with BLT's graph widget.
class GraphicsInterp : public TkPvmInterp {
public:
    GraphicsInterp(int execute_tag, int result_tag);
    GraphicsInterp(int execute_tag, int result_tag, const char* screenname, const char* basename,
                   const char* XClass, const char* prompt);

private:
    void InitBLT();
};

#endif
