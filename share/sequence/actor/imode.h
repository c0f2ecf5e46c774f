#pragma once
// What an AI actor is doing over time; the actor's pattern names the next mode by its AIAction.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework::Sequence {
class IActor;
}

namespace Framework::Sequence::Actor {

class IMode {
public:
    class IContainer;

    virtual ~IMode() = default;
    // The actor switches to this mode at the time; argument: the target id, or 0.
    virtual void Enter(std::uint32_t time, IActor* actor, std::uint32_t argument) = 0;
    // One due tick of the actor in this mode.
    virtual void Update(std::uint32_t time, IActor* actor) = 0;
};

// The modes by AIAction (0 to 7).
class IMode::IContainer : public Framework::Common::Single<IMode::IContainer> {
public:
    virtual ~IContainer() = default;
    // The mode of the action, or null for a number outside 0 to 7 or a mode not built.
    virtual IMode* Get(std::int32_t action) = 0;
};

} // namespace Framework::Sequence::Actor
