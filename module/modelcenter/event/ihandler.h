#pragma once
// A model event handler: one of the objects that the model center offers every message to while
// it is registered in the model event-handler registry. The game scene registers its three
// handlers (input, network, console) while it is entered.

namespace Framework::System {
class IMessage;
}

namespace Framework::Model::Event {

class IHandler {
public:
    // The registry of the handlers (reference.h).
    class IReference;

    virtual ~IHandler() = default;
    // True when the handler took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

} // namespace Framework::Model::Event
