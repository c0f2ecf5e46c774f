#pragma once
// The personal-store feature as the game model reaches it. A process-wide singleton made with the
// other game handlers; until the feature is built its instance is absent.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework::GameHandler {

class IAuction : public Framework::Common::Singleton<IAuction> {
public:
    virtual ~IAuction() = default;
    // Whether personal stores may be opened on the map just opened (1) or not (0).
    virtual void SetStoreAllowed(std::uint8_t allowed) = 0;
    // Opens the personal store of the player character that is the actor. Default: nothing.
    virtual void Visit(std::uint32_t actor) { (void)actor; }
};

} // namespace Framework::GameHandler
