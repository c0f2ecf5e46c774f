#pragma once
// The NPC shop: the goods an NPC sells (the shop article of the player, up to 5 tabs of 10 x 10
// cells, built from the shop table when the server opens the shop) with their buy prices, and the
// purchase and sale of items. The server decides every purchase and sale; the client sends the
// request and applies the answer. Three process-wide singletons made with the other game handlers:
// the packet handler (with the console words), the window logic (requests, prices) and the
// reference (the goods list of the open shop). While a member is absent the chain passes it by
// and the other features' calls are skipped; the defaults below are what an absent side reads as.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "share/logicobject/article/item/ipackage.h"

namespace Framework::GameHandler {

class IShop {
public:
    class INetHandler;
    class IUIHandler;
    class IReference;

    // A shop place {tab 0 to 4, x 0 to 9, y 0 to 9}: the place's page is the tab.
    using ShopPlace = Framework::Article::IItem::IPackage::Place;

    // One of the goods: the shop article's item (not owned), its place and its buy price.
    struct ShopEntry {
        Framework::Article::IItem* pItem = nullptr;
        ShopPlace stPlace;
        std::uint32_t dwPrice = 0;
    };
};

// The shop packets and the console words "show_storewnd" and "hide_storewnd".
class IShop::INetHandler : public Common::MessageEntry<IShop::INetHandler> {
public:
    // Keeps the shop index and tab of the purchase in flight. Default: nothing.
    virtual void SetPendingBuy(std::uint16_t shop, std::uint8_t tab) { (void)shop, (void)tab; }
    // Keeps the shop index of the sale in flight, which prices the sale. Default: nothing.
    virtual void SetPendingSell(std::uint16_t shop) { (void)shop; }
};

// The shop's requests and prices as the shop window and the item descriptions use them. Each
// request is dropped while an item request is unanswered and blocks the item wait once sent.
class IShop::IUIHandler : public Framework::Common::Singleton<IShop::IUIHandler> {
public:
    virtual ~IUIHandler() = default;
    // The number of goods and the goods at the index (none at or past the count).
    virtual std::uint32_t GetCount() const = 0;
    virtual ShopEntry GetEntry(std::uint32_t index) const = 0;
    // Buys count pieces of the goods (CQ_Buy: the NPC id, the shop index, the goods' place).
    virtual void CQ_Buy(const ShopEntry& entry, std::uint8_t count) = 0;
    // Sells the cursor's item (CQ_Sell: the NPC id and shop index).
    virtual void CQ_Sell() = 0;
    // Asks the server to close the shop; false when the item wait was blocked.
    virtual bool CQ_Close() = 0;
    // What the open shop pays for the item.
    virtual std::uint32_t GetSellPrice(const Framework::Article::IItem* item) = 0;
    // The buy price of the goods that are the item: true and the price, or false and 0.
    virtual bool FindPrice(const Framework::Article::IItem* item, std::uint32_t& price) = 0;
    // Posts the shop window's redraw.
    virtual void Refresh() = 0;
};

// The goods of the open shop.
class IShop::IReference : public Framework::Common::Singleton<IShop::IReference> {
public:
    virtual ~IReference() = default;
    // Keeps the NPC id and shop index, builds the player's shop article from the shop table and
    // lists every item that has a place with its buy price, in article order.
    virtual void Open(std::uint32_t npc, std::uint16_t shop) = 0;
    // Empties the player's shop article (its items go back to the item pool) and the list.
    virtual void Close() = 0;
    virtual std::uint32_t GetCount() const = 0;
    virtual ShopEntry GetEntry(std::uint32_t index) const = 0;
    virtual std::uint32_t GetNpcId() const = 0;
    virtual std::uint16_t GetShopIndex() const = 0;
};

} // namespace Framework::GameHandler
