#ifndef WIRE_STRING_H
#define WIRE_STRING_H

#include <pvm3.h>

#include "PvmChannel.h"

// Decodes a channel string in PVM's default encoding: an int (the length
// plus one, 0 for null), then, unless null, a PVM string, which is its own
// length with the NUL as an int followed by its bytes. unpack_int(int&) and
// unpack_bytes(char*, n) take the next items of the message and return a
// negative code on failure.
//
// The announced length sizes the array and is bounded by the message's size
// first. The carried string is taken apart (PVM's own string unpacking has
// no bound), so one longer than announced fails the read instead of
// overrunning. text is null or a new array the caller frees with delete[].
template <class UnpackInt, class UnpackBytes>
int UnpackWireString(Channel& channel, char*& text, UnpackInt unpack_int, UnpackBytes unpack_bytes) {
    text = nullptr;
    int length = 0;
    int result = unpack_int(length);
    if (result < 0) return result;
    if (length == 0) return 0;
    result = CheckWireCount(channel, length, 1);
    if (result < 0) return result;

    text = new char[length];
    text[0] = '\0';
    text[length - 1] = '\0';
    int carried = 0;
    result = unpack_int(carried);
    if (result < 0) return result;
    if (carried < 1 || carried > length) return PvmBadMsg;
    result = unpack_bytes(text, carried);
    if (result < 0) {
        text[0] = '\0';
        return result;
    }
    text[carried - 1] = '\0';
    return 0;
}

#endif
