#ifndef EVALUATION_H
#define EVALUATION_H

#include <fstream>
#include <ostream>

class Channel;

// The evaluations of one solution: length single-precision values, each with
// the id of the source that set it (-1 = not set). Position i pairs with
// evaluation index i of a memory's statistics.
class Evaluation {
public:
    Evaluation(int length, int value);  // every value set to value, every source -1
    // Decodes a record from the message being read. On a failed or
    // impossible read the error is reported and the record is left empty;
    // IsComplete then says false.
    explicit Evaluation(Channel& channel);
    ~Evaluation();
    Evaluation(const Evaluation&) = delete;
    Evaluation& operator=(const Evaluation&) = delete;

    float GetValue(int position);   // asserts the position
    int GetSource(int position);    // asserts the position
    // 1 with the value when the position is valid and set; 0 otherwise.
    int GetValue(int position, float& value);
    // 1 after storing value and source; 0 for an invalid position.
    int SetValue(int source, int position, float value);
    // False for a record decoded from a message that did not hold all of it.
    bool IsComplete() const { return complete; }

    void WriteEvaluationData(Channel& channel);          // appends the record to the message
    void WriteEvaluationData(const char* file_name);
    void WriteEvaluationData(std::ofstream& file);

    friend std::ostream& operator<<(std::ostream& out, Evaluation const& e);

private:
    bool Valid(int position) const { return position >= 0 && position < length; }
    void Allocate(int n, float value);
    void Release();

    float* evaluations;
    int* sources;
    int length;
    bool complete = true;
};

#endif
