#include "tcl_text.h"

#include <tcl.h>

#include <cstdio>

namespace {

// Looked up once and kept for the life of the process.
Tcl_Encoding Utf8() {
    static Tcl_Encoding utf8 = Tcl_GetEncoding(nullptr, "utf-8");
    return utf8;
}

std::string Taken(Tcl_DString& converted) {
    std::string text(Tcl_DStringValue(&converted), Tcl_DStringLength(&converted));
    Tcl_DStringFree(&converted);
    return text;
}

// A null encoding is Tcl's system encoding.
std::string Into(Tcl_Encoding encoding, const char* text) {
    Tcl_DString converted;
    Tcl_ExternalToUtfDString(encoding, text, -1, &converted);
    return Taken(converted);
}

std::string OutOf(Tcl_Encoding encoding, const char* text) {
    Tcl_DString converted;
    Tcl_UtfToExternalDString(encoding, text, -1, &converted);
    return Taken(converted);
}

}  // namespace

std::string TclFromSystem(const char* text) { return Into(nullptr, text); }

std::string SystemFromTcl(const char* text) { return OutOf(nullptr, text); }

std::string TclFromUtf8(const char* text) { return Into(Utf8(), text); }

// Tcl's UTF-8 writer makes each NUL a NUL byte. The text is copied once,
// each NUL written as C0 80 on the way.
std::string Utf8FromTcl(const char* text) {
    std::string utf8 = OutOf(Utf8(), text);
    size_t nul = utf8.find('\0');
    if (nul == std::string::npos) return utf8;
    std::string wire;
    size_t from = 0;
    for (; nul != std::string::npos; from = nul + 1, nul = utf8.find('\0', from))
        wire.append(utf8, from, nul - from).append("\xC0\x80");
    return wire.append(utf8, from, std::string::npos);
}

void ReportTclText(const std::string& before, const char* text) {
    std::string line = before + SystemFromTcl(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}
