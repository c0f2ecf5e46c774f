#pragma once
// A servant.

#include <cstdint>

#include "share/logicobject/creature/body.h"
#include "share/logicobject/creature/iservant.h"
#include "share/logicobject/pool.h"

namespace Framework::Creature::Servant {

class Provider final : public Body<IServant> {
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
using Factory = Framework::Pool<IServant, Provider>;

} // namespace Framework::Creature::Servant
