#pragma once
// Money lying on the ground.

#include <cstdint>

#include "share/logicobject/creature/body.h"
#include "share/logicobject/article/imoney.h"
#include "share/logicobject/article/item/icursor.h"
#include "share/logicobject/creature/imoney.h"
#include "share/logicobject/creature/open.h"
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

    bool Open(std::uint16_t mapIndex, const std::uint32_t& amount) override
    {
        m_wMapIndex = mapIndex;
        m_dwAmount = amount;
        Framework::Article::IMoney::IFactory* pool = Framework::Article::IMoney::IFactory::ms_pInstance;
        Framework::Article::IMoney* money = pool != nullptr ? pool->Create(1, nullptr) : nullptr;
        if (money == nullptr)
            return false;
        money->Set(amount);
        auto* cursor = GetArticleOf<Framework::Article::IItem::ICursor>();
        if (cursor == nullptr || !cursor->PutArticle(money)) {
            pool->Release(1, money);
            return false;
        }
        Opening::SetUpAction(*this, CreatureKind::MONEY, 0);
        m_byOpened = 1;
        return true;
    }
    std::uint32_t GetAmount() const override { return m_dwAmount; }

    // Closes every article, which gives the money back to its pool; opened flag 0.
    void Reset() override { Shut(); }

private:
    std::uint32_t m_dwAmount = 0;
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
