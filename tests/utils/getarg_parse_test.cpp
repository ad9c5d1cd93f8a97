// Registration, lookup, parsing and the queries on the parsed command line.
#include "forked.h"
#include "getarg_fixture.h"

namespace {

// Name of the global record, which collects positional tokens; _get_arg and _get_cnt accept it
// like any switch name.
const std::string kGlobal = "\377";
// What Arg returns when _get_arg gives a null pointer.
const std::string kNull = "<null>";

// _get_arg(name, index, kind) and the argument it should give.
struct Query {
    std::string name;
    int index;
    // 0 picks a required argument and 1 an optional one; 2 indexes both with the required first,
    // as CountsAndArgumentsByKind shows.
    int kind;
    std::string expected;
};

// One command line read against the switches of ParseTest::Register; the label names the generated
// test.
struct ParseCase {
    const char* label;
    std::vector<std::string> args;
    std::vector<Query> args_expected;               // _get_arg(name, index, kind)
    std::vector<std::pair<std::string, int>> seen;  // _get_cnt(name, 3)
};

// Lets GoogleTest name a failing case by its label instead of dumping its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.label; }

// The switches every parse case is read against.
class ParseTest : public GetargTest, public ::testing::WithParamInterface<ParseCase> {
protected:
    // Covers each record kind: the global one with one required slot, switches with required,
    // optional or no arguments, and text switches (last argument 1) whose text is attached to the
    // letter.
    void Register() {
        _set_arg(W(kGlobal), 1, 0, 0);
        _set_arg(W("name"), 1, 0, 0);
        _set_arg(W("ovrin"), 2, 0, 0);
        _set_arg(W("v"), 0, 2, 0);  // up to two optional arguments
        _set_arg(W("q"), 0, 0, 0);  // a plain flag
        _set_arg(W("t"), 1, 0, 1);  // text switch with a required text
        _set_arg(W("o"), 0, 1, 1);  // text switch with an optional text
        _set_arg(W("z"), 0, 0, 1);  // text switch without slots
    }
};

TEST_P(ParseTest, StoresWhatWasGiven) {
    const ParseCase& c = GetParam();
    Register();
    Parse(c.args);
    for (const Query& q : c.args_expected)
        EXPECT_EQ(Arg(q.name, q.index, q.kind), q.expected) << q.name << " index " << q.index << " kind " << q.kind;
    for (const auto& [name, times] : c.seen) EXPECT_EQ(Cnt(name, 3), times) << name;
}

// With one required slot each positional replaces the one before, so 12 34 56 leaves 56. A text
// switch takes the rest of its token, so -qtvq gives t the text vq and v is never seen. A switch
// with optional slots takes following tokens until full, and what remains goes to the global
// record. A detached token after -t stays positional, and a lone dash is skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTest,
    ::testing::Values(
        ParseCase{"positional", {"12"}, {{kGlobal, 0, 0, "12"}, {kGlobal, 1, 0, kNull}}, {{"name", 0}}},
        ParseCase{"last_positional_counts", {"12", "34", "56"}, {{kGlobal, 0, 0, "56"}}, {}},
        ParseCase{"positional_runs_restart", {"1", "-q", "2"}, {{kGlobal, 0, 0, "2"}}, {{"q", 1}}},
        ParseCase{"switch_argument", {"-name", "x", "5"}, {{"name", 0, 0, "x"}, {kGlobal, 0, 0, "5"}}, {{"name", 1}}},
        ParseCase{"last_occurrence_required", {"-name", "a", "-name", "b", "1"},
                  {{"name", 0, 0, "b"}, {"name", 1, 0, kNull}}, {{"name", 2}}},
        ParseCase{"two_required", {"-ovrin", "o", "7", "1"},
                  {{"ovrin", 0, 2, "o"}, {"ovrin", 1, 2, "7"}, {"ovrin", 1, 0, "7"}, {"ovrin", 0, 1, kNull}}, {}},
        ParseCase{"combined_flags_take_following_tokens", {"-qv", "a", "b", "c"},
                  {{"v", 0, 1, "a"}, {"v", 1, 1, "b"}, {"v", 2, 1, kNull}, {kGlobal, 0, 0, "c"}},
                  {{"q", 1}, {"v", 1}}},
        ParseCase{"optional_kept_across_occurrences", {"-v", "a", "-v", "b", "c", "9"},
                  {{"v", 0, 1, "a"}, {"v", 1, 1, "b"}, {"v", 0, 2, "a"}, {kGlobal, 0, 0, "9"}}, {{"v", 2}}},
        ParseCase{"attached_text", {"-tabc", "1"}, {{"t", 0, 0, "abc"}, {"t", 5, 7, "abc"}}, {{"t", 1}}},
        ParseCase{"detached_text_stays_positional", {"-t", "1"}, {{"t", 0, 0, kNull}, {kGlobal, 0, 0, "1"}}, {{"t", 1}}},
        ParseCase{"optional_text", {"-ofoo", "1"}, {{"o", 0, 1, "foo"}}, {{"o", 1}}},
        ParseCase{"optional_text_absent", {"-o", "1"}, {{"o", 0, 1, kNull}, {kGlobal, 0, 0, "1"}}, {{"o", 1}}},
        ParseCase{"text_ends_the_token", {"-qtvq", "1"}, {{"t", 0, 0, "vq"}}, {{"q", 1}, {"v", 0}}},
        ParseCase{"text_switch_without_slots", {"-zabc", "1"}, {{"z", 0, 0, kNull}}, {{"z", 1}}},
        ParseCase{"lone_dash_passed_over", {"-", "1"}, {{kGlobal, 0, 0, "1"}}, {}},
        ParseCase{"leftover_after_optional_is_positional", {"-v", "a", "b", "3"}, {{kGlobal, 0, 0, "3"}}, {}}),
    [](const auto& info) { return std::string(info.param.label); });

// A text switch given more often than it has slots keeps its first texts;
// the counters never pass the size of the arrays.
TEST_F(GetargTest, TextSwitchBeyondItsSlotsKeepsTheFirstTexts) {
    // t has one required slot and o two optional ones, so the extra texts are counted as sightings
    // but not stored.
    _set_arg(W("t"), 1, 0, 1);
    _set_arg(W("o"), 0, 2, 1);
    Parse({"-tone", "-ttwo", "-tthree", "-oa", "-ob", "-oc", "-od"});
    EXPECT_EQ(Cnt("t", 3), 3);
    EXPECT_EQ(Cnt("t", 0), 1);
    EXPECT_EQ(Arg("t", 0, 0), "one");
    // Four sightings of o fill only its two optional slots, so kind 1 stops at 2 and the first
    // text, a, stays in slot 0.
    EXPECT_EQ(Cnt("o", 3), 4);
    EXPECT_EQ(Cnt("o", 1), 2);
    EXPECT_EQ(Arg("o", 0, 1), "a");
}

// _arg_look returns the first record, in registration order, whose name is a prefix of the token,
// with case compared. For nam, name is no prefix, so n matches. cm matches nothing because cmd is
// longer than it.
TEST_F(GetargTest, LookupTakesTheFirstRegisteredPrefix) {
    _set_arg(W("name"), 1, 0, 0);
    _set_arg(W("n"), 0, 0, 0);  // accepted: no earlier name is a prefix of it
    _set_arg(W("cmd"), 1, 0, 0);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"name", "name"}, {"namex", "name"}, {"nam", "n"},  {"n", "n"},   {"nx", "n"},
        {"cmdline", "cmd"}, {"cm", ""},      {"c", ""},     {"Name", ""}, {"", ""},
    };
    for (const auto& [token, expected] : cases) {
        _arg_rec* rec = _arg_look(W(token));
        EXPECT_EQ(rec ? rec->option_name : "", expected) << token;
    }
}

// Records are appended behind _arg_head with argument arrays sized to the counts and every slot
// null; a switch with no slots gets null arrays.
TEST_F(GetargTest, RecordsKeepRegistrationOrderAndCounts) {
    char* name = W("alpha");
    _set_arg(name, 2, 3, 0);
    _set_arg(W("beta"), 0, 0, 1);
    name[0] = 'X';  // the record keeps its own copy
    ASSERT_NE(_arg_head, nullptr);
    EXPECT_STREQ(_arg_head->option_name, "alpha");
    EXPECT_EQ(_arg_head->n_required, 2);
    EXPECT_EQ(_arg_head->max_optional, 3);
    ASSERT_NE(_arg_head->required_args, nullptr);
    ASSERT_NE(_arg_head->optional_args, nullptr);
    EXPECT_EQ(_arg_head->required_args[1], nullptr);
    EXPECT_EQ(_arg_head->optional_args[2], nullptr);
    _arg_rec* beta = _arg_head->next_option;
    ASSERT_NE(beta, nullptr);
    EXPECT_STREQ(beta->option_name, "beta");
    EXPECT_NE(beta->text_flag, 0);
    EXPECT_EQ(beta->required_args, nullptr);
    EXPECT_EQ(beta->optional_args, nullptr);
    EXPECT_EQ(beta->next_option, nullptr);
}

// For m, with 1 required and 2 optional slots, given -m a b c: kind 0 counts 1 filled required
// slot, kind 1 counts 2 optional, kind 2 their sum 3 and kind 3 the sightings; any other kind
// gives -1.
TEST_F(GetargTest, CountsAndArgumentsByKind) {
    _set_arg(W("m"), 1, 2, 0);
    _set_arg(W("v"), 0, 2, 0);
    _set_arg(W("r"), 2, 0, 0);
    Parse({"-m", "a", "b", "c", "-v", "x"});
    const std::vector<std::pair<int, int>> counts = {{0, 1}, {1, 2}, {2, 3}, {3, 1}, {4, -1}, {-1, -1}};
    for (const auto& [kind, expected] : counts) EXPECT_EQ(Cnt("m", kind), expected) << "kind " << kind;
    EXPECT_EQ(Cnt("unknown", 3), -1);
    EXPECT_EQ(Cnt("r", 3), 0);

    // Kind 2 runs a, b, c across the required slot and then the optional ones. Indexes past the
    // filled slots, a negative index, kind 3, a switch never given and an unknown name all give
    // null.
    const std::vector<Query> queries = {
        {"m", 0, 0, "a"}, {"m", 1, 0, kNull}, {"m", 0, 1, "b"}, {"m", 1, 1, "c"}, {"m", 2, 1, kNull},
        {"m", 0, 2, "a"}, {"m", 1, 2, "b"},   {"m", 2, 2, "c"}, {"m", 3, 2, kNull}, {"m", 0, 3, kNull},
        {"m", -1, 0, kNull}, {"v", 0, 2, "x"}, {"v", 1, 2, kNull}, {"r", 0, 2, kNull}, {"r", 1, 2, kNull},
        {"r", 2, 2, kNull}, {"unknown", 0, 0, kNull},
    };
    for (const Query& q : queries)
        EXPECT_EQ(Arg(q.name, q.index, q.kind), q.expected) << q.name << " index " << q.index << " kind " << q.kind;
}

// Positionals fill the global record's required slots before its optional ones, and a switch
// between them does not restart the filling. With two required slots, a b c d ends with c and d in
// them.
TEST_F(GetargTest, GlobalRecordCounts) {
    struct Case {
        int req, opt;
        std::vector<std::string> args;
        std::vector<std::string> required, optional;
    };
    const std::vector<Case> cases = {
        {0, 2, {"a", "-q", "b"}, {}, {"a", "b"}},
        {1, 1, {"a", "b"}, {"a"}, {"b"}},
        {2, 0, {"a", "b", "c", "d"}, {"c", "d"}, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        _set_arg(W(kGlobal), c.req, c.opt, 0);
        _set_arg(W("q"), 0, 0, 0);
        Parse(c.args);
        for (size_t i = 0; i < c.required.size(); ++i) EXPECT_EQ(Arg(kGlobal, i, 0), c.required[i]);
        for (size_t i = 0; i < c.optional.size(); ++i) EXPECT_EQ(Arg(kGlobal, i, 1), c.optional[i]);
        // Kind 2 counts both slot kinds, e.g. 1 + 1 = 2 for a b with one of each.
        EXPECT_EQ(Cnt(kGlobal, 2), static_cast<int>(c.required.size() + c.optional.size()));
    }
}

// With no global record, a and b are dropped without an error, and -name still takes x.
TEST_F(GetargTest, PositionalsWithoutGlobalRecordArePassedOver) {
    _set_arg(W("name"), 1, 0, 0);
    Parse({"a", "-name", "x", "b"});
    EXPECT_EQ(Arg("name", 0, 0), "x");
    EXPECT_EQ(Cnt("name", 3), 1);
}

// progname is argv[0] lowered in place, taken after its last backslash and cut at its last dot; a
// slash does not separate. So /usr/bin/Mon gives /usr/bin/mon, A:\BIN\X.Y.Z gives x.y, Dir.D/Mon
// gives dir and ./mon gives an empty name.
TEST_F(GetargTest, ProgramNameComesFromArgv0InPlace) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Mon", "mon"},          {"/usr/bin/Mon", "/usr/bin/mon"}, {"TOOLS\\PROG.EXE", "prog"},
        {"./mon", ""},           {"A:\\BIN\\X.Y.Z", "x.y"},        {"plain", "plain"},
        {"Dir.D/Mon", "dir"},    {"trailing\\", ""},
    };
    for (const auto& [argv0, expected] : cases) {
        SetUp();
        Parse({}, argv0);
        ASSERT_NE(progname, nullptr);
        EXPECT_EQ(std::string(progname), expected) << argv0;
        EXPECT_GE(progname, argv_[0]);  // points into argv[0]
        EXPECT_LE(progname, argv_[0] + argv0.size());
    }
}

// An empty argument vector (argc 0, argv[0] null) names no program and
// gives no tokens, so a required positional argument is missing.
TEST_F(GetargTest, EmptyArgumentVector) {
    // Runs forked because the missing argument ends the process. progname is unset, so there is no
    // "mon: " prefix, and the status 254 is 256 - 2.
    _set_arg(W(kGlobal), 1, 0, 0);
    Forked r = RunForked([&] {
        char* argv[] = {nullptr};
        _parse_arg(0, argv);
    });
    EXPECT_EQ(r.err, "global argument missing\n\n");
    EXPECT_EQ(r.status, 254);
}

// _set_hlp finds its record by the same prefix lookup, copies the text and returns 0, or -1 when
// nothing matches; +info sets _arg_info, and _set_usg sets the usage.
TEST_F(GetargTest, HelpTextsAreSetOnRegisteredSwitches) {
    _set_arg(W("name"), 1, 0, 0);
    char* text = W("first");
    EXPECT_EQ(_set_hlp(W("name"), text), 0);
    text[0] = 'X';  // kept as a copy
    EXPECT_STREQ(_arg_head->help_text, "first");
    EXPECT_EQ(_set_hlp(W("namesake"), W("second")), 0);  // found by prefix lookup
    EXPECT_STREQ(_arg_head->help_text, "second");
    EXPECT_EQ(_set_hlp(W("other"), W("x")), -1);
    EXPECT_EQ(_set_hlp(W("+info"), W("the info")), 0);
    EXPECT_STREQ(_arg_info, "the info");
    EXPECT_EQ(_set_usg(W("the usage")), 0);
    EXPECT_STREQ(_arg_usage, "the usage");
}

// Errors end the process with the code as status (256 + code) and one
// message followed by an empty line.
struct ErrorCase {
    const char* label;
    std::vector<std::string> args;
    std::string err;
    // 256 plus the negative error code, or 0 when the help listing ends the run.
    int status;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.label; }

class ParseErrorTest : public GetargTest, public ::testing::WithParamInterface<ErrorCase> {};

// Each case parses in a fork because an error ends the process; timed_out being false shows the
// fork ended on its own.
TEST_P(ParseErrorTest, EndsWithMessageAndCode) {
    const ErrorCase& c = GetParam();
    _set_arg(W(kGlobal), 1, 0, 0);
    _set_arg(W("name"), 1, 0, 0);
    _set_arg(W("t"), 1, 0, 1);
    _set_arg(W("q"), 0, 0, 0);
    Forked r = RunForked([&] { Parse(c.args); });
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
}

// Tokens beginning with a dash are read as switches, so -5 leaves -name without its argument and
// alone is looked up as switch 5. After a match, the rest of a token is read as more switches, so
// -namex fails on x. A second dash becomes part of the name, and -q+ prints the listing and exits
// 0 before -bogus is seen.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseErrorTest,
    ::testing::Values(
        ErrorCase{"short_name", {"-nam", "x", "1"}, "mon: unknown switch \"nam\"\n\n", 255},
        ErrorCase{"missing_argument", {"1", "-name"}, "mon: argument missing, switch \"name\"\n\n", 254},
        ErrorCase{"name_then_more_switches", {"-namex", "y", "1"}, "mon: unknown switch \"x\"\n\n", 255},
        ErrorCase{"dash_argument", {"-name", "-5", "1"}, "mon: argument missing, switch \"name\"\n\n", 254},
        ErrorCase{"dash_number_is_a_switch", {"1", "-5"}, "mon: unknown switch \"5\"\n\n", 255},
        ErrorCase{"double_dash", {"--x"}, "mon: unknown switch \"-x\"\n\n", 255},
        ErrorCase{"global_byte", {"-q\377"}, "mon: global switch cannot be used \"\377\"\n\n", 249},
        ErrorCase{"text_missing_at_end", {"1", "-t"}, "mon: text argument missing, switch \"t\"\n\n", 253},
        ErrorCase{"text_followed_by_switch", {"-t", "-q", "1"}, "mon: text argument missing, switch \"t\"\n\n", 253},
        ErrorCase{"no_positional", {"-q"}, "mon: global argument missing\n\n", 254},
        ErrorCase{"help_stops_the_walk", {"-q+", "-bogus"}, "Usage:\tmon\n\t\t arg\n\t\t[-name arg]\n\t\t[-ttext]\n\t\t[-q]\n\t\t[-+]\n", 0}),
    [](const auto& info) { return std::string(info.param.label); });

// Global counts are checked after the walk. More positionals than the slots hold give -5 (status
// 251), and one or three tokens for two required slots give -2 (status 254).
TEST_F(GetargTest, GlobalCountErrors) {
    struct Case {
        int req, opt;
        std::vector<std::string> args;
        std::string err;
        int status;
    };
    const std::vector<Case> cases = {
        {0, 2, {"a", "-q", "b", "c"}, "mon: too many global arguments\n\n", 251},
        {1, 1, {"a", "b", "c"}, "mon: too many global arguments\n\n", 251},
        {0, 0, {"a"}, "mon: too many global arguments\n\n", 251},
        {2, 0, {"a"}, "mon: global argument missing\n\n", 254},
        {2, 0, {"a", "b", "c"}, "mon: global argument missing\n\n", 254},
    };
    for (const Case& c : cases) {
        SetUp();
        _set_arg(W(kGlobal), c.req, c.opt, 0);
        _set_arg(W("q"), 0, 0, 0);
        Forked r = RunForked([&] { Parse(c.args); });
        EXPECT_EQ(r.err, c.err) << c.req << "/" << c.opt << " " << c.args.size();
        EXPECT_EQ(r.status, c.status);
    }
}

// The global byte after a dash is refused even with no global record, with code -7, that is status
// 249.
TEST_F(GetargTest, GlobalByteWithoutGlobalRecord) {
    _set_arg(W("q"), 0, 0, 0);
    Forked r = RunForked([&] { Parse({"-\377"}); });
    EXPECT_EQ(r.err, "mon: global switch cannot be used \"\377\"\n\n");
    EXPECT_EQ(r.status, 249);
}

// Registering a name that an earlier name is a prefix of, or repeating a name, ends with -4
// (status 252); nothing has been parsed, so no program name is printed.
TEST_F(GetargTest, RegistrationConflictsHaveNoProgramName) {
    struct Case {
        std::vector<std::string> names;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"n", "name"}, "switch \"name\" already defined\n\n"},
        {{"cmd", "cmd"}, "switch \"cmd\" already defined\n\n"},
        {{kGlobal, kGlobal}, "global arguments already defined\n\n"},
    };
    for (const Case& c : cases) {
        Forked r = RunForked([&] {
            for (const std::string& name : c.names) _set_arg(W(name), 0, 0, 0);
        });
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, 252);
    }
}

// An unknown switch of any length is cut so that the whole message fits
// its 255 characters, closing quote and newline included.
TEST_F(GetargTest, LongUnknownSwitchIsCut) {
    _set_arg(W("q"), 0, 0, 0);
    const std::string head = "unknown switch \"", tail = "\"\n";
    for (size_t length : {200u, 237u, 238u, 5000u}) {
        std::string token(length, 'k');
        Forked r = RunForked([&] { Parse({"-" + token}); });
        // 255 - 16 - 2 = 237 characters are kept, after the 16 of the message head and the closing
        // quote and newline; "mon: " and the empty line fall outside the limit, so lengths 237 and
        // 238 both print 237.
        const size_t kept = std::min(length, 255 - head.size() - tail.size());
        EXPECT_EQ(r.err, "mon: " + head + token.substr(0, kept) + tail + "\n") << length;
        EXPECT_EQ(r.status, 255);
    }
}

}  // namespace
