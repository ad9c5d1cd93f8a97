#ifndef KIT_LIST_H
#define KIT_LIST_H

#include <vector>

// Ordered list of values, walked from the first element to the last.
template <class T>
class list {
public:
  using const_iterator = typename std::vector<T>::const_iterator;

  void append(const T& x) { items.push_back(x); }
  int length() const { return static_cast<int>(items.size()); }
  bool empty() const { return items.empty(); }

  const_iterator begin() const { return items.begin(); }
  const_iterator end() const { return items.end(); }

private:
  std::vector<T> items;
};

#endif
