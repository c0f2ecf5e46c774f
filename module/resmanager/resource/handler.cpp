/*
 * Lets the request queue work whenever a time message arrives; null messages, other message types
 * and a missing queue are passed over.
 */
#include "module/resmanager/resource/handler.h"

#include "module/controller/message/timemsg.h"
#include "module/resmanager/queue.h"

namespace Framework::ResManager::Resource {

Handler::Handler() { Register(this); }

Handler::~Handler() { Unregister(); }

bool Handler::OnMessage(Framework::System::IMessage* message)
{
    if (message != nullptr && message->GetType() == CTimeMsg::kType && IQueue::ms_pInstance != nullptr)
        IQueue::ms_pInstance->Process();
    return false;
}

} // namespace Framework::ResManager::Resource
