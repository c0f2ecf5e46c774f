#pragma once
// An item lying on the ground.

#include <cstdint>

#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicobject/article/itemrecord.h"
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

    bool Open(std::uint16_t mapIndex, const Framework::Article::ItemRecord& record) override;
    const Framework::Article::ItemRecord* GetRecord() const override { return &m_Record; }

    // Closes every article, which gives the item back to its pool; opened flag 0.
    void Reset() override { Shut(); }

private:
    Framework::Article::ItemRecord m_Record;
    const Framework::Article::Item::IFlyweight* m_pRow = nullptr;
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
