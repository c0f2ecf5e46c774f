#pragma once
// The trade window: the items and money offered in a trade with another player (1 page of 10 x 5
// cells), and the trade state, which the trade's handlers set and read. The items belong to the
// bag or the equipment they came from: the trade window never gives one back.

#include <cstdint>

#include "share/logicobject/article/item/iholder.h"

namespace Framework::Article {

class IItem::ITrade : public IItem::IHolder {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::TRADE;
    static constexpr std::uint8_t kPages = 1;
    static constexpr std::uint8_t kWidth = 10;
    static constexpr std::uint8_t kHeight = 5;

    // Reset.
    void Close() override = 0;
    // Empties the grid without giving the items back; the money and the trade state become 0.
    virtual void Reset() = 0;
    virtual void SetTradeState(std::uint8_t state) = 0;
    // 0 after construction and after Reset.
    virtual std::uint8_t GetTradeState() const = 0;
    // Writes the first free place for the item, pages, then rows, then columns from 0; false when
    // there is none or no item.
    virtual bool CheckRandomInsert(const IItem* item, Place& place) const = 0;
};

} // namespace Framework::Article
