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

std::string Utf8FromTcl(const char* text) {
    std::string utf8 = OutOf(Utf8(), text);
    for (size_t at = utf8.find('\0'); at != std::string::npos; at = utf8.find('\0', at + 2))
        utf8.replace(at, 1, "\xC0\x80");
    return utf8;
}

void ReportTclText(const std::string& before, const char* text) {
    std::string line = before + SystemFromTcl(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}
