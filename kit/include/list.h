#ifndef KIT_LIST_H
#define KIT_LIST_H

#include <vector>

// Ordered list of values: appended at the end, walked from first to last.
// Copies are independent (lists are passed by value).
template <class T>
class list {
public:
    typedef typename std::vector<T>::const_iterator const_iterator;

    void append(const T& x) { items.push_back(x); }
    void clear() { items.clear(); }
    int length() const { return static_cast<int>(items.size()); }
    bool empty() const { return items.empty(); }

    // Walk in list order: for (int x : l) ...
    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }

private:
    std::vector<T> items;
};

#endif
