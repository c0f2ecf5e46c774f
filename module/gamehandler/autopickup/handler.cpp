/*
 * Makes one pass over the actor registry for the closest item or money actor, then hands that
 * actor's id to the local player's pick command.
 */
#include "module/gamehandler/autopickup/handler.h"

#include <cstdint>

#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "platform/math/math3d.h"

namespace Framework::GameHandler::AutoPickup {

bool Handler::Pickup()
{
    using Framework::ModelCenter::Model2::IActor;
    using Framework::ModelCenter::Model2::IGameUser;
    IGameUser* user = IGameUser::ms_pInstance;
    IActor::IRepository* actors = IActor::IRepository::ms_pInstance;
    IActor* own = user != nullptr ? user->GetActor() : nullptr;
    if (own == nullptr || actors == nullptr)
        return false;
    const Platform::Vector2 position = own->GetPosition();
    IActor* nearest = nullptr;
    // Starting at the reach lets the one comparison below serve as both range limit and minimum
    // search. With actors at 8.0, 5.0 and 5.0, the first fails, the second is taken and the third,
    // not strictly nearer, leaves it in place.
    float best = IAutoPickup::kReach;
    for (IActor* actor = actors->First(); actor != nullptr; actor = actors->Next()) {
        const int kind = actor->GetKind();
        if (kind != Framework::ModelCenter::Model2::AT_ITEM && kind != Framework::ModelCenter::Model2::AT_MONEY)
            continue;
        const float distance = Platform::Vec2Length(actor->GetPosition() - position);
        if (distance < best) {
            best = distance;
            nearest = actor;
        }
    }
    // The pick command needs the id held by the actor's info, so a target without info starts
    // nothing.
    if (nearest == nullptr || nearest->GetInfo() == nullptr)
        return false;
    user->PickItem(nearest->GetInfo()->GetId());
    return true;
}

} // namespace Framework::GameHandler::AutoPickup
