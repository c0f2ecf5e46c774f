#pragma once
// A small pool of records of one type for per-frame data: each record lives in a raw block of its
// own; blocks given back are kept on a free list (last in, first out) and reused, and every block
// is freed only when the pool goes. There is no block size and no limit. One pool per record type
// exists at a time, reached through its instance pointer.

#include <new>

#include "framework/common/singleton.h"

namespace Framework::System {

template <typename T>
class SmallFactory : public Framework::Common::Singleton<SmallFactory<T>> {
public:
    // Registers as the instance of its record type.
    SmallFactory() { this->Register(this); }
    // Clears the instance pointer, then frees every block. Records still handed out are abandoned
    // without their destructor.
    ~SmallFactory()
    {
        this->Unregister();
        while (m_pBlocks != nullptr) {
            Block* const next = m_pBlocks->m_pNextBlock;
            delete m_pBlocks;
            m_pBlocks = next;
        }
    }
    SmallFactory(const SmallFactory&) = delete;
    SmallFactory& operator=(const SmallFactory&) = delete;

    // A value-initialised record in the block given back last, or in a new block when none is free.
    // The pool keeps owning the block; null only when the heap is exhausted.
    T* Create()
    {
        Block* block = m_pFree;
        if (block != nullptr) {
            m_pFree = block->m_pNextFree;
        } else {
            block = new (std::nothrow) Block;
            if (block == nullptr)
                return nullptr;
            block->m_pNextBlock = m_pBlocks;
            m_pBlocks = block;
        }
        block->m_pNextFree = nullptr;
        return ::new (static_cast<void*>(block->m_Room)) T();
    }

    // Destroys a record of this pool and keeps its block for the next Create. Null is ignored.
    void Release(T* record)
    {
        if (record == nullptr)
            return;
        record->~T();
        Block* const block = reinterpret_cast<Block*>(record);
        block->m_pNextFree = m_pFree;
        m_pFree = block;
    }

private:
    // The record's room starts the block, so a record's address is its block's address.
    struct Block {
        alignas(T) unsigned char m_Room[sizeof(T)];
        Block* m_pNextFree = nullptr;  // next block given back
        Block* m_pNextBlock = nullptr; // next block of the pool, free or not
    };

    Block* m_pBlocks = nullptr;
    Block* m_pFree = nullptr;
};

} // namespace Framework::System
