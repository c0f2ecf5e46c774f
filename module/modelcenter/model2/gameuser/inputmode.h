#pragma once
// The local player's input modes: one is current and gets the mouse and shortcut input first.

#include "module/modelcenter/model2/gameuser/igameuser.h"

namespace Framework::ModelCenter::Model2::GameUser {

class IEventHandler {
public:
    // The mode numbers of the mode table.
    enum Number : int { kActive = 0, kPassive = 1, kNone = 2 };

    // A current mode leaves itself as it is deleted.
    virtual ~IEventHandler() = default;
    // The mode becomes current.
    virtual void Enter() = 0;
    // Another mode becomes current.
    virtual void Leave() = 0;
    // True when the mode took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

namespace EventHandler {

// The mode in which the player ignores mouse and shortcut input (while his personal store is open).
class None final : public IEventHandler {
public:
    void Enter() override {}
    void Leave() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
};

} // namespace EventHandler

} // namespace Framework::ModelCenter::Model2::GameUser
