/*
 * Shows the guild's data and member list and turns clicks into guild handler calls, message boxes
 * or child windows. A refresh copies the member count and the own grade's rights into the window;
 * the rows and the pop-ups then work from these copies. Clicks enter through OnEvent and go on to
 * OnClick by control name. A member is picked by opening the member pop-up on its row, and later
 * actions, including the answers of the message boxes, use that stored index. Pop-ups and children
 * are each tracked by one value, which is reset on closing before another one opens.
 */
#include "module/uihandler/handler/guild/guildwnd.h"

#include <algorithm>

#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/guild.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/party.h"
#include "module/modelcenter/model2/actor/info/dress.h"
#include "module/system/util/util.h"
#include "module/ui/control/scroll.h"
#include "module/ui/control/textbox.h"
#include "module/ui/window.h"
#include "module/uihandler/handler.h"
#include "module/uihandler/handler/guild/guildtools.h"
#include "module/uihandler/handler/wndtools.h"
#include "module/uihandler/handlers.h"
#include "platform/debug.h"

namespace Framework::UIHandler::Handler::Guild {

namespace {

namespace GM = Framework::GameHandler::Message;
using Framework::GameHandler::IGuild;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kGrey = 0xFF888888;
constexpr std::uint32_t kHover = 0xFF00FF00;
constexpr std::int32_t kChildLayerAbove = 1000;

// The rights the window itself tests.
constexpr std::uint32_t kKickRight = 0x02;
constexpr std::uint32_t kChangeGradeRight = 0x08;
constexpr std::uint32_t kManageGradesRight = 0x10;
constexpr std::uint32_t kNoticeRight = 0x20;

// The order matches the texts built in RedrawRows, and the row number is appended: "lbl_recName_0"
// is the name in the top row.
const char* const kRowLabels[] = {"lbl_recName_", "lbl_recClass_", "lbl_recGrade_", "lbl_recConn_"};
// The position sets the sort kinds: column i owns 2i + 1 for ascending and 2i + 2 for descending,
// so "rank" at 2 owns 5 and 6. Reordering the columns changes the kinds sent to the guild handler.
const char* const kColumns[] = {"name", "class", "rank", "conn"};

// The window ids of the children 1 to 4.
constexpr std::int32_t kChildWindows[] = {0, 47, 48, 49, 52};

std::string RowButton(std::int32_t row) { return Util::Format("btn_record_%d", row); }

// The row of a row button "btn_record_N"; -1 for any other name.
std::int32_t RowOf(const std::string& name)
{
    const std::vector<std::string> fields = NameFields(name);
    if (fields.size() != 3 || fields[0] != "btn" || fields[1] != "record")
        return -1;
    const std::int32_t row = SmallNumber(fields[2]);
    // The -1 of a text that is no number also passes this test and is returned as it is, so one
    // comparison covers both failures.
    return row < GuildWnd::kRows ? row : -1;
}

// The header button that shows the sort kind 1 to 8.
std::string HeaderOf(std::uint32_t kind)
{
    // Kind 6 gives column (6 - 1) / 2 = 2 and is even, hence "btn_col_rank_desc". Kind 0 must not
    // get here: the unsigned subtraction would wrap and index far outside the columns.
    return Util::Format("btn_col_%s_%s", kColumns[(kind - 1) / 2], kind % 2 == 1 ? "asc" : "desc");
}

std::string ClassText(std::uint8_t playerClass)
{
    // Classes 0 to 3 use the texts 40 to 43; a higher class gives an empty text.
    return playerClass <= 3 ? GameText(0, 130, static_cast<std::uint16_t>(40 + playerClass)) : std::string();
}

std::string ConnectionText(std::uint8_t connected)
{
    if (connected > 1)
        return {};
    return GameText(0, 130, connected == 1 ? 38 : 39);
}

// Places the composite at (x, y) with the size, visible and enabled.
void Place(Framework::UI::IControl::IComposite* composite, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    // Starting from the present description keeps whatever is not set here, such as the name and
    // the layer.
    Framework::UI::ControlDesc desc = composite->GetDesc();
    desc.rect = {x, y, x + w, y + h};
    desc.visible = true;
    desc.enabled = true;
    composite->SetDesc(desc);
    composite->SetVisible(true);
    composite->SetEnable(true);
}

} // namespace

GuildWnd::GuildWnd() : Base(kId, "UI/Game2/Guild/ui_guildwnd.txt")
{
    // Traps only when the window was built but has no scroll bar; without a window there is
    // nothing to look in.
    if (FindControl<Framework::UI::Control::VScroll>(*this, "memList_scroll") == nullptr && GetWindow() != nullptr)
        Platform::DebugTrap("memList_scroll");
    RefreshAll();
}

GuildWnd::~GuildWnd() { CloseChild(); }

std::int32_t GuildWnd::FirstShown() const
{
    const auto* scroll = FindControl<Framework::UI::Control::VScroll>(*this, "memList_scroll");
    // The scroll position is the index of the member in the top row. Clamping at 0 matters because
    // callers turn the sum of this and a row into an unsigned index.
    return scroll != nullptr ? std::max(scroll->GetPos(), 0) : 0;
}

void GuildWnd::RefreshAll()
{
    IGuild::IUIHandler* guild = GuildUI();
    // Without a guild handler a default record stands in, so the labels are still rewritten and do
    // not keep old values.
    const IGuild::GuildRecord record = guild != nullptr ? guild->GetRecord() : IGuild::GuildRecord();
    // Must be set before the rows are drawn, since RedrawRows decides by this count which rows are
    // listed.
    m_dwCount = guild != nullptr ? guild->MemberCount() : 0;
    SetLabel(*this, "lbl_guildName", record.strName, true);
    SetLabel(*this, "lbl_memberCnt", Util::Format("%d", static_cast<int>(m_dwCount)));
    SetLabel(*this, "lbl_guildLevel", Util::Format("%d", static_cast<int>(record.dwLevel)));
    SetLabel(*this, "lbl_advanNum", Util::Format("%d", static_cast<int>(record.dwAdventure)));
    ShowPicture(*this, "pan_markback", "guildbg", record.wMarkBackground);
    ShowPicture(*this, "pan_markfront", "guildicon", record.wMark);
    if (auto* notice = FindControl<Framework::UI::Control::TextBox>(*this, "textbox"))
        notice->SetText(NoticeMarkup(record.strNotice), false);
    // The pop-ups test this copy, so a change of grade or rights reaches them only with the next
    // refresh.
    m_dwRights = GradeRights(record, record.wOwnGrade);
    RedrawRows();
}

void GuildWnd::RedrawRows()
{
    IGuild::IUIHandler* guild = GuildUI();
    const IGuild::GuildRecord record = guild != nullptr ? guild->GetRecord() : IGuild::GuildRecord();
    const std::int32_t first = FirstShown();
    for (std::int32_t row = 0; row < kRows; ++row) {
        // With the scroll position at 3, row 0 shows member 3 and row 8 shows member 11.
        const std::uint32_t index = static_cast<std::uint32_t>(first + row);
        const bool listed = guild != nullptr && index < m_dwCount;
        ShowComposite(*this, RowButton(row), listed);
        // A row past the end of the list gets a default record and empty texts, which clears what
        // an earlier member left in its labels.
        const IGuild::GuildMemberRecord member = listed ? guild->GetMember(index) : IGuild::GuildMemberRecord();
        const std::string texts[] = {member.strName, listed ? ClassText(member.byClass) : std::string(),
                                     listed ? GradeName(record, member.byGrade) : std::string(),
                                     listed ? ConnectionText(member.byConnected) : std::string()};
        for (std::size_t i = 0; i < std::size(kRowLabels); ++i) {
            const std::string label = kRowLabels[i] + std::to_string(row);
            // Only the name and the grade name are escaped, as they come from guild data; the
            // class and connection texts come from the game's text table.
            SetLabel(*this, label, texts[i], i == 0 || i == 2);
            SetLabelColor(*this, label, member.byConnected != 0 ? kWhite : kGrey);
        }
    }
    // The maximum is the highest useful top index. Twelve members give 12 - 9 = 3, so the last
    // position shows members 3 to 11; nine or fewer give 0. The numbers 10 and 9 follow from the
    // nine rows and must change with kRows.
    if (auto* scroll = FindControl<Framework::UI::Control::VScroll>(*this, "memList_scroll"))
        scroll->SetMax(m_dwCount >= 10 ? static_cast<std::int32_t>(m_dwCount - 9) : 0);
}

void GuildWnd::PaintRow(std::int32_t row, std::uint32_t color)
{
    // Callers may pass a row computed from a member index that has been scrolled out of view, so
    // rows outside the window are ignored.
    if (row < 0 || row >= kRows)
        return;
    for (const char* label : kRowLabels)
        SetLabelColor(*this, label + std::to_string(row), color);
}

std::uint32_t GuildWnd::RowColor(std::uint32_t member) const
{
    IGuild::IUIHandler* guild = GuildUI();
    // Asks the handler for the present count instead of using the stored one, so the index is
    // valid for the GetMember call that follows.
    if (guild == nullptr || member >= guild->MemberCount())
        return kWhite;
    return guild->GetMember(member).byConnected != 0 ? kWhite : kGrey;
}

std::string GuildWnd::SelectedName() const
{
    IGuild::IUIHandler* guild = GuildUI();
    // The name is looked up anew on each call and is empty when the stored index lies past the end
    // of the list.
    return guild != nullptr && m_dwSelected < guild->MemberCount() ? guild->GetMember(m_dwSelected).strName : std::string();
}

bool GuildWnd::OnMessage(Framework::System::IMessage* message)
{
    switch (message->GetType()) {
    case CTimeMsg::kType:
        KeepChildOnTop();
        return false;
    case GM::Guild::RefreshAll::kType:
        RefreshAll();
        return true;
    case GM::Guild::RequestCloseChild::kType:
        CloseChild();
        return true;
    default:
        return false;
    }
}

void GuildWnd::KeepChildOnTop()
{
    UI::IUIHandler::IReference* registry = UI::IUIHandler::IReference::ms_pInstance;
    // The child value indexes the table of window ids, so having no child must be ruled out before
    // the lookup.
    if (m_byChild == kNoChild || registry == nullptr || GetWindow() == nullptr)
        return;
    Framework::UI::IUIHandler* child = registry->Find(kChildWindows[m_byChild]);
    Framework::UI::IWindow* window = child != nullptr ? child->GetWindow() : nullptr;
    // A child that was requested but is not yet registered, or has no window, is left alone; a
    // later tick tries again.
    if (window == nullptr)
        return;
    Framework::UI::WindowState state = window->GetState();
    const std::int32_t layer = GetWindow()->GetState().layer + kChildLayerAbove;
    // The state is written only when the layer differs, so an unchanged child is not set again on
    // each tick.
    if (state.layer != layer) {
        state.layer = layer;
        window->SetState(state);
    }
}

bool GuildWnd::OnClose()
{
    CloseChild();
    if (IGuild::IUIHandler* guild = GuildUI())
        guild->HideGuild();
    return true;
}

bool GuildWnd::OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text)
{
    if (owner != kId)
        return false;
    IGuild::IUIHandler* guild = GuildUI();
    // An answer other than 1, or a missing handler, still counts as taken, because the box belongs
    // to this window.
    if (result != 1 || guild == nullptr)
        return true;
    switch (subCode) {
    case 2:
        guild->LeaveGuild();
        break;
    case 3:
        guild->KickMember(SelectedName());
        break;
    case 4:
        // The typed text must equal the game's confirmation text exactly; any other input leaves
        // the mastership as it is.
        if (text == GameText(0, 130, 80))
            guild->DelegateMaster(SelectedName());
        break;
    default:
        break;
    }
    return true;
}

void GuildWnd::AskBox(const char* layout, const std::string& text, std::uint32_t subCode)
{
    auto* show = new GM::MsgBox::ShowUI();
    show->m_strLayout = layout;
    show->m_strText = text;
    show->m_nOwner = kId;
    // The high byte is 15 and the low byte the sub-code, so sub-code 3 gives 15 * 256 + 3 = 3843.
    // The cap at 255 keeps a large sub-code from spilling into the high byte. OnModalResult
    // switches on the same sub-codes 2, 3 and 4 that OnClick passes here.
    show->m_wCode = static_cast<std::uint16_t>(15 * 256 + std::min<std::uint32_t>(subCode, 255));
    PostMessageToKernel(show);
}

bool GuildWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    if (m_byChild != kNoChild)
        return true;
    if (type == Framework::UI::IControl::kVScroll && name == "memList_scroll" && subtype == 6) {
        // Closing the member pop-up paints its row white, so the redraw has to come second to give
        // the rows their proper colours again.
        ClosePopup();
        RedrawRows();
        return true;
    }
    const std::int32_t first = FirstShown();
    // These subtypes matter only on the row buttons; on any other button the event is not taken.
    if (type == Framework::UI::IControl::kButton && subtype >= 2 && subtype <= 5) {
        const std::int32_t row = RowOf(name);
        if (row < 0)
            return false;
        switch (subtype) {
        case 4:
            // While the member pop-up is open the hover colours are frozen, so the selected row
            // stays the highlighted one.
            if (m_byPopup != kMemberPopup)
                PaintRow(row, kHover);
            return true;
        case 5:
            // Leaving a row restores white or grey according to the member's connection, not
            // simply white.
            if (m_byPopup != kMemberPopup)
                PaintRow(row, RowColor(static_cast<std::uint32_t>(first + row)));
            return true;
        case 2: {
            // An event on a row without a member is taken but leaves the pop-up and the selection
            // unchanged.
            if (static_cast<std::uint32_t>(first + row) >= m_dwCount)
                return true;
            // Has to run before the selection changes, since ClosePopup uses the old index to find
            // the row it must repaint.
            ClosePopup();
            m_dwSelected = static_cast<std::uint32_t>(first + row);
            PaintRow(row, kHover);
            std::int32_t x = 0;
            std::int32_t y = 0;
            GetPosition(this, x, y);
            const auto point = static_cast<std::uint32_t>(parameter);
            // The parameter packs x in the high and y in the low 16 bits; subtracting the window's
            // position makes the point relative to the window. 0x01900064 is (400, 100), which in
            // a window at (300, 50) becomes (100, 50).
            OpenMemberPopup(static_cast<std::int32_t>(point >> 16) - x, static_cast<std::int32_t>(point & 0xFFFF) - y);
            return true;
        }
        default:
            return false;
        }
    }
    if (subtype != 1)
        return false;
    // A click on a panel dismisses the open pop-up.
    if (type == Framework::UI::IControl::kPanel) {
        ClosePopup();
        return true;
    }
    if (type != Framework::UI::IControl::kButton)
        return false;
    return OnClick(name);
}

bool GuildWnd::OnClick(const std::string& name)
{
    const std::vector<std::string> fields = NameFields(name);
    // The two branches differ in type, so the result is a temporary copy, which the const
    // reference keeps alive until the method ends.
    const std::string& action = fields.size() > 1 ? fields[1] : std::string();
    IGuild::IUIHandler* guild = GuildUI();
    // Only this branch looks at the first field as well; the others go by the second, so
    // "btn_kick" acts through "kick".
    if (fields[0] == "tab" && action == "party") {
        if (guild != nullptr)
            guild->HideGuild();
        if (auto* party = Framework::GameHandler::IParty::IUIHandler::ms_pInstance)
            party->Show();
    } else if (action == "exit") {
        if (guild != nullptr)
            guild->HideGuild();
    } else if (action == "col") {
        // The third field is the column in each form of the header: "btn_col_name",
        // "btn_col_name_asc" and "btn_col_name_desc" all give "name".
        ClickColumn(fields.size() > 2 ? fields[2] : std::string());
    } else if (action == "manage" || action == "func") {
        OpenPopup(action == "manage" ? kManagePopup : kFunctionPopup);
    } else if (action == "power" || action == "notice" || action == "chgGrade" || action == "desc") {
        // Closing the pop-up does not touch the selected index, which OpenChild still needs.
        ClosePopup();
        OpenChild(action == "power" ? kGradeManage : action == "notice" ? kNotice : action == "chgGrade" ? kChangeGrade : kMemberInfo);
    } else if (action == "miniList" || action == "state" || action == "advanture" || action == "curPos") {
        ClosePopup();
    } else if (action == "secede") {
        ClosePopup();
        AskBox("ui_secedeguild.txt", std::string(), 2);
    } else if (action == "kick") {
        ClosePopup();
        // The name is placed in the box's markup text and is therefore escaped; the handler later
        // gets the plain name from SelectedName.
        AskBox("ui_kickguild.txt", Framework::ModelCenter::Model2::Actor::Info::EscapeName(SelectedName()), 3);
    } else if (action == "whisper") {
        PostMessageToKernel(new GM::Chat::GuildWhisperName(SelectedName()));
        ClosePopup();
    } else if (action == "delegate") {
        ClosePopup();
        AskBox("ui_delegateguild.txt", std::string(), 4);
    } else {
        return false;
    }
    return true;
}

void GuildWnd::ClickColumn(const std::string& column)
{
    // Puts the headers of all columns back to their plain form first, so that afterwards at most
    // one shows a sort direction.
    for (const char* plain : kColumns) {
        ShowComposite(*this, Util::Format("btn_col_%s", plain), true);
        ShowComposite(*this, Util::Format("btn_col_%s_asc", plain), false);
        ShowComposite(*this, Util::Format("btn_col_%s_desc", plain), false);
    }
    std::uint32_t kind = 0;
    for (std::uint32_t i = 0; i < std::size(kColumns); ++i) {
        if (column == kColumns[i]) {
            const std::uint32_t odd = 2 * i + 1;
            // A column starts ascending and turns descending when it is already sorted ascending.
            // "rank" has odd kind 5: 5 becomes 6, while 6 or another column's kind becomes 5.
            kind = m_dwSortKind == odd ? odd + 1 : odd;
        }
    }
    if (kind != 0) {
        ShowComposite(*this, Util::Format("btn_col_%s", column.c_str()), false);
        ShowComposite(*this, HeaderOf(kind), true);
        m_dwSortKind = kind;
    }
    // For an unknown column the kind stays 0 here, and the previous sort is applied again without
    // moving the scroll bar.
    if (IGuild::IUIHandler* guild = GuildUI())
        guild->SortMembers(m_dwSortKind);
    if (kind != 0) {
        // The position goes to the top before the redraw, because RedrawRows reads its first
        // member from the scroll bar.
        if (auto* scroll = FindControl<Framework::UI::Control::VScroll>(*this, "memList_scroll"))
            scroll->SetPos(0);
    }
    RedrawRows();
}

void GuildWnd::OpenMemberPopup(std::int32_t x, std::int32_t y)
{
    IGuild::IUIHandler* guild = GuildUI();
    const IGuild::GuildRecord record = guild != nullptr ? guild->GetRecord() : IGuild::GuildRecord();
    const IGuild::GuildMemberRecord* self = guild != nullptr ? guild->FindSelf() : nullptr;
    // The own entry is recognised by name; on it the pop-up offers nothing but the member
    // information.
    const bool own = self != nullptr && self->strName == SelectedName();
    struct Entry {
        const char* name;
        bool shown;
    };
    const Entry chgGrade{"btn_chgGrade", !own && (m_dwRights & kChangeGradeRight) != 0};
    const Entry kick{"btn_kick", !own && (m_dwRights & kKickRight) != 0};
    const Entry whisper{"btn_whisper", !own};
    const Entry curPos{"btn_curPos", false};
    const Entry desc{"btn_desc", true};
    // Handing over the mastership is offered only to grade 0, and this goes by the grade itself,
    // not by a rights bit.
    const Entry delegate{"btn_delegate", !own && record.wOwnGrade == 0};

    Framework::UI::IControl::IComposite* popup = FindComposite(*this, "pan_memberPop");
    if (popup == nullptr) {
        Platform::DebugTrap("pan_memberPop");
        return;
    }
    // A missing part traps but does not stop the layout; the callers skip a null result.
    auto part = [this](const char* name) {
        Framework::UI::IControl::IComposite* composite = FindComposite(*this, name);
        if (composite == nullptr)
            Platform::DebugTrap(name);
        return composite;
    };
    std::int32_t height = 0;
    // Puts a shown button at the running height and moves that on by 16. A hidden or missing
    // button takes no space, so the entries close up.
    auto stack = [&](const Entry& entry) {
        Framework::UI::IControl::IComposite* button = part(entry.name);
        if (button == nullptr)
            return;
        if (!entry.shown) {
            button->SetVisible(false);
            return;
        }
        Place(button, 13, height, 75, 16);
        height += 16;
    };
    // A separator takes 10: 4 above, the line of 2, and 4 below. The space is used even when the
    // line control is missing, so the entries keep their distance.
    auto separator = [&](const char* name, bool shown) {
        Framework::UI::IControl::IComposite* line = part(name);
        if (line != nullptr && !shown)
            line->SetVisible(false);
        if (!shown)
            return;
        if (line != nullptr)
            Place(line, 4, height + 4, 93, 2);
        height += 10;
    };
    stack(chgGrade);
    stack(kick);
    separator("pan_seperator_0", chgGrade.shown || kick.shown);
    const std::int32_t afterFirst = height;
    stack(whisper);
    stack(curPos);
    stack(desc);
    // The second separator needs the delegate entry below it and at least one entry since the
    // first separator, so it never stands alone.
    separator("pan_seperator_1", delegate.shown && height > afterFirst);
    stack(delegate);
    if (Framework::UI::IControl::IComposite* middle = part("pan_memberPop_bgM"))
        Place(middle, 0, 12, 101, height);
    if (Framework::UI::IControl::IComposite* bottom = part("pan_memberPop_bgB"))
        Place(bottom, 0, height + 12, 101, 12);
    // The middle starts at 12 and the bottom part adds another 12, hence the 24. With all rights
    // at grade 0, on another member, the entries reach 16 + 16 + 10 + 16 + 16 + 10 + 16 = 100 and
    // the pop-up is 124 high; on the own row it is 16 + 24 = 40.
    Place(popup, x, y, 101, height + 24);
    m_byPopup = kMemberPopup;
}

void GuildWnd::OpenPopup(std::uint8_t popup)
{
    ClosePopup();
    const char* panel = popup == kManagePopup ? "pan_managePop" : "pan_funcPop";
    // The pop-up is recorded as open only at the end, so a missing panel leaves the window with no
    // pop-up.
    if (!ShowComposite(*this, panel, true)) {
        Platform::DebugTrap(panel);
        return;
    }
    auto enable = [this](const char* name, bool enabled) {
        if (Framework::UI::IControl::IComposite* button = FindComposite(*this, name))
            button->SetEnable(enabled);
    };
    if (popup == kManagePopup) {
        // Entries of these two pop-ups are greyed out in place, unlike those of the member pop-up,
        // which are hidden.
        enable("btn_power", (m_dwRights & kManageGradesRight) != 0);
        enable("btn_notice", (m_dwRights & kNoticeRight) != 0);
    } else {
        IGuild::IUIHandler* guild = GuildUI();
        const std::uint16_t own = guild != nullptr ? guild->GetRecord().wOwnGrade : 0;
        enable("btn_minilist", false);
        enable("btn_state", false);
        enable("btn_advanture", false);
        // Grade 0 cannot leave the guild from here. Without a handler the grade also counts as 0,
        // which disables the button.
        enable("btn_secede", own != 0);
    }
    m_byPopup = popup;
}

void GuildWnd::ClosePopup()
{
    // Indexed by the Popup value, so the order must follow that enum.
    static constexpr const char* kPanels[] = {nullptr, "pan_memberPop", "pan_managePop", "pan_funcPop"};
    if (m_byPopup == kNoPopup)
        return;
    // The row is the selected index minus the first shown one: member 12 with the list at 10 is
    // row 2. After scrolling it may fall outside the window, and PaintRow then does nothing.
    if (m_byPopup == kMemberPopup)
        PaintRow(static_cast<std::int32_t>(m_dwSelected) - FirstShown(), kWhite);
    ShowComposite(*this, kPanels[m_byPopup], false);
    m_byPopup = kNoPopup;
}

void GuildWnd::OpenChild(std::uint8_t child)
{
    if (child == m_byChild)
        return;
    CloseChild();
    IGuild::IUIHandler* guild = GuildUI();
    switch (child) {
    case kNotice:
        PostMessageToKernel(new GM::Guild::NoticeShowUI());
        break;
    case kChangeGrade:
        // The member is handed to the guild handler before the show message is posted, as the
        // message itself does not carry it.
        if (guild != nullptr)
            guild->SetSelectedMember(m_dwSelected);
        PostMessageToKernel(new GM::Guild::ChangeGradeShowUI());
        break;
    case kMemberInfo: {
        auto* show = new GM::Guild::MemberInfoShowUI();
        // The message is posted even when the selection is not in the list; the name, class and
        // grade are then simply not filled in.
        if (guild != nullptr && m_dwSelected < guild->MemberCount()) {
            const IGuild::GuildMemberRecord member = guild->GetMember(m_dwSelected);
            show->m_strTexts[0] = member.strName;
            show->m_strTexts[1] = ClassText(member.byClass);
            show->m_strTexts[2] = GradeName(guild->GetRecord(), member.byGrade);
        }
        show->m_strTexts[4] = Util::Format("%d", 0);
        PostMessageToKernel(show);
        break;
    }
    case kGradeManage:
        PostMessageToKernel(new GM::Guild::GradeManageShowUI());
        break;
    default:
        // Returns before the child is recorded, so an unknown value leaves the window without a
        // child and not blocked in OnEvent.
        return;
    }
    m_byChild = child;
}

void GuildWnd::CloseChild()
{
    switch (m_byChild) {
    case kNotice:
        PostMessageToKernel(new GM::Guild::NoticeHideUI());
        break;
    case kChangeGrade:
        PostMessageToKernel(new GM::Guild::ChangeGradeHideUI());
        break;
    case kMemberInfo:
        PostMessageToKernel(new GM::Guild::MemberInfoHideUI());
        break;
    case kGradeManage:
        PostMessageToKernel(new GM::Guild::GradeManageHideUI());
        break;
    default:
        break;
    }
    // Resetting the value makes a second call post nothing, which matters because OnClose and the
    // destructor both come through here.
    m_byChild = kNoChild;
}

} // namespace Framework::UIHandler::Handler::Guild
