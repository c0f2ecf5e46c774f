#pragma once
// The quest feature: what the quest window shows of the user's quests. The quest book itself
// belongs to the local player's character; this feature keeps the quest tree built once from the
// quest table (titles and their steps), the list of titles with a quest in progress (one entry per
// title, each step with its state and counters), the quest packets that change the book, and the
// window logic with its console words. Each member is a process-wide singleton made with the other
// game handlers; until the feature is made its members are absent, the chain passes them by and its
// window stays closed.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/observer.h"
#include "module/gamehandler/windowtoggle.h"

namespace Framework::GameHandler {

// One title entry of the quest list: the title's steps in table order.
class IQuest {
public:
    class IUIHandler;
    class INetHandler;
    class IReference;
    class IQuestTreeInfo;

    static constexpr std::uint32_t kCounters = 4;
    // What a step is to the user.
    static constexpr std::uint32_t kInProgress = 0;
    static constexpr std::uint32_t kAhead = 1;
    static constexpr std::uint32_t kMarked = 2;  // in progress with its state byte set
    static constexpr std::uint32_t kPassed = 3;

    struct SubQuestInfo {
        std::uint16_t wQuest = 0;
        std::uint32_t dwState = kAhead;
        std::uint8_t byCounter[kCounters] = {};
    };

    // A quest's progress as the quest book holds it; all 0 but the index when not in progress.
    struct Progress {
        std::uint16_t wQuest = 0;
        std::uint8_t byCounter[kCounters] = {};
        std::uint8_t byState = 0;
    };

    virtual ~IQuest() = default;
    virtual void AddStep(const SubQuestInfo& step) = 0;
    // The step at the index, which must be below GetStepCount.
    virtual const SubQuestInfo& GetStep(std::uint32_t index) const = 0;
    virtual std::uint32_t GetStepCount() const = 0;
    // The title's quest index.
    virtual std::uint16_t GetIndex() const = 0;
    // Whether the quest window shows the title's steps; 1 at creation.
    virtual std::uint8_t GetOpen() const = 0;
    virtual void SetOpen(std::uint8_t open) = 0;
    // The quest window's way to SetOpen: 1 when expanded, else 0.
    void SetExpanded(bool expanded) { SetOpen(expanded ? 1 : 0); }
    virtual bool HasStep(std::uint16_t quest) const = 0;
};

// The titles and steps of the quest table, built once.
class IQuest::IQuestTreeInfo : public Framework::Common::Singleton<IQuest::IQuestTreeInfo> {
public:
    virtual ~IQuestTreeInfo() = default;
    // The title holding the quest (a title gives itself); 0 when none.
    virtual std::uint16_t GetParent(std::uint16_t quest) const = 0;
    // The title's first step, in table order, that the quest book has in progress; 0 when none.
    virtual std::uint16_t GetCurrentQuest(std::uint16_t title) const = 0;
    // The steps of the quest's title before (or after) the quest; empty for a quest no title holds.
    virtual std::vector<std::uint16_t> GetPrevQuests(std::uint16_t quest) const = 0;
    virtual std::vector<std::uint16_t> GetNextQuests(std::uint16_t quest) const = 0;
    // (quest << 16) | the row's text code of table column 2, 3 or 4; code 0 for an unknown quest.
    virtual std::uint32_t GetTextKey2(std::uint16_t quest) const = 0;
    virtual std::uint32_t GetTextKey3(std::uint16_t quest) const = 0;
    virtual std::uint32_t GetTextKey4(std::uint16_t quest) const = 0;
    virtual Progress GetProgress(std::uint16_t quest) const = 0;
};

// The quest list: one entry per title with a quest in progress, in the quest book's order.
class IQuest::IReference : public Framework::Common::Singleton<IQuest::IReference> {
public:
    virtual ~IReference() = default;
    // The entry at the index, which must be below GetCount.
    virtual IQuest* GetAt(std::uint32_t index) const = 0;
    // The first entry of the title, or null.
    virtual IQuest* FindTitle(std::uint16_t title) const = 0;
    virtual std::uint32_t GetCount() const = 0;
    // Appends the entry.
    virtual void Add(std::unique_ptr<IQuest> entry) = 0;
    // Builds the list anew from the local player's quest book, then tells the observers.
    virtual void Rebuild() = 0;
    // Whether an entry's title or one of its steps is the quest.
    virtual bool HasQuest(std::uint16_t quest) const = 0;
    virtual void Attach(Common::IObserver* observer) = 0;
    virtual void Detach(Common::IObserver* observer) = 0;
};

// The quest packets (not the NPC dialog's quest notices).
class IQuest::INetHandler : public Common::MessageEntry<IQuest::INetHandler> {};

// The quest window logic; Show and Hide open and close the quest window. The defaults do nothing
// (no entries, no selection) until the feature is made.
class IQuest::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<IQuest::IUIHandler> {
public:
    virtual std::uint32_t GetCount() const { return 0; }
    // The entry at the index, or null past the count.
    virtual IQuest* GetAt(std::uint32_t /*index*/) const { return nullptr; }
    // The entry of the title, or null.
    virtual IQuest* FindTitle(std::uint16_t /*title*/) const { return nullptr; }
    // Stores the window's selection flag and quest.
    virtual void SetSelection(bool /*flag*/, std::int32_t /*questId*/) {}
    // The stored flag and the selected quest; -1 once the quest is no longer in the list.
    virtual void GetSelection(bool& flag, std::int32_t& questId) const
    {
        flag = false;
        questId = -1;
    }
    // Asks the server to give up the title's step in progress.
    virtual void CancelQuest(std::uint16_t /*title*/) {}
    // Appends an entry of the title to the list.
    virtual void AddTitle(std::uint16_t /*title*/) {}
    // The walk over the finished quests: an index, 0 at the end (and without a quest book).
    virtual std::uint16_t FirstDoneQuest() { return 0; }
    virtual std::uint16_t NextDoneQuest() { return 0; }
    // Marks the window shown and posts the quest's show message; Show does this.
    virtual void ShowQuest() {}
    // Marks the window hidden and posts the quest's hide message; true. Hide does this.
    virtual bool HideQuest() { return true; }
};

} // namespace Framework::GameHandler
