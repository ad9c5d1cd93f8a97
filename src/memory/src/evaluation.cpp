/*
 * Holds one solution's evaluations as two parallel arrays of equal length: a value, and the source
 * that set it, where a source of -1 marks a position with no value. A record is either built at a
 * given size with one fill value, or read from a channel in the order
 * WriteEvaluationData(Channel&) packs it: the length, then the floats, then the ints. A record
 * read short is released to length zero and reports itself incomplete.
 */
#include "evaluation.h"

#include <iostream>

#include "Channel.h"
#include "PvmChannel.h"
#include "fatal_assert.h"
#include "report.h"

Evaluation::Evaluation(int n, int value) : evaluations(nullptr), sources(nullptr), length(0) {
    Allocate(n, static_cast<float>(value));
}

Evaluation::Evaluation(Channel& channel) : evaluations(nullptr), sources(nullptr), length(0) {
    int announced = 0;
    int result = channel.ReadInt(announced);
    // A negative count, or one too large for the message when its size is known, fails here before
    // Allocate reserves anything.
    if (result >= 0) result = CheckWireCount(channel, announced);
    complete = !ReportFailure(result, ") in unpacking length of the evaluation");
    if (!complete) return;
    Allocate(announced, 0.0f);
    complete = !ReportFailure(channel.ReadFloatVector(evaluations, length, 1), ") reading evaluations") &&
               !ReportFailure(channel.ReadIntVector(sources, length, 1), ") reading source");
    // A short read frees both arrays, so an incomplete record has length 0 and holds no position.
    if (!complete) Release();
}

Evaluation::~Evaluation() { Release(); }

void Evaluation::Allocate(int n, float value) {
    if (n < 0) return;  // no size: the record stays empty
    length = n;
    evaluations = new float[n];
    sources = new int[n];
    for (int i = 0; i < n; i++) {
        evaluations[i] = value;
        sources[i] = -1;
    }
}

void Evaluation::Release() {
    delete[] evaluations;
    delete[] sources;
    evaluations = nullptr;
    sources = nullptr;
    length = 0;
}

float Evaluation::GetValue(int position) {
    FATAL_ASSERT(position >= 0 && position < length);
    return evaluations[position];
}

int Evaluation::GetSource(int position) {
    FATAL_ASSERT(position >= 0 && position < length);
    return sources[position];
}

int Evaluation::GetValue(int position, float& value) {
    if (!Valid(position)) {
        std::cerr << "No evaluation in position " << position << std::endl;
        return 0;
    }
    // A position never set keeps source -1 and yields 0 with value untouched, like an invalid
    // position but without the error line.
    if (sources[position] == -1) return 0;
    value = evaluations[position];
    return 1;
}

int Evaluation::SetValue(int source, int position, float value) {
    if (!Valid(position)) {
        std::cerr << "No evaluation in position " << position << std::endl;
        return 0;
    }
    evaluations[position] = value;
    sources[position] = source;
    return 1;
}

void Evaluation::WriteEvaluationData(Channel& channel) {
    ReportFailure(channel.WriteInt(length), ") in packing evaluation length");
    ReportFailure(channel.WriteFloatVector(evaluations, length, 1), ") in packing evaluations");
    ReportFailure(channel.WriteIntVector(sources, length, 1), ") in packing evaluations");
}

void Evaluation::WriteEvaluationData(const char* file_name) {
    std::ofstream file(file_name);
    if (!file) {
        std::cerr << "Error in opening " << file_name << " for output." << std::endl;
        return;
    }
    WriteEvaluationData(file);
}

void Evaluation::WriteEvaluationData(std::ofstream& file) {
    file << length << "\n";
    // Values and sources go out as two runs after the length line: length 2 with values 1.5 and 3
    // and sources 4 and -1 gives "2\n1.5 3 4 -1 \n".
    for (int i = 0; i < length; i++) file << static_cast<double>(evaluations[i]) << " ";
    for (int i = 0; i < length; i++) file << sources[i] << " ";
    file << "\n";
}

std::ostream& operator<<(std::ostream& out, Evaluation const& e) {
    out << e.length << "\n";
    // Prints the values only, one per line; sources are left out.
    for (int i = 0; i < e.length; i++) out << static_cast<double>(e.evaluations[i]) << " \n";
    return out;
}

// InitSend must come first, because the Write calls pack into the send buffer it starts and DoSend
// sends that buffer.
int Channel::SendMessage(int tag, Evaluation& e) {
    InitSend();
    e.WriteEvaluationData(*this);
    return DoSend(tag);
}
