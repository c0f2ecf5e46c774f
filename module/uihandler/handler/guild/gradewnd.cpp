/*
 * Runs four guild dialogs that read the guild's data through GuildUI() and send changes back
 * through the same handler. The handler is fetched anew for each use and may be null, in which
 * case the windows show empty or default data and send nothing. The name input stays open after
 * sending and waits for the CreateResult message, while the notice and member-grade windows
 * request their close as they send. The grade window edits a local copy of the grades, sends one
 * entry at a time and reloads the whole copy on GradeRefreshAll.
 */
#include "module/uihandler/handler/guild/gradewnd.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/guild.h"
#include "module/gamehandler/message.h"
#include "module/modelcenter/model2/actor/info/dress.h"
#include "module/system/util/util.h"
#include "module/ui/control/button.h"
#include "module/ui/control/combobox.h"
#include "module/ui/control/edit.h"
#include "module/ui/control/textbox.h"
#include "module/ui/message.h"
#include "module/uihandler/handler/guild/guildtools.h"
#include "module/uihandler/handler/wndtools.h"

namespace Framework::UIHandler::Handler::Guild {

namespace {

namespace GM = Framework::GameHandler::Message;
using Framework::GameHandler::IGuild;

bool IsClick(std::int32_t type, std::int32_t subtype) { return type == Framework::UI::IControl::kButton && subtype == 1; }

// Gives the named composite the keyboard focus.
void Focus(const Framework::UI::IUIHandler& handler, const char* name)
{
    Framework::UI::IControl::IComposite* composite = FindComposite(handler, name);
    if (composite == nullptr)
        return;
    // The focus is changed in two ways: a message with the composite's id is posted to the kernel,
    // and the composite itself is told directly.
    PostMessageToKernel(new Framework::UI::Message::Focus::Force(composite->GetId()));
    composite->SetFocus();
}

// The rights bit of check box N of the grade window; 0 for a box without one.
std::uint32_t RightOfBox(std::int32_t box)
{
    // The bits do not follow the box order: box 1 is 0x20 while box 2 is 0x02. These values go to
    // the guild handler as part of the rights, so the mapping must not be renumbered to look
    // regular.
    switch (box) {
    case 0: return 0x01;
    case 1: return 0x20;
    case 2: return 0x02;
    case 3: return 0x04;
    case 4: return 0x08;
    case 6: return 0x10;
    case 11: return 0x80;
    default: return 0;
    }
}

// These must be the boxes for which RightOfBox returns a bit. Together with kFixedBoxes they cover
// boxes 0 to 11 without overlap; the fixed ones carry no right and are shown checked for every
// grade.
constexpr std::int32_t kRightBoxes[] = {0, 1, 2, 3, 4, 6, 11};
constexpr std::int32_t kFixedBoxes[] = {5, 7, 8, 9, 10};

} // namespace

// ---- Name input ----

NameInputWnd::NameInputWnd() : Base(kId, "UI/Game2/Guild/ui_nameInputWnd.txt") { FocusEdit(); }

void NameInputWnd::FocusEdit() { Focus(*this, "edit_text"); }

bool NameInputWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message->GetType() != GM::Guild::CreateResult::kType)
        return false;
    // A refused name leaves the window open with its text untouched, ready to be corrected.
    if (static_cast<const GM::Guild::CreateResult*>(message)->m_dwSuccess == 1)
        OnClose();
    else
        FocusEdit();
    return true;
}

bool NameInputWnd::OnClose()
{
    if (IGuild::IUIHandler* guild = GuildUI())
        guild->HideNameInput();
    return true;
}

bool NameInputWnd::OnModalResult(std::int32_t owner, std::uint8_t, std::int32_t, const std::string&) { return owner == kId; }

bool NameInputWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if ((IsClick(type, subtype) && name == "btn_yes") ||
        (type == Framework::UI::IControl::kEdit && subtype == 4 && name == "edit_text")) {
        Submit();
        return true;
    }
    // This test must follow the one for "btn_yes", because it treats any remaining button click as
    // a request to close.
    if (IsClick(type, subtype))
        return OnClose();
    return false;
}

void NameInputWnd::Submit()
{
    auto* edit = FindControl<Framework::UI::Control::Edit>(*this, "edit_text");
    if (edit == nullptr)
        return;
    std::string name;
    // Inner white space is dropped as well as the ends, so " My Guild " becomes "MyGuild". The
    // cast keeps bytes above 127 from reaching the test as negative values where char is signed.
    for (char c : Util::Trim(edit->GetText()))
        if (!Util::IsSpace(static_cast<unsigned char>(c)))
            name += c;
    if (Util::Trim(name).empty()) {
        edit->SetText("");
        FocusEdit();
        return;
    }
    // The window is not closed here; OnMessage does that once the creation is reported as
    // successful.
    if (IGuild::IUIHandler* guild = GuildUI())
        guild->CreateGuild(name);
}

// ---- Notice ----

GuildNoticeWnd::GuildNoticeWnd() : Base(kId, "UI/Game2/Guild/ui_noticewnd.txt")
{
    IGuild::IUIHandler* guild = GuildUI();
    if (auto* text = FindControl<Framework::UI::Control::TextBox>(*this, "textbox"))
        text->SetText(NoticeMarkup(guild != nullptr ? guild->GetRecord().strNotice : std::string()), false);
}

bool GuildNoticeWnd::OnClose()
{
    RequestCloseChild();
    return true;
}

bool GuildNoticeWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (!IsClick(type, subtype))
        return false;
    auto* text = FindControl<Framework::UI::Control::TextBox>(*this, "textbox");
    if (name == "btn_exit") {
        RequestCloseChild();
        return true;
    }
    if (name == "btn_deleteAll") {
        // This empties only the text box. The guild's notice stays as it is until "btn_regist"
        // sends the text.
        if (text != nullptr)
            text->SetText("", false);
        return false;
    }
    if (name == "btn_regist") {
        if (IGuild::IUIHandler* guild = GuildUI())
            guild->ChangeNotice(NoticeText(text != nullptr ? text->GetText() : std::string()));
        RequestCloseChild();
        return true;
    }
    return false;
}

// ---- Change grade ----

ChangeGradeWnd::ChangeGradeWnd() : Base(kId, "UI/Game2/Guild/ui_chgGradewnd.txt")
{
    IGuild::IUIHandler* guild = GuildUI();
    // The name is set before the early return below, so it shows even if the combo box is not
    // found.
    SetLabel(*this, "lbl_memberName", MemberName(), true);
    auto* combo = FindControl<Framework::UI::Control::ComboBox>(*this, "combo_grade");
    if (combo == nullptr || guild == nullptr)
        return;
    const IGuild::GuildRecord record = guild->GetRecord();
    // Entry 0, the master's grade, is not offered, so list positions run one behind the entries:
    // entry 1 is item 0 and entry 3 is item 2.
    for (std::uint32_t entry = 1; entry < IGuild::kGradeCount; ++entry) {
        Framework::UI::ComboItem item;
        item.data = record.stGrades[entry].byIndex;
        item.index = static_cast<std::int32_t>(entry - 1);
        item.text = Framework::ModelCenter::Model2::Actor::Info::EscapeName(GradeName(record, entry));
        combo->AddItem(item, false);
    }
    combo->ResetList();
    const std::uint32_t selected = guild->GetSelectedMember();
    // The selected index can lie outside the member list, so it is checked before GetMember is
    // called.
    if (selected < guild->MemberCount()) {
        const std::uint8_t grade = guild->GetMember(selected).byGrade;
        // The same shift as above: a member of grade 3 selects item 2. This relies on a member's
        // grade being the position of its entry in stGrades. Grade 0 has no item and leaves the
        // selection alone.
        if (grade != 0 && grade < IGuild::kGradeCount)
            combo->SelectItem(grade - 1);
    }
}

std::string ChangeGradeWnd::MemberName() const
{
    // The selection is read at each call, so "btn_ok" acts on the member selected at the click,
    // not on the one selected when the window was built. Without a valid selection the name is
    // empty.
    IGuild::IUIHandler* guild = GuildUI();
    if (guild == nullptr || guild->GetSelectedMember() >= guild->MemberCount())
        return {};
    return guild->GetMember(guild->GetSelectedMember()).strName;
}

bool ChangeGradeWnd::OnClose()
{
    RequestCloseChild();
    return true;
}

bool ChangeGradeWnd::OnModalResult(std::int32_t owner, std::uint8_t, std::int32_t, const std::string&) { return owner == kId; }

bool ChangeGradeWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    if (type == Framework::UI::IControl::kComboBox && subtype == 1 && name == "combo_grade") {
        m_byGrade = static_cast<std::uint8_t>(parameter);
        return true;
    }
    if (!IsClick(type, subtype))
        return false;
    if (name == "btn_ok") {
        // The name is taken before the close is requested, so it does not depend on what closing
        // does to the selection.
        const std::string member = MemberName();
        RequestCloseChild();
        if (IGuild::IUIHandler* guild = GuildUI())
            guild->GiveGrade(m_byGrade, member);
        return true;
    }
    if (name == "btn_exit") {
        RequestCloseChild();
        return true;
    }
    return false;
}

// ---- Grade management ----

GradeManageWnd::GradeManageWnd() : Base(kId, "UI/Game2/Guild/ui_gradewnd.txt") { Load(); }

// Replaces all entries, which discards rights toggled but not yet applied, and keeps the selected
// position. The entries must be filled before the three Show methods run, since those draw from
// m_Entries.
void GradeManageWnd::Load()
{
    IGuild::IUIHandler* guild = GuildUI();
    const IGuild::GuildRecord record = guild != nullptr ? guild->GetRecord() : IGuild::GuildRecord();
    for (std::uint32_t i = 0; i < m_Entries.size(); ++i)
        m_Entries[i] = {record.stGrades[i].byIndex, record.stGrades[i].dwRights, GradeName(record, i)};
    ShowList();
    ShowName();
    ShowChecks();
}

void GradeManageWnd::CheckList(std::uint32_t index, bool check)
{
    if (auto* button = FindControl<Framework::UI::Control::Button>(*this, Util::Format("btn_list_%u", index)))
        button->SetCheck(check);
}

void GradeManageWnd::ShowList()
{
    for (std::uint32_t i = 0; i < m_Entries.size(); ++i) {
        auto* button = FindControl<Framework::UI::Control::Button>(*this, Util::Format("btn_list_%u", i));
        if (button == nullptr)
            continue;
        // The current title is fetched and only its text replaced, so its other settings survive.
        Framework::UI::TitleInfo title = button->GetTitle();
        title.text = Framework::ModelCenter::Model2::Actor::Info::EscapeName(m_Entries[i].strName);
        button->SetTitle(title);
        button->SetCheck(i == m_dwSelected);
    }
    CheckList(m_dwSelected, true);
}

void GradeManageWnd::ShowName()
{
    // The edit gets the plain name, without the escaping used for the list, because "btn_apply"
    // reads this text back and sends it.
    if (auto* edit = FindControl<Framework::UI::Control::Edit>(*this, "edit_gradeName"))
        edit->SetText(m_Entries[m_dwSelected].strName);
    Focus(*this, "edit_gradeName");
}

void GradeManageWnd::ShowChecks()
{
    auto check = [this](std::int32_t box, bool checked) {
        if (auto* button = FindControl<Framework::UI::Control::Button>(*this, Util::Format("btn_check_%d", box)))
            button->SetCheck(checked);
    };
    // With rights 0x21, for example, boxes 0 and 1 are checked and the other right boxes are
    // cleared.
    for (std::int32_t box : kRightBoxes)
        check(box, (m_Entries[m_dwSelected].dwRights & RightOfBox(box)) != 0);
    for (std::int32_t box : kFixedBoxes)
        check(box, true);
}

bool GradeManageWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message->GetType() != GM::Guild::GradeRefreshAll::kType)
        return false;
    Load();
    return true;
}

bool GradeManageWnd::OnClose()
{
    RequestCloseChild();
    return true;
}

bool GradeManageWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (!IsClick(type, subtype))
        return false;
    if (name == "btn_exit") {
        RequestCloseChild();
        return true;
    }
    const Entry& selected = m_Entries[m_dwSelected];
    if (name == "btn_apply") {
        auto* edit = FindControl<Framework::UI::Control::Edit>(*this, "edit_gradeName");
        // The name comes from the edit and the rights from the entry, so check box changes reach
        // the guild only here. The entry's own name is left alone; Load is what updates it.
        if (IGuild::IUIHandler* guild = GuildUI())
            guild->ChangeGradeNameAndRights(selected.byGrade, edit != nullptr ? edit->GetText() : std::string(), selected.dwRights);
        return true;
    }
    // The button's name carries the action and its number: "btn_list_3" has "list" in field 1 and
    // "3" in field 2.
    const std::vector<std::string> fields = NameFields(name);
    if (fields.size() < 3)
        return false;
    const std::int32_t number = SmallNumber(fields[2]);
    if (fields[1] == "list") {
        if (number < 0 || number >= static_cast<std::int32_t>(m_Entries.size()))
            return true;
        // The old row is unchecked before m_dwSelected changes, as its index is lost afterwards.
        // Checking the new row last also keeps a row checked when it is clicked while already
        // selected.
        CheckList(m_dwSelected, false);
        m_dwSelected = static_cast<std::uint32_t>(number);
        CheckList(m_dwSelected, true);
        ShowName();
        ShowChecks();
        return true;
    }
    if (fields[1] == "check") {
        // Exclusive or flips just the one bit: 0x21 with box 1 becomes 0x01, and a second click
        // restores it. A box without a right gives 0 and changes nothing.
        if (m_dwSelected != 0)
            m_Entries[m_dwSelected].dwRights ^= RightOfBox(number);
        // The boxes are redrawn even when nothing was toggled, so that a click on a fixed box or
        // in entry 0 still ends with the checks matching the stored rights.
        ShowChecks();
        return true;
    }
    return false;
}

} // namespace Framework::UIHandler::Handler::Guild
