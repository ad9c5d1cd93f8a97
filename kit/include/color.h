#ifndef KIT_COLOR_H
#define KIT_COLOR_H

// A drawing colour chosen by name from a small fixed table. Callers write a
// colour as its name ("black", "red", ...), so the constructor from a name is
// implicit. An unknown name gives black and one line on the standard error stream.
class color {
public:
    color();  // black
    color(const char* name);

    const char* name() const;
    // Components, 0 to 255.
    int red() const;
    int green() const;
    int blue() const;

    bool operator==(const color& other) const { return index_ == other.index_; }
    bool operator!=(const color& other) const { return index_ != other.index_; }

private:
    int index_;
};

#endif
