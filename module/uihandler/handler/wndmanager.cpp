/*
 * Opens and closes the game's windows in answer to show and hide messages. OnMessage first handles
 * the messages that need special work, then looks the rest up in a sorted table, and broadcasts
 * what it does not find there. m_Positions, indexed by window id, carries a window's place from
 * its hide to its next show. Modal questions take a round trip: the pending question is turned
 * into a posted box request, that request opens the message box, and the box's hide message brings
 * the answer to the modal handler or to the owner window.
 */
#include "module/uihandler/handler/wndmanager.h"

#include <algorithm>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/modal.h"
#include "module/modelcenter/model2/actor/info/dress.h"
#include "module/ui/message.h"
#include "module/ui/uihandler.h"
#include "module/ui/window.h"
#include "module/uihandler/handler.h"
#include "module/uihandler/handler/common/msgboxwnd.h"
#include "module/uihandler/handler/common/skillresetwnd.h"
#include "module/uihandler/handler/common/tooltipwnd.h"
#include "module/uihandler/handler/guild/markconfirmwnd.h"
#include "module/uihandler/handler/guild/memberinfownd.h"
#include "module/uihandler/message/envwndmsg.h"
#include "platform/debug.h"

namespace Framework::UIHandler::Handler {

namespace {

namespace GM = Framework::GameHandler::Message;
using Framework::GameHandler::IModal;

// Counts the managers made so far. The constructor takes the raised value as its generation, so
// the first manager gets 1 and a later one gets a different number.
std::uint32_t g_dwWndManagers = 0;

// Where an opened window goes: nowhere (it keeps its layout's place), its layout's place or its
// remembered position, each moved clear of the windows shown where the screen has room, or the
// guild window's remembered position + (20, 80) (over the guild window, whose child it is).
enum class Place : std::uint8_t { None, Layout, Saved, Guild };

// A show or hide row: a show creates the window (and places a new one); a hide stores the open
// window's position into the listed ids, then destroys it.
struct Row {
    // The key of the binary search in OnMessage.
    std::uint32_t message;
    // Also the index into m_Positions, so it has to lie between 0 and the last window id.
    std::int8_t window;
    bool show;
    Place place;
    // Unused slots hold -1. Several ids let windows share a place: hiding window 15 stores its
    // position for 15, 14 and 24, so whichever of them opens next appears there.
    std::array<std::int8_t, 3> saveInto;
};

// Save skips negative ids, so a hide with this list remembers nothing.
constexpr std::array<std::int8_t, 3> kNone{-1, -1, -1};

// Without a place the window is neither moved nor kept clear of others.
constexpr Row Open(std::uint32_t message, std::int8_t window, Place place = Place::None)
{
    return {message, window, true, place, kNone};
}
// The place is not read for a hide; it is filled in just to complete the row.
constexpr Row Close(std::uint32_t message, std::int8_t window, std::array<std::int8_t, 3> saveInto = kNone)
{
    return {message, window, false, Place::None, saveInto};
}
// Into(3, 46) gives {3, 46, -1}.
constexpr std::array<std::int8_t, 3> Into(std::int8_t a, std::int8_t b = -1, std::int8_t c = -1) { return {a, b, c}; }

// The rows in ascending message id; the messages with more to do are handled before the table.
constexpr Row kRows[] = {
    Open(::Model::Message::EnvWnd::ShowEnvWnd::kType, 53),
    Close(::Model::Message::EnvWnd::HideEnvWnd::kType, 53),
    Open(GM::Quest::ShowUI::kType, 4, Place::Saved),
    Close(GM::Quest::HideUI::kType, 4, Into(4)),
    Open(GM::Party::ShowUI::kType, 3, Place::Saved),
    Close(GM::Party::HideUI::kType, 3, Into(3, 46)),
    Open(GM::Party::ShowStatus::kType, 2),
    Close(GM::Party::HideStatus::kType, 2),
    Open(GM::NPCDialog::ShowUI::kType, 1, Place::Saved),
    Close(GM::NPCDialog::HideUI::kType, 1, Into(1)),
    Open(GM::Chat::ShowUI::kType, 6),
    Close(GM::Chat::HideUI::kType, 6),
    Close(GM::Chat::HideBubbleUI::kType, 32),
    Open(GM::MainToolBar::ShowUI::kType, 7),
    Close(GM::MainToolBar::HideUI::kType, 7),
    Open(GM::PCDialog::ShowUI::kType, 13),
    Close(GM::PCDialog::HideUI::kType, 13),
    Open(GM::Inven::ShowUI::kType, 8, Place::Saved),
    Close(GM::Inven::HideUI::kType, 8, Into(8)),
    Open(GM::Storage::ShowUI::kType, 12, Place::Saved),
    Close(GM::Storage::HideUI::kType, 12, Into(12)),
    Open(GM::Shop::ShowUI::kType, 9, Place::Saved),
    Close(GM::Shop::HideUI::kType, 9, Into(9)),
    Open(GM::Trade::ShowUI::kType, 10, Place::Saved),
    Close(GM::Trade::HideUI::kType, 10, Into(10)),
    Close(GM::ToolTip::HideUI::kType, 11),
    Open(GM::PCInfo::ShowUI::kType, 15, Place::Saved),
    Close(GM::PCInfo::HideUI::kType, 15, Into(15, 14, 24)),
    Open(GM::Skill::ShowUI::kType, 14, Place::Saved),
    Close(GM::Skill::HideUI::kType, 14, Into(15, 14, 24)),
    Open(GM::Skill::ResetShowUI::kType, 44, Place::Saved),
    Close(GM::Skill::ResetHideUI::kType, 44),
    Close(GM::SelectCreate::HideStartMap::kType, 20),
    Open(GM::SelectChannel::ShowUI::kType, 19, Place::Saved),
    Close(GM::SelectChannel::HideUI::kType, 19, Into(19)),
    Open(GM::HelpDialog::ShowUI::kType, 21, Place::Saved),
    Close(GM::HelpDialog::HideUI::kType, 21, Into(21)),
    Open(GM::EmotiMotion::ShowUI::kType, 24, Place::Saved),
    Close(GM::EmotiMotion::HideUI::kType, 24, Into(24, 15, 14)),
    Open(GM::Target::ShowUI::kType, 27),
    Close(GM::Target::HideUI::kType, 27),
    Open(GM::Status::ShowUI::kType, 26),
    Close(GM::Status::HideUI::kType, 26),
    Open(GM::Minimap::ShowUI::kType, 28),
    Close(GM::Minimap::HideUI::kType, 28),
    Open(GM::Minimap::ShowBigmapUI::kType, 29, Place::Saved),
    Close(GM::Minimap::HideBigmapUI::kType, 29, Into(29)),
    Open(GM::SystemWnd::ShowUI::kType, 35, Place::Layout),
    Close(GM::SystemWnd::HideUI::kType, 35),
    Open(GM::Servant::ShowUI::kType, 36),
    Close(GM::Servant::HideUI::kType, 36),
    Open(GM::DeathWnd::ShowUI::kType, 38, Place::Saved),
    Close(GM::DeathWnd::HideUI::kType, 38),
    Open(GM::MiniHelp::ShowUI::kType, 39),
    Close(GM::MiniHelp::HideUI::kType, 39),
    Open(GM::Option::ShowUI::kType, 40, Place::Layout),
    Close(GM::Option::HideUI::kType, 40),
    Open(GM::Auction::PCStoreShowUI::kType, 41, Place::Saved),
    Close(GM::Auction::PCStoreHideUI::kType, 41, Into(41)),
    Open(GM::Repair::ShowUI::kType, 42, Place::Saved),
    Close(GM::Repair::HideUI::kType, 42, Into(42)),
    Open(GM::Guild::ShowUI::kType, 46, Place::Saved),
    Close(GM::Guild::HideUI::kType, 46, Into(3, 46)),
    Open(GM::Guild::NameShowUI::kType, 45, Place::Saved),
    Close(GM::Guild::NameHideUI::kType, 45),
    Open(GM::Guild::NoticeShowUI::kType, 47, Place::Guild),
    Close(GM::Guild::NoticeHideUI::kType, 47),
    Open(GM::Guild::ChangeGradeShowUI::kType, 48, Place::Guild),
    Close(GM::Guild::ChangeGradeHideUI::kType, 48),
    Open(GM::Guild::MemberInfoShowUI::kType, 49, Place::Guild),
    Close(GM::Guild::MemberInfoHideUI::kType, 49),
    Open(GM::Guild::MarkSelectShowUI::kType, 50, Place::Saved),
    Close(GM::Guild::MarkSelectHideUI::kType, 50),
    Open(GM::Guild::GradeManageShowUI::kType, 52, Place::Guild),
    Close(GM::Guild::GradeManageHideUI::kType, 52),
    Open(GM::Guild::MarkConfirmShowUI::kType, 51, Place::Saved),
    Close(GM::Guild::MarkConfirmHideUI::kType, 51),
    Open(GM::Upgrade::ShowUI::kType, 43, Place::Saved),
    Close(GM::Upgrade::HideUI::kType, 43, Into(43)),
};
// A row inserted out of order stops the build instead of making lookups miss. Equal neighbours
// would pass this test, and the lookup would then find the first of them, so a message should have
// a single row.
static_assert(std::is_sorted(std::begin(kRows), std::end(kRows),
                             [](const Row& a, const Row& b) { return a.message < b.message; }),
              "the rows are looked up by binary search");

// The default positions that ResetPositions sets.
struct Default {
    // Used as an index into m_Positions without a range check.
    std::int8_t window;
    WndManager::Point at;
};
// Windows that store their positions for one another, such as 14, 15 and 24, start from the same
// point. The position of an id not listed here is left as it is by ResetPositions.
constexpr Default kDefaults[] = {
    {1, {50, 50}},    {3, {0, 0}},      {4, {415, 323}},  {8, {692, 165}},  {9, {335, 165}},  {10, {335, 165}},
    {42, {335, 165}}, {43, {335, 165}}, {12, {0, 165}},   {14, {0, 165}},   {15, {0, 165}},   {24, {0, 165}},
    {41, {0, 165}},   {19, {87, 96}},   {21, {100, 50}},  {29, {256, 100}}, {38, {50, 100}},  {44, {370, 303}},
    {45, {370, 303}}, {51, {370, 303}}, {46, {350, 146}}, {50, {256, 223}},
};

// The box of each modal question kind.
struct ModalBox {
    // The search key of ShowModal, which uses the first row that matches.
    std::int32_t kind;
    const char* layout;
    // The high and low byte together decide in RouteToModal whether the modal handler gets the
    // answer. Otherwise the low byte is handed to the owner as its code.
    std::uint16_t code;
    // Whether the text of the pending question is copied into the box.
    bool text;
    // The window id whose handler gets the answer when RouteToModal does not take it.
    std::int32_t owner;
};
// For example, kExitGame opens its box with 0x1100. The high byte 17 is not one that RouteToModal
// takes, so the answer goes to the system window with code 0.
constexpr ModalBox kModalBoxes[] = {
    {IModal::kPartyInvite, "ui_partyinvitation.txt", 0x0105, true, 0},
    {IModal::kGuildInvite, "ui_joinguild.txt", 0x0F00, true, 0},
    {IModal::kGuildDisband, "ui_disbandguild.txt", 0x0F01, false, 0},
    {IModal::kTradeAsk, "ui_tradeask.txt", 0x0202, true, 0},
    {IModal::kTradeInvite, "ui_tradeinvitation.txt", 0x0201, true, 0},
    {IModal::kDeleteChar, "ui_chardelete.txt", 0x0A01, false, 17},
    {IModal::kError, "ui_errorbox.txt", 0, true, 0},
    {IModal::kExitGame, "ui_exitwaittime.txt", 0x1100, false, UI::IUIHandler::IReference::kSystemWindow},
    {IModal::kExitToSelect, "ui_exitwaittime.txt", 0x1101, false, UI::IUIHandler::IReference::kSystemWindow},
    {IModal::kLogOut, "ui_exitwaittime.txt", 0x1102, false, UI::IUIHandler::IReference::kSystemWindow},
};

// The hide code that closes each modal question kind's box; the trade kinds close at once.
struct ModalHide {
    std::int32_t kind;
    std::uint16_t code;
};
// The codes are listed separately because they can differ from those in kModalBoxes: a party
// invitation opens with 0x0105 but is hidden with 0x0100, which RouteToModal does not treat as an
// answer.
constexpr ModalHide kModalHides[] = {
    {IModal::kPartyInvite, 0x0100}, {IModal::kGuildInvite, 0x0F00}, {IModal::kGuildDisband, 0x0F01},
    {IModal::kDeleteChar, 0x0A00},  {IModal::kExitGame, 0x1100},    {IModal::kExitToSelect, 0x1101},
    {IModal::kLogOut, 0x1102},
};

// Read afresh on each use, since the registry can be absent; Find and Broadcast test for that.
UI::IUIHandler::IReference* Registry() { return UI::IUIHandler::IReference::ms_pInstance; }

// Null stands for a window that is not open as well as for a missing registry, and callers treat
// the two alike.
Framework::UI::IUIHandler* Find(std::int32_t windowId)
{
    return Registry() != nullptr ? Registry()->Find(windowId) : nullptr;
}

// Can return null, also when there is no factory, so the result needs a check before it is
// dereferenced.
Framework::UI::IUIHandler* Create(std::int32_t windowId)
{
    return UI::IUIHandler::IFactory::ms_pInstance != nullptr ? UI::IUIHandler::IFactory::ms_pInstance->Create(windowId) : nullptr;
}

void Destroy(std::int32_t windowId)
{
    if (UI::IUIHandler::IFactory::ms_pInstance != nullptr)
        UI::IUIHandler::IFactory::ms_pInstance->Destroy(windowId);
}

// Without a registry the message counts as not taken.
bool Broadcast(Framework::System::IMessage* message)
{
    return Registry() != nullptr && Registry()->Broadcast(message);
}

// Whether a message box is open.
bool BoxAsks()
{
    const IModal::IReference* modal = IModal::IReference::ms_pInstance;
    return modal != nullptr && modal->IsBoxOpen();
}

// The pending modal question; null when there is none, which is reported on the debug output so
// that the caller can drop its box request.
IModal* PendingModal()
{
    IModal::IUIHandler* modal = IModal::IUIHandler::ms_pInstance;
    IModal* pending = modal != nullptr ? modal->GetModal() : nullptr;
    if (pending == nullptr)
        Platform::DebugOutput("pModal: no pending modal question; the box request is dropped\n");
    return pending;
}

// Hands a window that a show message has just opened the data the message carries (skill reset,
// member information and mark confirmation); other windows get nothing.
void HandOver(Framework::UI::IUIHandler* opened, const Framework::System::IMessage& message)
{
    // The message type has been matched by its case before each static_cast below, which makes the
    // cast to that message class valid. The window is checked by dynamic_cast instead, because the
    // factory returns the general handler type.
    switch (message.GetType()) {
    case GM::Skill::ResetShowUI::kType:
        if (auto* reset = dynamic_cast<Common::SkillResetWnd*>(opened)) {
            const auto& show = static_cast<const GM::Skill::ResetShowUI&>(message);
            reset->SetValues(show.m_dwValues[0], show.m_dwValues[1], show.m_dwValues[2], show.m_dwValues[3]);
        }
        break;
    case GM::Guild::MemberInfoShowUI::kType:
        if (auto* info = dynamic_cast<Guild::MemberInfoWnd*>(opened))
            info->SetTexts(static_cast<const GM::Guild::MemberInfoShowUI&>(message).m_strTexts);
        break;
    case GM::Guild::MarkConfirmShowUI::kType:
        if (auto* confirm = dynamic_cast<Guild::MarkConfirmWnd*>(opened)) {
            const auto& show = static_cast<const GM::Guild::MarkConfirmShowUI&>(message);
            confirm->SetMark(show.m_dwBackground, show.m_dwMark);
        }
        break;
    default: break;
    }
}

// The screen: the current display size.
WndManager::Area Screen()
{
    // Without an option table the size is that of a default-made record.
    Framework::DriverKernel::Table::OptionRecord options;
    if (const auto* table = Framework::DriverKernel::Table::IOptionTable::ms_pInstance)
        options = table->GetCurrent();
    return {0, 0, options.width, options.height};
}

// Right and bottom edges are exclusive, so windows that merely touch do not overlap: for 0 to 100
// and 100 to 200 the test is 100 < 100, which fails.
bool Overlap(const WndManager::Area& a, const WndManager::Area& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// The areas of the shown windows other than the one that an opened window keeps clear of: all
// but the modal boxes and the tool tip, which stand in front of everything, the name plates and
// speech bubbles, which follow the scene, and the windows without a handler.
std::vector<WndManager::Area> TakenAreas(const Framework::UI::IWindow* opened)
{
    std::vector<WndManager::Area> taken;
    Framework::UI::IWindow::IReference* windows = Framework::UI::IWindow::IReference::ms_pInstance;
    // Next takes no argument, so the place in the walk is kept by the reference itself. The loop
    // body must not start a second walk.
    for (Framework::UI::IWindow* window = windows != nullptr ? windows->First() : nullptr; window != nullptr; window = windows->Next()) {
        const Framework::UI::IControl::IComposite* root = window->GetComposite();
        // The opened window is left out because it would otherwise block its own place. The
        // handler test also protects the GetID call that follows.
        if (root == nullptr || root == opened->GetComposite() || !root->GetState().visible || window->IsModal() || window->GetHandler() == nullptr)
            continue;
        const std::int32_t id = window->GetHandler()->GetID();
        if (id == Common::ToolTipWnd::kId || id == UI::IUIHandler::IReference::kChatBubbleWindow)
            continue;
        // Taken from the state, which holds the rectangle on the screen, the same measure that
        // PlaceClear uses for the opened window.
        const Framework::UI::Rect& rect = root->GetState().rect;
        taken.push_back({rect.left, rect.top, rect.right, rect.bottom});
    }
    return taken;
}

// Moves the opened window, where it shares pixels with a window shown, to the nearest place on the
// screen clear of every shown window.
void PlaceClear(Framework::UI::IUIHandler* opened)
{
    // A null handler, a missing window and a missing root all end here without a move.
    Framework::UI::IWindow* window = opened != nullptr ? opened->GetWindow() : nullptr;
    const Framework::UI::IControl::IComposite* root = window != nullptr ? window->GetComposite() : nullptr;
    if (root == nullptr)
        return;
    // The window's own position is its layout's, measured from the screen edge it clings to: it
    // moves by what its screen rectangle moves.
    const Framework::UI::Rect& rect = root->GetState().rect;
    const WndManager::Point from{rect.left, rect.top};
    const WndManager::Point place = WndManager::ClearPlace(Screen(), from, rect.right - rect.left, rect.bottom - rect.top, TakenAreas(window));
    // Equal when the window was clear already and also when no clear place exists; it stays where
    // it is in both cases.
    if (place == from)
        return;
    std::int32_t x = 0;
    std::int32_t y = 0;
    GetPosition(opened, x, y);
    // Applies the shift and not the screen place itself. If the rectangle starts at 800, the clear
    // place at 760 and the window's own x is 10, the new x is 10 + 760 - 800 = -30.
    MoveTo(opened, x + place.x - from.x, y + place.y - from.y);
}

} // namespace

// Searches a grid over the screen for the clear place nearest to the wanted one. For a 200 by 100
// window wanted at (100, 100) on an 800 by 600 screen, with the area from (0, 0) to (250, 400)
// taken, the result is (252, 100), the first grid column to the right of that area.
WndManager::Point WndManager::ClearPlace(const Area& screen, Point wanted, std::int32_t width, std::int32_t height,
                                         const std::vector<Area>& taken)
{
    // The last left edge at which the window still fits. For a window wider than the screen the
    // maximum keeps it at the screen's left edge, so one column is still tried.
    const std::int32_t lastX = std::max(screen.left, screen.right - width);
    const std::int32_t lastY = std::max(screen.top, screen.bottom - height);
    const auto clear = [&](std::int32_t x, std::int32_t y) {
        const Area area{x, y, x + width, y + height};
        return std::none_of(taken.begin(), taken.end(), [&](const Area& other) { return Overlap(area, other); });
    };
    // A clear wanted place is returned as it is, off the grid and without a test against the
    // screen's edges.
    if (clear(wanted.x, wanted.y))
        return wanted;
    // A coarser step makes the search cheaper but can miss narrow gaps. At 4, a 300 wide window on
    // a 1024 wide screen has 182 columns to try.
    constexpr std::int32_t kStep = 4;
    Point best = wanted;
    // Negative means that no clear place has been found yet.
    std::int64_t bestDistance = -1;
    for (std::int32_t y = screen.top; y <= lastY; y += kStep) {
        for (std::int32_t x = screen.left; x <= lastX; x += kStep) {
            const std::int64_t dx = x - wanted.x, dy = y - wanted.y;
            // The squared distance ranks places like the true one and needs no root; 64 bits keep
            // the squares from overflowing.
            const std::int64_t distance = dx * dx + dy * dy;
            // The distance is compared first so that the test against the taken areas runs just
            // for places that would improve the result. Because equal distances do not replace the
            // best, the topmost and then leftmost place wins a tie.
            if ((bestDistance < 0 || distance < bestDistance) && clear(x, y)) {
                best = {x, y};
                bestDistance = distance;
            }
        }
    }
    // Still the wanted place if the search found nothing, so the window then opens overlapping.
    return best;
}

WndManager::WndManager() : m_dwGeneration(++g_dwWndManagers)
{
    // The default positions are in place before Register makes the manager reachable for others.
    ResetPositions();
    Register(this);
}

WndManager::~WndManager() { Unregister(); }

WndManager::Point WndManager::GetSaved(std::int32_t windowId) const
{
    // An id outside the table gives an empty point instead of reading past the array.
    return windowId >= 0 && windowId <= kLastWindowId ? m_Positions[static_cast<std::size_t>(windowId)] : Point{};
}

// Works in two passes: it restores the default positions, then moves the windows that are open to
// their entries.
void WndManager::ResetPositions()
{
    for (const Default& place : kDefaults)
        m_Positions[static_cast<std::size_t>(place.window)] = place.at;
    // Covers the whole table and not just kDefaults, so an open window without a default goes back
    // to its remembered position.
    for (std::int32_t id = 0; id <= kLastWindowId; ++id) {
        const Point& at = m_Positions[static_cast<std::size_t>(id)];
        // An empty point stands for "no position", so such a window is not moved.
        if (at == Point{})
            continue;
        if (Framework::UI::IUIHandler* handler = Find(id))
            MoveTo(handler, at.x, at.y);
    }
}

// Has to run while the window still exists, because the position is read from it. If the window is
// not open, the remembered positions stay as they were.
void WndManager::Save(std::int32_t windowId, const std::array<std::int8_t, 3>& into)
{
    Framework::UI::IUIHandler* handler = Find(windowId);
    if (handler == nullptr)
        return;
    Point at;
    GetPosition(handler, at.x, at.y);
    for (std::int8_t id : into) {
        if (id >= 0)
            m_Positions[static_cast<std::size_t>(id)] = at;
    }
}

// Returns the box so that OnMessage can centre it; the result can be null if none could be made.
Framework::UI::IUIHandler* WndManager::ShowMsgBox(const GM::MsgBox::ShowUI& message)
{
    Framework::UI::IUIHandler* box = Find(Common::MsgBoxWnd::kId);
    // A box that is already open is reused with its present content; the message is loaded into a
    // newly created one only.
    if (box == nullptr) {
        box = Create(Common::MsgBoxWnd::kId);
        if (auto* msgBox = dynamic_cast<Common::MsgBoxWnd*>(box))
            msgBox->Open(&message);
    }
    Framework::DriverKernel::Table::OptionRecord options;
    if (const auto* table = Framework::DriverKernel::Table::IOptionTable::ms_pInstance)
        options = table->GetCurrent();
    // This entry holds the centre of the display and not a top-left corner, as OnMessage passes it
    // to CenterAt. At 1024 by 768 it is (512, 384).
    m_Positions[Common::MsgBoxWnd::kId] = {options.width / 2, options.height / 2};
    Framework::UI::IWindow* window = box != nullptr ? box->GetWindow() : nullptr;
    // Boxes with an input field get the keyboard focus there; the others lack "edit_text" and post
    // nothing.
    if (Framework::UI::IControl::IComposite* edit = window != nullptr ? window->FindByName("edit_text") : nullptr)
        PostMessageToKernel(new Framework::UI::Message::Focus::Force(edit->GetId()));
    return box;
}

// Decides by the code who gets an answer. Taken are 0x0105, 0x0201, 0x0202, 0x0A00, 0x0F00 and
// 0x0F01; for 0x0F01 the high byte is 15 and the low byte 1. A new question kind with another code
// goes to its owner window unless it is added here.
bool WndManager::RouteToModal(const GM::MsgBox::HideUI& message)
{
    const std::uint8_t high = static_cast<std::uint8_t>(message.m_wCode >> 8);
    const std::uint8_t low = static_cast<std::uint8_t>(message.m_wCode & 0xff);
    const bool modal = (high == 1 && low == 5) || (high == 2 && (low == 1 || low == 2)) || (high == 10 && low == 0) ||
                       (high == 15 && (low == 0 || low == 1));
    if (!modal)
        return false;
    // True is returned even without a modal handler, so such an answer is not given to an owner
    // window instead.
    if (IModal::IUIHandler* handler = IModal::IUIHandler::ms_pInstance)
        handler->OnAnswer(message.m_nResult);
    return true;
}

void WndManager::OnMsgBoxHidden(const GM::MsgBox::HideUI& message)
{
    if (RouteToModal(message))
        return;
    // If the owner has closed in the meantime, the answer is dropped.
    if (Framework::UI::IUIHandler* owner = Find(message.m_nOwner))
        owner->OnModalResult(message.m_nOwner, static_cast<std::uint8_t>(message.m_wCode & 0xff), message.m_nResult,
                             message.m_strText);
}

// Reads the kind and text from the pending question, which callers must have set beforehand. It
// does not open the box itself but posts a request that OnMessage handles; a kind without a row
// posts nothing.
void WndManager::ShowModal()
{
    const IModal* pending = PendingModal();
    if (pending == nullptr)
        return;
    for (const ModalBox& box : kModalBoxes) {
        if (box.kind != pending->GetKind())
            continue;
        auto* show = new GM::MsgBox::ShowUI();
        show->m_strLayout = box.layout;
        // Boxes with a fixed wording leave the text of the request at its default.
        if (box.text)
            show->m_strText = pending->GetText();
        show->m_wCode = box.code;
        show->m_nOwner = box.owner;
        PostMessageToKernel(show);
        return;
    }
}

void WndManager::HideModal()
{
    const IModal* pending = PendingModal();
    if (pending == nullptr)
        return;
    const std::int32_t kind = pending->GetKind();
    // The trade questions skip the posted message: the same answer path is called directly with
    // result 2 and the box is destroyed before returning. The message can live on the stack
    // because it is used during that call alone.
    if (kind == IModal::kTradeAsk || kind == IModal::kTradeInvite) {
        GM::MsgBox::HideUI hide;
        hide.m_wCode = kind == IModal::kTradeAsk ? 0x0202 : 0x0201;
        hide.m_nResult = 2;
        OnMsgBoxHidden(hide);
        Destroy(Common::MsgBoxWnd::kId);
        return;
    }
    // The other kinds post a hide, and the box goes when that message reaches OnMessage. A kind
    // without a row leaves it open.
    for (const ModalHide& close : kModalHides) {
        if (close.kind != kind)
            continue;
        auto* hide = new GM::MsgBox::HideUI();
        hide->m_wCode = close.code;
        PostMessageToKernel(hide);
        return;
    }
}

// Returns true for a message taken here; for one that is broadcast, the result of the broadcast
// decides.
bool WndManager::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    switch (message->GetType()) {
    case GM::MsgBox::ShowUI::kType: {
        // A box stands in front of every tip: the tip at hand goes, and none comes while it asks.
        Destroy(Common::ToolTipWnd::kId);
        Framework::UI::IUIHandler* box = ShowMsgBox(*static_cast<const GM::MsgBox::ShowUI*>(message));
        // Read after ShowMsgBox, which has just stored the centre of the current display there.
        const Point& at = m_Positions[Common::MsgBoxWnd::kId];
        CenterAt(box, at.x, at.y);
        return true;
    }
    case GM::MsgBox::HideUI::kType:
        // The answer is delivered while the box still exists, and the box is destroyed whether or
        // not anyone wanted the answer.
        OnMsgBoxHidden(*static_cast<const GM::MsgBox::HideUI*>(message));
        Destroy(Common::MsgBoxWnd::kId);
        return true;
    case GM::Chat::ShowBubbleUI::kType:
        if (Framework::UI::IUIHandler* bubbles = Create(UI::IUIHandler::IReference::kChatBubbleWindow))
            bubbles->Create();
        return true;
    case GM::Modal::ShowUI::kType: ShowModal(); return true;
    case GM::Modal::HideUI::kType: HideModal(); return true;
    case GM::ToolTip::ShowUI::kType: {
        const auto& show = *static_cast<const GM::ToolTip::ShowUI*>(message);
        // The old tip goes before the check for an open box, so a request made while a box asks
        // still clears the screen of it.
        Destroy(Common::ToolTipWnd::kId);
        if (BoxAsks())
            return true;
        Framework::UI::IUIHandler* tip = Create(Common::ToolTipWnd::kId);
        MoveTo(tip, show.m_nX, show.m_nY);
        if (auto* toolTip = dynamic_cast<Common::ToolTipWnd*>(tip))
            toolTip->SetText(show.m_strText);
        return true;
    }
    case GM::Guild::RequestedGuildJoin::kType:
        if (IModal* pending = PendingModal()) {
            const auto& join = *static_cast<const GM::Guild::RequestedGuildJoin*>(message);
            // The displayed name passes through EscapeName, while the send object below gets the
            // name as it came. Both must be set before ShowModal, which reads the question.
            pending->Set(IModal::kGuildInvite, Framework::ModelCenter::Model2::Actor::Info::EscapeName(join.m_strGuild));
            pending->SetSend(Framework::GameHandler::Modal::Send::CreateGuildInvite(join.m_strGuild, join.m_strInviter));
            ShowModal();
        }
        // Other windows hear of the request even when no question could be asked.
        return Broadcast(message);
    case GM::Guild::DisbandShowUI::kType:
        if (IModal* pending = PendingModal()) {
            // The text stays empty because the box of this kind does not show one.
            pending->Set(IModal::kGuildDisband, std::string());
            pending->SetSend(Framework::GameHandler::Modal::Send::CreateGuildDisband());
            ShowModal();
        }
        return Broadcast(message);
    default: break;
    }
    const std::uint32_t id = message->GetType();
    // Gives the first row whose id is not smaller than the wanted one, which may be the end or a
    // row of another message; the test below rules both out.
    const Row* row = std::lower_bound(std::begin(kRows), std::end(kRows), id,
                                      [](const Row& candidate, std::uint32_t wanted) { return candidate.message < wanted; });
    if (row == std::end(kRows) || row->message != id)
        return Broadcast(message);
    if (!row->show) {
        // The position must be saved before the window that holds it is destroyed.
        Save(row->window, row->saveInto);
        Destroy(row->window);
        return true;
    }
    // If no window could be made, the message still counts as taken and is not broadcast.
    Framework::UI::IUIHandler* opened = Create(row->window);
    if (opened == nullptr)
        return true;
    if (row->place != Place::None) {
        Point at = m_Positions[static_cast<std::size_t>(row->window)];
        if (row->place == Place::Guild) {
            // The child windows follow the guild window's remembered entry: from the default (350,
            // 146) they open at (370, 226).
            at = m_Positions[46];
            at.x += 20;
            at.y += 80;
        }
        // A window with the Layout place is already where its layout put it, so it skips the move
        // but is still kept clear of others.
        if (row->place != Place::Layout)
            MoveTo(opened, at.x, at.y);
        // The guild children are meant to lie over the guild window, and moving them clear would
        // push them off it.
        if (row->place != Place::Guild)
            PlaceClear(opened);
    }
    // Runs for each window opened through the table; those without data in their message are left
    // alone.
    HandOver(opened, *message);
    return true;
}

} // namespace Framework::UIHandler::Handler
