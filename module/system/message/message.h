#pragma once
// The base of every message, its two delivery roles, the message-id families with the storage of
// each, and the message pool that most messages live in.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "framework/common/factory/segment.h"
#include "framework/common/singleton.h"

namespace Framework::System {

class IMessage {
public:
    // Deleting a message always goes through here; the message gives its storage back to where it
    // came from (the message pool or the heap) and releases what it owns.
    virtual ~IMessage() = default;
    // The 32-bit message id, a constant of the class: family in the upper 16 bits, message in the
    // lower.
    virtual std::uint32_t GetType() const = 0;
    // True for a message addressed to one object of the doll stage.
    virtual bool IsDelivery() const { return false; }
    // True for a message meant for the control that holds the keyboard focus.
    virtual bool IsFocus() const { return false; }

    class IAllocator;
};

// The message pool.
class IMessage::IAllocator : public Framework::Common::Singleton<IMessage::IAllocator> {
public:
    // The block of one pooled message: room for the largest pooled message of this build.
    struct MAXMESSAGE {
        alignas(16) unsigned char m_Bytes[576];
    };

    virtual ~IAllocator() = default;
    // A free block with one reference; the pool keeps owning it. Never fails while memory lasts.
    virtual void* Allocate() = 0;
    // Gives one reference of a block back; at zero the block returns to the pool. Null is ignored.
    virtual void Free(void* block) = 0;
};

} // namespace Framework::System

namespace Framework::System::Message {

// Where the messages of an id live.
enum class Storage { Pool, Heap, None };

// The game-handler window families 0x70NN, NN the feature number 00 to 34 written in two decimal
// digits; 22 and 27 are unused.
constexpr bool IsGameHandlerFamily(std::uint32_t family)
{
    if ((family & 0xff00u) != 0x7000u)
        return false;
    const std::uint32_t tens = (family >> 4) & 0xfu;
    const std::uint32_t ones = family & 0xfu;
    if (tens > 9 || ones > 9)
        return false;
    const std::uint32_t feature = tens * 10 + ones;
    return feature <= 34 && feature != 22 && feature != 27;
}

// The storage of the messages of an id, by its family; None for an id outside every family.
constexpr Storage StorageOf(std::uint32_t id)
{
    if (id == 0x60040020u) // the sky-type message of the light family
        return Storage::Heap;
    const std::uint32_t family = id >> 16;
    switch (family) {
    case 0x0001: case 0x0002: case 0x0004: case 0x0005: case 0x0007: case 0x000b: case 0x000c:
    case 0x1002: case 0x1004: case 0x1005: case 0x2001: case 0x2002: case 0x3002: case 0x3003:
    case 0x3005: case 0x3006: case 0x5000: case 0x5001: case 0x5002: case 0x5003: case 0x5004:
    case 0x5006: case 0x5007: case 0x6000: case 0x6001: case 0x6003: case 0x6004: case 0x6005:
        return Storage::Pool;
    case 0x3004: case 0x5005: case 0x6006: case 0x8000: case 0x9000: case 0xa000:
        return Storage::Heap;
    default:
        return IsGameHandlerFamily(family) ? Storage::Heap : Storage::None;
    }
}

// A message addressed to one object of the doll stage, whose id it keeps as its first field.
class IDelivery : public IMessage {
public:
    explicit IDelivery(std::uint32_t target = 0) : m_dwTarget(target) {}
    bool IsDelivery() const override { return true; }
    // The id of the target object.
    virtual std::uint32_t GetTarget() const { return m_dwTarget; }

protected:
    std::uint32_t m_dwTarget;
};

// A message meant for the control that holds the keyboard focus.
class IFocus : public IMessage {
public:
    bool IsFocus() const override { return true; }
};

namespace Detail {

// A block of the message pool for a pooled message object, and its return.
inline void* AllocateBlock();
inline void FreeBlock(void* block);
// The same without a pool: a programming error, trapped and served by the heap.
void* AllocateWithoutPool();
void FreeWithoutPool(void* block);

// A message class with a fixed id.
template <std::uint32_t Id, typename Base>
class Typed : public Base {
    static_assert(std::is_base_of_v<IMessage, Base>, "a message derives from IMessage");

public:
    static constexpr std::uint32_t kType = Id;
    using Base::Base;

    std::uint32_t GetType() const override { return Id; }
};

} // namespace Detail

// Base of a message class that lives in the message pool: `class CX final : public
// Pooled<CX, id>` (or Pooled<CX, id, IDelivery> / IFocus). It answers GetType with the id, and
// `new CX(...)` takes a block of the pool that deleting the message gives back. The class must be
// final, fit the block and have an id of a pooled family; all three are checked at compile time.
template <typename Derived, std::uint32_t Id, typename Base = IMessage>
class Pooled : public Detail::Typed<Id, Base> {
    static_assert(StorageOf(Id) == Storage::Pool, "the id's family lives on the heap, not in the pool");

public:
    using Detail::Typed<Id, Base>::Typed;

    static void* operator new(std::size_t)
    {
        using Block = IMessage::IAllocator::MAXMESSAGE;
        static_assert(std::is_final_v<Derived>, "a pooled message class is final, so its size is known");
        static_assert(sizeof(Derived) <= sizeof(Block), "the message does not fit the message pool's block");
        static_assert(alignof(Derived) <= alignof(Block), "the message needs a stricter alignment than the block");
        return Detail::AllocateBlock();
    }
    static void operator delete(void* block) { Detail::FreeBlock(block); }
};

// Base of a message class that lives on the heap; it answers GetType with the id.
template <std::uint32_t Id, typename Base = IMessage>
class Heap : public Detail::Typed<Id, Base> {
    static_assert(StorageOf(Id) == Storage::Heap, "the id's family lives in the pool, not on the heap");

public:
    using Detail::Typed<Id, Base>::Typed;
};

// The message pool: 10000 blocks built in one allocation with the pool; more come one at a time
// from the heap and stay with the pool until it goes.
class Allocator : public IMessage::IAllocator {
public:
    static constexpr std::uint32_t kBlockCount = 10000;

    // Registers the instance.
    Allocator();
    // Clears the instance; reports heap blocks still in use.
    ~Allocator() override;

    void* Allocate() final { return m_Pool.Create(1, nullptr); }
    void Free(void* block) final
    {
        if (block != nullptr)
            m_Pool.Release(1, static_cast<MAXMESSAGE*>(block));
    }
    // The number of blocks in use.
    std::uint32_t Count() const { return m_Pool.Count(); }

private:
    Framework::Common::Factory::Segment<kBlockCount, MAXMESSAGE> m_Pool;
};

// Every message of the program is made and deleted here, so both are inline.
inline void* Detail::AllocateBlock()
{
    if (IMessage::IAllocator* pool = IMessage::IAllocator::ms_pInstance) [[likely]]
        return pool->Allocate();
    return AllocateWithoutPool();
}

inline void Detail::FreeBlock(void* block)
{
    if (IMessage::IAllocator* pool = IMessage::IAllocator::ms_pInstance) [[likely]]
        pool->Free(block);
    else
        FreeWithoutPool(block);
}

} // namespace Framework::System::Message
