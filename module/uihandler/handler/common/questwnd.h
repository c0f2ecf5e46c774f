#pragma once
// The quest window (id 4): the player's quests in a tree (main quests as titles, their steps
// below), the journal text of the chosen step, the give-up button of a chosen title and a tab of
// the finished quests, one entry per title. The data comes from the quest UI handler and the quest
// tree, the texts from the text table. The window manager makes it on the quest show message.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "module/gamehandler/quest.h"
#include "module/ui/control/tree.h"
#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Common {

class QuestWnd final : public Base {
public:
    static constexpr std::int32_t kId = 4;
    // The tabs: in progress, a second one without a list of its own, finished.
    static constexpr std::uint8_t kInProgressTab = 1;
    static constexpr std::uint8_t kFinishedTab = 3;
    static constexpr std::uint8_t kTabCount = 3;
    // The box that asks before a quest is given up, and its code (the window's group, question 1).
    static constexpr const char* kGiveUpLayout = "ui_giveupquest.txt";
    static constexpr std::uint16_t kGiveUpBox = 0x0401;

    // Builds "UI/Game2/ui_quest.txt", checks the first tab and shows the quests in progress.
    QuestWnd();

    void Show(bool) override {}
    // The quest RefreshAll rebuilds the list of the selected tab (the finished list on tab 3, else
    // the list in progress); taken. Nothing else is taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    // While the quest UI handler reports the window open: hides it through the handler (true);
    // otherwise false.
    bool OnClose() override;
    // A yes to the give-up box gives up the chosen title, when the list still holds it; every
    // answer to a box of this window is taken.
    bool OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text) override;
    // "btn_exit" hides the window, "btn_cancel" asks with its box before the chosen title is given
    // up, and does nothing without one (taken); a tab button
    // switches to its tab (not taken) unless it is the selected one (taken without action); a step
    // (9) or title (8) chosen in "quest_tree" shows its text (taken).
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    std::uint8_t GetTab() const { return m_byTab; }
    std::int32_t GetSelected() const { return m_nSelected; }
    // The entries last handed to the tree.
    const std::vector<Framework::UI::Control::QuestGroupEntry>& GetEntries() const { return m_Groups; }

    // The journal text of the step (empty for an unknown step or one not yet open; "<COUNT0>" to
    // "<COUNT3>" the step's counts) and the finished text of the quest (empty without one); both
    // with "<NAME>", "<CLASS>", "<LEVEL>" and "<GUILDNAME>" of the local player.
    std::string JournalText(std::int32_t step) const;
    static std::string FinishedText(std::int32_t quest);

private:
    struct Step {
        std::uint32_t state = 0;
        std::uint8_t counts[Framework::GameHandler::IQuest::kCounters] = {};
    };

    void ShowTabs();
    void RebuildInProgress();
    void RebuildFinished();
    void Choose(std::int32_t subtype, std::int32_t id);
    bool OnTab(std::uint8_t tab);
    void SetJournal(const std::string& text);
    // Shows or hides "btn_cancel", enabled only while a title of the list is chosen.
    void ShowCancel(bool show);
    // Whether the selection is a title the list in progress holds.
    bool TitleChosen() const;
    void SetTreeItems(bool flat);

    std::uint8_t m_byTab = kInProgressTab;
    std::int32_t m_nSelected = -1;
    std::map<std::uint16_t, Step> m_Steps;
    std::vector<Framework::UI::Control::QuestGroupEntry> m_Groups;
};

} // namespace Framework::UIHandler::Handler::Common
