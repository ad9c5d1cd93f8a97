#ifndef OBJECTS_SOLUTION_TREE_H
#define OBJECTS_SOLUTION_TREE_H

#include <istream>
#include <ostream>

#include "displacement.h"
#include "list.h"

// A node of a tree of relative placements: its parent's id (-2 = not
// linked, any other negative value = a root), its placement relative to the
// parent and its children's ids in the order they were linked. nb_children
// always equals the length of children.
class solution_tree_node {
public:
    solution_tree_node() : parentNodeId(-2), nb_children(0) {}
    ~solution_tree_node();

    // parentNodeId -2 and nb_children 0; the list is not touched.
    void nullify();

    // The parent, the displacement, the child count and the child ids. A
    // negative count reads no ids; ids that cannot be read are not appended,
    // and the count becomes the number appended.
    std::istream& read_from_stream(std::istream& is);
    std::ostream& write_to_stream(std::ostream& os) const;

    int parentNodeId;
    int nb_children;
    displacement relativeDisplacement;
    list<int> children;
};

std::istream& operator>>(std::istream& is, solution_tree_node& n);
std::ostream& operator<<(std::ostream& os, const solution_tree_node& n);

// A tree of relative placements; node i has the id i.
class solution_tree {
public:
    solution_tree() : nb_nodes(0), theNode(nullptr) {}
    ~solution_tree() { delete[] theNode; }
    solution_tree(const solution_tree&) = delete;
    solution_tree& operator=(const solution_tree&) = delete;

    // A node count, then the nodes in the order they stand. A count that is
    // negative, too large or missing leaves no nodes and fails the stream.
    std::istream& read_from_stream(std::istream& is);
    // Every double at twelve significant digits; the stream's precision is
    // restored afterwards.
    std::ostream& write_to_stream(std::ostream& os) const;

    // Links childNodeId under parent with the displacement d; a negative
    // parent links it as a root (-2 leaves it unlinked, d still taken). The
    // child must not be linked yet; both ids must name nodes (asserted).
    void add_link(int parent, int childNodeId, const displacement& d);

    int num_nodes() const { return nb_nodes; }
    const solution_tree_node& node(int i) const { return theNode[i]; }  // i is not checked

private:
    int nb_nodes;
    solution_tree_node* theNode;
};

#endif
