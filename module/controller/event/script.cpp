/*
 * Passes the message queue's calls on to a script scheduler, which exists only after Init; until
 * then polling does nothing, Dequeue yields null and messages are refused.
 */
#include "module/controller/event/script.h"

#include "module/script/scheduler.h"

CScriptEventQueue::CScriptEventQueue() = default;

CScriptEventQueue::~CScriptEventQueue() = default;

void CScriptEventQueue::Init()
{
    // A second scheduler would replace the running one.
    if (m_bInit)
        return;
    m_pScheduler = std::make_unique<CScriptScheduler>();
    m_pScheduler->Start();
    m_bInit = true;
}

void CScriptEventQueue::Poll()
{
    if (m_pScheduler != nullptr)
        m_pScheduler->FlushDestroyed();
}

Framework::System::IMessage* CScriptEventQueue::Dequeue()
{
    return m_pScheduler != nullptr ? m_pScheduler->Step() : nullptr;
}

bool CScriptEventQueue::OnMessage(Framework::System::IMessage* message)
{
    return m_pScheduler != nullptr && m_pScheduler->OnMessage(message);
}
