#include "tclpvminterp.h"

#include <pvm3.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>

#include "fatal_assert.h"
#include "tcl_text.h"
#include "top_level_eval.h"

namespace {

void SendMessage(int tid, int tag, const char* text) {
    pvm_initsend(PvmDataDefault);
    pvm_pkstr(const_cast<char*>(text));  // PVM 3.4 declares a non-const pointer
    pvm_send(tid, tag);
}

void SendMessage(int tid, int tag, int code, const char* text) {
    pvm_initsend(PvmDataDefault);
    pvm_pkint(&code, 1, 1);
    pvm_pkstr(const_cast<char*>(text));
    pvm_send(tid, tag);
}

// Room for any string a message of `bytes` bytes can hold, with its NUL.
// Zero-filled: a packed string need not carry a NUL of its own, and no
// unpacking writes more than the message holds, so the text always ends
// inside the buffer.
std::unique_ptr<char[]> TextBuffer(int bytes) { return std::unique_ptr<char[]>(new char[bytes + 1]()); }

}  // namespace

TclPvmInterp::TclPvmInterp(int execute_tag, int result_tag)
    : task_id(pvm_mytid()), execute_tag(execute_tag), result_tag(result_tag) {
    FATAL_ASSERT(task_id >= 0);
}

TclPvmInterp::~TclPvmInterp() { pvm_exit(); }

int TclPvmInterp::ReceiveCommand(int /*bufid: the active buffer*/, int bytes, int from) {
    std::unique_ptr<char[]> script = TextBuffer(bytes);
    if (pvm_upkstr(script.get()) < 0) {
        std::cerr << "No command from pvm" << std::endl;
        return 1;
    }
    // The script is out of the message now: evaluating it may replace PVM's
    // active receive buffer. It runs as a script of its own at top level,
    // as Tk's send runs one, whatever the event loop is nested in. Scripts
    // and results travel in UTF-8.
    int code = EvalAsTopLevel(GetInterp(), TclFromUtf8(script.get()).c_str());
    SendMessage(from, result_tag, code, Utf8FromTcl(Tcl_GetStringResult(GetInterp())).c_str());
    return 0;
}

int TclPvmInterp::SendCommand(int task, const char* cmd, int* code) {
    SendMessage(task, execute_tag, Utf8FromTcl(cmd).c_str());
    while (pvm_pstat(task) == PvmOk && pvm_probe(task, result_tag) == 0) usleep(1000);
    if (pvm_probe(task, result_tag) <= 0) return 1;

    int bufid = pvm_recv(task, result_tag);
    int bytes = 0, tag = 0, from = 0;
    int info = pvm_bufinfo(bufid, &bytes, &tag, &from);
    if (info < 0) {
        std::cerr << "Error (" << info << ") in getting bufferinfo" << std::endl;
        return 1;
    }
    if (pvm_upkint(code, 1, 1) < 0) {
        std::cerr << "No code with command result" << std::endl;
        return 1;
    }
    std::unique_ptr<char[]> result = TextBuffer(bytes);
    if (pvm_upkstr(result.get()) < 0) {
        std::cerr << "No result with command" << std::endl;
        return 1;
    }
    std::string text = TclFromUtf8(result.get());
    Tcl_SetObjResult(GetInterp(), Tcl_NewStringObj(text.data(), static_cast<int>(text.size())));
    return 0;
}
