#pragma once
// The splay tree of value pointers: the container of the rule tables. Every insertion and every
// search (hit or miss) raises the node it ends at to the root, so that recently used keys stay near
// the top; First, Last, Next and Prev never restructure. No two values compare equal.

#include <cstdint>

#include "framework/common/factory/ifactory.h"
#include "framework/common/manager/binarytree.h"
#include "framework/common/manager/detail.h"
#include "framework/common/manager/imanager.h"

namespace Framework::Common::Manager {

namespace Detail {

// One value held by a splay tree; null links where a child or the parent is absent.
template <typename T, typename Cmp>
struct SplayNode : Framework::Basis::IManager<T, Cmp>::node {
    SplayNode* m_pLeft = nullptr;
    SplayNode* m_pRight = nullptr;
    SplayNode* m_pParent = nullptr;
};

} // namespace Detail

// T: the value type. Cmp: its order (Less<T> or Heap<T>). F: the value pool type, a Segment<N, X>;
// its block size N is also the block size of the tree's own node pool.
template <typename T, typename Cmp, typename F>
class SplayBT final : public Detail::BinaryTree<SplayBT<T, Cmp, F>, T, Cmp, F, Detail::SplayNode<T, Cmp>> {
    using Base = Detail::BinaryTree<SplayBT, T, Cmp, F, Detail::SplayNode<T, Cmp>>;
    using typename Base::handle;
    friend Base;

public:
    using typename Base::node;

    // Empty, with no value factory: released values are deleted.
    SplayBT() : Base(nullptr) {}
    // Empty; released values go back to the factory, which must outlive the tree.
    explicit SplayBT(Framework::Basis::IFactory<T>* factory) : Base(factory) {}
    // Releases every value still held.
    ~SplayBT() override { this->Empty(true); }

    std::uint32_t Count() const override { return this->m_NodePool.Count(); }

    // Added: the new node becomes the root. Refused (an equal value is held): the tree keeps its
    // shape and the spare node goes back to the node pool.
    node* Insert(T* value) override
    {
        node* existing = nullptr;
        node* fresh = this->HangIn(value, existing);
        if (fresh == nullptr)
            return existing;
        Splay(fresh, this->m_pRoot);
        return nullptr;
    }

    node* Erase(handle* position) override
    {
        if (position == nullptr)
            return nullptr;
        node* const gone = static_cast<node*>(position);
        node* const next = this->Successor(gone);
        Unlink(gone);
        this->m_NodePool.Release(1, gone);
        return next;
    }

private:
    static node* Nil() { return nullptr; }

    // Raises the match, or on a miss the last node of the search path, to the root.
    node* Search(const T* probe)
    {
        node* last = nullptr;
        int side = 0;
        node* match = Detail::Descend(this->m_pRoot, nullptr, this->m_Order, probe, last, side);
        if (last != nullptr)
            Splay(last, this->m_pRoot);
        return match;
    }

    // x rises over its parent p.
    void RaiseOver(node* p, node* x)
    {
        if (x == p->m_pLeft)
            Detail::RotateRight(this->m_pRoot, p, nullptr);
        else
            Detail::RotateLeft(this->m_pRoot, p, nullptr);
    }

    // Raises x until it stands where top stood (top is x or an ancestor of x).
    void Splay(node* x, node* top)
    {
        node* const stop = top->m_pParent;
        while (x->m_pParent != stop) {
            node* const p = x->m_pParent;
            node* const g = p->m_pParent;
            if (g == stop) { // zig
                RaiseOver(p, x);
            } else if ((x == p->m_pLeft) == (p == g->m_pLeft)) { // zig-zig
                RaiseOver(g, p);
                RaiseOver(p, x);
            } else { // zig-zag
                RaiseOver(p, x);
                RaiseOver(g, x);
            }
        }
    }

    // Takes a node out of the tree: the smallest node of its right subtree, raised to the top of
    // that subtree, takes its place with the old left subtree; without a right subtree the left
    // child takes its place.
    void Unlink(node* gone)
    {
        node* const left = gone->m_pLeft;
        node* const right = gone->m_pRight;
        node* const parent = gone->m_pParent;
        node* heir = left;
        if (right != nullptr) {
            heir = Detail::Extreme<&node::m_pLeft>(right, nullptr);
            Splay(heir, right);
            heir->m_pLeft = left;
            if (left != nullptr)
                left->m_pParent = heir;
        }
        if (heir != nullptr)
            heir->m_pParent = parent;
        Detail::Replace(this->m_pRoot, parent, gone, heir, nullptr);
    }
};

} // namespace Framework::Common::Manager
