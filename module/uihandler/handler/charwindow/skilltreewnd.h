#pragma once
// The skill page of the character window (id 14): the skill tabs of the player's class, the free
// skill points and the skill tree of the chosen tab, with a tool-tip per skill; a click on a
// node's level-up button asks the server to raise the skill. The skill, state and emotion pages
// share the page buttons "btn_state", "btn_skill" and "btn_action" and one remembered position.
// The window manager makes it on the skill window's show message; every opening starts on tab 1.

#include <cstdint>
#include <string>
#include <vector>

#include "module/ui/control/skilltree.h"
#include "module/uihandler/handler/wndhandler.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/skill/iflyweight.h"

namespace Framework::UIHandler::Handler::CharWindow {

// The tab names of a player class 0 to 3: a single space first, then the texts (type 0,
// category 60) of the class's tabs; three tabs for classes 0 and 1, four for 2 and 3. Another class
// has only the space.
std::vector<std::string> SkillTabNames(std::uint8_t classNumber);

// The x of a tab title, by its width (an ASCII character counts one, any other two): 16 for 4,
// 11 for 6, else 5.
std::int32_t SkillTabTitleX(const std::string& name);

// What a skill's tool-tip says: the skill's row, the player's level of it (0 when not learnt),
// the shown level (the current one at the top level, else the next), whether it can be raised now,
// the player's character level and his learnt skills (null: none).
struct SkillTipFacts {
    const Framework::Article::ISkill::IFlyweight* row = nullptr;
    std::uint8_t level = 0;
    std::uint8_t shown = 0;
    bool canLevelUp = false;
    std::uint16_t playerLevel = 0;
    const Framework::Article::ISkill::ITree* learnt = nullptr;
};
// The marked-up tool-tip text of a skill node: name and level, the current level's costs and cool
// time (seconds with one decimal), the description, and for a skill below its shown level the next
// level's requirements, the unmet ones in red. "" without a row.
std::string SkillToolTip(const SkillTipFacts& facts);

class SkillTreeWnd final : public Base {
public:
    static constexpr std::int32_t kId = 14;
    static constexpr std::uint8_t kMostTabs = 5;

    // Builds "UI/Game2/CharWindow/ui_skillwnd.txt" for the local player's class.
    SkillTreeWnd();
    // The same for the class given.
    explicit SkillTreeWnd(std::uint8_t classNumber);
    ~SkillTreeWnd() override;

    // The skill windows' RefreshAll refreshes (taken); nothing else is taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    // While neither the state page nor the emotion page is open and the skill window is: hides
    // the skill window and answers true; otherwise false.
    bool OnClose() override;
    // A node's level-up button: asks the level-up when the player's skill is idle or cooling;
    // taken whenever the player has the skill. The node's icon and other events are not taken.
    bool OnControlEvent(Framework::UI::IControl::IEvent* event) override;
    // Button clicks: the page buttons, "btn_exit" and the tab buttons (a new tab refreshes).
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    std::uint8_t GetTab() const { return m_byTab; }
    std::uint8_t GetTabCount() const { return m_byTabCount; }
    // The nodes of the current tab, in table order.
    const std::vector<Framework::UI::Control::SkillNodeInfo>& GetNodes() const { return m_Nodes; }
    // The refreshes made so far.
    std::uint32_t GetRefreshCount() const { return m_dwRefreshes; }

private:
    void SetupTabs();
    void CheckTabs();
    void Refresh();

    std::uint8_t m_byClass;
    std::uint8_t m_byTab = 1;
    std::uint8_t m_byTabCount = 0;
    std::vector<std::string> m_TabNames;
    std::vector<Framework::UI::Control::SkillNodeInfo> m_Nodes;
    std::vector<const Framework::UI::Control::SkillNodeInfo*> m_NodeList;
    std::uint32_t m_dwRefreshes = 0;
};

} // namespace Framework::UIHandler::Handler::CharWindow
