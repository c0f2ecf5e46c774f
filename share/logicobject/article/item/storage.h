#pragma once
// The storage article.

#include <cstdint>

#include "share/logicobject/article/item/holder.h"
#include "share/logicobject/article/item/istorage.h"

namespace Framework::Article::Item {

class Storage final : public Holder<IItem::IStorage> {
public:
    // Gives the items back to the item pool.
    ~Storage() override { m_Grid.Clear(); }

    void Close() override;
    IItem* GetCoveredItem(const Place& place, const IItem::ICursor* cursor) const override;
    bool ExchangeWithCursor(const Place& place, IItem::ICursor* cursor) override;
    std::uint32_t StorageCost(const IItem* item) const override;
};

} // namespace Framework::Article::Item
