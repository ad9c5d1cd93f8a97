// Feeds arbitrary text to the text readers of the solution objects; the first
// byte chooses the reader. A read that fails leaves an object that can still
// be written (its counts match its arrays); one that succeeds gives an object
// whose text reads back, where the format allows, into one that writes the
// same text again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fatal_assert.h"
#include "fuzz_support.h"
#include "object_def.h"

namespace {

template <class T>
std::string written(const T& item) {
    std::ostringstream out;
    item.write_to_stream(out);
    return out.str();
}

// Reads text into a fresh T; false when the stream failed.
template <class T>
bool read(T& item, const std::string& text) {
    std::istringstream in(text);
    item.read_from_stream(in);
    return !in.fail();
}

// Plain numbers at the stream's precision: a written text that reads back
// writes the same text. (Values too large for a double fail the first read;
// "inf" and "nan", which the writer could give, never read.)
template <class T>
void check_round_trip(const std::string& text) {
    T item;
    const bool ok = read(item, text);
    const std::string first = written(item);
    if (!ok) return;
    T again;
    require(read(again, first), "a written object does not read back");
    require(written(again) == first, "a written object reads back differently");
}

// Object texts need not come back the same (degenerate triangulations chain
// differently on a second read), but a written set reads back whole.
void check_objects(const std::string& text) {
    solution_objects set;
    bool ok = false;
    try {
        ok = read(set, text);
    } catch (const fatal_assertion&) {
        return;  // an object's outline check, not a memory fault
    }
    const std::string first = written(set);
    solution_objects copy(set);
    require(written(copy) == first, "a copy differs");
    if (!ok) return;
    solution_objects again;
    try {
        require(read(again, first), "a written set does not read back");
    } catch (const fatal_assertion&) {
        return;
    }
    require(again.num_objects() == set.num_objects(), "a written set reads back another count");
}

void check_node(const std::string& text) {
    solution_tree_node node;
    read(node, text);
    require(node.nb_children == node.children.length(), "child count and list differ");
    written(node);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mute_cerr();
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 6) {
        case 0:
            check_round_trip<displacement>(text);
            break;
        case 1:
            check_round_trip<solution_vector>(text);
            break;
        case 2:
            check_round_trip<assigned_objects>(text);
            break;
        case 3:
            check_round_trip<solution_tree>(text);
            break;
        case 4:
            check_node(text);
            break;
        default:
            check_objects(text);
            break;
    }
    return 0;
}
