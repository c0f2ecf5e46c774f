#include "module/system/message/message.h"

#include <new>

#include "platform/debug.h"

namespace Framework::System::Message {

Allocator::Allocator() { Register(this); }

Allocator::~Allocator() { Unregister(); }

namespace Detail {

// Without a pool a pooled message is a programming error (the kernel makes the pool before any
// message and deletes it after the last); it is trapped and then served by the heap, so that a
// message made and deleted while no pool exists stays sound.
void* AllocateWithoutPool()
{
    Platform::DebugTrap("IMessage::IAllocator::ms_pInstance");
    return ::operator new(sizeof(IMessage::IAllocator::MAXMESSAGE));
}

void FreeWithoutPool(void* block)
{
    if (block != nullptr) {
        Platform::DebugTrap("IMessage::IAllocator::ms_pInstance");
        ::operator delete(block);
    }
}

} // namespace Detail

} // namespace Framework::System::Message
