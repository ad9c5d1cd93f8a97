#ifndef CHANNEL_H
#define CHANNEL_H

#include "list.h"

class OvrinData;
class Evaluation;
class MHistory;

// A typed message channel to one peer task. A message is built with
// InitSend, the writes in field order and DoSend(tag); a reply is taken with
// GetResponse(tag) and read back field by field in the order it was written.
// Typed reads and writes return a negative number on failure.
//
// On top of the typed operations the channel offers the SendMessage family
// (one whole message each, returning the result of DoSend and ignoring the
// results of the writes) and the requests to a memory task.
class Channel {
public:
    virtual int WriteInt(int value) = 0;
    virtual int WriteFloat(float value) = 0;
    virtual int WriteDouble(double value) = 0;
    virtual int WriteIntVector(const int* values, int count, int stride) = 0;
    virtual int WriteFloatVector(const float* values, int count, int stride) = 0;
    virtual int WriteDoubleVector(const double* values, int count, int stride) = 0;
    virtual int WriteString(const char* text) = 0;  // null allowed
    virtual int ReadInt(int& value) = 0;
    virtual int ReadFloat(float& value) = 0;
    virtual int ReadDouble(double& value) = 0;
    virtual int ReadIntVector(int* values, int count, int stride) = 0;
    virtual int ReadFloatVector(float* values, int count, int stride) = 0;
    virtual int ReadDoubleVector(double* values, int count, int stride) = 0;
    // text becomes null or a new array the caller frees with delete[].
    virtual int ReadString(char*& text) = 0;
    // Tag of the message received (-1 = accept any tag); -1 on failure.
    virtual int GetResponse(int /*tag*/) { return -1; }
    virtual int InitSend() { return -1; }
    virtual int DoSend(int /*tag*/) { return -1; }

    int SendMessage(int tag);
    int SendMessage(int tag, int a);
    int SendMessage(int tag, int count, const float* values);
    int SendMessage(int tag, const char* s);
    int SendMessage(int tag, const char* s1, const char* s2);
    int SendMessage(int tag, const char* s, int a);
    int SendMessage(int tag, int a, int b, float f);
    int SendMessage(int tag, int a, const char* s, float f);
    int SendMessage(int tag, int a, const char* s);
    int SendMessage(int tag, const OvrinData& item);
    int SendMessage(int tag, list<int> ids);
    int SendMessage(int tag, Evaluation& e);
    int SendMessage(int tag, MHistory& h);

    // Requests to a memory task. Each sends one message and takes the next
    // message from the peer as its reply, whatever its tag; there is no
    // time-out, but a peer that PVM says has ended fails the request as a
    // wrong answer does (GetResponse returns -1). Diagnostics go to the
    // standard error stream.
    int CheckInto(const char* name, int type);      // agent id, or ERROR_AGENT_ID
    int CheckOutOf(const char* name, int type);     // 1, or 0
    // 1 with the ids appended to ids; the memory's error code; 0 otherwise.
    int SearchForSolutions(const char* search, list<int>& ids);
    int InsertSolution(const OvrinData& item);      // new id, or -1
    int RequestSolution(int id, OvrinData& item);   // id, or -1
    int SetEvaluation(int id, const char* name, float value);  // 1, or 0
    Evaluation* RequestEvaluation(int id, const char* names);  // caller owns; null on failure
    MHistory* RequestHistory(const char* names);               // caller owns; null on failure
    int DestroySolution(int id);                    // 1, or 0
};

#endif
