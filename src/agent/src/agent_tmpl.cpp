// The agent's solution-type templates, instantiated for the build's solution
// type: DATA, declared in the header DATA_H (both set by the build).
#include "Channel.h"
#include "agent.h"
#include DATA_H

template <class T>
T* Agent::RequestSolution(Channel& memory, int id) {
    T* item = new T();
    if (memory.RequestSolution(id, *item) == id) return item;
    delete item;
    return nullptr;
}

template DATA* Agent::RequestSolution<DATA>(Channel& memory, int id);
