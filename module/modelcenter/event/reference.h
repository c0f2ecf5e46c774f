#pragma once
// The registry of the model event handlers: the set of handlers that the model center offers every
// message to, sixth in its walk. The game scene registers its three handlers while it is entered.

#include <set>

#include "framework/common/singleton.h"
#include "module/modelcenter/event/ihandler.h"

namespace Framework::Model::Event {

class IHandler::IReference : public Framework::Common::Singleton<IHandler::IReference> {
public:
    virtual ~IReference() = default;
    // Adds the handler (not owned); false when it is registered already.
    virtual bool Register(IHandler* handler) = 0;
    // Removes the handler; false when it is not registered.
    virtual bool Unregister(IHandler* handler) = 0;
    // Offers the message to each registered handler in the set's order (by object identity); true
    // from the first that takes it; false when none does or none is registered. A handler may
    // register or unregister handlers (itself too) while it is offered a message: one unregistered
    // during the walk is not offered it any more.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

namespace Handler {

// Publishes itself while it lives; the destructor frees the set, not the handlers.
class Reference final : public IHandler::IReference {
public:
    // The registry's own Register and Unregister hide those of the singleton base.
    Reference() { Framework::Common::Singleton<IHandler::IReference>::Register(this); }
    ~Reference() override { Framework::Common::Singleton<IHandler::IReference>::Unregister(); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    bool Register(IHandler* handler) override;
    bool Unregister(IHandler* handler) override;
    bool OnMessage(Framework::System::IMessage* message) override;

private:
    std::set<IHandler*> m_setHandlers;
    // Handlers unregistered while a walk runs: skipped, and erased when the outermost walk ends.
    std::set<IHandler*> m_setRemoved;
    int m_nWalkDepth = 0;
};

} // namespace Handler

} // namespace Framework::Model::Event
