#pragma once
// A monster.

#include <cstdint>

#include "share/logicobject/creature/body.h"
#include "share/logicobject/creature/imonster.h"
#include "share/logicobject/pool.h"

namespace Framework::Creature::Monster {

class Provider final : public Body<IMonster> {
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

    // Closes every article; opened flag 0.
    void Reset() override { Shut(); }
};

// The pool of these creatures.
using Factory = Framework::Pool<IMonster, Provider>;

} // namespace Framework::Creature::Monster
