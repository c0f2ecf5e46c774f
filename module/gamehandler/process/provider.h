#pragma once
// The dispatch chain of the game handlers.

#include "module/gamehandler/process.h"

namespace Framework::GameHandler::Process {

class Provider final : public IProcess {
public:
    // Registers the instance.
    Provider() { Register(this); }
    ~Provider() override { Unregister(); }

    // Offers the message to each present member in the chain's fixed order of 51 positions: the
    // waits' net handler first, the messenger's net handler last.
    bool OnMessage(Framework::System::IMessage* message) override;
};

} // namespace Framework::GameHandler::Process
