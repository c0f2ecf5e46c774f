#pragma once
// A monster.

#include <cstdint>

#include "share/logicobject/creature/fighter.h"
#include "share/logicobject/creature/imonster.h"
#include "share/logicobject/pool.h"

namespace Framework::Creature::Monster {

class Provider final : public Fighter<IMonster, IFlyweight, CreatureKind::MONSTER, true> {
public:
    // Attaches the kind's articles in their order.
    Provider()
    {
        Attach({
            ArticleKind::POINT,
            ArticleKind::STATE,
            ArticleKind::ACTION,
            ArticleKind::SIZE,
            ArticleKind::STATUS_BUFFER,
            ArticleKind::STATUS_LIST,
        });
    }
};

// The pool of these creatures.
using Factory = Framework::Pool<IMonster, Provider>;

} // namespace Framework::Creature::Monster
