#pragma once
// The repair of the player's items at an NPC: the player chooses worn and bag items for repair
// (each choice a request the server answers) and pays for the repair of the chosen ones. The
// server opens and closes the feature; while it is open the inventory runs its Repair mode. Three
// process-wide singletons made with the other game handlers: the packet handler, the window logic
// (choices, requests, the cost and the chosen items) and the reference (a list no operation fills
// yet). While a member is absent the chain passes it by.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "share/logicobject/article/item/ipackage.h"

namespace Framework::GameHandler {

class IRepair {
public:
    class INetHandler;
    class IUIHandler;
    class IReference;

    // A place of the repair selection {page 0, x 0 to 9, y 0 to 13}, or of the bag.
    using RepairPlace = Framework::Article::IItem::IPackage::Place;

    // An item of the repair selection and its place; no item at the end.
    struct RepairEntry {
        Framework::Article::IItem* pItem = nullptr;
        RepairPlace stPlace;
    };
};

// The repair packets: the answers to the choices and repairs, the durability notice, the opening
// and the closing.
class IRepair::INetHandler : public Common::MessageEntry<IRepair::INetHandler> {};

// The repair's window logic. Each request is dropped while an item request is unanswered and
// blocks the item wait once sent.
class IRepair::IUIHandler : public Framework::Common::Singleton<IRepair::IUIHandler> {
public:
    virtual ~IUIHandler() = default;
    // Posts the repair window's redraw.
    virtual void RefreshAll() = 0;
    // Opens the feature: the window shows, the inventory window closes and takes its Repair mode,
    // the pending choice is cleared.
    virtual void Open() = 0;
    // Closes it: the window hides, inventory mode Normal.
    virtual void Close() = 0;
    virtual std::uint8_t IsOpen() const = 0;
    // CQ_ClearMark.
    virtual void RequestClearMarks() = 0;
    // Chooses (mark 1) or un-chooses (0) the item worn at the equipment place, or the bag item
    // covering the bag place: nothing when no item is there or CanMark refuses; else the item is
    // the pending choice and the request goes out.
    virtual void RequestMarkSuit(std::uint8_t place, std::uint8_t mark) = 0;
    virtual void RequestMarkBag(const RepairPlace& place, std::uint8_t mark) = 0;
    // Un-chooses the item at the place of the repair selection, wherever the player holds it;
    // nothing for a free place.
    virtual void Unmark(const RepairPlace& place) = 0;
    // CQ_RepairMarked, CQ_RepairSuit, CQ_RepairAll, CQ_Close.
    virtual void RequestRepairMarked() = 0;
    virtual void RequestRepairSuit() = 0;
    virtual void RequestRepairAll() = 0;
    virtual void RequestClose() = 0;
    // What repairing the chosen items costs.
    virtual std::uint32_t GetRepairCost() = 0;
    // The items of the repair selection with their places, in place order.
    virtual RepairEntry FirstRepairItem() = 0;
    virtual RepairEntry NextRepairItem() = 0;
    // The accepted pending choice changes the item's mark; then the redraw.
    virtual void ApplyMark() = 0;
    // Whether the item may be chosen (mark 1: not chosen yet and the selection has room, else
    // the line (110, 78)) or un-chosen (it is chosen).
    virtual bool CanMark(const Framework::Article::IItem* item, std::uint8_t mark) = 0;
};

// A list of 8-byte entries kept for the repair; nothing fills it yet.
class IRepair::IReference : public Framework::Common::Singleton<IRepair::IReference> {
public:
    virtual ~IReference() = default;
    virtual std::uint32_t GetCount() const = 0;
    // The entry at the index; an index at or past the count is reported and reads as 0.
    virtual std::uint64_t GetEntry(std::uint32_t index) const = 0;
};

} // namespace Framework::GameHandler
