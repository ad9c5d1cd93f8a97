#include "PvmChannel.h"

#include "wire_string.h"

#include <arpa/inet.h>
#include <sys/time.h>

#include <cstring>
#include <ios>
#include <iostream>
#include <pvm3.h>
#include <sstream>
#include <string>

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

static const char* MissingTaskReason(int code) {
    if (code == PvmNoTask) return "no such task";
    if (code == PvmHostFail) return "its host has failed";
    return "not a task id";
}

static void ReportMissingTask(const char* peer, int tid, int code) {
    std::cerr << "Cannot reach " << peer << " " << TaskIdText(tid) << ": " << MissingTaskReason(code)
              << std::endl;
}

// How long a wait for the peer's message lasts before PVM is asked whether
// the peer still exists. A message is taken the moment it arrives; a peer
// that has ended is seen within this time, and one that lives and keeps
// silent costs one inquiry to the daemon per interval.
static const timeval kPeerCheckInterval = {1, 0};

// Receives the message from task tid with tag (-1: any) as pvm_recv does,
// unless PVM says meanwhile that tid is no task and nothing of it waits:
// then 0, with PVM's code in missing. A tid of -1 (any sender) names no
// task to ask about.
static int ReceiveWhileTaskExists(int tid, int tag, int& missing) {
    missing = 0;
    for (;;) {
        timeval wait = kPeerCheckInterval;
        int buffer = pvm_trecv(tid, tag, &wait);
        if (buffer != 0) return buffer;  // the message, or PVM's failure
        if (tid == -1 || !(missing = MissingTaskCode(tid))) continue;
        // A last message may have come in before the task ended.
        buffer = pvm_nrecv(tid, tag);
        if (buffer != 0) missing = 0;
        return buffer;
    }
}

int PvmChannel::GetResponse(int tag) {
    int missing = 0;
    int buffer = ReceiveWhileTaskExists(task_id, tag, missing);
    if (missing) {
        ReportMissingTask("task", task_id, missing);
        return -1;
    }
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

DirectRouteAsked::DirectRouteAsked(Channel& channel) : before(-1) {
    if (!dynamic_cast<PvmChannel*>(&channel)) return;
    before = pvm_getopt(PvmRoute);
    pvm_setopt(PvmRoute, PvmRouteDirect);
}

DirectRouteAsked::~DirectRouteAsked() {
    if (before >= 0) pvm_setopt(PvmRoute, before);
}

int MessageBytes(Channel& channel) {
    if (dynamic_cast<PvmChannel*>(&channel)) {
        int bytes = 0, tag = 0, sender = 0;
        return pvm_bufinfo(pvm_getrbuf(), &bytes, &tag, &sender) < 0 ? -2 : bytes;
    }
    if (auto* sized = dynamic_cast<SizedMessage*>(&channel)) return sized->ReceivedBytes();
    return -1;
}

int CheckWireCount(Channel& channel, int count, int item_bytes) {
    return count < 0 ? PvmBadMsg : CheckWireCount(count, item_bytes, MessageBytes(channel));
}

int CheckWireCount(int count, int item_bytes, int message_bytes) {
    if (count < 0) return PvmBadMsg;
    if (message_bytes == -1) return 0;
    return message_bytes >= 0 && static_cast<long long>(count) * item_bytes <= message_bytes ? 0 : PvmBadMsg;
}

// The encoding PVM gives a message built in its default encoding, as
// pvm_getminfo tells it, taken once from a buffer made and freed at once.
static int DefaultEncoding() {
    static const int encoding = [] {
        pvmminfo info{};
        int buffer = pvm_mkbuf(PvmDataDefault);
        int result = buffer < 0 ? buffer : pvm_getminfo(buffer, &info);
        if (buffer >= 0) pvm_freebuf(buffer);
        return result < 0 ? -1 : info.enc;
    }();
    return encoding;
}

int ReadWireWords(Channel& channel, std::uint32_t* words, int count) {
    if (!dynamic_cast<PvmChannel*>(&channel) || count < 0) return 1;
    pvmminfo info{};
    if (pvm_getminfo(pvm_getrbuf(), &info) < 0 || DefaultEncoding() < 0 || info.enc != DefaultEncoding()) return 1;
    int result = pvm_upkbyte(reinterpret_cast<char*>(words), count * WIRE_ITEM_BYTES, 1);
    if (result < 0) return result;
    for (int i = 0; i < count; i++) words[i] = ntohl(words[i]);
    return 0;
}

std::string TaskIdText(int tid) {
    std::ostringstream text;
    text << tid << " (t" << std::hex << tid << ")";
    return text.str();
}

int MissingTaskCode(int tid) {
    int status = pvm_pstat(tid);
    // A failed host takes its tasks with it. Any other failure of the
    // inquiry (no daemon, say) is not the task's.
    return status == PvmNoTask || status == PvmHostFail || status == PvmBadParam ? status : 0;
}

bool TaskHasEnded(int code) { return code == PvmNoTask || code == PvmHostFail; }

int CheckPeerExists(Channel& channel, const char* peer) {
    auto* pvm = dynamic_cast<PvmChannel*>(&channel);
    if (!pvm) return 0;
    int code = MissingTaskCode(pvm->TaskId());
    if (code) ReportMissingTask(peer, pvm->TaskId(), code);
    return code;
}
