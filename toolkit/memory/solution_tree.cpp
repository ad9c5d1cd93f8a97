/*
 * Reads, writes and links the nodes of a tree of relative placements held in an owned array;
 * add_link accepts a node only while its parent id is -2, which a fresh node has, whereas a node
 * read from a stream takes its parent id from the text.
 */
#include "solution_tree.h"

#include "fatal_assert.h"
#include "text_input.h"

solution_tree_node::~solution_tree_node() {
    children.clear();
    nullify();
}

void solution_tree_node::nullify() {
    parentNodeId = -2;
    nb_children = 0;
}

std::istream& solution_tree_node::read_from_stream(std::istream& is) {
    children.clear();
    skip_comments(is) >> parentNodeId;
    skip_comments(is) >> relativeDisplacement;
    int count = 0;
    skip_comments(is) >> count;
    for (int k = 0; k < count; ++k) {
        int id = 0;
        if (!(skip_comments(is) >> id)) break;
        children.append(id);
    }
    // Taking the count from the list keeps it equal to the list length even when fewer ids were
    // read than announced.
    nb_children = children.length();
    return is;
}

std::ostream& solution_tree_node::write_to_stream(std::ostream& os) const {
    os << "# parent node\n" << parentNodeId << "\n";
    os << "# relative displacement\n" << relativeDisplacement << "\n";
    os << "# number of children\n" << nb_children << "\n";
    os << "# child nodes\n";
    for (int id : children) os << id << " ";
    return os << "\n";
}

std::istream& operator>>(std::istream& is, solution_tree_node& n) {
    return n.read_from_stream(is);
}

std::ostream& operator<<(std::ostream& os, const solution_tree_node& n) {
    return n.write_to_stream(os);
}

std::istream& solution_tree::read_from_stream(std::istream& is) {
    delete[] theNode;
    theNode = nullptr;
    nb_nodes = 0;
    int n = 0;
    if (!read_count(is, n)) return is;
    nb_nodes = n;
    theNode = n > 0 ? new solution_tree_node[n] : nullptr;
    // Reading stops once the stream fails; the remaining nodes keep their unlinked defaults.
    for (int i = 0; i < nb_nodes && is; ++i) skip_comments(is) >> theNode[i];
    return is;
}

std::ostream& solution_tree::write_to_stream(std::ostream& os) const {
    const std::streamsize saved = os.precision(12);
    os << "# number of nodes\n" << nb_nodes << "\n";
    for (int i = 0; i < nb_nodes; ++i) os << "# node " << i << "\n" << theNode[i] << "\n";
    os.precision(saved);
    return os;
}

void solution_tree::add_link(int parent, int childNodeId, const displacement& d) {
    FATAL_ASSERT((childNodeId >= 0) && (childNodeId < nb_nodes));
    FATAL_ASSERT(parent < nb_nodes);
    // Linking under any parent other than -2 moves the child's id away from -2, so it cannot join
    // a second parent's list; a negative parent records the child in no list.
    FATAL_ASSERT(theNode[childNodeId].parentNodeId == -2);
    if (parent >= 0) {
        ++theNode[parent].nb_children;
        theNode[parent].children.append(childNodeId);
    }
    theNode[childNodeId].parentNodeId = parent;
    theNode[childNodeId].relativeDisplacement = d;
}
