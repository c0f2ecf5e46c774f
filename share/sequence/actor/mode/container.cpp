/*
 * Builds one mode object for each action and publishes the container once all eight are in place,
 * so a lookup finds a full set.
 */
#include "share/sequence/actor/mode/container.h"

#include "share/sequence/actor/mode/modes.h"
#include "share/sequence/idirector.h"

namespace Framework::Sequence::Actor::Mode {

Container::Container()
{
    Place(ACTION_AVOID, std::make_unique<Avoid>());
    Place(ACTION_EXPLORE, std::make_unique<Explore>());
    Place(ACTION_PERSUIT, std::make_unique<Persuit>());
    Place(ACTION_MELEE_ATTACK, std::make_unique<MeleeAttack>());
    Place(ACTION_RANGE_ATTACK, std::make_unique<RangeAttack>());
    Place(ACTION_CALLTEAM, std::make_unique<CallTeam>());
    Place(ACTION_COMEBACK, std::make_unique<ComeBack>());
    Place(ACTION_SUMMONS, std::make_unique<Summons>());
    Register(this);
}

Container::~Container()
{
    Unregister();
    // Left to itself, the array would destroy its elements from last to first; the loop makes it
    // first to last.
    for (auto& mode : m_Modes)
        mode.reset();
}

} // namespace Framework::Sequence::Actor::Mode
