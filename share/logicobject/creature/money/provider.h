#pragma once
// Money lying on the ground.

#include <cstdint>

#include "share/logicobject/creature/body.h"
#include "share/logicobject/creature/imoney.h"
#include "share/logicobject/pool.h"

namespace Framework::Creature::Money {

class Provider final : public Body<IMoney> {
public:
    // Attaches the kind's articles in their order.
    Provider()
    {
        Attach({
            ArticleKind::CURSOR,
            ArticleKind::ACTION,
        });
    }

    // Closes every article; opened flag 0.
    void Reset() override { Shut(); }
};

// The pool of these creatures: a creature given back is Reset first, which gives the value its
// cursor holds back to its own pool.
class Factory final : public Framework::Pool<IMoney, Provider> {
public:
    std::uint32_t Release(std::uint32_t count, IMoney* object) override
    {
        if (object != nullptr)
            object->Reset();
        return Pool::Release(count, object);
    }
};

} // namespace Framework::Creature::Money
