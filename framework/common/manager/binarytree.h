#pragma once
// What the splay tree and the red-black tree share behind the container interface: the root, the
// value factory, the order and the node pool, and every slot that works the same in both: the walks
// (First, Last, Next, Prev), the read-only slots, FindLast and Append, the clearing walks and the
// release of a value before its node is erased. Each tree supplies its stand-in for an absent node
// (Nil), its search (Search), and Count, Insert and Erase.

#include <cstdint>

#include "framework/common/factory/ifactory.h"
#include "framework/common/factory/segment.h"
#include "framework/common/manager/detail.h"
#include "framework/common/manager/imanager.h"

namespace Framework::Common::Manager::Detail {

// Tree: the tree class. Node: its node type, which starts with the interface's node and has the
// links m_pLeft, m_pRight and m_pParent. F: the value pool type, whose block size the node pool takes.
template <typename Tree, typename T, typename Cmp, typename F, typename Node>
class BinaryTree : public Framework::Basis::IManager<T, Cmp> {
protected:
    using handle = typename Framework::Basis::IManager<T, Cmp>::node;

public:
    using node = Node;

    const node* First() const final { return Mutable().First(); }
    node* First() final { return OrNull(Extreme<&Node::m_pLeft>(m_pRoot, Nil())); }
    const node* Last() const final { return Mutable().Last(); }
    node* Last() final { return OrNull(Extreme<&Node::m_pRight>(m_pRoot, Nil())); }
    std::uint32_t Capacity() const final { return m_NodePool.Capacity(); }
    void Clear() final { Empty(false); }
    void ClearAndRelease() final { Empty(true); }
    node* Append(T* value) final { return static_cast<Node*>(this->Insert(value)); }

    // Both slots search alike; a splay tree is restructured by either.
    const node* Find(const T* probe) const final { return Mutable().Find(probe); }
    node* Find(const T* probe) final { return OrNull(static_cast<Tree&>(*this).Search(probe)); }
    const node* FindLast(const T* probe) const final { return Find(probe); }
    node* FindLast(const T* probe) final { return Find(probe); }

    node* EraseAndRelease(handle* position) final
    {
        if (position == nullptr)
            return nullptr;
        ReleaseValue(m_pFactory, position->m_pData);
        return static_cast<Node*>(this->Erase(position));
    }

    const node* Next(const handle* position) const final { return Mutable().Next(const_cast<handle*>(position)); }
    node* Next(handle* position) final
    {
        return position == nullptr ? nullptr : OrNull(Successor(static_cast<Node*>(position)));
    }
    const node* Prev(const handle* position) const final { return Mutable().Prev(const_cast<handle*>(position)); }
    node* Prev(handle* position) final
    {
        if (position == nullptr)
            return nullptr;
        return OrNull(Step<&Node::m_pLeft, &Node::m_pRight>(static_cast<Node*>(position), Nil()));
    }

    // Hands every node to visit (node) in order, from the first (rising) or from the last, until
    // it answers false; whether every node was handed over. Nothing changes. The walk keeps the
    // nodes it passed on its way down on a stack of its own, so that it follows each link once;
    // in a tree deeper than the stack it finds the ones the stack let go by the parent links.
    template <bool rising = true, typename Visit>
    bool Walk(Visit visit) const
    {
        constexpr auto kFirstSide = rising ? &Node::m_pLeft : &Node::m_pRight;
        constexpr auto kLastSide = rising ? &Node::m_pRight : &Node::m_pLeft;
        constexpr std::uint32_t kHeld = 256;
        const Node* held[kHeld];
        std::uint32_t depth = 0; // the nodes passed on the way down and not visited yet
        std::uint32_t kept = 0;  // the first of them the stack still holds
        const Node* n = m_pRoot;
        const Node* last = Nil();
        for (;;) {
            for (; n != Nil(); n = n->*kFirstSide) {
                held[depth++ % kHeld] = n;
                if (depth - kept > kHeld)
                    kept = depth - kHeld;
            }
            if (depth == 0)
                return true;
            if (--depth >= kept) {
                n = held[depth % kHeld];
            } else {
                // The last node visited has nothing on its far side: the next one is the first
                // ancestor it lies on the near side of.
                const Node* child = last;
                for (n = last->m_pParent; child == n->*kLastSide; n = n->m_pParent)
                    child = n;
                kept = depth;
            }
            if (!visit(n))
                return false;
            last = n;
            n = n->*kLastSide;
        }
    }

protected:
    explicit BinaryTree(Framework::Basis::IFactory<T>* factory) : m_pFactory(factory) {}
    ~BinaryTree() override = default;
    BinaryTree(const BinaryTree&) = delete;
    BinaryTree& operator=(const BinaryTree&) = delete;

    Node* Nil() const { return static_cast<const Tree&>(*this).Nil(); }
    Node* OrNull(Node* n) const { return n == Nil() ? nullptr : n; }
    Node* Successor(Node* n) const { return Step<&Node::m_pRight, &Node::m_pLeft>(n, Nil()); }

    // The ordinary binary-tree insertion: a fresh node holding the value is hung in below the last
    // node of its search path and returned. When a node already holds an equal value, the fresh
    // node goes back to the pool, that node is stored in existing, and the result is null.
    Node* HangIn(T* value, Node*& existing)
    {
        Node* fresh = TakeNode(m_NodePool);
        fresh->m_pData = value;
        fresh->m_pLeft = fresh->m_pRight = fresh->m_pParent = Nil();
        Node* last = Nil();
        int side = 0;
        existing = Descend(m_pRoot, Nil(), m_Order, value, last, side);
        if (existing != Nil()) {
            m_NodePool.Release(1, fresh);
            return nullptr;
        }
        Attach(m_pRoot, last, side, fresh, Nil());
        return fresh;
    }

    // Gives every node back in post-order, with releaseValues each value first; the tree is empty.
    void Empty(bool releaseValues)
    {
        Dismantle(m_pRoot, Nil(), [this, releaseValues](Node* n) {
            if (releaseValues)
                ReleaseValue(m_pFactory, n->m_pData);
            m_NodePool.Release(1, n);
        });
        m_pRoot = Nil();
    }

    Node* m_pRoot = nullptr;
    Framework::Basis::IFactory<T>* m_pFactory;
    [[no_unique_address]] Cmp m_Order;
    Framework::Common::Factory::Segment<BlockSizeOf<F>::value, Node> m_NodePool;

private:
    // The read-only slots answer as the modifiable ones, which change nothing but a splay tree's
    // links.
    BinaryTree& Mutable() const { return const_cast<BinaryTree&>(*this); }
};

} // namespace Framework::Common::Manager::Detail
