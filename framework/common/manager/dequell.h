#pragma once
// The doubly linked list of object pointers: keeps insertion order (values go in at either end),
// matches values by identity and owns the objects it holds: releasing a value deletes the object
// through its virtual destructor. The same object may be held more than once; the release
// operations delete it only when no other node of the list still holds it, so each distinct
// object is deleted once.

#include <cstdint>

#include "framework/common/factory/segment.h"
#include "framework/common/manager/detail.h"
#include "framework/common/manager/imanager.h"

namespace Framework::Common::Manager {

// T: the object type (with a virtual destructor). Cmp: Heap<T>. F: Segment<16, T*>, which only
// fixes the block size of the node pool.
template <typename T, typename Cmp, typename F>
class DequeLL final : public Framework::Basis::IManager<T, Cmp> {
    using handle = typename Framework::Basis::IManager<T, Cmp>::node;

public:
    // One value held; null links at the ends.
    struct node : handle {
        node* m_pNext = nullptr;
        node* m_pPrev = nullptr;
    };

    // Empty, with no value factory: released objects are deleted.
    DequeLL() = default;
    // Deletes every object still held.
    ~DequeLL() override { Empty(true); }
    DequeLL(const DequeLL&) = delete;
    DequeLL& operator=(const DequeLL&) = delete;

    const node* First() const override { return m_pHead; }
    node* First() override { return m_pHead; }
    const node* Last() const override { return m_pTail; }
    node* Last() override { return m_pTail; }
    std::uint32_t Count() const override { return m_NodePool.Count(); }
    std::uint32_t Capacity() const override { return m_NodePool.Capacity(); }
    void Clear() override { Empty(false); }
    void ClearAndRelease() override { Empty(true); }

    // Adds the value at the head, also when it is held already. Returns null.
    node* Insert(T* value) override
    {
        Push<&node::m_pPrev, &node::m_pNext>(m_pHead, m_pTail, value);
        return nullptr;
    }
    // Adds the value at the tail, also when it is held already. Returns null.
    node* Append(T* value) override
    {
        Push<&node::m_pNext, &node::m_pPrev>(m_pTail, m_pHead, value);
        return nullptr;
    }

    // The node nearest the head that holds this very object, or null.
    const node* Find(const T* probe) const override { return Scan<&node::m_pNext>(m_pHead, probe); }
    node* Find(const T* probe) override { return Scan<&node::m_pNext>(m_pHead, probe); }
    // The node nearest the tail that holds this very object, or null.
    const node* FindLast(const T* probe) const override { return Scan<&node::m_pPrev>(m_pTail, probe); }
    node* FindLast(const T* probe) override { return Scan<&node::m_pPrev>(m_pTail, probe); }

    node* Erase(handle* position) override
    {
        if (position == nullptr)
            return nullptr;
        node* const gone = static_cast<node*>(position);
        node* const next = gone->m_pNext;
        (gone == m_pHead ? m_pHead : gone->m_pPrev->m_pNext) = gone->m_pNext;
        (gone == m_pTail ? m_pTail : gone->m_pNext->m_pPrev) = gone->m_pPrev;
        m_NodePool.Release(1, gone);
        return next;
    }
    // Deletes the object unless another node still holds it, then erases the node.
    node* EraseAndRelease(handle* position) override
    {
        if (position == nullptr)
            return nullptr;
        node* const gone = static_cast<node*>(position);
        if (Scan<&node::m_pNext>(m_pHead, gone->m_pData, gone) == nullptr)
            Detail::ReleaseValue<T>(nullptr, gone->m_pData);
        return Erase(gone);
    }

    const node* Next(const handle* position) const override { return Mutable().Next(const_cast<handle*>(position)); }
    node* Next(handle* position) override { return position == nullptr ? nullptr : static_cast<node*>(position)->m_pNext; }
    const node* Prev(const handle* position) const override { return Mutable().Prev(const_cast<handle*>(position)); }
    node* Prev(handle* position) override { return position == nullptr ? nullptr : static_cast<node*>(position)->m_pPrev; }

private:
    // The read-only slots answer as the modifiable ones, which change nothing.
    DequeLL& Mutable() const { return const_cast<DequeLL&>(*this); }

    // Puts a fresh node holding the value at one end: its Inward link names the old end node, its
    // Outward link is null.
    template <auto Outward, auto Inward>
    void Push(node*& end, node*& otherEnd, T* value)
    {
        node* fresh = Detail::TakeNode(m_NodePool);
        fresh->m_pData = value;
        fresh->*Outward = nullptr;
        fresh->*Inward = end;
        (end != nullptr ? end->*Outward : otherEnd) = fresh;
        end = fresh;
    }

    // The first node from start along the Toward links that holds the very object probe, other than
    // skip; null when none.
    template <auto Toward>
    node* Scan(node* start, const T* probe, const node* skip = nullptr) const
    {
        for (node* n = start; n != nullptr; n = n->*Toward) {
            if (n != skip && m_Order.Compare(n->m_pData, probe) == 0)
                return n;
        }
        return nullptr;
    }

    // From head to tail each node goes back to the pool; with releaseValues its object is deleted
    // first unless a later node holds it too (that node deletes it).
    void Empty(bool releaseValues)
    {
        node* next = nullptr;
        for (node* n = m_pHead; n != nullptr; n = next) {
            next = n->m_pNext;
            if (releaseValues && Scan<&node::m_pNext>(next, n->m_pData) == nullptr)
                Detail::ReleaseValue<T>(nullptr, n->m_pData);
            m_NodePool.Release(1, n);
        }
        m_pHead = m_pTail = nullptr;
    }

    node* m_pHead = nullptr;
    node* m_pTail = nullptr;
    [[no_unique_address]] Cmp m_Order;
    Framework::Common::Factory::Segment<Detail::BlockSizeOf<F>::value, node> m_NodePool;
};

} // namespace Framework::Common::Manager
