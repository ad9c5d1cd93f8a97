/*
 * Each SendMessage builds one whole message: InitSend, the writes in the order of the parameters,
 * then DoSend with the tag. The results of InitSend and of the writes are dropped; only DoSend's
 * result is returned, so a failed write is not reported. The receiver must read the fields back in
 * the same order.
 */
#include "Channel.h"

#include "OvrinData.h"

int Channel::SendMessage(int tag) {
    InitSend();
    return DoSend(tag);
}

int Channel::SendMessage(int tag, int a) {
    InitSend();
    WriteInt(a);
    return DoSend(tag);
}

int Channel::SendMessage(int tag, int count, const float* values) {
    InitSend();
    WriteFloatVector(values, count, 1);
    return DoSend(tag);
}

int Channel::SendMessage(int tag, const char* s) {
    InitSend();
    WriteString(s);
    return DoSend(tag);
}

int Channel::SendMessage(int tag, const char* s1, const char* s2) {
    InitSend();
    WriteString(s1);
    WriteString(s2);
    return DoSend(tag);
}

int Channel::SendMessage(int tag, const char* s, int a) {
    InitSend();
    WriteString(s);
    WriteInt(a);
    return DoSend(tag);
}

int Channel::SendMessage(int tag, int a, int b, float f) {
    InitSend();
    WriteInt(a);
    WriteInt(b);
    WriteFloat(f);
    return DoSend(tag);
}

int Channel::SendMessage(int tag, int a, const char* s, float f) {
    InitSend();
    WriteInt(a);
    WriteString(s);
    WriteFloat(f);
    return DoSend(tag);
}

int Channel::SendMessage(int tag, int a, const char* s) {
    InitSend();
    WriteInt(a);
    WriteString(s);
    return DoSend(tag);
}

// The item appends its own fields through this channel.
int Channel::SendMessage(int tag, const OvrinData& item) {
    InitSend();
    item.WriteOvrinData(*this);
    return DoSend(tag);
}

int Channel::SendMessage(int tag, list<int> ids) {
    InitSend();
    // The count goes first so the reader knows how many ids follow; an empty list sends a lone 0.
    WriteInt(ids.length());
    for (int id : ids) WriteInt(id);
    return DoSend(tag);
}
