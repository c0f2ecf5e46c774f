#pragma once
// The game scene's event manager: after the game model manager, it offers each message to the
// scene's mouse handler, then to its network handler (the world and battle packets).

#include <vector>

namespace Framework::System {
class IMessage;
}

namespace Framework::ModelCenter::Model2::Event {

class IEventHandler {
public:
    virtual ~IEventHandler() = default;
    // True when the handler took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

class IEventManager {
public:
    virtual ~IEventManager() = default;
    // True when one of its handlers took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

class CEventManager final : public IEventManager {
public:
    // Makes the two handlers. A handler that is not built yet is answered with null and left out.
    class Parts {
    public:
        virtual ~Parts() = default;
        // Event::EventHandler::CMouseEventHandler.
        virtual IEventHandler* CreateMouseHandler();
        // Event::EventHandler::CNetworkEventHandler.
        virtual IEventHandler* CreateNetworkHandler();
    };

    // Lists the mouse handler, then the network handler. The parts are not kept; null means the
    // program's own.
    explicit CEventManager(Parts* parts = nullptr);
    // Deletes the handlers in list order.
    ~CEventManager() override;
    CEventManager(const CEventManager&) = delete;
    CEventManager& operator=(const CEventManager&) = delete;

    // Offers the message to each handler in list order; the first that takes it ends the walk.
    bool OnMessage(Framework::System::IMessage* message) override;

private:
    std::vector<IEventHandler*> m_Handlers;  // owned
};

} // namespace Framework::ModelCenter::Model2::Event
