#pragma once
// Another player's character seen in the world.

#include <cstdint>

#include "share/logicobject/creature/body.h"
#include "share/logicobject/creature/iminipc.h"
#include "share/logicobject/pool.h"

namespace Framework::Creature::MiniPC {

class Provider final : public Body<IMiniPC> {
public:
    // Attaches the kind's articles in their order.
    Provider()
    {
        Attach({
            ArticleKind::POINT,
            ArticleKind::ACTION,
            ArticleKind::STATUS_LIST,
        });
    }

    // Changes nothing: another player's character keeps its articles open.
    void Reset() override {}
};

// The pool of these creatures.
using Factory = Framework::Pool<IMiniPC, Provider>;

} // namespace Framework::Creature::MiniPC
