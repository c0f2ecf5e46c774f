/*
 * Keeps the handler set stable while it is being walked: a removal asked for during OnMessage is
 * only noted, and the outermost walk carries it out at its end.
 */
#include "module/modelcenter/event/reference.h"

namespace Framework::Model::Event::Handler {

bool Reference::Register(IHandler* handler)
{
    if (m_setRemoved.erase(handler) != 0)
        return true; // unregistered during this walk and back again: it never left the set
    return m_setHandlers.insert(handler).second;
}

bool Reference::Unregister(IHandler* handler)
{
    if (m_setHandlers.count(handler) == 0 || m_setRemoved.count(handler) != 0)
        return false;
    if (m_nWalkDepth > 0) {
        m_setRemoved.insert(handler); // erasing now would break the walk's iterator
        return true;
    }
    m_setHandlers.erase(handler);
    return true;
}

bool Reference::OnMessage(Framework::System::IMessage* message)
{
    // A depth rather than a flag, because a handler may send another message from inside its own
    // OnMessage.
    ++m_nWalkDepth;
    bool taken = false;
    // Inserting into a std::set keeps iterators valid, so a handler registered during the walk is
    // reached only if it sorts after the current one.
    for (IHandler* handler : m_setHandlers) {
        if (m_setRemoved.count(handler) != 0)
            continue;
        if (handler->OnMessage(message)) {
            taken = true;
            break;
        }
    }
    if (--m_nWalkDepth == 0 && !m_setRemoved.empty()) {
        for (IHandler* handler : m_setRemoved)
            m_setHandlers.erase(handler);
        m_setRemoved.clear();
    }
    return taken;
}

} // namespace Framework::Model::Event::Handler
