#pragma once
// The NPC storage: the items (2 pages of 10 x 10 cells) and the money the player keeps with a
// storage keeper, shown beside the inventory while the server holds the storage open. Every move
// between the storage and the cursor and every deposit or withdrawal is a request the server
// answers; the answer applies the change (taking an item out costs a fee by its size). Three
// process-wide singletons made with the other game handlers: the packet handler, the window logic
// (requests, console word, window state) and the reference (the observers and the storage's
// items). While a member is absent the chain passes it by and the other features' calls are
// skipped; the defaults below are what an absent window logic reads as.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/observer.h"
#include "share/logicobject/article/item/ipackage.h"

namespace Framework::GameHandler {

class IStorage {
public:
    class INetHandler;
    class IUIHandler;
    class IReference;

    // A storage place {page 0 or 1, x 0 to 9, y 0 to 9}, also its 3 bytes on the wire.
    using StoragePlace = Framework::Article::IItem::IPackage::Place;

    // A stored item with its anchor place; no item at the end of the storage.
    struct StorageEntry {
        StoragePlace stPlace;
        Framework::Article::IItem* pItem = nullptr;
    };

    // What the request in flight targets: the amount of a money request, the place of a move.
    struct Pending {
        std::uint32_t dwAmount = 0;
        StoragePlace stPlace;
    };
};

// The storage packets: the opening, the answers to the moves and money requests, the closing.
class IStorage::INetHandler : public Common::MessageEntry<IStorage::INetHandler> {};

// The storage's window logic and requests. Each request is dropped while an item request is
// unanswered and blocks the item wait once sent.
class IStorage::IUIHandler : public Common::MessageEntry<IStorage::IUIHandler> {
public:
    // Posts the storage window's redraw. Default: nothing.
    virtual void Refresh() {}
    // Opens the storage window beside the inventory (inventory mode Storage). Default: nothing.
    virtual void ShowWindow() {}
    // Closes it (inventory mode Normal). Default: nothing.
    virtual void HideWindow() {}
    // Whether the storage window is open. Default: false.
    virtual bool IsShown() const { return false; }
    // The stored items with their places, in place order. Default: none.
    virtual StorageEntry FirstItem() { return {}; }
    virtual StorageEntry NextItem() { return {}; }
    // The storage's money. Default: 0.
    virtual std::uint32_t GetMoney() { return 0; }
    // The page the window shows (0 or 1); SetPage changes it and redraws. Defaults: 0, nothing.
    virtual std::uint8_t GetPage() const { return 0; }
    virtual void SetPage(std::uint8_t page) { (void)page; }
    // The targets of the request in flight. Default: none.
    virtual Pending GetPending() const { return {}; }
    // A click with the cursor at the storage place (CQ_Change); the place is kept for the answer.
    // Default: nothing.
    virtual void CQ_Change(const StoragePlace& place) { (void)place; }
    // Deposits the amount of the bag's money (CQ_SaveMoney). Default: nothing.
    virtual void CQ_SaveMoney(std::uint32_t amount) { (void)amount; }
    // Withdraws the amount of the storage's money (CQ_LOADMONEY). Default: nothing.
    virtual void CQ_LOADMONEY(std::uint32_t amount) { (void)amount; }
    // Asks the server to close the storage (CQ_Close). Default: nothing.
    virtual void CQ_Close() {}
};

// The storage window's messages and the storage's items as the windows read them.
class IStorage::IReference : public Framework::Common::Singleton<IStorage::IReference> {
public:
    virtual ~IReference() = default;
    // Tells every observer.
    virtual void NotifyAll() = 0;
    // Posts the storage window's show or hide message.
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;
    // The observers are not owned; one is held once.
    virtual void AddObserver(Common::IObserver* observer) = 0;
    virtual void RemoveObserver(Common::IObserver* observer) = 0;
    // The player's stored items with their places, in place order, as read at FirstItem; none
    // without a player or storage.
    virtual StorageEntry FirstItem() = 0;
    virtual StorageEntry NextItem() = 0;
};

} // namespace Framework::GameHandler
