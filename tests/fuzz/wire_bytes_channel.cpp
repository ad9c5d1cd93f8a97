/*
 * Encodes and decodes values for a channel over a byte buffer. Each typed read or write goes
 * through PutVector or TakeVector, which copy a value's bits into an unsigned integer of the same
 * width and hand it to Put or Take one big-endian byte at a time. Writes append to bytes_. Reads
 * advance read_at_ but never past the buffer's end, so a short buffer yields PvmNoData.
 */
#include "wire_bytes_channel.h"

#include <cstring>
#include <type_traits>
#include <pvm3.h>

#include "wire_string.h"

namespace {

// A value's bits as the unsigned integer of its width.
template <class T>
using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;

// Count zero is accepted and moves nothing.
bool BadVector(int count, int stride) {
    return count < 0 || stride < 1;
}

}  // namespace

// Emits the low width bytes, most significant first: width 4 and 0x01020304 give 01 02 03 04.
void WireBytesChannel::Put(std::uint64_t bits, int width) {
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
        bytes_.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// The space check comes first, so a failed Take leaves read_at_ and bits untouched.
bool WireBytesChannel::Take(std::uint64_t& bits, int width) {
    if (bytes_.size() - read_at_ < static_cast<std::size_t>(width)) return false;
    bits = 0;
    for (int k = 0; k < width; ++k) bits = bits << 8 | bytes_[read_at_++];
    return true;
}

template <class T>
int WireBytesChannel::PutVector(const T* values, int count, int stride) {
    if (BadVector(count, stride)) return PvmBadParam;
    for (int i = 0; i < count; ++i) {
        Bits<T> bits;
        std::memcpy(&bits, &values[i * stride], sizeof bits);
        Put(bits, sizeof bits);
    }
    return 0;
}

// Values decoded before a short buffer stay written; element i lands at values[i * stride].
template <class T>
int WireBytesChannel::TakeVector(T* values, int count, int stride) {
    if (BadVector(count, stride)) return PvmBadParam;
    for (int i = 0; i < count; ++i) {
        std::uint64_t bits = 0;
        if (!Take(bits, sizeof(T))) return PvmNoData;
        const Bits<T> narrow = static_cast<Bits<T>>(bits);
        std::memcpy(&values[i * stride], &narrow, sizeof narrow);
    }
    return 0;
}

int WireBytesChannel::WriteInt(int value) {
    return PutVector(&value, 1, 1);
}
int WireBytesChannel::WriteFloat(float value) {
    return PutVector(&value, 1, 1);
}
int WireBytesChannel::WriteDouble(double value) {
    return PutVector(&value, 1, 1);
}
int WireBytesChannel::WriteIntVector(const int* v, int n, int stride) {
    return PutVector(v, n, stride);
}
int WireBytesChannel::WriteFloatVector(const float* v, int n, int stride) {
    return PutVector(v, n, stride);
}
int WireBytesChannel::WriteDoubleVector(const double* v, int n, int stride) {
    return PutVector(v, n, stride);
}

// A null text writes only a length of 0. Otherwise the length, which counts the NUL, is written
// twice, then the text and its NUL, zero-padded to a multiple of 4: "abcde" has length 6 and gets
// 2 pad bytes.
int WireBytesChannel::WriteString(const char* text) {
    const int length = text ? static_cast<int>(std::strlen(text)) + 1 : 0;
    WriteInt(length);
    if (!text) return 0;
    WriteInt(length);
    bytes_.insert(bytes_.end(), text, text + length);
    bytes_.resize(bytes_.size() + (-length & 3), 0);
    return 0;
}

int WireBytesChannel::ReadInt(int& value) {
    return TakeVector(&value, 1, 1);
}
int WireBytesChannel::ReadFloat(float& value) {
    return TakeVector(&value, 1, 1);
}
int WireBytesChannel::ReadDouble(double& value) {
    return TakeVector(&value, 1, 1);
}
int WireBytesChannel::ReadIntVector(int* v, int n, int stride) {
    return TakeVector(v, n, stride);
}
int WireBytesChannel::ReadFloatVector(float* v, int n, int stride) {
    return TakeVector(v, n, stride);
}
int WireBytesChannel::ReadDoubleVector(double* v, int n, int stride) {
    return TakeVector(v, n, stride);
}

int WireBytesChannel::ReadBytes(char* text, int count) {
    // Rounds up to a multiple of 4 (5 becomes 8), so read_at_ skips the padding WriteString adds.
    const std::size_t padded = (static_cast<std::size_t>(count) + 3) & ~std::size_t(3);
    if (count < 0 || bytes_.size() - read_at_ < padded) return PvmNoData;
    std::memcpy(text, bytes_.data() + read_at_, count);
    read_at_ += padded;
    return 0;
}

// Uses the string decoder that PvmChannel uses, with this channel's ReadInt and ReadBytes.
int WireBytesChannel::ReadString(char*& text) {
    return UnpackWireString(
        *this, text, [this](int& v) { return ReadInt(v); },
        [this](char* bytes, int n) { return ReadBytes(bytes, n); });
}
