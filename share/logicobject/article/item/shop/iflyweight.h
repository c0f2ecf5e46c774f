#pragma once
// The shop table: the tabs of each NPC shop, each a list of shop-set tokens.

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/common/string.h"
#include "framework/common/vector.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Item::Shop {

struct Stock {
    struct Tab {
        // One goods list of a tab.
        struct SetToken {
            std::uint16_t wSet = 0;  // the shop-set index
            std::uint32_t dwType = 0; // 0 "ALL", 1 "LIMIT"
            std::uint8_t byValue = 0;
        };

        Framework::Common::String<25> strName;
        std::uint16_t wBuyRate = 0; // per thousand
        Framework::Common::Vector<5, SetToken> stToken;
    };

    std::uint16_t wIndex = 0;        // the shop index: the key
    std::uint16_t wSellRate = 0;     // per thousand
    std::uint32_t dwMaxSellPrice = 0;
    Framework::Common::Vector<5, Tab> stTab;
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;

    // True when a set that one of the shop's set tokens names holds the item index, looked up in
    // the item set table (a token naming no item set is passed over); otherwise prints
    // "Cannot Find This.......... Item in Shop\n" and answers false.
    virtual bool IsInShop(std::uint16_t index) const = 0;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its shop index; a row whose index is already filed is reported and
    // dropped.
    virtual void Insert(const Stock& stock) = 0;
    // The row of the shop index, or null.
    virtual const IFlyweight* Find(std::uint16_t index) = 0;
};

} // namespace Framework::Article::Item::Shop
