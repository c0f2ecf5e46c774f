#pragma once
// What the containers share: the node pool's block size taken from the value factory type, taking a
// node, releasing a value, and the link work of the two binary trees (extremes, in-order steps,
// descent, attachment, rotations, the post-order teardown). The trees pass their stand-in for an
// absent node: null for the splay tree, the sentinel for the red-black tree. Sides are given as
// pointers to the child members, so that each mirror-image pair is written once.

#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "framework/common/check.h"
#include "framework/common/factory/ifactory.h"
#include "framework/common/factory/segment.h"

namespace Framework::Common::Manager::Detail {

// The block size N of a value factory type Segment<N, X>. Naming the pool type does not build it,
// so X may be a type that a Segment could not hold.
template <typename F>
struct BlockSizeOf;
template <std::uint32_t N, typename X>
struct BlockSizeOf<Factory::Segment<N, X>> {
    static constexpr std::uint32_t value = N;
};

// A fresh node from the node pool. The pool only fails when the heap is exhausted; the container
// cannot go on without the node, so that ends the program after the report.
template <typename Pool>
auto* TakeNode(Pool& pool)
{
    auto* taken = pool.Create(1, nullptr);
    if (taken == nullptr) {
        REPORT_CHECK();
        std::abort();
    }
    return taken;
}

// Gives a value back to the value factory, or deletes it when there is none.
template <typename T>
void ReleaseValue(Framework::Basis::IFactory<T>* factory, T* value)
{
    if (factory != nullptr)
        factory->Release(1, value);
    else
        delete value;
}

// The last node reached from n going always to the Toward child; nil when n is nil.
template <auto Toward, typename Node>
Node* Extreme(Node* n, std::type_identity_t<Node*> nil)
{
    if (n == nil)
        return n;
    while (n->*Toward != nil)
        n = n->*Toward;
    return n;
}

// The in-order neighbour of x on the Toward side (right: successor, left: predecessor); nil when
// there is none.
template <auto Toward, auto Away, typename Node>
Node* Step(Node* x, std::type_identity_t<Node*> nil)
{
    if (x->*Toward != nil)
        return Extreme<Away>(x->*Toward, nil);
    Node* parent = x->m_pParent;
    while (parent != nil && x == parent->*Toward) {
        x = parent;
        parent = parent->m_pParent;
    }
    return parent;
}

// Walks down from the root by the order: below goes left, above goes right. Returns the node equal
// to the probe, or nil; last is the last node visited (nil for an empty tree) and side the last
// comparison (negative: the probe is below last).
template <typename Node, typename Order, typename T>
Node* Descend(Node* root, std::type_identity_t<Node*> nil, const Order& order, const T* probe, Node*& last, int& side)
{
    last = nil;
    side = 0;
    for (Node* n = root; n != nil; n = side < 0 ? n->m_pLeft : n->m_pRight) {
        last = n;
        side = order.Compare(probe, n->m_pData);
        if (side == 0)
            return n;
    }
    return nil;
}

// Puts replacement where child stood under parent, or at the root when parent is nil.
template <typename Node>
void Replace(Node*& root, Node* parent, Node* child, Node* replacement, std::type_identity_t<Node*> nil)
{
    if (parent == nil)
        root = replacement;
    else if (parent->m_pLeft == child)
        parent->m_pLeft = replacement;
    else
        parent->m_pRight = replacement;
}

// Hangs a fresh node below parent on the side the last comparison chose, or makes it the root
// when parent is nil.
template <typename Node>
void Attach(Node*& root, Node* parent, int side, Node* fresh, std::type_identity_t<Node*> nil)
{
    fresh->m_pParent = parent;
    if (parent == nil)
        root = fresh;
    else if (side < 0)
        parent->m_pLeft = fresh;
    else
        parent->m_pRight = fresh;
}

// p's Rising child takes p's place: that child's Other subtree becomes p's Rising subtree and p
// becomes its Other child. Nothing happens when p has no Rising child. In-order is unchanged.
template <auto Rising, auto Other, typename Node>
void Raise(Node*& root, Node* p, std::type_identity_t<Node*> nil)
{
    Node* const child = p->*Rising;
    if (child == nil)
        return;
    p->*Rising = child->*Other;
    if (child->*Other != nil)
        (child->*Other)->m_pParent = p;
    child->m_pParent = p->m_pParent;
    Replace(root, p->m_pParent, p, child, nil);
    child->*Other = p;
    p->m_pParent = child;
}

// p's right child rises.
template <typename Node>
void RotateLeft(Node*& root, Node* p, std::type_identity_t<Node*> nil)
{
    Raise<&Node::m_pRight, &Node::m_pLeft>(root, p, nil);
}

// p's left child rises.
template <typename Node>
void RotateRight(Node*& root, Node* p, std::type_identity_t<Node*> nil)
{
    Raise<&Node::m_pLeft, &Node::m_pRight>(root, p, nil);
}

// Visits every node below root in post-order (left subtree, right subtree, node), never entering
// nil. Each node is unhooked from its parent before the visit, so the visit may give it away. The
// walk keeps no stack, however deep the tree.
template <typename Node, typename Visit>
void Dismantle(Node* root, std::type_identity_t<Node*> nil, Visit visit)
{
    Node* n = root;
    while (n != nil) {
        if (n->m_pLeft != nil) {
            n = n->m_pLeft;
            continue;
        }
        if (n->m_pRight != nil) {
            n = n->m_pRight;
            continue;
        }
        Node* const parent = n == root ? nil : n->m_pParent;
        if (parent != nil)
            Replace(root, parent, n, nil, nil);
        visit(n);
        n = parent;
    }
}

} // namespace Framework::Common::Manager::Detail
