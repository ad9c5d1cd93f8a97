// The requests to a memory task. Each sends its message, takes the next
// message from the memory as the reply and reads only what that reply's tag
// announces. A field of an accepted reply that cannot be read makes the
// request fail with its failure value.
#include <iostream>
#include <memory>
#include <utility>

#include "Channel.h"
#include "OvrinData.h"
#include "PvmChannel.h"
#include "evaluation.h"
#include "history.h"
#include "ovrin_def.h"

// A request's message may open a direct route to the memory: waiting for the
// memory to grant it holds the caller no longer than waiting for its reply.
// The option is back before the reply is awaited.
template <class... Fields>
static void SendRequest(Channel& memory, int tag, Fields&&... fields) {
    DirectRouteAsked route(memory);
    memory.SendMessage(tag, std::forward<Fields>(fields)...);
}

int Channel::CheckInto(const char* name, int type) {
    if (CheckPeerExists(*this) < 0) return ERROR_AGENT_ID;
    SendRequest(*this, ADD_AGENT, name, type);
    int tag = GetResponse(-1);
    int agent_id = ERROR_AGENT_ID;
    if (tag == AGENT_ADDED) return ReadInt(agent_id) < 0 ? ERROR_AGENT_ID : agent_id;
    std::cerr << "Error checking in got tag " << tag << std::endl;
    return ERROR_AGENT_ID;
}

int Channel::CheckOutOf(const char* name, int type) {
    SendRequest(*this, REMOVE_AGENT, name, type);
    int tag = GetResponse(-1);
    if (tag == AGENT_REMOVED) return 1;
    std::cerr << "Error checking out got tag " << tag << std::endl;
    return 0;
}

int Channel::SearchForSolutions(const char* search, list<int>& ids) {
    SendRequest(*this, SEARCH_SOLUTIONS, search);
    int tag = GetResponse(-1);
    if (tag == SOLUTIONS_FOUND) {
        int n = 0;
        if (ReadInt(n) < 0) return 0;
        for (int i = 0; i < n; i++) {
            int id = 0;
            if (ReadInt(id) < 0) return 0;  // the ids read so far stay in ids
            ids.append(id);
        }
        return 1;
    }
    if (tag == SEARCH_INVALID) {
        std::cerr << "Error in search string." << std::endl;
        int code = 0;
        return ReadInt(code) < 0 ? 0 : code;
    }
    std::cerr << "Error getting solution_list checking out got tag " << tag << std::endl;
    return 0;
}

int Channel::InsertSolution(const OvrinData& item) {
    SendRequest(*this, INSERT_SOLUTION, item);
    int tag = GetResponse(-1);
    int id = -1;
    if (tag == SOLUTION_INSERTED) return ReadInt(id) < 0 ? -1 : id;
    std::cerr << "Error inserting solution got tag " << tag << std::endl;
    return -1;
}

int Channel::RequestSolution(int id, OvrinData& item) {
    SendRequest(*this, REQUEST_SOLUTION, id);
    int tag = GetResponse(-1);
    if (tag == SOLUTION_RETURNED) {
        if (item.ReadOvrinData(*this) >= 0) return id;
        std::cerr << "Error reading the solution" << std::endl;
        return -1;
    }
    std::cerr << "Error: Got message tag " << tag << " instead of " << SOLUTION_RETURNED << std::endl;
    return -1;
}

int Channel::SetEvaluation(int id, const char* name, float value) {
    SendRequest(*this, SET_EVALUATION, id, name, value);
    return GetResponse(-1) == EVALUATION_SET ? 1 : 0;
}

// Reports the error code of an EVALUATION_REQUEST_INVALID reply.
static void ReportInvalidRequest(Channel& channel, const char* names) {
    int code = 0;
    if (channel.ReadInt(code) < 0) return;
    if (code == -2)
        std::cerr << "Error: Got sytax error on: " << (names ? names : "") << std::endl;
    else
        std::cerr << "Error code: " << code << std::endl;
}

// The record a reply holds, decoded from the message being read; null when
// the reply does not hold all of it, after the record's reader has reported
// what it could not read.
template <class Record, class... Options>
static Record* WholeRecord(Channel& channel, Options... options) {
    std::unique_ptr<Record> record(new Record(channel, options...));
    return record->IsComplete() ? record.release() : nullptr;
}

Evaluation* Channel::RequestEvaluation(int id, const char* names) {
    SendRequest(*this, REQUEST_EVALUATION, id, names);
    int tag = GetResponse(-1);
    if (tag == EVALUATION_RETURNED) return WholeRecord<Evaluation>(*this);
    if (tag == SOLUTION_INVALID)
        std::cerr << "Solution number " << id << " invalid." << std::endl;
    else if (tag == EVALUATION_REQUEST_INVALID)
        ReportInvalidRequest(*this, names);
    else
        std::cerr << "Error: Got message tag " << tag << " instead of " << EVALUATION_RETURNED << std::endl;
    return nullptr;
}

MHistory* Channel::RequestHistory(const char* names) {
    SendRequest(*this, REQUEST_HISTORY, names);
    int tag = GetResponse(-1);
    if (tag == HISTORY_RETURNED) return WholeRecord<MHistory>(*this, true);  // the reply holds only the record
    if (tag == EVALUATION_REQUEST_INVALID)
        ReportInvalidRequest(*this, names);
    else
        std::cerr << "Error: Got message tag " << tag << " instead of " << HISTORY_RETURNED << std::endl;
    return nullptr;
}

int Channel::DestroySolution(int id) {
    SendRequest(*this, DELETE_SOLUTION, id);
    int tag = GetResponse(-1);
    if (tag == SOLUTION_DELETED) {
        std::cerr << "Deleted solution " << id << std::endl;
        return 1;
    }
    std::cerr << "Error: Got message tag " << tag << " instead of " << SOLUTION_DELETED << std::endl;
    return 0;
}
