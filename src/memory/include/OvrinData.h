#ifndef OVRIN_DATA_H
#define OVRIN_DATA_H

class Channel;

// A data item that travels through a channel. The reader takes the fields
// from the message most recently received, in the order the writer appended
// them. Both return a negative number on failure.
class OvrinData {
public:
    virtual ~OvrinData() {}
    virtual int ReadOvrinData(Channel&) = 0;
    virtual int WriteOvrinData(Channel&) const = 0;
};

#endif
