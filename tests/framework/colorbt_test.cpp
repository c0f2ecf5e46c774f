/*
 * Exercises a red-black tree of int values through inserts, searches, erases and walks, judging it
 * by its structure, its order and a std::set that receives the same operations. The fixture's tree
 * holds pointers to ints built by Make. A value that enters the tree stays owned by it until
 * EraseAndRelease, ClearAndRelease or the destructor gives it back, while Erase and Clear leave it
 * to the caller. TreeCheck::Check examines the whole structure and returns its height and values,
 * and TreeCheck::Shape gives a snapshot to compare before and after a call.
 */
#include "framework/common/manager/colorbt.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "framework/common/factory/segment.h"
#include "tree_check.h"

namespace {

using Framework::Basis::Less;
using Framework::Common::Factory::Segment;
using Framework::Common::Manager::ColorBT;
using testing::ElementsAre;

class ColorBTTest : public TreeCheck::IntTreeTest<ColorBT> {
protected:
    // Find takes its probe by address. Pointing at the parameter is enough, since the probe is
    // needed just for the call.
    Node* FindKey(int key) { return tree.Find(&key); }
};
using ColorNode = ColorBTTest::Node;
using TreeCheck::Counted;
using TreeCheck::Shuffled;

TEST_F(ColorBTTest, AnEmptyTreeHoldsNothingButItsSentinelUsesANode)
{
    EXPECT_EQ(tree.First(), nullptr);
    EXPECT_EQ(tree.Last(), nullptr);
    EXPECT_EQ(FindKey(3), nullptr);
    EXPECT_EQ(tree.Count(), 0u);
    EXPECT_EQ(tree.Capacity(), kBlock);
    // Both ways of clearing must also work with nothing to remove.
    tree.Clear();
    tree.ClearAndRelease();
    EXPECT_EQ(tree.Count(), 0u);
}

TEST_F(ColorBTTest, AscendingInsertsStayBalancedAndWalkInOrder)
{
    for (int key = 0; key < 4096; ++key) {
        ASSERT_EQ(tree.Insert(Make(key)), nullptr);
        const int n = key + 1;
        // n & (n - 1) clears the lowest set bit, so it is zero just for powers of two: 8 & 7 is 0,
        // but 12 & 11 is 8. Sampling there and at the thousands avoids a full check after each of
        // the 4096 inserts.
        if ((n & (n - 1)) == 0 || n % 1000 == 0) {
            const TreeCheck::Facts facts = TreeCheck::Check(tree);
            // A red-black tree of n values is at most 2 * log2(n + 1) high, about 24 for 4096.
            // Without rebalancing, ascending keys would form a chain of height n.
            EXPECT_LE(facts.height, 2.0 * std::log2(n + 1.0)) << n << " values";
        }
    }
    std::vector<int> walked;
    for (const ColorNode* n = tree.First(); n != nullptr; n = tree.Next(n))
        walked.push_back(*n->m_pData);
    ASSERT_EQ(walked.size(), 4096u);
    EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end()));
    std::vector<int> back;
    for (const ColorNode* n = tree.Last(); n != nullptr; n = tree.Prev(n))
        back.push_back(*n->m_pData);
    EXPECT_EQ(back, std::vector<int>(walked.rbegin(), walked.rend()));
}

TEST_F(ColorBTTest, TheWalkHandsOverEveryValueInOrderFromEitherEnd)
{
    InsertAll(Shuffled(500, 5));
    std::vector<int> rising(500);
    for (int i = 0; i < 500; ++i)
        rising[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(TreeCheck::WalkKeys<true>(tree), rising);
    EXPECT_EQ(TreeCheck::WalkKeys<false>(tree), std::vector<int>(rising.rbegin(), rising.rend()));
    bool stopped = false;
    // The last argument stops the walk after one value, which from the far end is the largest,
    // 499.
    EXPECT_EQ(TreeCheck::WalkKeys<false>(tree, &stopped, 1), std::vector<int>{499});
    EXPECT_TRUE(stopped);
}

TEST_F(ColorBTTest, DuplicatesAndSearchesLeaveTheShapeAlone)
{
    InsertAll(Shuffled(64, 1));
    const auto shape = TreeCheck::Shape(tree);
    const Tree& view = tree;
    // The tree holds 0 to 63, so 0 and 63 are its ends, while 64 and -5 miss just outside and well
    // below.
    for (int key : {0, 31, 63, 64, -5}) {
        SCOPED_TRACE(key);
        const ColorNode* found = view.Find(&key);
        EXPECT_EQ(found != nullptr, key >= 0 && key < 64);
        EXPECT_EQ(tree.FindLast(&key), found);
        if (found != nullptr) {
            int* spare = Make(key);
            // A duplicate is refused by answering the node that already holds the key. The tree
            // does not take the spare, so it has to be released here.
            EXPECT_EQ(tree.Insert(spare), found);
            values.Release(1, spare);
        }
        EXPECT_EQ(TreeCheck::Shape(tree), shape);
        EXPECT_EQ(tree.Count(), 64u);
    }
}

TEST_F(ColorBTTest, ErasingANodeWithTwoChildrenMovesTheNextValueIntoIt)
{
    InsertAll(Shuffled(31, 2));
    ColorNode* z = FindKey(15);
    // A missing child is a sentinel node with null m_pData, not a null pointer, so m_pLeft and
    // m_pRight can be followed without a check. The loop relies on a node with two real children
    // at key 15 or later.
    while (z->m_pLeft->m_pData == nullptr || z->m_pRight->m_pData == nullptr)
        z = tree.Next(z); // a node whose children are both real
    // Erase overwrites z's pointer with the next value, so the erased one must be saved first to
    // be released later.
    int* erased = z->m_pData;
    ColorNode* successor = tree.Next(z);
    int* following = successor->m_pData;

    // Erase answers the node that holds the following value. That value moves into z, so the
    // answer is z itself, and a pointer kept to the successor node no longer refers to a node of
    // the tree.
    EXPECT_EQ(tree.Erase(z), z);
    EXPECT_EQ(z->m_pData, following);
    values.Release(1, erased);
    const auto shape = TreeCheck::Shape(tree);
    EXPECT_TRUE(std::none_of(shape.begin(), shape.end(), [&](const auto& entry) { return entry[0] == successor; }));
    TreeCheck::Check(tree);
    // The node that held the next value went back to the pool: it is the next one handed out.
    ASSERT_EQ(tree.Insert(Make(100)), nullptr);
    EXPECT_EQ(FindKey(100), successor);
}

TEST_F(ColorBTTest, ErasingTheLastReturnsNullAndTheOnlyNodeEmptiesTheTree)
{
    InsertAll({1, 2, 3});
    EXPECT_EQ(tree.EraseAndRelease(tree.Last()), nullptr);
    EXPECT_THAT(TreeCheck::Check(tree).values, ElementsAre(1, 2));
    tree.ClearAndRelease();

    InsertAll({9});
    EXPECT_EQ(tree.EraseAndRelease(tree.First()), nullptr);
    EXPECT_EQ(tree.First(), nullptr);
    EXPECT_EQ(tree.Last(), nullptr);
    EXPECT_EQ(tree.Count(), 0u);
    EXPECT_EQ(values.Count(), 0u);
    // Erasing null is accepted and answers null.
    EXPECT_EQ(tree.Erase(nullptr), nullptr);
}

TEST_F(ColorBTTest, ErasingFromFirstUntilEmptyVisitsAscendingValues)
{
    InsertAll(Shuffled(100, 3));
    std::vector<int> visited;
    // First is asked again on each turn, because the node just erased can no longer lead to the
    // next one.
    while (ColorNode* first = tree.First()) {
        visited.push_back(*first->m_pData);
        tree.EraseAndRelease(first);
    }
    EXPECT_EQ(visited.size(), 100u);
    EXPECT_TRUE(std::is_sorted(visited.begin(), visited.end()));
    EXPECT_EQ(values.Count(), 0u);
}

TEST_F(ColorBTTest, LongRandomSequencesKeepTheRedBlackRules)
{
    // The fixed seed makes a failing sequence repeatable.
    std::mt19937 random(4);
    std::uniform_int_distribution<int> keyOf(0, 1999);
    std::set<int> model;
    // Inserts and erases are equally likely for a key, so the tree settles near half of the 2000
    // keys and both hits and misses keep occurring.
    for (int round = 0; round < 30000; ++round) {
        const int key = keyOf(random);
        if (random() % 2 == 0) {
            int* value = Make(key);
            const ColorNode* held = tree.Insert(value);
            EXPECT_EQ(held == nullptr, model.insert(key).second);
            if (held != nullptr)
                values.Release(1, value);
        } else if (ColorNode* node = FindKey(key)) {
            const ColorNode* next = tree.EraseAndRelease(node);
            model.erase(key);
            const auto larger = model.upper_bound(key);
            // The node answered by the erase must hold the smallest larger key. -1 stands for no
            // such node and cannot clash with a key, as keys start at 0.
            EXPECT_EQ(next == nullptr ? -1 : *next->m_pData, larger == model.end() ? -1 : *larger);
        } else {
            EXPECT_EQ(model.count(key), 0u);
        }
        if (round % 250 == 0) {
            const TreeCheck::Facts facts = TreeCheck::Check(tree);
            ASSERT_EQ(facts.values, std::vector<int>(model.begin(), model.end()));
            // An empty model gives log2(1) = 0 and so demands height 0.
            ASSERT_LE(facts.height, 2.0 * std::log2(model.size() + 1.0));
        }
    }
    TreeCheck::Check(tree);
    EXPECT_EQ(values.Count(), model.size());
}

TEST_F(ColorBTTest, ReleaseGivesEachValueBackOnceAndClearKeepsThem)
{
    InsertAll(Shuffled(40, 5));
    EXPECT_EQ(tree.Count(), 40u);
    tree.ClearAndRelease();
    EXPECT_EQ(values.Count(), 0u);

    InsertAll({2, 1, 3});
    // The pointers are collected before Clear, which drops the nodes but not the values.
    // Afterwards nothing else would lead to them.
    std::vector<int*> held;
    for (ColorNode* n = tree.First(); n != nullptr; n = tree.Next(n))
        held.push_back(n->m_pData);
    tree.Clear();
    EXPECT_EQ(tree.First(), nullptr);
    EXPECT_EQ(values.Count(), 3u);
    for (int* value : held)
        values.Release(1, value);
    InsertAll({7, 8}); // the destructor gives these back
}

TEST(ColorBTNoFactoryTest, ValuesAreDeletedWhenReleased)
{
    Counted::deleted = 0;
    {
        // No value factory is given here, so releasing a value deletes it. Ten values also outgrow
        // the node block of 4.
        ColorBT<Counted, Less<Counted>, Segment<4, Counted>> tree;
        for (int key = 0; key < 10; ++key)
            ASSERT_EQ(tree.Insert(new Counted(key)), nullptr);
        tree.EraseAndRelease(tree.First());
        EXPECT_EQ(Counted::deleted, 1);
    }
    // One value was deleted by the erase and the other nine by the tree's destructor.
    EXPECT_EQ(Counted::deleted, 10);
}

} // namespace
