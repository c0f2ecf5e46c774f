#pragma once
// The partner of the player's trade.

#include <cstdint>

#include "share/logicobject/creature/itradepc.h"
#include "share/logicobject/pool.h"

namespace Framework::Creature::TradePC {

class Provider final : public ITradePC {
public:
    // Attaches the kind's articles in their order.
    Provider() { Attach({ArticleKind::TRADE, ArticleKind::STORE, ArticleKind::CURSOR}); }

    // The trade partner keeps its articles open.
    void Reset() override {}
    // The trade partner stands on no map: 0.
    std::uint16_t GetMapIndex() const override { return 0; }
};

// The pool of these creatures.
using Factory = Framework::Pool<ITradePC, Provider>;

} // namespace Framework::Creature::TradePC
