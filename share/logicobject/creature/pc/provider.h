#pragma once
// The local player's character: almost every article.

#include <cstdint>

#include "share/logicobject/creature/body.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/mediator/pc.h"
#include "share/logicobject/pool.h"

namespace Framework::Creature::PC {

class Provider final : public Body<IPC> {
public:
    // Attaches the kind's articles in their order.
    Provider()
    {
        Attach({
            ArticleKind::CLASS,
            ArticleKind::SIZE,
            ArticleKind::STAT,
            ArticleKind::SHAPE,
            ArticleKind::CURSOR,
            ArticleKind::BAG,
            ArticleKind::SUIT,
            ArticleKind::TRADE,
            ArticleKind::STORAGE,
            ArticleKind::SHOP,
            ArticleKind::STORE,
            ArticleKind::REPAIR,
            ArticleKind::PEERAGE,
            ArticleKind::SKILL,
            ArticleKind::POINT,
            ArticleKind::LEVEL,
            ArticleKind::ACTION,
            ArticleKind::STATE,
            ArticleKind::QUEST,
            ArticleKind::STYLE,
            ArticleKind::STATUS_BUFFER,
            ArticleKind::STATUS_LIST,
            ArticleKind::COOLTIME,
            ArticleKind::CHAOTIC,
        });
    }

    // The pool hook: no object id, and the wait before a new character is not waived.
    void OnPoolCreate()
    {
        ICreature::OnPoolCreate();
        m_byWaitWaived = 0;
    }

    // Closes every article; opened flag 0.
    void Reset() override { Shut(); }
    // The character's mediator while mediation is switched on, else none.
    Framework::IMediator* GetMediator() const override
    {
        return Framework::Mediator::IsSwitchedOn() ? &m_Mediator : nullptr;
    }
    const Info* GetInfo() const override { return &m_Info; }

private:
    Info m_Info;
    std::uint8_t m_byWaitWaived = 0;
    mutable Framework::Mediator::PC m_Mediator{this};
};

// The pool of these creatures.
using Factory = Framework::Pool<IPC, Provider>;

} // namespace Framework::Creature::PC
