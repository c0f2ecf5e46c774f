#pragma once
// A servant.

#include <cstdint>

#include "share/logicobject/creature/fighter.h"
#include "share/logicobject/creature/iservant.h"
#include "share/logicobject/pool.h"

namespace Framework::Creature::Servant {

class Provider final : public Fighter<IServant, IFlyweight, CreatureKind::SERVANT, false> {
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

    // The pool hook of a servant keeps the object id.
    void OnPoolCreate() {}
};

// The pool of these creatures.
using Factory = Framework::Pool<IServant, Provider>;

} // namespace Framework::Creature::Servant
