/*
 * Turns a memory peer's script text into PeerRule records, one for each line that is neither blank
 * nor a comment, and converts between script items and Channel messages. ParsePeerScript hands
 * each line to ParseRule, which reads a request tag or *, an optional read list, then an action.
 * Reply items are checked with ValidPeerItem, so WritePeerItem can later encode them without a
 * second check. ReadPeerField decodes request fields into the same prefixed text that items use,
 * and the peer writes that text to its log.
 */
#include "peer_script.h"

#include <cstdlib>
#include <pvm3.h>
#include <sstream>

#include "Channel.h"

// The only field kinds a read list may name; an empty kind from a doubled comma such as "i,,s" is
// rejected.
static const char* const READ_KINDS[] = {"i", "f", "d", "s"};

static bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// strtol must consume the whole text: "12x" fails at the x, and "" fails through the explicit
// empty check.
static bool ParseInt(const std::string& s, int& value) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    value = static_cast<int>(v);
    return !s.empty() && *end == '\0';
}

static bool ParseDouble(const std::string& s, double& value) {
    char* end = nullptr;
    value = std::strtod(s.c_str(), &end);
    return !s.empty() && *end == '\0';
}

// The comma-separated numbers of a vector item ("" is no number).
template <class T>
static bool ParseNumbers(const std::string& s, std::vector<T>& out) {
    // Each part goes through double, so "1.5" in an iv: item passes and is truncated to 1. An
    // empty s gives an empty vector, but an empty part, as in "1,,2", fails.
    std::stringstream in(s);
    std::string part;
    while (!s.empty() && std::getline(in, part, ',')) {
        double v = 0;
        if (!ParseDouble(part, v)) return false;
        out.push_back(static_cast<T>(v));
    }
    return true;
}

bool ValidPeerItem(const std::string& item) {
    int i = 0;
    double d = 0;
    std::vector<double> v;
    if (item == "null" || StartsWith(item, "s:") || StartsWith(item, "pkstr:")) return true;
    if (StartsWith(item, "i:")) return ParseInt(item.substr(2), i);
    if (StartsWith(item, "f:") || StartsWith(item, "d:")) return ParseDouble(item.substr(2), d);
    if (StartsWith(item, "iv:") || StartsWith(item, "fv:") || StartsWith(item, "dv:"))
        return ParseNumbers(item.substr(3), v);
    return false;
}

void WritePeerItem(Channel& channel, const std::string& item) {
    // For "null", find returns npos, and npos + 1 wraps to 0, so body is the whole item; the null
    // branch never uses it.
    std::string body = item.substr(item.find(':') + 1);
    if (item == "null") {
        channel.WriteString(nullptr);
    } else if (StartsWith(item, "s:")) {
        channel.WriteString(body.c_str());
    } else if (StartsWith(item, "pkstr:")) {
        pvm_pkstr(const_cast<char*>(body.c_str()));  // a bare PVM string, with no length before it
    } else if (StartsWith(item, "i:")) {
        channel.WriteInt(std::atoi(body.c_str()));
    } else if (StartsWith(item, "f:")) {
        channel.WriteFloat(std::strtof(body.c_str(), nullptr));
    } else if (StartsWith(item, "d:")) {
        channel.WriteDouble(std::strtod(body.c_str(), nullptr));
    } else if (StartsWith(item, "iv:")) {
        std::vector<int> v;
        ParseNumbers(body, v);
        // The count comes from the parsed numbers and the stride is 1, so "iv:" with no numbers
        // writes a zero-length vector.
        channel.WriteIntVector(v.data(), static_cast<int>(v.size()), 1);
    } else if (StartsWith(item, "fv:")) {
        std::vector<float> v;
        ParseNumbers(body, v);
        channel.WriteFloatVector(v.data(), static_cast<int>(v.size()), 1);
    } else if (StartsWith(item, "dv:")) {
        std::vector<double> v;
        ParseNumbers(body, v);
        channel.WriteDoubleVector(v.data(), static_cast<int>(v.size()), 1);
    }
}

std::string ReadPeerField(Channel& channel, const std::string& kind) {
    std::ostringstream out;
    if (kind == "i") {
        int v = 0;
        if (channel.ReadInt(v) < 0) return "?";
        out << "i:" << v;
    } else if (kind == "f") {
        float v = 0;
        if (channel.ReadFloat(v) < 0) return "?";
        out << "f:" << v;
    } else if (kind == "d") {
        double v = 0;
        if (channel.ReadDouble(v) < 0) return "?";
        out << "d:" << v;
    } else {
        char* text = nullptr;
        int result = channel.ReadString(text);
        if (result < 0) {
            // text starts as null, so this delete[] does nothing when no buffer was allocated.
            delete[] text;
            return "?";
        }
        out << (text ? "s:" + std::string(text) : std::string("null"));
        delete[] text;
    }
    return out.str();
}

static bool ParseReads(const std::string& list, std::vector<std::string>& reads) {
    std::stringstream in(list);
    std::string kind;
    while (std::getline(in, kind, ',')) {
        bool known = false;
        for (const char* k : READ_KINDS) known = known || kind == k;
        if (!known) return false;
        reads.push_back(kind);
    }
    return true;
}

static bool Fail(std::string& why, const std::string& text) {
    why = text;
    return false;
}

// For example, "3 read s,i reply 4 i:1 s:ok" gives request tag 3, reads s and i, and a REPLY with
// tag 4 and two items. "*" leaves request_tag at -1.
static bool ParseRule(const std::string& line, PeerRule& rule, std::string& why) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word != "*" && !ParseInt(word, rule.request_tag)) return Fail(why, "bad request tag");
    in >> word;
    if (word == "read") {
        std::string kinds;
        in >> kinds;
        if (!ParseReads(kinds, rule.reads)) return Fail(why, "bad read kinds");
        in >> word;
    }
    if (word == "silent" || word == "exit" || word == "sample") {
        // sample picks its fields from the request tag, so a read list next to it is refused.
        if (!rule.reads.empty() && word == "sample") return Fail(why, "sample reads its own fields");
        rule.action = word == "silent" ? PeerRule::SILENT : word == "exit" ? PeerRule::EXIT : PeerRule::SAMPLE;
        return in >> word ? Fail(why, "text after the action") : true;
    }
    if (word != "reply") return Fail(why, "expected reply, silent, exit or sample");
    rule.action = PeerRule::REPLY;
    // A reply needs a numeric tag, but its list of items may be empty.
    if (!(in >> word) || !ParseInt(word, rule.reply_tag)) return Fail(why, "bad reply tag");
    while (in >> word) {
        if (!ValidPeerItem(word)) return Fail(why, "bad item " + word);
        rule.items.push_back(word);
    }
    return true;
}

// Skipped lines still advance number, so the line number in error matches the script's own lines.
// Rules parsed before a bad line stay in rules.
bool ParsePeerScript(const std::string& text, std::vector<PeerRule>& rules, std::string& error) {
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        PeerRule rule;
        std::string why;
        if (!ParseRule(line, rule, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        rules.push_back(rule);
    }
    return true;
}
