#include "PvmChannel.h"

#include "wire_string.h"

#include <cstring>
#include <ios>
#include <iostream>
#include <pvm3.h>

// PVM's pack calls take non-const pointers but only read through them.
template <class T>
static T* packable(const T* p) {
    return const_cast<T*>(p);
}

PvmChannel::PvmChannel(int tid) : task_id(tid) {}

int PvmChannel::WriteInt(int value) { return pvm_pkint(&value, 1, 1); }
int PvmChannel::WriteFloat(float value) { return pvm_pkfloat(&value, 1, 1); }
int PvmChannel::WriteDouble(double value) { return pvm_pkdouble(&value, 1, 1); }

int PvmChannel::WriteIntVector(const int* values, int count, int stride) {
    return pvm_pkint(packable(values), count, stride);
}

int PvmChannel::WriteFloatVector(const float* values, int count, int stride) {
    return pvm_pkfloat(packable(values), count, stride);
}

int PvmChannel::WriteDoubleVector(const double* values, int count, int stride) {
    return pvm_pkdouble(packable(values), count, stride);
}

int PvmChannel::WriteString(const char* text) {
    int length = text ? static_cast<int>(std::strlen(text)) + 1 : 0;
    int result = pvm_pkint(&length, 1, 1);
    if (result < 0) return result;
    if (text) {
        result = pvm_pkstr(packable(text));
        if (result < 0) return result;
    }
    return 0;
}

int PvmChannel::ReadInt(int& value) { return pvm_upkint(&value, 1, 1); }
int PvmChannel::ReadFloat(float& value) { return pvm_upkfloat(&value, 1, 1); }
int PvmChannel::ReadDouble(double& value) { return pvm_upkdouble(&value, 1, 1); }

int PvmChannel::ReadIntVector(int* values, int count, int stride) {
    return pvm_upkint(values, count, stride);
}

int PvmChannel::ReadFloatVector(float* values, int count, int stride) {
    return pvm_upkfloat(values, count, stride);
}

int PvmChannel::ReadDoubleVector(double* values, int count, int stride) {
    return pvm_upkdouble(values, count, stride);
}

int PvmChannel::ReadString(char*& text) {
    return UnpackWireString(
        *this, text, [](int& v) { return pvm_upkint(&v, 1, 1); },
        [](char* bytes, int n) { return pvm_upkbyte(bytes, n, 1); });
}

int PvmChannel::GetResponse(int tag) {
    int buffer = pvm_recv(task_id, tag);
    int bytes = 0, received_tag = 0, sender = 0;
    int result = pvm_bufinfo(buffer, &bytes, &received_tag, &sender);
    if (result < 0) {
        std::cerr << "Error (" << result << ") in getting bufferinfo" << std::endl;
        return -1;
    }
    return received_tag;
}

int PvmChannel::InitSend() {
    pvm_initsend(PvmDataDefault);
    return 1;
}

int PvmChannel::DoSend(int tag) {
    pvm_send(task_id, tag);
    return 1;
}

// The size of the message being read: PVM's for a PvmChannel, the
// channel's own for a SizedMessage; -1 when the channel tells none.
static int ReceivedBytes(Channel& channel) {
    if (dynamic_cast<PvmChannel*>(&channel)) {
        int bytes = 0, tag = 0, sender = 0;
        return pvm_bufinfo(pvm_getrbuf(), &bytes, &tag, &sender) < 0 ? -2 : bytes;
    }
    if (auto* sized = dynamic_cast<SizedMessage*>(&channel)) return sized->ReceivedBytes();
    return -1;
}

int CheckWireCount(Channel& channel, int count, int item_bytes) {
    if (count < 0) return PvmBadMsg;
    int bytes = ReceivedBytes(channel);
    if (bytes == -1) return 0;
    return bytes >= 0 && static_cast<long long>(count) * item_bytes <= bytes ? 0 : PvmBadMsg;
}

int CheckPeerExists(Channel& channel) {
    auto* pvm = dynamic_cast<PvmChannel*>(&channel);
    if (!pvm) return 0;
    int tid = pvm->TaskId();
    int status = pvm_pstat(tid);
    // Any other failure of the inquiry is left to the request.
    if (status != PvmNoTask && status != PvmBadParam) return 0;
    std::cerr << "Cannot reach task " << tid << " (t" << std::hex << tid << std::dec
              << "): " << (status == PvmNoTask ? "no such task" : "not a task id") << std::endl;
    return status;
}
