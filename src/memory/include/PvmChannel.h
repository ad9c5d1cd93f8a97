#ifndef PVM_CHANNEL_H
#define PVM_CHANNEL_H

#include "Channel.h"

#include <cstdint>
#include <string>

// A Channel to one PVM task, in PVM's default (machine-independent)
// encoding. A string travels as an int (its length plus one, 0 for a null
// string) followed, unless null, by the string packed as a PVM string.
// The channel owns no PVM resource; PVM's send and receive buffers are
// shared by the whole process.
class PvmChannel : public Channel {
public:
    PvmChannel(int task_id = -1);  // -1: no peer

    int TaskId() const { return task_id; }
    void SetTaskId(int tid) { task_id = tid; }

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
    // -1 also accepts a message from any task when task_id is -1. While it
    // waits it notices when PVM reports that the peer no longer exists:
    // then it writes one line naming the task id and why and returns -1.
    int GetResponse(int tag) override;
    int InitSend() override;            // always 1
    int DoSend(int tag) override;       // always 1

private:
    int task_id;
};

// While it lives, what the process sends on channel, when it is a
// PvmChannel, asks its receiver for a direct route if none is open yet, and
// waits until the receiver grants or refuses it (PVM's PvmRouteDirect); then
// the process's route option is as it was. For a request, whose reply the
// sender waits for in any case.
class DirectRouteAsked {
public:
    explicit DirectRouteAsked(Channel& channel);
    ~DirectRouteAsked();
    DirectRouteAsked(const DirectRouteAsked&) = delete;
    DirectRouteAsked& operator=(const DirectRouteAsked&) = delete;

private:
    int before;  // the option to restore, or -1 for none
};

// Least number of bytes any item takes in the default encoding.
const int WIRE_ITEM_BYTES = 4;

// A channel other than PvmChannel that knows the size of the message it is
// reading, so that CheckWireCount can bound its counts too.
class SizedMessage {
public:
    virtual int ReceivedBytes() = 0;  // negative when unknown

protected:
    ~SizedMessage() = default;
};

// The size in bytes of the message being read: PVM's for a PvmChannel, the
// channel's own for a SizedMessage; -1 when the channel tells none, -2 when
// PVM tells none.
int MessageBytes(Channel& channel);

// Reads the next count wire items of the message being read, in one unpack,
// as their 4 bytes each in host order, when the channel is a PvmChannel and
// the message is in PVM's default encoding (XDR, where an int or a float is
// those 4 bytes, big-endian); the caller takes each word as the int or float
// it holds. 0 when read; 1, with nothing read, when the channel or the
// message's encoding does not allow it; PVM's negative code when the read
// fails. For a reader that knows the items are there, as a typed read of
// each would find them.
int ReadWireWords(Channel& channel, std::uint32_t* words, int count);

// Checks a count just read from the current message before anything is
// allocated from it: 0 when the count can be true, else a negative code
// (PVM's "can't decode message"). A count must not be negative and, on a
// PvmChannel or a SizedMessage, count items of item_bytes each must fit in
// the bytes of the message received.
int CheckWireCount(Channel& channel, int count, int item_bytes = WIRE_ITEM_BYTES);
// The same with the message's size as MessageBytes gave it, for a reader
// that checks several counts of one message.
int CheckWireCount(int count, int item_bytes, int message_bytes);

// A task id in decimal and as PVM writes it: "262145 (t40001)".
std::string TaskIdText(int tid);

// PVM's negative code when tid is no task (an id that names none, a task
// that has ended, or one whose host has failed), else 0; it writes nothing
// of its own (libpvm may).
int MissingTaskCode(int tid);

// Whether a code of MissingTaskCode says that no task has the id now (none
// had it, it ended, or its host failed), as opposed to an id PVM refuses.
bool TaskHasEnded(int code);

// Before a message to the channel's peer: 0 unless PVM says that the peer
// is no task (an id that names none, a task that has ended or whose host
// has failed), when it writes one line, "Cannot reach " and peer, the task
// id and why, and returns PVM's negative code, since no reply would ever
// come. A channel other than PvmChannel has nothing to ask: 0.
int CheckPeerExists(Channel& channel, const char* peer = "task");

#endif
