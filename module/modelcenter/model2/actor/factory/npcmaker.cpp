#include "module/modelcenter/model2/actor/factory/actorfactory.h"

#include "share/logicobject/creature/inpc.h"

namespace Framework::ModelCenter::Model2::ActorFactory {

// No NPC actor is made until the NPC actor exists: the logic object goes back to its pool.
IActor* MakeNPC(std::uint32_t /*id*/, Framework::Creature::INPC* npc)
{
    if (npc != nullptr && Framework::Creature::INPC::IFactory::ms_pInstance != nullptr)
        Framework::Creature::INPC::IFactory::ms_pInstance->Release(1, npc);
    return nullptr;
}

} // namespace Framework::ModelCenter::Model2::ActorFactory
