// The terminal console, driven through a pipe on standard input; its standard
// output is checked exactly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

using namespace std::string_literals;  // texts that hold NUL bytes

const double kLimit = 60;  // for a console to start and read, or to end: ample on a loaded machine

struct Case {
    const char* name;
    const char* prompt;               // "-": no console prompt
    std::vector<std::string> chunks;  // each taken by a read of its own
    std::string out;                  // standard output, exactly
    int status;                       // after the input ends
};

std::unique_ptr<ChildProcess> Start(const Case& c) {
    return std::make_unique<ChildProcess>(std::vector<std::string>{INTERP_HOST, "console", c.name, c.prompt},
                                          std::vector<std::string>{"LC_ALL=C.UTF-8"});
}

// Writes each chunk once the console has read all before it, so no two
// chunks meet in one read however slow the machine, then ends the input.
// A chunk, far shorter than a pipe's atomic write and the console's read,
// comes in one read; the end of input only to a read that finds the pipe
// empty, so it needs no wait.
ChildProcess::Result Drive(ChildProcess& host, const Case& c) {
    for (size_t i = 0; i < c.chunks.size(); ++i) {
        if (!host.WaitInputRead(kLimit)) {
            ADD_FAILURE() << c.name << ": chunk " << i << " not read within " << kLimit << " s";
            break;
        }
        host.Write(c.chunks[i]);
    }
    host.CloseInput();
    return host.Wait(kLimit);
}

// "a" and n times "é" in UTF-8.
std::string AWithAcutes(int n) {
    std::string text = "a";
    for (int i = 0; i < n; i++) text += "\xc3\xa9";
    return text;
}

// A prompt of 25 characters in UTF-8, the locale's encoding, and its first 20.
const std::string kLongUtf8 = AWithAcutes(24), kShownUtf8 = AWithAcutes(19);

}  // namespace

TEST(Console, PromptsEvaluatesAndEndsAsInputArrives) {
    const Case cases[] = {
        {"result", "Zorvane: ", {"set x 5\n"}, "Zorvane: 5\nZorvane: ", 0},
        {"long", "abcdefghijklmnopqrstuvwxy", {"set x 5\n"},
         "abcdefghijklmnopqrst5\nabcdefghijklmnopqrst", 0},
        {"puts", "Zorvane: ", {"puts hello\n"}, "Zorvane: hello\nZorvane: ", 0},
        // Prompts are shown as they are, whatever Tcl would make of them.
        {"close_brace", "a}b", {"set x 5\n"}, "a}b5\na}b", 0},
        {"open_brace_prompt", "a{b: ", {"set x 5\n"}, "a{b: 5\na{b: ", 0},
        {"brackets", "mon[1]: ", {"set x 5\n"}, "mon[1]: 5\nmon[1]: ", 0},
        {"dollar", "mon$x: ", {"set x 5\n"}, "mon$x: 5\nmon$x: ", 0},
        {"backslash_end", "mon\\", {"set x 5\n"}, "mon\\5\nmon\\", 0},
        {"quote_semicolon", "\"mon;2 ", {"set x 5\n"}, "\"mon;2 5\n\"mon;2 ", 0},
        // The first 20 characters, none cut: "a" and 19 of the 24 "é".
        {"long_utf8", kLongUtf8.c_str(), {"set x 5\n"}, kShownUtf8 + "5\n" + kShownUtf8, 0},
        // A NUL byte is a character like any other.
        {"nul", "Zorvane: ", {"puts first\0tail\nputs second\nputs third\n"s},
         "Zorvane: first\0tail\nsecond\nthird\nZorvane: "s, 0},
        {"nul_in_open_brace", "Zorvane: ", {"set v {a\0"s, "b}\n"}, "Zorvane: a\0b\nZorvane: "s, 0},
        // Input is in the locale's encoding, UTF-8, its characters whole even
        // when split between reads.
        {"utf8_input", "Zorvane: ", {"puts [string length \xc3\xa9\xc3", "\xa9]\n"}, "Zorvane: 2\nZorvane: ", 0},
        {"nul_error", "Zorvane: ", {"no\0such\n"s, "puts after\n"},
         "Zorvane: invalid command name \"no\0such\"\nZorvane: after\nZorvane: "s, 0},
        {"error", "Zorvane: ", {"no_such\n"}, "Zorvane: invalid command name \"no_such\"\nZorvane: ", 0},
        {"empty", "Zorvane: ", {"\n"}, "Zorvane: Zorvane: ", 0},
        {"open_brace", "Zorvane: ", {"if 1 {\n", "set y 7}\n"}, "Zorvane: 7\nZorvane: ", 0},
        {"continuation", "Zorvane: ", {"set tcl_prompt2 {puts -nonewline {> }}\n", "if 1 {\n", "set y 8}\n"},
         "Zorvane: puts -nonewline {> }\nZorvane: > 8\nZorvane: ", 0},
        {"no_line_end", "Zorvane: ", {"set z 3", "\n"}, "Zorvane: 3\nZorvane: ", 0},
        {"semicolon", "Zorvane: ", {"set z 4;"}, "Zorvane: 4\nZorvane: ", 0},
        {"two_in_one_read", "Zorvane: ", {"set a 1\nset b 2\n"}, "Zorvane: 2\nZorvane: ", 0},
        {"incomplete_at_end", "Zorvane: ", {"if 1 {\n"}, "Zorvane: missing close-brace\nZorvane: ", 0},
        {"exit_returns", "Zorvane: ", {"rename exit {}\n"}, "Zorvane: Zorvane: ", 1},
        {"exit_code", "Zorvane: ", {"exit 4\n"}, "Zorvane: ", 4},
        {"no_prompt", "-", {"set a 1\n", "no_such\n", "after 300 {puts done; exit 3}\n"},
         "invalid command name \"no_such\"\ndone\n", 3},
    };
    // All start at once: their start-up, slow on a loaded machine, overlaps.
    std::vector<std::unique_ptr<ChildProcess>> hosts;
    for (const Case& c : cases) hosts.push_back(Start(c));
    for (size_t i = 0; i < hosts.size(); ++i) {
        const Case& c = cases[i];
        ChildProcess::Result r = Drive(*hosts[i], c);
        EXPECT_FALSE(r.timed_out) << c.name;
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.err;
    }
}

TEST(Console, FailingPromptScriptFallsBackToDefault) {
    Case c{"failing", "Zorvane: ", {"set tcl_prompt1 {error {no prompt}}\n", "set x 5\n"},
           "Zorvane: error {no prompt}\n% 5\n% ", 0};
    ChildProcess::Result r = Drive(*Start(c), c);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "no prompt\nno prompt\n");  // after each command
}
