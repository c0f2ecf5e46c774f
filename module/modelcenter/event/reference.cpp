#include "module/modelcenter/event/reference.h"

namespace Framework::Model::Event::Handler {

bool Reference::Register(IHandler* handler) { return m_setHandlers.insert(handler).second; }

bool Reference::Unregister(IHandler* handler) { return m_setHandlers.erase(handler) != 0; }

bool Reference::OnMessage(Framework::System::IMessage* message)
{
    for (IHandler* handler : m_setHandlers) {
        if (handler->OnMessage(message))
            return true;
    }
    return false;
}

} // namespace Framework::Model::Event::Handler
