/*
 * Runs the account panel and the group panel of the login window, and the window with a single
 * message line. Clicks arrive in OnEvent and keys in FocusReceiver, and both lead to the same
 * Login method. The selected group number is the state that links them: ShowLoginPanel or a group
 * button sets it, ShowGroupName displays it and Login sends it. Login and the focus changes go out
 * as posted kernel messages instead of direct calls.
 */
#include "module/uihandler/handler/login/loginwnd.h"

#include <vector>

#include "module/controller/message/inputmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/modelcenter/server/iserverlist.h"
#include "module/system/util/util.h"
#include "module/ui/control/edit.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"
#include "module/ui/message.h"
#include "module/uihandler/handler/wndtools.h"
#include "platform/debug.h"
#include "platform/window.h"

namespace Framework::UIHandler::Handler::Login {

namespace {

constexpr std::uint32_t kTabKey = 9;
constexpr std::uint32_t kEnterKey = 13;
constexpr std::int32_t kGroupButtons = 4;
constexpr const char* kGroupButtonPrefix = "groupbtn";

const Framework::Model::Server::IGroup::Record* FindGroup(std::uint8_t group)
{
    using Framework::Model::Server::IGroup;
    // Null stands both for a group list that does not exist yet and for a number that is not in
    // it; callers treat the two alike.
    return IGroup::ms_pInstance != nullptr ? IGroup::ms_pInstance->Find(group) : nullptr;
}

// The text of the edit of the name; "" without one.
std::string EditText(const Framework::UI::IUIHandler& handler, const std::string& name)
{
    const auto* edit = FindControl<Framework::UI::Control::Edit>(handler, name);
    return edit != nullptr ? edit->GetText() : std::string();
}

void PostLoginError(const char* layout, std::uint16_t code)
{
    auto* box = new Framework::GameHandler::Message::MsgBox::ShowUI();
    box->m_strLayout = layout;
    box->m_wCode = code;
    // The owner id is what OnModalResult compares to recognise the answer to this box.
    box->m_nOwner = LoginWnd::kId;
    PostMessageToKernel(box);
}

// The group number of a "groupbtn_N" name: N in 0..255 written in decimal digits alone; -1 for
// any other name.
std::int32_t GroupOfButton(const std::string& name)
{
    std::vector<std::string> parts;
    Util::Split(name, parts, "_");
    // At most three digits are accepted, which keeps the number at 999 or less before it is
    // converted. "groupbtn_12" gives 12, while "groupbtn_1234" is refused here.
    if (parts.size() < 2 || parts[0] != kGroupButtonPrefix || parts[1].empty() || parts[1].size() > 3)
        return -1;
    for (const char digit : parts[1]) {
        if (!Util::IsDigit(digit))
            return -1;
    }
    const std::int32_t group = Util::ToInt(parts[1]);
    // Three digits can still exceed a byte: "groupbtn_300" passes the digit check and is refused
    // here, so ChooseGroup can narrow the result without loss.
    return group <= 255 ? group : -1;
}

} // namespace

bool FocusReceiver::OnMessage(Framework::System::IMessage* message)
{
    // The type is checked before the cast, since the key field exists only in the key-down
    // message.
    if (message == nullptr || message->GetType() != CKeyDownMsg::kType)
        return false;
    switch (static_cast<const CKeyDownMsg*>(message)->m_dwKey) {
    case kTabKey: m_Window.ToggleFocus(); return true;
    case kEnterKey: m_Window.Login(); return true;
    default: return false;
    }
}

LoginWnd::LoginWnd(CLoginScene* scene)
    : Base(kId, "UI/Game2/ui_loginwnd.txt"), m_pScene(scene), m_pFocusReceiver(std::make_unique<FocusReceiver>(*this))
{
    // The base has already built the window when the receiver member is made, so the receiver can
    // only be attached here in the body.
    if (Framework::UI::IWindow* window = GetWindow())
        window->SetFocusReceiver(m_pFocusReceiver.get());
    for (std::int32_t group = 0; group < kGroupButtons; ++group) {
        if (Framework::UI::IControl::IComposite* button = FindComposite(*this, Util::Format("groupbtn_%u", group)))
            button->SetEnable(FindGroup(static_cast<std::uint8_t>(group)) != nullptr);
    }
}

LoginWnd::~LoginWnd()
{
    // The receiver is a member and is destroyed before the base class, so it must be detached
    // first. Otherwise the window would hold a dangling pointer while the base is torn down.
    if (Framework::UI::IWindow* window = GetWindow())
        window->SetFocusReceiver(nullptr);
}

void LoginWnd::ClearEdits()
{
    for (const char* name : {"edt_account", "edt_password"}) {
        if (auto* edit = FindControl<Framework::UI::Control::Edit>(*this, name))
            edit->Clear();
    }
}

void LoginWnd::ForceFocus(const std::string& name)
{
    // The focus is requested by composite id through a posted message, so it need not have moved
    // when this returns.
    if (Framework::UI::IControl::IComposite* composite = FindComposite(*this, name))
        PostMessageToKernel(new Framework::UI::Message::Focus::Force(composite->GetId()));
}

void LoginWnd::ShowGroupName()
{
    const auto* group = FindGroup(m_bySelectedGroup);
    if (auto* label = FindControl<Framework::UI::Control::Label>(*this, "pan_pantheon"))
        label->SetText(group != nullptr ? std::string(group->strName.c_str()) : std::string("EMPTY"));
}

void LoginWnd::ShowLoginPanel()
{
    ClearEdits();
    ShowComposite(*this, "pan_login", true);
    ShowComposite(*this, "pan_selectgroup", false);
    // The connection model's selection replaces any group chosen earlier in this window; without a
    // model the earlier choice stays. This must come before ShowGroupName, which reads the member.
    if (::Model::IConnect::ms_pInstance != nullptr)
        m_bySelectedGroup = ::Model::IConnect::ms_pInstance->GetServerSelection().bySelectedGroup;
    ShowGroupName();
    Show(true);
    // Back on the account panel, the player types the account at once, as after a group choice.
    ForceFocus("edt_account");
}

void LoginWnd::Show(bool show)
{
    // Clearing on every hide keeps a typed password from reappearing in the edit when the window
    // is shown again.
    if (!show)
        ClearEdits();
    Base::Show(show);
}

bool LoginWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || message->GetType() != Framework::GameHandler::Message::MsgBox::ShowRank18::kType)
        return false;
    // The message counts as taken even when there is no window to change. Below, each missing
    // control is reported on its own and the remaining steps still run.
    if (GetWindow() == nullptr)
        return true;
    if (!ShowComposite(*this, "pan_15", false))
        Platform::DebugTrap("pComposite != NULL");
    if (!ShowComposite(*this, "pan_msg", true))
        Platform::DebugTrap("pComposite != NULL");
    if (auto* label = FindControl<Framework::UI::Control::Label>(*this, "lbl_warningMsg"))
        label->SetText(GameText(5, 100, 7));
    else
        Platform::DebugTrap("pLabelComp != NULL");
    return true;
}

bool LoginWnd::OnModalResult(std::int32_t owner, std::uint8_t, std::int32_t, const std::string&)
{
    return owner == kId;
}

bool LoginWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    // Subtype 1 is the click; other button events are left to others.
    if (type != Framework::UI::IControl::kButton || subtype != 1)
        return false;
    if (name == "btn_login") {
        Login();
        return true;
    }
    if (name == "btn_quit") {
        // The main window's handle is stored as hexadecimal text in a property, so it is converted
        // back to a number before use.
        const auto window = static_cast<Platform::WindowHandle>(Util::HexToInt(PropertyValue("WindowHandle")));
        Platform::DestroyWindow(window);
        Platform::PostQuitMessage(0);
        return true;
    }
    if (name == "btn_pantheon") {
        ShowComposite(*this, "pan_login", false);
        ShowComposite(*this, "pan_selectgroup", true);
        ClearEdits();
        return true;
    }
    // Any other button name is tried as a group button, and the parser decides whether the click
    // is taken.
    return ChooseGroup(name);
}

bool LoginWnd::ChooseGroup(const std::string& name)
{
    // Only the form of the name is checked. A well-formed number that the list lacks is still
    // selected, and the label then reads "EMPTY".
    const std::int32_t group = GroupOfButton(name);
    if (group < 0)
        return false;
    ShowComposite(*this, "pan_login", true);
    ShowComposite(*this, "pan_selectgroup", false);
    ForceFocus("edt_account");
    m_bySelectedGroup = static_cast<std::uint8_t>(group);
    ShowGroupName();
    return true;
}

void LoginWnd::Login()
{
    const std::string account = EditText(*this, "edt_account");
    // The account is checked first, so with both edits empty only the account error is posted.
    if (account.empty()) {
        PostLoginError("ui_login_id_error.txt", kAccountErrorCode);
        return;
    }
    std::string password = EditText(*this, "edt_password");
    if (password.empty()) {
        PostLoginError("ui_login_passwd_error.txt", kPasswordErrorCode);
        return;
    }
    // If the group is no longer in the list, 255 is sent as its list group.
    const auto* group = FindGroup(m_bySelectedGroup);
    PostMessageToKernel(new ::Model::Message::State::Login(m_bySelectedGroup, group != nullptr ? group->byListGroup : 255,
                                                         account.c_str(), password.c_str()));
    // Must stay after the message is built, because its constructor reads the password through
    // this buffer. The string is not const so that it can be overwritten in place.
    Util::Wipe(password.data(), password.size());
    if (m_pScene != nullptr)
        m_pScene->SaveAccount(account);
}

void LoginWnd::ToggleFocus()
{
    const Framework::UI::IControl::IComposite* account = FindComposite(*this, "edt_account");
    // With the focus on neither edit, or without an account edit, the account is the target.
    // Repeated Tab presses therefore alternate between the two.
    ForceFocus(account != nullptr && account->HasFocus() ? "edt_password" : "edt_account");
}

void MessageWnd::SetMessage(const std::string& text)
{
    // Stored before the lookup, so GetMessage returns the text even when the layout has no label.
    m_strMessage = text;
    Framework::UI::IControl::IComposite* composite = FindComposite(*this, "lbl_message");
    if (composite == nullptr)
        return;
    PostMessageToKernel(new Framework::UI::Message::Focus::Force(composite->GetId()));
    if (auto* label = dynamic_cast<Framework::UI::Control::Label*>(composite->GetControl()))
        label->SetText(text);
}

} // namespace Framework::UIHandler::Handler::Login
