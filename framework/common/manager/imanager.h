#pragma once
// The interface of the program's containers of value pointers (splay tree, red-black tree, linked
// deque) and the two orders they are built with: Less (by value) and Heap (by address).
//
// A container holds pointers, never copies. Its nodes are its element handles; every node starts
// with the value pointer m_pData, through which callers reach the value. A value held is released
// (given back to the container's value factory, or deleted when it has none) only by
// ClearAndRelease, EraseAndRelease and the container's destructor; after Clear or Erase, and when
// Insert refuses it, the value is the caller's again.

#include <cstdint>

#include "framework/common/coupler.h"

namespace Framework::Basis {

template <typename T, typename Cmp>
class IManager {
public:
    // The element handle; each container's own node type extends it.
    struct node {
        T* m_pData = nullptr;
    };

    // Releases every value still held.
    virtual ~IManager() = default;

    // The first node in the container's order, or null when it is empty.
    virtual const node* First() const = 0;
    virtual node* First() = 0;
    // The last node in the container's order, or null when it is empty.
    virtual const node* Last() const = 0;
    virtual node* Last() = 0;
    // The number of values held.
    virtual std::uint32_t Count() const = 0;
    // The block size of the node pool; not a limit.
    virtual std::uint32_t Capacity() const = 0;
    // Removes every node; the values become the caller's again.
    virtual void Clear() = 0;
    // Removes every node and releases every value.
    virtual void ClearAndRelease() = 0;
    // Takes a value (not null). Null when it was added; a tree returns the node already holding an
    // equal value and adds nothing.
    virtual node* Insert(T* value) = 0;
    // As Insert for the trees; the deque adds at its tail.
    virtual node* Append(T* value) = 0;
    // The node holding a value equal to the probe (a value whose key is set; under Heap the object
    // itself), or null.
    virtual const node* Find(const T* probe) const = 0;
    virtual node* Find(const T* probe) = 0;
    // As Find for the trees; the deque searches from its tail.
    virtual const node* FindLast(const T* probe) const = 0;
    virtual node* FindLast(const T* probe) = 0;
    // Removes a node of this container and returns the node that now follows it, or null. The
    // value becomes the caller's again. A null node is ignored (result null).
    virtual node* Erase(node* position) = 0;
    // Releases the node's value, then erases it as Erase does.
    virtual node* EraseAndRelease(node* position) = 0;
    // The node after a node of this container, or null (also for a null node).
    virtual const node* Next(const node* position) const = 0;
    virtual node* Next(node* position) = 0;
    // The node before a node of this container, or null (also for a null node).
    virtual const node* Prev(const node* position) const = 0;
    virtual node* Prev(node* position) = 0;
};

namespace Detail {

// The three-way form of an order: -1 when a is below b, +1 when b is below a, 0 when they are
// equal in that order.
template <typename Order, typename T>
struct ThreeWay {
    int Compare(const T* a, const T* b) const
    {
        const Order& below = static_cast<const Order&>(*this);
        return below(a, b) ? -1 : below(b, a) ? 1 : 0;
    }
};

} // namespace Detail

// Order by value: a is below b when *a < *b by T's own operator<.
template <typename T>
struct Less : Detail::ThreeWay<Less<T>, T> {
    bool operator()(const T* a, const T* b) const { return *a < *b; }
};

// Key/value pairs are ordered by their keys alone; the value part never takes part.
template <typename K, typename V>
struct Less<Framework::Common::Coupler<K, V>> : Detail::ThreeWay<Less<Framework::Common::Coupler<K, V>>, Framework::Common::Coupler<K, V>> {
    bool operator()(const Framework::Common::Coupler<K, V>* a, const Framework::Common::Coupler<K, V>* b) const
    {
        return a->m_Key < b->m_Key;
    }
};

// Order by identity: a is below b when its address is lower; two values are equal only when they
// are the same object.
template <typename T>
struct Heap : Detail::ThreeWay<Heap<T>, T> {
    bool operator()(const T* a, const T* b) const
    {
        return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
    }
};

} // namespace Framework::Basis
