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

    bool Open(std::uint16_t mapIndex, const NPCRecord& record) override;
    const NPCRecord* GetRecord() const override { return &m_Record; }
    const IFlyweight* GetRow() const override { return m_pRow; }
    bool HasShop() const override;
    // Closes every article; the record cleared; opened flag 0.
    void Reset() override
    {
        Shut();
        m_Record = NPCRecord();
    }

private:
    // Opens and builds the shop of the row's first item-shop job; true without one.
    bool OpenShop();

    NPCRecord m_Record;
    const IFlyweight* m_pRow = nullptr;
};

// The pool of these creatures.
using Factory = Framework::Pool<INPC, Provider>;

} // namespace Framework::Creature::NPC
