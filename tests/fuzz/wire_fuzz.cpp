// Feeds arbitrary bytes, as a message in PVM's default encoding, to every
// decoder of a channel message; the first byte chooses the decoder. Decoding
// must stay inside the message and allocate no more than it can hold; a
// solution object that decodes encodes back into exactly the bytes it took.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "evaluation.h"
#include "fuzz_support.h"
#include "history.h"
#include "object_def.h"
#include "wire_bytes_channel.h"

namespace {

void check_string(WireBytesChannel& in) {
    char* text = nullptr;
    in.ReadString(text);
    // The array holds its NUL within what the message carried.
    if (text) require(std::strlen(text) < in.Bytes().size(), "a string longer than its message");
    delete[] text;
}

void check_evaluation(WireBytesChannel& in) {
    Evaluation e(in);
    std::ostringstream text;
    text << e;
    WireBytesChannel out;
    e.WriteEvaluationData(out);
}

void check_history(WireBytesChannel& in) {
    MHistory h(in);
    WireBytesChannel out;
    h.WriteHistory(out);
    for (int i = 0; i < h.GetEvaluationCount(); ++i) h.GetMinSolution(i);
}

// A decoded object written again gives the bytes it was read from.
void check_encoding(const OvrinData& item, int result, WireBytesChannel& in) {
    WireBytesChannel out;
    const int written = item.WriteOvrinData(out);
    if (result < 0) return;
    require(written >= 0, "a decoded object does not encode");
    require(out.Bytes().size() == in.Consumed() &&
                std::memcmp(out.Bytes().data(), in.Bytes().data(), in.Consumed()) == 0,
            "a decoded object encodes differently");
}

template <class T>
void check_item(WireBytesChannel& in) {
    T item;
    const int result = item.ReadOvrinData(in);
    check_encoding(item, result, in);
}

void check_partial_solution(WireBytesChannel& in) {
    partial_solution ps;
    const int result = ps.ReadOvrinData(in);
    if (result >= 0)
        require(ps.solution().num_objects() == ps.assigned().num_objects(), "parts of different sizes");
    else
        require(ps.solution().num_objects() == 0 && ps.assigned().num_objects() == 0,
                "a refused solution keeps parts");
    check_encoding(ps, result, in);
    // The object can be read again after any outcome.
    WireBytesChannel empty;
    ps.ReadOvrinData(empty);
}

template <class T>
void check_channel_constructor(WireBytesChannel& in) {
    T item(in);
    WireBytesChannel out;
    item.WriteOvrinData(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mute_cerr();
    if (size == 0) return 0;
    WireBytesChannel in(data + 1, size - 1);
    switch (data[0] % 9) {
        case 0:
            check_string(in);
            break;
        case 1:
            check_evaluation(in);
            break;
        case 2:
            check_history(in);
            break;
        case 3:
            check_item<displacement>(in);
            break;
        case 4:
            check_item<solution_vector>(in);
            break;
        case 5:
            check_item<assigned_objects>(in);
            break;
        case 6:
            check_partial_solution(in);
            break;
        case 7:
            check_channel_constructor<solution_vector>(in);
            break;
        default:
            check_channel_constructor<partial_solution>(in);
            break;
    }
    return 0;
}
