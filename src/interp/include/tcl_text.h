#ifndef TCL_TEXT_H
#define TCL_TEXT_H

#include <string>

// Text crossing into and out of Tcl. Tcl 8.6 keeps strings in a form of its
// own: UTF-8, but NUL as the two bytes C0 80 and a character beyond U+FFFF
// as two 3-byte surrogate halves. Raw text from outside is not in that form
// (Tcl crashes on a 4-byte UTF-8 character in it), so every way in converts
// it, and every way out converts it back, as Tcl's own channels do.

// The locale's encoding (Tcl's system encoding, which Tcl_FindExecutable
// sets): the command line and the terminal, as tclsh converts them.
std::string TclFromSystem(const char* text);
std::string SystemFromTcl(const char* text);

// UTF-8: text on the PVM wire. Bytes that are not UTF-8 come in as Tcl's
// UTF-8 reader takes them (each as the character of its value). A NUL goes
// out as C0 80, since a packed string ends at a NUL byte.
std::string TclFromUtf8(const char* text);
std::string Utf8FromTcl(const char* text);

// Writes before, then Tcl's text in the locale's encoding, and a line end to
// the standard error stream.
void ReportTclText(const std::string& before, const char* text);

#endif
