// Help listing, usage line, error messages and the library's string helpers.
// Everything is written to stderr.
#include "getarg.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Room of the synopsis line and of a merged message, without the NUL.
constexpr size_t kLineRoom = 255;

// A text of at most kLineRoom characters, built piece by piece; a piece
// that does not fit is cut.
class Line {
public:
    explicit Line(char* out) : out_(out) { out_[0] = '\0'; }
    void Add(const char* text, size_t count = kLineRoom) {
        size_t length = std::strlen(text);
        if (count > length) count = length;
        if (count > kLineRoom - used_) count = kLineRoom - used_;
        std::memcpy(out_ + used_, text, count);
        used_ += count;
        out_[used_] = '\0';
    }
    size_t Left() const { return kLineRoom - used_; }

private:
    char* out_;
    size_t used_ = 0;
};

bool is_global(const char* name) {
    return name && static_cast<unsigned char>(name[0]) == 0xFF;
}

// Adds the synopsis of a count: required (optional false) or optional part.
void add_count(Line& line, int count, bool optional) {
    static const char* const pieces[2][3] = {
        {" arg", " arg1 arg2", "text"},
        {" [arg]", " [arg1 arg2]", "[text]"},
    };
    const char* const* piece = pieces[optional];
    if (count == 0) return;
    if (count == 1 || count == 2) {
        line.Add(piece[count - 1]);
    } else if (count == -1) {
        line.Add(piece[2]);
    } else {
        char number[ITOA_ROOM];
        line.Add(optional ? " [arg1..arg" : " arg1..arg");
        line.Add(itoa(count, number, 10));
        if (optional) line.Add("]");
    }
}

}  // namespace

void _arg_help() {
    _arg_usg_msg(_arg_usage);
    for (_arg_rec* rec = _arg_head; rec; rec = rec->next_option) {
        if (is_global(rec->option_name))
            _arg_hlp_msg(nullptr, rec->help_text, rec->n_required, rec->max_optional);
        else if (rec->text_flag)
            _arg_hlp_msg(rec->option_name, rec->help_text, -rec->n_required, -rec->max_optional);
        else
            _arg_hlp_msg(rec->option_name, rec->help_text, rec->n_required, rec->max_optional);
    }
    char plus[] = "+";
    _arg_hlp_msg(plus, _arg_info, 0, 0);
    std::exit(0);
}

void _arg_usg_msg(char* text) {
    if (text)
        std::fputs(text, stderr);
    else
        std::fprintf(stderr, "Usage:\t%s", progname ? progname : "");
    std::fputc('\n', stderr);
}

void _arg_hlp_msg(char* name, char* help, int req, int opt) {
    if (help) {
        std::fprintf(stderr, "%s\n", help);
        return;
    }
    char text[kLineRoom + 1];
    Line line(text);
    line.Add("\t\t");
    if (name) {
        line.Add("[");
        line.Add("-");
        line.Add(name);
    }
    if (req == 0 && opt == 0) {
        line.Add(name ? "]" : "(null)");
    } else {
        add_count(line, req, false);
        add_count(line, opt, true);
        if (name) line.Add("]");
    }
    std::fprintf(stderr, "%s\n", text);
}

void _arg_error(int code, char* name) {
    const bool global = is_global(name);
    const char* templ = nullptr;
    switch (code) {
    case -1: templ = "unknown switch \"%%\"\n"; break;
    case -2: templ = global ? "global argument missing\n" : "argument missing, switch \"%%\"\n"; break;
    case -3:
        if (global) std::exit(code);
        templ = "text argument missing, switch \"%%\"\n";
        break;
    case -4: templ = global ? "global arguments already defined\n" : "switch \"%%\" already defined\n"; break;
    case -5: templ = global ? "too many global arguments\n" : "too many arguments, switch \"%%\"\n"; break;
    case -6:
        if (global)
            templ = "out of memory processing global args\n";
        else if (name && name[0] == '+')
            templ = "out of memory processing help info\n";
        else
            templ = "out of memory processing flag \"%%\"\n";
        break;
    case -7: templ = "global switch cannot be used \"%%\"\n"; break;
    case -8: templ = "ambiguous switch \"%%\"\n"; break;
    default: templ = "strange error\n"; break;
    }
    // A template without "%%" is printed without the name. The templates are
    // only read, so handing them over as char* is safe.
    char* shown = std::strstr(templ, "%%") ? name : nullptr;
    _arg_err_msg(const_cast<char*>(templ), shown);
    std::exit(code);
}

void _arg_err_msg(char* templ, char* name) {
    if (progname) std::fprintf(stderr, "%s: ", progname);
    if (name) {
        char message[kLineRoom + 1];
        _arg_merge(templ, name, message);
        std::fputs(message, stderr);
    } else {
        std::fputs(templ, stderr);
    }
    std::fputc('\n', stderr);
}

// The template's own text is kept whole; only the name is cut to the room
// left, so a cut message still ends with its closing quote and newline.
void _arg_merge(char* templ, char* name, char* out) {
    Line line(out);
    const char* mark = std::strstr(templ, "%%");
    if (!mark) {
        line.Add(templ);
        return;
    }
    const size_t head = mark - templ;
    const char* tail = mark + 2;
    line.Add(templ, head);
    if (name) {
        const size_t tail_length = std::strlen(tail);
        line.Add(name, line.Left() > tail_length ? line.Left() - tail_length : 0);
    }
    line.Add(tail);
}

char* itoa(int value, char* buffer, int /*radix: always decimal*/) {
    std::sprintf(buffer, "%d ", value);
    return buffer;
}

char* strlwr(char* text) {
    for (char* c = text; *c; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (std::isupper(byte)) *c = static_cast<char>(std::tolower(byte));
    }
    return text;
}
