#pragma once
// The red-black tree of value pointers: the balanced ordered container of the AI tables and the
// path finder. Searching never changes its shape and its height stays within twice the logarithm
// of its size. No two values compare equal. One black sentinel node from the node pool stands for
// every absent child and for the root's parent; results never expose it.

#include <cstdint>

#include "framework/common/factory/ifactory.h"
#include "framework/common/manager/binarytree.h"
#include "framework/common/manager/detail.h"
#include "framework/common/manager/imanager.h"

namespace Framework::Common::Manager {

namespace Detail {

// One value held by a red-black tree; links name the sentinel where a child or the parent is
// absent. Colour 0 is red, 1 black.
template <typename T, typename Cmp>
struct ColorNode : Framework::Basis::IManager<T, Cmp>::node {
    ColorNode* m_pLeft = nullptr;
    ColorNode* m_pRight = nullptr;
    ColorNode* m_pParent = nullptr;
    unsigned char m_byColor = 0;
};

} // namespace Detail

// T: the value type. Cmp: its order (Less<T> or Heap<T>). F: the value pool type, a Segment<N, X>;
// its block size N is also the block size of the tree's own node pool.
template <typename T, typename Cmp, typename F>
class ColorBT final : public Detail::BinaryTree<ColorBT<T, Cmp, F>, T, Cmp, F, Detail::ColorNode<T, Cmp>> {
    using Base = Detail::BinaryTree<ColorBT, T, Cmp, F, Detail::ColorNode<T, Cmp>>;
    using typename Base::handle;
    friend Base;

public:
    using typename Base::node;
    static constexpr unsigned char kRed = 0;
    static constexpr unsigned char kBlack = 1;

    // Empty, with no value factory: released values are deleted.
    ColorBT() : ColorBT(nullptr) {}
    // Empty; released values go back to the factory (when not null), which must outlive the tree.
    explicit ColorBT(Framework::Basis::IFactory<T>* factory) : Base(factory)
    {
        m_pNil = Detail::TakeNode(this->m_NodePool);
        m_pNil->m_pData = nullptr;
        m_pNil->m_pLeft = m_pNil->m_pRight = m_pNil->m_pParent = m_pNil;
        m_pNil->m_byColor = kBlack;
        this->m_pRoot = m_pNil;
    }
    // Releases every value still held, then gives the sentinel back.
    ~ColorBT() override
    {
        this->Empty(true);
        this->m_NodePool.Release(1, m_pNil);
    }

    // The node pool's count less the sentinel.
    std::uint32_t Count() const override { return this->m_NodePool.Count() - 1; }

    // Refused (an equal value is held): nothing changes and the spare node goes back to the pool.
    node* Insert(T* value) override
    {
        node* existing = nullptr;
        node* fresh = this->HangIn(value, existing);
        if (fresh == nullptr)
            return existing;
        fresh->m_byColor = kRed;
        RepairInsert(fresh);
        return nullptr;
    }

    // A node with two children keeps its place and takes the next value; the node that held the
    // next value goes back to the pool, and the returned node is the erased one itself.
    node* Erase(handle* position) override
    {
        if (position == nullptr)
            return nullptr;
        node* const z = static_cast<node*>(position);
        node* const next = this->Successor(z);
        node* const y = (z->m_pLeft == m_pNil || z->m_pRight == m_pNil) ? z : next;
        node* const x = y->m_pLeft != m_pNil ? y->m_pLeft : y->m_pRight;
        x->m_pParent = y->m_pParent;
        Detail::Replace(this->m_pRoot, y->m_pParent, y, x, m_pNil);
        if (y->m_byColor == kBlack)
            RepairErase(x);
        this->m_NodePool.Release(1, y);
        if (y == z)
            return this->OrNull(next);
        z->m_pData = y->m_pData;
        return z;
    }

private:
    node* Nil() const { return m_pNil; }

    // Searching leaves the shape as it is.
    node* Search(const T* probe)
    {
        node* last = m_pNil;
        int side = 0;
        return Detail::Descend(this->m_pRoot, m_pNil, this->m_Order, probe, last, side);
    }

    // Restores the red-black rules after a red node x was hung in.
    void RepairInsert(node* x)
    {
        while (x->m_pParent->m_byColor == kRed) {
            node* const parent = x->m_pParent;
            if (parent == parent->m_pParent->m_pLeft)
                x = RepairInsertStep<&node::m_pLeft, &node::m_pRight>(x);
            else
                x = RepairInsertStep<&node::m_pRight, &node::m_pLeft>(x);
        }
        this->m_pRoot->m_byColor = kBlack;
    }

    // One insert repair step, x's red parent being its grandparent's Near child. Returns the node
    // the repair goes on from.
    template <auto Near, auto Far>
    node* RepairInsertStep(node* x)
    {
        node* const grand = x->m_pParent->m_pParent;
        node* const uncle = grand->*Far;
        if (uncle->m_byColor == kRed) {
            x->m_pParent->m_byColor = kBlack;
            uncle->m_byColor = kBlack;
            grand->m_byColor = kRed;
            return grand;
        }
        if (x == x->m_pParent->*Far) {
            x = x->m_pParent;
            Detail::Raise<Far, Near>(this->m_pRoot, x, m_pNil);
        }
        x->m_pParent->m_byColor = kBlack;
        grand->m_byColor = kRed;
        Detail::Raise<Near, Far>(this->m_pRoot, grand, m_pNil);
        return x;
    }

    // Restores the red-black rules after a black node was spliced out above x (x may be the
    // sentinel, whose parent the splice set).
    void RepairErase(node* x)
    {
        while (x != this->m_pRoot && x->m_byColor == kBlack) {
            if (x == x->m_pParent->m_pLeft)
                x = RepairEraseStep<&node::m_pLeft, &node::m_pRight>(x);
            else
                x = RepairEraseStep<&node::m_pRight, &node::m_pLeft>(x);
        }
        x->m_byColor = kBlack;
    }

    // One erase repair step, x being its parent's Near child. Returns the node the repair goes on
    // from (the root when it is done).
    template <auto Near, auto Far>
    node* RepairEraseStep(node* x)
    {
        node* const parent = x->m_pParent;
        node* sibling = parent->*Far;
        if (sibling->m_byColor == kRed) {
            sibling->m_byColor = kBlack;
            parent->m_byColor = kRed;
            Detail::Raise<Far, Near>(this->m_pRoot, parent, m_pNil);
            sibling = parent->*Far;
        }
        if ((sibling->*Near)->m_byColor == kBlack && (sibling->*Far)->m_byColor == kBlack) {
            sibling->m_byColor = kRed;
            return parent;
        }
        if ((sibling->*Far)->m_byColor == kBlack) {
            (sibling->*Near)->m_byColor = kBlack;
            sibling->m_byColor = kRed;
            Detail::Raise<Near, Far>(this->m_pRoot, sibling, m_pNil);
            sibling = parent->*Far;
        }
        sibling->m_byColor = parent->m_byColor;
        parent->m_byColor = kBlack;
        (sibling->*Far)->m_byColor = kBlack;
        Detail::Raise<Far, Near>(this->m_pRoot, parent, m_pNil);
        return this->m_pRoot;
    }

    node* m_pNil = nullptr;
};

} // namespace Framework::Common::Manager
