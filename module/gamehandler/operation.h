#pragma once
// The game handlers' operations on the local player that the game model asks.

#include "framework/common/singleton.h"

namespace Framework::GameHandler {

class IOperation {
public:
    class IPCFunc;
};

// The local player's speeds. A process-wide singleton made with the other game handlers.
class IOperation::IPCFunc : public Framework::Common::Singleton<IOperation::IPCFunc> {
public:
    virtual ~IPCFunc() = default;
    // The local player's walking speed now, in world units per second; 2.0 without a local player.
    virtual float GetWalkSpeed() const = 0;
    // The local player's attack-speed factor: the state's attack speed × 1000, the milliseconds
    // of an action-table second. Default: 1000.
    virtual float GetAttackSpeed() const { return 1000.0f; }
};

// The walking speed of the program's operations, or 2.0 while there are none.
inline float LocalWalkSpeed()
{
    return IOperation::IPCFunc::ms_pInstance != nullptr ? IOperation::IPCFunc::ms_pInstance->GetWalkSpeed() : 2.0f;
}

// The attack-speed factor of the program's operations, or 1000 while there are none.
inline float LocalAttackSpeed()
{
    return IOperation::IPCFunc::ms_pInstance != nullptr ? IOperation::IPCFunc::ms_pInstance->GetAttackSpeed() : 1000.0f;
}

} // namespace Framework::GameHandler
