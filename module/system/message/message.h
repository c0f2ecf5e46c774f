#pragma once
// The base of every message, and the message pool that most messages live in.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework::System {

class IMessage {
public:
    // Deleting a message always goes through here; a pooled message gives its block back.
    virtual ~IMessage() = default;
    // The 32-bit message id: family in the upper 16 bits, message in the lower.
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
    virtual ~IAllocator() = default;
};

} // namespace Framework::System

namespace Framework::System::Message {

class Allocator : public IMessage::IAllocator {
public:
    Allocator();
    ~Allocator() override;
};

} // namespace Framework::System::Message
