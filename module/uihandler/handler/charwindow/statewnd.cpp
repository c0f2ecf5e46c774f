/*
 * Shows the player's character as labels, guild images and bars, and passes stat raises on.
 * ReadStateSheet copies what the player, guild, level, stat, state and inventory sources offer
 * into one StateSheet, and Refresh writes that sheet to the controls, so reading and showing stay
 * apart. The constructor looks the controls up once by name and keeps them by Slot index; it fills
 * them if a character exists, and each time message repeats the read and the refresh. OnEvent
 * handles the page switches and the raise buttons.
 */
#include "module/uihandler/handler/charwindow/statewnd.h"

#include <algorithm>
#include <cstring>

#include "module/controller/message/timemsg.h"
#include "module/gamehandler/emotimotion.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/operation.h"
#include "module/gamehandler/pcinfo.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/modelcenter/model2/actor/info/dress.h"
#include "module/modelcenter/model2/actor/logicstate.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/system/util/util.h"
#include "module/ui/control/button.h"
#include "module/ui/control/child.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"
#include "module/ui/control/processbar.h"
#include "module/uihandler/handler/charwindow/pages.h"
#include "module/uihandler/handler/wndtools.h"
#include "share/logicobject/article/iitem.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/istat.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/level/iflyweight.h"
#include "share/logicobject/creature/ipc.h"

namespace Framework::UIHandler::Handler::CharWindow {

namespace {

// The composites, in the order the window keeps them.
enum Slot : std::size_t {
    // The values index both kNames and m_Composites, so a new entry goes at the same place in the
    // enum and in the names. Refresh also counts on from kStr and from kFire, which means that the
    // four stats and the five resistances must stay consecutive and in the order of the sheet's
    // arrays.
    kBtnState, kBtnSkill, kBtnAction, kGuildMark, kGuildMarkBg, kGuild, kName, kLevel, kExp, kPeerage, kAdvPoint,
    kStatPoint, kStr, kDex, kCon, kSpr, kDamage, kMagicDamage, kDamageRate, kDefense, kHp, kMp, kFire, kIce,
    kLightning, kPoison, kCurse, kProHp, kProMp, kProShield, kDisposition, kPk, kPvp,
};
constexpr const char* kNames[StateWnd::kComposites] = {
    "btn_state", "btn_skill", "btn_action", "pan_guildmark", "pan_guildmarkbg", "lbl_guild", "lbl_name",
    "lbl_level", "lbl_exp", "lbl_peerage", "lbl_advpoint", "lbl_statpoint", "lbl_str", "lbl_dex", "lbl_con",
    "lbl_spr", "lbl_damage", "lbl_magicdamage", "lbl_damagerate", "lbl_defense", "lbl_hp", "lbl_mp", "lbl_fire",
    "lbl_ice", "lbl_lightning", "lbl_poison", "lbl_curse", "pro_hp", "pro_mp", "pro_shield", "lbl_disposition",
    "lbl_pk", "lbl_pvp",
};
// Ties the number of slots to the array size; it cannot notice two names in the wrong order.
static_assert(kPvp + 1 == StateWnd::kComposites);

constexpr std::uint32_t kShield = 1038;
// Maxima below this leave a bar alone, which keeps the division in Refresh away from zero.
constexpr float kLeastMaximum = 0.000001f;

// Clearing the low byte leaves 0x400 for the types 1024 to 1279, and 1038 to 1040 are then taken
// out: 1037 and 1041 are weapons, 1038 is not.
bool IsWeapon(std::uint32_t type) { return (type & ~0xFFu) == 0x400 && (type < kShield || type > 1040); }
bool IsSpecial(std::uint32_t type) { return type == 1034 || type == 1035 || type == 1039; }

template <typename Control>
Control* ControlOf(Framework::UI::IControl::IComposite* composite)
{
    // A missing composite and a control of another type both give null, so callers have one case
    // to skip.
    return composite != nullptr ? dynamic_cast<Control*>(composite->GetControl()) : nullptr;
}


} // namespace

// Fails only when there is no player character. Any other source may be absent: its fields then
// keep what the caller's sheet held, and the result is still true.
bool ReadStateSheet(StateSheet& sheet)
{
    auto* player = Framework::ModelCenter::Model2::IGameUser::ms_pInstance;
    Framework::Creature::IPC* pc = player != nullptr ? player->GetPC() : nullptr;
    if (pc == nullptr)
        return false;
    if (const auto* guilds = Framework::GameHandler::IOperation::IPCFunc::ms_pInstance) {
        const Framework::GameHandler::GuildMarkRecord mark = guilds->GetGuildMark(player->GetId());
        // The length is bounded by the array because a name that fills it may have no terminating
        // zero; the character's name below is read the same way.
        sheet.guild.assign(mark.name, strnlen(mark.name, sizeof(mark.name)));
        sheet.markIcon = mark.mark1;
        sheet.markBackground = mark.mark2;
    }
    if (const Framework::Creature::Info* info = pc->GetInfo())
        sheet.name.assign(info->szName, strnlen(info->szName, sizeof(info->szName)));
    if (const auto* levels = pc->GetArticleOf<Framework::Article::ILevel::IManager>()) {
        sheet.level = levels->GetValue() != nullptr ? levels->GetValue()->GetLevel() : 0;
        sheet.exp = levels->GetExp();
    }
    auto* table = Framework::Article::Level::IFlyweight::IContainer::ms_pInstance;
    // The lookup uses the level read just above, so the order matters. A level without a row gives
    // 0 as its experience.
    const Framework::Article::Level::IFlyweight* row = table != nullptr ? table->Find(sheet.level) : nullptr;
    sheet.levelExp = row != nullptr ? static_cast<std::int32_t>(row->Get()->dwExp) : 0;
    if (const auto* stats = pc->GetArticleOf<Framework::Article::IStat::IManager>()) {
        sheet.statPoints = stats->GetStatPoints();
        if (const auto* values = stats->GetValue() != nullptr ? stats->GetValue()->GetStats() : nullptr)
            sheet.stats = {values->wSTR, values->wDEX, values->wCON, values->wSPR};
    }
    // The record is taken for the current server time, so the values shown are those that hold at
    // this moment.
    if (const Framework::Article::StateRecord* state = Framework::ModelCenter::Model2::Actor::StateRecordAt(pc, Clock::ServerTime())) {
        const Framework::Article::StateRecord::Damage& damage = state->stDamage;
        // Pairs of minimum and maximum: 0 and 1 for stHand4, 2 and 3 for stHand5, 4 and 5 for
        // stAttack, 6 and 7 for stRange, 8 and 9 for stMagic. ShownDamage and Refresh use these
        // positions as plain numbers.
        sheet.damage = {damage.stHand4.nMin,  damage.stHand4.nMax, damage.stHand5.nMin, damage.stHand5.nMax,
                        damage.stAttack.nMin, damage.stAttack.nMax, damage.stRange.nMin, damage.stRange.nMax,
                        damage.stMagic.nMin,  damage.stMagic.nMax};
        sheet.attackRate = state->wAttackRating;
        sheet.defenseMin = state->stDefense.nMin;
        sheet.defenseMax = state->stDefense.nMax;
        sheet.hp = state->fHP;
        sheet.mp = state->fMP;
        sheet.maxHp = state->fMaxHP;
        sheet.maxMp = state->fMaxMP;
        // The copy does not check its target, so resists needs at least as many elements as
        // byResist.
        std::copy(std::begin(state->byResist), std::end(state->byResist), sheet.resists.begin());
    }
    if (auto* inven = Framework::GameHandler::IInven::IReference::ms_pInstance)
        sheet.weapons = {Framework::Article::Item::TypeOf(inven->GetSuitItem(4)),
                         Framework::Article::Item::TypeOf(inven->GetSuitItem(5))};
    return true;
}

// Picks the damage pair to show from the two weapon types. One weapon or none shows the attack
// pair, and a special weapon in either place shows the range pair instead.
std::pair<std::int32_t, std::int32_t> ShownDamage(const StateSheet& sheet)
{
    const auto& d = sheet.damage;
    const bool a = IsWeapon(sheet.weapons[0]);
    const bool b = IsWeapon(sheet.weapons[1]);
    const bool special = (a && IsSpecial(sheet.weapons[0])) || (b && IsSpecial(sheet.weapons[1]));
    // Two ordinary weapons show the span over both hands, not a sum: 10 to 20 and 15 to 18 give
    // 10~20, while 10 to 20 and 15 to 30 give 10~30.
    if (a && b)
        return special ? std::pair{d[6], d[7]} : std::pair{std::min(d[0], d[2]), std::max(d[1], d[3])};
    if (a || b)
        return special ? std::pair{d[6], d[7]} : std::pair{d[4], d[5]};
    return {d[4], d[5]};
}

StateWnd::StateWnd() : Base(kId, "UI/Game2/CharWindow/ui_statewnd.txt")
{
    // A name missing from the layout leaves a null entry, which ControlOf turns into a skipped
    // update later.
    for (std::size_t i = 0; i < kComposites; ++i)
        m_Composites[i] = FindComposite(*this, kNames[i]);
    // The image ids must be known before the first Refresh below, which puts them into the guild
    // panels.
    m_nIconImage = Framework::UI::Control::ImageIdOf("guildicon");
    m_nBackgroundImage = Framework::UI::Control::ImageIdOf("guildbg");
    Check(kBtnState);
    StateSheet sheet;
    // Without a character the controls keep what the layout gave them until a later time message
    // finds one.
    if (ReadStateSheet(sheet))
        Refresh(sheet);
}

// Sets all three page buttons, so that checking one also clears the other two.
void StateWnd::Check(std::size_t checked)
{
    for (std::size_t i : {kBtnState, kBtnSkill, kBtnAction}) {
        if (auto* button = ControlOf<Framework::UI::Control::Button>(m_Composites[i]))
            button->SetCheck(i == checked);
    }
}

void StateWnd::SetLabel(std::size_t index, const std::string& text)
{
    if (auto* label = ControlOf<Framework::UI::Control::Label>(m_Composites[index]))
        label->SetText(text);
}

void StateWnd::Refresh(const StateSheet& sheet)
{
    using Framework::ModelCenter::Model2::Actor::Info::EscapeName;
    const auto mark = [this](std::size_t index, std::int32_t image, std::uint16_t at) {
        if (auto* panel = ControlOf<Framework::UI::Control::Panel>(m_Composites[index])) {
            // Starts from the panel's present image so that its remaining fields survive; only the
            // image id and the index are replaced.
            Framework::UI::ImageInfo picture = panel->GetImage();
            picture.imageId = image;
            picture.index = at;
            panel->SetImage(picture);
        }
    };
    mark(kGuildMark, m_nIconImage, sheet.markIcon);
    mark(kGuildMarkBg, m_nBackgroundImage, sheet.markBackground);
    SetLabel(kGuild, EscapeName(sheet.guild));
    SetLabel(kName, EscapeName(sheet.name));
    SetLabel(kLevel, Util::Format("%u", static_cast<unsigned>(sheet.level)));
    SetLabel(kExp, Util::Format("%u/%d", sheet.exp, sheet.levelExp));
    SetLabel(kPeerage, "0");
    SetLabel(kAdvPoint, "0");
    SetLabel(kStatPoint, Util::Format("%u", static_cast<unsigned>(sheet.statPoints)));
    // Slot kStr + i belongs to stats[i], so i = 2 writes kCon.
    for (std::size_t i = 0; i < sheet.stats.size(); ++i)
        SetLabel(kStr + i, Util::Format("%u", static_cast<unsigned>(sheet.stats[i])));
    const auto [low, high] = ShownDamage(sheet);
    SetLabel(kDamage, Util::Format("%d~%d", low, high));
    SetLabel(kMagicDamage, Util::Format("%d~%d", sheet.damage[8], sheet.damage[9]));
    SetLabel(kDamageRate, Util::Format("%u", static_cast<unsigned>(sheet.attackRate)));
    SetLabel(kDefense, Util::Format("%d~%d", sheet.defenseMin, sheet.defenseMax));
    // The casts drop the fraction: 99.9 of 150.0 is shown as 99/150, while the bars below use the
    // exact values.
    SetLabel(kHp, Util::Format("%d/%d", static_cast<int>(sheet.hp), static_cast<int>(sheet.maxHp)));
    SetLabel(kMp, Util::Format("%d/%d", static_cast<int>(sheet.mp), static_cast<int>(sheet.maxMp)));
    for (std::size_t i = 0; i < sheet.resists.size(); ++i)
        SetLabel(kFire + i, Util::Format("%u", static_cast<unsigned>(sheet.resists[i])));
    const auto bar = [this](std::size_t index, float value, float maximum) {
        auto* control = ControlOf<Framework::UI::Control::ProcessBar>(m_Composites[index]);
        // The bar takes a percentage: 50 of 200 gives 25. With a maximum near zero it keeps its
        // last value. The ratio is passed on without a clamp.
        if (control != nullptr && maximum >= kLeastMaximum)
            control->SetPercent(value / maximum * 100.0f);
    };
    bar(kProHp, sheet.hp, sheet.maxHp);
    bar(kProMp, sheet.mp, sheet.maxMp);
}

bool StateWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message->GetType() == CTimeMsg::kType) {
        // A fresh sheet for each message means that a source which has gone away shows its
        // defaults and not old values.
        StateSheet sheet;
        if (ReadStateSheet(sheet))
            Refresh(sheet);
    }
    // The message is never reported as taken, not even the time message that was used.
    return false;
}

bool StateWnd::OnClose()
{
    auto* info = Framework::GameHandler::IPCInfo::IUIHandler::ms_pInstance;
    // The first test also rules out a null info for the two calls below.
    if (!IsOpen(info) || IsOpen(Framework::GameHandler::ISkill::IUIHandler::ms_pInstance) ||
        IsOpen(Framework::GameHandler::IEmotiMotion::IUIHandler::ms_pInstance))
        return false;
    info->Hide();
    // Asks again after hiding, so the answer is false if the window is still shown.
    return !info->IsShown();
}

bool StateWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type != Framework::UI::IControl::kButton || subtype != 1)
        return false;
    auto* info = Framework::GameHandler::IPCInfo::IUIHandler::ms_pInstance;
    // Moves the check mark, hides this page and then shows the next one. Either feature may be
    // absent; without the next one, this page is still hidden.
    const auto swap = [this, info](std::size_t checked, Framework::GameHandler::IWindowToggle* next) {
        Check(checked);
        if (info != nullptr)
            info->Hide();
        if (next != nullptr)
            next->Show();
    };
    // The position in this array is the number given to RaiseStat, so "btn_con" raises stat 2.
    // Reordering the names would raise the wrong stat.
    constexpr const char* kRaises[] = {"btn_str", "btn_dex", "btn_con", "btn_spr"};
    if (name == "btn_state") {
        Check(kBtnState);
    } else if (name == "btn_skill") {
        swap(kBtnSkill, Framework::GameHandler::ISkill::IUIHandler::ms_pInstance);
    } else if (name == "btn_action") {
        swap(kBtnAction, Framework::GameHandler::IEmotiMotion::IUIHandler::ms_pInstance);
    } else if (name == "btn_exit") {
        if (info != nullptr)
            info->Hide();
    } else {
        const auto* raise = std::find(std::begin(kRaises), std::end(kRaises), name);
        if (raise == std::end(kRaises))
            return false;
        // Just passes the request on. The labels follow when a later time message reads the stats
        // again.
        if (info != nullptr)
            info->RaiseStat(static_cast<std::uint32_t>(raise - std::begin(kRaises)));
    }
    return true;
}

} // namespace Framework::UIHandler::Handler::CharWindow
