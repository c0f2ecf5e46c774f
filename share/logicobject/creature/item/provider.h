#pragma once
// An item lying on the ground.

#include <cstdint>

#include "share/logicobject/creature/body.h"
#include "share/logicobject/creature/iitem.h"
#include "share/logicobject/pool.h"

namespace Framework::Creature::Item {

class Provider final : public Body<IItem> {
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
class Factory final : public Framework::Pool<IItem, Provider> {
public:
    std::uint32_t Release(std::uint32_t count, IItem* object) override
    {
        if (object != nullptr)
            object->Reset();
        return Pool::Release(count, object);
    }
};

} // namespace Framework::Creature::Item
