#pragma once
// The main toolbar family's singletons, as the registry makes them.

#include <cstdint>
#include <memory>

#include "module/gamehandler/consolewords.h"
#include "module/gamehandler/maintoolbar.h"

namespace Framework::GameHandler::MainToolBar {

// The toolbar's provider object; it holds nothing.
class Provider final : public IMainToolBar {};

class Reference final : public IMainToolBar::IReference {
public:
    Reference() : m_pProvider(std::make_unique<Provider>()) { Register(this); }
    ~Reference() override { Unregister(); }

    // The provider the reference owns.
    IMainToolBar* GetProvider() const { return m_pProvider.get(); }
    // Posts the toolbar's UpdateAll.
    void UpdateAll() override;

private:
    std::unique_ptr<Provider> m_pProvider;
};

class UIHandler final : public IMainToolBar::IUIHandler {
public:
    // Registers "show_maintoolbar" and "hide_maintoolbar".
    UIHandler();
    ~UIHandler() override;

    std::uint8_t GetRunMode() const override { return m_byRun; }
    void SetRun(std::uint8_t run) override { m_byRun = run; }
    // Takes the two console words only.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Positions above 5 are logged and change nothing.
    void SelectSlot(std::uint32_t slot) override;
    // Places other than 15 to 17 are logged and answer null.
    Framework::Article::IItem* GetBeltItem(std::uint32_t place) const override;
    // Counts only bag items whose stackable flag is exactly 1.
    int CountBeltItem(std::uint32_t place) const override;
    // Nothing while the item wait is blocked, for a place other than 15 to 17 (logged) or an empty
    // belt place; otherwise BELTPACKETS::CQ_Use goes out and blocks the item wait.
    void UseBeltItem(std::uint32_t place) override;
    void SetBeltItem(std::uint32_t place) override;
    Framework::Article::ISkill* GetSlotSkill(std::uint32_t position) const override;
    std::uint16_t GetSlotSkillNumber(std::uint32_t position) const override;
    Framework::Article::ISkill* GetCurrentSkill() const override;
    void NextPage() override;
    void PreviousPage() override;
    // Nothing while the skill-slot wait is blocked; otherwise CQ_SetSlot (a skill) or
    // CQ_ClearSlot (none) for the current page goes out, blocks the wait and is remembered.
    void SetSkillSlot(Framework::Article::ISkill* skill, std::uint32_t position) override;
    IMainToolBar::PendingSlot GetPendingSlot() const override { return m_Pending; }
    void Show() override;
    void Hide() override;

private:
    std::uint8_t m_byRun = 1;
    IMainToolBar::PendingSlot m_Pending;
    Common::ConsoleWords m_Words;
};

class NetHandler final : public IMainToolBar::INetHandler {
public:
    NetHandler() { Register(this); }
    ~NetHandler() override { Unregister(); }

    // Takes BELTPACKETS::SA_Use: releases the item wait; source 0 with a belt place 15 to 17 and
    // source 1 with a bag place use one unit of the item found there (effect 13 and a chat line);
    // then the inventory and the toolbar always refresh. A packet too short for its place is
    // reported and only releases the wait and refreshes.
    bool OnMessage(Framework::System::IMessage* message) override;
};

} // namespace Framework::GameHandler::MainToolBar
