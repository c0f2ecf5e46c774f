/*
 * Fills the six slot controls from the main toolbar UI handler and turns slot events into calls on
 * that handler. RefreshContents rewrites icon, selection and tool-tip, while Tick touches only the
 * cool times. Press and Clear hand their change to the handler and leave the controls as they are,
 * so a changed slot is drawn by a RefreshContents that follows. The handler and the local player
 * are looked up anew in each call, and a method that lacks what it needs leaves the strip as it
 * stands.
 */
#include "module/uihandler/handler/maintoolbar/quickslot.h"

#include "module/gamehandler/maintoolbar.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/system/util/util.h"
#include "module/ui/control/child.h"
#include "module/ui/control/quickslot.h"
#include "module/ui/uihandler.h"
#include "module/uihandler/handler/skilltext.h"
#include "module/uihandler/handler/wndtools.h"
#include "platform/debug.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/istyle.h"
#include "share/logicobject/article/skill/iflyweight.h"
#include "share/logicobject/creature/ipc.h"

namespace Framework::UIHandler::Handler::MainToolBar {

namespace {

using Framework::UI::Control::QuickSlotCtrl;

// The position in this array is also the slot number given to the toolbar handler, so reordering
// the names would tie controls to other skills.
constexpr std::array<const char*, QuickSlot::kSlots> kSlotNames = {"slot_0", "slot_1", "slot_2", "slot_3", "slot_4", "slot_5"};
constexpr std::uint32_t kShownColor = 0xFFFFFFFF;
constexpr std::int32_t kOtherStyleIcons = 1000;

Framework::GameHandler::IMainToolBar::IUIHandler* SlotBar() { return Framework::GameHandler::IMainToolBar::IUIHandler::ms_pInstance; }

} // namespace

// A skill without a flyweight gives an empty text. Missing values for the level drop only the cost
// lines; name, level and description stay.
std::string SkillTooltip(const Framework::Article::ISkill& skill)
{
    const Framework::Article::ISkill::IFlyweight* row = skill.GetFlyweight();
    if (row == nullptr)
        return {};
    const std::uint8_t level = skill.GetLevel();
    // Font 2 is opened here and closed after the description at the end, so the cost lines in
    // between must leave it open.
    std::string text = std::string("<font=3>") + row->Get()->strName.c_str() + Util::Format(" Lv%d", static_cast<int>(level)) +
                       "</font>\\\\<font=2>";
    if (const auto* values = row->GetLevel(level))
        text += SkillCostLines(*values);
    return text + "<color=FDDE5C>" + row->Get()->strDescription.c_str() + "</color></font>";
}

QuickSlot::QuickSlot(const Framework::UI::IUIHandler& owner) : m_Owner(owner) {}

std::int32_t QuickSlot::SlotOf(const std::string& name)
{
    for (std::uint32_t i = 0; i < kSlots; ++i)
        if (name == kSlotNames[i])
            return static_cast<std::int32_t>(i);
    return -1;
}

void QuickSlot::RefreshContents()
{
    Framework::Creature::IPC* pc = Framework::ModelCenter::Model2::LocalPC();
    Framework::GameHandler::IMainToolBar::IUIHandler* bar = SlotBar();
    if (pc == nullptr || bar == nullptr)
        return;
    auto* styles = pc->GetArticleOf<Framework::Article::IStyle::IManager>();
    // Stays null when the player has no style manager or no style, and goes to AllowsStyle like
    // that.
    const Framework::Article::IStyle* style = styles != nullptr ? styles->GetValue() : nullptr;
    // Compared by address below, so the same skill object placed in two slots is marked in both.
    const Framework::Article::ISkill* selected = bar->GetCurrentSkill();
    const std::int32_t icons = Framework::UI::Control::ImageIdOf("skill_icon");
    for (std::uint32_t i = 0; i < kSlots; ++i) {
        auto* slot = m_Check.Need<QuickSlotCtrl>(m_Owner, kSlotNames[i]);
        if (slot == nullptr)
            continue;
        const Framework::Article::ISkill* skill = bar->GetSlotSkill(i);
        const Framework::Article::ISkill::IFlyweight* row = skill != nullptr ? skill->GetFlyweight() : nullptr;
        // Covers an empty slot and a skill without a flyweight alike. Icon, tool-tip and sweep are
        // all reset, or those of the slot's previous skill would remain.
        if (row == nullptr) {
            slot->ClearSkill();
            slot->SetTooltip({});
            slot->StopCoolTime();
            continue;
        }
        // Icon index 25 stays 25 for an allowed style and becomes 1025 for another.
        const std::int32_t index = row->Get()->wIconIndex + (row->AllowsStyle(style) ? 0 : kOtherStyleIcons);
        slot->SetSkillIcon({kShownColor, icons, index});
        slot->SetToggle(skill == selected);
        slot->SetTooltip(SkillTooltip(*skill));
    }
}

void QuickSlot::RefreshControls()
{
    for (const char* name : kSlotNames)
        if (auto* slot = m_Check.Need<QuickSlotCtrl>(m_Owner, name))
            slot->UpdateFrame();
}

// Compares each skill's state with what its control shows; states other than idle and cooling
// leave the control alone.
void QuickSlot::Tick()
{
    Framework::GameHandler::IMainToolBar::IUIHandler* bar = SlotBar();
    if (bar == nullptr)
        return;
    const std::uint32_t now = Clock::ServerTime();
    for (std::uint32_t i = 0; i < kSlots; ++i) {
        auto* slot = m_Check.Need<QuickSlotCtrl>(m_Owner, kSlotNames[i]);
        const Framework::Article::ISkill* skill = bar->GetSlotSkill(i);
        if (slot == nullptr || skill == nullptr)
            continue;
        const std::uint32_t state = skill->GetStateCode();
        if (state == Framework::Article::ISkill::IDLE) {
            // The test of the control's own state lets a sweep start once instead of being
            // restarted on each tick.
            slot->EndCoolTime();
        } else if (state == Framework::Article::ISkill::COOLING && slot->GetCoolState() != QuickSlotCtrl::kCooling &&
                   skill->GetMemento() != nullptr) {
            const Framework::Article::ISkill::IMemento::Values& values = skill->GetMemento()->GetValues();
            const std::uint32_t total = values.dwCoolEnd - values.dwStageStart;
            if (total == 0) {
                Platform::DebugOutput("시간이 0이네");
                return;
            }
            // Passes elapsed time and full length, so a sweep picked up late starts partway: start
            // 10000, end 15000 and now 12000 give 2000 of 5000.
            slot->StartCoolTime(static_cast<std::int32_t>(now - values.dwStageStart), static_cast<std::int32_t>(total));
        }
    }
}

void QuickSlot::Press(const std::string& name)
{
    const std::int32_t index = SlotOf(name);
    Framework::GameHandler::IMainToolBar::IUIHandler* bar = SlotBar();
    // An unknown name must stop here, since -1 cast to unsigned would become slot 4294967295.
    if (index < 0 || bar == nullptr)
        return;
    const auto position = static_cast<std::uint32_t>(index);
    auto* skills = Framework::GameHandler::ISkill::IUIHandler::ms_pInstance;
    const Framework::Article::ISkill::IFlyweight* held = skills != nullptr ? skills->GetHeldSkill() : nullptr;
    if (held != nullptr) {
        Framework::Creature::IPC* pc = Framework::ModelCenter::Model2::LocalPC();
        auto* learned = pc != nullptr ? pc->GetArticleOf<Framework::Article::ISkill::IManager>() : nullptr;
        Framework::Article::ISkill::ITree* tree = learned != nullptr ? learned->GetTree() : nullptr;
        // The cursor holds only a flyweight, while a slot takes the player's own skill object, so
        // that is looked up by index in his tree. A skill not found there leaves the slot
        // unchanged.
        Framework::Article::ISkill* skill = tree != nullptr ? tree->Find(held->Get()->wIndex) : nullptr;
        if (skill != nullptr)
            bar->SetSkillSlot(skill, position);
        // The cursor is released even when nothing was placed, and the return keeps the same press
        // from also using the slot's skill.
        skills->ClearCursor();
        return;
    }
    // A press on an empty slot does nothing and keeps the remembered name.
    if (bar->GetSlotSkill(position) != nullptr) {
        if (auto* player = Framework::ModelCenter::Model2::IGameUser::ms_pInstance)
            player->UseQuickSlot(position);
        else
            bar->SelectSlot(position);
        m_strLastUsed = name;
    }
}

void QuickSlot::Clear(const std::string& name)
{
    const std::int32_t index = SlotOf(name);
    if (index >= 0 && SlotBar() != nullptr)
        SlotBar()->SetSkillSlot(nullptr, static_cast<std::uint32_t>(index));
}

} // namespace Framework::UIHandler::Handler::MainToolBar
