#pragma once
// The quests feature as the game's keys and the dispatch chain reach it: each member is a process-
// wide singleton made with the other game handlers; until the feature is built its members are
// absent, the chain passes them by and its window stays closed.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/windowtoggle.h"

namespace Framework::GameHandler {

class IQuest {
public:
    class IUIHandler;
    class INetHandler;
    class IGroup;
};

// The quest handler's client-side group of quests.
class IQuest::IGroup {
public:
    virtual ~IGroup() = default;
    // Stores whether the quest window shows the group's quests.
    virtual void SetExpanded(bool expanded) = 0;
};

// The quest packets.
class IQuest::INetHandler : public Common::MessageEntry<IQuest::INetHandler> {};

class IQuest::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<IQuest::IUIHandler> {
public:
    // The group of the id, or null. Default: null.
    virtual IGroup* GetGroup(std::uint32_t groupId) { return (void)groupId, nullptr; }
    // The stored selection flag and the selected quest's id (-1 when the quest is no longer
    // known). Default: false and -1.
    virtual void GetSelection(bool& flag, std::int32_t& questId) const
    {
        flag = false;
        questId = -1;
    }
};

} // namespace Framework::GameHandler
