/*
 * Creates the eight support loaders and puts each in the slot of its index, through which a reader
 * later finds it.
 */
#include "share/logicprocess/loader/support/facade.h"

#include "share/logicprocess/loader/support/loaders.h"

namespace Framework::Loader::Support::Facade {

Provider::Provider()
{
    m_Loaders.Set(Index::Combo, new Combo);
    m_Loaders.Set(Index::Direction, new Direction);
    m_Loaders.Set(Index::Teleport, new Teleport);
    m_Loaders.Set(Index::StartPoint, new StartPoint);
    m_Loaders.Set(Index::Location, new Location);
    m_Loaders.Set(Index::Map, new Map);
    m_Loaders.Set(Index::LevelCap, new LevelCap);
    m_Loaders.Set(Index::ItemUpgrade, new ItemUpgrade);
    // Comes last, so the slots are filled before the instance is registered.
    Register(this);
}

} // namespace Framework::Loader::Support::Facade
