#include "module/modelcenter/model2/actor/handler.h"

#include <limits>

namespace Framework::ModelCenter::Model2::Actor::Handler {

Provider::Provider() = default;

Provider::~Provider() = default;

bool Provider::OnMessage(Framework::System::IMessage* message)
{
    IActor::IRepository* actors = IActor::IRepository::ms_pInstance;
    if (actors == nullptr)
        return false;
    // The walk remembers only the id it reached and looks the next actor up afresh each step.
    std::uint32_t id = 0;
    while (IActor* actor = actors->FindFrom(id)) {
        if (actor->OnMessage(message))
            return true;
        if (id == std::numeric_limits<std::uint32_t>::max())
            break;
        ++id;
    }
    return false;
}

} // namespace Framework::ModelCenter::Model2::Actor::Handler
