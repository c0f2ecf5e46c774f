#pragma once
// The login windows: the login window (id 22) where the player picks a server group and types
// account and password, with its key receiver, and the message window (id 23) that shows the
// connection's progress and errors. The login scene owns the login window; the connection
// model's commands own the message window. Neither is made by the factory.

#include <cstdint>
#include <memory>
#include <string>

#include "module/ui/window.h"
#include "module/uihandler/handler/wndhandler.h"

class CLoginScene;

namespace Framework::UIHandler::Handler::Login {

class LoginWnd;

// The login window's keys while one of its composites has the focus: Tab moves the focus between
// the edits, Enter logs in; both are taken, nothing else is.
class FocusReceiver final : public Framework::UI::IWindow::IFocusReceiver {
public:
    explicit FocusReceiver(LoginWnd& window) : m_Window(window) {}
    bool OnMessage(Framework::System::IMessage* message) override;

private:
    LoginWnd& m_Window;
};

class LoginWnd final : public Base {
public:
    static constexpr std::int32_t kId = 22;
    // The message box codes of the empty account and the empty password.
    static constexpr std::uint16_t kAccountErrorCode = 0x0B00;
    static constexpr std::uint16_t kPasswordErrorCode = 0x0B01;

    // Keeps the scene (not owned; may be null) and builds the window: makes its key receiver,
    // builds "UI/Game2/ui_loginwnd.txt", and enables "groupbtn_N" (N 0 to 3) when the server
    // group list has group N, disables it otherwise.
    explicit LoginWnd(CLoginScene* scene);
    // Destroys the window, then the key receiver.
    ~LoginWnd() override;

    // Clears both edits, shows "pan_login", hides "pan_selectgroup", takes the group of the
    // connection model's server selection, shows its name, shows the window and gives the account
    // field the focus.
    void ShowLoginPanel();
    // Hiding clears both edits first; then the window's visibility is set.
    void Show(bool show) override;
    // Takes the age-rating message: hides "pan_15", shows "pan_msg" and writes text (type 5: 100,
    // 7) into "lbl_warningMsg". Nothing else is taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Its own error boxes (owner 22) are taken, without effect.
    bool OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text) override;
    // Button clicks: "btn_login" logs in; "btn_quit" destroys the main window (the property
    // "WindowHandle") and posts quit 0; "btn_pantheon" goes back to the groups and clears both
    // edits; "groupbtn_N" chooses group N (0 to 255). Anything else is not taken.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    // Posts an error box for an empty account or password; otherwise one login message with the
    // selected group, its group number, the account and the password, and tells the scene the
    // account. The password's copies made here are wiped once the message is posted.
    void Login();
    // Forces the focus to the password edit when the account edit has it, else to the account.
    void ToggleFocus();

    std::uint8_t GetSelectedGroup() const { return m_bySelectedGroup; }

private:
    void ClearEdits();
    void ForceFocus(const std::string& name);
    // The group choice of a "groupbtn_N" button; false for a malformed name.
    bool ChooseGroup(const std::string& name);
    // Writes the group's name (or "EMPTY") into "pan_pantheon".
    void ShowGroupName();

    CLoginScene* m_pScene;
    std::uint8_t m_bySelectedGroup = 0;
    std::unique_ptr<FocusReceiver> m_pFocusReceiver;
};

// The message window: one line of text.
class MessageWnd final : public Base {
public:
    static constexpr std::int32_t kId = 23;

    MessageWnd() : Base(kId, "UI/Game2/ui_loginmessage.txt") {}
    // Keeps the text; when "lbl_message" exists, forces the focus onto it and writes the text
    // into it.
    void SetMessage(const std::string& text);
    const std::string& GetMessage() const { return m_strMessage; }

private:
    std::string m_strMessage;
};

} // namespace Framework::UIHandler::Handler::Login
