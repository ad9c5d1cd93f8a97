// Switch registry, command-line parsing and the queries on the result.
#include "getarg.h"

#include <cstring>
#include <new>

_arg_rec* _arg_head = nullptr;
char* progname = nullptr;
char* _arg_usage = nullptr;
char* _arg_info = nullptr;

namespace {

char global_name[] = "\377";
char help_name[] = "+";  // stands for the help and info texts in errors

// A new copy of text, or null when memory ran out.
char* copy_text(const char* text) {
    char* copy = new (std::nothrow) char[std::strlen(text) + 1];
    if (copy) std::strcpy(copy, text);
    return copy;
}

// A zero-filled array of n argument pointers; null when n is 0.
char** new_slots(int n, char* name) {
    if (n == 0) return nullptr;
    char** slots = new (std::nothrow) char*[n]();
    if (!slots) _arg_error(-6, name);
    return slots;
}

// Replaces *field by a copy of text.
void keep_text(char*& field, char* text) {
    char* copy = copy_text(text);
    if (!copy) _arg_error(-6, help_name);
    delete[] field;
    field = copy;
}

bool is_argument(int index, int argc, char** argv) {
    return index < argc && argv[index][0] != '-';
}

// Stores the attached text of a text switch in its next free slot. The slot
// counters are never reset, so a text switch given more often than it has
// slots keeps its first texts and drops the rest.
void store_text(_arg_rec* rec, char* text) {
    if (rec->n_required != 0) {
        if (rec->n_required_found < rec->n_required)
            rec->required_args[rec->n_required_found++] = text;
    } else if (rec->n_optional < rec->max_optional) {
        rec->optional_args[rec->n_optional++] = text;
    }
}

// Takes the optional arguments of rec from argv[next] on; returns the index
// of the first token not taken. When overflow_code is nonzero, one argument
// more than the slots is that error instead of the end of the run.
int take_optional(_arg_rec* rec, int argc, char** argv, int next, int overflow_code) {
    while (is_argument(next, argc, argv)) {
        if (rec->n_optional >= rec->max_optional) {
            if (overflow_code) _arg_error(overflow_code, rec->option_name);
            break;
        }
        rec->optional_args[rec->n_optional++] = argv[next++];
    }
    return next;
}

// Takes the n_required arguments of rec from argv[next] on.
int take_required(_arg_rec* rec, int argc, char** argv, int next) {
    rec->n_required_found = 0;
    while (rec->n_required_found < rec->n_required) {
        if (!is_argument(next, argc, argv)) _arg_error(-2, rec->option_name);
        rec->required_args[rec->n_required_found++] = argv[next++];
    }
    return next;
}

// Reads the switches of one token (chars: the token after its '-') and the
// arguments they take from argv[next] on; returns the next token to walk.
int parse_switches(char* chars, int argc, char** argv, int next) {
    while (*chars) {
        if (*chars == '+') _arg_help();
        if (static_cast<unsigned char>(*chars) == 0xFF) _arg_error(-7, global_name);
        _arg_rec* rec = _arg_look(chars);
        if (!rec) _arg_error(-1, chars);
        ++rec->times_seen;
        chars += std::strlen(rec->option_name);
        if (rec->text_flag) {
            if (*chars)
                store_text(rec, chars);
            else if (rec->n_required != 0 && !is_argument(next, argc, argv))
                _arg_error(-3, rec->option_name);
            break;
        }
        if (rec->n_required != 0) next = take_required(rec, argc, argv, next);
        if (rec->max_optional != 0) next = take_optional(rec, argc, argv, next, 0);
    }
    return next;
}

// Gives the run of positional tokens starting at argv[first] to the global
// record; returns the next token to walk.
int parse_positionals(int argc, char** argv, int first) {
    _arg_rec* global = _arg_look(global_name);
    if (!global) return first + 1;
    if (global->n_required == 0 && global->max_optional == 0) _arg_error(-5, global_name);
    int next = first;
    if (global->n_required != 0) next = take_required(global, argc, argv, next);
    if (global->max_optional != 0) next = take_optional(global, argc, argv, next, -5);
    return next;
}

// The program name: argv[0] after its last backslash, lower-cased and cut
// at its last '.', in place.
char* program_name(char* argv0) {
    char* slash = std::strrchr(argv0, '\\');
    char* name = strlwr(slash ? slash + 1 : argv0);
    char* dot = std::strrchr(name, '.');
    if (dot) *dot = '\0';
    return name;
}

}  // namespace

_arg_rec* _arg_look(char* token) {
    for (_arg_rec* rec = _arg_head; rec; rec = rec->next_option) {
        size_t length = std::strlen(rec->option_name);
        if (std::strncmp(rec->option_name, token, length) == 0) return rec;
    }
    return nullptr;
}

void _set_arg(char* name, int n_required, int max_optional, int text_flag) {
    if (_arg_look(name)) _arg_error(-4, name);
    _arg_rec* rec = new (std::nothrow) _arg_rec();
    if (!rec) _arg_error(-6, name);
    rec->option_name = copy_text(name);
    if (!rec->option_name) _arg_error(-6, name);
    rec->n_required = n_required;
    rec->max_optional = max_optional;
    rec->text_flag = text_flag;
    rec->required_args = new_slots(n_required, name);
    rec->optional_args = new_slots(max_optional, name);

    _arg_rec** end = &_arg_head;
    while (*end) end = &(*end)->next_option;
    *end = rec;
}

int _set_hlp(char* name, char* text) {
    if (name[0] == '+') return _set_info(text);
    _arg_rec* rec = _arg_look(name);
    if (!rec) return -1;
    keep_text(rec->help_text, text);
    return 0;
}

int _set_usg(char* text) {
    keep_text(_arg_usage, text);
    return 0;
}

int _set_info(char* text) {
    keep_text(_arg_info, text);
    return 0;
}

void _parse_arg(int argc, char** argv) {
    // A program started with an empty argument vector has no argv[0]: it
    // gets no program name and no tokens to walk.
    if (argc < 1 || !argv[0]) argc = 0;
    if (argc > 0) progname = program_name(argv[0]);
    int next = 1;
    while (next < argc) {
        char* token = argv[next];
        if (token[0] == '-')
            next = parse_switches(token + 1, argc, argv, next + 1);
        else
            next = parse_positionals(argc, argv, next);
    }
    _arg_rec* global = _arg_look(global_name);
    if (global && global->n_required_found < global->n_required) _arg_error(-2, global_name);
}

int _get_cnt(char* name, int kind) {
    _arg_rec* rec = _arg_look(name);
    if (!rec) return -1;
    switch (kind) {
    case 0: return rec->n_required_found;
    case 1: return rec->n_optional;
    case 2: return rec->n_required_found + rec->n_optional;
    case 3: return rec->times_seen;
    default: return -1;
    }
}

char* _get_arg(char* name, int index, int kind) {
    if (index < 0) return nullptr;
    _arg_rec* rec = _arg_look(name);
    if (!rec) return nullptr;
    if (rec->text_flag) {
        if (rec->n_required != 0) return rec->required_args[0];
        return rec->max_optional != 0 ? rec->optional_args[0] : nullptr;
    }
    if (kind == 2 && rec->n_required == 0) kind = 1;
    switch (kind) {
    case 0:
        return rec->n_required != 0 && index < rec->n_required_found ? rec->required_args[index] : nullptr;
    case 1:
        return rec->max_optional != 0 && index < rec->n_optional ? rec->optional_args[index] : nullptr;
    case 2:
        if (index < rec->n_required) return rec->required_args[index];
        index -= rec->n_required;
        return index < rec->n_optional ? rec->optional_args[index] : nullptr;
    default:
        return nullptr;
    }
}
