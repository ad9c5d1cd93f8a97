#ifndef OVRIN_DEF_H
#define OVRIN_DEF_H

// PVM message tags of the Ovrin protocol. A memory's history keeps one
// counter per tag: counter i counts the messages with tag i + 1.
enum MESSAGE_TAG {
    REQUEST_SOLUTION = 1,
    INSERT_SOLUTION = 2,
    SOLUTION_INSERTED = 3,
    SOLUTION_RETURNED = 4,
    SOLUTION_INVALID = 5,
    REQUEST_EVALUATION = 6,
    EVALUATION_RETURNED = 7,
    SET_EVALUATION = 8,
    EVALUATION_SET = 9,
    EVALUATION_REQUEST_INVALID = 10,
    SEARCH_SOLUTIONS = 11,
    SOLUTIONS_FOUND = 12,
    SEARCH_INVALID = 13,
    ADD_AGENT = 14,
    AGENT_ADDED = 15,
    REMOVE_AGENT = 16,
    AGENT_REMOVED = 17,
    DELETE_SOLUTION = 18,
    SOLUTION_DELETED = 19,
    DUMP_MEMORY = 20,
    SEND_TASK_ID = 21,
    AGENT_EXIT = 22,
    MACHINE_EXIT = 23,
    REQUEST_INFORMATION = 24,
    INFORMATION_RETURNED = 25,
    INFORMATION_REQUEST_INVALID = 26,
    PAUSE_AGENT = 27,
    RESUME_AGENT = 28,
    EXECUTE_COMMAND = 29,
    COMMAND_RESULT = 30,
    REQUEST_HISTORY = 31,
    HISTORY_RETURNED = 32,
    HISTORY_FAILED = 33
};

// Agent id that a failed memory check-in yields.
const int ERROR_AGENT_ID = -1;

#endif
