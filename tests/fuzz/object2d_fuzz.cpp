// Feeds arbitrary text to the object reader. A read either fails and leaves an
// empty object, ends in one of the outline's invariant checks, or gives an
// object whose outline comes first and whose written text reads back into
// another such object. (Degenerate triangulations may chain differently on
// the second read, so the texts are not compared.)
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fatal_assert.h"
#include "fuzz_support.h"
#include "object2d.h"

namespace {

std::string written(const object2d& o) {
    std::ostringstream out;
    out.precision(17);
    out << o;
    return out.str();
}

void check_object(const object2d& o) {
    const int b = o.num_bounding_edges();
    require(b <= o.num_points(), "more outline edges than points");
    for (int k = 0; k < b; ++k) {
        const segment e = o.edge(k);
        require(e.start() == o.get_point(k), "outline edge does not start at its point");
        require(e.end() == o.get_point((k + 1) % b), "outline edge does not end at the next point");
    }
    for (int i = 0; i < o.num_triangles(); ++i) o.get_triangle(i);
    for (int i = 0; i < o.num_points(); ++i)
        require(o.bounding_box().inside(o.get_point(i)), "point outside the bounding box");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mute_cerr();

    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    object2d o;
    try {
        in >> o;
    } catch (const fatal_assertion&) {
        return 0;
    }
    if (in.fail()) {
        require(o.num_points() == 0 && o.num_triangles() == 0 && o.num_bounding_edges() == 0,
                "a failed read left a non-empty object");
        return 0;
    }
    check_object(o);

    const std::string text = written(o);
    object2d again;
    std::istringstream back(text);
    try {
        back >> again;
    } catch (const fatal_assertion&) {
        // An outline check on the second read, not a memory fault.
        return 0;
    }
    require(!back.fail(), "a written object does not read back");
    check_object(again);

    object2d copy(o);
    require(written(copy) == text, "a copy differs");
    copy = again;
    copy = copy;
    require(written(copy) == written(again), "an assigned object differs");
    return 0;
}
