#pragma once
// The item upgrade at an NPC: the player chooses an item to upgrade (a weapon or armour of the
// bag) and the stone its next grade takes, checked against the item-upgrade table, pays the step's
// cost and sends one upgrade request; the server's answer raises the item, or destroys the item,
// the stone or both. The server opens and closes the feature; while it is open the inventory runs
// its Upgrade mode, where a bag click chooses. Three process-wide singletons made with the other
// game handlers: the packet handler, the window logic (requests, console words, the answer flags
// the window plays its effect by) and the reference (the two chosen items). While a member is
// absent the chain passes it by and the inventory's calls are skipped.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "share/logicobject/article/item/ipackage.h"

namespace Framework::GameHandler {

class IUpgrade {
public:
    class INetHandler;
    class IUIHandler;
    class IReference;

    // One chosen item: the bag item (not owned), its bag place and its serial number when it was
    // chosen. The reference answers a slot only while the bag still holds that item at that place
    // with that serial number; otherwise the slot is emptied.
    struct UpgradeSlot {
        Framework::Article::IItem* pItem = nullptr;
        Framework::Article::IItem::IPackage::Place stPlace;
        std::uint32_t dwSerial = 0;
    };
};

// The upgrade packets: the opening, the answer and the closing.
class IUpgrade::INetHandler : public Common::MessageEntry<IUpgrade::INetHandler> {};

// The upgrade's window logic: the console words "show_upgradewnd" and "hide_upgradewnd", the
// requests and the answer flags. Defaults are what an absent feature reads as.
class IUpgrade::IUIHandler : public Common::MessageEntry<IUpgrade::IUIHandler> {
public:
    // Posts the upgrade window's redraw. Default: nothing.
    virtual void RefreshAll() {}
    // Opens the feature: the window shows, the inventory window closes and takes its Upgrade mode,
    // the game state becomes Upgrade. The chosen items stay. Default: nothing.
    virtual void ShowUI() {}
    // Closes it: the chosen items are cleared (not while an upgrade is unanswered), the window
    // hides, inventory mode Normal, game state Play. Default: nothing.
    virtual void HideUI() {}
    // Whether the upgrade window is open. Default: false.
    virtual bool IsShown() const { return false; }
    // Asks the server to close the feature (CQ_Close); never held back. Default: nothing.
    virtual void RequestClose() {}
    // Sends the upgrade of the chosen item with the chosen stone (CQ_Upgrade) when both are
    // chosen, no item request is unanswered, the bag's money covers the cost and the item can be
    // upgraded; a refusal shows its chat line. Default: nothing.
    virtual void RequestUpgrade() {}
    // Empties both choices unless an item request is unanswered. Default: nothing.
    virtual void ClearSlots() {}
    // Whether an upgrade can be asked now: no item request unanswered and both chosen. Default:
    // false.
    virtual bool CanUpgrade() const { return false; }
    // The cost of the chosen item's next step; 0 without an item or a step. Default: 0.
    virtual std::uint32_t GetCost() const { return 0; }
    // The chosen items (see IReference). Defaults: none.
    virtual const UpgradeSlot* GetUpgradeItem() const { return nullptr; }
    virtual const UpgradeSlot* GetStone() const { return nullptr; }
    // The answer flags: an answer came that the window has not yet shown, and whether it was a
    // success. Defaults: nothing, 0.
    virtual void SetSucceeded(std::uint8_t succeeded) { (void)succeeded; }
    virtual void SetAnswered(std::uint8_t answered) { (void)answered; }
    virtual std::uint8_t IsAnswered() const { return 0; }
    virtual std::uint8_t HasSucceeded() const { return 0; }
};

// The two chosen items: the item to upgrade and the stone.
class IUpgrade::IReference : public Framework::Common::Singleton<IUpgrade::IReference> {
public:
    virtual ~IReference() = default;
    // The chosen item to upgrade, or null (also when it left its bag place since).
    virtual const UpgradeSlot* GetUpgradeItem() const = 0;
    // Keeps a copy of the slot with the item's serial number; a slot without an item empties it.
    virtual void SetUpgradeItem(const UpgradeSlot& slot) = 0;
    virtual void SetStone(const UpgradeSlot& slot) = 0;
    // The chosen stone, or null (also when it left its bag place since). Default: none.
    virtual const UpgradeSlot* GetStone() const { return nullptr; }
    // Empties both. Default: nothing.
    virtual void Clear() {}
};

} // namespace Framework::GameHandler
