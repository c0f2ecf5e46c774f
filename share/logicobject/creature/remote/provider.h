#pragma once
// A remote attack object.

#include <cstdint>

#include "share/logicobject/creature/body.h"
#include "share/logicobject/creature/iremote.h"
#include "share/logicobject/pool.h"

namespace Framework::Creature::Remote {

class Provider final : public Body<IRemote> {
public:
    // Attaches the kind's articles in their order.
    Provider()
    {
        Attach({
            ArticleKind::STATE,
            ArticleKind::ACTION,
        });
    }

    // Closes every article; opened flag 0.
    void Reset() override { Shut(); }
};

// The pool of these creatures.
using Factory = Framework::Pool<IRemote, Provider>;

} // namespace Framework::Creature::Remote
