/*
 * Ties a text bubble to an information object's lifetime: the constructor posts its creation to
 * the kernel and the destructor its removal, so derived classes need no label code of their own.
 */
#include "module/modelcenter/model2/actor/simple/labelledinfo.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"

namespace Framework::ModelCenter::Model2::Actor::Info {

CLabelledInfo::CLabelledInfo(std::uint32_t id, std::uint32_t labelKind, std::uint32_t colour, const std::string& label)
    : m_dwId(id)
{
    PostMessageToKernel(new Framework::GameHandler::Message::Chat::CreateBubble(labelKind, id, colour, label));
}

CLabelledInfo::~CLabelledInfo()
{
    PostMessageToKernel(new Framework::GameHandler::Message::Chat::DestroyBubble(m_dwId));
}

} // namespace Framework::ModelCenter::Model2::Actor::Info
