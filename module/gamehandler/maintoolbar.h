#pragma once
// The main toolbar feature: the three belt items (belt places 15 to 17 of the equipment), the
// skill quick slots (three pages of six positions in the player's skill article) and the walk or
// run switch. Each member is a process-wide singleton made with the other game handlers.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"

namespace Framework::Article {
class IItem;
class ISkill;
} // namespace Framework::Article

namespace Framework::GameHandler {

class IMainToolBar {
public:
    class IUIHandler;
    class INetHandler;
    class IReference;

    // The belt places of the equipment and the quick-slot positions of one page.
    static constexpr std::uint32_t kFirstBeltPlace = 15;
    static constexpr std::uint32_t kLastBeltPlace = 17;
    static constexpr std::uint32_t kSlotPositions = 6;

    // The skill-slot request waiting for its answer: the skill's index (0 for a clear; the answer
    // finds the learned skill again, so a reset in between leaves no stale skill), its position
    // and page.
    struct PendingSlot {
        std::uint16_t skill = 0;
        std::uint32_t position = 0;
        std::uint32_t page = 0;
    };
};

// The belt answer.
class IMainToolBar::INetHandler : public Common::MessageEntry<IMainToolBar::INetHandler> {};

class IMainToolBar::IUIHandler : public Framework::Common::Singleton<IMainToolBar::IUIHandler> {
public:
    virtual ~IUIHandler() = default;
    // The run toggle: 1 while the local player runs, 0 while he walks.
    virtual std::uint8_t GetRunMode() const = 0;
    // Sets the run toggle (the toolbar's run button). Default: nothing.
    virtual void SetRun(std::uint8_t run) { (void)run; }
    // The chain's entry: the toolbar's console words. Default: takes nothing.
    virtual bool OnMessage(Framework::System::IMessage* /*message*/) { return false; }
    // Selects the quick slot 0 to 5 of the current page: its skill becomes the current skill of the
    // slot list. Default: nothing.
    virtual void SelectSlot(std::uint32_t slot) { (void)slot; }

    // The item worn at the belt place 15 to 17, or null (also for any other place).
    virtual Framework::Article::IItem* GetBeltItem(std::uint32_t place) const { return (void)place, nullptr; }
    // The belt item's stack plus the stacks of the bag items of its table index; 0 without one.
    virtual int CountBeltItem(std::uint32_t place) const { return (void)place, 0; }
    // Asks the server to use the belt item at the place (item wait). Default: nothing.
    virtual void UseBeltItem(std::uint32_t place) { (void)place; }
    // Hands a click on the belt place to the inventory's equipment click. Default: nothing.
    virtual void SetBeltItem(std::uint32_t place) { (void)place; }
    // The learned skill at the position of the current page, or null (position above 5 too).
    virtual Framework::Article::ISkill* GetSlotSkill(std::uint32_t position) const { return (void)position, nullptr; }
    // The skill index of the slot skill's row; 0 for an empty or out-of-range position.
    virtual std::uint16_t GetSlotSkillNumber(std::uint32_t position) const { return (void)position, 0; }
    // The current skill of the slot list, or null.
    virtual Framework::Article::ISkill* GetCurrentSkill() const { return nullptr; }
    // The next and the previous page, wrapping over 0 to 2; the toolbar redraws.
    virtual void NextPage() {}
    virtual void PreviousPage() {}
    // Asks the server to put the skill (null: nothing) at the position of the current page
    // (skill-slot wait); the request is remembered until its answer. Default: nothing.
    virtual void SetSkillSlot(Framework::Article::ISkill* skill, std::uint32_t position) { (void)skill, (void)position; }
    // The remembered skill-slot request.
    virtual PendingSlot GetPendingSlot() const { return {}; }
    // Opens and closes the toolbar window. Default: nothing.
    virtual void Show() {}
    virtual void Hide() {}
};

// The toolbar's data as the inventory reaches it.
class IMainToolBar::IReference : public Framework::Common::Singleton<IMainToolBar::IReference> {
public:
    virtual ~IReference() = default;
    // Posts the toolbar's redraw.
    virtual void UpdateAll() = 0;
};

// The run toggle of the program's main toolbar, or 0 while there is none.
inline std::uint8_t LocalRunMode()
{
    return IMainToolBar::IUIHandler::ms_pInstance != nullptr ? IMainToolBar::IUIHandler::ms_pInstance->GetRunMode() : 0;
}

} // namespace Framework::GameHandler
