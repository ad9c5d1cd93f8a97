// Object sets and solution trees: the set's text form and file constructor,
// objects placed by the index the text gives, the tree's nodes, links and
// its twelve-digit text form.
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "files.h"
#include "object_test_util.h"
#include "solution_objects.h"
#include "solution_tree.h"
#include "stderr_capture.h"

namespace {

// The object's text as operator<< writes it.
std::string text_of(const object2d& o) {
    std::ostringstream out;
    out << o;
    return out.str();
}

// "# object number" and the index, then the object's own text.
std::string set_text(const std::string& count, const std::initializer_list<std::pair<int, object2d>>& items) {
    // The count is a string so that negative, huge or missing counts can be given; each object
    // gets its comment line and its index.
    std::string text = "# number of objects\n" + count + "\n";
    for (const auto& item : items)
        text += "# object number\n" + std::to_string(item.first) + "\n" + text_of(item.second);
    return text;
}

// failed is read after read_from_stream, so it reports whether the whole read left the stream
// failed.
struct ReadSet {
    solution_objects set;
    std::string trace;
    bool failed;
    explicit ReadSet(const std::string& text) {
        std::istringstream in(text);
        StderrCapture capture;
        set.read_from_stream(in);
        trace = capture.Take();
        failed = in.fail();
    }
};

TEST(SolutionObjects, ObjectsGoToTheIndexTheTextGives) {
    const object2d a = Square(0, 0, 1), b = Square(5, 5, 2);
    // The text gives index 1 first, yet the set is indexed by the numbers read, and the trace
    // shows object 1 being read before object 0.
    ReadSet swapped(set_text("2", {{1, a}, {0, b}}));
    ASSERT_FALSE(swapped.failed);
    ASSERT_EQ(swapped.set.num_objects(), 2);
    EXPECT_EQ(text_of(swapped.set.object(0)), text_of(b));
    EXPECT_EQ(text_of(swapped.set.object(1)), text_of(a));
    EXPECT_NE(swapped.trace.find("DEBUG: done reading in object number 1\n"), std::string::npos);
    EXPECT_LT(swapped.trace.find("object number 1\n"), swapped.trace.find("object number 0\n"));

    // A repeated index 0 leaves the later object there, and index 1, never given, keeps an object
    // of no points.
    ReadSet twice(set_text("2", {{0, a}, {0, b}}));
    ASSERT_FALSE(twice.failed);
    EXPECT_EQ(text_of(twice.set.object(0)), text_of(b));
    EXPECT_EQ(twice.set.object(1).num_points(), 0);
}

TEST(SolutionObjects, WrittenSetReadsBackAndCopiesAreDeep) {
    solution_objects set = ReadSet(set_text("2", {{0, Square(0, 0, 1)}, {1, Square(2, 0, 3)}})).set;
    std::ostringstream written;
    set.write_to_stream(written);
    // Writing gives the same layout set_text builds, in index order.
    EXPECT_EQ(written.str(), set_text("2", {{0, set.object(0)}, {1, set.object(1)}}));
    ReadSet back(written.str());
    ASSERT_FALSE(back.failed);
    ASSERT_EQ(back.set.num_objects(), 2);
    EXPECT_EQ(text_of(back.set.object(1)), text_of(set.object(1)));

    // The copy's objects are at other addresses. Assigning the set to itself through an alias
    // keeps the same storage, and assigning an empty set leaves none.
    solution_objects copy(set);
    EXPECT_NE(&copy.object(0), &set.object(0));
    EXPECT_EQ(text_of(copy.object(1)), text_of(set.object(1)));
    const object2d* in_place = &copy.object(0);
    solution_objects& alias = copy;
    copy = alias;
    EXPECT_EQ(&copy.object(0), in_place);
    EXPECT_EQ(text_of(copy.object(0)), text_of(set.object(0)));
    solution_objects empty;
    copy = empty;
    EXPECT_EQ(copy.num_objects(), 0);
}

TEST(SolutionObjects, BadIndexesAndCountsFailTheRead) {
    const object2d a = Square(0, 0, 1);
    // The failing texts are index 2 for a count of 2, index −1, a count of −1, a count of 99999999
    // and no count at all. None of them reaches a "done reading" line.
    for (const std::string& text : {set_text("2", {{2, a}}), set_text("2", {{-1, a}}), set_text("-1", {}),
                                    set_text("99999999", {}), std::string("# none\n")}) {
        ReadSet r(text);
        EXPECT_TRUE(r.failed) << text;
        EXPECT_EQ(r.trace.find("done reading"), std::string::npos) << text;
    }
    // The second object is cut off after "3 0 0 0". Its done line is still the trace's last line,
    // the first object stays, and the second is left with no points.
    ReadSet broken(set_text("2", {{0, a}}) + "# object number\n1\n3 0 0 0");
    EXPECT_TRUE(broken.failed);
    const std::string last_line = "DEBUG: done reading in object number 1\n";
    ASSERT_GE(broken.trace.size(), last_line.size());
    EXPECT_EQ(broken.trace.substr(broken.trace.size() - last_line.size()), last_line) << broken.trace;
    EXPECT_EQ(text_of(broken.set.object(0)), text_of(a));
    EXPECT_EQ(broken.set.object(1).num_points(), 0);
}

TEST(SolutionObjects, FileConstructor) {
    // Checks the file constructor on a file name that includes kBlankAndUmlaut.
    const std::string path = testing::TempDir() + kBlankAndUmlaut + " solution_objects_file.txt";
    {
        std::ofstream file(path);
        file << set_text("1", {{0, Square(1, 1, 1)}});
    }
    StderrCapture capture;
    solution_objects from_file(path.c_str());
    solution_objects missing((path + ".none").c_str());
    // A missing file and a null name both give an empty set rather than stopping the test.
    solution_objects unnamed(nullptr);
    EXPECT_NE(capture.Take().find("DEBUG: done reading in object number 0"),
              std::string::npos);
    ASSERT_EQ(from_file.num_objects(), 1);
    EXPECT_EQ(text_of(from_file.object(0)), text_of(Square(1, 1, 1)));
    EXPECT_EQ(missing.num_objects(), 0);
    EXPECT_EQ(unnamed.num_objects(), 0);
    std::remove(path.c_str());
}

std::string node_text(const solution_tree_node& n) {
    std::ostringstream out;
    out << n;
    return out.str();
}

TEST(SolutionTreeNode, NewNodeTextAndReadingBack) {
    // A new node has parent −2, a zero displacement and no children. When read, "#" comments run
    // to the end of the line, and child ids may be spread over lines. Each child id is written
    // followed by a blank.
    EXPECT_EQ(node_text(solution_tree_node()),
              "# parent node\n-2\n# relative displacement\n0 0 0\n# number of children\n0\n"
              "# child nodes\n\n");
    solution_tree_node n;
    std::istringstream in("4 # parent\n1.5 2 0.25\n3\n7 8\n# last\n9");
    in >> n;
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(node_text(n),
              "# parent node\n4\n# relative displacement\n1.5 2 0.25\n# number of children\n3\n"
              "# child nodes\n7 8 9 \n");
}

TEST(SolutionTreeNode, ChildCountFollowsTheIdsRead) {
    struct {
        const char* text;
        int children;
    } cases[] = {{"0 0 0 0 -4 5 6", 0}, {"0 0 0 0 3 5 6", 2}, {"0 0 0 0 2000000000", 0}};
    for (const auto& c : cases) {
        solution_tree_node n;
        std::istringstream in(c.text);
        in >> n;
        EXPECT_EQ(n.nb_children, c.children) << c.text;
        EXPECT_EQ(n.children.length(), c.children) << c.text;
    }
}

void read_tree(solution_tree& t, const std::string& text) {
    std::istringstream in(text);
    t.read_from_stream(in);
    EXPECT_FALSE(in.fail()) << text;
}

std::string tree_text(const solution_tree& t) {
    std::ostringstream out;
    t.write_to_stream(out);
    return out.str();
}

// Three nodes, each with parent −2, displacement 0 0 0 and no children.
const char* const three_new_nodes = "3  -2 0 0 0 0  -2 0 0 0 0  -2 0 0 0 0";

TEST(SolutionTree, LinksWriteAndReadBackAtTwelveDigits) {
    solution_tree t;
    read_tree(t, three_new_nodes);
    displacement d;
    d.x = 3.14159265358979;
    d.angle = 1.0 / 3;
    // Parent −1 marks the root; each link to a parent raises that parent's nb_children, so node 0
    // ends with 2.
    t.add_link(-1, 0, displacement());
    t.add_link(0, 1, d);
    t.add_link(0, 2, displacement());
    EXPECT_EQ(t.node(0).parentNodeId, -1);
    EXPECT_EQ(t.node(0).nb_children, 2);
    EXPECT_EQ(t.node(1).parentNodeId, 0);
    EXPECT_EQ(t.node(2).parentNodeId, 0);

    std::ostringstream out;
    out.precision(3);
    // The tree is written at twelve significant digits whatever the stream's precision, and the
    // stream's precision of 3 is restored afterwards.
    t.write_to_stream(out);
    EXPECT_EQ(out.precision(), 3);
    const std::string text = out.str();
    // "# number of nodes\n" is 18 characters, "3\n" is 2 and "# node 0" is 8, which makes the 28.
    EXPECT_EQ(text.substr(0, 28), "# number of nodes\n3\n# node 0");
    EXPECT_NE(text.find("# child nodes\n1 2 \n\n# node 1"), std::string::npos);
    // 3.14159265358979 rounds to 3.14159265359, and 1/3 to 0.333333333333.
    EXPECT_NE(text.find("3.14159265359 0 0.333333333333\n"), std::string::npos);

    solution_tree back;
    read_tree(back, text);
    EXPECT_EQ(tree_text(back), tree_text(t));
    EXPECT_EQ(back.node(1).relativeDisplacement.x, 3.14159265359);
}

TEST(SolutionTree, NodeHeadingsAreCommentsAndBadCountsLeaveNoNodes) {
    solution_tree t;
    // "# node 7" is only a comment: nodes take their places in the order they are read.
    read_tree(t, "2\n# node 7\n-1 0 0 0 1 1\n# node 0\n0 1 1 1 0");
    ASSERT_EQ(t.num_nodes(), 2);
    EXPECT_EQ(t.node(0).parentNodeId, -1);
    EXPECT_EQ(t.node(1).parentNodeId, 0);
    // A count of −1, no count and a count of 5000000 each fail the stream and leave no nodes, even
    // though a tree was read just before.
    for (const char* text : {"-1", "", "5000000"}) {
        std::istringstream in(text);
        t.read_from_stream(in);
        EXPECT_TRUE(in.fail()) << text;
        EXPECT_EQ(t.num_nodes(), 0) << text;
    }
}

// Parent −2 only sets the child's parent and displacement. The child can then be linked to node 2,
// which gains 1 child.
TEST(SolutionTree, UnlinkedParentOnlyMovesTheChild) {
    solution_tree t;
    read_tree(t, three_new_nodes);
    displacement d;
    d.y = 2;
    t.add_link(-2, 1, d);
    EXPECT_EQ(t.node(1).parentNodeId, -2);
    EXPECT_EQ(t.node(1).relativeDisplacement.y, 2);
    t.add_link(2, 1, displacement());
    EXPECT_EQ(t.node(1).parentNodeId, 2);
    EXPECT_EQ(t.node(2).nb_children, 1);
}

TEST(SolutionTreeDeathTest, LinkingTwiceOrOutsideTheNodesEndsTheProcess) {
    solution_tree t;
    read_tree(t, three_new_nodes);
    t.add_link(0, 1, displacement());
    // Brackets and parentheses are escaped because EXPECT_DEATH matches the expected text as a
    // regular expression.
    EXPECT_DEATH(t.add_link(2, 1, displacement()),
                 "Assertion failed: theNode\\[childNodeId\\].parentNodeId == -2, file .*solution_tree.cpp");
    EXPECT_DEATH(t.add_link(0, 3, displacement()), "Assertion failed: \\(childNodeId >= 0\\)");
    EXPECT_DEATH(t.add_link(3, 2, displacement()), "Assertion failed: parent < nb_nodes");
}

}  // namespace
