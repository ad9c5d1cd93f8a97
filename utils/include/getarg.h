#ifndef GETARG_H
#define GETARG_H

// Table-driven command-line options.
//
// A program registers its switches with _set_arg and their help lines with
// _set_hlp, calls _parse_arg once, then reads what was given with _get_cnt
// and _get_arg. Switches are named without their leading '-'. The record
// named "\377" (the single byte 0xFF) is the global record: it collects the
// tokens that do not begin with '-'. Every error writes one message to
// stderr and ends the process with the error's negative code; "-+" prints
// the help listing on stderr and ends the process with status 0.
//
// Names, texts and templates are taken as char* but only ever read; the
// library keeps its own copies of names and texts. _parse_arg changes
// argv[0] in place, and argument pointers point into argv, which must stay
// valid while they are read.

// One registered switch.
struct _arg_rec {
    char* option_name;       // own copy of the name, without '-'
    int max_optional;        // size of optional_args
    int n_optional;          // optional arguments collected so far
    char** optional_args;    // null when max_optional is 0
    int n_required;          // size of required_args
    int n_required_found;    // required arguments of the latest occurrence
    char** required_args;    // null when n_required is 0
    int times_seen;          // occurrences on the command line
    int text_flag;           // nonzero: the text follows the name in its token
    char* help_text;         // own copy of the help line, or null
    _arg_rec* next_option;   // next record in registration order
};

// Library state, shared by the parser and the help and error output.
extern _arg_rec* _arg_head;  // first record; null before any registration
extern char* progname;       // program name, inside argv[0]; null before parsing
extern char* _arg_usage;     // usage text, or null
extern char* _arg_info;      // info text (last line of the help), or null

// Registry and parsing.
void _set_arg(char* name, int n_required, int max_optional, int text_flag);
int _set_hlp(char* name, char* text);  // 0, or -1 for an unknown switch
int _set_usg(char* text);
int _set_info(char* text);
void _parse_arg(int argc, char** argv);
// kind 0 required found, 1 optional found, 2 both, 3 times seen; else -1.
int _get_cnt(char* name, int kind);
// kind 0 required, 1 optional, 2 required then optional; else null.
char* _get_arg(char* name, int index, int kind);
// First record, in registration order, whose name is a prefix of token.
_arg_rec* _arg_look(char* token);

// Help, usage and errors; none of the ending functions returns.
[[noreturn]] void _arg_help();
void _arg_usg_msg(char* text);
void _arg_hlp_msg(char* name, char* help, int req, int opt);
[[noreturn]] void _arg_error(int code, char* name);
void _arg_err_msg(char* templ, char* name);
// Writes templ into out (room for 255 characters and the NUL) with its
// first "%%" replaced by name; a name too long for the room is cut.
void _arg_merge(char* templ, char* name, char* out);

// Writes value in decimal and a blank, whatever the radix; returns buffer.
// Any int fits in ITOA_ROOM bytes.
char* itoa(int value, char* buffer, int radix);
enum { ITOA_ROOM = 13 };
// Lower-cases text in place; returns text.
char* strlwr(char* text);

#endif
