#ifndef TEXT_COPY_H
#define TEXT_COPY_H

#include <cstring>

// A new array holding a copy of text (the caller frees it with delete[]), or
// null for a null text.
inline char* CopyOf(const char* text) {
    return text ? std::strcpy(new char[std::strlen(text) + 1], text) : nullptr;
}

#endif
