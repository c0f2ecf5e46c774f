/*
 * Tests a splay tree that orders pointers to values and raises the node it touches to the root.
 * Most tests use a fixture whose values come from a pool, change the tree, then compare it with a
 * plain model: a sorted vector, a std::set or a snapshot of the links. They also pin down who owns
 * a value: the caller after a refused insert, Erase or Clear, and the pool (or delete, when there
 * is no pool) after the releasing calls and the destructor.
 */
#include "framework/common/manager/splaybt.h"

#include <gmock/gmock.h>

#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "framework/common/coupler.h"
#include "framework/common/factory/segment.h"
#include "framework/common/string.h"
#include "tree_check.h"

namespace {

using Framework::Basis::Less;
using Framework::Common::Coupler;
using Framework::Common::Factory::Segment;
using Framework::Common::Manager::SplayBT;
using testing::ElementsAre;

class SplayBTTest : public TreeCheck::IntTreeTest<SplayBT> {
protected:
    // Climbs the parent links from the first node instead of searching, because a search would
    // itself change the root under test.
    const Node* Root() const { return TreeCheck::Root(tree); }

    std::vector<int> Walk() const
    {
        std::vector<int> walked;
        for (const Node* n = tree.First(); n != nullptr; n = tree.Next(n))
            walked.push_back(*n->m_pData);
        return walked;
    }
};
using SplayNode = SplayBTTest::Node;
using TreeCheck::Counted;
using TreeCheck::Shuffled;

TEST_F(SplayBTTest, AnEmptyTreeHoldsNothing)
{
    int probe = 1;
    EXPECT_EQ(tree.First(), nullptr);
    EXPECT_EQ(tree.Last(), nullptr);
    EXPECT_EQ(tree.Find(&probe), nullptr);
    EXPECT_EQ(tree.FindLast(&probe), nullptr);
    EXPECT_EQ(tree.Count(), 0u);
    // Capacity is the block size even while nothing is held.
    EXPECT_EQ(tree.Capacity(), kBlock);
    tree.Clear();
    tree.ClearAndRelease();
    EXPECT_EQ(tree.Count(), 0u);
    EXPECT_EQ(values.Count(), 0u);
}

TEST_F(SplayBTTest, InsertRaisesTheNewValueToTheRoot)
{
    // The root is checked after every insert, so the raise has to work from whatever position the
    // new node lands in; the full shape check follows once at the end.
    for (int key : Shuffled(200, 1)) {
        int* value = Make(key);
        ASSERT_EQ(tree.Insert(value), nullptr);
        ASSERT_EQ(Root()->m_pData, value);
        ASSERT_EQ(Root()->m_pParent, nullptr);
    }
    const TreeCheck::Facts facts = TreeCheck::Check(tree);
    std::vector<int> expected(200);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(facts.values, expected);
}

// The node a search for key ends at, found by walking the links.
const SplayNode* SearchPathEnd(const SplayNode* root, int key)
{
    // Trails n by one step, so when n runs off the tree this still names the last node visited. On
    // a match the break leaves it at the matching node.
    const SplayNode* last = nullptr;
    for (const SplayNode* n = root; n != nullptr; n = key < *n->m_pData ? n->m_pLeft : n->m_pRight) {
        last = n;
        if (key == *n->m_pData)
            break;
    }
    return last;
}

TEST_F(SplayBTTest, FindRaisesTheMatchOrTheLastNodeOfTheSearchPath)
{
    InsertAll(Shuffled(100, 2, 2)); // even keys 0 .. 198; odd probes miss
    const Tree& view = tree;     // the read-only slot restructures as well
    // The range goes past both ends. -1 ends at the leftmost node, and since -1 % 2 is -1 it
    // counts as odd; 200 is even but absent, so it is the one miss that goes through Find.
    for (int key = -1; key <= 200; ++key) {
        SCOPED_TRACE(key);
        // Must be worked out before the search, which reshapes the tree and so changes the path.
        const SplayNode* end = SearchPathEnd(Root(), key);
        const SplayNode* found = key % 2 == 0 ? view.Find(&key) : tree.FindLast(&key);
        if (key % 2 == 0 && key <= 198) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(*found->m_pData, key);
            EXPECT_EQ(found, end);
        } else {
            EXPECT_EQ(found, nullptr);
        }
        // Holds for hits and misses alike: a failed search returns null but still raises the node
        // where it ended.
        EXPECT_EQ(Root(), end);
    }
    TreeCheck::Check(tree);
}

TEST_F(SplayBTTest, ADuplicateReturnsTheHeldNodeAndChangesNothing)
{
    InsertAll(Shuffled(50, 3));
    // The snapshot records node addresses, value pointers and links, so it also shows that a
    // refused insert raises nothing, unlike a search for the same key.
    const auto shape = TreeCheck::Shape(tree);
    // The smallest key, one from the middle and the largest.
    for (int key : {0, 17, 49}) {
        int* spare = Make(key);
        const auto* held = tree.Insert(spare);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(*held->m_pData, key);
        EXPECT_NE(held->m_pData, spare);
        EXPECT_EQ(tree.Count(), 50u);
        EXPECT_EQ(TreeCheck::Shape(tree), shape);
        values.Release(1, spare); // a refused value stays the caller's
    }
}

TEST(SplayBTPairTest, PairsWithEqualKeysAreDuplicatesWhateverTheirValues)
{
    using Pair = Coupler<int, int>;
    // Declared before the tree, so it is destroyed after it; the tree's destructor still gives its
    // values back to this pool.
    Segment<4, Pair> pairs;
    SplayBT<Pair, Less<Pair>, Segment<4, Pair>> tree(&pairs);
    Pair* first = pairs.Create(1, nullptr);
    first->m_Key = 7;
    first->m_Value = 1;
    Pair* second = pairs.Create(1, nullptr);
    second->m_Key = 7;
    second->m_Value = 2;
    EXPECT_EQ(tree.Insert(first), nullptr);
    // Append refuses an equal key just as Insert does, and returns the node already held.
    const auto* held = tree.Append(second);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->m_pData, first);
    EXPECT_EQ(tree.Count(), 1u);
    // The refused pair never entered the tree, so it goes back by hand; first is left to the tree.
    pairs.Release(1, second);
}

TEST_F(SplayBTTest, EraseReturnsTheNextLargerValue)
{
    const std::vector<int> keys = Shuffled(120, 4);
    InsertAll(keys);
    std::set<int> model(keys.begin(), keys.end());
    // Another seed than the insertion order, so nodes are erased from varied positions.
    for (int key : Shuffled(120, 5)) {
        SCOPED_TRACE(key);
        SplayNode* node = tree.Find(&key);
        ASSERT_NE(node, nullptr);
        // Taken before Erase, because the node is not to be read afterwards while the value is
        // still needed for the release below.
        int* value = node->m_pData;
        const SplayNode* next = tree.Erase(node);
        model.erase(key);
        // The key has left the model by now, so upper_bound gives the smallest remaining key above
        // it, which is what Erase should return. Erasing the largest key gives end here and null
        // there.
        const auto larger = model.upper_bound(key);
        if (larger == model.end()) {
            EXPECT_EQ(next, nullptr);
        } else {
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(*next->m_pData, *larger);
            EXPECT_EQ(tree.Find(next->m_pData), next); // still in the tree
        }
        EXPECT_EQ(tree.Find(&key), nullptr);
        EXPECT_EQ(TreeCheck::Check(tree).values, std::vector<int>(model.begin(), model.end()));
        values.Release(1, value); // an erased value is the caller's again
    }
    EXPECT_EQ(tree.First(), nullptr);
}

TEST_F(SplayBTTest, ErasingARootWithTwoChildrenRaisesTheSmallestOfItsRightSubtree)
{
    // Raising 5 last puts 1 to 4 in its left subtree and 6 to 9 in its right one.
    InsertAll({1, 2, 3, 4, 6, 7, 8, 9, 5}); // 5 last: the root
    const SplayNode* root = Root();
    ASSERT_EQ(*root->m_pData, 5);
    ASSERT_NE(root->m_pLeft, nullptr);
    ASSERT_NE(root->m_pRight, nullptr);
    const SplayNode* oldLeft = root->m_pLeft;
    int* value = root->m_pData;

    // Root hands out a const node, but Erase takes a mutable one.
    const SplayNode* next = tree.Erase(const_cast<SplayNode*>(root));
    values.Release(1, value);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(*next->m_pData, 6);
    EXPECT_EQ(Root(), next);
    // The smallest node of the right subtree, 6, has nothing to its left once raised there, so the
    // old left subtree can hang below it unchanged, with only its parent link rewritten.
    EXPECT_EQ(next->m_pLeft, oldLeft);
    EXPECT_EQ(oldLeft->m_pParent, next);
    EXPECT_THAT(TreeCheck::Check(tree).values, ElementsAre(1, 2, 3, 4, 6, 7, 8, 9));
}

TEST_F(SplayBTTest, ReleaseGivesEachValueBackToTheValueFactoryOnce)
{
    InsertAll(Shuffled(40, 6)); // more than the block: some values and nodes come from the heap
    EXPECT_EQ(values.Count(), 40u);

    int key = 10;
    // The keys are 0 to 39, so the value after 10 is 11, and one value leaves both the pool's
    // count and the tree's.
    const SplayNode* next = tree.EraseAndRelease(tree.Find(&key));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(*next->m_pData, 11);
    EXPECT_EQ(values.Count(), 39u);
    EXPECT_EQ(tree.Count(), 39u);

    tree.ClearAndRelease();
    EXPECT_EQ(values.Count(), 0u);
    EXPECT_EQ(tree.Count(), 0u);
    EXPECT_EQ(tree.First(), nullptr);

    // Clear leaves the values with the caller.
    InsertAll({3, 1, 2});
    // Clear drops the nodes, and with them the tree's pointers to the values, so the pointers are
    // collected first to release the values afterwards.
    std::vector<int*> held;
    for (SplayNode* n = tree.First(); n != nullptr; n = tree.Next(n))
        held.push_back(n->m_pData);
    tree.Clear();
    EXPECT_EQ(tree.Count(), 0u);
    EXPECT_EQ(values.Count(), 3u);
    for (int* value : held)
        values.Release(1, value);
}

TEST(SplayBTNoFactoryTest, ValuesAreDeletedWhenReleased)
{
    // Lives outside the inner block, so its own deletion comes after the last check and does not
    // disturb the count.
    const Counted probe(4);
    Counted::deleted = 0;
    {
        // Built without a pool, so values must come from new, and the tree deletes them. The
        // running count is 1 after erasing 4, 5 once the other four are cleared, and 7 when the
        // destructor takes the last two.
        SplayBT<Counted, Less<Counted>, Segment<4, Counted>> tree;
        for (int key : {5, 1, 4, 2, 3})
            ASSERT_EQ(tree.Insert(new Counted(key)), nullptr);
        tree.EraseAndRelease(tree.Find(&probe));
        EXPECT_EQ(Counted::deleted, 1);
        tree.ClearAndRelease();
        EXPECT_EQ(Counted::deleted, 5);
        for (int key : {7, 8})
            ASSERT_EQ(tree.Insert(new Counted(key)), nullptr);
    } // the destructor releases what is still held
    EXPECT_EQ(Counted::deleted, 7);
}

TEST(SplayBTStringTest, TextKeysWalkInStringOrder)
{
    using TextKey = Framework::Common::String<256>;
    Segment<8, TextKey> texts;
    SplayBT<TextKey, Less<TextKey>, Segment<8, TextKey>> tree(&texts);
    // A text continued by a byte of 0x80 or above sorts before the shorter text.
    for (const char* text : {"b", "ab", "ab\xC3\xA9", "a", "abc", "B"}) {
        // Bytes compare as signed chars, so 0xC3 counts as -61, below the terminator's 0. That
        // puts the accented text before "ab", while "abc" comes after it.
        TextKey* value = texts.Create(1, nullptr);
        *value = text;
        ASSERT_EQ(tree.Insert(value), nullptr) << text;
    }
    std::vector<std::string> up;
    for (const auto* n = tree.First(); n != nullptr; n = tree.Next(n))
        up.emplace_back(n->m_pData->c_str());
    EXPECT_THAT(up, ElementsAre("B", "a", "ab\xC3\xA9", "ab", "abc", "b"));
    std::vector<std::string> down;
    for (const auto* n = tree.Last(); n != nullptr; n = tree.Prev(n))
        down.emplace_back(n->m_pData->c_str());
    EXPECT_EQ(down, std::vector<std::string>(up.rbegin(), up.rend()));
}

// The walk keeps the way down on a stack of its own and climbs the parent links past it: chains a
// thousand deep either way, a shuffled tree and one reshaped by searches all walk whole, in order.
TEST_F(SplayBTTest, TheWalkHandsOverEveryValueInOrderFromEitherEnd)
{
    // Starts as true, so the false expected below proves that the walk of an empty tree reported
    // running to its end.
    bool stopped = true;
    EXPECT_TRUE(TreeCheck::WalkKeys<true>(tree, &stopped).empty());
    EXPECT_FALSE(stopped);

    std::vector<int> rising(1000);
    std::iota(rising.begin(), rising.end(), 0);
    const std::vector<int> falling(rising.rbegin(), rising.rend());
    // Rising inserts leave a chain to the left of the root and falling ones a chain to the right;
    // the shuffled order gives a mixed shape.
    const std::vector<std::vector<int>> orders = {rising, falling, Shuffled(1000, 7)};
    for (const std::vector<int>& order : orders) {
        tree.ClearAndRelease();
        InsertAll(order);
        // The first pass walks the shape left by the inserts, the second the shape left by the 40
        // searches at the end of the first.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(TreeCheck::WalkKeys<true>(tree, &stopped), rising);
            EXPECT_FALSE(stopped);
            EXPECT_EQ(TreeCheck::WalkKeys<false>(tree, &stopped), falling);
            EXPECT_FALSE(stopped);
            EXPECT_EQ(Walk(), rising) << "the walk leaves the tree as it was";
            // The keys 0, 25 up to 975, all of them held, so each search raises its match to the
            // root.
            for (int key : Shuffled(40, 3, 25))
                tree.Find(&key);
        }
    }
    // The visit returns false on the third key, which ends the walk after 0, 1, 2 and makes it
    // answer that it was stopped.
    EXPECT_EQ(TreeCheck::WalkKeys<true>(tree, &stopped, 3), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(stopped);
    EXPECT_EQ(TreeCheck::WalkKeys<false>(tree, &stopped, 2), (std::vector<int>{999, 998}));
    EXPECT_TRUE(stopped);
}

TEST_F(SplayBTTest, HoldsMoreValuesThanItsBlock)
{
    InsertAll(Shuffled(3 * static_cast<int>(kBlock), 7));
    EXPECT_EQ(tree.Count(), 3 * kBlock);
    // 48 values are held, yet Capacity stays at 16: it does not grow with the nodes added beyond
    // the block.
    EXPECT_EQ(tree.Capacity(), kBlock);
}

TEST_F(SplayBTTest, LongRandomSequencesKeepOrderLinksAndCount)
{
    // A fixed seed, so a failure can be repeated with the same library.
    std::mt19937 random(8);
    std::uniform_int_distribution<int> keyOf(0, 999);
    std::set<int> model;
    for (int round = 0; round < 20000; ++round) {
        int key = keyOf(random);
        switch (random() % 3) {
        case 0: {
            // The value is made before it is known whether the key is new, so a refused one must
            // be given back or the final count of the pool would be too high.
            int* value = Make(key);
            const SplayNode* held = tree.Insert(value);
            EXPECT_EQ(held == nullptr, model.insert(key).second);
            if (held != nullptr)
                values.Release(1, value);
            break;
        }
        case 1:
            EXPECT_EQ(tree.Find(&key) != nullptr, model.count(key) == 1);
            break;
        default:
            if (SplayNode* node = tree.Find(&key)) {
                tree.EraseAndRelease(node);
                model.erase(key);
            }
        }
        // The check visits every node, so it runs only once in 500 rounds.
        if (round % 500 == 0) {
            ASSERT_EQ(TreeCheck::Check(tree).values, std::vector<int>(model.begin(), model.end()));
        }
    }
    EXPECT_EQ(Walk(), std::vector<int>(model.begin(), model.end()));
    // Equal counts show that no value was lost by a refused insert or by an erase.
    EXPECT_EQ(values.Count(), model.size());
}

TEST_F(SplayBTTest, AChainOfAHundredThousandNodesIsTornDownWithoutDeepRecursion)
{
    // Ascending inserts leave every earlier value on the root's left: one long chain.
    for (int key = 0; key < 100000; ++key)
        ASSERT_EQ(tree.Insert(Make(key)), nullptr);
    // Only the last value is looked at. TreeCheck::Check calls itself once per level and would go
    // 100000 calls deep on this chain.
    EXPECT_EQ(*tree.Last()->m_pData, 99999);
    tree.ClearAndRelease();
    EXPECT_EQ(values.Count(), 0u);
    for (int key = 0; key < 100000; ++key)
        ASSERT_EQ(tree.Insert(Make(key)), nullptr);
    // and the destructor releases this one
}

} // namespace
