/*
 * Translates in both directions between the viewer window's controls and messages. A released
 * button, a changed edit or a picked list line is turned into numbered menu messages posted to the
 * kernel, and a numbered reply is shown in the matching edit or list. Two texts live on between
 * events: the current animation name, set by a reply or a list pick, and the time length, which
 * travels with each menu message. Menu numbers and reply numbers are separate sets, so one number
 * can mean different things in each direction.
 */
#include "module/modelcenter/toolmodel/charviewerui.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/toolmodel/charviewermsg.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/button.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/edit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/list.h"
#include "module/tools/uimanager.h"
#include "platform/debug.h"

namespace {

// The list of the name; a missing control or one of another kind is a broken invariant.
CUIList* ViewerList(const CUIWindow& window, const char* name, const char* missingText, bool checkKind)
{
    CUIControl* control = window.FindControlByName(name);
    if (control == nullptr) {
        Platform::DebugTrap(missingText);
        return nullptr;
    }
    // A control of another kind gives null in either case; checkKind decides just whether it also
    // traps. The cast below relies on this test.
    if (control->GetKind() != CK_LIST) {
        if (checkKind)
            Platform::DebugTrap("pControl->GetKind() == CK_LIST");
        return nullptr;
    }
    return static_cast<CUIList*>(control);
}

} // namespace

CCharViewerUIMgr::~CCharViewerUIMgr() { Release(); }

void CCharViewerUIMgr::Init(CCharViewer* viewer)
{
    if (viewer == nullptr)
        Platform::DebugTrap("i_pCharViewer != NULL");
    m_pCharViewer = viewer;
    // Without a tool UI manager the viewer simply has no window; Release makes the same test.
    if (IUIManager::ms_pInstance == nullptr)
        return;
    auto* window = new CCharViewerMainWnd();
    // Name and script file have to be set before AddWindow, because the manager loads the script
    // and owns the window from then on.
    window->SetName(kWindowName);
    window->SetScriptFile(kScriptFile);
    IUIManager::ms_pInstance->AddWindow(window, kWindowName);
}

void CCharViewerUIMgr::Release()
{
    if (IUIManager::ms_pInstance != nullptr)
        IUIManager::ms_pInstance->RemoveWindow(kWindowName);
}

void CCharViewerMainWnd::SendMenu(std::int32_t type, const std::string& text)
{
    // The time length goes along as typed, whatever the type; turning it into a number is left to
    // the receiver.
    PostMessageToKernel(new CCharViewerMainWndMenuMsg(type, text, m_strTimeLength));
}

bool CCharViewerMainWnd::OnControlEvent(const ControlEvent& event)
{
    if (event.kind == CK_BUTTON && event.argument1 == CUIButton::kReleased) {
        if (event.name == "btn_skel") {
            SendMenu(0);
            return true;
        }
        if (event.name == "btn_mesh") {
            SendMenu(1);
            return true;
        }
        if (event.name == "btn_anim") {
            // Type 5 goes out ahead of the request itself, as it does for a list click before type
            // 4.
            SendMenu(5);
            SendMenu(3);
            return true;
        }
        if (event.name == "btn_tpack") {
            SendMenu(2);
            return true;
        }
        if (event.name == "btn_add") {
            // Handled inside the window: the current name is copied to "lst_list" and no message
            // is posted.
            AddAnimationLine();
            return true;
        }
        if (event.name == "btn_allclear") {
            SendMenu(5);
            ClearAnimationLines();
            return true;
        }
    } else if (event.kind == CK_EDIT && event.argument1 == CUIEdit::kChanged) {
        CUIControl* control = FindControlByName(event.name);
        if (control != nullptr && control->GetKind() == CK_EDIT) {
            m_strTimeLength = static_cast<CUIEdit*>(control)->GetText();
            return true;
        }
    } else if (event.kind == CK_LIST && event.argument1 == CUIList::kSelected && event.name == "lst_list") {
        // The pick must be stored first, because type 4 sends m_strCurrentAnimation. Picking a
        // line whose first column is "run" posts type 5 with an empty text, then type 4 with
        // "run".
        OnListSelect(event.argument2);
        SendMenu(5);
        SendMenu(4, m_strCurrentAnimation);
        return true;
    }
    return CUIWindow::OnControlEvent(event);
}

bool CCharViewerMainWnd::OnMessage(Framework::System::IMessage* message)
{
    if (CUIWindow::OnMessage(message))
        return true;
    // The type test is what makes the cast below valid.
    if (message == nullptr || message->GetType() != CCharViewerMainWndSendMsg::kType)
        return false;
    const auto* send = static_cast<const CCharViewerMainWndSendMsg*>(message);
    OnViewerMessage(send->m_nType, send->m_strText);
    return true;
}

void CCharViewerMainWnd::OnListSelect(std::int32_t index)
{
    CUIList* list = ViewerList(*this, "lst_list", "pControl != NULL", true);
    if (list == nullptr)
        return;
    const CListLineData* line = list->GetLine(index);
    // An index without a line, or a line without columns, leaves the earlier name in place.
    if (line != nullptr && !line->GetColumns().empty())
        m_strCurrentAnimation = line->GetColumns().front();
}

void CCharViewerMainWnd::AddAnimationLine()
{
    CUIList* list = ViewerList(*this, "lst_list", "pControl !=NULL", false);
    if (list == nullptr)
        return;
    list->OnCreate();
    CListLineData line;
    // Names are not compared with the lines already there, so pressing the button twice lists the
    // same animation twice.
    line.AddColumnText(m_strCurrentAnimation);
    list->AddLine(std::move(line));
}

void CCharViewerMainWnd::ClearAnimationLines()
{
    if (CUIList* list = ViewerList(*this, "lst_list", "pControl !=NULL", false); list != nullptr)
        list->ClearLines();
}

void CCharViewerMainWnd::OnViewerMessage(std::int32_t type, const std::string& text)
{
    // These are reply numbers, not menu numbers: "btn_mesh" asks with 1, but the mesh path comes
    // back as 2. An unknown number shows nothing, though OnMessage still reports the message as
    // taken.
    switch (type) {
    case 0:
        ShowInEdit("edt_skel", text);
        break;
    case 1:
        SetAnimationName(text);
        break;
    case 2:
        ShowInEdit("edt_mesh", text);
        break;
    case 3:
        ShowInEdit("edt_tpack", text);
        break;
    default:
        break;
    }
}

void CCharViewerMainWnd::ShowInEdit(const char* name, const std::string& text)
{
    CUIControl* control = FindControlByName(name);
    if (control == nullptr) {
        Platform::DebugTrap("pControl != NULL");
        return;
    }
    // A missing control traps above, while one of another kind is passed over silently.
    if (control->GetKind() == CK_EDIT)
        static_cast<CUIEdit*>(control)->ChangeText(text);
}

void CCharViewerMainWnd::SetAnimationName(const std::string& name)
{
    CUIList* list = ViewerList(*this, "lst_anim", "pControl !=NULL", false);
    if (list == nullptr)
        return;
    // Clearing first keeps "lst_anim" at one line, the animation chosen last.
    list->ClearLines();
    CListLineData line;
    line.AddColumnText(name);
    list->AddLine(std::move(line));
    // From here on "btn_add" copies this name.
    m_strCurrentAnimation = name;
}
