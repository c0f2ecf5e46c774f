#pragma once
// The personal-store feature: the player sets up a store (items from the cursor, each with a
// price), names and opens it, closes it and takes the income; or he visits another player's open
// store and buys from it. A process-wide singleton made with the other game handlers (chain
// position 43); the store window and the other features reach the store through it. Every
// operation does what the store's current state (None, Ready, Sell, Buy) allows and nothing in
// the others.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "share/logicobject/article/item/ipackage.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::GameHandler {

class IAuction : public Framework::Common::Singleton<IAuction> {
public:
    // A cell of a store grid (one page of 10 x 5 cells).
    using Place = Framework::Article::IItem::IPackage::Place;

    virtual ~IAuction() = default;
    // The store states GetState answers.
    enum State : std::uint32_t { kNone = 0, kBuy = 1, kReady = 2, kSell = 3 };

    // Whether personal stores may be opened on the map just opened (1) or not (0).
    virtual void SetStoreAllowed(std::uint8_t allowed) = 0;
    // The flag SetStoreAllowed set. Default: 0.
    virtual std::uint8_t IsStoreAllowed() const { return 0; }
    // The store's state (State). Default: kNone.
    virtual std::uint32_t GetState() const { return kNone; }
    // The chain's entry: what the store's current state takes, the income answer and the store's
    // console words. Default: takes nothing.
    virtual bool OnMessage(Framework::System::IMessage* /*message*/) { return false; }
    // Asks to visit the open store of the player character that is the actor (None only).
    // Default: nothing.
    virtual void Visit(std::uint32_t actor) { (void)actor; }
    // Starts setting up the player's own store: the store window and the inventory open (None
    // only, and not while an NPC talk ends, an NPC dialog is open or the inventory has a mode).
    // Default: nothing.
    virtual void SetUpStore() {}
    // Asks to open the store being set up under the name (at most 24 bytes are sent; an empty name
    // becomes the character's). Default: nothing.
    virtual void OpenStore(const std::string& name) { (void)name; }
    // The store window's close: leaves the set-up, closes the open store or leaves the visited
    // one, each as its state does. Default: nothing.
    virtual void CloseStore() {}
    // Closes the store: its window hides, its state returns to None and the inventory to its
    // normal mode; nothing is sent. Default: nothing.
    virtual void Close() {}
    // A click on the store cell: puts the cursor's item in or takes a stored one back (Ready), or
    // asks to buy the item there (Buy). Default: nothing.
    virtual void StorePlace(const Place& place) { (void)place; }
    // Asks to buy the item at the place into the bag (Buy). Default: nothing.
    virtual void BuyToBag(const Place& place) { (void)place; }
    // The walk over the current store's items (the own one, or the visited one); null at the end
    // and outside a store. Default: null.
    virtual Framework::Article::IItem* FirstStoreItem() { return nullptr; }
    virtual Framework::Article::IItem* NextStoreItem() { return nullptr; }
    // Whether the current store holds the item; its place written. Default: false.
    virtual bool FindStoreItem(const Framework::Article::IItem* item, Place& place)
    {
        return (void)item, (void)place, false;
    }
    // The price of the current store's item at the place; 0 without one. Default: 0.
    virtual std::uint32_t GetStorePrice(const Place& place) { return (void)place, 0; }
    // The money the own store has taken (Ready and Sell); 0 otherwise. Default: 0.
    virtual std::uint32_t GetIncome() { return 0; }
    // Asks for the own store's money to be moved into the bag; never held back. Default: nothing.
    virtual void TakeIncome() {}
    // The visited store's name (Buy); empty otherwise. Default: empty.
    virtual std::string GetStoreName() const { return {}; }
};

// Closes the personal store when one is in use (the NPC shop and the storage do so as they open,
// before they set the inventory's mode).
inline void CloseStoreInUse()
{
    if (IAuction* store = IAuction::ms_pInstance; store != nullptr && store->GetState() != IAuction::kNone)
        store->Close();
}

} // namespace Framework::GameHandler
