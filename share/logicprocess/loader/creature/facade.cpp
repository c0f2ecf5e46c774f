/*
 * Gives each creature index its loader, which the slots then own and delete, and registers the
 * facade once all are set.
 */
#include "share/logicprocess/loader/creature/facade.h"

#include "share/logicprocess/loader/creature/loaders.h"

namespace Framework::Loader::Creature::Facade {

Provider::Provider()
{
    m_Loaders.Set(Index::Monster, new Monster);
    m_Loaders.Set(Index::NPC, new NPC);
    m_Loaders.Set(Index::Remote, new Remote);
    m_Loaders.Set(Index::Servant, new Servant);
    Register(this);
}

} // namespace Framework::Loader::Creature::Facade
