/*
 * Picks a monster's label colour from the level cap bands, with white as the answer whenever no
 * band can be found.
 */
#include "module/modelcenter/model2/actor/info/label.h"

#include "share/logicobject/support/levelcap/iflyweight.h"

namespace Framework::ModelCenter::Model2::Actor::Info {

std::uint32_t MonsterLabelColour(std::optional<std::uint16_t> playerLevel, std::uint16_t monsterLevel)
{
    using Framework::Support::LevelCap::IFlyweight;
    IFlyweight::IContainer* bands = IFlyweight::IContainer::GetInstance();
    if (!playerLevel || monsterLevel == 0 || bands == nullptr)
        return kLabelWhite;
    // The player's level goes first; the container works out the difference itself.
    const IFlyweight* band = bands->FindByLevelDiff(*playerLevel, monsterLevel);
    return band != nullptr ? band->Get()->dwColour : kLabelWhite;
}

} // namespace Framework::ModelCenter::Model2::Actor::Info
