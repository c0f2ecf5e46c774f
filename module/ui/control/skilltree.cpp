/*
 * Shows a skill list as a scrolling grid of nodes joined by prerequisite lines. SetSkills rebuilds
 * it all: it drops the old nodes, creates new ones, sizes the scroll bar and works out the line
 * cells; UpdateNodePositions then draws the lines in view and moves or hides the nodes. A wheel
 * step or bar drag comes back as the scroll bar's event and runs UpdateNodePositions again.
 * ApplyProperty has to find the scroll bar before the skills are set. A node's buttons raise skill
 * events, of which OnEvent handles the skill button's action.
 */
#include "module/ui/control/skilltree.h"

#include <algorithm>

#include "module/dollstage/message/mousemsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/control/button.h"
#include "module/ui/control/child.h"
#include "module/ui/control/event.h"
#include "module/ui/control/scroll.h"
#include "share/logicobject/article/skill/iusefacade.h"
#include "share/logicobject/creature/ipc.h"

namespace Framework::UI::Control {

namespace {

using UseFacade = Framework::Article::ISkill::IUseFacade;

// The inactive layer's pictures follow the active ones by this bit.
constexpr std::int32_t kInactiveBit = 0x10;
// The notice of a skill that is not posted: text type 0, key 10.
constexpr std::uint32_t kNoticeText = 10;
// The node's skill button action.
constexpr std::int32_t kSkillButton = 1;
constexpr std::int32_t kLevelUpButton = 0;
// The icon of a skill not learned.
constexpr std::int32_t kUnlearnedIcon = 1000;

ControlDesc NodeChildDesc(const std::string& name, std::int32_t layer, const Rect& rect)
{
    ControlDesc desc;
    desc.visible = true;
    desc.enabled = true;
    desc.layer = layer;
    desc.rect = rect;
    desc.name = name;
    return desc;
}

} // namespace

// ClearNodes and the empty rows leave nothing to draw, so the message from DrawLines carries no
// pictures. It is addressed by the composite's id and therefore goes out before Close.
SkillTreeCtrl::~SkillTreeCtrl()
{
    ClearNodes();
    for (std::int32_t row = 0; row < kShownRows; ++row)
        m_Lines[row] = {};
    DrawLines(0);
    m_Lines.clear();
    if (m_bCreated)
        SkillTreeCtrl::Close();
}

bool SkillTreeCtrl::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || m_pComposite == nullptr)
        return false;
    if (message->GetType() == CMouseWheelMsg::kType) {
        const auto* wheel = static_cast<const CMouseWheelMsg*>(message);
        const auto picked = static_cast<std::int32_t>(wheel->m_Mouse.pickId);
        // The picked id must be the tree's own composite or one found inside it; other wheel
        // messages are left unhandled.
        if (picked != m_pComposite->GetId() && m_pComposite->FindById(picked) == nullptr)
            return false;
        if (m_pScroll == nullptr)
            return false;
        // The step's event handler may destroy the window, so nothing of this control is used
        // afterwards. A delta of 0 is taken without a step.
        if (wheel->m_nDelta > 0)
            m_pScroll->StepUp();
        else if (wheel->m_nDelta < 0)
            m_pScroll->StepDown();
        return true;
    }
    return TakesPassiveMouse(message, m_pComposite);
}

void SkillTreeCtrl::SetTitle(const TitleInfo& title)
{
    if (m_pDraw != nullptr)
        m_pDraw->SetText(title);
}

bool SkillTreeCtrl::OnEvent(IEvent* event)
{
    if (event == nullptr || event->GetKind() != Event::kSkill)
        return false;
    std::uint32_t skillId = 0;
    std::int32_t action = 0;
    static_cast<const Event::Skill*>(event)->Get(skillId, action);
    if (action != kSkillButton)
        return false;
    const auto found = m_Nodes.find(static_cast<std::uint16_t>(skillId));
    if (found == m_Nodes.end())
        return false;
    const SkillTreeNode* node = found->second.node;
    if (node->GetLevel() == 0)
        return true;
    // These two kinds only get the notice; the message below is not posted for them.
    if (node->GetSkillKind() == 1 || node->GetSkillKind() == 2) {
        auto* texts = Framework::DriverKernel::Table::IStringRep::ms_pInstance;
        auto* handler = Framework::GameHandler::ISkill::IUIHandler::ms_pInstance;
        if (texts != nullptr && handler != nullptr)
            handler->ShowNotice(texts->GetText(0, kNoticeText));
        return true;
    }
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
        kernel->PostMsg(new Framework::GameHandler::Message::Skill::RefreshRegistry(skillId));
    return true;
}

bool SkillTreeCtrl::OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype,
                                 std::int32_t parameter)
{
    static_cast<void>(parameter);
    if (type != kVScroll || subtype != 6 || name != m_strName + "_scroll")
        return false;
    UpdateNodePositions();
    return true;
}

void SkillTreeCtrl::ApplyProperty(const ControlProperty& property)
{
    // Asking for kVScroll is what the static_cast below relies on. Without a scroll bar the tree
    // still works, with row 0 at the top.
    IComposite* scroll = FindChildOfType(m_pComposite, m_strName + "_scroll", kVScroll);
    m_pScroll = scroll != nullptr ? static_cast<VScroll*>(scroll->GetControl()) : nullptr;
    m_Image = property.image;
    Update(m_State);
}

const SkillTreeCtrl::RowLines* SkillTreeCtrl::GetLines(std::int32_t row) const
{
    const auto found = m_Lines.find(row);
    return found != m_Lines.end() ? &found->second : nullptr;
}

SkillTreeCtrl::IComposite* SkillTreeCtrl::FindNode(std::uint16_t skillId) const
{
    const auto found = m_Nodes.find(skillId);
    return found != m_Nodes.end() ? found->second.composite : nullptr;
}

// The old nodes go first, or AddNode would take the same skills for duplicates. Only the pointer
// to the list is kept, and BuildLines reads the list through it again. A null list leaves the tree
// empty.
void SkillTreeCtrl::SetSkills(const std::vector<const SkillNodeInfo*>* skills)
{
    ClearNodes();
    m_pSkills = skills;
    std::int32_t highest = 0;
    if (skills != nullptr) {
        for (const SkillNodeInfo* record : *skills) {
            if (record == nullptr)
                continue;
            AddNode(*record);
            highest = std::max<std::int32_t>(highest, record->row);
        }
    }
    m_nRowCount = highest > 0 ? highest + 1 : 0;
    if (m_nRowCount > 0) {
        // The maximum is the number of rows that do not fit, so the last scroll position shows the
        // last row at the bottom. SetMax raises no event, hence the explicit UpdateNodePositions
        // below.
        if (m_pScroll != nullptr)
            m_pScroll->SetMax(m_nRowCount <= kShownRows ? 0 : m_nRowCount - kShownRows);
        BuildLines();
    }
    UpdateNodePositions();
}

void SkillTreeCtrl::AddNode(const SkillNodeInfo& record)
{
    // One node per skill: a second record of a skill would leave a node the map cannot remove.
    if (m_Nodes.count(record.skillId) != 0) {
        Util::FormatDebug("Skill %u is listed twice in the skill tree", record.skillId);
        return;
    }
    const std::string name = Util::Format("SKILLNODE_%d", record.skillId);
    const std::int32_t left = WrapMultiply(record.column, kCell);
    // The column fixes the left edge; the top of 0 is provisional until UpdateNodePositions sets
    // it from the row.
    ControlDesc desc = NodeChildDesc(name, 100, {left, 0, left + kCell, kCell});
    desc.border = true;
    const ControlProperty property;
    const Child child = CreateChild(m_pComposite, kSkillTreeNode, desc, nullptr, &property);
    auto* node = dynamic_cast<SkillTreeNode*>(child.control);
    if (node == nullptr)
        return;
    node->SetSkill(record);
    m_Nodes.emplace(record.skillId, Node{child.composite, node});
}

void SkillTreeCtrl::BuildLines()
{
    // Mark writes only to rows that exist, so each row is created empty before any link is added.
    for (std::int32_t row = 0; row < m_nRowCount; ++row)
        m_Lines[row] = {};
    if (m_pSkills == nullptr)
        return;
    auto* user = Framework::ModelCenter::Model2::IGameUser::ms_pInstance;
    Framework::ICreature* player = user != nullptr ? user->GetPC() : nullptr;
    UseFacade* facade = UseFacade::ms_pInstance;
    for (const SkillNodeInfo* skill : *m_pSkills) {
        if (skill == nullptr)
            continue;
        const std::uint32_t used = std::min(skill->prerequisiteCount, SkillNodeInfo::kMaxPrerequisites);
        for (std::uint32_t i = 0; i < used; ++i) {
            const SkillNodeInfo::Prerequisite& need = skill->prerequisites[i];
            if (need.skillId == 0)
                continue;
            const auto from = std::find_if(m_pSkills->begin(), m_pSkills->end(), [&need](const SkillNodeInfo* record) {
                return record != nullptr && record->skillId == need.skillId;
            });
            // A prerequisite outside this list has no cell from which a line could start.
            if (from == m_pSkills->end())
                continue;
            const std::uint32_t code =
                facade != nullptr ? facade->CheckLearn(player, skill->skillId) : UseFacade::LEARN_NO_SKILL;
            // A learnable skill has all its links active, a known one only while it can level up.
            // With unmet requirements each link is judged alone: needing level 3 from a skill at 5
            // is active, needing level 2 from one at 1 is not. Other codes, and a missing facade,
            // give inactive links.
            bool active = false;
            if (code == UseFacade::LEARN_OK)
                active = true;
            else if (code == UseFacade::LEARN_KNOWN)
                active = skill->canLevelUp;
            else if (code == UseFacade::LEARN_REQUIRE)
                active = (*from)->level >= need.level;
            AddLink(**from, *skill, active);
        }
    }
}

// Adds edge bits to one cell of the active or inactive layer. The bits are ORed, so links of one
// layer that share a cell merge into one picture. Cells outside the grid are ignored.
void SkillTreeCtrl::Mark(std::int32_t row, std::int32_t column, std::uint16_t bits, bool active)
{
    if (column < 0 || column >= kColumns)
        return;
    const auto found = m_Lines.find(row);
    if (found == m_Lines.end())
        return;
    (active ? found->second.active : found->second.inactive)[static_cast<std::size_t>(column)] |= bits;
}

// Runs down the source column to the row above the target, sideways there, then down into the
// target. From row 0, column 1 to row 3, column 3 it marks the bottom of (0,1), top and bottom of
// (1,1), top and right of (2,1), both sides of (2,2), left and bottom of (2,3) and the top of
// (3,3).
void SkillTreeCtrl::AddLink(const SkillNodeInfo& from, const SkillNodeInfo& to, bool active)
{
    const std::int32_t fromColumn = from.column;
    const std::int32_t toColumn = to.column;
    Mark(from.row, fromColumn, kBottom, active);
    // In one column the vertical run reaches the target row itself; otherwise it stops a row above
    // to leave room for the turn.
    const std::int32_t end = fromColumn == toColumn ? to.row : to.row - 1;
    std::int32_t row = from.row + 1;
    for (; row < end; ++row)
        Mark(row, fromColumn, kTop | kBottom, active);
    Mark(row, fromColumn, kTop, active);
    if (fromColumn == toColumn)
        return;
    const std::int32_t low = std::min(fromColumn, toColumn);
    const std::int32_t high = std::max(fromColumn, toColumn);
    Mark(row, low, kRight, active);
    Mark(row, high, kLeft, active);
    for (std::int32_t column = low + 1; column < high; ++column)
        Mark(row, column, kRight | kLeft, active);
    // False when the target lies in the very next row: the sideways run is then in the target's
    // own row and meets it at its side, with no downward piece.
    if (row == to.row - 1) {
        Mark(row, toColumn, kBottom, active);
        Mark(to.row, toColumn, kTop, active);
    }
}

void SkillTreeCtrl::DrawLines(std::int32_t topRow)
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    if (kernel == nullptr || m_pComposite == nullptr)
        return;
    auto* message = new Framework::DollStage::Message::Panel::AddImg(static_cast<std::uint32_t>(m_pComposite->GetId()));
    const std::int32_t image = ImageIdOf("skill_line");
    for (std::int32_t i = 0; i < kShownRows; ++i) {
        const RowLines* lines = GetLines(topRow + i);
        if (lines == nullptr)
            continue;
        for (std::int32_t j = 0; j < kColumns; ++j) {
            const auto column = static_cast<std::size_t>(j);
            // The edge bits are themselves the picture number: 5 gives picture 5 in the active
            // layer and 5 | 0x10 = 21 in the inactive one. A cell used by both layers gets both
            // pictures, the active one added last.
            if (lines->inactive[column] != 0)
                message->m_Images.push_back(
                    {kCell * j, kCell * i, kCell, kCell, image, lines->inactive[column] | kInactiveBit});
            if (lines->active[column] != 0)
                message->m_Images.push_back({kCell * j, kCell * i, kCell, kCell, image, lines->active[column]});
        }
    }
    kernel->PostMsg(message);
}

void SkillTreeCtrl::UpdateNodePositions()
{
    const std::int32_t topRow = m_pScroll != nullptr ? m_pScroll->GetPos() : 0;
    DrawLines(topRow);
    if (m_nRowCount == 0)
        return;
    for (const auto& [id, entry] : m_Nodes) {
        ControlDesc desc = entry.composite->GetDesc();
        const std::int32_t row = entry.node->GetRow();
        // With top row 2, a visible node in row 5 goes to 3 * kCell. Nodes outside the shown rows
        // are hidden and keep their old rectangle.
        if (row >= topRow && row < topRow + kShownRows) {
            desc.visible = true;
            desc.rect.top = (row - topRow) * kCell;
            desc.rect.bottom = desc.rect.top + kCell;
        } else {
            desc.visible = false;
        }
        entry.composite->SetDesc(desc);
    }
}

// The map's pointers dangle once the composites are destroyed, so it is emptied before Refresh,
// and whether it held nodes is noted before that. m_nRowCount keeps its old value until SetSkills
// sets it.
void SkillTreeCtrl::ClearNodes()
{
    for (const auto& [id, entry] : m_Nodes)
        DestroyChild(entry.composite);
    const bool removed = !m_Nodes.empty();
    m_Nodes.clear();
    if (removed && m_pComposite != nullptr)
        m_pComposite->Refresh();
    m_Lines.clear();
}

SkillTreeNode::~SkillTreeNode()
{
    if (m_bCreated)
        SkillTreeNode::Close();
}

bool SkillTreeNode::OnMessage(Framework::System::IMessage* message) { return TakesPassiveMouse(message, m_pComposite); }

void SkillTreeNode::SetTitle(const TitleInfo& title) { static_cast<void>(title); }

bool SkillTreeNode::OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype,
                                 std::int32_t parameter)
{
    static_cast<void>(parameter);
    if (type == kLabel)
        return true;
    if (type != kButton || subtype != 1 || (name != "LevelUp" && name != "Button"))
        return false;
    // The names are those SetSkill gives the two buttons, so they must change together. The event
    // lives on the stack, so a receiver must not keep its address.
    Event::Skill event(m_wSkillId, name == "LevelUp" ? kLevelUpButton : kSkillButton);
    RaiseObject(&event);
    return true;
}

void SkillTreeNode::ApplyProperty(const ControlProperty& property)
{
    m_Image = property.image;
    Update(m_State);
}

// Stores the record's values, then builds the node's children inside its composite. It does not
// remove earlier children, so AddNode calls it once, on a new node.
void SkillTreeNode::SetSkill(const SkillNodeInfo& record)
{
    m_wSkillId = record.skillId;
    m_byLevel = record.level;
    m_nColumn = record.column;
    m_nRow = record.row;
    m_nSkillKind = record.skillKind;

    const std::int32_t skillImage = ImageIdOf("Skill");
    ControlProperty levelUp;
    levelUp.button.type = Button::kPlain;
    for (std::int32_t state = 0; state < 4; ++state)
        levelUp.button.images.emplace(state, ImageInfo{0, skillImage, 170 + state});
    ControlDesc desc = NodeChildDesc("LevelUp", 400, {44, 43, 62, 63});
    desc.enabled = record.canLevelUp;
    const Child levelUpButton = CreateChild(m_pComposite, kButton, desc, nullptr, &levelUp);
    if (levelUpButton.composite != nullptr && !record.canLevelUp)
        levelUpButton.composite->SetEnable(false);

    ControlProperty button;
    for (std::int32_t state = 0; state < 3; ++state)
        button.button.images.emplace(state, ImageInfo{0, skillImage, 150 + state});
    button.button.tooltip = record.tooltip;
    CreateChild(m_pComposite, kButton, NodeChildDesc("Button", 150, {10, 10, 61, 61}), nullptr, &button);

    ControlProperty icon;
    // Skill 37 uses icon 37 once learned and icon 1037 at level 0.
    icon.image = {0, ImageIdOf("skill_icon"), record.skillId + (record.level == 0 ? kUnlearnedIcon : 0)};
    const Child iconPanel =
        CreateChild(m_pComposite, kPanel, NodeChildDesc(m_strName + "_skPanel", 100, {13, 13, 53, 53}), nullptr, &icon);
    // The level number is shown only for a learned skill and sits inside the icon panel, so it
    // needs that panel.
    if (record.level == 0 || iconPanel.composite == nullptr)
        return;

    ControlProperty label;
    label.image = {0, skillImage, 160};
    label.label.align = 1;
    label.intersectable = false;
    TitleInfo title;
    title.text = Util::Format("%d", record.level);
    title.font = 2;
    title.color = 0xFFFFFFFFu;
    title.lineHeight = 1;
    const Child levelLabel = CreateChild(iconPanel.composite, kLabel,
                                         NodeChildDesc(m_strName + "_skLbl", 100, {0, 0, 24, 21}), &title, &label);
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    // The message names the label by its composite's id, so it can go out only after the label was
    // created.
    if (levelLabel.composite != nullptr && kernel != nullptr)
        kernel->PostMsg(new Framework::DollStage::Message::Panel::Intersect(
            static_cast<std::uint32_t>(levelLabel.composite->GetId()), false));
}

} // namespace Framework::UI::Control
