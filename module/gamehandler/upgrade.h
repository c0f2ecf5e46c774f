#pragma once
// The item upgrade feature as the dispatch chain and the inventory's upgrade mode reach it: each
// member is a process-wide singleton made with the other game handlers; until the feature is built
// its members are absent, the chain passes them by and the inventory's calls are skipped.

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "share/logicobject/article/item/ipackage.h"

namespace Framework::GameHandler {

class IUpgrade {
public:
    class INetHandler;
    class IUIHandler;
    class IReference;

    // One chosen item: the bag item (not owned) and its bag place.
    struct UpgradeSlot {
        Framework::Article::IItem* pItem = nullptr;
        Framework::Article::IItem::IPackage::Place stPlace;
    };
};

// The upgrade packets.
class IUpgrade::INetHandler : public Common::MessageEntry<IUpgrade::INetHandler> {};
// The upgrade's console words.
class IUpgrade::IUIHandler : public Common::MessageEntry<IUpgrade::IUIHandler> {
public:
    // Whether the upgrade window is open. Default: false.
    virtual bool IsShown() const { return false; }
    // Posts the upgrade window's redraw. Default: nothing.
    virtual void RefreshAll() {}
};
// The two chosen items: the item to upgrade and the stone.
class IUpgrade::IReference : public Framework::Common::Singleton<IUpgrade::IReference> {
public:
    virtual ~IReference() = default;
    // The chosen item to upgrade, or null.
    virtual const UpgradeSlot* GetUpgradeItem() const = 0;
    // Keeps a copy of the slot; a slot without an item empties it.
    virtual void SetUpgradeItem(const UpgradeSlot& slot) = 0;
    virtual void SetStone(const UpgradeSlot& slot) = 0;
};

} // namespace Framework::GameHandler
