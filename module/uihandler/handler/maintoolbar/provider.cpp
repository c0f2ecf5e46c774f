/*
 * Keeps the main tool bar in step with the player's character and turns its clicks into calls on
 * the game's feature handlers. The constructor and UpdateAll fill the whole bar, while each tick
 * refreshes the values that change often: hit points, experience, level, belt counts and cooling,
 * quick slots and the help button's blink. Belt pictures, name and class change only through
 * UpdateAll, so whoever alters them must post that message. Feature handlers and the character are
 * looked up at each use and may be null; a missing one leaves its part of the bar unchanged or
 * empty.
 */
#include "module/uihandler/handler/maintoolbar/provider.h"

#include <array>

#include "module/controller/message/timemsg.h"
#include "module/gamehandler/auction.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/emotimotion.h"
#include "module/gamehandler/guild/provider.h"
#include "module/gamehandler/helpdialog.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/maintoolbar.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/operation.h"
#include "module/gamehandler/party.h"
#include "module/gamehandler/pcinfo.h"
#include "module/gamehandler/quest.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/modelcenter/environment/environment.h"
#include "module/modelcenter/model2/actor/info/dress.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/system/math/math_util.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/control/button.h"
#include "module/ui/control/item.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"
#include "module/ui/control/processbar.h"
#include "module/ui/control/quickslot.h"
#include "module/uihandler/handler/common/itemwnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "module/uihandler/handlers.h"
#include "share/logicobject/article/icooltime.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/istyle.h"
#include "share/logicobject/creature/ipc.h"

namespace Framework::UIHandler::Handler::MainToolBar {

namespace {

namespace GH = Framework::GameHandler;
using Framework::UI::Control::Button;
using Framework::UI::Control::Item;
using Framework::UI::Control::Label;
using Framework::UI::Control::Panel;
using Framework::UI::Control::ProcessBar;

constexpr std::array<const char*, Provider::kBeltCells> kBeltCellNames = {"item0", "item1", "item2"};
constexpr std::array<const char*, Provider::kBeltCells> kBeltCountNames = {"lbl_item0", "lbl_item1", "lbl_item2"};
// The buttons with a tool-tip, in the order of their texts 0x07 to 0x0e of category 0x28.
constexpr std::array<const char*, 8> kTippedButtons = {"btn_char", "btn_quest", "btn_inv",    "btn_party",
                                                      "btn_cam",  "btn_system", "btn_help", "btn_run"};
constexpr std::uint16_t kToolBarTexts = 0x28;
constexpr std::uint16_t kFirstTipText = 0x07;
constexpr std::int32_t kSystemWindow = 35;
constexpr std::uint32_t kClassPictures = 80;
constexpr std::uint32_t kClasses = 4;
// Maxima below this count as zero, so no percentage is divided by them.
constexpr float kLeast = 0.000001f;

// May be null; callers test it before use.
GH::IMainToolBar::IUIHandler* Bar() { return GH::IMainToolBar::IUIHandler::ms_pInstance; }

Framework::Creature::IPC* Character() { return Framework::ModelCenter::Model2::LocalPC(); }

template <typename Article>
Article* ArticleOf(Framework::Creature::IPC* pc)
{
    return pc != nullptr ? pc->GetArticleOf<Article>() : nullptr;
}

// Shows or hides the feature's window as it is shown or hidden now.
void Flip(GH::IWindowToggle* window)
{
    if (window == nullptr)
        return;
    // The window's own state decides, not a flag kept here, so the button stays right when the
    // window was opened or closed by other means.
    if (window->IsShown())
        window->Hide();
    else
        window->Show();
}

bool Shown(const GH::IWindowToggle* window) { return window != nullptr && window->IsShown(); }

// The button's tool-tip becomes the text.
void SetButtonTooltip(Button& button, const std::string& text)
{
    Framework::UI::ControlProperty property;
    // Starts from the button's current properties, so applying them back changes only the
    // tool-tip.
    property.button = button.GetProperty();
    property.button.tooltip = text;
    button.ApplyProperty(property);
}

} // namespace

std::uint32_t ExperiencePercent(std::uint32_t experience, std::uint32_t needed)
{
    // The product is formed in 64 bits because experience times 100 passes the 32-bit range above
    // 42,949,672. For 50,000,000 of 100,000,000 it is 5,000,000,000, and the result is 50. The
    // quotient is truncated and not capped at 100.
    return needed == 0 ? 0 : static_cast<std::uint32_t>(std::uint64_t{experience} * 100 / needed);
}

Provider::Provider() : Base(static_cast<std::uint32_t>(kId), "UI/Game2/ui_maintoolbar.txt")
{
    UpdateAll();
    // The button's check mark starts from the game's run mode; afterwards ToggleRun keeps the two
    // together.
    if (auto* run = m_Check.Need<Button>(*this, "btn_run"))
        run->SetCheck(Bar() != nullptr && Bar()->GetRunMode() != 0);
    for (std::size_t i = 0; i < kTippedButtons.size(); ++i)
        if (auto* button = m_Check.Need<Button>(*this, kTippedButtons[i]))
            SetButtonTooltip(*button, "<font=3>" + GameText(0, kToolBarTexts, static_cast<std::uint16_t>(kFirstTipText + i)) + "</font>");
    for (const char* name : kBeltCellNames)
        if (auto* cell = m_Check.Need<Item>(*this, name))
            cell->CreateCoolTimePanel();
    m_dwNextBlink = Clock::ServerTime() + kBlinkPeriod;
}

bool Provider::OnMessage(Framework::System::IMessage* message)
{
    namespace TM = GH::Message::MainToolBar;
    // The message is read without a null test, so callers must pass a real one. A tick is reported
    // as not taken, while the three tool bar messages are taken.
    switch (message->GetType()) {
    case CTimeMsg::kType:
        OnTick();
        return false;
    case TM::UpdateAll::kType:
        UpdateAll();
        return true;
    case TM::PressRun::kType:
        ToggleRun();
        return true;
    case TM::ChangeMode::kType:
        ChangeStyle(static_cast<const TM::ChangeMode*>(message)->m_dwMode);
        return true;
    default:
        return false;
    }
}

void Provider::OnTick()
{
    // Before a game user exists nothing is refreshed, and the help button does not blink either.
    if (Framework::ModelCenter::Model2::IGameUser::ms_pInstance == nullptr)
        return;
    ShowHitPoints();
    ShowExperience();
    ShowLevel();
    ShowBeltCounts();
    ShowBeltCoolTime();
    m_QuickSlot.Tick();
    Blink();
}

void Provider::UpdateAll()
{
    // Quick slot contents are refreshed before the controls that display them. Belt counts and
    // cooling are left out here and follow with the next tick.
    m_QuickSlot.RefreshContents();
    m_QuickSlot.RefreshControls();
    ShowHitPoints();
    ShowExperience();
    ShowLevel();
    ShowNameAndClass();
    ShowBeltCells();
}

void Provider::ShowHitPoints()
{
    auto* states = ArticleOf<Framework::Article::IState::IManager>(Character());
    const Framework::Article::IState* state = states != nullptr ? states->GetState(Clock::ServerTime()) : nullptr;
    // Without a character, a state for the current server time or its record, the last shown
    // values stay.
    if (state == nullptr || state->GetRecord() == nullptr)
        return;
    const Framework::Article::StateRecord& record = *state->GetRecord();
    const auto show = [this](const char* labelName, const char* barName, float current, float maximum) {
        // Values are cut to whole numbers for the label, while the bar uses the exact ones: 150.7
        // of 200 reads "150 / 200" and sets the bar to 75.35.
        if (auto* label = m_Check.Need<Label>(*this, labelName))
            label->SetText(Util::Format("%d / %d", Math::TruncSaturate(current), Math::TruncSaturate(maximum)));
        // With a maximum of about zero the label is still written, but the bar keeps its last
        // position.
        if (maximum >= kLeast)
            if (auto* bar = m_Check.Need<ProcessBar>(*this, barName))
                bar->SetPercent(current / maximum * 100.0f);
    };
    show("lbl_hp", "hp", record.fHP, record.fMaxHP);
    show("lbl_mp", "mp", record.fMP, record.fMaxMP);
}

void Provider::ShowExperience()
{
    auto* levels = ArticleOf<Framework::Article::ILevel::IManager>(Character());
    if (levels == nullptr || levels->GetValue() == nullptr)
        return;
    auto* table = Framework::Article::Level::IFlyweight::IContainer::GetInstance();
    const Framework::Article::Level::IFlyweight* row = table != nullptr ? table->Find(levels->GetValue()->GetLevel()) : nullptr;
    // A level without a table row counts as needing 0, which gives "EXP 0%" and leaves the bar
    // alone.
    const std::uint32_t needed = row != nullptr ? row->Get()->dwExp : 0;
    const std::uint32_t experience = levels->GetExp();
    if (auto* label = m_Check.Need<Label>(*this, "lbl_exp"))
        label->SetText(Util::Format("EXP %u%%", ExperiencePercent(experience, needed)));
    // The bar gets the fraction that the label drops: 333 of 1000 reads "EXP 33%" and sets the bar
    // to 33.3.
    if (static_cast<float>(needed) >= kLeast)
        if (auto* bar = m_Check.Need<ProcessBar>(*this, "exp"))
            bar->SetPercent(static_cast<float>(experience) / static_cast<float>(needed) * 100.0f);
}

void Provider::ShowLevel()
{
    auto* levels = ArticleOf<Framework::Article::ILevel::IManager>(Character());
    if (levels == nullptr || levels->GetValue() == nullptr)
        return;
    if (auto* panel = m_Check.Need<Panel>(*this, "pan_pclevel"))
        panel->SetText(Util::Format("Lv.%d", static_cast<int>(levels->GetValue()->GetLevel())));
}

void Provider::ShowNameAndClass()
{
    const Framework::Creature::IPC* pc = Character();
    const Framework::Creature::Info* info = pc != nullptr ? pc->GetInfo() : nullptr;
    if (info == nullptr)
        return;
    if (auto* name = m_Check.Need<Panel>(*this, "pan_pcname"))
        name->SetText(Framework::ModelCenter::Model2::Actor::Info::EscapeName(GH::Guild::OwnName(*pc)));
    if (auto* picture = m_Check.Need<Panel>(*this, "pan_class")) {
        Framework::UI::ImageInfo image = picture->GetImage();
        // The four classes have consecutive pictures, so class 2 shows index 82. A class number of
        // 4 or more keeps the current picture instead of running past them.
        if (info->stRecord.PCCLASS < kClasses)
            image.index = static_cast<std::int32_t>(kClassPictures + info->stRecord.PCCLASS);
        picture->SetImage(image);
    }
}

void Provider::ShowBeltCells()
{
    for (std::uint32_t i = 0; i < kBeltCells; ++i)
        if (auto* cell = m_Check.Need<Item>(*this, kBeltCellNames[i]))
            Common::ShowItem(*cell, Bar() != nullptr ? Bar()->GetBeltItem(GH::IMainToolBar::kFirstBeltPlace + i) : nullptr);
}

void Provider::ShowBeltCounts()
{
    for (std::uint32_t i = 0; i < kBeltCells; ++i) {
        const int count = Bar() != nullptr ? Bar()->CountBeltItem(GH::IMainToolBar::kFirstBeltPlace + i) : 0;
        if (auto* label = m_Check.Need<Label>(*this, kBeltCountNames[i]))
            label->SetText(count != 0 ? Util::Format("%d", count) : std::string());
    }
}

void Provider::ShowBeltCoolTime()
{
    auto* coolTimes = ArticleOf<Framework::Article::ICoolTime::IManager>(Character());
    if (coolTimes == nullptr)
        return;
    const std::uint32_t now = Clock::ServerTime();
    // The cooling times are brought up to the current server time before readiness is read, so
    // that the answer below matches the same moment.
    coolTimes->Update(now);
    const Framework::Article::ICoolTime* coolTime = coolTimes->Get(0);
    if (coolTime == nullptr)
        return;
    const bool cooling = !coolTime->IsReady();
    // When nothing is cooling and nothing was at the last check, there is no effect to play or
    // stop. The remembered flag lets the first ready tick through once, to end the effect.
    if (!cooling && !m_bBeltCooling)
        return;
    // The two values are the start and the end of the cooling in server time. With a start of
    // 10000, an end of 15000 and a current time of 12000, the effect gets 2000 elapsed out of
    // 5000.
    const std::uint32_t* period = coolTime->GetPeriod();
    for (const char* name : kBeltCellNames) {
        auto* cell = m_Check.Need<Item>(*this, name);
        // Empty cells show no cooling; the one time drives whichever of the three cells hold an
        // item.
        if (cell == nullptr || cell->GetItem() == nullptr)
            continue;
        if (cooling)
            cell->PlayCoolTimeEffect(static_cast<std::int32_t>(now - period[0]), static_cast<std::int32_t>(period[1] - period[0]));
        else
            cell->SetCoolTimeEffectStarted(false);
    }
    // Updated only after the cells were handled, since the early return above compares against the
    // previous tick.
    m_bBeltCooling = cooling;
}

void Provider::Blink()
{
    // Once the help button has been pressed, the blinking stays off for the life of this window.
    if (m_bBlinkFinished)
        return;
    const std::uint32_t now = Clock::ServerTime();
    // The signed difference keeps the comparison right when the 32-bit clock wraps: with a due
    // time of 0x10 and a current time of 0xFFFFFFF0 it is -32, so the blink is not due yet.
    if (static_cast<std::int32_t>(now - m_dwNextBlink) < 0)
        return;
    m_bBlink = !m_bBlink;
    // Counted from now and not from the missed due time, so a long pause leads to one change and
    // not to a quick series.
    m_dwNextBlink = now + kBlinkPeriod;
    if (auto* help = m_Check.Need<Button>(*this, "btn_help"))
        help->ShowImageState(m_bBlink ? Framework::UI::kImageOver : Framework::UI::kImageNone);
}

void Provider::ToggleRun()
{
    if (Bar() == nullptr)
        return;
    // The new mode is worked out once and given to both the game and the button. Without a handler
    // neither changes, so the check mark cannot drift from the mode.
    const bool run = Bar()->GetRunMode() == 0;
    Bar()->SetRun(run ? 1 : 0);
    if (auto* button = m_Check.Need<Button>(*this, "btn_run"))
        button->SetCheck(run);
}

void Provider::ChangeStyle(std::uint32_t style)
{
    auto* styles = ArticleOf<Framework::Article::IStyle::IManager>(Character());
    if (styles != nullptr && styles->GetValue() != nullptr)
        styles->GetValue()->SetStyleCode(static_cast<Framework::Article::IStyle::Code>(style & 0xFFu));
    if (GH::IOperation::IPCFunc::ms_pInstance != nullptr)
        GH::IOperation::IPCFunc::ms_pInstance->RefreshAppearance();
}

void Provider::OnCharacterButton()
{
    GH::IWindowToggle* state = GH::IPCInfo::IUIHandler::ms_pInstance;
    GH::IWindowToggle* skill = GH::ISkill::IUIHandler::ms_pInstance;
    GH::IWindowToggle* emotion = GH::IEmotiMotion::IUIHandler::ms_pInstance;
    // All three states are read before anything changes. The button closes the one open window, or
    // opens the state window when none is open; with two or three open it does nothing.
    const bool stateOpen = Shown(state);
    const bool skillOpen = Shown(skill);
    const bool emotionOpen = Shown(emotion);
    if (stateOpen && !skillOpen && !emotionOpen)
        state->Hide();
    else if (!stateOpen && !skillOpen && !emotionOpen && state != nullptr)
        state->Show();
    else if (skillOpen && !stateOpen && !emotionOpen)
        skill->Hide();
    else if (emotionOpen && !stateOpen && !skillOpen)
        emotion->Hide();
}

void Provider::OnStoreButton()
{
    GH::IAuction* store = GH::IAuction::ms_pInstance;
    // When a store is not allowed, or there is no store handler, the player gets two system lines
    // in the chat instead.
    if (store != nullptr && store->IsStoreAllowed() != 0) {
        store->SetUpStore();
        return;
    }
    if (GH::IChat::IUIHandler::ms_pInstance == nullptr)
        return;
    GH::IChat::IUIHandler::ms_pInstance->AddLine(GH::IChat::kSystemLine, GameText(0, 0x28, 0x0f));
    GH::IChat::IUIHandler::ms_pInstance->AddLine(GH::IChat::kSystemLine, GameText(0, 0x6e, 0x6c));
}

bool Provider::OnButton(const std::string& name)
{
    if (name == "btn_char") {
        OnCharacterButton();
    } else if (name == "btn_quest") {
        Flip(GH::IQuest::IUIHandler::ms_pInstance);
    } else if (name == "btn_inv") {
        // The inventory has its own show and hide calls, so it does not go through Flip.
        if (GH::IInven::IUIHandler* inventory = GH::IInven::IUIHandler::ms_pInstance) {
            if (inventory->IsWindowShown() != 0)
                inventory->HideWindow();
            else
                inventory->ShowWindow();
        }
    } else if (name == "btn_party") {
        Flip(GH::IParty::IUIHandler::ms_pInstance);
    } else if (name == "btn_cam") {
        // Returns the camera to its fixed distance and angles. Without a camera the click is still
        // taken.
        if (C3DCamera* camera = EnvironmentCamera()) {
            camera->SetDistance(kCameraDistance);
            camera->SetHorizontalAngle(kCameraHorizontal);
            camera->SetVerticalAngle(kCameraVertical);
        }
    } else if (name == "btn_system") {
        if (UI::IUIHandler::IReference::ms_pInstance != nullptr && UI::IUIHandler::IFactory::ms_pInstance != nullptr) {
            // Being registered counts as being open: the system window is destroyed to close it
            // and created anew to open it, so it keeps no state between openings.
            if (UI::IUIHandler::IReference::ms_pInstance->Find(kSystemWindow) != nullptr)
                UI::IUIHandler::IFactory::ms_pInstance->Destroy(kSystemWindow);
            else
                UI::IUIHandler::IFactory::ms_pInstance->Create(kSystemWindow);
        }
    } else if (name == "btn_help") {
        Flip(GH::IHelpDialog::IUIHandler::ms_pInstance);
        // The click ends the blinking even when there is no help window to open.
        if (FindComposite(*this, "btn_help") != nullptr)
            m_bBlinkFinished = true;
    } else if (name == "btn_run") {
        ToggleRun();
    } else if (name == "btn_pcstore") {
        OnStoreButton();
    } else if (name == "btn_slot_up") {
        if (Bar() != nullptr)
            Bar()->NextPage();
    } else if (name == "btn_slot_down") {
        if (Bar() != nullptr)
            Bar()->PreviousPage();
    } else {
        return false;
    }
    // A known button name is taken even if its handler was missing and nothing happened; only
    // unknown names return false.
    return true;
}

bool Provider::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type == Framework::UI::IControl::kButton)
        return subtype == 1 && OnButton(name);
    if (type == Framework::UI::IControl::kItem) {
        for (std::uint32_t i = 0; i < kBeltCells; ++i) {
            // Without a tool bar handler no cell matches, so the event ends as not taken.
            if (name != kBeltCellNames[i] || Bar() == nullptr)
                continue;
            // Subtype 1 sets the belt place and 2 uses its item; for a belt cell, other subtypes
            // are not taken.
            if (subtype == 1)
                Bar()->SetBeltItem(GH::IMainToolBar::kFirstBeltPlace + i);
            else if (subtype == 2)
                Bar()->UseBeltItem(GH::IMainToolBar::kFirstBeltPlace + i);
            else
                return false;
            return true;
        }
        return false;
    }
    if (type != Framework::UI::IControl::kQuickSlotCtrl)
        return false;
    switch (subtype) {
    case QuickSlot::kPress: m_QuickSlot.Press(name); return true;
    case QuickSlot::kClear: m_QuickSlot.Clear(name); return true;
    case QuickSlot::kRefresh: m_QuickSlot.RefreshControls(); return true;
    // These quick slot events are taken without any action, so they count as handled here.
    case 4: case 5: case 11: return true;
    default: return false;
    }
}

} // namespace Framework::UIHandler::Handler::MainToolBar
