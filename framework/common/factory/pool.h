#pragma once
// What the three pool templates (Segment, Context, Element) share: a block of N nodes in one
// allocation, a last-in first-out free list, nodes taken from the heap once the block is used up
// (kept until the pool goes), reference counts and the check reports. Each template supplies a
// kind that says what a node holds, what happens when an object is handed out fresh and taken
// back for good, which checks its destruction makes, and the header named in its reports.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>

#include "framework/common/check.h"
#include "framework/common/factory/ifactory.h"

namespace Framework::Common::Factory::Detail {

// One pooled object and its links. The object starts the node, so an object's address is its
// node's address.
template <typename Object>
struct Node {
    Object m_Object;
    Node* m_pNextFree = nullptr;     // next free node; null while handed out and for the last one
    Node* m_pNextOverflow = nullptr; // next heap node; null in block nodes
    std::uint32_t m_dwRefCount = 0;  // 0 while the object lies in the pool
};

// Report lines shared by all kinds.
constexpr int kLineHandedOutAtDestruction = 87;
constexpr int kLineBlockObjectAtDestruction = 91;
constexpr int kLineHeapObjectAtDestruction = 101;
constexpr int kLineReferenceToFreeObject = 129;

// Kind requirements:
//   using Object;                         what a node holds
//   static T* HandOut(Object&);           a fresh hand-out: the object to give out
//   static void TakeBack(T*);             the last reference went
//   static constexpr const char* kFile;   the header named in reports
//   static constexpr int kLineOverRelease;
//   static constexpr bool kChecksHandedOut; destruction reports objects still handed out
template <std::uint32_t N, typename T, typename Kind>
class Pool : public Framework::Basis::IFactory<T> {
    static_assert(N >= 1, "a pool's block holds at least one object");

public:
    using node = Node<typename Kind::Object>;

    // Makes the block. Its nodes go out in block order after the objects given back (last given
    // back first). Objects of a kind that a zeroed node already holds (plain records, raw rooms)
    // are built when their node is first handed out, so that a large block costs no memory until
    // it is used; all others are built with the pool.
    Pool() : m_pBlock(static_cast<node*>(std::calloc(N, sizeof(node))))
    {
        static_assert(alignof(node) <= alignof(std::max_align_t), "the block's allocation aligns its nodes");
        if (m_pBlock == nullptr)
            throw std::bad_alloc();
        if constexpr (!kBuiltOnHandOut) {
            for (std::uint32_t i = 0; i < N; ++i)
                ::new (static_cast<void*>(m_pBlock + i)) node();
        }
    }

    // Reports what is still handed out (as the kind asks), frees the heap nodes, then the block.
    ~Pool() override
    {
        if constexpr (Kind::kChecksHandedOut) {
            if (m_dwCount != 0)
                Report(kLineHandedOutAtDestruction);
            for (std::uint32_t i = 0; i < m_dwUsed; ++i) {
                if (m_pBlock[i].m_dwRefCount != 0)
                    Report(kLineBlockObjectAtDestruction);
            }
        }
        node* next = nullptr;
        for (node* heapNode = m_pOverflow; heapNode != nullptr; heapNode = next) {
            next = heapNode->m_pNextOverflow;
            if (heapNode->m_dwRefCount != 0)
                Report(kLineHeapObjectAtDestruction);
            delete heapNode;
        }
        for (std::uint32_t i = kBuiltOnHandOut ? m_dwUsed : N; i > 0; --i)
            m_pBlock[i - 1].~node();  // the last first, as an array goes
        std::free(m_pBlock);
    }

    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    std::uint32_t Capacity() const override { return N; }
    std::uint32_t Count() const override { return m_dwCount; }

    // Null only when the heap cannot supply a node.
    T* Create(std::uint32_t count, T* existing) override
    {
        if (existing != nullptr) {
            node* objectNode = NodeOf(existing);
            UseUpTo(objectNode);
            if (objectNode->m_dwRefCount == 0) {
                Report(kLineReferenceToFreeObject);
                // An object back in the pool is handed out afresh, so that the free list never
                // gives it to a second user.
                if (Unlink(objectNode))
                    return HandOut(objectNode, count);
            }
            objectNode->m_dwRefCount += count;
            return existing;
        }

        node* freeNode = m_pFree;
        if (freeNode != nullptr) {
            m_pFree = freeNode->m_pNextFree;
        } else if (m_dwUsed < N) {
            freeNode = Use(m_dwUsed++);
            // The next hand-out is usually the next node: fetch it now, so that pools handing out
            // many objects in a row (a table's cells) do not wait for memory on each.
            if (m_dwUsed < N)
                __builtin_prefetch(m_pBlock + m_dwUsed, 1);
        } else {
            freeNode = new (std::nothrow) node();
            if (freeNode == nullptr)
                return nullptr;
            freeNode->m_pNextOverflow = m_pOverflow;
            m_pOverflow = freeNode;
        }
        return HandOut(freeNode, count);
    }

    std::uint32_t Release(std::uint32_t count, T* object) override
    {
        if (object == nullptr)
            return 0;
        node* objectNode = NodeOf(object);
        UseUpTo(objectNode);
        const std::uint32_t held = objectNode->m_dwRefCount;
        if (held < count)
            Report(Kind::kLineOverRelease);
        objectNode->m_dwRefCount = held - count;
        if (objectNode->m_dwRefCount != 0)
            return objectNode->m_dwRefCount;
        // Releasing nothing from an object that already lies in the pool must not chain it twice.
        if (held == 0 && IsFree(objectNode))
            return 0;
        Kind::TakeBack(object);
        objectNode->m_pNextFree = m_pFree;
        m_pFree = objectNode;
        --m_dwCount;
        return 0;
    }

private:
    // Whether a zeroed node already holds a built object of the kind.
    static constexpr bool kBuiltOnHandOut = std::is_trivially_default_constructible_v<typename Kind::Object> &&
                                            std::is_trivially_destructible_v<typename Kind::Object>;

    static node* NodeOf(T* object) { return reinterpret_cast<node*>(object); }

    // The block node at the index, taken into use (built now when its kind is built on hand-out).
    node* Use(std::uint32_t index)
    {
        if constexpr (kBuiltOnHandOut)
            return ::new (static_cast<void*>(m_pBlock + index)) node();
        else
            return m_pBlock + index;
    }

    // A block node not yet used that a caller names (a reference to an object lying in the pool):
    // it and the unused nodes before it go to the end of the free list in block order, as they
    // would lie there had the whole block been chained at the start.
    void UseUpTo(node* target)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(target);
        const auto first = reinterpret_cast<std::uintptr_t>(m_pBlock + m_dwUsed);
        const auto end = reinterpret_cast<std::uintptr_t>(m_pBlock + N);
        if (address < first || address >= end)
            return;
        node** tail = &m_pFree;
        while (*tail != nullptr)
            tail = &(*tail)->m_pNextFree;
        while (m_pBlock + m_dwUsed <= target) {
            node* used = Use(m_dwUsed++);
            *tail = used;
            tail = &used->m_pNextFree;
        }
    }

    static void Report(int line) { Framework::Common::ReportCheck(Kind::kFile, line); }

    T* HandOut(node* freeNode, std::uint32_t count)
    {
        ++m_dwCount;
        freeNode->m_pNextFree = nullptr;
        freeNode->m_dwRefCount = count;
        return Kind::HandOut(freeNode->m_Object);
    }

    // Takes the node off the free list; false when it is not on it.
    bool Unlink(node* target)
    {
        for (node** link = &m_pFree; *link != nullptr; link = &(*link)->m_pNextFree) {
            if (*link == target) {
                *link = target->m_pNextFree;
                target->m_pNextFree = nullptr;
                return true;
            }
        }
        return false;
    }

    bool IsFree(const node* target) const
    {
        for (const node* freeNode = m_pFree; freeNode != nullptr; freeNode = freeNode->m_pNextFree) {
            if (freeNode == target)
                return true;
        }
        return false;
    }

    node* m_pBlock;               // N nodes
    std::uint32_t m_dwUsed = 0;  // block nodes handed out at least once; the rest follow in order
    std::uint32_t m_dwCount = 0;
    node* m_pOverflow = nullptr;
    node* m_pFree = nullptr;
};

} // namespace Framework::Common::Factory::Detail
