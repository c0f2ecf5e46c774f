#pragma once
// The trade family's singletons, as the registry makes them.

#include <cstdint>
#include <string>
#include <vector>

#include "module/gamehandler/observer.h"
#include "module/gamehandler/trade.h"

namespace Framework::GameHandler::Trade {

class Reference final : public ITrade::IReference {
public:
    // Registers the instance; both sides empty, no observers.
    Reference() { Register(this); }
    ~Reference() override { Unregister(); }

    void Refresh() override;
    // The own name becomes the player's; both trade articles are emptied (the partner's items go
    // back to the item pool, the own ones stay where they are), money 0, OK 0.
    void Open(const std::string& partner) override;
    void AddObserver(Common::IObserver* observer) override { m_Observers.Add(observer); }
    void RemoveObserver(Common::IObserver* observer) override { m_Observers.Remove(observer); }
    std::string GetPartnerName() const override { return m_Partner.name; }
    std::uint32_t GetPartnerMoney() const override { return m_Partner.money; }
    std::uint32_t GetPartnerCount() const override { return static_cast<std::uint32_t>(m_Partner.entries.size()); }
    ITrade::TradeEntry GetPartnerEntry(std::uint32_t index) const override { return m_Partner.At(index); }
    std::uint8_t GetPartnerOk() const override { return m_Partner.ok; }
    std::uint32_t GetOwnMoney() const override { return m_Own.money; }
    std::uint32_t GetOwnCount() const override { return static_cast<std::uint32_t>(m_Own.entries.size()); }
    ITrade::TradeEntry GetOwnEntry(std::uint32_t index) const override { return m_Own.At(index); }
    std::uint8_t GetOwnOk() const override { return m_Own.ok; }
    const std::string& GetOwnName() const { return m_Own.name; }

    // One side as last read.
    struct Side {
        std::string name;
        std::vector<ITrade::TradeEntry> entries;
        std::uint32_t money = 0;
        std::uint8_t ok = 0;

        ITrade::TradeEntry At(std::uint32_t index) const { return index < entries.size() ? entries[index] : ITrade::TradeEntry{}; }
    };

private:
    Common::Observers m_Observers;
    Side m_Own;
    Side m_Partner;
};

class UIHandler final : public ITrade::IUIHandler, public Common::IObserver {
public:
    // Registers the console words "refresh_tradewnd" and "trade_ask" and itself with the reference.
    UIHandler();
    // Unregisters both.
    ~UIHandler() override;

    void RequestTrade(std::uint32_t partner, const std::string& name) override;
    std::string GetAskedName() const override { return m_strAsked; }
    void Close() override;
    void Ok() override;
    void Cancel() override;
    void OfferMoney(std::uint32_t amount) override;
    void RemoveItem(const ITrade::TradePlace& place) override;
    std::string GetPartnerName() const override;
    std::uint32_t GetPartnerMoney() const override;
    std::uint32_t GetPartnerCount() const override;
    ITrade::TradeEntry GetPartnerEntry(std::uint32_t index) const override;
    std::uint8_t GetPartnerOk() const override;
    void SetRemainingMoney(std::uint32_t money) override { m_dwRemaining = money; }
    std::uint32_t GetRemainingMoney() const override { return m_dwRemaining; }
    std::uint32_t GetOwnMoney() const override;
    std::uint32_t GetOwnCount() const override;
    ITrade::TradeEntry GetOwnEntry(std::uint32_t index) const override;
    std::uint8_t GetOwnOk() const override;
    // The console words: "refresh_tradewnd" posts the redraw; "trade_ask" with exactly one name of
    // a player character in view asks him for a trade, with any other argument count it is taken
    // and does nothing.
    bool OnMessage(Framework::System::IMessage* message) override;
    void Refresh() override;
    void ShowWindow() override;
    void HideWindow() override;
    bool InTrade() const override { return m_byInTrade != 0; }
    void Notify() override { Refresh(); }

private:
    std::uint8_t m_byInTrade = 0;
    std::uint32_t m_dwRemaining = 0;
    std::string m_strAsked;
};

class NetHandler final : public ITrade::INetHandler {
public:
    NetHandler() { Register(this); }
    ~NetHandler() override { Unregister(); }

    // Takes the trade answers and notices (0x050e0001, 0x050e0003, 0x050e0004, 0x050e0007,
    // 0x050e0009 to 0x050e000b, 0x050e000d, 0x050e000e); a packet shorter than its last field is
    // reported and changes nothing, an answer still releasing the item wait. A trade's opening
    // (0x050e0004) without the player, or whose partner is not a player character in view (the
    // player himself included), is reported and changes nothing.
    bool OnMessage(Framework::System::IMessage* message) override;
    void SetPendingPlace(const ITrade::TradePlace& place) override { m_Pending = place; }
    const ITrade::TradePlace& GetPendingPlace() const { return m_Pending; }
    void ResetOk() override;

private:
    ITrade::TradePlace m_Pending;
};

} // namespace Framework::GameHandler::Trade
