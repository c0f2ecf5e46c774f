/*
 * Holds the items, money and state of a trade window without owning the items. Closing it and
 * resetting it are the same act.
 */
#pragma once
// The trade window article.

#include <cstdint>

#include "share/logicobject/article/item/holder.h"
#include "share/logicobject/article/item/itrade.h"

namespace Framework::Article::Item::Trade {

class Trade final : public Holder<IItem::ITrade> {
public:
    // Forgets the items: they are owned elsewhere.
    ~Trade() override { m_Grid.Reset(); }

    void Close() override { Reset(); }
    void Reset() override
    {
        // The grid's Reset forgets the items, where Clear would give them back to the pool
        // although they are owned elsewhere.
        m_Grid.Reset();
        m_Money.Set(0);
        m_byState = 0;
    }
    void SetTradeState(std::uint8_t state) override { m_byState = state; }
    std::uint8_t GetTradeState() const override { return m_byState; }
    bool CheckRandomInsert(const IItem* item, Place& place) const override { return m_Grid.CheckRandomInsert(item, place); }

private:
    std::uint8_t m_byState = 0;
};

} // namespace Framework::Article::Item::Trade
