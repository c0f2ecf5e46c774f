#include "module/system/message/message.h"

#include <new>

#include "platform/debug.h"

namespace Framework::System::Message {

Allocator::Allocator() { Register(this); }

Allocator::~Allocator() { Unregister(); }

void* Allocator::Allocate() { return m_Pool.Create(1, nullptr); }

void Allocator::Free(void* block)
{
    if (block != nullptr)
        m_Pool.Release(1, static_cast<MAXMESSAGE*>(block));
}

namespace Detail {

// Without a pool a pooled message is a programming error (the kernel makes the pool before any
// message and deletes it after the last); it is trapped and then served by the heap, so that a
// message made and deleted while no pool exists stays sound.
void* AllocateBlock()
{
    if (IMessage::IAllocator::ms_pInstance != nullptr)
        return IMessage::IAllocator::ms_pInstance->Allocate();
    Platform::DebugTrap("IMessage::IAllocator::ms_pInstance");
    return ::operator new(sizeof(IMessage::IAllocator::MAXMESSAGE));
}

void FreeBlock(void* block)
{
    if (IMessage::IAllocator::ms_pInstance != nullptr) {
        IMessage::IAllocator::ms_pInstance->Free(block);
        return;
    }
    if (block != nullptr) {
        Platform::DebugTrap("IMessage::IAllocator::ms_pInstance");
        ::operator delete(block);
    }
}

} // namespace Detail

} // namespace Framework::System::Message
