#include "tkUtils.h"

#include <unistd.h>

#include <string>

#include "tcl_list.h"
#include "tcl_text.h"

namespace {

const int kReadSize = 4000;
const int kPromptChars = 20;  // of the prompt shown

// Console state, one per process.
int do_prompt = 0;
int command_incomplete = 0;
struct ConsoleText {
    Tcl_DString text;
    ConsoleText() { Tcl_DStringInit(&text); }
} command;

// Tcl 7.4 wrote puts through stdio; Tcl 8.6 buffers its own channels, so the
// console writes through Tcl's stdout channel to stay in order with the
// prompt script's and the commands' output.
void WriteOut(const char* text) {
    if (Tcl_Channel out = Tcl_GetStdChannel(TCL_STDOUT)) Tcl_WriteChars(out, text, -1);
}

void FlushOut() {
    if (Tcl_Channel out = Tcl_GetStdChannel(TCL_STDOUT)) Tcl_Flush(out);
}

void Prompt(Tcl_Interp* interp, int partial) {
    const char* value = Tcl_GetVar(interp, partial ? "tcl_prompt2" : "tcl_prompt1", TCL_GLOBAL_ONLY);
    bool use_default = value == nullptr;
    if (value) {
        std::string script(value);  // the script may change its own variable
        if (Tcl_Eval(interp, script.c_str()) != TCL_OK) {
            Tcl_AddErrorInfo(interp, "\n    (script that generates prompt)");
            ReportTclText("", Tcl_GetStringResult(interp));
            use_default = true;
        }
    }
    if (use_default && !partial) WriteOut("% ");
    FlushOut();
}

// Where the first count characters of text in Tcl's form end. Tcl counts
// 16-bit units, a character beyond U+FFFF as its two surrogate halves; here
// such a pair is one character, so a cut never splits it.
const char* AfterCharacters(const char* text, int count) {
    const char* at = text;
    for (int n = 0; n < count && *at; ++n) {
        Tcl_UniChar unit = 0;
        at += Tcl_UtfToUniChar(at, &unit);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            Tcl_UniChar low = 0;
            int length = Tcl_UtfToUniChar(at, &low);
            if (low >= 0xDC00 && low <= 0xDFFF) at += length;
        }
    }
    return at;
}

// The primary prompt's script: puts the prompt's first characters, quoted as
// one word whatever they are. The cut falls between characters, never inside
// one.
std::string PromptScript(const char* prompt) {
    std::string head(prompt, AfterCharacters(prompt, kPromptChars));
    return TclList({"puts", "stdout", head, "nonewline"});
}

// Tk 8.6 has no public Tk_CreateMainWindow: Tk_Init creates the main window
// (and loads Tk), taking the application name and screen from the Tcl
// variable argv. argv and argc are put back as they were afterwards.
Tk_Window StartTk(Tcl_Interp* interp, const char* screenname, const char* basename) {
    Tcl_Obj* saved_argv = Tcl_GetVar2Ex(interp, "argv", nullptr, TCL_GLOBAL_ONLY);
    Tcl_Obj* saved_argc = Tcl_GetVar2Ex(interp, "argc", nullptr, TCL_GLOBAL_ONLY);
    for (Tcl_Obj* saved : {saved_argv, saved_argc})
        if (saved) Tcl_IncrRefCount(saved);

    Tcl_Obj* args = Tcl_NewListObj(0, nullptr);
    Tcl_ListObjAppendElement(nullptr, args, Tcl_NewStringObj("-name", -1));
    Tcl_ListObjAppendElement(nullptr, args, Tcl_NewStringObj(basename, -1));
    if (screenname) {
        Tcl_ListObjAppendElement(nullptr, args, Tcl_NewStringObj("-display", -1));
        Tcl_ListObjAppendElement(nullptr, args, Tcl_NewStringObj(screenname, -1));
    }
    Tcl_SetVar2Ex(interp, "argv", nullptr, args, TCL_GLOBAL_ONLY);
    int code = Tk_Init(interp);

    const char* names[] = {"argv", "argc"};
    Tcl_Obj* saved[] = {saved_argv, saved_argc};
    for (int i = 0; i < 2; ++i) {
        if (saved[i]) {
            Tcl_SetVar2Ex(interp, names[i], nullptr, saved[i], TCL_GLOBAL_ONLY);
            Tcl_DecrRefCount(saved[i]);
        } else {
            Tcl_UnsetVar(interp, names[i], TCL_GLOBAL_ONLY);
        }
    }
    return code == TCL_OK ? Tk_MainWindow(interp) : nullptr;
}

void WatchStdin(Tcl_Interp* interp, int mask) {
    // Tk_CreateFileHandler and Tk_DeleteFileHandler are Tcl's calls in Tk 8.6.
    Tcl_CreateFileHandler(0, mask, LocalStdinProc, interp);
}

// The console text gathered so far in Tcl's internal form. The bytes read
// are taken in Tcl's system encoding, in which Tcl's stdout writes, so the
// terminal gets back what it sent. Converting them as a whole, as Tcl's
// channels convert what they read, makes a NUL byte a character (C0 80)
// instead of the end of the text, and keeps whole a character whose bytes
// came in two reads.
Tcl_Obj* GatheredText() {
    Tcl_DString utf;
    Tcl_ExternalToUtfDString(nullptr, Tcl_DStringValue(&command.text), Tcl_DStringLength(&command.text),
                             &utf);
    Tcl_Obj* text = Tcl_NewStringObj(Tcl_DStringValue(&utf), Tcl_DStringLength(&utf));
    Tcl_DStringFree(&utf);
    return text;
}

// Evaluates the gathered text as one command, reading no input meanwhile,
// and shows its result: every result with a prompt, else errors only.
void Evaluate(Tcl_Interp* interp, Tcl_Obj* text) {
    WatchStdin(interp, 0);
    int code = Tcl_RecordAndEvalObj(interp, text, 0);
    WatchStdin(interp, TCL_READABLE);
    Tcl_DStringFree(&command.text);
    const char* result = Tcl_GetStringResult(interp);
    if (*result && (code != TCL_OK || do_prompt)) {
        WriteOut(result);
        WriteOut("\n");
        FlushOut();
    }
}

}  // namespace

Tk_Window CreateTkMainWindow(Tcl_Interp* interp, const char* screenname, const char* basename,
                             const char* XClass, const char* prompt) {
    std::string screen = screenname ? TclFromSystem(screenname) : "";
    Tk_Window window = StartTk(interp, screenname ? screen.c_str() : nullptr, TclFromSystem(basename).c_str());
    if (!window) {
        ReportTclText("", Tcl_GetStringResult(interp));
        return nullptr;
    }
    Tk_SetClass(window, TclFromSystem(XClass).c_str());

    Tcl_SetVar(interp, "tcl_interactive", prompt ? "1" : "0", TCL_GLOBAL_ONLY);
    if (prompt) {
        WatchStdin(interp, TCL_READABLE);
        do_prompt = 1;
        Tcl_SetVar(interp, "tcl_prompt1", PromptScript(TclFromSystem(prompt).c_str()).c_str(), TCL_GLOBAL_ONLY);
        Prompt(interp, 0);
        Tcl_DStringFree(&command.text);
    }
    if (Tcl_AppInit(interp) != TCL_OK)
        ReportTclText("Tcl_AppInit failed: ", Tcl_GetStringResult(interp));
    return window;
}

void LocalStdinProc(ClientData clientData, int /*mask*/) {
    Tcl_Interp* interp = static_cast<Tcl_Interp*>(clientData);
    char input[kReadSize];
    ssize_t count = read(0, input, sizeof input);
    if (count <= 0) {
        if (!command_incomplete) {
            if (do_prompt) {
                Tcl_Eval(interp, "exit");
                Tcl_Exit(1);  // only when "exit" came back
            }
            Tcl_DeleteFileHandler(0);
            return;
        }
        count = 0;  // evaluate the pending text as it stands
    }
    Tcl_DStringAppend(&command.text, input, static_cast<int>(count));
    bool ends_line = count > 0 && (input[count - 1] == '\n' || input[count - 1] == ';');
    if (count > 0 && !ends_line) {
        command_incomplete = 1;
    } else {
        Tcl_Obj* text = GatheredText();
        Tcl_IncrRefCount(text);
        command_incomplete = count > 0 && !Tcl_CommandComplete(Tcl_GetString(text));
        if (!command_incomplete) Evaluate(interp, text);
        Tcl_DecrRefCount(text);
    }
    if (do_prompt) Prompt(interp, command_incomplete);
}
