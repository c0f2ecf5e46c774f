/*
 * Shows the skills of one class and one tab as a tree and sends level-up requests for them. The
 * constructor fixes the class and its tab names, sets up the tab buttons and calls Refresh, which
 * walks the skill table, collects the facts of each matching skill, builds its node and tool-tip,
 * and hands the list to the tree control. A tab change or a RefreshAll message runs Refresh again.
 * The control is given the address of a member list, so the destructor has to take it back.
 */
#include "module/uihandler/handler/charwindow/skilltreewnd.h"

#include <algorithm>

#include "module/gamehandler/emotimotion.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/operation/player.h"
#include "module/gamehandler/pcinfo.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/control/button.h"
#include "module/ui/control/event.h"
#include "module/ui/control/label.h"
#include "module/uihandler/handler/charwindow/pages.h"
#include "module/uihandler/handler/skilltext.h"
#include "module/uihandler/handler/wndtools.h"
#include "share/logicobject/article/skill/iusefacade.h"

namespace Framework::UIHandler::Handler::CharWindow {

namespace {

using Framework::Article::ISkill;
using Framework::GameHandler::Operation::Player::Text;
using SkillRow = Framework::Article::ISkill::IFlyweight;
using SkillReference = Framework::GameHandler::ISkill::IReference;

constexpr std::uint16_t kTabTexts = 60;
constexpr std::int32_t kSkillTexts = 2;
constexpr const char* kRed = "<color=FF8080>";
constexpr std::size_t kLearntIndent = 14;
constexpr std::size_t kNewIndent = 11;

const SkillRow* FindRow(std::uint16_t index)
{
    auto* table = SkillRow::IContainer::ms_pInstance;
    return table != nullptr ? table->Find(index) : nullptr;
}

// Level 0 stands for a skill that is not learnt and also for a missing list, so callers can
// compare the result with a required level without a special case.
std::uint8_t LearntLevel(const ISkill::ITree* learnt, std::uint16_t index)
{
    const ISkill* skill = learnt != nullptr ? learnt->Find(index) : nullptr;
    return skill != nullptr ? skill->GetLevel() : 0;
}

std::string Red(const std::string& text, bool red) { return red ? kRed + text + "</color>" : text; }

// T(116) and the prerequisites whose rows exist, the second and later ones indented.
std::string Prerequisites(const SkillRow::Element::Level& level, const SkillTipFacts& facts, std::size_t indent)
{
    std::string text = Text(kSkillTexts, 0, 116);
    for (std::uint32_t i = 0; i < level.vRequires.GetCount(); ++i) {
        const auto& require = level.vRequires[i];
        const SkillRow* needed = FindRow(require.wIndex);
        // A prerequisite without a row has no name to show and is left out.
        if (needed == nullptr)
            continue;
        if (i != 0)
            text.append(indent, ' ');
        std::string line = needed->Get()->strName.c_str();
        // The trailing backslash is the markup's line end, so each prerequisite gets a line of its
        // own; the first one continues the line begun by the label.
        line += Util::Format(" Lv%d\\", static_cast<int>(require.byLevel));
        // Red needs both conditions: with level 3 required and 2 learnt, the line is red while the
        // skill cannot be raised. When it can be raised, no prerequisite is marked.
        text += Red(line, !facts.canLevelUp && LearntLevel(facts.learnt, require.wIndex) < require.byLevel);
    }
    return text;
}

SkillReference* Skills() { return Framework::GameHandler::ISkill::IReference::ms_pInstance; }
Framework::GameHandler::ISkill::IUIHandler* SkillUI() { return Framework::GameHandler::ISkill::IUIHandler::ms_pInstance; }


} // namespace

std::vector<std::string> SkillTabNames(std::uint8_t classNumber)
{
    struct Tabs {
        std::uint16_t first;
        std::uint16_t count;
    };
    // The first text code and the number of tabs, indexed by class: class 2 has {7, 4} and takes
    // codes 7 to 10.
    constexpr Tabs kTabs[] = {{1, 3}, {4, 3}, {7, 4}, {11, 4}};
    // The space fills index 0, so that tab numbers, which start at 1, index the names directly.
    std::vector<std::string> names{" "};
    if (classNumber >= std::size(kTabs))
        return names;
    const Tabs& tabs = kTabs[classNumber];
    for (std::uint16_t code = tabs.first; code < tabs.first + tabs.count; ++code)
        names.push_back(Text(0, kTabTexts, code));
    return names;
}

std::int32_t SkillTabTitleX(const std::string& name)
{
    // Wider titles start further left, about 5 pixels for two more units of width. The default
    // also catches widths below 4 and odd widths, not just long names.
    switch (Util::CountWidth(name)) {
    case 4: return 16;
    case 6: return 11;
    default: return 5;
    }
}

std::string SkillToolTip(const SkillTipFacts& facts)
{
    if (facts.row == nullptr)
        return {};
    const SkillRow::Stock& stock = *facts.row->Get();
    const std::string name = stock.strName.c_str();
    const std::string description = "<color=FDDE5C>" + std::string(stock.strDescription.c_str()) + "</color>";
    // Null when the row has no data for that level, so the requirement parts below are added only
    // after a test.
    const SkillRow::Element::Level* shown = facts.row->GetLevel(facts.shown);
    // A skill not yet learnt gets a shorter tip: no level number, no costs and no character level,
    // just the description and the prerequisites of the shown level.
    if (facts.level == 0) {
        std::string text = "<font=3>" + name + "</font><font=2>\\" + description;
        if (shown != nullptr && shown->vRequires.GetCount() != 0)
            text += "\\" + Prerequisites(*shown, facts, kNewIndent);
        return text + "</font>";
    }
    std::string text = "<font=3>" + name + Util::Format(" Lv %d ", static_cast<int>(facts.level)) + "</font><font=2>\\";
    if (const SkillRow::Element::Level* current = facts.row->GetLevel(facts.level))
        text += SkillCostLines(*current);
    text += description + "</font>";
    // Refresh sets shown equal to level at the top level, so a skill at its top ends here. At
    // level 3 with more to come, shown is 4 and the requirements of level 4 follow.
    if (facts.level >= facts.shown)
        return text;
    text += "<font=2>\\\\";
    // The next level's number turns red for whatever reason the raise is refused, while the
    // character level line below depends on its own comparison: 20 required and 18 reached gives
    // red.
    text += Red(SkillValueText(117, Util::Format("Lv %u", static_cast<unsigned>(facts.shown))), !facts.canLevelUp);
    if (shown != nullptr) {
        // Zero means that the level asks for no character level, and the line is left out.
        if (shown->byPCLevel != 0)
            text += Red(SkillValueText(118, Util::Format("Lv %u", static_cast<unsigned>(shown->byPCLevel))),
                        facts.playerLevel < shown->byPCLevel);
        if (shown->vRequires.GetCount() != 0)
            text += Prerequisites(*shown, facts, kLearntIndent);
    }
    return text + "</font>";
}

SkillTreeWnd::SkillTreeWnd() : SkillTreeWnd(Framework::GameHandler::Operation::Player::Class()) {}

SkillTreeWnd::SkillTreeWnd(std::uint8_t classNumber)
    : Base(kId, "UI/Game2/CharWindow/ui_skillwnd.txt"), m_byClass(classNumber), m_TabNames(SkillTabNames(classNumber))
{
    // The placeholder at index 0 is not a tab. A class without tabs gives 0, and SetupTabs then
    // hides all five tab buttons. The count must be set before SetupTabs and CheckTabs, which loop
    // up to it.
    m_byTabCount = static_cast<std::uint8_t>(m_TabNames.size() - 1);
    if (auto* button = FindControl<Framework::UI::Control::Button>(*this, "btn_skill"))
        button->SetCheck(true);
    SetupTabs();
    Refresh();
}

SkillTreeWnd::~SkillTreeWnd()
{
    // The control was handed the address of m_NodeList, which is destroyed before the Base part of
    // the window. Clearing it here keeps the control from holding a dangling pointer.
    if (auto* tree = FindControl<Framework::UI::Control::SkillTreeCtrl>(*this, "skill_tree"))
        tree->SetSkills(nullptr);
}

// Makes the tab buttons act as a group: every existing button is set again from m_byTab, so the
// earlier tab loses its check when the new one gains it.
void SkillTreeWnd::CheckTabs()
{
    for (std::uint8_t tab = 1; tab <= m_byTabCount; ++tab) {
        if (auto* button = FindControl<Framework::UI::Control::Button>(*this, Util::Format("btn_skill_tab_%u", tab)))
            button->SetCheck(tab == m_byTab);
    }
}

void SkillTreeWnd::SetupTabs()
{
    CheckTabs();
    for (std::uint8_t tab = 1; tab <= m_byTabCount; ++tab) {
        auto* button = FindControl<Framework::UI::Control::Button>(*this, Util::Format("btn_skill_tab_%u", tab));
        if (button == nullptr)
            continue;
        Framework::UI::TitleInfo title;
        title.text = m_TabNames[tab];
        title.x = SkillTabTitleX(title.text);
        title.y = 11;
        title.font = 2;
        title.color = 0xFFFFFFFF;
        button->SetTitle(title);
    }
    // The layout may hold more tab buttons than the class uses: with three tabs, 4 and 5 are
    // hidden. The counter is wider than the 8-bit tab number.
    for (std::uint32_t tab = m_byTabCount + 1u; tab <= kMostTabs; ++tab)
        ShowComposite(*this, Util::Format("btn_skill_tab_%u", tab), false);
}

// Rebuilds the nodes from nothing instead of updating them, so levels, tool-tips and the points
// label come from the same moment. Without a skill table the tree becomes empty; without the skill
// reference the skills count as not learnt and the points read 0.
void SkillTreeWnd::Refresh()
{
    ++m_dwRefreshes;
    m_Nodes.clear();
    // This list points into m_Nodes and has to be emptied together with it.
    m_NodeList.clear();
    Framework::Creature::IPC* pc = Framework::GameHandler::Operation::Player::Character();
    SkillReference* skills = Skills();
    const ISkill::ITree* learnt = skills != nullptr ? skills->GetSkillList() : nullptr;
    auto* rules = ISkill::IUseFacade::ms_pInstance;
    const std::uint16_t playerLevel = Framework::GameHandler::Operation::Player::Level();
    if (auto* table = SkillRow::IContainer::ms_pInstance) {
        for (const SkillRow* row = table->First(); row != nullptr; row = table->Next()) {
            const SkillRow::Stock& stock = *row->Get();
            // A skill needs both the current tab and the bit of this class in its mask, since one
            // row can serve several classes.
            if (stock.byIconTab != m_byTab || (stock.dwClassMask & SkillRow::ClassBit(m_byClass)) == 0)
                continue;
            // The shown level and canLevelUp are placeholders here; both depend on the check that
            // follows and must be filled in before SkillToolTip reads them.
            SkillTipFacts facts{row, LearntLevel(learnt, stock.wIndex), 0, false, playerLevel, learnt};
            // Without the rules the skill counts as not raisable, and its tip still describes the
            // next level because the result is not LEVELUP_TOP.
            const std::uint32_t check = rules != nullptr ? rules->CheckLevelUp(pc, stock.wIndex) : ISkill::IUseFacade::LEVELUP_NO_SKILL;
            facts.canLevelUp = check == ISkill::IUseFacade::LEVELUP_OK;
            facts.shown = check == ISkill::IUseFacade::LEVELUP_TOP ? facts.level : static_cast<std::uint8_t>(facts.level + 1);
            Framework::UI::Control::SkillNodeInfo node;
            node.skillId = stock.wIndex;
            node.level = facts.level;
            node.canLevelUp = facts.canLevelUp;
            if (const SkillRow::Element::Level* shown = row->GetLevel(facts.shown)) {
                // The node's array has a fixed size, so surplus prerequisites are cut off here.
                // The tool-tip reads the row itself and still lists them.
                node.prerequisiteCount = std::min(shown->vRequires.GetCount(), Framework::UI::Control::SkillNodeInfo::kMaxPrerequisites);
                for (std::uint32_t i = 0; i < node.prerequisiteCount; ++i)
                    node.prerequisites[i] = {shown->vRequires[i].wIndex, shown->vRequires[i].byLevel};
            }
            node.column = stock.byIconX;
            node.row = stock.byIconY;
            node.skillKind = static_cast<std::int32_t>(stock.dwType);
            node.tooltip = SkillToolTip(facts);
            m_Nodes.push_back(std::move(node));
        }
    }
    // The pointers are taken after the last push_back, because a growing vector moves its elements
    // and would leave earlier pointers dangling.
    for (const Framework::UI::Control::SkillNodeInfo& node : m_Nodes)
        m_NodeList.push_back(&node);
    if (auto* points = FindControl<Framework::UI::Control::Label>(*this, "lbl_point"))
        points->SetText(Util::Format("%d", skills != nullptr ? static_cast<int>(skills->GetSkillPoints()) : 0));
    // The address is the same at each refresh, but the contents have changed, so the list is
    // handed over again.
    if (auto* tree = FindControl<Framework::UI::Control::SkillTreeCtrl>(*this, "skill_tree"))
        tree->SetSkills(&m_NodeList);
}

bool SkillTreeWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message->GetType() != Framework::GameHandler::Message::Skill::RefreshAll::kType)
        return false;
    Refresh();
    return true;
}

bool SkillTreeWnd::OnClose()
{
    // An open skill window also means that SkillUI() is not null, so Hide can be called without
    // another test.
    if (IsOpen(Framework::GameHandler::IPCInfo::IUIHandler::ms_pInstance) || !IsOpen(SkillUI()) ||
        IsOpen(Framework::GameHandler::IEmotiMotion::IUIHandler::ms_pInstance))
        return false;
    SkillUI()->Hide();
    return true;
}

bool SkillTreeWnd::OnControlEvent(Framework::UI::IControl::IEvent* event)
{
    // The kind must be tested first, since the static_cast below has no check of its own.
    if (event == nullptr || event->GetKind() != Framework::UI::Control::Event::kSkill)
        return false;
    std::uint32_t id = 0;
    std::int32_t action = 0;
    static_cast<Framework::UI::Control::Event::Skill*>(event)->Get(id, action);
    if (action != 0)
        return false;
    SkillReference* skills = Skills();
    const ISkill::ITree* learnt = skills != nullptr ? skills->GetSkillList() : nullptr;
    const ISkill* skill = learnt != nullptr ? learnt->Find(static_cast<std::uint16_t>(id)) : nullptr;
    // A skill missing from the learnt list sends no request and leaves the event untaken.
    if (skill == nullptr)
        return false;
    const std::uint32_t state = skill->GetStateCode();
    // In any other state the click is still taken but nothing is sent. The level is not changed
    // here either; the tree shows a new one after the next Refresh.
    if (state == ISkill::IDLE || state == ISkill::COOLING) {
        if (auto* net = Framework::GameHandler::ISkill::INetHandler::ms_pInstance)
            net->SendLevelUp(static_cast<std::uint16_t>(id));
    }
    return true;
}

bool SkillTreeWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type != Framework::UI::IControl::kButton || subtype != 1)
        return false;
    if (name == "btn_state") {
        HideWindow(SkillUI());
        ShowWindow(Framework::GameHandler::IPCInfo::IUIHandler::ms_pInstance);
        return true;
    }
    if (name == "btn_skill")
        return true;
    if (name == "btn_action") {
        HideWindow(SkillUI());
        ShowWindow(Framework::GameHandler::IEmotiMotion::IUIHandler::ms_pInstance);
        return true;
    }
    if (name == "btn_exit") {
        HideWindow(SkillUI());
        return true;
    }
    if (name.find("skill_tab") == std::string::npos)
        return false;
    std::vector<std::string> fields;
    Util::Split(name, fields, "_");
    // "btn_skill_tab_2" splits into "btn", "skill", "tab" and "2", so the number is the fourth
    // field. A name with fewer fields keeps the current tab and is taken without effect.
    const std::uint8_t tab = fields.size() >= 4 ? static_cast<std::uint8_t>(Util::ToInt(fields[3])) : m_byTab;
    if (tab != m_byTab) {
        // The new tab must be stored first, because CheckTabs and Refresh both read m_byTab.
        m_byTab = tab;
        CheckTabs();
        Refresh();
    }
    return true;
}

} // namespace Framework::UIHandler::Handler::CharWindow
