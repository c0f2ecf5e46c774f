#pragma once
// What the tree tests share: a fixture holding a tree of ints fed by a value pool, shuffled keys,
// and shape checks. The checks read a splay or red-black tree through its public nodes (never
// through its operations): every parent link names the parent, the values come in strictly
// ascending order, and for a red-black tree the root is black, no red node has a red child and
// every path down passes the same number of black nodes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <type_traits>
#include <vector>

#include "framework/common/factory/segment.h"
#include "framework/common/manager/imanager.h"
#include "platform_fixture.h"

namespace TreeCheck {

// What a walk of a tree found.
struct Facts {
    std::vector<int> values; // in order
    int height = 0;          // nodes on the longest path down
    int blackHeight = 0;     // red-black trees: black nodes on every path down, the absent child counted
};

template <typename Node>
constexpr bool kColoured = requires(Node n) { n.m_byColor; };

// The root, climbed to from the first node; nil for an empty tree.
template <typename Node>
const Node* RootOf(const Node* first, const Node* nil)
{
    if (first == nullptr)
        return nil;
    const Node* n = first;
    while (n->m_pParent != nil)
        n = n->m_pParent;
    return n;
}

// The stand-in for an absent child: the sentinel of a red-black tree (the left child of its first
// node), null for a splay tree.
template <typename Node>
const Node* NilOf(const Node* first)
{
    if constexpr (kColoured<Node>)
        return first == nullptr ? nullptr : first->m_pLeft;
    else
        return nullptr;
}

template <typename Node>
int WalkBelow(const Node* n, const Node* nil, const Node* parent, Facts& facts, int depth)
{
    if (n == nil)
        return 1;
    EXPECT_EQ(n->m_pParent, parent) << "broken parent link at " << *n->m_pData;
    facts.height = std::max(facts.height, depth);
    if constexpr (kColoured<Node>) {
        if (n->m_byColor == 0) {
            EXPECT_EQ(n->m_pLeft->m_byColor, 1) << "red-red at " << *n->m_pData;
            EXPECT_EQ(n->m_pRight->m_byColor, 1) << "red-red at " << *n->m_pData;
        }
    }
    const int left = WalkBelow(n->m_pLeft, nil, n, facts, depth + 1);
    facts.values.push_back(*n->m_pData);
    const int right = WalkBelow(n->m_pRight, nil, n, facts, depth + 1);
    if constexpr (kColoured<Node>) {
        EXPECT_EQ(left, right) << "unequal black heights at " << *n->m_pData;
        return left + (n->m_byColor == 1 ? 1 : 0);
    }
    return 0;
}

// Walks a tree whose values are ints (or convert to int) and checks its shape and its count.
template <typename Tree>
Facts Check(const Tree& tree)
{
    using Node = std::remove_cv_t<std::remove_pointer_t<decltype(tree.First())>>;
    Facts facts;
    const Node* first = tree.First();
    const Node* nil = NilOf(first);
    const Node* root = RootOf(first, nil);
    if (root != nil) {
        if constexpr (kColoured<Node>) {
            EXPECT_EQ(root->m_byColor, 1) << "red root";
        }
        facts.blackHeight = WalkBelow(root, nil, nil, facts, 1);
    }
    EXPECT_TRUE(std::is_sorted(facts.values.begin(), facts.values.end()));
    EXPECT_EQ(std::adjacent_find(facts.values.begin(), facts.values.end()), facts.values.end()) << "equal values";
    EXPECT_EQ(facts.values.size(), tree.Count());
    return facts;
}

// The root of a tree (null when empty).
template <typename Tree>
auto Root(const Tree& tree)
{
    auto* first = tree.First();
    auto* root = RootOf(first, NilOf(first));
    return root == NilOf(first) ? nullptr : root;
}

// Every node with its links, in order: equal snapshots mean an unchanged shape.
template <typename Tree>
std::vector<std::vector<const void*>> Shape(const Tree& tree)
{
    std::vector<std::vector<const void*>> shape;
    auto* first = tree.First();
    auto* nil = NilOf(first);
    auto visit = [&](auto& self, auto* n) -> void {
        if (n == nil)
            return;
        self(self, n->m_pLeft);
        shape.push_back({n, n->m_pData, n->m_pLeft, n->m_pRight, n->m_pParent});
        self(self, n->m_pRight);
    };
    visit(visit, RootOf(first, nil));
    return shape;
}

// The keys 0, step, 2 step ... (count of them) in a shuffled order.
inline std::vector<int> Shuffled(int count, unsigned seed, int step = 1)
{
    std::vector<int> keys(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        keys[static_cast<std::size_t>(i)] = i * step;
    std::shuffle(keys.begin(), keys.end(), std::mt19937(seed));
    return keys;
}

// The keys the tree's Walk hands over, from the first (rising) or from the last, when the visit
// stops after most of them; stopped tells whether Walk answered that it was stopped.
template <bool rising, typename Tree>
std::vector<int> WalkKeys(const Tree& tree, bool* stopped = nullptr, std::size_t most = SIZE_MAX)
{
    std::vector<int> keys;
    const bool whole = tree.template Walk<rising>([&keys, most](const auto* n) {
        keys.push_back(*n->m_pData);
        return keys.size() < most;
    });
    if (stopped != nullptr)
        *stopped = !whole;
    return keys;
}

// A tree of ints whose values come from a value pool, as the tables build theirs. No check report
// may be written.
template <template <typename, typename, typename> class TreeTemplate>
class IntTreeTest : public PlatformTest {
public:
    static constexpr std::uint32_t kBlock = 16;
    using Pool = Framework::Common::Factory::Segment<kBlock, int>;
    using Tree = TreeTemplate<int, Framework::Basis::Less<int>, Pool>;
    using Node = typename Tree::node;

protected:
    void TearDown() override
    {
        EXPECT_TRUE(debugOutput.empty()) << debugOutput.front();
        PlatformTest::TearDown();
    }

    int* Make(int key)
    {
        int* value = values.Create(1, nullptr);
        *value = key;
        return value;
    }

    // Inserts each key; every one must be new.
    void InsertAll(const std::vector<int>& keys)
    {
        for (int key : keys)
            ASSERT_EQ(tree.Insert(Make(key)), nullptr) << key;
    }

    Pool values;
    Tree tree{&values};
};

// A value that counts its deletions.
struct Counted {
    explicit Counted(int k) : key(k) {}
    virtual ~Counted() { ++deleted; }
    bool operator<(const Counted& other) const { return key < other.key; }
    int key;
    static inline int deleted = 0;
};

} // namespace TreeCheck
