#pragma once
// What the three pool templates (Segment, Context, Element) share: a block of N nodes inside the
// pool object, a last-in first-out free list, nodes taken from the heap once the block is used up
// (kept until the pool goes), reference counts and the check reports. Each template supplies a
// kind that says what a node holds, what happens when an object is handed out fresh and taken
// back for good, which checks its destruction makes, and the header named in its reports.

#include <cstdint>
#include <new>

#include "framework/common/check.h"
#include "framework/common/factory/ifactory.h"
#include "framework/common/vector.h"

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

    // Builds the block and chains its nodes into the free list in block order.
    Pool()
    {
        m_Block.SetSize(N);
        for (std::uint32_t i = 0; i + 1 < N; ++i)
            m_Block[i].m_pNextFree = &m_Block[i + 1];
        m_pFree = &m_Block[0];
    }

    // Reports what is still handed out (as the kind asks), frees the heap nodes, then the block.
    ~Pool() override
    {
        if constexpr (Kind::kChecksHandedOut) {
            if (m_dwCount != 0)
                Report(kLineHandedOutAtDestruction);
            for (std::uint32_t i = 0; i < N; ++i) {
                if (m_Block[i].m_dwRefCount != 0)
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
            // The next hand-out is usually near: fetch its node now, so that pools handing out
            // many objects in a row (a table's cells) do not wait for memory on each.
            if (m_pFree != nullptr) {
                __builtin_prefetch(m_pFree, 1);
                __builtin_prefetch(&m_pFree->m_pNextFree, 1);
            }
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
    static node* NodeOf(T* object) { return reinterpret_cast<node*>(object); }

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

    Framework::Common::Vector<N, node> m_Block;
    std::uint32_t m_dwCount = 0;
    node* m_pOverflow = nullptr;
    node* m_pFree = nullptr;
};

} // namespace Framework::Common::Factory::Detail
