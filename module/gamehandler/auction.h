#pragma once
// The personal-store feature as the game model reaches it. A process-wide singleton made with the
// other game handlers; until the feature is built its instance is absent.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::GameHandler {

class IAuction : public Framework::Common::Singleton<IAuction> {
public:
    virtual ~IAuction() = default;
    // The store states GetState answers.
    enum State : std::uint32_t { kNone = 0, kBuy = 1, kReady = 2, kSell = 3 };

    // Whether personal stores may be opened on the map just opened (1) or not (0).
    virtual void SetStoreAllowed(std::uint8_t allowed) = 0;
    // The flag SetStoreAllowed set. Default: 0.
    virtual std::uint8_t IsStoreAllowed() const { return 0; }
    // The store's state (State). Default: kNone.
    virtual std::uint32_t GetState() const { return kNone; }
    // The chain's entry: what the store's current state takes, the income answer and the store's
    // console words. Default: takes nothing.
    virtual bool OnMessage(Framework::System::IMessage* /*message*/) { return false; }
    // Opens the personal store of the player character that is the actor. Default: nothing.
    virtual void Visit(std::uint32_t actor) { (void)actor; }
    // Closes the store: its window hides, its state returns to None and the inventory to its
    // normal mode. Default: nothing.
    virtual void Close() {}
};

} // namespace Framework::GameHandler
