#pragma once
// An NPC.

#include <cstdint>

#include "share/logicobject/creature/body.h"
#include "share/logicobject/creature/inpc.h"
#include "share/logicobject/pool.h"

namespace Framework::Creature::NPC {

class Provider final : public Body<INPC> {
public:
    // Attaches the kind's articles in their order.
    Provider()
    {
        Attach({
            ArticleKind::ACTION,
            ArticleKind::SHOP,
            ArticleKind::JOB,
        });
    }

    // Closes every article; opened flag 0.
    void Reset() override { Shut(); }
};

// The pool of these creatures.
using Factory = Framework::Pool<INPC, Provider>;

} // namespace Framework::Creature::NPC
