#pragma once
// The partner of the player's trade.

#include <cstdint>

#include "framework/common/string.h"
#include "share/logicobject/creature/itradepc.h"
#include "share/logicobject/pool.h"

namespace Framework::Creature::TradePC {

class Provider final : public ITradePC {
public:
    // Attaches the kind's articles in their order.
    Provider() { Attach({ArticleKind::TRADE, ArticleKind::STORE, ArticleKind::CURSOR}); }

    void SetName(const char* name) override { m_Name = name != nullptr ? name : ""; }
    const char* GetName() const override { return m_Name.c_str(); }
    bool LoadStore(const Framework::SectionBlock* block) override;
    // Gives the items of the trade window and then of the personal store back to the item pool,
    // emptying both; the articles stay open and the name stays. An item whose place its grid
    // cannot name is reported, and that grid is emptied.
    void Reset() override;
    // The trade partner stands on no map: 0.
    std::uint16_t GetMapIndex() const override { return 0; }

private:
    Framework::Common::String<25> m_Name;
};

// The pool of these creatures.
using Factory = Framework::Pool<ITradePC, Provider>;

} // namespace Framework::Creature::TradePC
