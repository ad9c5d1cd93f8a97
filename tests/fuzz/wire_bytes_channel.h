#ifndef WIRE_BYTES_CHANNEL_H
#define WIRE_BYTES_CHANNEL_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "PvmChannel.h"

// A Channel over a byte buffer in PVM's default encoding (XDR): ints and
// floats as 4 big-endian bytes, doubles as 8, the bytes of a PVM string
// padded to a multiple of 4. Reads decode the buffer it was built with and
// fail with PVM's codes at its end; writes append to it. As a SizedMessage it
// lets CheckWireCount bound counts by the buffer's size, as PVM's message
// size bounds them on a PvmChannel, and its strings are decoded by the same
// code as a PvmChannel's. GetResponse, InitSend and DoSend keep Channel's
// defaults.
class WireBytesChannel : public Channel, public SizedMessage {
public:
    WireBytesChannel() = default;
    WireBytesChannel(const std::uint8_t* data, std::size_t size) : bytes_(data, data + size) {}

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::size_t Consumed() const { return read_at_; }

    int ReceivedBytes() override { return static_cast<int>(bytes_.size()); }

    int WriteInt(int value) override;
    int WriteFloat(float value) override;
    int WriteDouble(double value) override;
    int WriteIntVector(const int* values, int count, int stride) override;
    int WriteFloatVector(const float* values, int count, int stride) override;
    int WriteDoubleVector(const double* values, int count, int stride) override;
    int WriteString(const char* text) override;
    int ReadInt(int& value) override;
    int ReadFloat(float& value) override;
    int ReadDouble(double& value) override;
    int ReadIntVector(int* values, int count, int stride) override;
    int ReadFloatVector(float* values, int count, int stride) override;
    int ReadDoubleVector(double* values, int count, int stride) override;
    int ReadString(char*& text) override;

private:
    void Put(std::uint64_t bits, int width);
    bool Take(std::uint64_t& bits, int width);
    int ReadBytes(char* text, int count);
    template <class T>
    int PutVector(const T* values, int count, int stride);
    template <class T>
    int TakeVector(T* values, int count, int stride);

    std::vector<std::uint8_t> bytes_;
    std::size_t read_at_ = 0;
};

#endif
