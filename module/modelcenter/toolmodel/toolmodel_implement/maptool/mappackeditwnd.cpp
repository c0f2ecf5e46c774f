/*
 * Turns button presses and releases, edit changes and list clicks into messages for the map
 * editor, and keeps a map of pack members that it shows as list lines. Attribute mode and height
 * mode exclude each other: entering one resets the other's button image and hides its control
 * group. The member map is the source of the list, which is rebuilt from it after an add, remove
 * or select message, so the line numbers follow the ascending doll ids.
 */
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/mappackeditwnd.h"

#include <utility>

#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolmsg.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolwndkit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/button.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/edit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/list.h"

namespace {

constexpr const char* kPackList = "lst_pack";
constexpr const char* kAttrEdit = "edt_packattr";

} // namespace

CUIMapPackEditWnd::~CUIMapPackEditWnd() { m_Members.clear(); }

void CUIMapPackEditWnd::SetControlState(const std::string& name, std::int32_t state)
{
    if (CUIControl* control = FindControlByName(name); control != nullptr)
        control->SetImageState(state);
}

void CUIMapPackEditWnd::SetAttrMode(bool on)
{
    PostMessageToKernel(new CPackEditAttrMsg(on));
    SetGroupVisible(kAttrGroup, on);
    // Only switching on touches the height mode; switching off leaves its button and group as they
    // are.
    if (on) {
        SetControlState("btn_packheight", 0);
        SetGroupVisible(kHeightGroup, false);
    }
}

void CUIMapPackEditWnd::SetHeightMode(bool on)
{
    SetGroupVisible(kHeightGroup, true);
    if (on) {
        // The button image, the editor's flag and the control group are three separate states, so
        // each is reset by hand. Without the message CMaptool would keep m_bPackAttribute set
        // while the attribute controls are hidden.
        SetControlState("btn_packattr01", 0);
        PostMessageToKernel(new CPackEditAttrMsg(false));
        SetGroupVisible(kAttrGroup, false);
    }
}

// Neither mode is tested first: the resets and the off message go out even when no mode was on, so
// calling this twice does no harm to the state.
void CUIMapPackEditWnd::LeaveModes()
{
    SetControlState("btn_packheight", 0);
    SetGroupVisible(kHeightGroup, false);
    SetControlState("btn_packattr01", 0);
    PostMessageToKernel(new CPackEditAttrMsg(false));
    SetGroupVisible(kAttrGroup, false);
}

void CUIMapPackEditWnd::PostAttrIndex(const std::string& text)
{
    PostMessageToKernel(new CPackEditAttrIndexMsg(MaptoolWnd::WholeNumber(text)));
}

void CUIMapPackEditWnd::StepAttrIndex()
{
    const auto* edit = MaptoolWnd::RequireKind<CUIEdit>(*this, kAttrEdit, CK_EDIT, "pUIControl != NULL", nullptr);
    // With typed text nothing is posted here, because the edit's change event in OnControlEvent
    // posts that text.
    if (edit != nullptr && edit->GetText().empty())
        PostAttrIndex(edit->GetTextInfo().text);
}

bool CUIMapPackEditWnd::OnControlEvent(const ControlEvent& event)
{
    if (event.kind == CK_EDIT && event.argument1 == CUIEdit::kChanged && event.name == kAttrEdit) {
        const auto* edit = MaptoolWnd::RequireKind<CUIEdit>(*this, kAttrEdit, CK_EDIT, "pUIControl != NULL",
                                                             "pUIControl->GetKind() == CK_EDIT");
        // An emptied edit posts no index. The event still goes on to the base, while a click in
        // the pack list ends here.
        if (edit != nullptr && !edit->GetText().empty())
            PostAttrIndex(edit->GetText());
        return CUIWindow::OnControlEvent(event);
    }
    if (event.kind == CK_LIST && event.argument1 == CUIList::kSelected && event.name == kPackList) {
        auto* list = MaptoolWnd::RequireKind<CUIList>(*this, kPackList, CK_LIST, "pUIControl != NULL",
                                                      "pUIControl->GetKind() == CK_LIST");
        // A missing list gives a null line, so one test covers both. Column 1 is the doll id as
        // text, written by RebuildList; a line with fewer than two columns is taken without a
        // message.
        const CListLineData* line = list != nullptr ? list->GetLine(event.argument2) : nullptr;
        if (line != nullptr && line->GetColumns().size() >= 2)
            PostMessageToKernel(new CPackWndSelectMsg(line->GetColumns()[1]));
        return true;
    }
    if (event.kind != CK_BUTTON)
        return CUIWindow::OnControlEvent(event);
    const std::string& name = event.name;
    // For a switch button the release posts the off value and the press the on value, except
    // "btn_lock", which is reversed: release posts true, press posts false.
    if (event.argument1 == CUIButton::kReleased) {
        if (name == "btn_packsave")
            PostMessageToKernel(new CPackEditSaveMsg(true));
        else if (name == "btn_boxvisible")
            PostMessageToKernel(new CPackEditBoxVisibleMsg(false));
        else if (name == "btn_lock")
            PostMessageToKernel(new CPackEditLockMsg(true));
        else if (name == "btn_packattr01")
            SetAttrMode(false);
        else if (name == "btn_packattr_visible")
            PostMessageToKernel(new CPackEditAttrVisibleMsg(false));
        else if (name == "btn_init")
            LeaveModes();
        else if (name == "edt_packattr_spin_downbutton" || name == "edt_packattr_spin_upbutton")
            StepAttrIndex();
        else
            return CUIWindow::OnControlEvent(event);
        return true;
    }
    // "btn_packnew" and "btn_packheight" act on the press only, so their release goes to the base;
    // "btn_packsave", "btn_init" and the two spin buttons act on the release only.
    if (event.argument1 == CUIButton::kPressed) {
        if (name == "btn_boxvisible")
            PostMessageToKernel(new CPackEditBoxVisibleMsg(true));
        else if (name == "btn_lock")
            PostMessageToKernel(new CPackEditLockMsg(false));
        else if (name == "btn_packnew")
            PostMessageToKernel(new CPackEditNewMsg(true));
        else if (name == "btn_packattr01")
            SetAttrMode(true);
        else if (name == "btn_packheight")
            SetHeightMode(true);
        else if (name == "btn_packattr_visible")
            PostMessageToKernel(new CPackEditAttrVisibleMsg(true));
        else
            return CUIWindow::OnControlEvent(event);
        return true;
    }
    return CUIWindow::OnControlEvent(event);
}

bool CUIMapPackEditWnd::OnMessage(Framework::System::IMessage* message)
{
    if (CUIWindow::OnMessage(message))
        return true;
    if (message == nullptr)
        return false;
    switch (message->GetType()) {
    case CPackListClearMsg::kType:
        // The members are forgotten even when the list control is missing, so a later rebuild
        // cannot bring them back.
        m_Members.clear();
        if (auto* list = MaptoolWnd::RequireKind<CUIList>(*this, kPackList, CK_LIST, "pControl != NULL", nullptr)) {
            list->ClearLines();
            list->UpdateListScrollBar();
        }
        return true;
    case CPackListAddMsg::kType: {
        const auto* add = static_cast<const CPackListAddMsg*>(message);
        // The doll id is the key: adding an id that is already there replaces its member and gives
        // no second line. The rebuild then selects that line.
        m_Members[add->m_dwDollId] = Member{add->m_strKind, add->m_strFolder, add->m_strFile, add->m_dwDollId, add->m_dwEffect};
        RebuildList(add->m_dwDollId);
        return true;
    }
    case CPackListRemoveMsg::kType:
        // Erasing an unknown id changes nothing, and the rebuild selects no line.
        m_Members.erase(static_cast<const CPackListRemoveMsg*>(message)->GetDollId());
        RebuildList(std::nullopt);
        return true;
    case CPackListSelectMsg::kType:
        RebuildList(static_cast<const CPackListSelectMsg*>(message)->GetDollId());
        return true;
    default:
        return false;
    }
}

void CUIMapPackEditWnd::RebuildList(std::optional<std::uint32_t> selected)
{
    auto* list = MaptoolWnd::RequireKind<CUIList>(*this, kPackList, CK_LIST, "pControl != NULL", nullptr);
    if (list == nullptr)
        return;
    list->ClearLines();
    std::int32_t index = 0;
    for (const auto& [id, member] : m_Members) {
        CListLineData line;
        line.AddColumnText(member.file);
        // The id is shown as a signed number, so 4294967295 reads "-1", and a click posts exactly
        // this text.
        line.AddColumnText(std::to_string(static_cast<std::int32_t>(id)));
        list->AddLine(std::move(line));
        if (selected == id)
            list->SelectLine(index);
        ++index;
    }
    list->UpdateListScrollBar();
}
