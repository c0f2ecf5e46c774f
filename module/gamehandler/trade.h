#pragma once
// The trade between the player and another player: both sides' offers (items on one page of
// 10 x 5 cells, money and an OK flag) kept in the player's trade article and the trade partner's.
// The server decides everything: the client sends each change as a request, applies the answers
// and the partner's notices to the two articles, and exchanges or restores the items when the
// server ends the trade. Three process-wide singletons made with the other game handlers: the
// packet handler, the window logic (requests, console words, the window) and the reference (the
// copies of both sides the trade window shows). While a member is absent the chain passes it by
// and the other features' calls are skipped; the defaults below are what an absent side reads as.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/observer.h"
#include "share/logicobject/article/item/ipackage.h"

namespace Framework::Article {
class IItem;
}

namespace Framework::GameHandler {

class ITrade {
public:
    class INetHandler;
    class IUIHandler;
    class IReference;

    // A place of the trade grid {page 0, x 0 to 9, y 0 to 4}, also its 3 bytes on the wire.
    using TradePlace = Framework::Article::IItem::IPackage::Place;

    // An offered item and its anchor place (the item is not owned).
    struct TradeEntry {
        Framework::Article::IItem* pItem = nullptr;
        TradePlace stPlace;
    };
};

// The trade packets.
class ITrade::INetHandler : public Common::MessageEntry<ITrade::INetHandler> {
public:
    // Keeps the trade place of the take-back request in flight for its answer. Default: nothing.
    virtual void SetPendingPlace(const TradePlace& place) { (void)place; }
    // Clears both sides' OK flags. Default: nothing.
    virtual void ResetOk() {}
};

// The trade's requests, console words and window. The requests other than the trade request are
// dropped while an item request is unanswered and block the item wait once sent.
class ITrade::IUIHandler : public Common::MessageEntry<ITrade::IUIHandler> {
public:
    // Asks the player of the actor id and name for a trade (CQ_Request: the own actor id, the
    // partner's and the own name); the name is remembered for the server's answer. Sent whatever
    // the waits. Default: nothing.
    virtual void RequestTrade(std::uint32_t partner, const std::string& name) { (void)partner, (void)name; }
    // The name of the player the last trade request asked; "" before the first. Default: "".
    virtual std::string GetAskedName() const { return {}; }
    // Cancel when the item wait is free. Default: nothing.
    virtual void Close() {}
    // The own OK (CQ_Ok). Default: nothing.
    virtual void Ok() {}
    // Asks the server to end the trade (CQ_Cancel). Default: nothing.
    virtual void Cancel() {}
    // Offers the amount of money (CQ_Money). Default: nothing.
    virtual void OfferMoney(std::uint32_t amount) { (void)amount; }
    // Takes the own item at the trade place back (CQ_RemoveItem); the place is kept for the
    // answer. Default: nothing.
    virtual void RemoveItem(const TradePlace& place) { (void)place; }
    // The reference's data, as the trade window shows them. Callers pass indexes below the
    // matching count. Defaults: none.
    virtual std::string GetPartnerName() const { return {}; }
    virtual std::uint32_t GetPartnerMoney() const { return 0; }
    virtual std::uint32_t GetPartnerCount() const { return 0; }
    virtual TradeEntry GetPartnerEntry(std::uint32_t index) const { return (void)index, TradeEntry{}; }
    virtual std::uint8_t GetPartnerOk() const { return 0; }
    // The player's money as the trade window shows it.
    virtual void SetRemainingMoney(std::uint32_t money) { (void)money; }
    virtual std::uint32_t GetRemainingMoney() const { return 0; }
    virtual std::uint32_t GetOwnMoney() const { return 0; }
    virtual std::uint32_t GetOwnCount() const { return 0; }
    virtual TradeEntry GetOwnEntry(std::uint32_t index) const { return (void)index, TradeEntry{}; }
    virtual std::uint8_t GetOwnOk() const { return 0; }
    // Posts the trade window's redraw. Default: nothing.
    virtual void Refresh() {}
    // Opens the trade window: the inventory window closes and takes its Trade mode. Default: nothing.
    virtual void ShowWindow() {}
    // Closes the trade window: the inventory takes its Normal mode. Default: nothing.
    virtual void HideWindow() {}
    // Whether the trade window is open. Default: false.
    virtual bool InTrade() const { return false; }
};

// Both sides of the trade as copies of the two trade articles, and the observers told when they
// are read anew.
class ITrade::IReference : public Framework::Common::Singleton<ITrade::IReference> {
public:
    virtual ~IReference() = default;
    // Rereads both sides from the trade articles and tells the observers.
    virtual void Refresh() = 0;
    // Starts a trade with the partner of the name: both trade articles empty, money 0, OK 0.
    virtual void Open(const std::string& partner) { (void)partner; }
    // The observers are not owned; one is held once.
    virtual void AddObserver(Common::IObserver* observer) { (void)observer; }
    virtual void RemoveObserver(Common::IObserver* observer) { (void)observer; }
    virtual std::string GetPartnerName() const { return {}; }
    virtual std::uint32_t GetPartnerMoney() const { return 0; }
    virtual std::uint32_t GetPartnerCount() const { return 0; }
    // The entry at the index; none for an index at or past the count.
    virtual ITrade::TradeEntry GetPartnerEntry(std::uint32_t index) const { return (void)index, ITrade::TradeEntry{}; }
    virtual std::uint8_t GetPartnerOk() const { return 0; }
    virtual std::uint32_t GetOwnMoney() const { return 0; }
    virtual std::uint32_t GetOwnCount() const { return 0; }
    virtual ITrade::TradeEntry GetOwnEntry(std::uint32_t index) const { return (void)index, ITrade::TradeEntry{}; }
    virtual std::uint8_t GetOwnOk() const { return 0; }
};

} // namespace Framework::GameHandler
