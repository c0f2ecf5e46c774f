/*
 * Makes a mouse and a network handler at construction, owns them until destruction, and passes a
 * message down the list until one handler takes it.
 */
#include "module/modelcenter/model2/event/eventmanager.h"

#include <initializer_list>

#include "module/modelcenter/model2/event/eventhandler/mousehandler.h"
#include "module/modelcenter/model2/event/eventhandler/networkeventhandler.h"

namespace Framework::ModelCenter::Model2::Event {

namespace {

CEventManager::Parts g_programEventParts;

} // namespace

IEventHandler* CEventManager::Parts::CreateMouseHandler() { return new EventHandler::CMouseEventHandler(); }

IEventHandler* CEventManager::Parts::CreateNetworkHandler() { return new EventHandler::CNetworkEventHandler(); }

CEventManager::CEventManager(Parts* parts)
{
    Parts& maker = parts != nullptr ? *parts : g_programEventParts;
    // A braced list is evaluated left to right, so the mouse handler is made and listed first;
    // that order is the order in which OnMessage offers messages.
    for (IEventHandler* handler : {maker.CreateMouseHandler(), maker.CreateNetworkHandler()}) {
        if (handler != nullptr)
            m_Handlers.push_back(handler);
    }
}

CEventManager::~CEventManager()
{
    for (IEventHandler* handler : m_Handlers)
        delete handler;
}

bool CEventManager::OnMessage(Framework::System::IMessage* message)
{
    for (IEventHandler* handler : m_Handlers) {
        if (handler->OnMessage(message))
            return true;
    }
    return false;
}

} // namespace Framework::ModelCenter::Model2::Event
