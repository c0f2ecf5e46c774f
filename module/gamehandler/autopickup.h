#pragma once
// The automatic pick-up: one key press picks up the nearest item or money lying on the ground near
// the player. It only chooses the target; the local player's pick command walks there and sends the
// request. A process-wide singleton made with the other game handlers.

#include "framework/common/singleton.h"

namespace Framework::GameHandler {

class IAutoPickup {
public:
    class IHandler;

    // How near a ground item must lie, in world units (strictly nearer).
    static constexpr float kReach = 8.0f;
};

class IAutoPickup::IHandler : public Framework::Common::Singleton<IAutoPickup::IHandler> {
public:
    virtual ~IHandler() = default;
    // Starts the local player's pick command on the nearest item or money on the ground less than
    // kReach from him (of equally near ones the first in the actor registry's order); true when a
    // pick command was started, false without a local player, his actor, the actor registry or a
    // target.
    virtual bool Pickup() = 0;
};

} // namespace Framework::GameHandler
