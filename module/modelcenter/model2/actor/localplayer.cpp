/*
 * Compares an id with the object id of the connection model's character, looked up anew on each
 * call; while model or character is missing, no id matches.
 */
#include "module/modelcenter/model2/actor/localplayer.h"

#include "module/modelcenter/connect/iconnect.h"
#include "share/logicobject/creature/ipc.h"

namespace Framework::ModelCenter::Model2::Actor {

bool IsLocalPlayer(std::uint32_t id)
{
    const Model::IConnect* connect = Model::IConnect::ms_pInstance;
    const Framework::Creature::IPC* character = connect != nullptr ? connect->GetCharacter() : nullptr;
    return character != nullptr && character->GetObjectId() == id;
}

} // namespace Framework::ModelCenter::Model2::Actor
