#pragma once
// The shop family's singletons, as the registry makes them.

#include <cstdint>
#include <vector>

#include "module/gamehandler/operation.h"
#include "module/gamehandler/shop.h"

namespace Framework::GameHandler::Shop {

class Reference final : public IShop::IReference {
public:
    Reference() { Register(this); }
    ~Reference() override { Unregister(); }

    // The article is emptied first, so that a shop opened again lists only its own goods.
    void Open(std::uint32_t npc, std::uint16_t shop) override;
    // The list is emptied with the article, whose items it names.
    void Close() override;
    std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(m_Entries.size()); }
    IShop::ShopEntry GetEntry(std::uint32_t index) const override
    {
        return index < m_Entries.size() ? m_Entries[index] : IShop::ShopEntry{};
    }
    std::uint32_t GetNpcId() const override { return m_dwNpc; }
    std::uint16_t GetShopIndex() const override { return m_wShop; }

private:
    std::vector<IShop::ShopEntry> m_Entries;
    std::uint32_t m_dwNpc = 0;
    std::uint16_t m_wShop = 0;
};

// Also the shop prices the item descriptions show while the shop is open.
class UIHandler final : public IShop::IUIHandler, public IShopPrices {
public:
    UIHandler();
    ~UIHandler() override;

    std::uint32_t GetCount() const override;
    IShop::ShopEntry GetEntry(std::uint32_t index) const override;
    void CQ_Buy(const IShop::ShopEntry& entry, std::uint8_t count) override;
    void CQ_Sell() override;
    bool CQ_Close() override;
    std::uint32_t GetSellPrice(const Framework::Article::IItem* item) override;
    bool FindPrice(const Framework::Article::IItem* item, std::uint32_t& price) override;
    void Refresh() override;
    // The description's price stays as it was when the shop does not sell the item.
    bool FindBuyPrice(const Framework::Article::IItem* item, std::uint32_t& price) override;
};

class NetHandler final : public IShop::INetHandler {
public:
    // Registers the console words "show_storewnd" and "hide_storewnd".
    NetHandler();
    ~NetHandler() override;

    // Takes SN_Open, SA_BUY, SA_Sell and SA_Close and the two console words. SA_BUY shorter than
    // its item record, and any answer shorter than its result, is reported and changes nothing
    // but still releases the item wait.
    bool OnMessage(Framework::System::IMessage* message) override;
    void SetPendingBuy(std::uint16_t shop, std::uint8_t tab) override { m_wBuyShop = shop, m_byBuyTab = tab; }
    void SetPendingSell(std::uint16_t shop) override { m_wSellShop = shop; }
    std::uint16_t GetPendingSell() const { return m_wSellShop; }

private:
    std::uint16_t m_wBuyShop = 0;
    std::uint8_t m_byBuyTab = 0;
    std::uint16_t m_wSellShop = 0;
};

} // namespace Framework::GameHandler::Shop
