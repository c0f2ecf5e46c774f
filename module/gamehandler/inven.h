#pragma once
// The inventory feature: the client's view of the player's bag, equipment, cursor item and money,
// kept in step with the server. A request is never applied when it is sent: it remembers its
// target place, blocks the item wait and goes out; the server's answer carries a result code and
// the packet handler applies the change at the remembered place. Four process-wide singletons
// made with the other game handlers: the packet handler, the window logic (the operations the
// item windows and the local player call, and the window mode), the reference (read access and
// the observers told of changes) and the small item actions other features use.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/observer.h"
#include "share/logicobject/article/item/ipackage.h"

namespace Framework::Article {
class IItem;
}

namespace Framework::GameHandler {

class IInven {
public:
    class IHandler;
    class INetHandler;
    class IUIHandler;
    class IReference;

    // Equipment places: 0 to 12 are the active ones, 13 and 14 the spare weapon hands, 15 to 17
    // the belt.
    struct E_SUITPLACE {
        enum TYPE : std::uint32_t {
            __ACTIVE_MAX__ = 13,
            __MAX__ = 18,
        };
    };

    // The window modes: what a click in the inventory does while another item window is open.
    enum Mode : std::uint32_t {
        kNormal = 0,
        kShop = 1,
        kTrade = 2,
        kStorage = 3,
        kAuction = 4, // the personal store
        kRepair = 5,
        kUpgrade = 6,
        kModes = 7,
    };

    // A bag place {page 0 or 1, x 0 to 9, y 0 to 4}, also its 3 bytes on the wire.
    using BagPlace = Framework::Article::IItem::IPackage::Place;

    // What the request in flight targets, for its answer.
    struct PendingPlace {
        BagPlace stBag;            // of a bag pick, split, use or trade offer
        std::uint32_t dwSuit = 0;  // of an equipment pick or trade offer
        std::uint8_t byWeaponSet = 0; // the set a weapon swap asks for
    };

    // A bag item with its anchor place; no item at the end of the bag.
    struct BagEntry {
        BagPlace stPlace;
        Framework::Article::IItem* pItem = nullptr;
    };
};

// Small item and money actions of other features (the NPC shop).
class IInven::IHandler : public Framework::Common::Singleton<IInven::IHandler> {
public:
    virtual ~IHandler() = default;
    // Puts the item where it belongs (its equipment place, a bag stack, a free bag cell), then
    // tells the observers; false when nothing takes it (the item stays the caller's).
    virtual bool PlaceItem(Framework::Article::IItem* item) = 0;
    // Gives the cursor's item back to the item pool; the cursor then shows empty.
    virtual void DiscardCursorItem() = 0;
    // Puts the item on the cursor (owned by the cursor from then on); an item held before goes
    // back to the item pool first.
    virtual void SetCursorItem(Framework::Article::IItem* item) = 0;
    // The cursor's item, or null.
    virtual Framework::Article::IItem* GetCursorItem() = 0;
    // Adds the amount to the bag's money (at most the accounts' limit), then tells the observers.
    virtual void AddMoney(std::uint32_t amount) = 0;
};

// The item, money, equipment, trade-offer and party-share packets. Takes the answers and
// notices it handles; the ammunition notice is handled and passed on.
class IInven::INetHandler : public Common::MessageEntry<IInven::INetHandler> {};

// The inventory's window logic. The requests go through the current window mode, which decides
// whether and which request is sent; no second item request goes out before the first is answered.
class IInven::IUIHandler : public Framework::Common::Singleton<IInven::IUIHandler> {
public:
    virtual ~IUIHandler() = default;
    // A click on the bag place.
    virtual void CQPick_Inven(const BagPlace& place) = 0;
    // Uses the item in the bag place.
    virtual void CQUse_InvenItem(const BagPlace& place) = 0;
    // A click on the equipment place.
    virtual void CQPick_Suit(std::uint32_t place) = 0;
    // Asks to wear the weapon set (0 or 1); the set is recorded when the server agrees.
    virtual void CQSwap_Weapon(std::uint8_t set) = 0;
    // Drops the cursor's item at the ground point (x, y).
    virtual void CQDrop_Item(float x, float y) = 0;
    // Picks up the ground item that is the actor: onto the cursor (destination 0) or straight into
    // the equipment or the bag (1).
    virtual void CQPick_Item(std::uint8_t destination, std::uint32_t actor) = 0;
    // Splits count pieces off the stack at the bag place onto the cursor; an item that does not
    // stack is clicked instead. Nothing while an item request is in flight.
    virtual void CQPick_Stack(const BagPlace& place, std::uint8_t count) = 0;
    // Opens the inventory window; nothing while a trade or the upgrade window is open.
    virtual void ShowWindow() = 0;
    // Closes the inventory window; true when it closed (or the mode answers for it).
    virtual bool HideWindow() = 0;
    // Drops the amount of money where the player stands.
    virtual void CQDrop_Money(std::uint32_t amount) = 0;
    // Picks up the ground money that is the actor.
    virtual void CQPick_Money(std::uint32_t actor) = 0;
    // Shows the other bag page when the page differs from the one shown, and refreshes.
    virtual void SetBagPage(std::uint8_t page) = 0;
    // Whether a click with the cursor's item at the place would set a socket stone.
    virtual bool IsSocketInsertion(const BagPlace& place) = 0;
    // The bag's items with their places, in place order.
    virtual BagEntry FirstBagItem() = 0;
    virtual BagEntry NextBagItem() = 0;
    virtual std::uint32_t GetMoney() = 0;
    // The item worn at the active equipment place, or null.
    virtual Framework::Article::IItem* GetSuitItem(std::uint32_t place) = 0;
    virtual Framework::Article::IItem* GetCursorItem() = 0;
    // The targets of the request in flight, read and written by the requests and their answers.
    virtual PendingPlace& GetPendingPlace() = 0;
    virtual std::uint8_t GetBagPage() const = 0;
    // The weapon set worn (0 or 1).
    virtual std::uint8_t GetWeaponSet() const = 0;
    // The piece count of the stack split in flight.
    virtual std::uint8_t GetPendingCount() const = 0;
    // 1 while the inventory window is open, else 0.
    virtual std::uint8_t IsWindowShown() const = 0;
    // Switches to the window mode (0 to 6); the same mode changes nothing, another number is
    // reported ("FALSE") and the mode stays.
    virtual void SetState(std::uint32_t mode) = 0;
    virtual std::uint32_t GetState() const = 0;
    virtual void SetWindowShown(std::uint8_t shown) = 0;
    // Posts the window's redraw, then the cursor's.
    virtual void Refresh() = 0;
    // The chain's entry: the console words "show_invenwnd" and "hide_invenwnd".
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    virtual void SetWeaponSet(std::uint8_t set) = 0;
};

// Read access to the player's bag, equipment, cursor and money, and the observers told of their
// changes. Without a local player (or its character) every item reads as none and the money as 0.
class IInven::IReference : public Framework::Common::Singleton<IInven::IReference> {
public:
    virtual ~IReference() = default;
    // Tells every observer, in set order.
    virtual void NotifyAll() = 0;
    // Posts the cursor's redraw.
    virtual void RefreshCursor() = 0;
    // The observers are not owned; one is held once.
    virtual void AddObserver(Common::IObserver* observer) = 0;
    virtual void RemoveObserver(Common::IObserver* observer) = 0;
    // The bag's items with their places, in place order; nothing may be laid or taken between.
    virtual BagEntry FirstBagItem() = 0;
    virtual BagEntry NextBagItem() = 0;
    virtual std::uint32_t GetMoney() = 0;
    // The item worn at an active place (0 to 12); another place is reported and answers null.
    virtual Framework::Article::IItem* GetSuitItem(std::uint32_t place) = 0;
    // The item covering the bag place, or null.
    virtual Framework::Article::IItem* GetBagItem(const BagPlace& place) = 0;
    virtual Framework::Article::IItem* GetCursorItem() = 0;
};

} // namespace Framework::GameHandler
